#include "telephone/ui/SelButtonInfor.h"

#include <QToolButton>

namespace telcon {

namespace {

SelButtonInfor* g_instance = nullptr;

constexpr int kButtonHeight = 20;
constexpr int kIconButtonWidth = 32;
constexpr int kAddedButtonWidth = 40;

} // namespace

SelButtonInfor* SelButtonInfor::instance()
{
    if (!g_instance)
        g_instance = new SelButtonInfor();
    return g_instance;
}

SelButtonInfor::SelButtonInfor()
    : m_addIcon(QStringLiteral(":/Res/user-add.ico")), m_callIcon(QStringLiteral(":/Res/phone_call.png"))
{
}

SelButtonInfor::~SelButtonInfor()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void SelButtonInfor::registerRow(const RowButtons& row)
{
    m_rows.push_back(row);
}

void SelButtonInfor::unregisterTree(QTreeWidget* tree)
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [tree](const RowButtons& row) { return row.tree == tree; }),
                 m_rows.end());
}

void SelButtonInfor::setButtonState(QToolButton* button, bool enable, const QIcon& icon)
{
    if (!button)
        return;
    if (enable) {
        button->setIcon(icon);
        button->setText(QString());
        button->setEnabled(true);
        button->setMaximumSize(kIconButtonWidth, kButtonHeight);
    } else {
        button->setIcon(QIcon());
        button->setText(tr("Added"));
        button->setEnabled(false);
        button->setMaximumSize(kAddedButtonWidth, kButtonHeight);
    }
}

void SelButtonInfor::setAddState(const QString& key, bool enable)
{
    for (const RowButtons& row : m_rows)
        if (row.key == key)
            setButtonState(row.addButton, enable, m_addIcon);
}

void SelButtonInfor::setCallState(const QString& key, bool enable)
{
    for (const RowButtons& row : m_rows)
        if (row.key == key)
            setButtonState(row.callButton, enable, m_callIcon);
}

void SelButtonInfor::addAddedKey(const QString& key)
{
    if (!m_added.contains(key))
        m_added.push_back(key);
}

void SelButtonInfor::removeAddedKey(const QString& key)
{
    m_added.removeOne(key);
}

void SelButtonInfor::markAddedRows()
{
    for (const QString& key : QStringList(m_added))
        setAddState(key, false);
}

void SelButtonInfor::showCallButtons()
{
    for (const RowButtons& row : m_rows) {
        if (!row.callButton)
            continue;
        row.callButton->show();
        if (m_added.contains(row.key))
            setButtonState(row.callButton, false, m_callIcon);
    }
}

} // namespace telcon
