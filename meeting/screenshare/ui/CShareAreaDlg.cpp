/*
 * Shows a red frame around a screen area and lets the user move and resize it with the mouse. A
 * press stores the geometry, the pointer and the zone that hitTest finds; while the button is
 * down, a move gives the total offset to dragged, applies the result and reports the new inner
 * area through s_updateShareRt. borderRegion gives both the painted shape and the window's mask,
 * so the middle stays open. The hint on resizing is offered until a first resize marks it as done
 * in the settings.
 */
#include "meeting/screenshare/ui/CShareAreaDlg.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PlaceLogger.h"
#include "platform/X11WindowList.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {
constexpr int kTabWidth = 80;
constexpr int kTabHeight = 14;
constexpr int kEdge = 10;
constexpr int kCornerTab = 30;
constexpr int kMinWidth = 260;
constexpr int kMinHeight = 100;

Qt::CursorShape zoneCursor(int zone)
{
    switch (zone) {
    case CShareAreaDlg::TopLeft:
    case CShareAreaDlg::BottomRight:
        return Qt::SizeFDiagCursor;
    case CShareAreaDlg::BottomLeft:
    case CShareAreaDlg::TopRight:
        return Qt::SizeBDiagCursor;
    case CShareAreaDlg::Left:
    case CShareAreaDlg::Right:
        return Qt::SizeHorCursor;
    case CShareAreaDlg::Tab:
        return Qt::SizeAllCursor;
    default:
        return Qt::SizeVerCursor;
    }
}
} // namespace

CShareAreaDlg::CShareAreaDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("CShareAreaDlg");
    setMinimumSize(kMinWidth, kMinHeight);
    setMouseTracking(true);
    // Where the tab lies, for support sessions and scripts.
    new PlaceLogger(this, "Share area", [this] { return QList<QPair<QString, QWidget*>>{{"frame", this}}; });
}

// The order decides where zones overlap: corners before sides, sides before the tab. With a width
// of 300 the tab spans x 110 to 190, and the rest of the top strip resizes.
int CShareAreaDlg::hitTest(const QPoint& p, const QSize& size)
{
    const int x = p.x(), y = p.y(), w = size.width(), h = size.height();
    const int tabLeft = (w - kTabWidth) / 2;
    if (x <= kEdge && y <= 19)
        return TopLeft;
    if (x <= kEdge && y > h - kEdge)
        return BottomLeft;
    if (x <= kEdge)
        return Left;
    if (x > w - kEdge && y <= 19)
        return TopRight;
    if (x > w - kEdge && y > h - kEdge)
        return BottomRight;
    if (x > w - kEdge)
        return Right;
    if (y <= kTabHeight && tabLeft <= x && x <= tabLeft + kTabWidth)
        return Tab;
    if (y <= kTabHeight)
        return Top;
    if (y > h - kEdge)
        return Bottom;
    return Inside;
}

// The frame lies outside the shared area: 4 pixels left, right and below, 14 above for the tab. An
// area at (100, 100) of 400x300 gives a dialog at (96, 86) of 408x318. dialogToAreaRect must stay
// the exact inverse.
QRect CShareAreaDlg::areaToDialogRect(const QRect& area)
{
    return QRect(area.left() - 4, area.top() - 14, area.width() + 8, area.height() + 18);
}

QRect CShareAreaDlg::dialogToAreaRect(const QRect& dialog)
{
    return QRect(dialog.left() + 4, dialog.top() + 14, dialog.width() - 8, dialog.height() - 18);
}

QRegion CShareAreaDlg::borderRegion(const QSize& size)
{
    const int w = size.width(), h = size.height();
    QRegion r;
    for (const QRect& part :
         {QRect(0, 13, w, 1), QRect(0, h - 4, w, 1), QRect(3, 10, 1, h), QRect(w - 4, 10, 1, h),
          QRect(0, 10, kCornerTab, 4), QRect(w - kCornerTab, 10, kCornerTab, 4),
          QRect(0, h - 4, kCornerTab, 4), QRect(w - kCornerTab, h - 4, kCornerTab, 4),
          QRect(0, 10, 4, kCornerTab), QRect(0, h - kCornerTab, 4, kCornerTab),
          QRect(w - 4, 10, 4, kCornerTab), QRect(w - 4, h - kCornerTab, 4, kCornerTab),
          QRect((w - kTabWidth) / 2, 0, kTabWidth, kTabHeight)})
        r += part;
    // The side lines start at y 10 with the full height and so run past the bottom; this cuts them
    // to the window.
    return r & QRegion(0, 0, w, h);
}

// d is the whole way since the press and start the geometry at that moment, so nothing adds up
// from move to move. A BottomRight drag by (20, 10) makes 300x200 into 320x210.
QRect CShareAreaDlg::dragged(const QRect& start, int zone, const QPoint& d)
{
    QRect r = start;
    switch (zone) {
    case Tab:
        r.translate(d);
        break;
    case Top:
        r.setTop(r.top() + d.y());
        break;
    case TopLeft:
        r.setTopLeft(r.topLeft() + d);
        break;
    case TopRight:
        r.setTop(r.top() + d.y());
        r.setRight(r.right() + d.x());
        break;
    case Left:
        r.setLeft(r.left() + d.x());
        break;
    case Right:
        r.setRight(r.right() + d.x());
        break;
    case Bottom:
        r.setBottom(r.bottom() + d.y());
        break;
    case BottomLeft:
        r.setLeft(r.left() + d.x());
        r.setBottom(r.bottom() + d.y());
        break;
    case BottomRight:
        r.setBottomRight(r.bottomRight() + d);
        break;
    default:
        break;
    }
    // The minimum size holds, the dragged side moving (as the window system would keep it).
    if (r.width() < kMinWidth)
        r.setWidth(kMinWidth);
    if (r.height() < kMinHeight)
        r.setHeight(kMinHeight);
    return r;
}

void CShareAreaDlg::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Global positions are kept because the window moves under the pointer while it is dragged,
    // which would shift local ones.
    m_pressGlobalPos = e->globalPosition().toPoint();
    // The zone of the press holds until release, even when the pointer leaves it.
    m_pressZone = hitTest(mapFromGlobal(m_pressGlobalPos));
    m_pressGeometry = geometry();
}

void CShareAreaDlg::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void CShareAreaDlg::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    const int zone = hitTest(mapFromGlobal(global));
    if (zone != Inside)
        setCursor(zoneCursor(zone));
    if (!m_pressed || m_pressZone == Inside)
        return;
    // The first resize retires the hint for good; a move by the tab leaves it.
    if (m_hint && m_hint->isVisible() && m_pressZone != Tab) {
        m_hint->hide();
        getAppDataSaveFile()->setInt(AppData::showShareInfo, 1);
    }
    const QRect r = dragged(m_pressGeometry, m_pressZone, global - m_pressGlobalPos);
    setGeometry(r);
    repaint();
    // geometry() is read back instead of using r, so the reported area includes limits the window
    // put on its size.
    emit s_updateShareRt(dialogToAreaRect(geometry()));
}

void CShareAreaDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRegion(borderRegion(size()));
    painter.fillRect(rect(), Qt::red);
    painter.setClipping(false);
    painter.setPen(Qt::white);
    painter.drawText(QRect((width() - kTabWidth) / 2, 0, kTabWidth, kTabHeight), Qt::AlignCenter,
                     tr("Sharing"));
}

void CShareAreaDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The mask depends on the size and must be set anew, or the old outline would stay. Its hole
    // lets the mouse reach the windows beneath.
    setMask(borderRegion(size()));
}

void CShareAreaDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The mark needs an X11 window id, so other platforms are passed over, and m_marked keeps
    // later shows from repeating it.
    if (!m_marked && QGuiApplication::platformName() == "xcb") {
        const platform::X11WindowList windows;
        windows.markShareFrame(winId());
        m_marked = true;
    }
    if (getAppDataSaveFile()->getInt(AppData::showShareInfo, 0) != 0)
        return;
    if (!m_hint)
        m_hint = new CToolTip(this);
    ToolTipParam look;
    look.showTime = -1;
    look.closeOnClick = false;
    m_hint->setStyleInfo(look);
    m_hint->showAt(pos() + QPoint(5, 12), tr("Here resizable."));
}

CToolTip* CShareAreaDlg::resizeHint() const
{
    return m_hint.data();
}

void CShareAreaDlg::hideEvent(QHideEvent* e)
{
    if (m_hint)
        m_hint->hide();
    QDialog::hideEvent(e);
}
