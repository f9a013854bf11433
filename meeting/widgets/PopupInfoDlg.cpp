/*
 * Shows a frameless balloon that points at an anchor widget, or stands in the middle of an area
 * when it has none, and reports how it ended. Showing it runs updatePosition, which chooses the
 * arrow, fits the size, moves the window and cuts its shape; with an anchor a timer repeats this
 * so that the balloon follows. The buttons, the time limit and the loss of the anchor all lead to
 * end, which notes whether the sequence should go on and closes the window. The destructor sends
 * that answer with the tick boxes in s_closing, so the owner has to connect to the signal before
 * the window is deleted.
 */
#include "meeting/widgets/PopupInfoDlg.h"

#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/LabelSizing.h"
#include "meeting/widgets/QWidgetMoveHandler.h"
#include "meeting/widgets/TranslucentShape.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"
#include "meeting/widgets/WidgetResources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QRect screenRectOf(const QWidget* w)
{
    // Without a widget, or with one that has no screen, the primary screen is used; with no screen
    // at all the result is an empty rectangle.
    const QScreen* screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

const char* arrowPicture(int kind)
{
    // The kinds go in pairs by the balloon edge that carries the arrow: 0 and 1 left, 2 and 3 top,
    // 4 and 5 right, 6 and 7 bottom. Kind 8 means no arrow and gives null.
    switch (kind) {
    case 0:
    case 1:
        return ":/Res/pop_p_left.png";
    case 2:
    case 3:
        return ":/Res/pop_p_top.png";
    case 4:
    case 5:
        return ":/Res/pop_p_right.png";
    case 6:
    case 7:
        return ":/Res/pop_p_down.png";
    default:
        return nullptr;
    }
}

} // namespace

PopupInfoDlg::PopupInfoDlg(QWidget* popFor, QWidget* anchor, int type)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ui(new Ui_PopupInfoDlg), m_popFor(popFor), m_anchor(anchor), m_type(type)
{
    ensureWidgetResources();
    // Where no compositor blends it (plain X, openbox), a translucent window shows black
    // where it is not yet or only partly painted (the shadow's edge): the bubble is an
    // opaque window there from its first show, cut to its painting's shape.
    if (translucencyAvailable())
        setAttribute(Qt::WA_TranslucentBackground);
    qRegisterMetaType<HelpInfoTypeDef>("HelpInfoTypeDef");
    qRegisterMetaType<PopupInfoDlg::PopCloseDat>("PopupInfoDlg::PopCloseDat");
    if (anchor) {
        // The flags are passed along because setParent without them would turn the window into a
        // plain child widget. As a child object the balloon is deleted together with popFor.
        setParent(popFor, windowFlags());
        setObjectName(QStringLiteral("PopupInfoDlg_pos"));
        connect(anchor, &QObject::destroyed, this, &PopupInfoDlg::slot_popForDestroyed);
    } else {
        setObjectName(QStringLiteral("PopupInfoDlg_rect"));
    }
    m_ui->setupUi(this);
    // The row with the tick boxes and Next starts hidden; each setter that turns on one of its
    // parts shows the row too.
    m_ui->operWidget->hide();
    m_ui->next_btn->hide();
    m_ui->notdisplayedNext->hide();
    m_ui->notdisplayedNextThisMt->hide();

    connect(&m_showTimer, &QTimer::timeout, this, &PopupInfoDlg::showTimeout);
    connect(&m_fadeTimer, &QTimer::timeout, this, &PopupInfoDlg::fadeoutTimeout);
    connect(&m_posTimer, &QTimer::timeout, this, &PopupInfoDlg::updateDlgPos);
    connect(m_ui->popCloseBtn, &QToolButton::clicked, this, &PopupInfoDlg::slot_closeBtnClicked);
    connect(m_ui->next_btn, &QToolButton::clicked, this, &PopupInfoDlg::slot_nextClicked);

    setMinimumSize(242, 132);
    // The margins match the 16 pixels paintEvent leaves around the background, the strip in which
    // the arrow and the shadow lie.
    setContentsMargins(16, 16, 16, 16);
    const OemInfo& oem = OemInfo::instance();
    m_ui->popTitleIcon->setPixmap(oem.appIcon().pixmap(32, 32));
    m_ui->popTitleTxt->setText(oem.productName());
    m_ui->notdisplayedNextThisMt->setText(
        tr("No longer show in this %1").arg(UIBusinessMgr::instance().meetingText()));

    // Only a balloon without an anchor can be dragged; one with an anchor would be put back by the
    // position timer.
    if (!anchor) {
        auto* mover = new QWidgetMoveHandler(this);
        mover->watch(this);
        mover->watch(m_ui->popTitleTxt);
        mover->watch(m_ui->PopupInfoLabel);
    }
}

// Sent from here so that each way of ending, including deletion with the parent, gives exactly one
// report. The tick boxes are read through m_ui, so it is deleted last.
PopupInfoDlg::~PopupInfoDlg()
{
    PopCloseDat data;
    data.shown = true;
    data.nextClicked = m_nextClicked;
    data.nextCount = m_nextCount;
    data.notAgain = m_ui->notdisplayedNext->isChecked();
    data.notThisMeeting = m_ui->notdisplayedNextThisMt->isChecked();
    emit s_closing(m_type, data);
    delete m_ui;
}

void PopupInfoDlg::setAnchorRect(const QRect& rect)
{
    // Takes effect at the next placement; the window does not move now.
    m_anchorRect = rect;
}

void PopupInfoDlg::setNextCount(int count)
{
    // The count is reported back on closing and also decides what a timeout means, since
    // showTimeout looks at whether this button is hidden.
    m_nextCount = count;
    m_ui->next_btn->setVisible(count > 0);
    m_ui->next_btn->setText(tr("Next(%1)").arg(count));
    if (count > 0)
        m_ui->operWidget->show();
}

void PopupInfoDlg::setNotAgainVisible(bool visible)
{
    m_ui->notdisplayedNext->setVisible(visible);
    if (visible)
        m_ui->operWidget->show();
}

void PopupInfoDlg::setNotThisMeetingVisible(bool visible)
{
    m_ui->notdisplayedNextThisMt->setVisible(visible);
    if (visible)
        m_ui->operWidget->show();
}

void PopupInfoDlg::setCloseVisible(bool visible)
{
    m_ui->popCloseBtn->setVisible(visible);
}

void PopupInfoDlg::setShowTime(int seconds)
{
    // The fade takes the last second: with 15 seconds it begins at 14000 ms, and the balloon
    // closes at 15000 ms. Zero or less stops both timers, so the balloon stays until something
    // else closes it.
    if (seconds > 0) {
        m_showTimer.start(seconds * 1000);
        m_fadeTimer.setProperty("opacity", 100);
        m_fadeTimer.start(seconds * 1000 - 1000);
    } else {
        m_showTimer.stop();
        m_fadeTimer.stop();
    }
}

PopupInfoDlg* PopupInfoDlg::popText(QWidget* owner, QWidget* anchor, const QString& text, int seconds)
{
    // The type 0 only fills the parameter: s_closing is not connected here, so the tip does not
    // touch the counts of kind 0. The window deletes itself on closing, so the returned pointer is
    // good only until then.
    auto* dlg = new PopupInfoDlg(owner, anchor, 0);
    dlg->setShowTime(seconds);
    dlg->setText(text);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    return dlg;
}

int PopupInfoDlg::labelWidthFor(int naturalWidth)
{
    // Widths from 200 to 259 are kept, so such a text fits on one line. Shorter ones get 230, and
    // those from 260 to 999 wrap at 230. From 1000 on a quarter is used, so that a long text grows
    // wider too: 1200 gives 300.
    if (naturalWidth < 200)
        return 230;
    if (naturalWidth >= 1000)
        return naturalWidth / 4;
    if (naturalWidth < 260)
        return naturalWidth;
    return 230;
}

void PopupInfoDlg::setText(const QString& text)
{
    QLabel* label = m_ui->PopupInfoLabel;
    label->setText(text);
    // Measured after the text is set, as the width of the unwrapped text decides both alignment
    // and wrapping.
    const int natural = naturalTextWidth(label);
    if (natural < 200)
        label->setAlignment(Qt::AlignCenter);
    fixWrappedWidth(label, labelWidthFor(natural), this);
    label->setOpenExternalLinks(true);
}

QRect PopupInfoDlg::resolveAnchorRect(QWidget* popFor, QWidget* anchor, const QRect& anchorRect)
{
    if (anchor) {
        // The result is in desktop coordinates. An empty rectangle, such as the default with width
        // and height -1, stands for the whole anchor.
        if (anchorRect.isEmpty())
            return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        QRect r = anchorRect;
        // Only the corner is converted and the size stays: an anchor at (500, 300) with the
        // rectangle (10, 5, 20, 20) gives (510, 305, 20, 20).
        r.moveTopLeft(anchor->mapToGlobal(anchorRect.topLeft()));
        return r;
    }
    if (!anchorRect.isEmpty())
        return anchorRect;
    return screenRectOf(popFor);
}

bool PopupInfoDlg::isAnchorHidden(QWidget* popFor, QWidget* anchor, const QRect& anchorRect)
{
    if (!anchor)
        return false;
    if (!anchor->isVisible())
        return true;
    // isVisible does not notice a widget that is covered, so the widget found at the centre of the
    // area is looked up and its parents followed. The anchor itself or a child of it there means
    // it can be seen; another widget, or none of this program, means hidden.
    const QPoint centre = resolveAnchorRect(popFor, anchor, anchorRect).center();
    for (QWidget* w = QApplication::widgetAt(centre); w; w = w->parentWidget()) {
        if (w == anchor)
            return false;
        // The walk ends at the window, so that a separate window with the anchor among its parents
        // does not pass for the anchor.
        if (w->isWindow())
            break;
    }
    return true;
}

int PopupInfoDlg::chooseArrowKind(const QRect& anchorArea, const QRect& screen)
{
    // The balloon goes towards the middle of the screen. On a 1920 x 1080 screen at (0, 0) an
    // anchor centred at (100, 50) gets kind 2, a balloon below it; one at (20, 50) is too near the
    // edge and gets kind 0, a balloon to its right.
    const QPoint c = anchorArea.center();
    const QPoint m = screen.center();
    const bool upper = c.y() < m.y();
    if (c.x() < m.x()) {
        // The 40 pixels are those by which placeFor shifts the balloon past the anchor's centre;
        // with less room it would leave the screen.
        const bool roomy = c.x() - screen.left() >= 40;
        return upper ? (roomy ? 2 : 0) : (roomy ? 6 : 1);
    }
    const bool roomy = screen.right() - c.x() >= 40;
    return upper ? (roomy ? 3 : 4) : (roomy ? 7 : 5);
}

QPoint PopupInfoDlg::placeFor(int kind, const QRect& anchorArea, const QSize& size)
{
    // Kinds 0 to 7 leave the centre point itself uncovered by a gap of 2 pixels, which matters
    // because isAnchorHidden looks up the widget at that point. For centre (100, 50) kind 2 gives
    // (60, 52).
    const QPoint c = anchorArea.center();
    const int w = size.width();
    const int h = size.height();
    switch (kind) {
    case 0:
        return {c.x() + 2, c.y() - 40};
    case 1:
        return {c.x() + 2, c.y() + 40 - h};
    case 2:
        return {c.x() - 40, c.y() + 2};
    case 3:
        return {c.x() + 40 - w, c.y() + 2};
    case 4:
        return {c.x() - w - 2, c.y() - 40};
    case 5:
        return {c.x() - w - 2, c.y() + 40 - h};
    case 6:
        return {c.x() - 40, c.y() - h - 2};
    case 7:
        return {c.x() + 40 - w, c.y() - h - 2};
    default:
        return {c.x() - w / 2, c.y() - h / 2};
    }
}

QRect PopupInfoDlg::arrowRect() const
{
    const char* name = arrowPicture(m_arrowKind);
    if (!name)
        return QRect();
    const QSize s = QPixmap(QString::fromLatin1(name)).size();
    const int w = frameGeometry().width();
    const int h = frameGeometry().height();
    QPoint at;
    // The offsets 28 and 52 lie 12 pixels either side of the 40 used in placeFor, which puts the
    // arrow by the anchor's centre; change them together.
    switch (m_arrowKind) {
    case 0:
        at = {0, 28};
        break;
    case 1:
        at = {0, h - 52};
        break;
    case 2:
        at = {28, 0};
        break;
    case 3:
        at = {w - 52, 0};
        break;
    case 4:
        at = {w - 19, 28};
        break;
    case 5:
        at = {w - 19, h - 52};
        break;
    case 6:
        at = {28, h - 19};
        break;
    // Only kind 7 gets here, as kind 8 has no picture and returned above.
    default:
        at = {w - 52, h - 19};
        break;
    }
    return QRect(at, s);
}

void PopupInfoDlg::placeByKind(int kind, const QRect& anchorArea)
{
    move(placeFor(kind, anchorArea, frameGeometry().size()));
}

void PopupInfoDlg::updatePosition()
{
    const QRect area = resolveAnchorRect(m_popFor, m_anchor, m_anchorRect);
    // Kind 8 centres the balloon on the area and draws no arrow.
    m_arrowKind = 8;
    if (m_anchor)
        m_arrowKind = chooseArrowKind(area, screenRectOf(this));
    refreshLayoutsUpTo(m_ui->PopupInfoLabel, this);
    // The size has to be final before placing, because most kinds subtract the width or height;
    // the shape comes last, as it depends on size and arrow.
    adjustSize();
    placeByKind(m_arrowKind, area);
    reshape();
    // Keeps following an anchor that moves. Without an anchor nothing is repeated, so a place the
    // user dragged the balloon to is kept.
    if (m_anchor)
        m_posTimer.start(200);
}

void PopupInfoDlg::reshape()
{
    // The position timer gets here every 200 ms, so the shape is only made again when the size or
    // the arrow changed.
    if (size() == m_shapedSize && m_arrowKind == m_shapedArrowKind)
        return;
    m_shapedSize = size();
    m_shapedArrowKind = m_arrowKind;
    shapeToPainting(this);
}

// Before the first show nothing is shaped here; showEvent does it through updatePosition.
void PopupInfoDlg::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A text set while the balloon shows resizes it between two placements.
    if (isVisible())
        reshape();
}

void PopupInfoDlg::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    updatePosition();
}

void PopupInfoDlg::updateDlgPos()
{
    updatePosition();
    // An anchor that became hidden or covered ends the balloon like a timeout, so a waiting
    // sequence goes on.
    if (isAnchorHidden(m_popFor, m_anchor, m_anchorRect))
        showTimeout();
    else
        update();
}

void PopupInfoDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap bk(QStringLiteral(":/Res/pop_bk.png"));
    // The parts meet at 34 = 16 + 18 pixels from each side. At the minimum size of 242 x 132 the
    // middle part is still 174 x 64, so no stretched part shrinks to nothing.
    const int W = frameGeometry().width();
    const int H = frameGeometry().height();
    if (!bk.isNull()) {
        const int w = bk.width();
        const int h = bk.height();
        // Nine parts: unscaled 18 x 18 corners, stretched edges and middle, 16 pixels in.
        painter.drawPixmap(QRect(16, 16, 18, 18), bk, QRect(0, 0, 18, 18));
        painter.drawPixmap(QRect(W - 34, 16, 18, 18), bk, QRect(w - 18, 0, 18, 18));
        painter.drawPixmap(QRect(16, H - 34, 18, 18), bk, QRect(0, h - 18, 18, 18));
        painter.drawPixmap(QRect(W - 34, H - 34, 18, 18), bk, QRect(w - 18, h - 18, 18, 18));
        painter.drawPixmap(QRect(34, 16, W - 68, 18), bk, QRect(18, 0, w - 36, 18));
        painter.drawPixmap(QRect(16, 34, 18, H - 68), bk, QRect(0, 18, 18, h - 36));
        painter.drawPixmap(QRect(W - 34, 34, 18, H - 68), bk, QRect(w - 18, 18, 18, h - 36));
        painter.drawPixmap(QRect(34, H - 34, W - 68, 18), bk, QRect(18, h - 18, w - 36, 18));
        painter.drawPixmap(QRect(34, 34, W - 68, H - 68), bk, QRect(18, 18, w - 36, h - 36));
    }
    // Drawn after the background, so that the arrow covers the edge where the two overlap.
    if (const char* name = arrowPicture(m_arrowKind))
        painter.drawPixmap(arrowRect().topLeft(), QPixmap(QString::fromLatin1(name)));
}

void PopupInfoDlg::fadeoutTimeout()
{
    // The first call comes a second before the end, and the later ones every 50 ms. Each takes 5
    // from 100, so the twentieth reaches 0 after 950 ms, just before the show timer closes the
    // window.
    const int opacity = m_fadeTimer.property("opacity").toInt() - 5;
    m_fadeTimer.setProperty("opacity", opacity);
    setWindowOpacity(opacity / 100.0);
    m_fadeTimer.start(50);
}

void PopupInfoDlg::end(bool nextClicked)
{
    // Stored before closing, since the destructor reads it. The timers are stopped so that none
    // can end the balloon a second time before it is deleted.
    m_nextClicked = nextClicked;
    m_posTimer.stop();
    m_showTimer.stop();
    m_fadeTimer.stop();
    hide();
    close();
}

void PopupInfoDlg::slot_closeBtnClicked()
{
    end(false);
}

void PopupInfoDlg::slot_nextClicked()
{
    end(true);
}

void PopupInfoDlg::showTimeout()
{
    // Running out of time counts as Next when more pop-ups wait. isHidden tells whether the button
    // itself was turned off, also while the whole window is not visible; isVisible would mix the
    // two.
    end(!m_ui->next_btn->isHidden());
}

void PopupInfoDlg::slot_popForDestroyed()
{
    // Called when the anchor is destroyed; ending the balloon also stops the position timer, which
    // would otherwise look at the anchor again.
    showTimeout();
}

// Enabling the window again raises a second change event, which finds it enabled and goes no
// further.
void PopupInfoDlg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A modal dialog of the client must not make an open pop-up unusable.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        setEnabled(true);
}
