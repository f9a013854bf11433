// The page picture behind a page's items (painted by the board's display manager), page
// rendering for pictures and thumbnails, and the placing of the shared page-turn bars.
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/service/PagemillCtrl.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"

#include <QPainter>

// With no display manager or a negative page index, only the name and kind are kept. Otherwise the
// file goes to the display manager even while the page is hidden, but only a shown page jumps the
// display to its first step: the display manager is the board's, so a hidden page must not move
// it.
void KPaintBoardScene::setBackground(const QString& file, int kind)
{
    m_bkFile = file;
    m_bkKind = kind;
    DocDisplayMgr* display = m_board ? m_board->displayMgr() : nullptr;
    if (!display || m_pageIndex < 0)
        return;
    display->setPageFile(unsigned(m_pageIndex), file);
    if (display->hasPageFile(unsigned(m_pageIndex)) && m_shown) {
        DisplayPos pos;
        pos.page = m_pageIndex;
        pos.step = 0;
        pos.timeMs = 1;
        display->gotoPos(pos);
        refreshBackground();
    }
}

void KPaintBoardScene::setShown(bool shown)
{
    m_shown = shown;
    if (shown)
        refreshBackground();
}

// A hidden page skips the repaint; setShown(true) makes up for it. Only the background layer is
// invalidated, since the items have not changed.
void KPaintBoardScene::refreshBackground()
{
    if (m_shown)
        invalidate(sceneRect(), BackgroundLayer);
}

// Rotating about the origin swings the page into negative coordinates, so the turned page's bounds
// are measured and shifted back to (0, 0). An 800 x 600 page at 90 degrees and scale 1 covers x
// from -600 to 0, which gives an offset of (600, 0). The scale enters the offset only: the result
// does not enlarge anything, because setPageGeometry already gives the display manager the scaled
// size.
QTransform KPaintBoardScene::makeBkTransform(const QSize& size, float scale, float rotation)
{
    QTransform t;
    t.rotate(rotation);
    t.scale(scale, scale);
    const QRectF mapped = t.mapRect(QRectF(QRect(QPoint(0, 0), size)));
    const QPointF offset = QPointF(0, 0) - mapped.topLeft();
    QTransform result;
    result.translate(offset.x(), offset.y());
    result.rotate(rotation);
    return result;
}

void KPaintBoardScene::setPageGeometry(const QSize& size, float rotation, float scale)
{
    // The early return also keeps the paste count: only a real change of geometry starts the paste
    // offsets again from zero.
    if (size == m_pageSize && rotation == m_rotation && scale == m_scale)
        return;
    m_pageSize = size;
    m_rotation = rotation;
    m_scale = scale;
    m_bkTransform = makeBkTransform(m_pageSize, m_scale, m_rotation);
    if (DocDisplayMgr* display = m_board ? m_board->displayMgr() : nullptr)
        display->setViewSize(QSize(int(size.width() * scale + 0.5), int(size.height() * scale + 0.5)));
    refreshBackground();
    m_pasteCount = 0;
}

void KPaintBoardScene::drawBackground(QPainter* painter, const QRectF&)
{
    if (!m_drawBk)
        return;
    DocDisplayMgr* display = m_board ? m_board->displayMgr() : nullptr;
    if (!display)
        return;
    painter->save();
    // This replaces the transform the painter came with instead of adding to it. The items are
    // painted after the background, so the old one must be restored.
    painter->setTransform(m_bkTransform);
    display->paint(painter);
    painter->restore();
}

// Paints in two passes: the display manager draws the page picture at the device's size, then the
// scene draws its items over it. The turn bars are hidden first so that they stay out of the
// picture, and are not shown again here.
void KPaintBoardScene::renderPage(QPainter* painter)
{
    if (m_board) {
        for (int which : {1, 2})
            if (KTurnPageItem* bar = m_board->turnPageItem(which))
                bar->hide();
    }
    const QRect device(0, 0, painter->device()->width(), painter->device()->height());
    if (DocDisplayMgr* display = m_board ? m_board->displayMgr() : nullptr) {
        painter->save();
        QTransform back;
        back.rotate(-m_rotation);
        // The picture is laid out before it is turned, so its size is the device's turned back:
        // for a 600 x 800 device at 90 degrees it is drawn at 800 x 600, and the transform turns
        // it to fill the device.
        const QSize size = back.mapRect(QRectF(device)).size().toSize();
        painter->setTransform(makeBkTransform(size, 1, m_rotation));
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        display->renderPage(painter, size, unsigned(qMax(0, m_pageIndex)), -1, -1);
        painter->restore();
    }
    // render() calls drawBackground as well, which would paint the picture a second time with the
    // on-screen transform; the flag must be set again afterwards or the page loses its background
    // on screen.
    m_drawBk = false;
    render(painter, QRectF(device), sceneRect(), Qt::KeepAspectRatio);
    m_drawBk = true;
}

void KPaintBoardScene::releaseBackground()
{
    if (m_bkKind == 1 && !m_bkFile.isEmpty())
        if (PagemillCtrl* ctrl = GetPagemillCtrl())
            ctrl->deleteResult(m_bkFile);
}

void KPaintBoardScene::placeTurnButton(int which, bool force)
{
    if (!m_board || (currentMode() != MODE_SELECT && !force))
        return;
    KTurnPageItem* bar = m_board->turnPageItem(which);
    KPaintBoardView* view = m_board->boardView();
    if (!bar || !view || !m_scrollArea)
        return;
    // The board's pages share the bars, so the page takes the bar over from the scene that had it.
    // Its old connections must go, or one click would turn the page once for each scene that had
    // connected to it.
    if (bar->scene() != this) {
        if (bar->scene())
            bar->scene()->removeItem(bar);
        addItem(bar);
        disconnect(bar, nullptr, nullptr, nullptr);
        KBoardCanvasHost* board = m_board;
        connect(bar, &KTurnPageItem::onPageDownClicked, this, [board] { board->nextPage(); });
        connect(bar, &KTurnPageItem::onPageUpClicked, this, [board] { board->previousPage(); });
    }
    // The view and the scroll area's viewport have different coordinates, so they are intersected
    // in global ones. The bottom bar starts one band above the visible end: with a top of 100 and
    // a height of 500, at 560.
    const QRect viewRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    QWidget* port = m_scrollArea->viewport();
    const QRect visible = viewRect.intersected(QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
    const QPoint globalAnchor =
        which == 1 ? visible.topLeft() : QPoint(visible.left(), visible.top() + visible.height() - kTurnBand);
    const QPoint anchor = view->mapFromGlobal(globalAnchor);
    const QPointF a = view->mapToScene(anchor);
    const QPointF b = view->mapToScene(
        QPoint(int(anchor.x() + visible.width() * m_scale), int(anchor.y() + kTurnBand * m_scale)));
    bar->setPos(a);
    bar->setRect(0, 0, b.x() - a.x(), b.y() - a.y());
    bar->relayout();
    bar->showForAWhile();
    m_board->refreshTurnActions();
}

void KPaintBoardScene::refreshTurnButtons()
{
    if (!m_board)
        return;
    for (int which : {2, 1}) {
        KTurnPageItem* bar = m_board->turnPageItem(which);
        // Only a bar that is showing on this page is placed again; a hidden one stays hidden.
        if (bar && bar->scene() == this && bar->isVisible())
            placeTurnButton(which, false);
    }
}
