/*
 * Shows a balloon window at a screen point, optionally with a triangle whose tip touches that
 * point. showAt() is the common path: it sizes the label to the text, places the window around the
 * anchor, shapes it to what paintEvent() draws and shows it. The static calls first retire the tip
 * they made before and then build one that deletes itself on closing. One timer ends the display
 * time; a second polls the parent, so that a tip does not outlast its parent's visibility.
 */
#include "meeting/widgets/CToolTip.h"

#include "meeting/widgets/LabelSizing.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/TranslucentShape.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A guarded pointer, as a tip started by the static calls can be deleted by its own closing or
// with its parent.
QPointer<CToolTip> g_currentToolTip;

// Tries the widget's own screen, then the one under the point, then the primary one. The result is
// null only when there is no screen at all, which callers check.
QScreen* screenOf(const QWidget* w, const QPoint& fallbackPoint)
{
    QScreen* screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(fallbackPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}
} // namespace

CToolTip::CToolTip(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    m_showTimer.setSingleShot(true);
    hide();
    if (QScreen* screen = screenOf(parent, QPoint()))
        move(screen->geometry().topLeft());
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(180, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_label = new QClickedLabel(this);
    m_label->setObjectName(QStringLiteral("CToolTipLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    m_watchTimer.setInterval(200);
    connect(&m_showTimer, &QTimer::timeout, this, &CToolTip::showTimeout);
    connect(&m_watchTimer, &QTimer::timeout, this, &CToolTip::updateDlgPos);
    connect(m_label, &QClickedLabel::clicked, this, &CToolTip::slot_clicked);
}

CToolTip::~CToolTip()
{
    // A replaced tip may be destroyed after its successor is registered, and must leave that entry
    // alone.
    if (g_currentToolTip == this)
        g_currentToolTip = nullptr;
}

CToolTip* CToolTip::current()
{
    return g_currentToolTip.data();
}

void CToolTip::setStyleInfo(const ToolTipParam& style)
{
    m_style = style;
}

// Short texts get a fixed 180, and very long ones a quarter of their length, so 1000 gives 250.
// Between them a text less than 30 over 180 keeps its own width rather than wrapping a small
// remainder: 209 stays 209, while 210 wraps at 180.
int CToolTip::labelWidthFor(int naturalWidth)
{
    if (naturalWidth < 150)
        return 180;
    if (naturalWidth >= 1000)
        return naturalWidth / 4;
    if (naturalWidth - 180 < 30)
        return naturalWidth;
    return 180;
}

void CToolTip::setTipText(const QString& text)
{
    m_label->setText(text);
    const int natural = naturalTextWidth(m_label);
    if (natural < 150)
        m_label->setAlignment(Qt::AlignCenter);
    fixWrappedWidth(m_label, labelWidthFor(natural), this);
}

// Opens the balloon towards the middle of the screen, so that it has room. With the default arrow
// and an anchor in the upper left quarter, the top margin becomes 20, the window's corner sits on
// the anchor, the apex is (0, 0) and the base runs from (10, 21) to (40, 21).
void CToolTip::placeAtAnchor()
{
    if (!m_style.showArrow) {
        setContentsMargins(0, 0, 0, 0);
        // Without a triangle the window is centred on the anchor.
        move(m_anchor - QPoint(width() / 2, height() / 2));
        return;
    }
    const QScreen* screen = screenOf(this, m_anchor);
    const QPoint c = screen ? screen->geometry().center() : QPoint();
    const QSize s = m_style.arrowSize;
    const bool right = !(c.x() < m_anchor.x());
    const bool below = !(c.y() < m_anchor.y());
    // Room for the triangle on the anchor's side; the size grows by it first, so the
    // position below uses the final size.
    setContentsMargins(0, below ? s.height() : 0, 0, below ? 0 : s.height());
    adjustSize();
    const int x = right ? m_anchor.x() : m_anchor.x() - width();
    const int y = below ? m_anchor.y() : m_anchor.y() - height();
    move(x, y);
    const QPoint apex(right ? 0 : width(), below ? 0 : height());
    const int firstX = right ? apex.x() + 10 : apex.x() - (s.width() + 10);
    // One pixel more than the margin, so the base reaches into the balloon and the two outlines
    // join into one.
    const int baseY = below ? apex.y() + (s.height() + 1) : apex.y() - (s.height() + 1);
    m_triangle[0] = apex;
    m_triangle[1] = QPoint(firstX, baseY);
    m_triangle[2] = QPoint(firstX + s.width(), baseY);
}

void CToolTip::showAt(const QPoint& globalPos, const QString& text)
{
    m_anchor = globalPos;
    setTipText(text);
    const QColor& t = m_style.textColor;
    m_label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                               .arg(t.red())
                               .arg(t.green())
                               .arg(t.blue())
                               .arg(t.alpha()));
    // The text and its style come first, since the placement depends on the resulting size.
    placeAtAnchor();
    // Applies the layout now, so that the label width compared below is the final one.
    layout()->activate();
    const bool severalLines = text.contains(QLatin1Char('\n')) ||
                              m_label->fontMetrics().horizontalAdvance(text) >= m_label->width();
    m_label->setAlignment(severalLines ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    // A display time of 0 still starts the timer; only a negative one leaves it off.
    if (m_style.showTime >= 0)
        m_showTimer.start(m_style.showTime);
    shapeToPainting(this);
    show();
}

QPoint CToolTip::anchorCenter(QWidget* anchor) const
{
    if (anchor)
        return anchor->mapToGlobal(anchor->rect().center());
    const QScreen* screen = screenOf(this, pos());
    return screen ? screen->geometry().center() : QPoint();
}

// With no anchor the tip goes to the middle of the screen. With one, it appears only if the anchor
// is visible and not covered at its centre; otherwise nothing is shown and no timer starts.
void CToolTip::showNear(QWidget* anchor, const QString& text)
{
    const QPoint p = anchorCenter(anchor);
    if (!anchor) {
        showAt(p, text);
        return;
    }
    if (!anchor->isVisible())
        return;
    // Only when the anchor is what the user sees at that point.
    for (QWidget* w = QApplication::widgetAt(p); w; w = w->parentWidget()) {
        // The widget at that point may be a child of the anchor, so the search climbs through its
        // parents and gives up at the window's edge.
        if (w == anchor) {
            showAt(p, text);
            return;
        }
        if (w->isWindow())
            break;
    }
}

CToolTip* CToolTip::startStatic(QWidget* parent, const ToolTipParam& style)
{
    if (CToolTip* old = g_currentToolTip) {
        // Cleared before closing, so that current() does not return the outgoing tip during its
        // close.
        g_currentToolTip = nullptr;
        old->close();
        // A tip that never showed has no window to close: it goes all the same.
        old->deleteLater();
    }
    auto* tip = new CToolTip(parent);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    g_currentToolTip = tip;
    tip->setStyleInfo(style);
    return tip;
}

CToolTip* CToolTip::showTipNear(QWidget* parent, QWidget* anchor, const QString& text,
                                const ToolTipParam& style)
{
    // The tip is returned, and stays the current one, even when showNear() decided not to show it.
    // Callers must not keep the bare pointer, as the tip deletes itself when it closes.
    CToolTip* tip = startStatic(parent, style);
    tip->showNear(anchor, text);
    return tip;
}

CToolTip* CToolTip::showTipAt(QWidget* parent, const QPoint& globalPos, const QString& text,
                              const ToolTipParam& style)
{
    CToolTip* tip = startStatic(parent, style);
    tip->showAt(globalPos, text);
    return tip;
}

void CToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_style.borderColor, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(m_style.backgroundColor);
    const QMargins m = contentsMargins();
    QPainterPath path;
    // The half-pixel inset puts the one-pixel border on whole pixels. The margins keep the balloon
    // clear of the strip reserved for the triangle.
    path.addRoundedRect(QRectF(rect().marginsRemoved(m)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (m_style.showArrow) {
        QPainterPath triangle;
        triangle.moveTo(m_triangle[0]);
        triangle.lineTo(m_triangle[1]);
        triangle.lineTo(m_triangle[2]);
        triangle.closeSubpath();
        // Uniting the shapes removes the border line between triangle and balloon.
        path = path.united(triangle);
    }
    painter.drawPath(path);
}

// A closed tip has nothing to watch: watching only while shown keeps an idle program
// asleep. A tip hidden with its parent goes on watching, so it is closed as before.
void CToolTip::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_watchTimer.start();
}

void CToolTip::hideEvent(QHideEvent* e)
{
    // isHidden() is true after an explicit hide or close, but false when the tip vanished only
    // because its parent did.
    if (isHidden())
        m_watchTimer.stop();
    QWidget::hideEvent(e);
}

void CToolTip::showTimeout()
{
    close();
}

// Runs every 200 ms while watching. A tip without a parent is not closed from here.
void CToolTip::updateDlgPos()
{
    if (parentWidget() && !parentWidget()->isVisible())
        close();
    if (isHidden())
        m_watchTimer.stop();
}

void CToolTip::slot_clicked()
{
    if (m_style.closeOnClick)
        close();
}
