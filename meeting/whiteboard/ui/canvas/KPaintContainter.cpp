/*
 * Holds a board's pages as scenes and puts one at a time into a single shared view inside the
 * scroll area. initPages must run first, since most methods use the scroll area and view without a
 * check, and the view has no scene until setCurrentPage. Scroll bar changes leave as signals:
 * first hotspotReset, then a request to show or adjust the page-turn bar. The geometry methods
 * compare container and view in global coordinates and give their results in scene coordinates.
 */
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"

#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Gap in pixels on each side of the page; the fit calculations take it off twice per axis, so it
// must match the margin given to the scroll area.
constexpr int kMargin = 13;
// Side of the hotspot marker in view pixels. The marker extends right and down from its position,
// so positions at the right and bottom edges are pulled back by this much.
constexpr int kMarker = 24;

// The second and third smallest of four values.
void middleTwo(double a, double b, double c, double d, double* low, double* high)
{
    double v[4] = {a, b, c, d};
    std::sort(v, v + 4);
    *low = v[1];
    *high = v[2];
}

} // namespace

KPaintContainter::KPaintContainter(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void KPaintContainter::initPages(const QSize& size, int pageCount, int boardKind)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageSize = size;
    m_scrollArea = new KScrollContainterWidget(kMargin, this);
    layout->addWidget(m_scrollArea);
    for (QScrollBar* bar : {m_scrollArea->verticalScrollBar(), m_scrollArea->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &KPaintContainter::hotspotReset);
    // Connected after hotspotReset, and Qt calls slots in connection order, so the marker is reset
    // before the page-turn bar reacts.
    for (QScrollBar* bar : {m_scrollArea->verticalScrollBar(), m_scrollArea->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &KPaintContainter::onValueChanged);
    connect(m_scrollArea, &KScrollContainterWidget::scaleChanged, this, &KPaintContainter::scaleChanged);

    m_view = new KPaintBoardView(nullptr);
    m_view->setObjectName("KPaintBoardView");
    connect(m_view, &KPaintBoardView::showTurnPageItem, this, &KPaintContainter::showTurnPageItem);
    m_view->setFixedSize(size);

    if (boardKind == 1 && pageCount > 1) {
        m_pageDownButton = new QToolButton(this);
        m_pageDownButton->setObjectName("Oid_CornerDown");
        m_pageDownButton->setToolTip(tr("Page down (shortcut key PageDown)"));
        m_pageDownButton->setIcon(QIcon(":/Res/arrow-down-3.png"));
        connect(m_pageDownButton, &QToolButton::clicked, this, &KPaintContainter::onPageDownClicked,
                Qt::UniqueConnection);
        // A corner widget sits where the two scroll bars meet, so the button shows only while both
        // bars do.
        m_scrollArea->setCornerWidget(m_pageDownButton);
    }
    m_scrollArea->setContentWidget(m_view);
    m_view->setContainer(m_scrollArea);

    m_view->centerOn(0, 0);
    // Top-left alignment and hidden bars keep the page's origin in the view's corner; moving the
    // page is left to the scroll area.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed rectangle on the view holds for whichever page scene is set later.
    m_view->setSceneRect(0, 0, size.width(), size.height());
    for (int i = 0; i < pageCount; ++i) {
        auto* scene = new KPaintBoardScene(this);
        scene->setSceneRect(0, 0, size.width(), size.height());
        scene->setScrollArea(m_scrollArea);
        m_pages.append(scene);
    }
}

KPaintBoardScene* KPaintContainter::pageScene(int index) const
{
    // An index out of range gives null. The static cast holds because initPages puts nothing but
    // KPaintBoardScene into the list.
    return static_cast<KPaintBoardScene*>(m_pages.value(index));
}

int KPaintContainter::indexOfScene(const QGraphicsScene* scene) const
{
    return m_pages.indexOf(const_cast<QGraphicsScene*>(scene));
}

KPaintBoardScene* KPaintContainter::currentScene() const
{
    return m_view ? qobject_cast<KPaintBoardScene*>(m_view->scene()) : nullptr;
}

int KPaintContainter::currentPageIndex() const
{
    // Gives -1 before initPages and also before the first setCurrentPage, as a null scene is not
    // in the list.
    return m_view ? indexOfScene(m_view->scene()) : -1;
}

void KPaintContainter::setCurrentPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    const int shown = currentPageIndex();
    // The old page is told it is hidden before the view lets go of it, and the new one that it is
    // shown once the view has it. Setting the current page again skips both calls if it is already
    // shown.
    if (shown >= 0 && shown != index)
        pageScene(shown)->setShown(false);
    m_view->setScene(m_pages[index]);
    if (!pageScene(index)->isShown())
        pageScene(index)->setShown(true);
    if (m_scrollArea->horizontalScrollBar()->isVisible())
        m_scrollArea->horizontalScrollBar()->setValue(0);
    // If this moves the bar, onValueChanged sees the minimum and asks for the previous-page bar.
    if (m_scrollArea->verticalScrollBar()->isVisible())
        m_scrollArea->verticalScrollBar()->setValue(0);
}

void KPaintContainter::refreshCurrentPage()
{
    if (KPaintBoardScene* scene = currentScene())
        if (scene->isShown())
            scene->refreshBackground();
}

void KPaintContainter::setPageTurnEnabled(bool on)
{
    if (m_pageDownButton)
        m_pageDownButton->setEnabled(on);
}

void KPaintContainter::setScrollPolicyForScale(int scaleType)
{
    // Type 4 turns off both bars, which also stops plain wheel scrolling in
    // KScrollContainterWidget; type 5 turns off just the horizontal one. With other types the bars
    // appear as needed.
    m_scrollArea->setHorizontalScrollBarPolicy(scaleType == 4 || scaleType == 5 ? Qt::ScrollBarAlwaysOff
                                                                                : Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(scaleType == 4 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

float KPaintContainter::fitPageScale(bool rotated) const
{
    const float w = float(m_scrollArea->width() - 2 * kMargin);
    const float h = float(m_scrollArea->height() - 2 * kMargin);
    // A page turned on its side swaps width and height.
    const float pw = float(rotated ? m_pageSize.height() : m_pageSize.width());
    const float ph = float(rotated ? m_pageSize.width() : m_pageSize.height());
    const float c = pw / ph;
    const float e = w / h;
    // The height limits the zoom when the page is narrower in proportion than the area. A 1000x500
    // page in 1000x300 of free space has c = 2 and e = 3.33, so it may be 600 wide and the scale
    // is 0.6. In 500x600, e is 0.83, the width limits, and the scale is 0.5.
    if (c < e)
        return float(std::trunc(h * c)) / pw;
    return w / pw;
}

float KPaintContainter::fitWidthScale(bool rotated) const
{
    const float w = float(m_scrollArea->width() - 2 * kMargin);
    const float h = float(m_scrollArea->height() - 2 * kMargin);
    const float pw = float(rotated ? m_pageSize.height() : m_pageSize.width());
    const float ph = float(rotated ? m_pageSize.width() : m_pageSize.height());
    const float c = pw / ph;
    // If the page at full width is taller than the area, a vertical bar will appear and take some
    // of that width. For a 1000x2000 page in 1000x800, the height would be 2000, so with a bar 17
    // wide the scale is 0.983 instead of 1.
    if (std::trunc(w / c) > h)
        return (w - float(m_scrollArea->verticalScrollBar()->width())) / pw;
    return w / pw;
}

void KPaintContainter::scrollStepDown()
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The step stops at the end of the range. Reaching it goes through onValueChanged, so stepping
    // to the bottom raises the page-turn bar just as dragging does.
    if (bar->isVisible())
        bar->setValue(qMin(bar->maximum(), bar->value() + bar->singleStep()));
}

void KPaintContainter::scrollStepUp()
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(qMax(bar->minimum(), bar->value() - bar->singleStep()));
}

void KPaintContainter::scrollStepLeft()
{
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    if (bar->isVisible())
        bar->setValue(qMax(bar->minimum(), bar->value() - bar->singleStep()));
}

void KPaintContainter::scrollStepRight()
{
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    if (bar->isVisible())
        bar->setValue(qMin(bar->maximum(), bar->value() + bar->singleStep()));
}

QPointF KPaintContainter::visibleTopLeft() const
{
    const QPoint own = mapToGlobal(QPoint(0, 0));
    const QPoint view = m_view->mapToGlobal(QPoint(0, 0));
    // The further right and further down of the two corners is the first point inside both. With
    // the container at (100,100) and the view scrolled to (40,130), it is (100,130).
    const QPoint corner(qMax(own.x(), view.x()), qMax(own.y(), view.y()));
    return m_view->mapToScene(m_view->mapFromGlobal(corner));
}

QPointF KPaintContainter::hotspotPosition(const QPointF& p, int* direction) const
{
    int right = width();
    int bottom = height();
    // Visible scroll bars cover part of the container, so their thickness does not count as
    // visible page.
    if (m_scrollArea->verticalScrollBar()->isVisible())
        right -= m_scrollArea->verticalScrollBar()->width();
    if (m_scrollArea->horizontalScrollBar()->isVisible())
        bottom -= m_scrollArea->horizontalScrollBar()->height();
    const QPoint c0 = mapToGlobal(QPoint(0, 0));
    const QPoint c1 = mapToGlobal(QPoint(right, bottom));
    const QPoint v0 = m_view->mapToGlobal(QPoint(0, 0));
    const QPoint v1 = m_view->mapToGlobal(QPoint(m_view->width(), m_view->height()));
    double left, rightX, top, bottomY;
    // When two spans overlap, the middle two of their four ends bound the overlap: container 0 to
    // 800 and view 100 to 1200 give 100 to 800.
    middleTwo(c0.x(), c1.x(), v0.x(), v1.x(), &left, &rightX);
    middleTwo(c0.y(), c1.y(), v0.y(), v1.y(), &top, &bottomY);
    // The corners are kept twice: in view pixels to place the marker, and in scene units to
    // compare with the hotspot.
    const QPoint tlV = m_view->mapFromGlobal(QPoint(int(left), int(top)));
    const QPoint blV = m_view->mapFromGlobal(QPoint(int(left), int(bottomY)));
    const QPoint trV = m_view->mapFromGlobal(QPoint(int(rightX), int(top)));
    const QPoint brV = m_view->mapFromGlobal(QPoint(int(rightX), int(bottomY)));
    const QPointF tl = m_view->mapToScene(tlV);
    const QPointF bl = m_view->mapToScene(blV);
    const QPointF tr = m_view->mapToScene(trV);
    const double x = p.x();
    const double y = p.y();
    int d = 0;
    // The hotspot may lie up to 10 scene units beyond the left or top edge and still count as
    // visible; right and bottom have no such slack.
    if (!(tl.x() - 10 <= x && x <= tr.x() && tl.y() - 10 <= y && y <= bl.y())) {
        const int x1 = int(tl.x() + (tr.x() - tl.x()) / 10);
        const int x9 = int(tl.x() + (tr.x() - tl.x()) / 10 * 9);
        const int y1 = int(tl.y() + (bl.y() - tl.y()) / 10);
        const int y9 = int(tl.y() + (bl.y() - tl.y()) / 10 * 9);
        // The outer tenths of each axis belong to the corners (odd codes) and the middle to the
        // sides (even codes). With a visible part from 0 to 1000 both ways, (500,-50) gives 4 for
        // up, and (950,-50) gives 5 for the top right corner.
        if (x <= x1 && y <= y1)
            d = 1;
        else if (x1 < x && x < x9 && y < tl.y())
            d = 4;
        else if (x >= x9 && y <= y1)
            d = 5;
        else if (y1 < y && y < y9 && x > tr.x())
            d = 6;
        else if (y >= y9 && x >= x9)
            d = 7;
        else if (x1 < x && x < x9 && y > bl.y())
            d = 8;
        else if (x <= x1 && y >= y9)
            d = 3;
        else if (y1 < y && y < y9 && x < tl.x())
            d = 2;
    }
    *direction = d;
    if (d == 0) {
        QPoint v = m_view->mapFromScene(p);
        bool changed = false;
        // In a view 1000 wide, a marker at 990 would be cut off, so it moves to 976.
        if (v.x() > m_view->width() - kMarker) {
            v.setX(m_view->width() - kMarker);
            changed = true;
        }
        if (v.y() > m_view->height() - kMarker) {
            v.setY(m_view->height() - kMarker);
            changed = true;
        }
        // An unmoved hotspot is returned as given, since the trip through whole view pixels would
        // round it.
        return changed ? m_view->mapToScene(v) : p;
    }
    QPoint v;
    switch (d) {
    case 1:
        v = tlV;
        break;
    case 2:
        // Centred on the left edge: for an edge from 0 to 600 the marker starts at 288 and ends at
        // 312.
        v = QPoint(tlV.x(), tlV.y() + (blV.y() - tlV.y()) / 2 - kMarker / 2);
        break;
    case 3:
        v = QPoint(blV.x(), blV.y() - kMarker);
        break;
    case 4:
        v = QPoint(tlV.x() + (trV.x() - tlV.x()) / 2 - kMarker / 2, tlV.y());
        break;
    case 5:
        v = QPoint(trV.x() - kMarker, trV.y());
        break;
    case 6:
        v = QPoint(trV.x() - kMarker, trV.y() + (brV.y() - trV.y()) / 2 - kMarker / 2);
        break;
    case 7:
        v = QPoint(brV.x() - kMarker, brV.y() - kMarker);
        break;
    default:
        v = QPoint(blV.x() + (brV.x() - blV.x()) / 2 - kMarker / 2, brV.y() - kMarker);
        break;
    }
    return m_view->mapToScene(v);
}

void KPaintContainter::onValueChanged(int v)
{
    QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    // Both bars share this slot, so sender() tells them apart, and the slot works only when called
    // through a signal. Hidden bars are ignored, because their range can change without the user
    // scrolling.
    if (sender() == vertical && vertical->isVisible()) {
        if (v == vertical->maximum())
            emit showTurnPageItem(TPT_NEXT, SPFR_SCROLLED);
        else if (v == vertical->minimum())
            emit showTurnPageItem(TPT_PREVIOUS, SPFR_SCROLLED);
        else
            emit adjustTurnPageItem();
    } else if (sender() == horizontal && horizontal->isVisible()) {
        emit adjustTurnPageItem();
    }
}

void KPaintContainter::resizeEvent(QResizeEvent* event)
{
    emit s_sizeChanged();
    QWidget::resizeEvent(event);
}

void KPaintContainter::showEvent(QShowEvent* event)
{
    // Showing raises the same signal as scrolling, so listeners treat both alike.
    emit hotspotReset();
    QWidget::showEvent(event);
}
