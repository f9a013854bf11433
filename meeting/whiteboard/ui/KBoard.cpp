/*
 * Shows one whiteboard or document and keeps its pages, tool bars and undo history in line with a
 * description, m_desc. Both constructors go through init, which builds the widgets, then the
 * pages, then applies the description; setDescribe later swaps in a new one and rebuilds the pages
 * if their count or size differs. Style changes to selected elements become commands on m_stack,
 * while name, marking and closing go straight to the whiteboard module. The hotspot and page-turn
 * items come from the controller and must leave the scenes before those are destroyed. A board
 * closed during a question lives until the question returns.
 */
#include "meeting/whiteboard/ui/KBoard.h"

#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/TransFileID.h"
#include "meeting/core/modules/UIInterface.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/KDocThumWidget.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"
#include "meeting/whiteboard/ui/canvas/KPageEdits.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/SteadyClock.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace C = Conference;
using namespace boardsvc;

namespace {

// Checked in canSave: whoever holds it may save boards that other members own.
constexpr int kRightSaveOthers = 7;

} // namespace

// Makes a new board and announces it. A type other than 0 is stored as 1, and only that kind
// starts with showThum set, when pageCount is above 1. The stored page count is at least 1, so a
// count of 0 still gives one page. The module hears of the board through create only after init
// has built the widgets and pages.
KBoard::KBoard(KBoardController* controller, int type, int format, const QString& name, const QString& file,
               int pageCount, const QSize& pageSize)
{
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    m_desc.tid = sync ? sync->saveLastTabValue() : C::TabID{myTermId(), 1};
    zlog::WhiteBoard.detail("create wb: %d-%d", int(m_desc.tid.ownerID), int(m_desc.tid.index));
    m_desc.name = name.toStdString();
    m_desc.file = file.toStdString();
    m_desc.width = pageSize.width();
    m_desc.height = pageSize.height();
    m_desc.pageCount = qMax(1, pageCount);
    m_desc.rotate = C::WBR_0;
    m_desc.curPage = m_desc.animId = m_desc.animFrames = 0;
    m_desc.showThum = false;
    m_desc.format = C::WBBOARD_DOCTYPE(format);
    // The last choice made in on_mark_triggered is the default for a new board; with nothing
    // stored, everybody may mark.
    m_desc.allAllow = getAppDataSaveFile()->getInt(AppData::kboardMarkStatus, 1) != 0;
    if (type != 0) {
        m_desc.type = C::WBBOARD_TYPE(1);
        m_desc.showThum = pageCount > 1;
        m_desc.scale = format == 1 ? C::WBS_STEP4 : C::WBS_STEP1;
    } else {
        m_desc.type = C::WBBOARD_TYPE(0);
        m_desc.scale = C::WBS_STEP5;
    }
    m_syncDesc = m_desc;
    init(controller);
    if (WhiteBoardMgr* wb = module())
        wb->create(m_desc);
    m_modified = false;
    QTimer::singleShot(2000, this, &KBoard::popFullBtnTip);
}

// Shows a board that already has a description: it is not announced with create, and its elements
// are asked for once init has made the pages to hold them.
KBoard::KBoard(KBoardController* controller, const C::WhiteBoardDescribe& desc)
    : m_desc(desc), m_syncDesc(desc)
{
    init(controller);
    queryAllElements();
    m_modified = true;
}

KBoard::~KBoard()
{
    // The order matters. Cutting the connections to this board first means that clearing the stack
    // cannot run its slots during destruction. The shared items then leave the scenes, because a
    // QGraphicsScene deletes the items it still holds when it is destroyed, and the controller
    // would be left with dangling pointers.
    disconnect(m_stack, nullptr, this, nullptr);
    m_stack->clear();
    takeSharedItems();
    if (m_display)
        m_display->release();
}

// The steps build on each other: buildPages needs the stack, container, display manager and page
// box from buildInterface, and applyDescribe needs the pages and the overview from buildPages. The
// stack's cast signals are connected last, so a stack cleared by applyDescribe, when marking is
// not allowed, reaches none of these slots.
void KBoard::init(KBoardController* controller)
{
    m_controller = controller;
    noteBoardBuilt();
    setObjectName("Oid_WbDocName");
    m_folder = controller ? controller->boardFolder() : QString();
    buildInterface();
    buildPages();
    connectModule();
    applyDescribe();
    connect(m_stack, &KUndoStack::itemInsertedCast, this, &KBoard::itemInsertedCast);
    connect(m_stack, &KUndoStack::itemChangedCast, this, &KBoard::itemChangedCast);
    connect(m_stack, &KUndoStack::itemMovedCast, this, &KBoard::itemMovedCast);
    connect(m_stack, &KUndoStack::itemDeletedCast, this, &KBoard::itemDeletedCast);
}

WhiteBoardMgr* KBoard::module() const
{
    return moduleAs<WhiteBoardMgr>(MODULE_WHITE_BOARD);
}

void KBoard::buildInterface()
{
    m_stack = new KUndoStack(this);
    m_editBar = new KBoardEditToolBar(this);
    // As wide as its font boxes need (at most its own 97 pixels): 55 cut the size and font.
    m_paintBar = new KBoardPaintToolBar(this);
    m_menu = new QMenu(this);
    // Created without a parent, so Qt does not delete it with the board; the destructor lets go of
    // it with release.
    m_display = CreateDisplayMgr();
    m_container = new KPaintContainter(this);
    m_views = new QStackedWidget(this);
    m_pageWidget = new QWidget(m_views);

    // The stack shows the page widget (paint tool bar and pages) or the page overview.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editBar);
    layout->addWidget(m_views, 1);
    m_pageRow = new QHBoxLayout(m_pageWidget);
    m_pageRow->setContentsMargins(0, 0, 0, 0);
    m_pageRow->setSpacing(0);
    m_pageRow->addWidget(m_paintBar);
    m_pageRow->addWidget(m_container, 1);
    m_views->addWidget(m_pageWidget);

    const KBoardEditToolBar::Form& f = m_editBar->form;
    if (m_desc.format == 1) {
        // An animated presentation steps before it turns pages.
        f.wb_pageUpAt->setText(tr("Previous"));
        f.wb_pageUpAt->setToolTip(tr("Previous(PageUp)"));
        f.wb_pageDownAt->setText(tr("Next"));
        f.wb_pageDownAt->setToolTip(tr("Next(PageDown)"));
    }
    m_menu->addActions({f.wb_cut, f.wb_copy, f.wb_paste, f.wb_del, f.wb_picSaveAs});
    if (isDocument())
        m_menu->addActions({f.wb_pageUpAt, f.wb_pageDownAt});
    m_menu->addAction(f.wb_changeName);
    PlaceLogger::forMenu(m_menu, "Board menu");
    connect(m_display, &DocDisplayMgr::s_PptAnimUpdate, this, &KBoard::slot_PptAnimUpdate);
    connect(m_display, &DocDisplayMgr::s_PptAnimFnished, this, &KBoard::slot_PptAnimFnished);
    // Queued, so that on_resetHotspot runs from the event loop after the code that emitted the
    // signal has returned, not in the middle of it.
    connect(this, &KBoard::hotspotReset, this, &KBoard::on_resetHotspot, Qt::QueuedConnection);
    f.wb_ftProgressBar->setRange(0, m_desc.pageCount);
    f.wb_ftProgressBar->hide();
    f.wb_updownInfo->hide();
    buildViewControls();
    connect(f.wb_save, &QToolButton::clicked, this, &KBoard::save);
    connect(f.wb_pageUp, &QToolButton::clicked, this, &KBoard::previousPage);
    connect(f.wb_pageDown, &QToolButton::clicked, this, &KBoard::nextPage);
    connect(f.wb_pageUpAt, &QAction::triggered, this, &KBoard::previousPage);
    connect(f.wb_pageDownAt, &QAction::triggered, this, &KBoard::nextPage);
    connect(f.wb_curPage, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KBoard::on_turnPage_valueChange);
    f.wb_undo->setEnabled(false);
    f.wb_redo->setEnabled(false);
    connect(f.wb_undo, &QToolButton::clicked, this, &KBoard::undo);
    connect(f.wb_redo, &QToolButton::clicked, this, &KBoard::redo);
    connect(m_stack, &KUndoStack::canUndoChanged, f.wb_undo, &QWidget::setEnabled);
    connect(m_stack, &KUndoStack::canRedoChanged, f.wb_redo, &QWidget::setEnabled);
    connect(f.tb_eraseAll, &QToolButton::clicked, this, &KBoard::on_clearAll);
    connect(m_editBar->scaleGroup, &QActionGroup::triggered, this, &KBoard::on_scale_triggered);
    connect(m_editBar->markGroup, &QActionGroup::triggered, this, &KBoard::on_mark_triggered);
    connect(f.wb_scaleSmall, &QToolButton::clicked, this, [this] { changeScaleLevel(false); });
    connect(f.wb_scaleBig, &QToolButton::clicked, this, [this] { changeScaleLevel(true); });
    connect(m_paintBar->form.tb_addPic, &QToolButton::clicked, this, &KBoard::on_addPicture);
    // Picture and screenshot buttons start an action instead of a drawing mode, so the cursor and
    // drag mode stay as they were. The picture button has its own clicked handler, on_addPicture.
    connect(m_paintBar->shapeBtns, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        const int mode = button->property("ModeType").toInt();
        if (mode == MODE_PICTURE || mode == MODE_SCREENSHOT)
            return;
        updateToolCursor();
        zlog::WhiteBoard.detail("board tool %d", m_paintBar->currentMode());
    });
    // This and the style handlers below work alike: changeSelected picks the elements that can
    // take the style and calls the lambda at once to make one command for them. Capturing the
    // button pointer is enough because the lambda is not kept after the call.
    connect(m_paintBar->colorBtns, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        changeSelected(
            isColourCapable, [button](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
                return new KChangeColorItemCommand(scene, items, button->property("WbColor").value<QColor>());
            });
    });
    connect(m_paintBar->lineWiBtns, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        changeSelected(isPenCapable, [button](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangePenWidthItemCommand(scene, items, button->property("WbLineWidth").toFloat());
        });
    });
    connect(m_paintBar->lineTypeBtns, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        changeSelected(isPenCapable, [button](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangePenTypeItemCommand(scene, items, button->property("WbLineType").toInt());
        });
    });
    // The text style controls change the selected texts and shape names.
    connect(m_paintBar->form.wbt_bold, &QToolButton::toggled, this, [this](bool on) {
        changeSelected(isTextCapable, [on](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangeFontBoldItemCommand(scene, items, on);
        });
    });
    connect(m_paintBar->form.wbt_italic, &QToolButton::toggled, this, [this](bool on) {
        changeSelected(isTextCapable, [on](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangeFontItalicItemCommand(scene, items, on);
        });
    });
    connect(m_paintBar->form.wbt_underline, &QToolButton::toggled, this, [this](bool on) {
        changeSelected(isTextCapable, [on](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangeFontUnderlineItemCommand(scene, items, on);
        });
    });
    // textActivated, like activated for the font box, is emitted only when the user picks an
    // entry. The toggled signals above are also emitted when code sets a button, and there
    // changeSelected has to drop commands that change nothing.
    connect(m_paintBar->form.wbt_size, &QComboBox::textActivated, this, [this](const QString& text) {
        const quint8 size = quint8(text.toInt());
        changeSelected(isTextCapable, [size](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangeFontSizeItemCommand(scene, items, size);
        });
    });
    connect(m_paintBar->form.wbt_font, qOverload<int>(&QComboBox::activated), this, [this](int) {
        const QString family = m_paintBar->currentFont().family();
        changeSelected(isTextCapable, [family](KPaintBoardScene* scene, const QList<QGraphicsItem*>& items) {
            return new KChangeFontItemCommand(scene, items, family);
        });
    });
    // Role and rights decide what isMarkAllowed and canSave answer, so each change of them runs
    // the whole refresh again.
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &KBoard::updatePaintTools);
        connect(m, qOverload<>(&CMemberMgr::s_rightChanged), this, &KBoard::updatePaintTools);
    }

    // Where the tools and the page lie, for support sessions and the scripts that drive a run.
    m_places = new PlaceLogger(this, "Board", [this] {
        const KBoardPaintToolBar::Form& p = m_paintBar->form;
        const KBoardEditToolBar::Form& e = m_editBar->form;
        return QList<QPair<QString, QWidget*>>{{"tb_sel", p.tb_sel},
                                               {"tb_handPen", p.tb_handPen},
                                               {"tb_lineArrow", p.tb_lineArrow},
                                               {"tb_text", p.tb_text},
                                               {"tb_rect2", p.tb_rect2},
                                               {"tb_elli", p.tb_elli},
                                               {"tb_addPic", p.tb_addPic},
                                               {"wb_undo", e.wb_undo},
                                               {"wb_redo", e.wb_redo},
                                               {"wb_pageUp", e.wb_pageUp},
                                               {"wb_pageDown", e.wb_pageDown},
                                               {"wb_save", e.wb_save},
                                               {"wb_toThum", e.wb_toThum},
                                               {"wb_fromThum", e.wb_fromThum},
                                               {"wb_rotate", e.wb_rotate},
                                               {"tb_cutScreen", p.tb_cutScreen}};
    });
}

// Fills the current m_container from m_desc and makes an overview to match. It runs once from init
// and again from setDescribe, each time with a container that has no pages yet, so it must not
// rely on anything left from an earlier run except the widgets of buildInterface.
void KBoard::buildPages()
{
    const QSize size(m_desc.width, m_desc.height);
    m_container->initPages(size, m_desc.pageCount, isDocument() ? 1 : 0);
    m_container->view()->setBoard(this);
    setFocusProxy(m_container->view());
    for (int i = 0; i < m_container->pageCount(); ++i) {
        KPaintBoardScene* scene = m_container->pageScene(i);
        scene->setBoard(this, i);
        scene->setPageGeometry(size, 0, 1);
        connectPageEdits(scene, m_stack);
    }
    m_container->setCurrentPage(0);
    // The overview of a rebuilt board is built again: it takes its pages once.
    delete m_thumbs;
    m_thumbs = new KDocThumWidget;
    connect(m_thumbs, &KDocThumWidget::indexDbClicked, this, &KBoard::on_switchPage_clicked);
    m_views->addWidget(m_thumbs);
    QList<QGraphicsScene*> scenes;
    for (int i = 0; i < m_container->pageCount(); ++i)
        scenes << m_container->pageScene(i);
    m_thumbs->setPages(scenes);
    // The logger's lambda keeps this local pointer instead of reading m_thumbs, because a rebuild
    // points m_thumbs at another overview.
    KDocThumWidget* thumbs = m_thumbs;
    new PlaceLogger(thumbs, "Board", [thumbs] {
        QList<QPair<QString, QWidget*>> places;
        for (int i = 0; i < thumbs->pageCount(); ++i)
            places.append({QString("thumb%1").arg(i + 1), thumbs->thumbButton(i)});
        return places;
    });
    // The page view moves inside the scroll area on its own: it logs its own place.
    KPaintBoardView* view = m_container->view();
    new PlaceLogger(view, "Board", [view] { return QList<QPair<QString, QWidget*>>{{"page", view}}; });
    if (QToolButton* corner = m_container->pageDownButton())
        new PlaceLogger(corner, "Board", [corner] {
            return QList<QPair<QString, QWidget*>>{{"cornerDown", corner}};
        });
    // These connections hang on the container of this run. When setDescribe deletes the old
    // container its connections go too, so running this again does not call a slot twice for one
    // signal.
    connect(m_container, &KPaintContainter::s_sizeChanged, this, &KBoard::applyScale);
    connect(m_container, &KPaintContainter::scaleChanged, this, &KBoard::changeScaleLevel);
    connect(m_container, &KPaintContainter::onPageUpClicked, this, &KBoard::previousPage);
    connect(m_container, &KPaintContainter::onPageDownClicked, this, &KBoard::nextPage);
    connect(m_container, &KPaintContainter::showTurnPageItem, this, &KBoard::on_showTurnPageItem);
    connect(m_container, &KPaintContainter::adjustTurnPageItem, this, &KBoard::on_adjustTurnPageItem);
    // Passed on from signal to signal; the queued connection made in buildInterface then calls
    // on_resetHotspot.
    connect(m_container, &KPaintContainter::hotspotReset, this, &KBoard::hotspotReset);
    m_display->init(m_desc.format == 1 ? DocDisplayMgr::AnimPages : DocDisplayMgr::StaticPages,
                    m_desc.pageCount, QColor(238, 244, 246));
    QComboBox* pages = m_editBar->form.wb_curPage;
    // Clearing the box and adding its first entry both change the current index, which would call
    // on_turnPage_valueChange and turn pages while the list is still being filled. With 12 pages
    // the entries run from 1/12 to 12/12.
    const QSignalBlocker quiet(pages);
    pages->clear();
    for (int i = 0; i < m_desc.pageCount; ++i) {
        const QString text = QString("%1/%2").arg(i + 1).arg(m_desc.pageCount);
        pages->addItem(text, text);
    }
}

// Brings the widgets into the state m_desc describes. Checking a scale action from code does not
// emit the group's triggered signal, so on_scale_triggered does not run and applyScale has to be
// called explicitly further down.
void KBoard::applyDescribe()
{
    for (QAction* a : m_editBar->scaleGroup->actions())
        if (a->data().toInt() == int(m_desc.scale))
            a->setChecked(true);
    if (!isDocument())
        m_paintBar->form.tb_handPen->setChecked(true);
    // A current page outside the board's pages is not applied; the display manager then goes to
    // its first page.
    if (pageInRange(m_desc.curPage))
        applyPos(m_desc.curPage, m_desc.animId, m_desc.animFrames, false);
    else
        m_display->gotoPage(0);
    m_thumbs->setCurrentIndex(m_desc.curPage);
    showThumbView(isDocument() && m_desc.showThum, false);
    applyScale();
    (m_desc.allAllow ? m_editBar->form.wb_freeMark : m_editBar->form.wb_forbidMark)->setChecked(true);
    updatePaintTools();
}

// Recomputes everything that depends on who may mark, save or turn pages. It can be called at any
// time and as often as needed: the one step that must happen only on a change, asking for the
// server's elements, compares the view's earlier state first.
void KBoard::updatePaintTools()
{
    const bool allowed = isMarkAllowed();
    for (QAbstractButton* b : m_paintBar->shapeBtns->buttons())
        b->setEnabled(allowed);
    for (QAbstractButton* b : m_paintBar->colorBtns->buttons())
        b->setEnabled(allowed);
    m_editBar->form.tb_eraseAll->setEnabled(allowed);
    m_paintBar->setVisible(allowed);
    KPaintBoardView* view = m_container->view();
    // The view's interactive flag doubles as the memory of the previous answer, so it must be read
    // before setInteractive overwrites it. The refresh below then happens only on the step from
    // allowed to not allowed, and only for a board that is visible.
    const bool wasAllowed = view->isInteractive();
    view->setInteractive(allowed);
    if (!allowed && wasAllowed && isVisible()) {
        // What this member was drawing or changing here takes the server's version again;
        // an unfinished stroke is dropped unannounced.
        KPaintBoardScene* scene = m_container->currentScene();
        const QList<C::ElementID> edited = scene ? scene->takeSelectionForRefresh() : QList<C::ElementID>();
        WhiteBoardMgr* wb = module();
        // The scene index is used only when there are edited elements, and those exist only if
        // there is a current scene, so the missing-scene case never reaches this call.
        if (wb && !edited.isEmpty())
            wb->queryPageElementByIDs(m_desc.tid, scene->pageIndex(),
                                      C::ElementIDSeq(edited.begin(), edited.end()));
    }
    // Without the right to mark, undo and redo must not change elements either, so the history is
    // dropped. The view is already non-interactive here, so updateToolCursor changes the cursor
    // but leaves the drag mode alone.
    if (!allowed) {
        resetToSelectTool();
        m_stack->clear();
    }
    // This concerns the choice of who may mark, not marking itself: a member on the allowed list
    // can draw but cannot open the choice. on_mark_triggered applies the same test.
    const bool canMark = isPresenter() || (m_desc.tid.ownerID == myTermId());
    m_editBar->form.wb_mark->setEnabled(canMark);
    updateSaveButton();
    updatePageControls();
    updateRotateControls();
}

// Makes one command for all selected elements of the current page that keep accepts. With three
// selected and two accepted, a single undo step covers the two; with none accepted, make is not
// called. The command is either pushed on the stack or, when it would change nothing, deleted
// here, so that no empty step appears in the history.
void KBoard::changeSelected(bool (*keep)(const QGraphicsItem*), const MakeCommand& make)
{
    KPaintBoardScene* scene = m_container->currentScene();
    QList<QGraphicsItem*> items;
    for (QGraphicsItem* item : scene->selectedItems())
        if (keep(item))
            items << item;
    if (items.isEmpty())
        return;
    // A tool bar that takes on the style of a newly selected element changes nothing.
    KUndoCommand* cmd = make(scene, items);
    if (cmd->changesNothing())
        delete cmd;
    else
        m_stack->push(cmd, scene);
}

// Takes the controller's hotspot and page-turn items off this board's pages without deleting them,
// since removeItem leaves an item to its caller. An item that is on another board's scene is not
// touched. It needs m_controller, so it has to run before that pointer is cleared.
void KBoard::takeSharedItems()
{
    if (!m_controller)
        return;
    QList<QGraphicsItem*> shared{m_controller->hotspotItemIfAny(), m_controller->turnPageItem(1),
                                 m_controller->turnPageItem(2)};
    for (int i = 0; m_container && i < m_container->pageCount(); ++i) {
        KPaintBoardScene* scene = m_container->pageScene(i);
        for (QGraphicsItem* item : shared)
            if (item && item->scene() == scene)
                scene->removeItem(item);
    }
}

// Empties all pages but keeps the scenes. The stack goes first so that its commands give up their
// hold on elements before the reference counts are read, and the shared items are taken off before
// the pages are swept.
void KBoard::clearPages()
{
    m_stack->clear();
    takeSharedItems();
    for (int i = 0; i < m_container->pageCount(); ++i) {
        KPaintBoardScene* scene = m_container->pageScene(i);
        scene->cancelTransfers();
        for (QGraphicsItem* item : scene->items())
            if (!item->parentItem() && item->data(WB_DATA_TERMID).isValid()) {
                scene->removeItem(item);
                // Only an element that undo no longer counts is deleted; one with a count left is
                // merely taken off the page.
                if (undoItemRefCount(item) == 0)
                    delete item;
            }
    }
}

void KBoard::setDescribe(const C::WhiteBoardDescribe& desc)
{
    // Compared before m_desc is overwritten, as afterwards there would be no difference to find.
    // Going from 5 pages to 7 rebuilds, while a new name or scale keeps the containers and scenes.
    const bool rebuild =
        desc.pageCount != m_desc.pageCount || desc.width != m_desc.width || desc.height != m_desc.height;
    // Has to work on the old container: this is what gets the shared items out of the scenes
    // before that container may be deleted.
    clearPages();
    m_desc = desc;
    m_syncDesc = desc;
    if (rebuild) {
        // Another page count or page size: the pages are built again from the description.
        zlog::WhiteBoard.info("board %d-%d rebuilt with %d pages", int(desc.tid.ownerID), int(desc.tid.index),
                              int(desc.pageCount));
        KPaintContainter* old = m_container;
        m_container = new KPaintContainter(m_pageWidget);
        // replaceWidget puts the new container in the same place of the row and returns the layout
        // item of the old one, which the caller must delete. The old widget itself is not deleted
        // by this, hence the separate delete.
        delete m_pageRow->replaceWidget(old, m_container);
        delete old;
        buildPages();
    }
    // The pages are empty at this point even without a rebuild, so all elements are asked for
    // again.
    queryAllElements();
    applyDescribe();
}

QString KBoard::title() const
{
    return QString::fromStdString(m_desc.name);
}

void KBoard::setName(const QString& name)
{
    m_desc.name = name.toStdString();
    if (WhiteBoardMgr* wb = module())
        wb->changeName(m_desc.tid, name);
}

// Only tells the module; the widget itself goes through deleteWhenUnasked or releaseController.
void KBoard::sendClose()
{
    if (WhiteBoardMgr* wb = module())
        wb->close(m_desc.tid);
}

void KBoard::updateSaveButton()
{
    m_editBar->form.wb_save->setEnabled(canSave());
}

// The owner may always save; others need the right. Without a member module only the owner test
// can succeed.
bool KBoard::canSave() const
{
    if (m_desc.tid.ownerID == myTermId())
        return true;
    CMemberMgr* m = members();
    return m && m->hasRight(kRightSaveOthers);
}

KPaintBoardScene* KBoard::pageScene(int page) const
{
    return m_container->pageScene(page);
}

KPaintBoardView* KBoard::boardView() const
{
    return m_container->view();
}

CFileTransfer* KBoard::fileTransfer() const
{
    return moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER);
}

short KBoard::myTermId() const
{
    // The qualified name is needed: inside the class a plain myTermId() would mean this method and
    // call itself without end.
    return boardsvc::myTermId();
}

short KBoard::newElementId()
{
    WhiteBoardMgr* wb = module();
    // Fallback for running without a whiteboard module. The counter is shared by all boards of the
    // process and hands out 1 first, then 2, so two boards do not give out the same number one
    // after the other.
    static short local = 0;
    return wb ? wb->newElementId() : ++local;
}

bool KBoard::isPresenter() const
{
    CMemberMgr* m = members();
    return m && m->isPresenter();
}

// Any one reason is enough: marking is open to everybody, the member owns the board, has a role
// other than the normal one, or is on the list of allowed members. The list therefore matters only
// for normal members on a restricted board of someone else.
bool KBoard::isMarkAllowed() const
{
    if (m_desc.allAllow || m_desc.tid.ownerID == myTermId())
        return true;
    CMemberMgr* m = members();
    if (m && !m->isNormalActor())
        return true;
    const short me = myTermId();
    return std::find(m_desc.allowTermIds.begin(), m_desc.allowTermIds.end(), me) != m_desc.allowTermIds.end();
}

int KBoard::currentPageIndex() const
{
    return m_container->currentPageIndex();
}

void KBoard::resetToSelectTool()
{
    // Checking a button from code does not emit the button group's buttonClicked, so the cursor
    // and drag mode must be updated by hand.
    m_paintBar->form.tb_sel->setChecked(true);
    updateToolCursor();
}

void KBoard::updateToolCursor()
{
    const QCursor cursor = m_paintBar->toolCursor(m_paintBar->currentMode(), 0);
    boardView()->setCursor(cursor);
    // A graphics view shows its content in its viewport, which is the widget under the mouse, so
    // the cursor is set there as well.
    boardView()->viewport()->setCursor(cursor);
    const int mode = m_paintBar->currentMode();
    // Selecting and erasing both work with a dragged frame; the other tools need the drag for
    // themselves. A view that is not interactive keeps the drag mode it has.
    if (boardView()->isInteractive())
        boardView()->setDragMode(mode == MODE_SELECT || mode == MODE_ERASER ? QGraphicsView::RubberBandDrag
                                                                            : QGraphicsView::NoDrag);
}

void KBoard::undo()
{
    if (m_stack->canUndo())
        m_stack->undo();
}

void KBoard::redo()
{
    if (m_stack->canRedo())
        m_stack->redo();
}

// Saves the choice as the default for new boards and sends it with an empty list of allowed
// members. m_desc is not changed here, so isMarkAllowed goes on answering by the old setting until
// the description itself changes.
void KBoard::on_mark_triggered(QAction* markAt)
{
    if (!isPresenter() && m_desc.tid.ownerID != myTermId())
        return;
    const bool all = markAt == m_editBar->form.wb_freeMark;
    getAppDataSaveFile()->setInt(AppData::kboardMarkStatus, all ? 1 : 0);
    if (WhiteBoardMgr* wb = module())
        wb->setMarkTerms(m_desc.tid, all, Ice::ShortSeq());
}

// Clears the current page only. It goes through the selection, so the elements are removed the
// same way as when the user selects and deletes them.
void KBoard::on_clearAll()
{
    KPaintBoardScene* scene = m_container->currentScene();
    scene->selectAllItems(true);
    scene->deleteSelectedItems();
}

void KBoard::on_addPicture()
{
    QWidget* parent = mainWidget() ? mainWidget() : this;
    fullMeetUi* ui = getFullMeetUi();
    // The dialog runs its own event loop: the board may be closed, and deleted, before it
    // returns.
    const QPointer<KBoard> alive(this);
    const QString file =
        QFileDialog::getOpenFileName(parent, tr("Open a picture"), ui ? ui->lastSaveDir() : QString(),
                                     tr("Image files (*.jpg *.png *.bmp)"));
    // The order of the tests counts: alive must be checked before m_controller, which is a member
    // of a board that may be gone. A board can also still exist but have lost its controller, or
    // no longer be one of the controller's boards; then nothing is inserted.
    if (file.isEmpty() || !alive || !m_controller || !m_controller->hasBoardWidget(this))
        return;
    if (ui)
        ui->setLastSaveDir(QFileInfo(file).absolutePath());
    // Placed at the corner of the visible part, so the picture appears where the user is looking.
    // The select tool is then set.
    m_container->currentScene()->insertPictureFile(file, visibleTopLeft());
    resetToSelectTool();
}

void KBoard::hotspotMoved(int page, const QPointF& scenePos)
{
    emit s_hotspotMoved(m_desc.tid, page, scenePos);
}

KTurnPageItem* KBoard::turnPageItem(int which) const
{
    return m_controller ? m_controller->turnPageItem(which) : nullptr;
}

KHotspotItem* KBoard::hotspotItem() const
{
    return m_controller ? m_controller->hotspotItem() : nullptr;
}

// The clipboard is held by the controller, so all its boards share it. The pointer is null once
// releaseController has run, and callers must allow for that.
WbBoardClipboard* KBoard::boardClipboard() const
{
    return m_controller ? &m_controller->boardClipboard() : nullptr;
}

QPointF KBoard::visibleTopLeft() const
{
    return m_container->visibleTopLeft();
}

// Gives an empty string when the dialog is cancelled. The last folder is used as the start but is
// not updated here.
QString KBoard::choosePicturePath()
{
    QWidget* parent = mainWidget() ? mainWidget() : this;
    fullMeetUi* ui = getFullMeetUi();
    return QFileDialog::getSaveFileName(parent, tr("Save picture"), ui ? ui->lastSaveDir() : QString(),
                                        tr("Images (*.PNG)"));
}

// Runs a question whose event loop may let the board be closed meanwhile, and keeps the board
// alive until it returns. Questions can nest: with two open, a close sets m_closed; the inner one
// brings m_asking to 1 and deletes nothing, the outer one brings it to 0 and calls deleteLater.
// False means the board is closed and the answer must not be acted on. deleteLater leaves the
// object usable while the callers return.
bool KBoard::askFromView(const std::function<void()>& ask)
{
    ++m_asking;
    ask();
    --m_asking;
    if (!m_closed)
        return true;
    zlog::WhiteBoard.info("board %d-%d closed while its question was open", int(m_desc.tid.ownerID),
                          int(m_desc.tid.index));
    if (m_asking == 0)
        deleteLater();
    return false;
}

// With no question open the deletion is scheduled at once. Otherwise m_closed is left for
// askFromView, which schedules it when the last question returns.
void KBoard::deleteWhenUnasked()
{
    m_closed = true;
    if (m_asking == 0)
        deleteLater();
}

// For a controller that is letting go of its board. The shared items must come off first, as
// takeSharedItems does nothing without m_controller; after that, the accessors that go through the
// controller return null.
void KBoard::releaseController()
{
    takeSharedItems();
    m_controller = nullptr;
    if (m_asking == 0) {
        // Deleted at once, not through deleteLater, so the caller must not use the board after
        // this call, and nothing after this line may touch a member.
        delete this;
        return;
    }
    // A question is still on the call stack, so the board is only hidden now and deleted when
    // askFromView finishes.
    hide();
    deleteWhenUnasked();
}

void KBoard::showElementLimit()
{
    // The board can be closed while the box is open, hence askFromView; its result is not needed
    // because nothing follows.
    askFromView([this] {
        ZTMsgBox::critical(mainWidget(), tr("Error"), tr("Graphic elements exceeded the maximum number "));
    });
}

void KBoard::showStrokeLimit()
{
    askFromView(
        [this] { ZTMsgBox::information(mainWidget(), tr("Tip"), tr("Strokes exceeds the maximum")); });
}

// True only if the user chose Yes and the board is still open. If the board was closed while the
// box was showing, even a Yes gives false, so the caller does not go on deleting from a closed
// board. The lambda may write to the local yes because askFromView runs it before returning.
bool KBoard::confirmLargeDeletion()
{
    bool yes = false;
    const bool open = askFromView([this, &yes] {
        yes = ZTMsgBox::warning(mainWidget(), tr("warning"), tr("delete items will not restore, continue?"),
                                ZTMsgBox::Yes | ZTMsgBox::Cancel, ZTMsgBox::Yes) == ZTMsgBox::Yes;
    });
    return open && yes;
}
