/*
 * Wires canvas, tool bars and undo stack into one window, with this object as the host that the
 * scenes and the main view get through setBoard. An edit travels from the first page to m_stack,
 * whose signals lead to announce() and from there to echo(). The two pages share no graphics
 * items: only an ElementData record passes between them, matched by element id. A container needs
 * initPages() before page() or echoPage() is used on it, and the constructor keeps that order.
 */
#include "SandboxBoard.h"

#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPageEdits.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <ice/Control/WhiteBoard.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

// The member initialisers run before the body, so the bars, menu, stack, display and main
// container exist by the time a scene receives this host. m_echo stays null unless echo is set.
SandboxBoard::SandboxBoard(const QString& folder, const QSize& pageSize, bool echo, const QString& picture)
    : m_folder(folder), m_paintBar(new KBoardPaintToolBar(this)), m_editBar(new KBoardEditToolBar(this)),
      m_menu(new QMenu(this)), m_stack(new KUndoStack(this)), m_display(CreateDisplayMgr()),
      m_container(new KPaintContainter(this)), m_picture(picture)
{
    setWindowTitle("Board sandbox");
    m_display->init(DocDisplayMgr::StaticPages, 1, QColor(Qt::white));
    m_paintBar->setMaximumWidth(55);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editBar);
    auto* row = new QHBoxLayout;
    row->addWidget(m_paintBar);
    row->addWidget(m_container, 1);
    layout->addLayout(row, 1);
    m_container->initPages(pageSize, 1, 0);
    page()->setBoard(this, 0);
    page()->setPageGeometry(pageSize, 0, 1);
    m_container->view()->setBoard(this);
    m_container->setCurrentPage(0);
    if (echo) {
        m_echo = new KPaintContainter(this);
        m_echo->initPages(pageSize, 1, 0);
        row->addWidget(m_echo, 1);
        echoPage()->setBoard(this, 0);
        echoPage()->setPageGeometry(pageSize, 0, 1);
        m_echo->setCurrentPage(0);
    }
    const KBoardEditToolBar::Form& f = m_editBar->form;
    for (QAction* a : {f.wb_cut, f.wb_copy, f.wb_paste, f.wb_del, f.wb_changeName})
        m_menu->addAction(a);
    // The connections below act only when the stack emits, so the starting state is set by hand.
    f.wb_undo->setEnabled(false);
    f.wb_redo->setEnabled(false);
    connect(f.wb_undo, &QToolButton::clicked, this, &SandboxBoard::undo);
    connect(f.wb_redo, &QToolButton::clicked, this, &SandboxBoard::redo);
    connect(m_stack, &KUndoStack::canUndoChanged, f.wb_undo, &QWidget::setEnabled);
    connect(m_stack, &KUndoStack::canRedoChanged, f.wb_redo, &QWidget::setEnabled);
    // What the sandbox cannot do is not offered.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.wb_save, f.wb_mark, f.wb_rotate, f.wb_scale, f.wb_scaleBig, f.wb_scaleSmall, f.wb_toThum,
             f.wb_fromThum, f.tb_eraseAll, f.wb_pageUp, f.wb_pageDown, f.wb_curPage, f.wb_showToolBar,
             f.wb_ftProgressBar, f.wb_updownInfo, f.fullScreenWdg, m_paintBar->form.tb_cutScreen})
        if (w)
            w->hide();
    // Without a picture the button would have nothing to insert, so it is shown only when a path
    // was given.
    m_paintBar->form.tb_addPic->setVisible(!m_picture.isEmpty());
    connect(m_paintBar->form.tb_addPic, &QToolButton::clicked, this,
            [this] { page()->insertPictureFile(m_picture, QPointF(0, 0)); });
    // Only the first page is connected to the stack. The echo page is left out, so what echo()
    // changes there is not recorded as an edit of this user.
    connectPageEdits(page(), m_stack);
    connect(m_stack, &KUndoStack::itemInsertedCast, this,
            [this](const QList<QGraphicsItem*>& items) { announce("add", items); });
    connect(m_stack, &KUndoStack::itemChangedCast, this,
            [this](const QList<QGraphicsItem*>& items) { announce("modify", items); });
    connect(m_stack, &KUndoStack::itemMovedCast, this,
            [this](const QList<QGraphicsItem*>& items) { announce("move", items); });
    connect(m_stack, &KUndoStack::itemDeletedCast, this,
            [this](const QList<QGraphicsItem*>& items) { announce("delete", items); });
    connect(m_paintBar->shapeBtns, &QButtonGroup::buttonClicked, this,
            [this] { std::printf("sandbox: tool %d\n", m_paintBar->currentMode()), std::fflush(stdout); });
}

// Runs before QWidget deletes the children, so the stack is cleared while the scenes and the tool
// bars connected to it still exist. The display is given back through release(), not deleted.
SandboxBoard::~SandboxBoard()
{
    m_stack->clear();
    m_display->release();
}

// Call it with the window shown and laid out, because the points are screen positions at that
// moment. After a move or resize the printed lines are out of date.
void SandboxBoard::printPlaces() const
{
    const KBoardPaintToolBar::Form& p = m_paintBar->form;
    const KBoardEditToolBar::Form& e = m_editBar->form;
    const QList<QPair<const char*, QWidget*>> places{
        {"tb_sel", p.tb_sel},       {"tb_handPen", p.tb_handPen}, {"tb_lineArrow", p.tb_lineArrow},
        {"tb_text", p.tb_text},     {"tb_rect2", p.tb_rect2},     {"tb_elli", p.tb_elli},
        {"tb_addPic", p.tb_addPic}, {"wb_undo", e.wb_undo},       {"wb_redo", e.wb_redo}};
    for (const auto& place : places) {
        const QPoint c = place.second->mapToGlobal(place.second->rect().center());
        std::printf("place: \"%s\" at (%d, %d)\n", place.first, c.x(), c.y());
    }
    for (KPaintContainter* c : {m_container, m_echo}) {
        if (!c)
            continue;
        // mapFromScene() answers in viewport coordinates, so the viewport, not the view, must do
        // the mapping to the screen.
        const QPoint o = c->view()->viewport()->mapToGlobal(c->view()->mapFromScene(QPointF(0, 0)));
        std::printf("page: \"%s\" at (%d, %d)\n", c == m_container ? "page" : "echo", o.x(), o.y());
    }
    // Output to a pipe is buffered, and a waiting script would not see the lines without the
    // flush.
    std::fflush(stdout);
}

KPaintBoardScene* SandboxBoard::page() const
{
    return m_container->pageScene(0);
}

// Null without echo, so callers outside the constructor's echo branch have to check it.
KPaintBoardScene* SandboxBoard::echoPage() const
{
    return m_echo ? m_echo->pageScene(0) : nullptr;
}

KPaintBoardView* SandboxBoard::boardView() const
{
    return m_container->view();
}

// The display learns the number of files, but only the first is put behind the pages. An empty
// list gives value(0) as an empty string instead of failing. View, scene rectangle and page
// geometry all take the same size: a 960x720 page, which main() scales to 560x420, sets all three
// to 560x420.
void SandboxBoard::setPageFiles(const QStringList& files, const QSize& size)
{
    m_display->init(DocDisplayMgr::StaticPages, files.size(), QColor(Qt::white));
    for (KPaintContainter* c : {m_container, m_echo}) {
        if (!c)
            continue;
        c->view()->setFixedSize(size);
        c->view()->setSceneRect(0, 0, size.width(), size.height());
        KPaintBoardScene* scene = c->pageScene(0);
        scene->setSceneRect(0, 0, size.width(), size.height());
        scene->setPageGeometry(size, 0, 1);
        scene->setBackground(files.value(0), 1);
    }
    m_display->setViewSize(size);
    m_display->gotoPage(0);
}

// The ids and kind are read from the items themselves, so they must still be alive, even for
// "delete". Elements drawn here carry terminal 1 and serials counted from 1, so the first prints
// as 1-1.
void SandboxBoard::announce(const char* what, const QList<QGraphicsItem*>& items)
{
    for (QGraphicsItem* item : items)
        std::printf("sandbox: %s %d-%d kind %d\n", what, item->data(WB_DATA_TERMID).toInt(),
                    item->data(WB_DATA_SERIAL).toInt(), item->data(WB_DATA_KIND).toInt());
    std::fflush(stdout);
    echo(what, items);
}

// What a peer's page does with the requests this page's stack announces.
void SandboxBoard::echo(const char* what, const QList<QGraphicsItem*>& items)
{
    KPaintBoardScene* other = echoPage();
    if (!other)
        return;
    // As a QString the operation is compared by its text; comparing the bare char pointers would
    // compare addresses.
    const QString op(what);
    for (QGraphicsItem* item : items) {
        Conference::ElementData e{};
        page()->makeElementData(item, e);
        // The mirror decides the case. An "add" of 1-3 creates it when the echo page has no 1-3;
        // if it is already there, the last branch updates it instead. "modify" and "move" both
        // apply the whole record, and any operation other than "add" does nothing without a
        // mirror.
        QGraphicsItem* mirror = other->findItem(e.id);
        if (op == "add" && !mirror)
            other->addElementItem(e);
        else if (op == "delete" && mirror)
            delete mirror;
        else if (mirror)
            other->applyElementData(e);
    }
}

// The click comes first because updateToolCursor() reads the bar's current mode.
void SandboxBoard::resetToSelectTool()
{
    m_paintBar->form.tb_sel->click();
    updateToolCursor();
}

void SandboxBoard::updateToolCursor()
{
    const QCursor cursor = m_paintBar->toolCursor(m_paintBar->currentMode(), 0);
    boardView()->setCursor(cursor);
    // The viewport is the widget under the mouse, and a cursor of its own hides the one set on the
    // view, so both are set.
    boardView()->viewport()->setCursor(cursor);
}

// Checks the stack itself, as the canvas can also call this through the host interface, where the
// button's disabled state does not help.
void SandboxBoard::undo()
{
    if (m_stack->canUndo())
        m_stack->undo();
}

void SandboxBoard::redo()
{
    if (m_stack->canRedo())
        m_stack->redo();
}

void SandboxBoard::scrollStepLeft()
{
    m_container->scrollStepLeft();
}

void SandboxBoard::scrollStepRight()
{
    m_container->scrollStepRight();
}

void SandboxBoard::showElementLimit()
{
    ZTMsgBox::critical(this, tr("Error"), tr("Graphic elements exceeded the maximum number "));
}

void SandboxBoard::showStrokeLimit()
{
    ZTMsgBox::information(this, tr("Tip"), tr("Strokes exceeds the maximum"));
}

// Only Yes lets the deletion go on; Cancel or any other result counts as a refusal.
bool SandboxBoard::confirmLargeDeletion()
{
    return ZTMsgBox::warning(this, tr("warning"), tr("delete items will not restore, continue?"),
                             ZTMsgBox::Yes | ZTMsgBox::Cancel, ZTMsgBox::Yes) == ZTMsgBox::Yes;
}
