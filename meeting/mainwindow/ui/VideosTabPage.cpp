/*
 * Hosts the video tab widget, which belongs to the video windows' controller, and lends it to the
 * full-screen window. Entering is done in setFullScreen, while the way back runs through
 * ss_exitFullScreen once the full-screen window reports its end. A presenter also passes both
 * changes to the sync manager. The same page offers itself to the dual display while its tab is
 * visible.
 */
#include "meeting/mainwindow/ui/VideosTabPage.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QFullScreen.h"

#include <QAction>
#include <QHBoxLayout>

namespace {
// The view synchronisation's fixed tab of the videos page, and the title action naming it.
constexpr int kVideosTabKind = 8;
constexpr int kVideosAction = 61;

// One set of services for all pages, made on first use. They are read anew at each call, so
// setServices also affects pages that already exist.
VideosTabPage::Services& services()
{
    static VideosTabPage::Services s = VideosTabPage::defaultServices();
    return s;
}
} // namespace

VideosTabPage::Services VideosTabPage::defaultServices()
{
    Services s;
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.isPresenter = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members && members->isPresenter();
    };
    return s;
}

void VideosTabPage::setServices(const Services& s)
{
    services() = s;
}

VideosTabPage::VideosTabPage(QWidget* parent) : CTabPageBase(parent)
{
    hide();
    if (KVideoUiControl* videoUi = KVideoUiControl::instance())
        m_videoTab = videoUi->videoTabWidget();
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 9, 0, 0);
    // Adding the widget makes it a child of this page. Without a controller the page stays empty
    // and setFullScreen(true) does nothing.
    if (m_videoTab)
        m_layout->addWidget(m_videoTab);
}

VideosTabPage::~VideosTabPage()
{
    // The entry must not outlive the page, whatever setTabHidden did last.
    if (DualDisplayMgr* dual = DualDisplayMgr::instance())
        dual->unregisterItem(kDualDisplayItem);
}

Conference::TabID VideosTabPage::getMainTabId()
{
    SyncMgr* sync = services().sync ? services().sync() : nullptr;
    return sync ? sync->getFixedTabId(kVideosTabKind)
                : Conference::TabID{static_cast<short>(0xFFFF), kVideosTabKind};
}

bool VideosTabPage::isPresenter() const
{
    return services().isPresenter && services().isPresenter();
}

void VideosTabPage::setFullScreen(bool full)
{
    QFullScreen* fullScreen = QFullScreen::instance();
    if (!full) {
        // This merely asks for the exit. The page's own state is put back in ss_exitFullScreen, so
        // an exit begun elsewhere is handled in the same way.
        fullScreen->exitFullScreen();
        return;
    }
    if (!m_videoTab)
        return; // the video windows gave no content to show
    // Connected before entering so that the exit cannot be missed. The connection stays
    // afterwards, and UniqueConnection keeps a second entry from running the slot twice.
    connect(fullScreen, &QFullScreen::s_exitFullScreen, this, &VideosTabPage::ss_exitFullScreen,
            Qt::UniqueConnection);
    fullScreen->enterFullScreen(m_videoTab, true);
    // The base version is named explicitly; an unqualified call would enter this method again.
    CTabPageBase::setFullScreen(true);
    KVideoUiControl* videoUi = KVideoUiControl::instance();
    if (m_videoTab && videoUi)
        videoUi->setVideoTabFullScreen(true);
    if (isPresenter()) {
        if (SyncMgr* sync = services().sync ? services().sync() : nullptr)
            sync->setCurrentFullScreen(true);
    }
}

void VideosTabPage::ss_exitFullScreen(QWidget* pWidget)
{
    // The signal also arrives for other widgets leaving full screen; those must not change this
    // page.
    if (!pWidget || pWidget != m_videoTab)
        return;
    // Puts the lent widget back under this page's layout before the state is reported as normal.
    m_layout->addWidget(m_videoTab);
    CTabPageBase::setFullScreen(false);
    if (KVideoUiControl* videoUi = KVideoUiControl::instance())
        videoUi->setVideoTabFullScreen(false);
    if (isPresenter()) {
        if (SyncMgr* sync = services().sync ? services().sync() : nullptr)
            sync->setCurrentFullScreen(false);
    }
}

void VideosTabPage::setTabHidden(bool hidden)
{
    DualDisplayMgr* dual = DualDisplayMgr::instance();
    if (!dual)
        return;
    if (hidden) {
        dual->unregisterItem(kDualDisplayItem);
        return;
    }
    QAction* action = ActionMgr::instance().getAction(kVideosAction);
    // A visible tab is listed under the text of its title action, or under an empty name if there
    // is no such action.
    dual->registerItem(kDualDisplayItem, action ? action->text() : QString());
}
