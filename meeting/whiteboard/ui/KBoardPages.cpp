// A board's page stepping and zoom: the display position shown and shared, the page
// controls and page-turn buttons, the follow-mode question, the zoom levels and the
// synchronised state.
#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/KDocThumWidget.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/SteadyClock.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QPointer>
#include <QToolButton>

namespace C = Conference;
using namespace boardsvc;

namespace {

// The presenter is offered follow mode once a run, and not while the first boards are
// still being set up.
constexpr qint64 kFollowQuestionDelayMs = 15000;

struct FollowQuestion {
    std::function<qint64()> nowMs = [] { return qint64(platform::steadyClockMs()); };
    qint64 firstBoardMs = -1;
    bool asked = false;
};

FollowQuestion& followQuestion()
{
    static FollowQuestion question;
    return question;
}

float scaleFactor(int scaleType)
{
    switch (scaleType) {
    case 0:
        return 0.5f;
    case 2:
        return 1.5f;
    case 3:
        return 2.0f;
    default:
        return 1.0f;
    }
}

} // namespace

void KBoard::noteBoardBuilt()
{
    if (followQuestion().firstBoardMs < 0)
        followQuestion().firstBoardMs = followQuestion().nowMs();
}

void KBoard::applyScale()
{
    const QSize size(m_desc.width, m_desc.height);
    const int degrees = qMax(0, rotationDegrees(m_desc.rotate));
    const bool turned = degrees == 90 || degrees == 270;
    float f = scaleFactor(m_desc.scale);
    if (m_desc.scale == C::WBS_STEP4)
        f = m_container->fitPageScale(turned);
    else if (m_desc.scale == C::WBS_STEP5)
        f = m_container->fitWidthScale(turned);
    if (!(f > 0.01f))
        f = 1.0f;
    // The page picture turns inside the view; the view shows the turned page whole.
    const QSize shown = turned ? size.transposed() : size;
    KPaintBoardView* view = m_container->view();
    view->setTransform(QTransform::fromScale(f, f));
    view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(shown)));
    view->setFixedSize(QSize(int(shown.width() * f), int(shown.height() * f)));
    for (int i = 0; i < m_container->pageCount(); ++i)
        m_container->pageScene(i)->setPageGeometry(size, float(degrees), f);
    m_thumbs->setRotation(degrees);
    m_container->setScrollPolicyForScale(m_desc.scale);
    if (f != m_shownFactor) {
        m_shownFactor = f;
        zlog::WhiteBoard.detail("board %d-%d zoom %d shows %.4f", int(m_desc.tid.ownerID),
                                int(m_desc.tid.index), int(m_desc.scale), double(f));
    }
    if (m_places)
        m_places->update();
    emit hotspotReset();
}

void KBoard::previousPage()
{
    if (!canTurnPages() || !m_display->previous())
        return;
    DisplayPos pos;
    m_display->getPos(pos);
    applyPos(pos.page, pos.step, pos.timeMs, true);
}

void KBoard::nextPage()
{
    if (!canTurnPages() || !m_display->next())
        return;
    DisplayPos pos;
    m_display->getPos(pos);
    applyPos(pos.page, pos.step, pos.timeMs, true);
}

void KBoard::on_turnPage_valueChange(int index)
{
    if (!pageInRange(index) || !canTurnPages() || !m_display->gotoPos(DisplayPos{index, 0, 1}))
        return;
    applyPos(index, 0, 1, true);
}

bool KBoard::canTurnPages() const
{
    CMemberMgr* m = members();
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    return (m && !m->isNormalActor()) || (sync && sync->getSyncMode() == 1) || (!m && !sync);
}

void KBoard::applyPos(int page, int step, int timeMs, bool byUser)
{
    if (!pageInRange(page))
        return;
    if (byUser) {
        if (isPresenter()) {
            m_syncDesc.curPage = page;
            m_syncDesc.animId = step;
            m_syncDesc.animFrames = timeMs;
            if (WhiteBoardMgr* wb = module())
                wb->setCurrentPage(m_desc.tid, page, step, timeMs);
        } else if (fullMeetUi* ui = getFullMeetUi()) {
            ui->setSyncWithDemo(false);
        }
    }
    const bool pageChanged = page != currentPageIndex();
    if (pageChanged)
        m_stack->clear();
    m_desc.curPage = page;
    m_desc.animId = step;
    m_desc.animFrames = timeMs;
    m_display->gotoPos(DisplayPos{page, step, timeMs});
    m_container->setCurrentPage(page);
    m_thumbs->setCurrentIndex(page);
    {
        const QSignalBlocker quiet(m_editBar->form.wb_curPage);
        m_editBar->form.wb_curPage->setCurrentIndex(page);
    }
    updateToolCursor();
    prioritiseTransfers(page);
    updatePageControls();
    zlog::WhiteBoard.detail("board %d-%d shows page %d step %d", int(m_desc.tid.ownerID),
                            int(m_desc.tid.index), page, step);
    if (byUser && pageChanged)
        askFollowMode();
}

void KBoard::setFollowQuestionClock(std::function<qint64()> nowMs)
{
    followQuestion() = FollowQuestion();
    if (nowMs)
        followQuestion().nowMs = std::move(nowMs);
}

void KBoard::askFollowMode()
{
    FollowQuestion& question = followQuestion();
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    if (question.asked || question.firstBoardMs < 0 ||
        question.nowMs() - question.firstBoardMs <= kFollowQuestionDelayMs || !isPresenter() || !sync ||
        sync->getSyncMode() != C::SYNC_MODE_FREE)
        return;
    question.asked = true;
    zlog::WhiteBoard.info("follow mode question asked");
    // The box runs its own event loop, in which this board may be closed.
    const QPointer<KBoardController> controller = m_controller;
    const int answer = ZTMsgBox::information(
        mainWidget(), tr("set follow mode"),
        tr("for other participaters see the same page, you can set follow mode, set or not?"),
        ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes);
    zlog::WhiteBoard.info("follow mode question answered %s", answer == ZTMsgBox::Yes ? "yes" : "no");
    if (answer == ZTMsgBox::Yes && controller)
        emit controller->s_setForceMode();
}

void KBoard::updatePageControls()
{
    const KBoardEditToolBar::Form& f = m_editBar->form;
    const bool allowed = canTurnPages();
    for (QWidget* w : std::initializer_list<QWidget*>{f.wb_pageUp, f.wb_pageDown, f.wb_curPage, f.wb_fromThum,
                                                      f.wb_toThum})
        w->setEnabled(allowed);
    m_thumbs->setThumbsEnabled(allowed);
    updatePageTurnButtons();
}

void KBoard::updatePageTurnButtons()
{
    const KBoardEditToolBar::Form& f = m_editBar->form;
    const bool allowed = canTurnPages();
    // Position flags 1 first page, 2 first step, 4 last step, 8 last page: an animated
    // presentation steps through its animations before it turns the page.
    const int flags = m_display->posFlags();
    const bool anim = m_display->isAnimMode();
    const int lastMask = anim ? 12 : 8;
    const int firstMask = anim ? 3 : 1;
    const bool next = allowed && (flags & lastMask) != lastMask;
    const bool previous = allowed && (flags & firstMask) != firstMask;
    f.wb_pageDown->setEnabled(next);
    f.wb_pageUp->setEnabled(previous);
    f.wb_pageDownAt->setEnabled(next);
    f.wb_pageUpAt->setEnabled(previous);
    m_container->setPageTurnEnabled(next);
    if (m_controller)
        for (int which : {1, 2})
            if (KTurnPageItem* bar = m_controller->turnPageItem(which))
                bar->setPageState(previous, next);
}

void KBoard::refreshTurnActions()
{
    updatePageTurnButtons();
    // The bars name steps while an animated presentation shows, pages otherwise.
    if (m_controller)
        for (int which : {1, 2})
            if (KTurnPageItem* bar = m_controller->turnPageItem(which))
                bar->setPageMode(!m_display->isAnimMode());
}

void KBoard::slot_PptAnimUpdate()
{
    m_container->refreshCurrentPage();
}

void KBoard::slot_PptAnimFnished()
{
    updatePageTurnButtons();
}

void KBoard::on_showTurnPageItem(Turn_Page_Type tpt, ShowPageFrameReason reason)
{
    const KBoardEditToolBar::Form& f = m_editBar->form;
    const QToolButton* side = tpt == TPT_NEXT ? f.wb_pageDown : f.wb_pageUp;
    KPaintBoardScene* scene = m_container->currentScene();
    if (!side->isEnabled() || !scene)
        return;
    // Scrolled to the end: the bar shows whatever tool is in hand.
    scene->placeTurnButton(int(tpt), reason == SPFR_SCROLLED);
    zlog::WhiteBoard.detail("board %d-%d page %d offers the %s page", int(m_desc.tid.ownerID),
                            int(m_desc.tid.index), currentPageIndex(), tpt == TPT_NEXT ? "next" : "previous");
}

void KBoard::on_adjustTurnPageItem()
{
    if (KPaintBoardScene* scene = m_container->currentScene())
        scene->refreshTurnButtons();
}

void KBoard::changeScaleLevel(bool bigger)
{
    // The levels in the order of their factors; the fitting ones count as 100%.
    static const int order[] = {0, 1, 4, 5, 2, 3};
    int at = 0;
    for (int i = 0; i < 6; ++i)
        if (order[i] == int(m_desc.scale))
            at = i;
    const int next = at + (bigger ? 1 : -1);
    if (next < 0 || next >= 6)
        return;
    for (QAction* a : m_editBar->scaleGroup->actions())
        if (a->data().toInt() == order[next]) {
            a->setChecked(true);
            on_scale_triggered(a);
        }
}

void KBoard::on_scale_triggered(QAction* scaleAt)
{
    if (!scaleAt)
        return;
    m_desc.scale = C::WB_SCALE_TYPE(qBound(0, scaleAt->data().toInt(), 5));
    m_followScale = false;
    applyScale();
    if (isPresenter())
        if (WhiteBoardMgr* wb = module())
            wb->changeScale(m_desc.tid, m_desc.scale);
}

void KBoard::ss_changeScale(C::TabID wbId, C::WB_SCALE_TYPE scType, short opId)
{
    if (!isMine(wbId))
        return;
    m_syncDesc.scale = scType;
    if (isOwn(opId) || !m_followScale)
        return;
    m_desc.scale = scType;
    for (QAction* a : m_editBar->scaleGroup->actions())
        if (a->data().toInt() == int(scType))
            a->setChecked(true);
    applyScale();
}

void KBoard::ss_setCurrentPage(C::TabID wbId, int iPage, int iAction, int iFrames, short opId)
{
    if (!isMine(wbId))
        return;
    m_syncDesc.curPage = iPage;
    m_syncDesc.animId = iAction;
    m_syncDesc.animFrames = iFrames;
    if (isOwn(opId) || !pageInRange(iPage))
        return;
    fullMeetUi* ui = getFullMeetUi();
    if (ui && !ui->isSyncWithDemo())
        return;
    if (!m_display->gotoPos(DisplayPos{iPage, iAction, iFrames}))
        return;
    DisplayPos reached;
    m_display->getPos(reached);
    applyPos(reached.page, reached.step, reached.timeMs, false);
}

bool KBoard::isInSync() const
{
    return m_desc.curPage == m_syncDesc.curPage && m_desc.showThum == m_syncDesc.showThum;
}

void KBoard::resetToSynced()
{
    m_desc.curPage = m_syncDesc.curPage;
    m_desc.showThum = m_syncDesc.showThum;
    m_desc.scale = m_syncDesc.scale;
    m_followScale = true;
    applyDescribe();
}

void KBoard::setHotspotOnPage(int page, int x, int y)
{
    KHotspotItem* item = hotspotItem();
    if (isPresenter() || !item || !pageInRange(page) || page != currentPageIndex())
        return;
    KPaintBoardScene* scene = m_container->pageScene(page);
    if (item->scene() != scene) {
        if (item->scene())
            item->scene()->removeItem(item);
        scene->addItem(item);
    }
    placeHotspot(QPointF(x, y));
}

void KBoard::placeHotspot(const QPointF& point)
{
    KHotspotItem* item = hotspotItem();
    if (!item)
        return;
    int direction = 0;
    item->setPos(m_container->hotspotPosition(point, &direction));
    if (m_controller)
        m_controller->setHotspotPicture(direction);
    // The first markers of a run come with a word on what they are.
    PopupInfoControl* pop = PopupInfoControl::instance();
    KPaintBoardView* view = m_container->view();
    if (!isVisible() || !item->scene() || !view || !pop || pop->isItemEnabled(boardsvc::kHelpHotspot))
        return;
    const QPoint at = view->mapFromScene(item->pos());
    PopupInfoDat dat(this, boardsvc::kHelpHotspot, true);
    dat.setAnchor(view, false, QRect(at.x(), at.y(), 20, 20));
    dat.setShowTime(8);
    pop->popInfo(dat);
}

void KBoard::on_resetHotspot()
{
    // The view moved under the marker: it is placed again at the last point received.
    KHotspotItem* item = m_controller ? m_controller->hotspotItemIfAny() : nullptr;
    if (isPresenter() || !item || !item->scene() || item->scene() != m_container->currentScene())
        return;
    C::TabID tid{};
    int page = -1;
    QPointF point;
    m_controller->lastHotspot(tid, page, point);
    if (isMine(tid) && page == currentPageIndex())
        placeHotspot(point);
}

void KBoard::scrollStepLeft()
{
    m_container->scrollStepLeft();
}

void KBoard::scrollStepRight()
{
    m_container->scrollStepRight();
}
