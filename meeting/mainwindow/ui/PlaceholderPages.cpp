#include "meeting/mainwindow/ui/PlaceholderPages.h"

#include "meeting/core/base/TextHelpers.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

namespace {

PlaceholderInfoPage::PropertySource& propertySource()
{
    static PlaceholderInfoPage::PropertySource source;
    return source;
}

QString meetingProperty(const std::string& key)
{
    if (propertySource())
        return propertySource()(key);
    auto* members = dynamic_cast<CMemberMgr*>(getModel(MODULE_MEMBER));
    return members ? members->getMeetingProperty(key) : QString();
}

} // namespace

PlaceholderTabPage::PlaceholderTabPage(int kind, const QString& title, QWidget* parent)
    : CTabPageBase(parent), m_kind(kind)
{
    setObjectName(QString("PlaceholderTabPage%1").arg(kind));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

Conference::TabID PlaceholderTabPage::getMainTabId()
{
    auto* sync = dynamic_cast<SyncMgr*>(getModel(MODULE_SYNC));
    if (sync)
        return sync->getFixedTabId(m_kind);
    return Conference::TabID{-1, static_cast<Ice::Short>(m_kind)};
}

void PlaceholderInfoPage::setPropertySource(PropertySource source)
{
    propertySource() = std::move(source);
}

PlaceholderInfoPage::PlaceholderInfoPage(QWidget* parent) : PlaceholderTabPage(1, QString(), parent)
{
    m_text = new QLabel(this);
    m_text->setObjectName("placeholderInfoText");
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    layout()->addWidget(m_text);
}

QString PlaceholderInfoPage::getInfoValue(int row) const
{
    switch (row) {
    case 1: {
        const QString utc = meetingProperty("scheduletime");
        if (utc.isEmpty())
            return QString();
        const QString time = utcToLocalTimeText(utc);
        return time.left(16);
    }
    case 8:
        return meetingProperty("subject");
    default:
        return QString();
    }
}

void PlaceholderInfoPage::resetPage()
{
    m_text->setText(getInfoValue(8) + "\n" + getInfoValue(1));
}
