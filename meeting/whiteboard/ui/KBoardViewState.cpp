// The board's view controls: the page overview, rotation, full screen and screen captures
// onto the page.
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/service/PagemillCtrl.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ScreenCaptureTool.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/KDocThumWidget.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace C = Conference;
using namespace boardsvc;

namespace {

constexpr int kActionHideForScreenshots = 55;

} // namespace

void KBoard::buildViewControls()
{
    // The form's widgets are arranged for a board that opens on its page: the way back from the
    // overview starts hidden, and showThumbView later swaps the two buttons.
    const KBoardEditToolBar::Form& f = m_editBar->form;
    // The main window's page offers full screen; the board's own pair stays hidden and only
    // follows it.
    for (QWidget* w : std::initializer_list<QWidget*>{f.fullScreenWdg, f.wb_fsf, f.wb_fst})
        if (w)
            w->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.wb_pageUp, f.wb_pageDown, f.wb_curPage, f.wb_toThum, f.wb_rotate})
        w->setVisible(isDocument());
    f.wb_fromThum->hide();
    // The rotate button's menu logs where its two turns lie while it is open.
    auto* rotateMenu = new QMenu(f.wb_rotate);
    // The menu uses the form's own actions, so hiding wb_left and wb_right in updateRotateControls
    // also removes them from this menu.
    rotateMenu->addActions({f.wb_left, f.wb_right});
    f.wb_rotate->setMenu(rotateMenu);
    // The points are worked out when the callback runs, not here, because the menu has no final
    // geometry until it opens. Turns hidden at that moment are left out.
    PlaceLogger::forPoints(rotateMenu, "Board", [rotateMenu, left = f.wb_left, right = f.wb_right] {
        QList<QPair<QString, QPoint>> points;
        for (QAction* a : {left, right})
            if (a->isVisible())
                points.append(
                    {a->objectName(), rotateMenu->mapToGlobal(rotateMenu->actionGeometry(a).center())});
        return points;
    });
    connect(f.wb_toThum, &QToolButton::clicked, this, &KBoard::on_switchThum_clicked);
    connect(f.wb_fromThum, &QToolButton::clicked, this, &KBoard::on_switchPage_clicked);
    connect(f.wb_left, &QAction::triggered, this, [this] { on_rotate_clicked(true); });
    connect(f.wb_right, &QAction::triggered, this, [this] { on_rotate_clicked(false); });
    connect(f.wb_fst, &QToolButton::clicked, this, [this] { on_full_clicked(true); });
    connect(f.wb_fsf, &QToolButton::clicked, this, [this] { on_full_clicked(false); });
    connect(m_paintBar->form.tb_cutScreen, &QToolButton::clicked, this, &KBoard::on_cutScreen_clicked);
}

// ---- the page overview

bool KBoard::isThumbViewShown() const
{
    return m_views->currentWidget() == m_thumbs;
}

// Switches between the page and the overview. With byUser set, the presenter passes the switch on
// to the others, while any other member stops following the presenter. Notifications call it with
// byUser false, so that they are neither sent back nor end the following.
void KBoard::showThumbView(bool show, bool byUser)
{
    if (!isDocument())
        return;
    // Taken before anything changes, as both the page jump and the early return below depend on
    // the earlier view.
    const bool wasShown = isThumbViewShown();
    m_desc.showThum = show;
    // Leaving the overview opens the page selected in it. The jump is made before the views are
    // swapped, and is skipped when the selection is out of range or already the current page.
    if (!show && wasShown) {
        const int page = m_thumbs->currentIndex();
        if (pageInRange(page) && page != currentPageIndex() && m_display->gotoPos(DisplayPos{page, 0, 1}))
            applyPos(page, 0, 1, byUser);
    }
    if (byUser) {
        if (isPresenter()) {
            m_syncDesc.showThum = show;
            if (WhiteBoardMgr* wb = module())
                wb->showThumPage(m_desc.tid, show);
        } else if (fullMeetUi* ui = getFullMeetUi()) {
            ui->setSyncWithDemo(false);
        }
    }
    const KBoardEditToolBar::Form& f = m_editBar->form;
    const std::initializer_list<QWidget*> pageTools{f.wb_mark, f.wb_scaleSmall, f.wb_scale,   f.wb_scaleBig,
                                                    f.wb_undo, f.wb_redo,       f.tb_eraseAll};
    if (show) {
        // The overview is already up, so only the description and the notice to others were due.
        if (wasShown)
            return;
        f.wb_fromThum->show();
        f.wb_toThum->hide();
        m_views->setCurrentWidget(m_thumbs);
        for (QWidget* w : pageTools)
            w->hide();
        f.wb_rotate->hide();
    } else {
        f.wb_fromThum->hide();
        f.wb_toThum->show();
        m_views->setCurrentWidget(m_pageWidget);
        for (QWidget* w : pageTools)
            w->show();
        // The other tools come back for everyone, but the rotate button only for a member who may
        // turn the document.
        f.wb_rotate->setVisible(canRotate());
    }
    zlog::WhiteBoard.detail("board %d-%d shows %s", int(m_desc.tid.ownerID), int(m_desc.tid.index),
                            show ? "the page overview" : "its page");
}

void KBoard::on_switchThum_clicked()
{
    showThumbView(true, true);
}

void KBoard::on_switchPage_clicked()
{
    showThumbView(false, true);
}

// The synchronised state is recorded even when this member does not follow the presenter; only the
// visible switch depends on following. Without a meeting window the member counts as following.
void KBoard::ss_showThumPage(C::TabID wbId, bool b, short opId)
{
    if (!isMine(wbId))
        return;
    m_syncDesc.showThum = b;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    fullMeetUi* ui = getFullMeetUi();
    if (!ui || ui->isSyncWithDemo())
        showThumbView(b, false);
}

// ---- rotation

int KBoard::rotationDegrees(int rotate)
{
    return rotate >= 0 && rotate <= 3 ? rotate * 90 : -1;
}

bool KBoard::canRotate() const
{
    return isDocument() && (m_desc.tid.ownerID == myTermId() || isPresenter());
}

// The turns depend on permission alone, the button also on the view, because the overview has no
// page to turn. Needs calling again when the presenter changes, since canRotate depends on that.
void KBoard::updateRotateControls()
{
    const KBoardEditToolBar::Form& f = m_editBar->form;
    const bool allowed = canRotate();
    f.wb_left->setVisible(allowed);
    f.wb_right->setVisible(allowed);
    f.wb_rotate->setVisible(allowed && !isThumbViewShown());
}

void KBoard::applyRotate(int rotate)
{
    if (rotationDegrees(rotate) < 0)
        return;
    m_desc.rotate = C::WB_ROTATE_TYPE(rotate);
    applyScale();
    zlog::WhiteBoard.detail("board %d-%d turned %d degrees", int(m_desc.tid.ownerID), int(m_desc.tid.index),
                            rotationDegrees(rotate));
}

// Steps one quarter turn and wraps at both ends: left from 0 gives -1 and becomes 3, which is 270
// degrees; right from 3 gives 4 and becomes 0.
void KBoard::on_rotate_clicked(bool left)
{
    int r = int(m_desc.rotate) + (left ? -1 : 1);
    if (r < 0)
        r = 3;
    else if (r > 3)
        r = 0;
    applyRotate(r);
    // The turn has already been applied locally; it is shared only by a member with the right to
    // rotate.
    if (canRotate())
        if (WhiteBoardMgr* wb = module())
            wb->changeRatote(m_desc.tid, C::WB_ROTATE_TYPE(r));
}

// This member's own turn was applied by on_rotate_clicked before it was sent, so it is only noted
// in the synchronised state. Another member's turn goes through applyRotate, which sends nothing
// and so cannot start a loop.
void KBoard::ss_changeRotate(C::TabID wbId, C::WB_ROTATE_TYPE roType, short opId)
{
    if (!isMine(wbId))
        return;
    m_syncDesc.rotate = roType;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    applyRotate(int(roType));
}

// ---- full screen

void KBoard::setFullScreen(bool full)
{
    if (!full || !isDocument())
        return;
    // A presentation shows whole pages in full screen.
    PagemillCtrl* ctrl = GetPagemillCtrl();
    if (ctrl && ctrl->docType(filePath()) == DocPresentation) {
        QAction* fit = m_editBar->form.wb_scaleSAdp;
        // setChecked does not emit triggered, so the scale handler has to be called by hand.
        // Without that call the menu would show the fit as chosen while the page kept its old
        // scale.
        fit->setChecked(true);
        on_scale_triggered(fit);
    }
}

void KBoard::on_full_clicked(bool enter)
{
    const KBoardEditToolBar::Form& f = m_editBar->form;
    f.wb_fst->setVisible(!enter);
    f.wb_fsf->setVisible(enter);
    if (QAction* action = ActionMgr::instance().getAction(enter ? ACT_FULL_SCREEN : ACT_EXIT_FULL_SCREEN))
        action->trigger();
    if (enter)
        setFullScreen(true);
}

// The tip is anchored to the full screen button, so it is skipped while that button is not
// visible.
void KBoard::popFullBtnTip()
{
    QToolButton* full = m_editBar->form.wb_fst;
    PopupInfoControl* pop = PopupInfoControl::instance();
    if (!full || !full->isVisible() || !pop)
        return;
    PopupInfoDat dat(this, kHelpFullScreenButton, true);
    dat.setAnchor(full, false, QRect(-1, -1, -1, -1));
    dat.setShowTime(8);
    pop->popInfo(dat);
}

// ---- screen captures

void KBoard::on_cutScreen_clicked()
{
    ScreenCaptureTool* tool = ScreenCaptureTool::instance();
    if (!tool)
        return;
    zlog::WhiteBoard.info("board %d-%d screen capture starts", int(m_desc.tid.ownerID),
                          int(m_desc.tid.index));
    // When this action is checked the tool is given the main window as its first argument,
    // otherwise null; a missing action counts as unchecked.
    QAction* hide = ActionMgr::instance().getAction(kActionHideForScreenshots);
    QWidget* main = mainWidget();
    const QImage picture = tool->catchScreenImage(hide && hide->isChecked() ? main : nullptr, main, true);
    // The board may have been closed while the member chose the area.
    if (picture.isNull() || !m_controller || !m_controller->hasBoardWidget(this))
        return;
    // The directory and the file in it are deleted when this function returns, so the picture has
    // to be taken over by insertPictureFile during the call below.
    QTemporaryDir dir;
    const QString file = dir.filePath("capture.png");
    if (!dir.isValid() || !picture.save(file, "PNG")) {
        zlog::WhiteBoard.warning("screen capture not inserted: it could not be written");
        return;
    }
    if (m_container->currentScene()->insertPictureFile(file, visibleTopLeft()))
        zlog::WhiteBoard.info("board %d-%d page %d takes a screen capture", int(m_desc.tid.ownerID),
                              int(m_desc.tid.index), currentPageIndex());
    // Reached whether or not the insertion succeeded, so the member is back at the select tool
    // either way; the early returns above leave the tool unchanged.
    resetToSelectTool();
}
