/*
 * One timer drives the ticker in two modes told apart by its interval: at 20 ms each tick scrolls
 * one pixel, and any other interval is a pause before the next message. addMessage() queues,
 * showNext() starts a scroll, and slot_scrollTxt() steps it and then begins the pause. When a
 * pause ends with nothing queued, the timer stops and m_resting records it.
 */
#include "meeting/widgets/StatusBar/SysInfoWidget.h"

#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPainter>

#include <utility>

namespace {
constexpr int kHistoryMinWidth = 500;
constexpr int kHistoryHeight = 200;
constexpr int kCutShortQueue = 3;
} // namespace

SysInfoWidget::SysInfoWidget(QWidget* parent)
    : QWidget(parent), m_lineHeight(QFontMetrics(font()).height()), m_up(":/Res/up.png"),
      m_down(":/Res/down.png")
{
    setMouseTracking(true);
    connect(&m_timer, &QTimer::timeout, this, &SysInfoWidget::slot_scrollTxt);
}

// No value here may equal kScrollStepMs (20), or slot_scrollTxt() would take the pause for a
// scroll.
int SysInfoWidget::pauseInterval() const
{
    if (m_queue.size() > 1)
        return 21;
    if (m_queue.size() == 1)
        return 150;
    return 1500;
}

void SysInfoWidget::addMessage(const QString& text)
{
    m_queue.append(text);
    // A resting ticker is in its endless pause: the message waits as it would there.
    const bool resting = std::exchange(m_resting, false);
    // Starts at once before the first message has ever run, or when a fourth one is waiting, which
    // cuts short the running scroll or pause.
    if ((!m_timer.isActive() && !resting) || m_queue.size() > kCutShortQueue) {
        showNext();
        return;
    }
    if (m_timer.interval() == kScrollStepMs)
        return; // waits until the current message has scrolled in
    // start() begins the pause anew, so it is called only for a new length: the first message to
    // wait turns 1500 into 150, the second makes it 21, and a third changes nothing.
    const int p = pauseInterval();
    if (resting || p != m_timer.interval())
        m_timer.start(p);
}

void SysInfoWidget::setHistory(SysInfoHistoryWighet* history)
{
    m_history = history;
    if (!history)
        return;
    connect(history, &SysInfoHistoryWighet::s_hideWndSig, this, &SysInfoWidget::slot_hideHistoryWndSlot,
            Qt::UniqueConnection);
    m_currentText = history->lastMessage();
    update();
}

void SysInfoWidget::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_previousText = m_currentText;
    m_currentText = m_queue.takeFirst();
    m_currentTop = height() - 1;
    m_timer.start(kScrollStepMs);
    update();
}

void SysInfoWidget::slot_scrollTxt()
{
    if (m_timer.interval() != kScrollStepMs) {
        // Nothing waits: rather than waking every 1.5 s for nothing, the ticker rests
        // until the next message, which then waits the pause it would have waited.
        if (m_queue.isEmpty()) {
            m_timer.stop();
            m_resting = true;
            return;
        }
        showNext();
        return;
    }
    --m_currentTop;
    // The scroll ends with the text centred: at height 20 and line height 14 the top goes from 19
    // to 3 in 16 steps.
    if ((height() - m_lineHeight) / 2 >= m_currentTop)
        m_timer.start(pauseInterval());
    scroll(0, -1);
}

void SysInfoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int h = height();
    const int mid = (h - m_lineHeight) / 2;
    // The old text stays a fixed distance above the new one. With the same sizes, a new top of 19
    // puts the old at 2, and 3 puts it at -14, just out of view.
    const int previousTop = m_currentTop - mid - m_lineHeight;
    if (!m_previousText.isEmpty() && previousTop + m_lineHeight > 0)
        p.drawText(QRect(5, previousTop, fm.horizontalAdvance(m_previousText), m_lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, m_previousText);
    if (m_currentTop < h)
        p.drawText(QRect(5, m_currentTop, fm.horizontalAdvance(m_currentText), m_lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, m_currentText);
    const QPixmap& arrow = m_arrowDown ? m_down : m_up;
    p.drawPixmap(width() - 8 + m_hoverOffset, (h - arrow.height()) / 2 + m_hoverOffset, arrow);
}

void SysInfoWidget::mousePressEvent(QMouseEvent*)
{
    // The press that closed the open history reaches the ticker too; it must not reopen it.
    if (QCursor::pos() == m_closingPress) {
        // Used once, so the next press at the same point opens the history again.
        m_closingPress = QPoint(-1, -1);
        return;
    }
    if (!m_history)
        return;
    const int w = std::max(width(), kHistoryMinWidth);
    m_history->resize(w, kHistoryHeight);
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // A ticker at y 900 gets the history's top at 698, which leaves 2 pixels free below its 200.
    m_history->move(topLeft.x(), topLeft.y() - kHistoryHeight - 2);
    m_arrowDown = true;
    m_history->scrollToEndIfAtEnd();
    m_history->show();
    update();
}

void SysInfoWidget::slot_hideHistoryWndSlot()
{
    // The pop-up hides before its closing press is delivered here, so mousePressEvent() can
    // recognise that press by this position.
    m_closingPress = QCursor::pos();
    m_arrowDown = false;
    repaint();
}

void SysInfoWidget::enterEvent(QEnterEvent* e)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    m_hoverOffset = 1;
    QWidget::enterEvent(e);
}

void SysInfoWidget::leaveEvent(QEvent* e)
{
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    m_hoverOffset = 0;
    QWidget::leaveEvent(e);
}
