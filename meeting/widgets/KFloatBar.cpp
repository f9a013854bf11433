/*
 * Runs a bar at the top edge of a screen that slides up until little but its tab shows and comes
 * down when the pointer enters it. Every change to the items ends in slot_barChanged(), which
 * shows, recentres or hides the bar according to the visible items. Showing it starts a slide down
 * and the hide timer, whose timeout slides it up unless it is pinned, auto-hide is off or the
 * pointer lies on it. Two more timers run while the bar is visible: one keeps it in front, the
 * other repaints it with the microphone level.
 */
#include "meeting/widgets/KFloatBar.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/WidgetPeers.h"
#include "meeting/widgets/WidgetResources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {
KFloatBar* g_bar = nullptr;
// The bar is a body of rows 0 to 46 with a tab of rows 47 to 89 below its middle. Slid up by 44,
// it still shows the last 3 rows of the body and the whole tab.
constexpr int kBarHeight = 90;
constexpr int kBodyHeight = 47;
constexpr int kTabWidth = 53;
constexpr int kSlideUp = 44;
} // namespace

KFloatBar* KFloatBar::instance()
{
    // The constructor stores the new bar in g_bar itself, and the destructor clears it, so a call
    // after the bar was destroyed makes a new one.
    if (!g_bar)
        new KFloatBar;
    return g_bar;
}

KFloatBar::KFloatBar()
    : QWidget(nullptr, Qt::FramelessWindowHint), AbstractFlashCtrl(false), m_anim(this, "pos")
{
    ensureWidgetResources();
    setCursor(Qt::SizeAllCursor);
    setWindowOpacity(0.95);
    setAttribute(Qt::WA_TranslucentBackground);
    g_bar = this;
    setObjectName(QStringLiteral("Oid_FloatBar"));

    m_exitBtn = new QToolButton(this);
    m_exitBtn->setObjectName(QStringLiteral("floatBarExitFull"));
    m_exitBtn->setText(tr("Exit full screen"));
    m_exitBtn->setToolTip(tr("Exit full screen"));
    m_exitBtn->setFocusPolicy(Qt::NoFocus);
    m_exitBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_exitBtn->setMinimumWidth(100);
    connect(m_exitBtn, &QToolButton::clicked, this, &KFloatBar::s_exitFullScreen);
    m_pinBtn = new QToolButton(this);
    m_pinBtn->setObjectName(QStringLiteral("FloatBar_pin"));
    m_pinBtn->setCheckable(true);
    m_pinBtn->setFocusPolicy(Qt::NoFocus);
    connect(m_pinBtn, &QToolButton::toggled, this, &KFloatBar::slot_pinBtnChanged);
    m_exitBtn->hide();
    m_pinBtn->hide();
    // The toggled signal comes with a change only, so the first tool tip is set by hand.
    slot_pinBtnChanged(false);

    setFixedHeight(kBarHeight);
    hide();
    m_layout = new QHBoxLayout(this);
    // The bottom margin keeps the items off the tab: 90 less 9 and 52 leaves them rows 9 to 37 of
    // the body.
    m_layout->setContentsMargins(9, 9, 9, 52);
    m_layout->setSpacing(6);

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &KFloatBar::showAnimationUp);
    connect(&m_topTimer, &QTimer::timeout, this, &KFloatBar::slot_keepAtTopmost);
    connect(&m_voiceTimer, &QTimer::timeout, this, &KFloatBar::slot_getVoiceLvTimer);
    // Where a slide ended, for scripts that click the bar's buttons once it is still. The
    // place loggers of the items log the last step's places once the event loop runs: the
    // line waits its turn behind them, and a slide started meanwhile logs its own end.
    connect(&m_anim, &QPropertyAnimation::finished, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!isAnimating())
                zlog::Main.detail("Float bar: %s", y() == hostScreenRect().top() ? "shown" : "slid up");
        });
    });
    // Gives the window its tool and stay-on-top flags, as the constructor's flags hold neither.
    setHost(nullptr);
    relayoutItems();
}

KFloatBar::~KFloatBar()
{
    stopFlashing();
    g_bar = nullptr;
}

QRect KFloatBar::hostScreenRect() const
{
    // The host's screen comes first, then the main window's. Its top need not be 0 when there are
    // several screens, so slides and centring start from this rectangle.
    const QWidget* owner = parentWidget();
    if (!owner) {
        const WidgetPeers& peers = widgetPeers();
        owner = peers.mainWidget ? peers.mainWidget() : nullptr;
    }
    const QScreen* screen = owner ? owner->screen() : nullptr;
    // With neither a host nor a main window the bar keeps to the primary screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void KFloatBar::relayoutItems()
{
    // Deletes the layout's entries, not the widgets, which stay children of the bar and are added
    // again below.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    for (const auto& [id, item] : m_items) {
        // An item with an id outside 0 to 10, or without a widget, stays on record but gets no
        // place in the layout.
        if (id < 0 || id > 10 || !item.widget)
            continue;
        m_layout->addWidget(item.widget);
        item.widget->setCursor(Qt::ArrowCursor);
    }
    m_exitBtn->setCursor(Qt::ArrowCursor);
    m_pinBtn->setCursor(Qt::ArrowCursor);
    m_layout->addWidget(m_exitBtn);
}

void KFloatBar::addItem(int id, QWidget* widget, bool offersExit)
{
    if (widget)
        widget->hide();
    // A new item starts hidden, whatever the widget's state was, and counts for the bar only after
    // setItemVisible().
    m_items[id] = Item{widget, false, offersExit};
    relayoutItems();
    slot_barChanged();
}

void KFloatBar::replaceItem(int id, QWidget* widget, bool offersExit)
{
    auto it = m_items.find(id);
    if (it == m_items.end() || it->second.widget == widget)
        return;
    if (it->second.widget)
        it->second.widget->hide();
    it->second.widget = widget;
    it->second.offersExit = offersExit;
    // The new widget takes over the visibility recorded for the item, so a swap neither shows a
    // hidden item nor hides a shown one.
    if (widget)
        widget->setVisible(it->second.visible);
    relayoutItems();
    slot_barChanged();
}

void KFloatBar::removeItem(int id)
{
    auto it = m_items.find(id);
    if (it != m_items.end()) {
        // Out of the layout, the widget would lie over the others.
        if (it->second.widget && it->second.widget->parentWidget() == this)
            it->second.widget->hide();
        m_items.erase(it);
    }
    relayoutItems();
    slot_barChanged();
}

void KFloatBar::setItemVisible(int id, bool visible)
{
    auto it = m_items.find(id);
    if (it == m_items.end())
        return;
    it->second.visible = visible;
    if (it->second.widget)
        it->second.widget->setVisible(visible);
    slot_barChanged();
}

QWidget* KFloatBar::itemWidget(int id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second.widget;
}

QRect KFloatBar::itemGlobalRect(int id) const
{
    QWidget* w = itemWidget(id);
    if (!w)
        return QRect(-1, -1, -1, -1);
    QRect r = w->geometry();
    // geometry() counts from the parent's corner, so the corner is mapped to the screen and the
    // size kept; a widget without a parent has screen coordinates already.
    r.moveTopLeft(w->parentWidget() ? w->parentWidget()->mapToGlobal(r.topLeft()) : r.topLeft());
    return r;
}

bool KFloatBar::hasExitItem() const
{
    for (const auto& [id, item] : m_items) {
        if (item.visible && item.offersExit)
            return true;
    }
    return false;
}

bool KFloatBar::needShow() const
{
    bool show = false;
    for (const auto& [id, item] : m_items) {
        // Items with ids from 6 up appear in the bar but do not bring it up: with item 7 alone
        // visible the bar stays hidden.
        if (item.visible && id < 6) {
            show = true;
            break;
        }
    }
    zlog::Main.detail("bBarNeedShow: %d", show ? 1 : 0);
    return show;
}

void KFloatBar::slot_barChanged()
{
    // In bridge mode the items are still recorded, but the bar is neither shown, hidden nor
    // recentred. setBridgeMode() only sets the flag, so it takes effect at the next change.
    if (m_bridge)
        return;
    m_exitBtn->setVisible(hasExitItem());
    const bool show = needShow();
    if (isVisible() == show) {
        if (show)
            recenter();
        return;
    }
    if (show) {
        emit s_toShow();
        recenter();
        // The slide starts from the present position, so the bar must be put above the edge first:
        // on a screen whose top is 0 it goes from -44 to 0.
        move(x(), hostScreenRect().top() - kSlideUp);
        showAnimationDown();
        QWidget::show();
        m_hideTimer.start(3000);
    } else {
        stopAnimation();
        emit s_toHide();
        hide();
        m_hideTimer.stop();
        stopFlashing();
    }
}

void KFloatBar::recenter()
{
    // The bar is shrunk first so that it can get narrower when items go; with updates off the
    // short-lived width is not painted.
    setUpdatesEnabled(false);
    resize(1, height());
    m_layout->activate();
    // Never narrower than the background picture's fixed parts.
    resize(qMax(125, qMax(minimumSizeHint().width(), sizeHint().width())), height());
    const QRect area = hostScreenRect();
    // A bar of 400 on a screen 1920 wide goes to 760. The height it stands at is kept, so a
    // slid-up bar stays up.
    move(area.left() + (area.width() - width()) / 2, y());
    setUpdatesEnabled(true);
}

void KFloatBar::showAnimationDown()
{
    // A slide still running is stopped and the new one starts from where the bar is, so turning
    // back midway makes no jump.
    m_anim.stop();
    m_anim.setDuration(200);
    m_anim.setStartValue(pos());
    m_anim.setEndValue(QPoint(x(), hostScreenRect().top()));
    m_anim.start();
    stopFlashing();
}

void KFloatBar::showAnimationUp()
{
    // Never away from under the pointer (a closing menu turns hiding back on while it
    // still lies on the bar): leaving the bar starts the wait again.
    if (m_pinBtn->isChecked() || !m_autoHide || underMouse())
        return;
    m_anim.stop();
    m_anim.setDuration(300);
    m_anim.setStartValue(pos());
    m_anim.setEndValue(QPoint(x(), hostScreenRect().top() - kSlideUp));
    m_anim.start();
}

void KFloatBar::stopAnimation()
{
    if (m_anim.state() == QAbstractAnimation::Running)
        m_anim.stop();
}

void KFloatBar::slideTo(bool shown)
{
    const int top = hostScreenRect().top();
    move(x(), shown ? top : top - kSlideUp);
    m_hideTimer.start(2500);
}

void KFloatBar::setAutoHide(bool autoHide)
{
    m_autoHide = autoHide;
    if (autoHide)
        m_hideTimer.start(2000);
    else
        m_hideTimer.stop();
}

void KFloatBar::setBridgeMode(bool bridge)
{
    m_bridge = bridge;
}

void KFloatBar::setHost(QWidget* host)
{
    // setParent() hides a widget, so the state is read before it and restored after it.
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (!host)
        flags |= Qt::WindowStaysOnTopHint;
    setParent(host, flags);
    if (wasVisible)
        QWidget::show();
}

void KFloatBar::startFlash()
{
    if (y() == 0)
        return;
    KWidgetFlashCtrl::instance()->startFlash(this, this, true);
}

void KFloatBar::stopFlashing()
{
    KWidgetFlashCtrl::instance()->stopFlash(this);
}

void KFloatBar::applyFlash(QObject*)
{
    // The flash state is not kept here: paintEvent() asks isFlashOn() and picks the background by
    // it.
    update();
}

void KFloatBar::moveToX(int x)
{
    const QRect area = hostScreenRect();
    // Keeps the bar on its screen: on one 1920 wide starting at 0, right() is 1919, so a bar of
    // 400 stops at 1519. A bar wider than the screen keeps to the right edge.
    x = qMax(x, area.left());
    if (x + width() > area.right())
        x = area.right() - width();
    move(x, y());
}

void KFloatBar::mousePressEvent(QMouseEvent* e)
{
    m_pressPos = e->position().toPoint();
    m_pressed = true;
}

void KFloatBar::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void KFloatBar::mouseMoveEvent(QMouseEvent* e)
{
    // Positions are relative to the bar, which moves along: pressed at 50 and now at 58, it moves
    // by 8, and the pointer is at 50 of the bar again.
    if (m_pressed)
        moveToX(x() + (e->position().toPoint().x() - m_pressPos.x()));
}

void KFloatBar::enterEvent(QEnterEvent*)
{
    showAnimationDown();
    m_hideTimer.stop();
}

void KFloatBar::leaveEvent(QEvent*)
{
    m_hideTimer.start(2000);
}

QRegion KFloatBar::barRegion(const QSize& size)
{
    const int w = size.width();
    // For a width of 400 the tab covers columns 173 to 225. The space beside it is outside the
    // mask, so clicks there reach the window below.
    const int tabLeft = (w - kTabWidth) / 2;
    return QRegion(0, 0, w, kBodyHeight) + QRegion(tabLeft, kBodyHeight, kTabWidth, kBarHeight - kBodyHeight);
}

int KFloatBar::slidUpDepth()
{
    return kBarHeight - kSlideUp;
}

void KFloatBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    setMask(barRegion(size()));
}

void KFloatBar::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    setMask(barRegion(size()));
    m_topTimer.start(2000);
    // Forgets the level of the last showing, which would otherwise be painted until the timer
    // first fires.
    m_micLevel = 0;
    m_voiceTimer.start(300);
}

void KFloatBar::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    m_topTimer.stop();
    m_voiceTimer.stop();
}

void KFloatBar::slot_pinBtnChanged(bool bCheck)
{
    m_pinBtn->setToolTip(bCheck ? tr("The toolbar automatic contraction") : tr("Nailed the toolbar"));
}

void KFloatBar::slot_keepAtTopmost()
{
    if (parentWidget())
        return;
    // widgetAt() finds widgets of this program only, so null means that another program's window
    // covers the point. With the screen's top at 0, the point is row 2 of the bar when shown and
    // row 46 when slid up, both inside the mask.
    if (!QApplication::widgetAt(QPoint(x() + width() / 2, 2)))
        raise();
}

void KFloatBar::slot_getVoiceLvTimer()
{
    const WidgetPeers& peers = widgetPeers();
    m_micLevel = peers.micLevel ? peers.micLevel() : 0;
    update();
}

QString KFloatBar::micPicture(int level)
{
    if (level >= 8)
        return QStringLiteral(":/Res/fVoice3.png");
    if (level >= 5)
        return QStringLiteral(":/Res/fVoice2.png");
    if (level >= 3)
        return QStringLiteral(":/Res/fVoice1.png");
    return QString();
}

QString KFloatBar::backgroundPicture(bool flashOn, bool presenter)
{
    // A flash hides the presenter's background while it is on.
    if (flashOn)
        return QStringLiteral(":/Res/floatBar_hi.png");
    if (presenter)
        return QStringLiteral(":/Res/floatBar_sp.png");
    return QStringLiteral(":/Res/floatBar.png");
}

void KFloatBar::paintEvent(QPaintEvent*)
{
    const WidgetPeers& peers = widgetPeers();
    // Only the lowest bit counts: 3 gives the presenter's background, 2 does not.
    const bool presenter = peers.ownActor && (peers.ownActor() & 1);
    const QPixmap image(backgroundPicture(isFlashOn(), presenter));
    QPainter painter(this);
    const int w = frameGeometry().width();
    const int h = image.height();
    if (!image.isNull()) {
        // Five column ranges: fixed ends and middle, the two joints stretched between.
        const int d = (w - 125) / 2;
        // With a width of 425 each joint is 150 wide: 36, 150, 53, 150 and 36 fill the bar. The
        // joints are stretched from 2 columns of the picture, and the middle piece is as wide as
        // the tab.
        painter.drawPixmap(QRect(0, 0, 36, h), image, QRect(0, 0, 36, h));
        painter.drawPixmap(QRect(36, 0, d, h), image, QRect(36, 0, 2, h));
        painter.drawPixmap(QRect(36 + d, 0, 53, h), image, QRect(38, 0, 53, h));
        painter.drawPixmap(QRect(89 + d, 0, d, h), image, QRect(91, 0, 2, h));
        painter.drawPixmap(QRect(89 + 2 * d, 0, 36, h), image, QRect(93, 0, 36, h));
    }
    const QString mic = micPicture(m_micLevel);
    if (!mic.isEmpty()) {
        const QPixmap picture(mic);
        // Row 67 lies in the tab, so the level can be seen while the bar is slid up.
        painter.drawPixmap((w - picture.width()) / 2, 67, picture);
    }
}
