/*
 * Stacks the video, member and chat items in a vertical splitter and decides when the bar, the
 * floating video and the filler below the items are visible. The items announce floating and
 * collapsing by signal, and the bar answers by updating its own visibility and the spacer. Section
 * heights are computed only for the first two resizes. One bar is reachable through instance(),
 * and its destructor clears that pointer.
 */
#include "meeting/mainwindow/ui/RightBar.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/ImItem.h"
#include "meeting/mainwindow/ui/MainVideoItem.h"
#include "meeting/mainwindow/ui/MemberItem.h"
#include "meeting/widgets/KFloatBar.h"

#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

RightBar* g_rightBar = nullptr;
// The videos page; a plain attendee of a class sees the main video float elsewhere.
constexpr int kVideosPage = 8;

bool ownBridgeHidesFloatVideo()
{
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE);
    // Unknown counts as not hidden: a missing module or a terminal without bridge information
    // leaves the video floating.
    if (!members || !bridges)
        return false;
    const Conference::BridgeInfo* own = bridges->getBridgeInfo(members->getMyTermID());
    return own && own->bHide;
}

} // namespace

RightBar* RightBar::instance()
{
    if (!g_rightBar) {
        fullMeetUi* ui = getFullMeetUi();
        g_rightBar = new RightBar(ui ? ui->getMainWidget() : nullptr);
    }
    return g_rightBar;
}

RightBar::RightBar(QWidget* parent) : QFrame(parent)
{
    // The first bar built becomes the shared one even when it was not created through instance().
    if (!g_rightBar)
        g_rightBar = this;
    setObjectName("RightBar");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFixedWidth(rightBarWidth());
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    // The order fixes the stacking from top to bottom and must match the order of heights in
    // sectionSizes().
    for (int id : {MainVideoItem, MemberItem, ChatItem}) {
        RightBarItem* item = nullptr;
        if (id == MainVideoItem)
            item = new ::MainVideoItem(id, m_splitter);
        else if (id == MemberItem)
            item = new ::MemberItem(id, m_splitter);
        else
            item = new ImItem(id, m_splitter);
        m_items[id] = item;
        m_splitter->addWidget(item);
        connect(item, &RightBarItem::s_FloatChanged, this, &RightBar::slot_FloatChanged);
        connect(item, &RightBarItem::s_DropDownChanged, this, &RightBar::slot_DropDownChanged);
    }
    // The fourth splitter section, matching the trailing 0 in sectionSizes().
    m_spacer = new QWidget(m_splitter);
    m_spacer->setObjectName("RightBarSpcer");
    m_spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_splitter->addWidget(m_spacer);
    m_spacer->hide();
    connect(KFloatBar::instance(), &KFloatBar::s_toShow, this, &RightBar::slot_FloatBarShowing);
    connect(KFloatBar::instance(), &KFloatBar::s_toHide, this, &RightBar::slot_FloatBarHiding);
}

RightBar::~RightBar()
{
    // A second bar must not clear the pointer to the shared one.
    if (g_rightBar == this)
        g_rightBar = nullptr;
}

RightBarItem* RightBar::getItem(int itemId) const
{
    return m_items.value(itemId, nullptr);
}

void RightBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_splitter->resize(event->size());
    // The first two sizes are the bar's own; later the user's dragging holds.
    if (m_resizeCount < 2) {
        // Counted before fitting, so a resize caused by the fitting itself would use up its own
        // turn.
        ++m_resizeCount;
        fitSections();
    }
}

QList<int> RightBar::sectionSizes(int w, int h, int mainVideoHeight, bool education)
{
    // The default video height for a 16:10 picture: w = 300 gives 187. A height of 0 or more
    // replaces it.
    int s0 = static_cast<int>(w / 1.6);
    if (mainVideoHeight >= 0)
        s0 = mainVideoHeight;
    int s1 = 135;
    if (!education) {
        const int a = h * 2 / 5;
        const int t = (w - 8) / 2;
        const double tile = t / 1.6 + 2.0;
        // Members get about two fifths of the height, cut to whole rows of tiles after 50 pixels.
        // A third of a picture is added first, so a row that nearly fits still counts. With w =
        // 300 and h = 800: a = 320, t = 146, tile = 93.25, x = 350, which gives 3 rows instead of
        // 2 and s1 = 329.
        const int x = static_cast<int>(a + t / 1.6 / 3.0);
        const int rows = static_cast<int>((x - 50) / tile);
        s1 = static_cast<int>(50 + tile * rows);
    }
    // Chat takes what remains: 800 - 187 - 329 = 284 in that example, or 478 with the fixed 135
    // for members.
    return {s0, s1, h - s0 - s1, 0};
}

void RightBar::fitSections()
{
    // The main video's section holds the whole item: the video under its title strip,
    // so that the fixed-size video is not cut at the bottom.
    int mainVideoHeight = -1;
    if (RightBarItem* video = getItem(MainVideoItem))
        if (QWidget* content = video->contentWidget())
            mainVideoHeight = content->height() + video->titleWidget()->maximumHeight() + 4;
    m_splitter->setSizes(sectionSizes(rightBarWidth(), height(), mainVideoHeight,
                                      UIBusinessMgr::instance().businessType() == 1));
}

void RightBar::updateBarVisible()
{
    bool docked = false;
    // One docked item is enough to keep the bar; it is hidden once all of them float.
    for (RightBarItem* item : m_items)
        docked = docked || !item->isFloating();
    setVisible(docked && UIBusinessMgr::instance().isFullUi());
}

void RightBar::updateItemVisible()
{
    bool floatVideo = false;
    if (!UIBusinessMgr::instance().isFullUi()) {
        fullMeetUi* ui = getFullMeetUi();
        // Outside the full interface the video floats on every page but the videos page, and also
        // when there is no main window to ask.
        floatVideo = !ui || ui->getCurrentPageType() != kVideosPage;
    }
    // A bridge terminal whose host hid its floating main video shows none.
    if (floatVideo && ownBridgeHidesFloatVideo())
        floatVideo = false;
    RightBarItem* video = getItem(MainVideoItem);
    if (!video)
        return;
    if (!floatVideo) {
        video->closeFloatDlg();
        return;
    }
    fullMeetUi* ui = getFullMeetUi();
    // Nothing floats before the main window is visible, so this has to be called again once it is.
    // For a video already floating, only the owner is renewed.
    if (ui && ui->getMainWidget() && ui->getMainWidget()->isVisible())
        video->showFloatDlg(ui->getMainWidget());
}

void RightBar::updateSpacer()
{
    int sum = 0;
    for (RightBarItem* item : m_items)
        if (item->isVisible())
            sum += item->maximumHeight();
    // The spacer takes the height the items may not fill. Three collapsed items are limited to 28
    // each, 84 in all, and would otherwise leave the splitter to spread the rest.
    m_spacer->setVisible(sum < height());
}

void RightBar::closeFloatingItems()
{
    for (RightBarItem* item : m_items)
        if (item->isFloating())
            item->closeFloatDlg();
}

void RightBar::slot_FloatBarShowing()
{
    closeFloatingItems();
}

void RightBar::slot_FloatBarHiding()
{
    closeFloatingItems();
}

void RightBar::slot_FloatChanged(RightBarItem*, bool)
{
    // The bar's visibility comes first, because updateSpacer() counts only items that are visible.
    updateBarVisible();
    updateSpacer();
}

void RightBar::slot_DropDownChanged(RightBarItem*, bool)
{
    updateSpacer();
}
