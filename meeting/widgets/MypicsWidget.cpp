#include "meeting/widgets/MypicsWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "meeting/widgets/TranslucentShape.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

namespace {

QPointer<MypicsWidget>& openSlot()
{
    static QPointer<MypicsWidget> open;
    return open;
}

constexpr int kFrame = 14;
constexpr int kMinSide = 186;

} // namespace

MypicsWidget::MypicsWidget(const QString& path, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picturePath(path)
{
    hide();
    openSlot() = this;
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &MypicsWidget::customContextMenuRequestedSlot);
    if (!picture.load(path)) {
        zlog::IM.warning("Open picture %s fail.", path.toLocal8Bit().constData());
        picture.load(QStringLiteral(":/Res/DefaultIcon.png"));
    }
    closePixmap.load(QStringLiteral(":/Res/notice_close.png"));
    fitToScreen();
    connect(&zoomTimer, &QTimer::timeout, this, &MypicsWidget::OnCoutDown);
}

MypicsWidget::~MypicsWidget()
{
    if (openSlot() == this)
        openSlot() = nullptr;
}

MypicsWidget* MypicsWidget::openViewer()
{
    return openSlot();
}

MypicsWidget* MypicsWidget::showPicture(const QString& path, QWidget* asking)
{
    if (MypicsWidget* old = openSlot()) {
        openSlot() = nullptr;
        old->close();
    }
    auto* viewer = new MypicsWidget(path, asking);
    openSlot() = viewer;
    QScreen* screen = asking && asking->screen() ? asking->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->geometry();
        viewer->move(s.left() + (s.width() - viewer->width()) / 2,
                     s.top() + (s.height() - viewer->height()) / 2);
    }
    viewer->show();
    return viewer;
}

int MypicsWidget::fittingZoom(const QSize& p, const QSize& s, bool* tooLarge)
{
    int zoomH = 100;
    int zoomW = 100;
    bool large = false;
    if (p.height() > 0 && s.height() * 0.8 < p.height()) {
        large = true;
        zoomH = static_cast<int>(std::trunc(s.height() * 0.8 * 10 / p.height())) * 10;
    }
    if (p.width() > 0 && s.width() * 0.8 < p.width()) {
        large = true;
        zoomW = static_cast<int>(std::trunc(s.width() * 0.8 * 10 / p.width())) * 10;
    }
    if (tooLarge)
        *tooLarge = large;
    // A picture more than ten times the screen would open at 0 percent and vanish.
    return std::max(kMinZoom, std::min(zoomH, zoomW));
}

void MypicsWidget::fitToScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = s ? s->geometry().size() : QSize(1920, 1080);
    bool tooLarge = false;
    const int z = fittingZoom(picture.size(), size, &tooLarge);
    setZoom(z, tooLarge);
}

void MypicsWidget::setZoom(int percent, bool show)
{
    zoom = percent;
    showZoom = show;
    displaySize = QSize(picture.width() * percent / 100, picture.height() * percent / 100);
    resize(std::max(displaySize.width(), kMinSide) + kFrame,
           std::max(displaySize.height(), kMinSide) + kFrame);
    if (show)
        zoomTimer.start(kBadgeMs);
    update();
    // The strips above and right of the panel are transparent but for the close button.
    shapeToPainting(this);
}

QRect MypicsWidget::closeArea() const
{
    QRect area = closePixmap.rect();
    area.moveTopLeft(QPoint(rect().right() - 20, 0));
    return area;
}

void MypicsWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QRect panel(1, 13, w - 14, h - 14);
    painter.fillRect(panel, QColor(65, 65, 65));
    painter.drawRect(QRect(0, 12, w - 13, h - 13));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target((panel.width() - displaySize.width()) / 2 + 1,
                       (panel.height() - displaySize.height()) / 2 + 13, displaySize.width(),
                       displaySize.height());
    painter.drawImage(target, picture);
    painter.drawPixmap(w - 24, 0, closePixmap);
    if (showZoom) {
        QRect badge(0, 0, 100, 40);
        badge.moveCenter(QRect(0, 12, w - 13, h - 13).center());
        painter.setBrush(QColor(65, 65, 65, 130));
        painter.setPen(QColor(255, 255, 255));
        painter.drawRoundedRect(badge, 3, 3, Qt::AbsoluteSize);
        QFont font = painter.font();
        font.setPixelSize(20);
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("%1%").arg(zoom));
    }
}

void MypicsWidget::enterEvent(QEnterEvent*)
{
    setCursor(Qt::SizeAllCursor);
}

void MypicsWidget::leaveEvent(QEvent*)
{
    dragging = false;
}

void MypicsWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    dragging = true;
    dragOffset = QPoint();
    pressPos = event->position().toPoint();
    if (closeArea().contains(pressPos)) {
        dragging = false;
        close();
    }
}

void MypicsWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    setCursor(closeArea().contains(event->position().toPoint()) ? Qt::ArrowCursor : Qt::SizeAllCursor);
    if (!dragging)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (dragOffset.isNull())
        dragOffset = global - pos();
    move(global - dragOffset);
}

void MypicsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    dragging = false;
    dragOffset = QPoint();
    if (event->button() == Qt::LeftButton && event->position().toPoint() == pressPos)
        close();
}

void MypicsWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    close();
}

void MypicsWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const int degrees = delta / 8;
    const int steps = std::abs(degrees / 15);
    if (degrees > 0 && zoom < kMaxZoom)
        setZoom(zoom + 10 * steps, true);
    else if (degrees < 0 && zoom > kMinZoom)
        setZoom(zoom - 10 * steps, true);
}

void MypicsWidget::customContextMenuRequestedSlot(const QPoint& pos)
{
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(tr("Copy"), this, &MypicsWidget::CopyImage);
    QAction* original = menu->addAction(tr("Original size"), this, &MypicsWidget::OriginalSize);
    QAction* save = menu->addAction(tr("Save picture as"), this, &MypicsWidget::saveImageAs);
    menu->addSeparator();
    QAction* closing = menu->addAction(tr("Close"), this, &QWidget::close);
    menu->exec(mapToGlobal(pos));
    for (QAction* action : {copy, original, save, closing})
        delete action;
    menu->deleteLater();
}

void MypicsWidget::CopyImage()
{
    QGuiApplication::clipboard()->setImage(picture, QClipboard::Clipboard);
}

void MypicsWidget::OriginalSize()
{
    setZoom(100, true);
}

void MypicsWidget::saveImageAs()
{
    if (!picturePath.isEmpty())
        savePictureAs(this, picturePath);
}

void MypicsWidget::OnCoutDown()
{
    showZoom = false;
    zoomTimer.stop();
    update();
}
