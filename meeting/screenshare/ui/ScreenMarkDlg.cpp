/*
 * Lays a still picture of the shared screen in a scroll area, lets the user draw marks on it and
 * shows the marks of others. The view keeps the bare picture, the list of finished marks and a
 * canvas with both painted together, from which it repaints. An own stroke grows from press to
 * release, then is sent through the share module and listed; marks from others arrive as module
 * signals and join the same list. On the sharer's side the dialog also borrows the floating bar,
 * keeps both bars above itself and holds the keyboard so that Escape ends marking.
 */
#include "meeting/screenshare/ui/ScreenMarkDlg.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QScrollAreaDragHandler.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// In radians, about 26 degrees to either side of the shaft; the barb length below is in pixels.
constexpr double kArrowAngle = 0.45;
constexpr double kArrowLength = 12.0;
// Widens a repaint area beyond the two points, for the pen's width and the arrow barbs, which
// stand about 5 pixels off the shaft.
constexpr int kPreviewMargin = 10;

QPen markPen(const MarkStroke& mark, bool flatCap)
{
    QPen pen(mark.color, mark.type == MarkStroke::Highlighter ? 5 : 2, Qt::SolidLine,
             flatCap ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QRect spanned(const QPoint& a, const QPoint& b)
{
    // Normalized because a drag may go up or left, which would otherwise give a negative size.
    return QRect(a, b).normalized().adjusted(-kPreviewMargin, -kPreviewMargin, kPreviewMargin,
                                             kPreviewMargin);
}
} // namespace

ScreenMarkView::ScreenMarkView(bool sharerSide, QScrollArea* area, ScreenViewServices services)
    : QWidget(nullptr), m_services(std::move(services)), m_area(area)
{
    setObjectName("ScreenMarkView");
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    // Qt then leaves the background unpainted, so paintEvent has to cover the whole widget. It
    // does, because the view is fixed to the picture's size and the canvas has that size too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_area)
        m_area->setWidget(this);
    m_dragHandler = new QScrollAreaDragHandler(this, m_area, this);
    m_toolBar = new CMarkToolBar(sharerSide, this, m_services);
    m_toolBar->hide();
    connect(m_toolBar, &CMarkToolBar::s_jobTypeChanged, this, &ScreenMarkView::slot_jobTypeChanged);
    connect(m_toolBar, &CMarkToolBar::s_RemoveAll, this, &ScreenMarkView::slot_RemoveAllMark);
    // Connected once, here: a view built while there is no module receives no pictures or marks
    // from others.
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_GetSharerSrcPicRsp, this, &ScreenMarkView::slot_GetSharerSrcPic);
        connect(share, &VScreenShare::s_notifyMarkData, this, &ScreenMarkView::slot_drawMarkData);
        connect(share, &VScreenShare::s_sendAllMarkData, this, &ScreenMarkView::slot_drawAllMarkData);
        connect(share, &VScreenShare::s_notifyClearAllMarks, this, &ScreenMarkView::slot_RemoveAllMark);
    }
    setSourceImage(QImage());
    // Called by hand to set the drag state and cursor for the bar's initial tool; m_dragHandler
    // must exist by now.
    slot_jobTypeChanged(CMarkToolBar::JobType(m_toolBar->jobType()));
    // Where the picture lies, for support sessions and scripts.
    new PlaceLogger(this, "Mark layer", [this] {
        return QList<QPair<QString, QWidget*>>{{"picture", this}};
    });
}

ScreenMarkView::~ScreenMarkView() = default;

void ScreenMarkView::setSourceImage(const QImage& picture)
{
    // The deep copy is needed because slot_GetSharerSrcPic passes an image that merely points into
    // the received bytes. The marks are kept and painted onto the new picture by rebuildCanvas.
    m_picture = picture.copy();
    setFixedSize(m_picture.size());
    rebuildCanvas();
    if (!m_picture.isNull()) {
        placeToolBar();
        // A layer still hidden shows its bar when it shows (showEvent): a window manager
        // keeps a bar above its layer only when the layer was there first.
        if (m_markEnabled && isVisible())
            m_toolBar->show();
    }
}

void ScreenMarkView::slot_GetSharerSrcPic(const QByteArray& data, const QSize& size)
{
    QImage picture;
    // Four bytes a pixel, so 1920x1080 needs at least 8294400 bytes. The product is computed in 64
    // bits so that large sizes do not overflow. Short data or an empty size gives a null picture,
    // which shrinks the view to nothing.
    if (!data.isEmpty() && !size.isEmpty() && qint64(data.size()) >= qint64(size.width()) * size.height() * 4)
        picture = QImage(reinterpret_cast<const uchar*>(data.constData()), size.width(), size.height(),
                         size.width() * 4, QImage::Format_RGB32);
    setSourceImage(picture);
}

void ScreenMarkView::setMarkEnabled(bool enabled)
{
    m_markEnabled = enabled;
    m_toolBar->setVisible(enabled && !m_picture.isNull() && isVisible());
    m_toolBar->setOtherMarkChecked(enabled);
    if (!enabled) {
        m_toolBar->selectJob(CMarkToolBar::Hand);
        // A stroke cut off here is neither sent nor listed. Its free-hand pieces are already on
        // the canvas, and the rebuild takes them off.
        if (m_pressed) {
            m_pressed = false;
            m_stroke = MarkStroke();
            rebuildCanvas();
        }
    }
}

void ScreenMarkView::slot_jobTypeChanged(CMarkToolBar::JobType type)
{
    // Dragging scrolls with the Hand tool, the same tool for which mousePressEvent starts no
    // stroke, so one press does not do both.
    m_dragHandler->setDragEnabled(type == CMarkToolBar::Hand);
    m_cursor = CMarkToolBar::cursorForJob(type);
    setCursor(m_cursor);
}

void ScreenMarkView::drawMark(QPainter& painter, const MarkStroke& mark)
{
    // The range test relies on Pencil being the first and Rectangle the last of the drawable
    // types. Fewer than two points draw nothing, which also makes an empty m_stroke harmless.
    if (mark.points.size() < 2 || mark.type < MarkStroke::Pencil || mark.type > MarkStroke::Rectangle)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(markPen(mark, false));
    painter.setBrush(Qt::NoBrush);
    painter.setOpacity(mark.type == MarkStroke::Highlighter ? 0.5 : 1.0);
    const QPoint a = mark.points[0], b = mark.points[1];
    switch (mark.type) {
    case MarkStroke::Pencil:
    case MarkStroke::Highlighter:
        // One polyline is blended as a whole, so a highlighter stroke that crosses itself stays
        // evenly transparent.
        painter.drawPolyline(mark.points.constData(), int(mark.points.size()));
        break;
    case MarkStroke::Line:
        painter.drawLine(a, b);
        break;
    case MarkStroke::ArrowLine: {
        painter.drawLine(a, b);
        // The vector runs from the tip b back to a, is turned both ways and cut to 12 pixels. From
        // (0,0) to (100,0) the barbs end near (89.2,-5.2) and (89.2,5.2).
        double vx = a.x() - b.x(), vy = a.y() - b.y();
        // With both ends on one point the length would be 0 and the division below would fail; the
        // arrow then points right.
        if (vx == 0 && vy == 0)
            vx = -1;
        for (const double angle : {kArrowAngle, -kArrowAngle}) {
            const double rx = vx * std::cos(angle) - vy * std::sin(angle);
            const double ry = vx * std::sin(angle) + vy * std::cos(angle);
            const double len = std::hypot(rx, ry);
            painter.drawLine(QPointF(b),
                             QPointF(b.x() + rx * kArrowLength / len, b.y() + ry * kArrowLength / len));
        }
        break;
    }
    case MarkStroke::Rectangle:
        // The outline is drawn one pixel past a QRect's right and bottom edge. For corners (10,10)
        // and (20,20) the adjustment makes it end at 20, on the corner itself.
        painter.drawRect(QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                               QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())))
                             .adjusted(0, 0, -1, -1));
        break;
    }
    painter.restore();
}

void ScreenMarkView::rebuildCanvas()
{
    // Starting again from the bare picture is how marks are taken off. The canvas may share its
    // pixels with m_picture at first, but painting detaches it, so the picture stays unmarked.
    m_canvas = m_picture.convertToFormat(QImage::Format_RGB32);
    if (!m_canvas.isNull()) {
        QPainter painter(&m_canvas);
        for (const MarkStroke& mark : m_marks)
            drawMark(painter, mark);
        drawMark(painter, m_stroke);
    }
    update();
}

// Free-hand marks grow on the canvas as they are drawn; the highlighter's pieces meet
// with flat ends so that the half-transparent strokes do not darken where they overlap.
void ScreenMarkView::drawLastSegment()
{
    const int n = int(m_stroke.points.size());
    if (n < 2 || m_canvas.isNull() ||
        (m_stroke.type != MarkStroke::Pencil && m_stroke.type != MarkStroke::Highlighter))
        return;
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(markPen(m_stroke, m_stroke.type == MarkStroke::Highlighter));
    painter.setOpacity(m_stroke.type == MarkStroke::Highlighter ? 0.5 : 1.0);
    // Adds just the newest piece, so a long stroke is not repainted on every move. The rebuild on
    // release replaces the pieces with one polyline.
    painter.drawLine(m_stroke.points[n - 2], m_stroke.points[n - 1]);
}

void ScreenMarkView::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    const QRect r = e->rect();
    if (!m_canvas.isNull())
        painter.drawImage(r, m_canvas, r);
    // A line, arrow or rectangle in progress is drawn over the canvas and not into it, so its end
    // can move without leaving traces.
    if (m_stroke.points.size() == 2 &&
        (m_stroke.type == MarkStroke::Line || m_stroke.type == MarkStroke::ArrowLine ||
         m_stroke.type == MarkStroke::Rectangle))
        drawMark(painter, m_stroke);
}

void ScreenMarkView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_toolBar->jobType() == CMarkToolBar::Hand || !m_markEnabled)
        return;
    // The count includes marks received from others, since they share the list.
    if (m_marks.size() > kMaxMarks) {
        if (m_services.messageBox)
            m_services.messageBox(ScreenViewServices::Box::Critical, tr("Error"),
                                  tr("Marks exceeded the maximum number "));
        return;
    }
    m_pressed = true;
    m_stroke = MarkStroke();
    // Colour and tool are taken at the press; changing them on the bar later affects the next
    // stroke.
    m_stroke.color = m_toolBar->color();
    m_stroke.type = m_toolBar->jobType();
    m_stroke.points = {e->position().toPoint()};
}

void ScreenMarkView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    const QPoint pos = e->position().toPoint();
    if (m_stroke.type == MarkStroke::Pencil || m_stroke.type == MarkStroke::Highlighter) {
        m_stroke.points.append(pos);
    } else if (m_stroke.points.size() >= 2) {
        // The area of the old shape is repainted as well, or its outline would stay on screen when
        // the end point moves away.
        update(spanned(m_stroke.points[0], m_stroke.points[1]));
        m_stroke.points[1] = pos;
    } else {
        m_stroke.points.append(pos);
    }
    drawLastSegment();
    const int n = int(m_stroke.points.size());
    if (n > kMaxPoints) {
        if (m_services.messageBox)
            m_services.messageBox(ScreenViewServices::Box::Information, tr("Tip"),
                                  tr("Strokes exceeds the maximum"));
        return;
    }
    // The press stored one point and every branch above leaves at least two, so n - 2 is a valid
    // index.
    update(spanned(m_stroke.points[n - 2], m_stroke.points[n - 1]));
}

void ScreenMarkView::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // A click without movement has one point and leaves no mark. Otherwise the mark is listed
    // here, because slot_drawMarkData ignores marks that carry this terminal's own id.
    if (m_stroke.points.size() >= 2) {
        if (VScreenShare* share = m_services.module())
            share->sendMarkData(markpayload::encodeMark(m_stroke, m_services.myTermId()));
        m_marks.append(m_stroke);
    }
    // Emptied before the rebuild, which paints both the list and m_stroke; otherwise the mark
    // would be painted twice and a highlighter would come out darker.
    m_stroke = MarkStroke();
    rebuildCanvas();
}

void ScreenMarkView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit s_mouseDoubleClick();
}

bool ScreenMarkView::acceptReceived(const Conference::MarkData& mkdat)
{
    VScreenShare* share = m_services.module();
    // The server passes marks on as they come; the rule of who may mark holds here too.
    if (share && !share->markState() && mkdat.termID != share->getSharerID()) {
        zlog::ScreenShr.warning("mark of terminal %d dropped: only the sharer may mark", int(mkdat.termID));
        return false;
    }
    if (m_marks.size() >= kMaxReceivedMarks) {
        // Logged once, until the marks are cleared or replaced, so a stream of surplus marks does
        // not fill the log.
        if (!m_overflowLogged)
            zlog::ScreenShr.warning("marks past %d dropped", kMaxReceivedMarks);
        m_overflowLogged = true;
        return false;
    }
    return true;
}

void ScreenMarkView::slot_drawMarkData(const Conference::MarkData& mkdat)
{
    if (mkdat.termID == m_services.myTermId() || !acceptReceived(mkdat))
        return;
    MarkStroke mark;
    if (!markpayload::decodeMark(mkdat, mark))
        return;
    m_marks.append(mark);
    // The new mark is the last in the list, so painting it on top equals a full rebuild. Without a
    // picture it is still listed, and shows when one arrives.
    if (!m_canvas.isNull()) {
        QPainter painter(&m_canvas);
        drawMark(painter, mark);
    }
    update();
}

void ScreenMarkView::slot_drawAllMarkData(const Conference::MarkDataSeq& seq)
{
    // The sequence replaces the whole list, own marks included, so marks of this terminal are not
    // skipped here as they are in slot_drawMarkData.
    m_marks.clear();
    m_overflowLogged = false;
    for (const Conference::MarkData& mkdat : seq) {
        if (m_marks.size() >= kMaxReceivedMarks) {
            zlog::ScreenShr.warning("marks past %d dropped", kMaxReceivedMarks);
            m_overflowLogged = true;
            break;
        }
        MarkStroke mark;
        if (markpayload::decodeMark(mkdat, mark))
            m_marks.append(mark);
    }
    rebuildCanvas();
}

void ScreenMarkView::slot_RemoveAllMark()
{
    m_marks.clear();
    m_overflowLogged = false;
    // A stroke being drawn is not ended by this: its points remain in m_stroke, and the release
    // lists it as usual.
    m_canvas = m_picture.convertToFormat(QImage::Format_RGB32);
    update();
}

// The bar sits at the top-left corner of the visible part of the picture.
void ScreenMarkView::placeToolBar()
{
    QPoint corner = mapToGlobal(QPoint(0, 0));
    if (m_area && m_area->viewport()) {
        const QPoint viewport = m_area->viewport()->mapToGlobal(QPoint(0, 0));
        // With the viewport at (200,100) and the picture scrolled so that its corner is at
        // (-100,100), the bar goes to (200,100). A small picture centred at (350,180) keeps its
        // own corner.
        corner = QPoint(qMax(viewport.x(), corner.x()), qMax(viewport.y(), corner.y()));
    }
    m_toolBar->move(corner);
}

void ScreenMarkView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeToolBar();
}

void ScreenMarkView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_picture.isNull() && m_markEnabled) {
        placeToolBar();
        m_toolBar->show();
    }
    // A layer just put into a layout moves once the layout settles.
    QTimer::singleShot(0, this, [this] {
        if (!m_picture.isNull())
            placeToolBar();
    });
}

void ScreenMarkView::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // m_markEnabled stays as it is, so showEvent brings the bar back with the layer.
    m_toolBar->hide();
}

ScreenMarkDlg::ScreenMarkDlg(bool sharerSide, QWidget* parent, Qt::WindowFlags flags,
                             ScreenViewServices services)
    : QDialog(parent, flags), m_services(services), m_sharerSide(sharerSide)
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(this);
    area->setObjectName("scrollArea");
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    layout->addWidget(area);
    VScreenShare* share = services.module();
    // The module is fetched above, before services is moved from. The view's constructor connects
    // to the picture signal first, and Qt calls slots in connection order, so the view has the
    // picture before the dialog's slot shows it.
    m_view = new ScreenMarkView(sharerSide, area, std::move(services));
    if (share)
        connect(share, &VScreenShare::s_GetSharerSrcPicRsp, this, &ScreenMarkDlg::slot_GetSharerSrcPic);
    connect(m_view, &ScreenMarkView::s_mouseDoubleClick, this, &ScreenMarkDlg::s_mouseDoubleClick);
    if (m_sharerSide)
        m_view->installEventFilter(this);
}

// Undoes what slot_GetSharerSrcPic did to the floating bar, and leaves the bar alone if it was
// never borrowed.
ScreenMarkDlg::~ScreenMarkDlg()
{
    // The floating bar goes back before the layer takes its windows with it.
    if (m_hostsFloatBar) {
        KFloatBar* bar = KFloatBar::instance();
        bar->setAttribute(Qt::WA_ShowWithoutActivating, m_floatBarQuiet);
        bar->setHost(m_floatBarHost);
    }
}

void ScreenMarkDlg::slot_GetSharerSrcPic(const QByteArray&, const QSize&)
{
    show();
    if (!m_sharerSide)
        return;
    KFloatBar* bar = KFloatBar::instance();
    // The earlier host and attribute are saved with the first picture only. Saving again later
    // would record this dialog as the host to return to.
    if (!m_hostsFloatBar) {
        m_floatBarHost = bar->parentWidget();
        m_floatBarQuiet = bar->testAttribute(Qt::WA_ShowWithoutActivating);
        m_hostsFloatBar = true;
        bar->setAttribute(Qt::WA_ShowWithoutActivating);
        bar->setHost(this);
    }
    // Escape reaches the layer without a click first.
    raise();
    activateWindow();
    m_view->setFocus();
    // Comes after raise(), which puts the layer above its bars.
    raiseBars();
}

// QDialog calls this for Escape. The base version is not called, so the dialog does not hide
// itself: the sharer's side asks the module to stop, and the viewer's side ignores the key.
void ScreenMarkDlg::reject()
{
    if (!m_sharerSide)
        return;
    zlog::ScreenShr.info("mark layer: Escape stops marking");
    if (VScreenShare* share = m_services.module())
        share->stopMarked();
}

bool ScreenMarkDlg::event(QEvent* e)
{
    // The base class ends the layer on a deferred delete: nothing of it is read after that.
    if (e->type() == QEvent::DeferredDelete)
        return QDialog::event(e);
    const bool handled = QDialog::event(e);
    // Put off to the next turn of the event loop, so the bars are raised after the present event
    // has been dealt with.
    if (m_sharerSide && (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate))
        QTimer::singleShot(0, this, &ScreenMarkDlg::raiseBars);
    // A bar the window manager gave the keyboard (shown, or clicked) hands it back: Escape
    // belongs to the layer.
    if (m_sharerSide && e->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] {
            QWidget* active = QApplication::activeWindow();
            // With another application in front there is no active window here, and the keyboard
            // is left where it is.
            if (isVisible() && active && (active == m_view->toolBar() || active == KFloatBar::instance()))
                activateWindow();
        });
    return handled;
}

bool ScreenMarkDlg::eventFilter(QObject* watched, QEvent* e)
{
    // A window manager raises a window that is clicked: the bars go back above it.
    if (watched == m_view && e->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &ScreenMarkDlg::raiseBars);
    // The filter just watches; the release still reaches the view, which needs it to finish a
    // stroke.
    return QDialog::eventFilter(watched, e);
}

// Runs after a show, an activation, a click or a new picture. Activating the window at the end
// brings another pass through event(), which settles once the window is active.
void ScreenMarkDlg::raiseBars()
{
    if (CMarkToolBar* bar = m_view->toolBar(); bar->isVisible()) {
        // Shown with the layer, the bar reached the window manager before the layer it
        // belongs to: shown again, it is managed as the layer's own window.
        if (!m_barRemapped) {
            // Set before the bar is hidden and shown, so the remapping happens once in the
            // dialog's life.
            m_barRemapped = true;
            bar->hide();
            bar->show();
        }
        bar->raise();
    }
    // Raised after the mark bar, so it lies on top where the two overlap.
    if (KFloatBar* floating = KFloatBar::instance(); floating->isVisible())
        floating->raise();
    // A bar shown again may have taken the keyboard: Escape belongs to the layer.
    if (isVisible() && !isActiveWindow())
        activateWindow();
}
