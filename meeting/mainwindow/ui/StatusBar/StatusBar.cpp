#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Normal.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Teach1V1.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"

#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr uchar kPresenterBit = 1;
constexpr uchar kHostBit = 2;
// The float bar's item that follows the presenter.
constexpr int kFollowItem = 9;
} // namespace

StatusBar::StatusBar(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_history = new SysInfoHistoryWighet(this);
    m_history->hide();
    connect(&UIBusinessMgr::instance(), &UIBusinessMgr::s_BusinessChanged, this,
            &StatusBar::slot_BusinessChanged);
    if (auto* login = dynamic_cast<CLoginMgr*>(ModuleRegistry::instance().model(MODULE_LOGIN)))
        connect(login, &CLoginMgr::s_loginSuccess, this, &StatusBar::slot_BusinessChanged);
    hide();
}

int StatusBar::wantedKind()
{
    return UIBusinessMgr::instance().isFullUi() ? KindNormal : KindTeach1V1;
}

void StatusBar::slot_BusinessChanged()
{
    setKind(wantedKind());
}

void StatusBar::setKind(int kind)
{
    if (kind == m_kind)
        return;
    if (m_bar) {
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    m_kind = kind;
    if (kind == KindNormal) {
        auto* normal = new StatusBar_Normal(this);
        normal->setHistory(m_history);
        m_bar = normal;
        auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER));
        updateSyncMode(members ? members->getMyActor() : 0);
    } else if (kind == KindTeach1V1) {
        m_bar = new StatusBar_Teach1V1(this);
    }
    if (m_bar) {
        m_layout->addWidget(m_bar);
        m_bar->show();
    }
    setVisible(m_bar != nullptr);
}

QWidget* StatusBar::barOfKind(int kind) const
{
    return kind == m_kind ? m_bar : nullptr;
}

void StatusBar::showSysMsg(const QString& text)
{
    m_history->addMessage(text);
    if (auto* normal = qobject_cast<StatusBar_Normal*>(barOfKind(KindNormal)))
        normal->showSysMsg(text);
}

void StatusBar::updateSyncMode(uchar actorFlags)
{
    auto* normal = qobject_cast<StatusBar_Normal*>(barOfKind(KindNormal));
    if (!normal)
        return;
    const bool education = UIBusinessMgr::instance().isEducationStyle();
    normal->syncModeButton()->setVisible(!education);
    normal->syncModeButton()->setEnabled(actorFlags & (kPresenterBit | kHostBit));
    if (KFloatBar* floatBar = KFloatBar::instance())
        floatBar->setItemVisible(kFollowItem, !(actorFlags & kPresenterBit) && !education);
}

QStringList StatusBar::sysMsgs() const
{
    return m_history->messages();
}

void StatusBar::slot_AppStart2Quit()
{
    RecordPage* strip = nullptr;
    if (auto* normal = qobject_cast<StatusBar_Normal*>(m_bar))
        strip = normal->recordBar();
    else if (auto* classBar = qobject_cast<StatusBar_Teach1V1*>(m_bar))
        strip = classBar->recordBar();
    if (strip)
        strip->slot_AppStart2Quit();
}
