/*
 * Draws a notice once into a pixmap and scrolls it by painting copies of that pixmap side by side,
 * shifted by an offset that a timer advances. createNotify makes the banner and setNoticeInfo
 * prepares text, picture, pass count and position, then starts the timer. Painting, mask and pass
 * counting share the offset and the period, the text width plus a gap. The pointer pauses the
 * timer while it is over the strip.
 */
#include "meeting/notice/ui/NotifyWidget.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/notice/NoticeText.h"
#include "meeting/widgets/TranslucentShape.h"

#include <QAction>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// Set by createNotify; cleared by closeNotify at once, or by the destructor when the parent
// deletes the banner first.
NotifyWidget* g_current = nullptr;

constexpr int kAnnouncementsAction = 35;
constexpr unsigned char kHostBit = 2;

} // namespace

NotifyWidget* NotifyWidget::createNotify(QWidget* parent)
{
    if (g_current)
        g_current->closeNotify();
    g_current = new NotifyWidget(parent);
    return g_current;
}

NotifyWidget* NotifyWidget::currentNotify()
{
    return g_current;
}

NotifyWidget::NotifyWidget(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_notice{0, Conference::FONT_NORMAL, true, 1, 0, ""}, m_gradient(0, 0, 0, 100)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events would come only with a button held, and the link could not
    // change colour on hover.
    setMouseTracking(true);
    setCursor(Qt::SizeAllCursor);
    m_gradient.setColorAt(0, Qt::yellow);
    m_gradient.setColorAt(1, Qt::red);
    connect(&m_timer, &QTimer::timeout, this, &NotifyWidget::slot_MovieTimeout);
}

NotifyWidget::~NotifyWidget()
{
    // A replaced banner is destroyed after its successor was stored, so only the current one may
    // clear the pointer.
    if (g_current == this)
        g_current = nullptr;
}

int NotifyWidget::pointSizeFor(int fontSize)
{
    return fontSize == 0 ? 16 : fontSize == 1 ? 22 : 28;
}

int NotifyWidget::stepIntervalFor(int playSpeed)
{
    return playSpeed == 0 ? 60 : playSpeed == 1 ? 30 : 15;
}

void NotifyWidget::setNoticeInfo(const Conference::NoticeInfo& notice)
{
    if (notice.content.empty())
        return;
    m_notice = notice;
    // Zero or less becomes -1, which counts on downwards and so does not meet the stop at 0; 3
    // hides the banner after the third pass.
    m_passesLeft = notice.playTimes > 0 ? notice.playTimes : -1;
    m_offset = 0;

    m_font = QFont(tr("Microsoft yahei"));
    m_font.setWeight(QFont::Black);
    m_font.setPointSize(pointSizeFor(notice.fontSize));
    // Another member's text, drawn as outlines: never markup, never longer than the cut.
    m_text = noticetext::shownText(notice.content);
    const QFontMetrics metrics(m_font);
    m_textRect = metrics.boundingRect(m_text);
    m_textRect.moveLeft(0);
    // The 200 extra pixels are the gap between two copies: a text 500 pixels wide gives a period
    // of 700.
    m_textRect.setRight(m_textRect.right() + 200);
    const int textHeight = std::max(1, m_textRect.height());

    QPainterPath path;
    // addText takes the baseline, so the ascent puts the top of the letters at the picture's upper
    // edge.
    path.addText(0, metrics.ascent(), m_font, m_text);
    path.closeSubpath();
    m_picture = QPixmap(std::max(1, period()), textHeight);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 168));
    painter.setBrush(m_gradient);
    painter.drawPath(path);
    painter.end();

    // Without a compositor the strip's see-through parts would show black, over the
    // status bar and whatever else lies under it: the window keeps only its text and its
    // link then, and the text's shape moves along with the text.
    m_shaped = !translucencyAvailable();
    m_textShape = m_shaped ? QRegion(QBitmap::fromImage(m_picture.toImage().createAlphaMask())) : QRegion();

    m_timer.start(stepIntervalFor(notice.playSpeed));
    placeOnScreen(textHeight);
    reshape();
}

void NotifyWidget::reshape()
{
    if (!m_shaped)
        return;
    QRegion shape(linkRect());
    // A period of 0 would keep this loop from ever ending.
    if (period() > 0)
        for (int x = -m_offset; x < width(); x += period())
            shape += m_textShape.translated(x, kTextTop);
    setMask(shape);
}

void NotifyWidget::placeOnScreen(int textHeight)
{
    // The screen that shows the main meeting window.
    QScreen* screen = nullptr;
    if (fullMeetUi* ui = getFullMeetUi())
        if (QWidget* main = ui->getMainWidget())
            screen = main->screen();
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // With an available area of 1920 by 1040 at the origin and a text 40 high, the strip stands at
    // (100, 967) and measures 1720 by 60.
    setGeometry(area.left() + 100, area.bottom() - textHeight - 32, area.width() - 200, textHeight + 20);
}

void NotifyWidget::closeNotify()
{
    m_timer.stop();
    hide();
    // The banner's own mouse handler calls this, so deletion must wait until that event has been
    // handled.
    deleteLater();
    if (g_current == this)
        g_current = nullptr;
}

void NotifyWidget::slot_MovieTimeout()
{
    ++m_offset;
    // With a period of 700 the step after offset 700 returns to 0 and uses up one pass.
    if (m_offset > period()) {
        m_offset = 0;
        --m_passesLeft;
        if (m_passesLeft == 0) {
            m_timer.stop();
            // The finished banner is only hidden: it remains the current one until closeNotify or
            // the next createNotify.
            hide();
            return;
        }
    }
    // Scrolling a translucent window repaints all of it.
    scroll(1, 0);
    reshape();
}

void NotifyWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_shaped)
        painter.fillRect(linkRect(), QColor(255, 255, 255)); // the rest is cut away
    else
        painter.fillRect(event->rect(), QColor(0, 0, 0, 50));

    const bool closable = m_notice.bAllowClose;
    painter.setPen(!closable ? QColor(Qt::gray) : m_overLink ? QColor(Qt::red) : QColor(Qt::blue));
    QFont linkFont = painter.font();
    linkFont.setUnderline(true);
    painter.setFont(linkFont);
    painter.drawText(QRect(width() - 65, 0, 60, 20), Qt::AlignVCenter | Qt::AlignLeft, tr("I know!"));

    if (m_picture.isNull() || period() <= 0)
        return;
    // Starts left of the strip and fills its width: period 700, offset 300 and width 1000 put
    // copies at -300 and 400.
    for (int x = -m_offset; x < width(); x += period())
        painter.drawPixmap(x, kTextTop, m_picture);
}

void NotifyWidget::enterEvent(QEnterEvent*)
{
    m_timer.stop();
    setCursor(Qt::SizeAllCursor);
}

void NotifyWidget::leaveEvent(QEvent*)
{
    m_overLink = false;
    m_dragging = false;
    // start() without an argument keeps the notice's interval. The pass check keeps a finished
    // banner from running again.
    if (!m_picture.isNull() && m_passesLeft != 0)
        m_timer.start();
}

void NotifyWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_notice.bAllowClose && linkRect().contains(event->position().toPoint())) {
        closeNotify();
        return;
    }
    m_dragging = true;
    // The distance from the strip's top to the pointer, in screen coordinates: a press at 980 on a
    // strip at 967 gives 13, and moving to 900 puts the top at 887.
    m_dragOffset = event->globalPosition().toPoint().y() - y();
}

void NotifyWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_notice.bAllowClose) {
        const bool over = linkRect().contains(event->position().toPoint());
        if (over != m_overLink) {
            m_overLink = over;
            setCursor(over ? Qt::ArrowCursor : Qt::SizeAllCursor);
            update();
        }
    }
    if (m_dragging)
        move(x(), event->globalPosition().toPoint().y() - m_dragOffset);
}

void NotifyWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    m_dragOffset = 0;
}

void NotifyWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click opens the announcements command for a member whose actor value has the host
    // bit; for others it does nothing.
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    if (!members || !(members->getMyActor() & kHostBit))
        return;
    if (ActionSource* actions = ActionSource::current())
        if (QAction* announcements = actions->getAction(kAnnouncementsAction))
            announcements->trigger();
}
