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
#include <QToolButton>
#include <QVBoxLayout>

namespace C = Conference;
using namespace boardsvc;

namespace {

constexpr int kRightSaveOthers = 7;
constexpr QSize kDefaultPage(1280, 720);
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
}

KBoard::KBoard(KBoardController* controller, const C::WhiteBoardDescribe& desc)
    : m_desc(desc), m_syncDesc(desc)
{
    init(controller);
    queryAllElements();
    m_modified = true;
}

KBoard::~KBoard()
{
    disconnect(m_stack, nullptr, this, nullptr);
    m_stack->clear();
    takeSharedItems();
    if (m_display)
        m_display->release();
}

void KBoard::init(KBoardController* controller)
{
    m_controller = controller;
    if (followQuestion().firstBoardMs < 0)
        followQuestion().firstBoardMs = followQuestion().nowMs();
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
    m_paintBar = new KBoardPaintToolBar(this);
    m_paintBar->setMaximumWidth(55);
    m_menu = new QMenu(this);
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
    for (QAction* a : {f.wb_cut, f.wb_copy, f.wb_paste, f.wb_del, f.wb_changeName})
        if (a)
            m_menu->addAction(a);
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
    connect(m_paintBar->shapeBtns, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        const int mode = button->property("ModeType").toInt();
        if (mode == MODE_PICTURE || mode == MODE_SCREENSHOT)
            return;
        updateToolCursor();
        zlog::WhiteBoard.detail("board tool %d", m_paintBar->currentMode());
    });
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
    connect(m_container, &KPaintContainter::s_sizeChanged, this, &KBoard::applyScale);
    connect(m_container, &KPaintContainter::scaleChanged, this, &KBoard::changeScaleLevel);
    m_display->init(m_desc.format == 1 ? DocDisplayMgr::AnimPages : DocDisplayMgr::StaticPages,
                    m_desc.pageCount, QColor(238, 244, 246));
    QComboBox* pages = m_editBar->form.wb_curPage;
    const QSignalBlocker quiet(pages);
    pages->clear();
    for (int i = 0; i < m_desc.pageCount; ++i) {
        const QString text = QString("%1/%2").arg(i + 1).arg(m_desc.pageCount);
        pages->addItem(text, text);
    }
}

void KBoard::connectModule()
{
    WhiteBoardMgr* wb = module();
    if (!wb)
        return;
    connect(wb, &WhiteBoardMgr::s_changeName, this, &KBoard::ss_changeName);
    connect(wb, &WhiteBoardMgr::s_importPage, this, &KBoard::ss_importPage);
    connect(wb, &WhiteBoardMgr::s_addElement, this, &KBoard::ss_addElement);
    connect(wb, &WhiteBoardMgr::s_moveElement, this, &KBoard::ss_moveElement);
    connect(wb, &WhiteBoardMgr::s_modifyElement, this, &KBoard::ss_modifyElement);
    connect(wb, &WhiteBoardMgr::s_delElement, this, &KBoard::ss_delElement);
    connect(wb, &WhiteBoardMgr::s_setElementZPos, this, &KBoard::ss_setElementZPos);
    connect(wb, &WhiteBoardMgr::s_queryElementByIDs, this, &KBoard::ss_queryElementByIDs);
    connect(wb, &WhiteBoardMgr::s_queryPageElementByIDs, this, &KBoard::ss_queryPageElementByIDs);
    connect(wb, &WhiteBoardMgr::s_setMarkTerms, this, &KBoard::ss_setMarkTerms);
    connect(wb, &WhiteBoardMgr::s_requestFailed, this, &KBoard::ss_requestFailed);
    connect(wb, &WhiteBoardMgr::s_changeScale, this, &KBoard::ss_changeScale);
    connect(wb, &WhiteBoardMgr::s_setCurrentPage, this, &KBoard::ss_setCurrentPage);
    connect(wb, &WhiteBoardMgr::s_showThumPage, this, &KBoard::ss_showThumPage);
    connect(wb, &WhiteBoardMgr::s_changeRotate, this, &KBoard::ss_changeRotate);
}

void KBoard::applyDescribe()
{
    for (QAction* a : m_editBar->scaleGroup->actions())
        if (a->data().toInt() == int(m_desc.scale))
            a->setChecked(true);
    if (!isDocument())
        m_paintBar->form.tb_handPen->setChecked(true);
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
}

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
    view->setInteractive(allowed);
    if (!allowed) {
        resetToSelectTool();
        m_stack->clear();
    }
    const bool canMark = isPresenter() || (m_desc.tid.ownerID == myTermId());
    m_editBar->form.wb_mark->setEnabled(canMark);
    updateSaveButton();
    updatePageControls();
    updateRotateControls();
}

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

void KBoard::queryAllElements()
{
    if (WhiteBoardMgr* wb = module()) {
        Ice::IntSeq pages;
        for (int i = 0; i < m_desc.pageCount; ++i)
            pages.push_back(i);
        wb->queryElementByIDs(m_desc.tid, pages);
    }
}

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
                if (undoItemRefCount(item) == 0)
                    delete item;
            }
    }
}

void KBoard::setDescribe(const C::WhiteBoardDescribe& desc)
{
    const bool rebuild =
        desc.pageCount != m_desc.pageCount || desc.width != m_desc.width || desc.height != m_desc.height;
    clearPages();
    m_desc = desc;
    m_syncDesc = desc;
    if (rebuild) {
        // Another page count or page size: the pages are built again from the description.
        zlog::WhiteBoard.info("board %d-%d rebuilt with %d pages", int(desc.tid.ownerID), int(desc.tid.index),
                              int(desc.pageCount));
        KPaintContainter* old = m_container;
        m_container = new KPaintContainter(m_pageWidget);
        m_pageRow->replaceWidget(old, m_container);
        delete old;
        buildPages();
    }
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

void KBoard::sendClose()
{
    if (WhiteBoardMgr* wb = module())
        wb->close(m_desc.tid);
}

void KBoard::updateSaveButton()
{
    m_editBar->form.wb_save->setEnabled(canSave());
}

bool KBoard::canSave() const
{
    if (m_desc.tid.ownerID == myTermId())
        return true;
    CMemberMgr* m = members();
    return m && m->hasRight(kRightSaveOthers);
}

bool KBoard::isUploadFinished() const
{
    for (const PageTransfer& t : m_transfers)
        if (t.direction == 0 && !t.done)
            return false;
    return true;
}

void KBoard::cancelTransfers()
{
    if (CFileTransfer* transfer = fileTransfer())
        for (const PageTransfer& t : std::as_const(m_transfers))
            if (!t.done)
                transfer->cancelFile(this, TransFileID(t.owner, t.file, 1, t.direction));
    for (int i = 0; i < m_container->pageCount(); ++i)
        m_container->pageScene(i)->cancelTransfers();
}

void KBoard::deletePageFiles()
{
    // Only bare names taken from the pages: a name never leads out of the board folder.
    if (m_container->pageCount() > 0)
        m_container->pageScene(0)->releaseBackground();
    QSet<QString> names;
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (isBareTransferName(t.file))
            names.insert(t.file);
    for (int i = 0; i < m_container->pageCount(); ++i)
        for (QGraphicsItem* item : m_container->pageScene(i)->items()) {
            const QString name = item->data(WB_DATA_PICTURE).toString();
            if (!name.isEmpty() && isBareTransferName(name))
                names.insert(name);
        }
    for (const QString& name : std::as_const(names))
        QFile::remove(QDir(m_folder).filePath(name));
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
    if (!item || !pageInRange(page) || page != currentPageIndex())
        return;
    KPaintBoardScene* scene = m_container->pageScene(page);
    if (item->scene() != scene) {
        if (item->scene())
            item->scene()->removeItem(item);
        scene->addItem(item);
    }
    int direction = 0;
    item->setPos(m_container->hotspotPosition(QPointF(x, y), &direction));
    if (m_controller)
        m_controller->setHotspotPicture(direction);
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
    return boardsvc::myTermId();
}

short KBoard::newElementId()
{
    WhiteBoardMgr* wb = module();
    static short local = 0;
    return wb ? wb->newElementId() : ++local;
}

bool KBoard::isPresenter() const
{
    CMemberMgr* m = members();
    return m && m->isPresenter();
}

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
    m_paintBar->form.tb_sel->setChecked(true);
    updateToolCursor();
}

void KBoard::updateToolCursor()
{
    const QCursor cursor = m_paintBar->toolCursor(m_paintBar->currentMode(), 0);
    boardView()->setCursor(cursor);
    boardView()->viewport()->setCursor(cursor);
    const int mode = m_paintBar->currentMode();
    if (boardView()->isInteractive())
        boardView()->setDragMode(mode == MODE_SELECT || mode == MODE_ERASER ? QGraphicsView::RubberBandDrag
                                                                            : QGraphicsView::NoDrag);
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

// ---- page pictures

void KBoard::startTransferProgress(int count, bool upload)
{
    QProgressBar* bar = m_editBar->form.wb_ftProgressBar;
    if (!isDocument() || !bar->isHidden())
        return;
    bar->setRange(0, count);
    bar->setValue(0);
    bar->setFormat((upload ? tr("Uploaded%v/") : tr("Download%v/")) + QString::number(count));
    bar->setToolTip(upload ? tr("uploading the document pages to server, other participants is downing "
                                "\t\t\t\t\t\t\t\t\t\t\tthe pages that uploaded")
                           : tr("downing the document pages"));
    bar->show();
}

void KBoard::updateTransferProgress()
{
    QProgressBar* bar = m_editBar->form.wb_ftProgressBar;
    int done = 0;
    for (const PageTransfer& t : std::as_const(m_transfers))
        done += t.done ? 1 : 0;
    bar->setValue(done);
    bar->setVisible(isDocument() && done != m_desc.pageCount);
    if (!isDocument())
        return;
    const int page = currentPageIndex();
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (t.page == page) {
            m_editBar->form.wb_updownInfo->setVisible(t.direction == 0 && !t.done);
            break;
        }
}

void KBoard::prioritiseTransfers(int page)
{
    CFileTransfer* transfer = fileTransfer();
    if (!transfer)
        return;
    for (PageTransfer& t : m_transfers) {
        if (t.done)
            continue;
        const TransFileID key(t.owner, t.file, 1, t.direction);
        if (m_desc.format == 1 && t.page == 0 && t.lowered) {
            transfer->setFileLevel(key, 0);
            t.lowered = false;
        } else if (t.page != page && !t.lowered) {
            transfer->setFileLevel(key, 1);
            t.lowered = true;
        } else if (t.page == page && t.lowered) {
            transfer->setFileLevel(key, 0);
            t.lowered = false;
        }
    }
}

void KBoard::fetchPagePicture(short owner, const C::PageData& page)
{
    const QString name = QString::fromStdString(page.bakImgName);
    if (page.bakImgType == C::WB_BAKIMG_NONE || !pageInRange(page.iPage))
        return;
    if (!isBareTransferName(name)) {
        zlog::WhiteBoard.warning("board %d-%d page %d picture refused: not a bare name",
                                 int(m_desc.tid.ownerID), int(m_desc.tid.index), int(page.iPage));
        return;
    }
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (t.page == page.iPage && t.file == name)
            return;
    PageTransfer t;
    t.owner = owner;
    t.page = page.iPage;
    t.bgType = int(page.bakImgType);
    t.file = name;
    t.localPath = QDir(m_folder).filePath(name);
    t.direction = 1;
    t.lowered = page.iPage != currentPageIndex();
    m_transfers.append(t);
    if (CFileTransfer* transfer = fileTransfer())
        transfer->getFile(this, TransFileID(owner, name, 1, 1), QDir(m_folder).filePath(name),
                          t.lowered ? 1 : 0);
}

void KBoard::setDocumentPages(const QStringList& files, bool download)
{
    m_transfers.clear();
    startTransferProgress(files.size(), true);
    C::PageDataSeq pages;
    CFileTransfer* transfer = fileTransfer();
    for (int i = 0; i < files.size() && i < m_desc.pageCount; ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        C::PageData data;
        data.iPage = i;
        data.bakImgType = C::WB_BAKIMG_DOCPAGE;
        data.bakImgName = name.toStdString();
        pages.push_back(data);
        if (download) {
            fetchPagePicture(myTermId(), data);
            continue;
        }
        PageTransfer t;
        t.owner = myTermId();
        t.page = i;
        t.bgType = int(C::WB_BAKIMG_DOCPAGE);
        t.file = name;
        t.localPath = files[i];
        t.lowered = true;
        m_transfers.append(t);
        if (transfer)
            transfer->sendFile(this, TransFileID(t.owner, name, 1, 0), files[i], 1);
        m_container->pageScene(i)->setBackground(files[i], 1);
    }
    if (WhiteBoardMgr* wb = module())
        wb->importPage(m_desc.tid, pages);
    prioritiseTransfers(currentPageIndex());
    updateTransferProgress();
}

bool KBoard::event(QEvent* event)
{
    if (event->type() == kFileFinishEventType) {
        const auto* finish = static_cast<QFileFinishEvent*>(event);
        for (PageTransfer& t : m_transfers) {
            if (t.file != finish->fileID.fileName)
                continue;
            t.done = true;
            if (!finish->upload && pageInRange(t.page)) {
                m_container->pageScene(t.page)->setBackground(t.localPath, t.bgType);
                m_thumbs->clearThumPix(t.page);
                zlog::WhiteBoard.detail("board %d-%d page %d picture arrived", int(m_desc.tid.ownerID),
                                        int(m_desc.tid.index), t.page);
            } else {
                zlog::WhiteBoard.detail("board %d-%d page %d picture sent", int(m_desc.tid.ownerID),
                                        int(m_desc.tid.index), t.page);
            }
            break;
        }
        updateTransferProgress();
        return true;
    }
    if (event->type() == kFileFailEventType || event->type() == kFileProgressEventType)
        return true;
    return QWidget::event(event);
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

void KBoard::on_mark_triggered(QAction* markAt)
{
    if (!isPresenter() && m_desc.tid.ownerID != myTermId())
        return;
    const bool all = markAt == m_editBar->form.wb_freeMark;
    getAppDataSaveFile()->setInt(AppData::kboardMarkStatus, all ? 1 : 0);
    if (WhiteBoardMgr* wb = module())
        wb->setMarkTerms(m_desc.tid, all, Ice::ShortSeq());
}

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
    const QString file =
        QFileDialog::getOpenFileName(parent, tr("Open a picture"), ui ? ui->lastSaveDir() : QString(),
                                     tr("Image files (*.jpg *.png *.bmp)"));
    // The board may have been closed while the dialog was open.
    if (file.isEmpty() || !m_controller || !m_controller->hasBoardWidget(this))
        return;
    if (ui)
        ui->setLastSaveDir(QFileInfo(file).absolutePath());
    m_container->currentScene()->insertPicture(file);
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

bool KBoard::canPaste() const
{
    return m_controller && m_controller->hasClipboardElements();
}

void KBoard::copyItems(const QList<QGraphicsItem*>& items)
{
    if (!m_controller)
        return;
    KPaintBoardScene* scene = m_container->currentScene();
    QList<QByteArray> records;
    for (QGraphicsItem* item : items) {
        QByteArray bytes;
        scene->itemPaintInfo(item, bytes);
        if (!bytes.isEmpty())
            records << bytes;
    }
    m_controller->setClipboardElements(records);
    scene->clipDataChanged();
}

void KBoard::paste()
{
    if (!m_controller)
        return;
    KPaintBoardScene* scene = m_container->currentScene();
    scene->addPasteCount();
    // Each paste of the same copy lands 10 pixels further right and down.
    const QPointF offset(10.0 * scene->pasteCount(), 10.0 * scene->pasteCount());
    QList<QGraphicsItem*> added;
    scene->clearSelection();
    for (const QByteArray& bytes : m_controller->clipboardElements()) {
        QGraphicsItem* item = nullptr;
        QObject* object = nullptr;
        KItemHelper* helper = nullptr;
        scene->itemFromPaintInfo(bytes, &item, &object, &helper);
        if (!item)
            continue;
        item->setData(WB_DATA_TERMID, int(myTermId()));
        item->setData(WB_DATA_SERIAL, int(newElementId()));
        item->setPos(item->pos() + offset);
        item->setZValue(KPaintBoardScene::kNewItemZ);
        if (helper)
            helper->setToolBar(m_paintBar);
        added << item;
    }
    if (added.isEmpty())
        return;
    m_stack->push(new KAddItemCommand(scene, added), scene);
    for (QGraphicsItem* item : added)
        item->setSelected(true);
}

void KBoard::showElementLimit()
{
    ZTMsgBox::critical(mainWidget(), tr("Error"), tr("Graphic elements exceeded the maximum number "));
}

void KBoard::showStrokeLimit()
{
    ZTMsgBox::information(mainWidget(), tr("Tip"), tr("Strokes exceeds the maximum"));
}

bool KBoard::confirmLargeDeletion()
{
    return ZTMsgBox::warning(mainWidget(), tr("warning"), tr("delete items will not restore, continue?"),
                             ZTMsgBox::Yes | ZTMsgBox::Cancel, ZTMsgBox::Yes) == ZTMsgBox::Yes;
}

bool KBoard::isMine(const C::TabID& id) const
{
    return id.ownerID == m_desc.tid.ownerID && id.index == m_desc.tid.index;
}

bool KBoard::isOwn(short opId) const
{
    return opId == myTermId();
}

// ---- what the local member did, to the server

void KBoard::itemInsertedCast(const QList<QGraphicsItem*>& items)
{
    WhiteBoardMgr* wb = module();
    KPaintBoardScene* scene = m_container->currentScene();
    for (QGraphicsItem* item : items) {
        C::ElementData e;
        scene->makeElementData(item, e);
        if (wb)
            wb->addElement(m_desc.tid, currentPageIndex(), e);
    }
    m_modified = true;
}

void KBoard::itemChangedCast(const QList<QGraphicsItem*>& items)
{
    WhiteBoardMgr* wb = module();
    KPaintBoardScene* scene = m_container->currentScene();
    for (QGraphicsItem* item : items) {
        if (!item)
            continue;
        C::ElementData e;
        scene->makeElementData(item, e);
        if (wb)
            wb->modifyElement(m_desc.tid, currentPageIndex(), e);
    }
    m_modified = true;
}

void KBoard::itemMovedCast(const QList<QGraphicsItem*>& items)
{
    C::ElementPosSeq positions;
    for (QGraphicsItem* item : items) {
        C::ElementPos p;
        p.id.termId = short(item->data(WB_DATA_TERMID).toInt());
        p.id.serial = short(item->data(WB_DATA_SERIAL).toInt());
        p.x = int(item->pos().x());
        p.y = int(item->pos().y());
        positions.push_back(p);
    }
    if (WhiteBoardMgr* wb = module())
        wb->moveElement(m_desc.tid, currentPageIndex(), positions);
    m_modified = true;
}

void KBoard::itemDeletedCast(const QList<QGraphicsItem*>& items)
{
    C::ElementIDSeq ids;
    QString line = "del ids: ";
    for (QGraphicsItem* item : items) {
        C::ElementID id;
        id.termId = short(item->data(WB_DATA_TERMID).toInt());
        id.serial = short(item->data(WB_DATA_SERIAL).toInt());
        ids.push_back(id);
        line += QString("%1-%2----").arg(id.termId).arg(id.serial);
    }
    zlog::WhiteBoard.detail("%s%d", qPrintable(line), int(ids.size()));
    if (WhiteBoardMgr* wb = module())
        wb->delElement(m_desc.tid, currentPageIndex(), ids);
    m_modified = true;
}

// ---- the server's notifications

void KBoard::dropCommandsOf(const QList<C::ElementID>& ids)
{
    QList<KUndoCommand*> drop;
    for (const C::ElementID& id : ids)
        for (int i = 0; i < m_stack->count(); ++i) {
            KUndoCommand* cmd = m_stack->command(i);
            if (cmd && cmd->containsElement(id) && !drop.contains(cmd))
                drop << cmd;
        }
    // Removing a command drops those on its side of the index with it.
    while (!drop.isEmpty()) {
        KUndoCommand* cmd = drop.takeFirst();
        bool still = false;
        for (int i = 0; i < m_stack->count(); ++i)
            still = still || m_stack->command(i) == cmd;
        if (still)
            m_stack->remove(cmd);
    }
}

void KBoard::ss_changeName(C::TabID wbId, QString newName, short opId)
{
    if (!isMine(wbId))
        return;
    const QString before = QString::fromStdString(m_syncDesc.name);
    m_syncDesc.name = newName.toStdString();
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    emit newBoardName(wbId, newName);
    showSystemMessage(
        tr("\"%1\" change %2 name from %3 to %4")
            .arg(nicknameOf(opId), m_syncDesc.type == 1 ? tr("doc") : tr("whiteboard"), before, newName));
}

void KBoard::ss_importPage(C::TabID wbId, C::PageDataSeq pages, short opId)
{
    if (!isMine(wbId))
        return;
    if (isOwn(opId)) {
        for (const C::PageData& page : pages)
            if (pageInRange(page.iPage))
                for (const C::ElementData& e : page.esData)
                    if (QGraphicsItem* item = m_container->pageScene(page.iPage)->findItem(e.id))
                        item->setZValue(e.zValue);
        return;
    }
    m_transfers.clear();
    startTransferProgress(int(pages.size()), false);
    for (const C::PageData& page : pages) {
        if (!pageInRange(page.iPage))
            continue;
        fetchPagePicture(m_desc.tid.ownerID, page);
        KPaintBoardScene* scene = m_container->pageScene(page.iPage);
        for (const C::ElementData& e : page.esData)
            if (!scene->findItem(e.id))
                scene->addElementItem(e);
        zlog::WhiteBoard.detail("board %d-%d page %d imported %d elements", int(wbId.ownerID),
                                int(wbId.index), int(page.iPage), int(page.esData.size()));
    }
    updateTransferProgress();
}

void KBoard::ss_addElement(C::TabID wbId, int iPage, C::ElementData e, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    if (isOwn(opId)) {
        // The server's stacking value for the element drawn here; it may live in an undo command only.
        QGraphicsItem* item = scene->findItem(e.id);
        for (int i = 0; !item && i < m_stack->count(); ++i)
            if (m_stack->command(i))
                item = m_stack->command(i)->findItem(e.id);
        if (item)
            item->setZValue(e.zValue);
    } else if (scene->addElementItem(e)) {
        zlog::WhiteBoard.detail("board %d-%d page %d shows element %d-%d of %d", int(wbId.ownerID),
                                int(wbId.index), iPage, int(e.id.termId), int(e.id.serial), int(opId));
    }
    m_modified = true;
}

void KBoard::ss_moveElement(C::TabID wbId, int iPage, C::ElementPosSeq ePos, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    QList<C::ElementID> ids;
    for (const C::ElementPos& p : ePos)
        ids << p.id;
    dropCommandsOf(ids);
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    for (const C::ElementPos& p : ePos)
        if (QGraphicsItem* item = scene->findItem(p.id))
            item->setPos(p.x, p.y);
    m_modified = true;
}

void KBoard::ss_modifyElement(C::TabID wbId, int iPage, C::ElementData e, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    dropCommandsOf({e.id});
    m_container->pageScene(iPage)->applyElementData(e);
    m_modified = true;
}

void KBoard::ss_delElement(C::TabID wbId, int iPage, C::ElementIDSeq eIds, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    dropCommandsOf(QList<C::ElementID>(eIds.begin(), eIds.end()));
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    for (const C::ElementID& id : eIds)
        if (QGraphicsItem* item = scene->findItem(id)) {
            scene->removeItem(item);
            // An item still held by an undo command goes with the last command that holds it.
            if (undoItemRefCount(item) == 0)
                delete item;
        }
    m_modified = true;
}

void KBoard::ss_setElementZPos(C::TabID wbId, int, C::WB_ELEMENT_ZPOS, short opId)
{
    if (isMine(wbId) && !isOwn(opId))
        m_modified = true;
}

void KBoard::ss_queryElementByIDs(C::TabID wbId, C::PageToDatas ptds)
{
    if (!isMine(wbId))
        return;
    startTransferProgress(int(ptds.size()), false);
    for (const auto& [page, data] : ptds) {
        if (!pageInRange(page))
            continue;
        fetchPagePicture(m_desc.tid.ownerID, data);
        KPaintBoardScene* scene = m_container->pageScene(page);
        for (const C::ElementData& e : data.esData)
            if (!scene->findItem(e.id))
                scene->addElementItem(e);
        zlog::WhiteBoard.detail("board %d-%d page %d holds %d elements", int(wbId.ownerID), int(wbId.index),
                                page, int(data.esData.size()));
    }
    updateTransferProgress();
}

void KBoard::ss_queryPageElementByIDs(C::TabID wbId, int iPage, C::ElementSeq esData)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    for (const C::ElementData& e : esData)
        m_container->pageScene(iPage)->applyElementData(e);
}

void KBoard::ss_setMarkTerms(C::TabID wbId, bool bAllAllow, Ice::ShortSeq allowTermId)
{
    if (!isMine(wbId))
        return;
    m_desc.allAllow = m_syncDesc.allAllow = bAllAllow;
    m_desc.allowTermIds = m_syncDesc.allowTermIds = allowTermId;
    (bAllAllow ? m_editBar->form.wb_freeMark : m_editBar->form.wb_forbidMark)->setChecked(true);
    updatePaintTools();
}

void KBoard::ss_requestFailed(C::TabID wbId, int method, int iPage)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (method < WB_METHOD_ADDELEMENT || method > WB_METHOD_MODIFYELEMENT)
        return;
    // The page no longer matches the server's: it is emptied and fetched again.
    zlog::WhiteBoard.warning("board %d-%d page %d fetched again after a failed request %d", int(wbId.ownerID),
                             int(wbId.index), iPage, method);
    m_stack->clear();
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    scene->cancelTransfers();
    for (QGraphicsItem* item : scene->items())
        if (!item->parentItem() && item->data(WB_DATA_TERMID).isValid()) {
            scene->removeItem(item);
            if (undoItemRefCount(item) == 0)
                delete item;
        }
    if (WhiteBoardMgr* wb = module())
        wb->queryElementByIDs(m_desc.tid, Ice::IntSeq{iPage});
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

void KBoard::scrollStepLeft()
{
    m_container->scrollStepLeft();
}

void KBoard::scrollStepRight()
{
    m_container->scrollStepRight();
}
