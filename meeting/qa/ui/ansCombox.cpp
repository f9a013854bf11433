/*
 * Keeps type names as entry texts and type keys as item data, so that callers select and read by
 * key while the user sees names.
 */
#include "meeting/qa/ui/ansCombox.h"

ansCombox::ansCombox(QWidget* parent) : QComboBox(parent), m_allType(tr("All type"))
{
    resetItems();
    // Connected after the first fill: the first entry added to an empty combo box becomes current,
    // which would already emit s_typeChange.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &ansCombox::slot_typeChange);
}

void ansCombox::resetItems()
{
    clear();
    addItem(m_allType, QVariant());
}

void ansCombox::addType(const Conference::QuesType& type)
{
    addItem(QString::fromStdString(type.typeName), QString::fromStdString(type.typeID));
}

QString ansCombox::currentTypeID() const
{
    return currentIndex() < 0 ? QString() : itemData(currentIndex(), Qt::UserRole).toString();
}

void ansCombox::selectTypeID(const QString& key)
{
    for (int i = 0; i < count(); ++i) {
        const QVariant data = itemData(i, Qt::UserRole);
        // The "All type" entry has no valid data, so an empty key does not match it here.
        if (data.isValid() && data.toString() == key) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void ansCombox::selectTypeOf(const QString& key)
{
    const QString name = m_qa ? m_qa->getQuesTypeName(key) : QString();
    setCurrentIndex(name.isEmpty() ? -1 : findText(name, Qt::MatchExactly));
}

bool ansCombox::isAllType() const
{
    return currentText() == m_allType;
}

void ansCombox::slot_typeChange(int)
{
    emit s_typeChange();
}
