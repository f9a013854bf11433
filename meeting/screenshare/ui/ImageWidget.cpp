/*
 * Shows the picture of a remote screen and, while controlling, sends the local mouse and keys to
 * it. A changed rectangle from the share module passes through slot_imgChanged, which updates the
 * fitted copy and the widget's size, and ends in paintEvent. Input takes the other way: positions
 * are turned into screen coordinates, clicks and keys go out at once, moves wait for a timer. The
 * control mode decides who gets input, which cursor shows and whether the picture can be dragged.
 * Buttons and keys sent as pressed are remembered, so that they can be let go when control or
 * focus ends.
 */
#include "meeting/screenshare/ui/ImageWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/widgets/QScrollAreaDragHandler.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kScreenSharePageKind = 6;
constexpr int kHelpHotspot = 29;
constexpr int kIndicatorSize = 24;
constexpr int kAnimationFrames = 12;

// Indexed by the code of updateIndicator, so the order must match it: 0 left top, 1 left, 2 left
// bottom, 3 top, 4 right top, 5 right, 6 right bottom, 7 bottom. Code 8 has no entry and means no
// arrow.
const char* const kIndicatorMovies[] = {
    ":/Res/hotspot_lt.gif", ":/Res/hotspot_l.gif", ":/Res/hotspot_lb.gif", ":/Res/hotspot_t.gif",
    ":/Res/hotspot_rt.gif", ":/Res/hotspot_r.gif", ":/Res/hotspot_rb.gif", ":/Res/hotspot_b.gif",
};

int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return ScreenCtrlMsg::LeftButton;
    case Qt::MiddleButton:
        return ScreenCtrlMsg::MiddleButton;
    case Qt::RightButton:
        return ScreenCtrlMsg::RightButton;
    case Qt::XButton1:
        return ScreenCtrlMsg::ExtraButton;
    default:
        // forwardButton takes 0 as "not to be sent", so any further button stays local.
        return 0;
    }
}
} // namespace

ImageWidget::ImageWidget(QWidget* parent, ScreenViewServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would come only while a button is held, and the remote pointer would
    // not follow a plain move.
    setMouseTracking(true);
    // Qt does not clear the background first, which spares a flicker on each small update.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setInputMethodHints(Qt::ImhNone);
    m_noDataTimer.setSingleShot(true);
    m_noDataTimer.setInterval(kNoDataMs);
    m_sizeTimer.setSingleShot(true);
    m_mousePosTimer.setInterval(kMoveIntervalMs);
    m_cursorPixmap = QPixmap(":/Res/remoteCursor.png");
    m_indicator = new QLabel(this);
    m_indicator->setFixedSize(kIndicatorSize, kIndicatorSize);
    // The arrow lies on top of the picture; clicks and moves on it must still reach the picture.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicatorMovie = new QMovie(m_indicator);
    m_indicator->setMovie(m_indicatorMovie);
    m_indicator->hide();
    // Without a module the widget stays empty: no pictures arrive, and the methods below check for
    // null again on each use.
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_notifyFameData, this, &ImageWidget::res_notifyFameData);
        connect(share, &VScreenShare::s_notifyMousePos, this, &ImageWidget::res_notifyMousePos);
    }
    if (CMemberMgr* members = m_services.memberModule())
        connect(members, &CMemberMgr::s_nicknameChanged, this, &ImageWidget::slot_nicknameChanged);
    connect(&m_mousePosTimer, &QTimer::timeout, this, &ImageWidget::res_sendMousePosTimeout);
    connect(&m_sizeTimer, &QTimer::timeout, this, &ImageWidget::slot_sizeChanged);
    connect(&m_noDataTimer, &QTimer::timeout, this, &ImageWidget::on_unRecvDataTimer);
    connect(&m_animTimer, &QTimer::timeout, this, &ImageWidget::on_animationTimer);
    updateCursor();
}

ImageWidget::~ImageWidget()
{
    animationStop();
    m_noDataTimer.stop();
}

QImage ImageWidget::screenImage() const
{
    VScreenShare* share = m_services.module();
    return share ? share->getScreenImage() : QImage();
}

// Fitted, the position is scaled; otherwise widget and screen pixels are the same. Multiplying
// before dividing keeps the precision: with a 1920 wide picture in an 800 wide widget, x 400 gives
// 400 * 1920 / 800 = 960. The zero check prevents a division by zero after a reset has set the
// size to 0.
QPoint ImageWidget::widgetToScreen(const QPoint& p) const
{
    if (m_showMode != FullDisplay || width() == 0 || height() == 0)
        return p;
    return QPoint(p.x() * m_picSize.width() / width(), p.y() * m_picSize.height() / height());
}

QPoint ImageWidget::screenToWidget(const QPoint& p) const
{
    if (m_showMode != FullDisplay || m_picSize.width() == 0 || m_picSize.height() == 0)
        return p;
    // Adding 0.5 rounds to the nearest pixel for positions from 0 up.
    return QPoint(int(double(p.x()) * width() / m_picSize.width() + 0.5),
                  int(double(p.y()) * height() / m_picSize.height() + 0.5));
}

// The largest size of the picture's proportions that fits the area. A 1920x1080 picture in
// 800x600: 800 * 1080 = 864000 is less than 600 * 1920 = 1152000, so the width limits and the
// result is 800x450. In 1000x450 the height limits, again giving 800x450. An empty picture gives
// an invalid size, which also keeps the ratio from dividing by zero.
QSize ImageWidget::fittedSize(const QSize& picture, const QSize& area)
{
    if (picture.isEmpty())
        return QSize();
    const float ratio = float(picture.height()) / float(picture.width());
    // Compares the proportions by cross multiplication in 64 bits, free of rounding and of int
    // overflow.
    if (qint64(area.width()) * picture.height() < qint64(area.height()) * picture.width())
        return QSize(area.width(), int(area.width() * ratio));
    return QSize(int(area.height() / ratio), area.height());
}

void ImageWidget::setScrollArea(QAbstractScrollArea* area)
{
    m_scrollArea = area;
    // Only one handler may act on the picture, so the one for the former area goes first.
    if (m_dragHandler)
        m_dragHandler->deleteLater();
    m_dragHandler = new QScrollAreaDragHandler(this, area, this);
    updateDragEnabled();
    if (area) {
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &ImageWidget::slot_scrollValueChg);
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &ImageWidget::slot_scrollValueChg);
    }
}

void ImageWidget::setShowMode(int mode)
{
    m_showMode = mode;
    // The refit runs from the timer; a further call within the 10 ms restarts it, so several
    // changes cost one scaling.
    m_sizeTimer.start(10);
    updateCursor();
    if (mode == OriginalSize) {
        updateIndicator();
    } else {
        m_indicatorMovie->stop();
        m_indicator->hide();
        // Back to "no arrow", so that the next arrow counts as newly appearing and may bring its
        // help again.
        m_indicatorCode = 8;
    }
    updateDragEnabled();
}

void ImageWidget::resetForShareStart()
{
    setFixedSize(0, 0);
    m_picSize = QSize(0, 0);
    updateCursor();
}

void ImageWidget::resetForShareStop()
{
    setFixedSize(0, 0);
    m_picSize = QSize(0, 0);
    m_fitted = QImage();
    m_noDataTimer.stop();
    animationStop();
    // Must come before updateIndicator: with an invalid rectangle that finds nothing to point at
    // and hides the arrow.
    m_cursorRect = QRect();
    updateIndicator();
    // Leaving control also stops the move timer and lets go of what is still held.
    setCtrlMode(ViewOnly);
}

void ImageWidget::res_notifyFameData(short, QRect& rtChanged)
{
    // Only pictures from the sharer prove the share alive; a size change of the view does not.
    animationStop();
    m_noDataTimer.start();
    slot_imgChanged(rtChanged);
    emit s_remoteScreenPicChanged();
}

// Passes the whole picture as changed, which makes slot_imgChanged scale it all again.
void ImageWidget::slot_sizeChanged()
{
    slot_imgChanged(QRect(QPoint(0, 0), m_picSize));
}

// A changed part of the remote picture. Fitted, only that part is scaled into the kept
// copy (grown by a pixel so that the smooth scaling blends at its border); the whole
// picture is scaled again only when the target size changes or all of it changed.
void ImageWidget::slot_imgChanged(QRect r)
{
    if (!m_scrollArea)
        return;
    const QImage picture = screenImage();
    m_picSize = picture.size();
    const QSize area = m_scrollArea->frameSize();
    // A picture of exactly the area's size is shown directly, without a scaled copy. The null
    // check also keeps the divisions by pw and ph below from meeting zero.
    m_isFitted = m_showMode == FullDisplay && area != m_picSize && !picture.isNull();
    QRect repaintRect = r;
    if (m_isFitted) {
        const int pw = m_picSize.width(), ph = m_picSize.height();
        const QSize target = fittedSize(m_picSize, area);
        // The kept copy can be patched only if it already has the target size; a whole change
        // gains nothing from patching.
        if (m_fitted.size() == target && r != QRect(0, 0, pw, ph)) {
            // right and bottom are exclusive here, one past the last pixel, unlike QRect::right();
            // widths are then plain differences.
            int left = r.left(), top = r.top(), right = r.x() + r.width(), bottom = r.y() + r.height();
            if (left > 1)
                --left;
            if (top > 1)
                --top;
            if (right < pw)
                ++right;
            if (bottom < ph)
                ++bottom;
            const QRect grown(left, top, right - left, bottom - top);
            // Halving 1920x1080 to 960x540, a change at (100, 100) of 50x50 grows to (99, 99) of
            // 52x52 and lands at (49.5, 49.5) of 26x26. The repaint then takes the whole pixels
            // touched, (49, 49) of 27x27.
            const QRectF to(double(grown.x()) * target.width() / pw, double(grown.y()) * target.height() / ph,
                            double(grown.width()) * target.width() / pw,
                            double(grown.height()) * target.height() / ph);
            QPainter painter(&m_fitted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(to, picture, grown);
            repaintRect = to.toAlignedRect();
        } else {
            m_fitted = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            repaintRect = QRect(QPoint(0, 0), target);
        }
    }
    // The scroll area may resize its widget, so the size is fixed; this also gives the scroll bars
    // their range. It comes before the repaint, whose rectangle is in the new size.
    setFixedSize(m_isFitted ? m_fitted.size() : m_picSize);
    repaint(repaintRect);
}

void ImageWidget::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    VScreenShare* share = m_services.module();
    if (!share || !share->isSharing())
        return;
    const QImage picture = m_isFitted ? m_fitted : screenImage();
    if (picture.isNull())
        return;
    QPainter painter(this);
    const QRect dirty = e->rect();
    // The kept picture is RGB32 like the window's backing store: drawn straight, only the
    // dirty part, without a copy or a conversion to a pixmap.
    painter.drawImage(dirty.topLeft(), picture, dirty);
    // While controlling, the local cursor already carries this pixmap; drawing the remote pointer
    // too would show it twice.
    if (m_ctrlMode != Controlling && dirty.intersects(m_cursorRect))
        painter.drawPixmap(m_cursorRect.topLeft(), m_cursorPixmap);
    if (m_animTimer.isActive()) {
        const QPixmap frame(QString(":/Res/VideoWait%1.png").arg(m_animFrame));
        painter.drawPixmap((picture.width() - frame.width()) / 2, (picture.height() - frame.height()) / 2,
                           frame);
    }
}

// Moves the drawn remote pointer. The old rectangle is updated as well as the new one, or the old
// image would stay behind. A pointer position restarts the wait for data just as a picture does.
void ImageWidget::res_notifyMousePos(short, int x, int y)
{
    update(m_cursorRect);
    m_cursorRect = QRect(screenToWidget(QPoint(x, y)), m_cursorPixmap.size());
    update(m_cursorRect);
    animationStop();
    m_noDataTimer.start();
    updateIndicator();
}

// Cuts a name to 8 columns, counting characters above code 128 as two. "Alexander" becomes
// "Alexande..."; of five wide characters four remain, while a name of exactly 8 columns stays
// whole.
QString ImageWidget::cursorLabel(const QString& name)
{
    QString label;
    int count = 0;
    for (const QChar c : name) {
        count += c.unicode() > 128 ? 2 : 1;
        if (count > 8) {
            label += "...";
            break;
        }
        label += c;
    }
    return label;
}

void ImageWidget::buildCursorPixmap()
{
    const QPixmap bare(":/Res/remoteCursor.png");
    VScreenShare* share = m_services.module();
    const short controller = share ? share->getCtrlerID() : 0;
    if (controller == 0) {
        m_cursorPixmap = bare;
        return;
    }
    // While remote control is paused for a time, the sharer's name takes the place of the
    // controller's. share is not null here, since without a module the controller is 0.
    const short named = share->isRemoteCtrlTmpStopped() ? share->getSharerID() : controller;
    const QString label = cursorLabel(m_services.nickname(named));
    QFont font = this->font();
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(label), th = metrics.height();
    const int cw = bare.width(), ch = bare.height();
    // The label box starts at the lower right corner of the bare pointer. The pointer's tip thus
    // stays at the pixmap's top left, which serves as the hot spot and as the remote position.
    QPixmap pixmap(cw + 2 + tw + 2, ch + 2 + th + 2);
    pixmap.fill(QColor(255, 255, 255, 0));
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, bare);
    painter.fillRect(QRect(cw, ch, tw + 4, th + 4), QColor(255, 192, 0));
    painter.setFont(font);
    painter.setPen(QColor(54, 96, 146));
    painter.drawText(cw + 2, ch + th, label);
    painter.end();
    m_cursorPixmap = pixmap;
}

// To be called after a change of mode, controller or name: it rebuilds the pixmap and chooses the
// local cursor from the result.
void ImageWidget::updateCursor()
{
    buildCursorPixmap();
    // A new name changes the pixmap's width. The rectangle must follow, because painting and the
    // arrow both rely on it; an unknown position stays unknown.
    if (m_cursorRect.isValid())
        m_cursorRect.setSize(m_cursorPixmap.size());
    switch (m_ctrlMode) {
    case Controlling:
        setCursor(QCursor(m_cursorPixmap, 0, 0));
        break;
    case ControlPaused: {
        static const QPixmap forbid(":/Res/forbid.png");
        setCursor(QCursor(forbid, 0, 0));
        break;
    }
    default:
        setCursor(m_showMode == OriginalSize ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
    update();
}

void ImageWidget::slot_nicknameChanged(short, short terminalId, std::string)
{
    VScreenShare* share = m_services.module();
    // Either name can be on the label, depending on whether control is paused.
    if (share && (terminalId == share->getCtrlerID() || terminalId == share->getSharerID()))
        updateCursor();
}

// The part of the picture now in view, in this widget's coordinates. A viewport of 800x600
// scrolled by 300 and 200 gives (300, 200) of 800x600.
QRect ImageWidget::visiblePart() const
{
    if (!m_scrollArea || !m_scrollArea->viewport())
        return QRect();
    return m_scrollArea->viewport()->rect().translated(m_scrollArea->horizontalScrollBar()->value(),
                                                       m_scrollArea->verticalScrollBar()->value());
}

void ImageWidget::slot_scrollValueChg(int)
{
    updateIndicator();
}

// The arrow at the visible edge that points to a remote pointer scrolled out of view.
void ImageWidget::updateIndicator()
{
    if (!m_scrollArea || !m_scrollArea->viewport())
        return;
    const QRect v = visiblePart();
    const QRect c = m_cursorRect;
    // Drawn in by 2 pixels: a pointer with only two columns or rows still in view already counts
    // as out of it.
    const QPoint br(c.right() - 2, c.bottom() - 2), tl(c.left() + 2, c.top() + 2);
    int code = 8;
    if (!c.isValid()) {
        // No remote pointer known: nothing to point at.
    } else if (br.x() < v.left()) {
        code = br.y() < v.top() ? 0 : (v.bottom() < tl.y() ? 2 : 1);
    } else if (br.y() < v.top()) {
        code = v.right() < tl.x() ? 4 : 3;
    } else if (v.bottom() < tl.y()) {
        code = v.right() < tl.x() ? 6 : 7;
    } else if (v.right() < tl.x()) {
        code = 5;
    }
    // The help on the arrow comes once as it appears, not again with every move of the
    // pointer while it stays out of view (each would close the bubble and make it anew).
    const bool appears = m_indicatorCode == 8 && code != 8;
    m_indicatorCode = code;
    if (code == 8) {
        m_indicatorMovie->stop();
        m_indicator->hide();
        return;
    }
    const QString file = kIndicatorMovies[code];
    // Setting the file again would restart the animation at each pointer move, so it is changed
    // only with the direction.
    if (m_indicatorMovie->fileName() != file) {
        m_indicatorMovie->stop();
        m_indicatorMovie->setFileName(file);
    }
    if (m_indicatorMovie->state() != QMovie::Running)
        m_indicatorMovie->start();
    // The arrow takes the pointer's position, clamped to the view. In the example above x 50
    // becomes 300 and y 900 becomes 799 - 24 = 775, the lower left corner.
    QPoint p = c.topLeft();
    if (br.x() < v.left())
        p.setX(v.left());
    if (v.right() - kIndicatorSize < tl.x())
        p.setX(v.right() - kIndicatorSize);
    if (br.y() < v.top())
        p.setY(v.top());
    if (v.bottom() - kIndicatorSize < tl.y())
        p.setY(v.bottom() - kIndicatorSize);
    m_indicator->move(p);
    m_indicator->show();
    m_indicator->raise();
    VScreenShare* share = m_services.module();
    SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr;
    if (appears && share && share->isSharing() && sync && m_services.popHelp) {
        Conference::TabID main, sub;
        sync->getCurrentTab(main, sub);
        const Conference::TabID page = sync->getFixedTabId(kScreenSharePageKind);
        // The help appears only if the screen share page is the current tab; otherwise it would
        // cover another page.
        if (main.ownerID == page.ownerID && main.index == page.index)
            m_services.popHelp(kHelpHotspot, this, this, QRect(m_indicator->pos(), m_indicator->size()), 0);
    }
}

// Dragging scrolls only a full size picture that is merely viewed. In the control modes the same
// mouse moves serve the remote pointer.
void ImageWidget::updateDragEnabled()
{
    if (m_dragHandler)
        m_dragHandler->setDragEnabled(m_showMode == OriginalSize && m_ctrlMode == ViewOnly);
}

// Moves the picture by (dx, dy) as a drag would, hence the minus: a positive dx lowers the scroll
// value and shows more of the left side. The scroll bars clamp the value at their ends.
void ImageWidget::scrollBy(int dx, int dy)
{
    if (!m_scrollArea)
        return;
    if (QScrollBar* h = m_scrollArea->horizontalScrollBar())
        h->setValue(h->value() - dx);
    if (QScrollBar* v = m_scrollArea->verticalScrollBar())
        v->setValue(v->value() - dy);
}

// True in a band of kEdgeMargin along the border of the view, and also for a position outside the
// view.
bool ImageWidget::isNearVisibleEdge(const QPoint& pos) const
{
    const QRect v = visiblePart();
    const QRect inner(v.x() + kEdgeMargin, v.y() + kEdgeMargin, v.width() - 2 * kEdgeMargin,
                      v.height() - 2 * kEdgeMargin);
    return !inner.contains(pos);
}

void ImageWidget::on_unRecvDataTimer()
{
    animationStart();
}

void ImageWidget::animationStart()
{
    // A running animation goes on undisturbed instead of jumping back to its first frame.
    if (m_animTimer.isActive())
        return;
    zlog::ScreenShr.warning("screen viewer animationStart");
    m_animTimer.start(200);
    m_animFrame = 0;
    // Called directly to request a repaint now rather than after the first 200 ms. Twelve frames
    // make one round of 2.4 seconds.
    on_animationTimer();
}

void ImageWidget::on_animationTimer()
{
    update();
    if (++m_animFrame >= kAnimationFrames)
        m_animFrame = 0;
}

void ImageWidget::animationStop()
{
    if (!m_animTimer.isActive())
        return;
    m_animTimer.stop();
    m_animFrame = 0;
    zlog::ScreenShr.detail("screen viewer animationStop");
}

void ImageWidget::setCtrlMode(int mode)
{
    // Repeating the current mode must not reset the pending position or move the user's pointer.
    if (mode == m_ctrlMode)
        return;
    m_ctrlMode = mode;
    if (mode == Controlling) {
        // The local pointer jumps to the remote one only if it is over the picture; elsewhere the
        // user is busy with something else.
        if (QApplication::widgetAt(QCursor::pos()) == this) {
            if (auto* area = qobject_cast<QScrollArea*>(m_scrollArea.data()))
                area->ensureVisible(m_cursorRect.x(), m_cursorRect.y(), 50, 50);
            // Computed after the scrolling, which shifts the widget on the screen. Storing it as
            // the last position keeps pinToEdge from taking the jump for a push.
            m_lastGlobalPos = mapToGlobal(m_cursorRect.topLeft());
            if (m_services.movePointer)
                m_services.movePointer(m_lastGlobalPos);
        }
        m_pendingPos = QPoint(0, 0);
        m_lastSentPos = QPoint(-1, -1);
        m_mousePosTimer.start(kMoveIntervalMs);
    } else {
        m_mousePosTimer.stop();
        // The mode has already changed, so releaseHeld sends directly and does not ask for
        // Controlling; otherwise keys would stay pressed at the sharer.
        releaseHeld("control ends");
    }
    updateDragEnabled();
    updateCursor();
}

// Sends only the newest position of each interval, and nothing while the pointer rests. Many moves
// between two ticks thus become one message.
void ImageWidget::res_sendMousePosTimeout()
{
    if (m_ctrlMode != Controlling || m_pendingPos == m_lastSentPos)
        return;
    if (VScreenShare* share = m_services.module())
        share->sendMouseMsg(ScreenCtrlMsg::Move, ScreenCtrlMsg::NoButton, m_pendingPos);
    m_lastSentPos = m_lastInputPos = m_pendingPos;
}

bool ImageWidget::event(QEvent* e)
{
    // Keys reach the picture only while controlling; otherwise they belong to the window.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && m_ctrlMode != Controlling)
        return false;
    return QWidget::event(e);
}

// Clicks carry their own position and so do not wait for the move timer. The position is kept for
// releaseHeld, which has no event to take one from.
void ImageWidget::forwardButton(QMouseEvent* e, int action)
{
    if (m_ctrlMode != Controlling)
        return;
    const int button = mouseButtonCode(e->button());
    if (button == 0)
        return;
    VScreenShare* share = m_services.module();
    if (!share)
        return;
    m_lastInputPos = widgetToScreen(e->position().toPoint());
    share->sendMouseMsg(action, button, m_lastInputPos);
    if (action == ScreenCtrlMsg::Up)
        m_heldButtons.erase(button);
    else
        m_heldButtons.insert(button);
}

void ImageWidget::mousePressEvent(QMouseEvent* e)
{
    forwardButton(e, ScreenCtrlMsg::Down);
    QWidget::mousePressEvent(e);
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* e)
{
    forwardButton(e, ScreenCtrlMsg::Up);
    QWidget::mouseReleaseEvent(e);
}

// The base class is not called, because its default handler calls mousePressEvent, which would
// send an extra press.
void ImageWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    forwardButton(e, ScreenCtrlMsg::DoubleClick);
    if (m_ctrlMode == ViewOnly)
        emit s_mouseDoubleClick();
}

void ImageWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (m_ctrlMode == Controlling || m_ctrlMode == ControlPaused) {
        // Only stored here; res_sendMousePosTimeout sends it. While control is paused that timer
        // stands still, so nothing goes out.
        m_pendingPos = widgetToScreen(e->position().toPoint());
        if (m_showMode == OriginalSize) {
            pinToEdge(e);
            return;
        }
    }
    QWidget::mouseMoveEvent(e);
}

// While controlling a scrolled picture, a pointer pushed against the visible edge scrolls
// the picture instead of leaving it, until the picture can scroll no further.
void ImageWidget::pinToEdge(QMouseEvent* e)
{
    if (!m_scrollArea || !m_scrollArea->viewport())
        return;
    const QRect v = visiblePart();
    const int hv = m_scrollArea->horizontalScrollBar()->value();
    const int vv = m_scrollArea->verticalScrollBar()->value();
    const QPoint global = e->globalPosition().toPoint();
    const QPoint pos = e->position().toPoint();
    const QPoint last = m_lastGlobalPos;
    if (isNearVisibleEdge(pos)) {
        const int dx = global.x() - last.x(), dy = global.y() - last.y();
        QPoint next = global;
        // An outward step within the edge band is turned into scrolling. With the last x at 500
        // and now 507 at the right edge, the pointer goes back to 500 and the scroll value rises
        // by 7.
        if ((dx < 0 && pos.x() <= v.left() + kEdgeMargin) || (dx > 0 && pos.x() > v.right() - kEdgeMargin)) {
            next.setX(last.x());
            scrollBy(last.x() - global.x(), 0);
        }
        if ((dy < 0 && pos.y() <= v.top() + kEdgeMargin) || (dy > 0 && pos.y() > v.bottom() - kEdgeMargin)) {
            next.setY(last.y());
            scrollBy(0, last.y() - global.y());
        }
        const int pw = m_picSize.width(), ph = m_picSize.height();
        // At the end of the scroll range the pointer is let go. hv and vv were read before
        // scrolling, so the step that reaches the end is still held back. A 1920 wide picture in
        // an 800 wide view ends at 1119.
        if ((dx > 0 && hv >= pw - 1 - v.width()) || (dx <= 0 && hv <= 0))
            next.setX(global.x());
        if ((dy > 0 && vv >= ph - 1 - v.height()) || (dy <= 0 && vv <= 0))
            next.setY(global.y());
        // A leap across nearly the whole view is no push against the edge, so the pointer stays
        // where it landed.
        if (dx >= v.width() - 2 * kEdgeMargin || dx <= 2 * kEdgeMargin - v.width())
            next.setX(global.x());
        if (dy >= v.height() - 2 * kEdgeMargin || dy <= 2 * kEdgeMargin - v.height())
            next.setY(global.y());
        if (global != last && m_services.movePointer)
            m_services.movePointer(next);
    }
    // The actual position is kept, not the corrected one. A move event for the corrected pointer
    // then reads as a step inward, which scrolls nothing.
    m_lastGlobalPos = global;
}

void ImageWidget::wheelEvent(QWheelEvent* e)
{
    if (m_ctrlMode != Controlling) {
        QWidget::wheelEvent(e);
        return;
    }
    // A wheel step uses the press and release codes as its direction: Down for a positive angle.
    // It is not added to the held buttons, as no release follows.
    if (VScreenShare* share = m_services.module())
        share->sendMouseMsg(e->angleDelta().y() > 0 ? ScreenCtrlMsg::Down : ScreenCtrlMsg::Up,
                            ScreenCtrlMsg::Wheel, widgetToScreen(e->position().toPoint()));
    // Accepted, so that the scroll area does not scroll the picture as well.
    e->accept();
}

// X gives keysyms and keycodes; the sharer replays Windows virtual keys, so the shared
// table turns them into one and says whether the key is an extended one.
void ImageWidget::sendKey(QKeyEvent* e, bool up)
{
    if (m_ctrlMode != Controlling)
        return;
    int virtualKey = 0;
    bool extended = false;
    // A key without a virtual key in the table is dropped, and is not remembered as held.
    if (!ScreenCtrlMsg::virtualKeyOfKey(e->nativeVirtualKey(), e->nativeScanCode(), virtualKey, extended))
        return;
    VScreenShare* share = m_services.module();
    if (!share)
        return;
    share->sendKeyMsg(up, virtualKey, extended);
    // The extended flag is part of the entry, since two physical keys can share one virtual key
    // and must be released separately.
    if (up)
        m_heldKeys.erase({virtualKey, extended});
    else
        m_heldKeys.insert({virtualKey, extended});
}

// Sends a release for everything still pressed at the sharer, buttons at the last position sent.
// The sets are emptied even without a module, so a second call does nothing.
void ImageWidget::releaseHeld(const char* why)
{
    if (m_heldKeys.empty() && m_heldButtons.empty())
        return;
    zlog::ScreenShr.info("screen viewer: %s, letting go %d keys and %d buttons", why, int(m_heldKeys.size()),
                         int(m_heldButtons.size()));
    if (VScreenShare* share = m_services.module()) {
        for (const std::pair<int, bool>& key : m_heldKeys)
            share->sendKeyMsg(true, key.first, key.second);
        for (int button : m_heldButtons)
            share->sendMouseMsg(ScreenCtrlMsg::Up, button, m_lastInputPos);
    }
    m_heldKeys.clear();
    m_heldButtons.clear();
}

void ImageWidget::focusOutEvent(QFocusEvent* e)
{
    // After this the real key releases go to another window, and the sharer would never hear of
    // them.
    releaseHeld("the view lost the focus");
    QWidget::focusOutEvent(e);
}

void ImageWidget::keyPressEvent(QKeyEvent* e)
{
    sendKey(e, false);
}

void ImageWidget::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats as releases and presses: the sharer's own display repeats the
    // held key, and a release would let it go there between the repeats.
    if (e->isAutoRepeat())
        return;
    sendKey(e, true);
}

screenViewer::screenViewer(QWidget* parent, ScreenViewServices services) : QWidget(parent)
{
    setObjectName("screenViewer");
    resize(400, 300);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(this);
    // scrollArea() finds the area by this name; the two must stay the same.
    area->setObjectName("scrollArea");
    area->setFocusPolicy(Qt::StrongFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setLineWidth(0);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    m_image = new ImageWidget(nullptr, std::move(services));
    m_image->setObjectName("scrollAreaWidgetContents");
    m_image->setGeometry(0, 0, 400, 300);
    // The scroll area takes ownership of the image here, which is why it was made without a
    // parent.
    area->setWidget(m_image);
    layout->addWidget(area);
    m_image->setScrollArea(area);
}

QAbstractScrollArea* screenViewer::scrollArea() const
{
    return findChild<QScrollArea*>("scrollArea");
}

void screenViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // In fitted mode the picture's size depends on the area, so it has to be scaled anew after a
    // resize.
    m_image->startSizeTimer();
}
