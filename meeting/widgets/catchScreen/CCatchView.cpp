/*
 * Creates, changes and drops the single selection item and decides when the magnifier and the tool
 * bar are visible. Mouse events go through QGraphicsView to the item, which does the dragging, and
 * the helpers then read the resulting selection. While the left button is down the bar is hidden;
 * its release hides the magnifier and brings the bar back.
 */
#include "meeting/widgets/catchScreen/CCatchView.h"

#include "meeting/widgets/catchScreen/CCatchArea.h"
#include "meeting/widgets/catchScreen/CCatchDialog.h"
#include "meeting/widgets/catchScreen/CCatchToolBar.h"
#include "meeting/widgets/catchScreen/CMousePointView.h"

#include <QMouseEvent>
#include <QPainter>

CCatchView::CCatchView(QWidget* parent) : QGraphicsView(parent)
{
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Top left alignment, no frame and no scroll bars keep view and scene coordinates equal, so
    // mouse positions are used as scene positions without mapping.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setStyleSheet("border:0px");
    m_magnifier = new CMousePointView(this);
    m_magnifier->hide();
    m_toolBar = new CCatchToolBar(this);
    m_toolBar->hide();
}

CCatchView::~CCatchView()
{
    // The child tool bar still exists here, which clearSelection needs because it also hides the
    // bar.
    clearSelection();
}

void CCatchView::setImages(const QImage* dimmed, const QImage* screen)
{
    m_dimmed = dimmed;
    m_screen = screen;
    m_scene.setSceneRect(0, 0, width(), height());
    setScene(&m_scene);
}

bool CCatchView::selectionRect(QRect& out) const
{
    if (!m_area)
        return false;
    out = m_area->selection().toRect();
    return true;
}

void CCatchView::clearSelection()
{
    delete m_area;
    m_area = nullptr;
    updateToolBar();
}

void CCatchView::updateToolBar()
{
    QRect sel;
    if (!selectionRect(sel)) {
        m_toolBar->hide();
        return;
    }
    const QSize screen = m_dimmed && !m_dimmed->isNull() ? m_dimmed->size() : size();
    m_toolBar->showForSelection(QRect(QPoint(0, 0), screen), sel);
}

void CCatchView::updateMagnifier(const QPoint& mouse)
{
    if (!m_area) {
        m_magnifier->setSource(m_screen, mouse, QRect(mouse, QSize(0, 0)));
        m_magnifier->show();
        return;
    }
    // Codes from kInside up mean no handle is being dragged, so the selection's size is not
    // changing and the magnifier stays as it was.
    if (m_area->state() >= CCatchArea::kInside)
        return;
    m_magnifier->setSource(m_screen, mouse, m_area->selection().toRect());
    m_magnifier->show();
}

void CCatchView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(e);
        return;
    }
    // The item joins the scene before the press is passed on, so the same press reaches it and
    // starts the first drag.
    if (!m_area) {
        m_area = new CCatchArea(m_screen);
        m_scene.addItem(m_area);
        m_area->setSelection(QRectF(e->position().toPoint(), QSizeF(0, 0)));
    }
    QGraphicsView::mousePressEvent(e);
    m_toolBar->hide();
    updateMagnifier(e->position().toPoint());
}

void CCatchView::mouseMoveEvent(QMouseEvent* e)
{
    // The item handles the move first, so the magnifier shows the size after this step and not the
    // one before.
    QGraphicsView::mouseMoveEvent(e);
    updateMagnifier(e->position().toPoint());
}

void CCatchView::mouseReleaseEvent(QMouseEvent* e)
{
    QGraphicsView::mouseReleaseEvent(e);
    // The right button steps back: without a selection it cancels the capture, outside the
    // selection it drops it, and inside it changes nothing.
    if (e->button() == Qt::RightButton) {
        if (!m_area) {
            if (CCatchDialog* dialog = CCatchDialog::current())
                dialog->reject();
        } else if (!m_area->selection().contains(e->position())) {
            clearSelection();
        }
        return;
    }
    m_magnifier->hide();
    updateToolBar();
}

void CCatchView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (m_dimmed && !m_dimmed->isNull())
        painter->drawImage(rect, *m_dimmed, rect);
    else
        painter->fillRect(rect, Qt::black);
}
