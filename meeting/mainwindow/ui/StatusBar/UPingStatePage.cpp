/*
 * Turns ping results, network ratings and proxy refusals from the transport module into a small
 * tool-tip window above its anchor. Lines that arrive while the page is hidden wait in
 * m_hiddenLines, and showPage moves them into the list. Hovering over the anchor or the page leads
 * to showPage, and leaving either starts the timer that ends in hideAll. Bad news goes through
 * autoPop, which applies the pause and the user's box before it calls showPage as well.
 */
#include "meeting/mainwindow/ui/StatusBar/UPingStatePage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Bounds the visible list and the waiting lines separately; both drop their oldest line first.
constexpr int kMaxLines = 100;
constexpr uint32_t kAutoPopPauseMs = 60000;
// Time for the mouse to cross from the anchor to the page before the page hides.
constexpr int kHideDelayMs = 200;

} // namespace

// The login module is looked up again at each call, so nothing here holds a pointer to it. Without
// one the delay is 0, which showPage displays as an empty label.
UPingStatePage::Sources UPingStatePage::runSources()
{
    Sources s;
    s.accessDelayMs = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getAccessDelayMs() : 0;
    };
    s.isPdType2 = [] {
        CLoginMgr* login = loginModule();
        return login && login->isPdType2();
    };
    s.clock = systemTickClock();
    return s;
}

UPingStatePage::UPingStatePage(QWidget* anchor, Sources sources)
    // A window from the start: a child turned into a window later keeps the painting
    // switch of the moment, and the main window builds its bars with painting off.
    : QFrame(anchor, Qt::ToolTip | Qt::FramelessWindowHint), m_sources(std::move(sources))
{
    setObjectName("UPingStatePage");
    setFixedSize(kPageWidth, kPageHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new QWidget(this);
    title->setObjectName("UPingStateTitle");
    title->setFixedHeight(26);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    titleLayout->setSpacing(5);
    m_stateLabel = new QLabel(title);
    m_stateLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_delayLabel = new QLabel(title);
    m_noAutoPop = new QCheckBox(tr("No auto pop"), title);
    m_noAutoPop->setObjectName("UPingPopCkBox");
    m_noAutoPop->hide();
    titleLayout->addWidget(m_stateLabel);
    titleLayout->addWidget(m_delayLabel);
    titleLayout->addWidget(m_noAutoPop);

    m_list = new QListWidget(this);
    m_list->setObjectName("UPingStateList");
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // A line longer than the page (a proxy's refusal) wraps: the page is too narrow to
    // read it by scrolling sideways.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    layout->addWidget(title);
    layout->addWidget(m_list);

    // The anchor does not know this page; its Enter and Leave events are seen through the filter.
    if (anchor)
        anchor->installEventFilter(this);
    m_hideTimer.setInterval(kHideDelayMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &UPingStatePage::slot_Time2Hide);
    if (FlkInc* flk = transportModule()) {
        connect(flk, &FlkInc::s_UpingRslt, this, &UPingStatePage::slot_UpingRslt);
        connect(flk, &FlkInc::s_NetStateValue, this, &UPingStatePage::slot_NetStateValue);
        connect(flk, &FlkInc::s_ProxyRefused, this, &UPingStatePage::slot_ProxyRefused);
    }
    // Comes last because setLevel writes to the label and measures the title row, so both must
    // exist.
    setLevel(10);
}

QString UPingStatePage::levelText(int level)
{
    if (level == 10)
        return tr("Network is great");
    if (level == 9)
        return tr("Network is good");
    if (level == 7 || level == 8)
        return tr("Network is midding");
    if (level == 5 || level == 6)
        return tr("Network is poor");
    return tr("Network is unusable");
}

// The colour bands are coarser than the texts: 9 and 10 are blue, 7 and 8 orange, and 6 and below
// red, so "poor" and "unusable" share a colour.
QString UPingStatePage::levelStyle(int level)
{
    if (level >= 9)
        return "color: rgb(0,0,255);";
    if (level < 7)
        return "color: rgb(255,0,0);";
    return "color: rgb(255,85,0);";
}

void UPingStatePage::setLevel(int level)
{
    m_level = level;
    m_stateLabel->setText(levelText(level));
    m_stateLabel->setStyleSheet(levelStyle(level));
    fitTitle();
}

void UPingStatePage::fitTitle()
{
    // The title row never cuts its rating: a longer text or the box beside it widens the page.
    QWidget* title = m_stateLabel->parentWidget();
    // A layout leaves hidden widgets out of its minimum size, so the width has to be taken again
    // after the box is shown or hidden.
    const int needed = title->layout() ? title->layout()->minimumSize().width() : 0;
    setFixedSize(std::max(kPageWidth, needed), kPageHeight);
}

QString UPingStatePage::delayLineText(const QDateTime& time, int delay)
{
    const QString t = time.toString("hh:mm:ss");
    if (delay < 0)
        return tr("%1 time out!").arg(t);
    if (delay <= 16)
        return tr("%1 delay <10ms").arg(t);
    return tr("%1 delay =%2ms").arg(t).arg(delay);
}

// Opens the page for both hovering and autoPop. It refuses without an active window or an anchor,
// so a caller that needs to know must test isVisible afterwards.
void UPingStatePage::showPage()
{
    QWidget* anchor = parentWidget();
    if (!QApplication::activeWindow() || !anchor)
        return;
    // Stopped before the visibility test: when the mouse moves from the anchor onto the open page,
    // this call cancels the hiding that the anchor's Leave has started.
    m_hideTimer.stop();
    if (isVisible())
        return;
    const int delayMs = m_sources.accessDelayMs ? m_sources.accessDelayMs() : 0;
    if (delayMs > 0)
        m_delayLabel->setText(QString("%1").arg(delayMs));
    else
        m_delayLabel->clear();
    // The size must be final before the position is worked out from height() and width().
    fitTitle();
    QPoint p = anchor->mapToGlobal(QPoint(0, 0));
    p.ry() -= height();
    const QScreen* screen = anchor->screen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // A page that would pass the right edge is aligned with the anchor's right side instead. On a
    // screen 1920 wide, an anchor at x 1850 and 30 wide gives 1850 + 230 = 2080, so a 230 wide
    // page moves to 1850 + 30 - 230 = 1650.
    if (p.x() + width() > screenWidth)
        p.setX(anchor->mapToGlobal(QPoint(0, 0)).x() + anchor->width() - width());
    move(p);
    addLines(m_hiddenLines);
    m_hiddenLines.clear();
    show();
    scrollToLast();
}

void UPingStatePage::addLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        // Room is made before adding, so the list does not exceed kMaxLines. takeItem hands the
        // item over to the caller, hence the delete.
        while (m_list->count() >= kMaxLines)
            delete m_list->takeItem(0);
        m_list->addItem(line);
    }
}

// The user's tick counts even while the box itself is hidden, because hideAll hides the box
// without clearing it.
void UPingStatePage::autoPop()
{
    if (m_sources.isPdType2 && m_sources.isPdType2())
        return;
    if (isVisible() || m_noAutoPop->isChecked())
        return;
    const uint32_t now = m_sources.clock ? m_sources.clock() : 0;
    // A refused pop (no active window) still starts the pause: the time is taken first.
    if (m_autoPopped && uint32_t(now - m_lastAutoPopMs) < kAutoPopPauseMs)
        return;
    m_lastAutoPopMs = now;
    m_autoPopped = true;
    // The box appears for automatic pops; hideAll removes it again, so a later hover opens the
    // page without it.
    m_noAutoPop->show();
    fitTitle();
    showPage();
    if (isVisible())
        zlog::Main.info("network page popped by itself (state %d, time-outs in a row %d)", m_level,
                        m_timeoutRun);
    else
        zlog::Main.info("network page not popped: no active window");
}

void UPingStatePage::scrollToLast()
{
    m_list->scrollToBottom();
}

void UPingStatePage::startHideTimer()
{
    m_hideTimer.start(kHideDelayMs);
}

void UPingStatePage::hideAll()
{
    m_noAutoPop->hide();
    hide();
}

void UPingStatePage::slot_Time2Hide()
{
    hideAll();
}

void UPingStatePage::slot_NetStateValue(int level)
{
    setLevel(level);
    // Ratings up to 4 are the ones levelText calls unusable; 5 and 6 change the label but do not
    // pop the page.
    if (level <= 4)
        autoPop();
}

QString UPingStatePage::proxyRefusedText(const QString& proxy, const QString& target, int status)
{
    // The two-text arg fills %1 and %2 in one pass, so the target cannot land in a marker inside
    // the proxy's name; the status then takes %3.
    return tr("The proxy %1 refused the media link to %2 (status %3): its CONNECT rules must allow that "
              "port.")
        .arg(proxy, target)
        .arg(status);
}

void UPingStatePage::slot_ProxyRefused(QString proxy, QString target, int status)
{
    const QString line = proxyRefusedText(proxy, target, status);
    // No media link passes the proxy: the rating says so until the link rates itself.
    setLevel(0);
    m_stateLabel->setToolTip(line);
    if (isVisible()) {
        addLines({line});
        scrollToLast();
    } else {
        m_hiddenLines.append(line);
        while (m_hiddenLines.size() > kMaxLines)
            m_hiddenLines.removeFirst();
    }
    // Called after the line is stored, so that a page popped now already contains it. If the pop
    // is held back, the line waits for the next showing.
    autoPop();
}

void UPingStatePage::slot_UpingRslt(FlkInc::DelayInfo delayInfo)
{
    const QString line = delayLineText(QDateTime::fromSecsSinceEpoch(delayInfo.time), delayInfo.delay);
    if (isVisible()) {
        QScrollBar* bar = m_list->verticalScrollBar();
        // The position is read before the new line can move it. With the bar at 40 and the maximum
        // at 51 the reader is put back to 40; at 49 the difference is 2, so the list follows to
        // its end.
        const int v = bar ? bar->value() : -1;
        addLines({line});
        if (v >= 0) {
            // A reader of older lines keeps the place; one at the end follows new lines.
            if (bar->maximum() - v > 2)
                bar->setValue(v);
            else
                scrollToLast();
        }
    } else {
        // A hidden list is not laid out every second for nobody: the lines wait.
        m_hiddenLines.append(line);
        while (m_hiddenLines.size() > kMaxLines)
            m_hiddenLines.removeFirst();
    }
    if (delayInfo.delay < 0) {
        // The third time-out in a row and those after it ask for a pop; autoPop's pause keeps a
        // long outage from reopening the page every time. One answered ping starts the count
        // again.
        if (++m_timeoutRun >= 3)
            autoPop();
    } else {
        m_timeoutRun = 0;
    }
}

void UPingStatePage::enterEvent(QEnterEvent* e)
{
    showPage();
    QFrame::enterEvent(e);
}

void UPingStatePage::leaveEvent(QEvent* e)
{
    startHideTimer();
    QFrame::leaveEvent(e);
}

bool UPingStatePage::eventFilter(QObject* watched, QEvent* e)
{
    // The event is passed on to the base class in any case, so the anchor still handles its own
    // hovering.
    if (watched == parent()) {
        if (e->type() == QEvent::Enter)
            showPage();
        else if (e->type() == QEvent::Leave)
            startHideTimer();
    }
    return QFrame::eventFilter(watched, e);
}
