/*
 * Pictures enter through setFrame, which wraps the pixels, switches between the default panel and
 * the show panel and asks for a repaint; paintEvent then draws into m_drawRect. That rectangle
 * depends on the show mode, the picture size and the widget size, so a change of one of them has
 * to go through updateDrawRect. Choosing a file plays nothing here: it only emits s_playMediaFile.
 * The callbacks in m_services are optional, and each is tested before it is called.
 */
#include "meeting/media/ui/MediaPicFrame.h"

#include "meeting/core/base/ModuleLog.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Only marked for translation here; tr() looks the text up when the dialog opens, so the context
// given must stay the class name.
const char* const kMediaFilter = QT_TRANSLATE_NOOP(
    "MediaPicFrame",
    "Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)");

QLabel* magentaLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: magenta; font-size: 12pt;"));
    return label;
}

} // namespace

MediaPicFrame::MediaPicFrame(QWidget* parent, MediaUiServices services)
    : QWidget(parent), m_services(std::move(services))
{
    qRegisterMetaType<MediaPicFrame::SHOW_MODE>("MediaPicFrame::SHOW_MODE");
    setObjectName(QStringLiteral("mediaPicFrameUI"));
    resize(560, 506);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_defaultFrame = new QFrame(this);
    m_defaultFrame->setObjectName(QStringLiteral("mediaDefaultFrame"));
    m_defaultFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_defaultFrame->setStyleSheet(QStringLiteral(
        "#mediaDefaultFrame {\nbackground: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, "
        "fy:0.5, stop:0 rgba(5, 92, 211, 255), stop:1 rgba(0, 0, 0, 255))\n}"));
    auto* defaultLayout = new QVBoxLayout(m_defaultFrame);
    defaultLayout->setSpacing(6);
    defaultLayout->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_openButton =
        new QPushButton(QIcon(QStringLiteral(":/Res/playBtn.png")), tr("Open file"), m_defaultFrame);
    m_openButton->setObjectName(QStringLiteral("OpenMediaBtn"));
    m_openButton->setFixedSize(150, 50);
    m_openButton->setIconSize(QSize(32, 32));
    m_openButton->setCursor(Qt::PointingHandCursor);
    m_openButton->setStyleSheet(QStringLiteral(
        "#OpenMediaBtn { color: white; border-radius: 3px; background: qlineargradient(x1:0, y1:0, "
        "x2:0, y2:1, stop:0 #4a4a4a, stop:1 #101010); }"));
    buttonRow->addWidget(m_openButton);
    buttonRow->addStretch(1);
    defaultLayout->addLayout(buttonRow);
    // Only the presenter, who may start media, ever sees this panel (the media page shows
    // everybody else its own waiting panel): no "only the presenter" line here.
    defaultLayout->addStretch(1);
    outer->addWidget(m_defaultFrame);

    m_showFrame = new QFrame(this);
    m_showFrame->setObjectName(QStringLiteral("showPicFrame"));
    m_showFrame->setFrameShape(QFrame::NoFrame);
    // This frame lies above the picture that the parent paints, so it must not fill its area with
    // a background.
    m_showFrame->setAttribute(Qt::WA_NoSystemBackground);
    m_showFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* showLayout = new QVBoxLayout(m_showFrame);
    showLayout->setSpacing(6);
    showLayout->setContentsMargins(11, 11, 11, 11);
    auto* statsRow = new QHBoxLayout;
    QLabel* percent = magentaLabel(QStringLiteral("PicPercentLab"), QStringLiteral("100%"), m_showFrame);
    QLabel* hd = magentaLabel(QStringLiteral("MediaHDLab"), QStringLiteral("HD"), m_showFrame);
    statsRow->addWidget(percent);
    statsRow->addWidget(magentaLabel(QStringLiteral("Displayfps"), QString(), m_showFrame));
    statsRow->addStretch(1);
    statsRow->addWidget(hd);
    showLayout->addLayout(statsRow);
    showLayout->addStretch(1);
    outer->addWidget(m_showFrame);

    // Placed by hand at the centre of the frame (resizeEvent).
    m_loading = new QLabel(tr("Loading..."), this);
    m_loading->setObjectName(QStringLiteral("LoadingLab"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setStyleSheet(QStringLiteral("color: yellow; font-size: 12pt; font-family: \"宋体\";"));

    hd->hide();
    percent->hide();
    m_loading->hide();
    // The widget starts idle: the default panel stays and the show panel is hidden. The two share
    // one layout, so a hidden one gives its room to the other.
    m_showFrame->hide();
    // Qt no longer erases the widget before painting, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_openButton, &QPushButton::clicked, this, &MediaPicFrame::slot_doSelectFile);
}

// Fits the picture by width first and by height if that would be too tall, then centres it. In a
// 560 x 506 frame a 1280 x 720 picture becomes 560 x 315 at (0, 95), while a 720 x 1280 one would
// need height 995 and so becomes 284 x 506 at (138, 0). A picture too large for SHOW_ACTUAL_SIZE
// is scaled down the same way; SHOW_SCALING also enlarges small ones. An empty picture gives an
// empty rectangle.
QRect MediaPicFrame::placePicture(SHOW_MODE mode, const QSize& picture, const QSize& frame)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QRect(0, 0, 0, 0);
    const int W = frame.width();
    const int H = frame.height();
    QSize size;
    if (mode == SHOW_ACTUAL_SIZE && W >= pw && H >= ph) {
        size = QSize(pw, ph);
    } else {
        const int h = W * ph / pw;
        size = H < h ? QSize(pw * H / ph, H) : QSize(W, h);
    }
    return QRect((W - size.width()) / 2, (H - size.height()) / 2, size.width(), size.height());
}

void MediaPicFrame::updateDrawRect()
{
    m_drawRect = m_picture.isNull() ? QRect(0, 0, 0, 0) : placePicture(m_mode, m_picture.size(), size());
}

void MediaPicFrame::setShowMode(SHOW_MODE mode)
{
    m_mode = mode;
    updateDrawRect();
    update();
}

void MediaPicFrame::setFrame(const QByteArray& pixels, const QSize& size)
{
    const QSize oldSize = m_picture.size();
    // The image wraps the bytes without copying; the frame keeps them alive.
    m_bytes = pixels;
    // Four bytes per pixel, computed in qsizetype. A buffer shorter than this would be read past
    // its end when drawn, so it gives a null image and the default panel, just like empty pixels.
    const qsizetype needed = qsizetype(size.width()) * size.height() * 4;
    if (pixels.isEmpty() || size.width() <= 0 || size.height() <= 0 || pixels.size() < needed)
        m_picture = QImage();
    else
        m_picture = QImage(reinterpret_cast<const uchar*>(m_bytes.constData()), size.width(), size.height(),
                           size.width() * 4, QImage::Format_ARGB32);
    // With mode and widget unchanged, the rectangle can differ only if the picture size does. A
    // null image has size 0 x 0, so the first picture and the return to idle are caught too.
    if (m_picture.size() != oldSize)
        updateDrawRect();
    setIdle(m_picture.isNull());
    update();
}

void MediaPicFrame::setIdle(bool idle)
{
    m_defaultFrame->setVisible(idle);
    m_showFrame->setVisible(!idle);
}

bool MediaPicFrame::isIdle() const
{
    // Asks for the panel's own hidden flag, because isVisible() would also be false while a parent
    // window is hidden.
    return !m_defaultFrame->isHidden();
}

void MediaPicFrame::setLoadingVisible(bool visible)
{
    m_loading->setVisible(visible);
    // The label overlaps both panels without being in the layout, so it has to be on top of its
    // siblings.
    if (visible)
        m_loading->raise();
}

void MediaPicFrame::showPaused()
{
    m_loading->setText(tr("Paused"));
    // The style sheet's font counts only once the label is polished.
    m_loading->ensurePolished();
    // The size must follow the new text before the label is centred, since no layout does either.
    m_loading->adjustSize();
    m_loading->move((width() - m_loading->width()) / 2, (height() - m_loading->height()) / 2);
    setLoadingVisible(true);
}

void MediaPicFrame::slot_speedStatic(VideoStreamStatic) {}

void MediaPicFrame::slot_doSelectFile()
{
    if (!m_services.chooseFile)
        return;
    const QString dir = m_services.lastDir ? m_services.lastDir() : QString();
    zlog::Media.info("media file dialog opens");
    const QString path = m_services.chooseFile(tr("Open the media file"), dir, tr(kMediaFilter));
    // An empty path means that the dialog was cancelled; the remembered folder then stays as it
    // was.
    if (path.isEmpty())
        return;
    if (m_services.setLastDir)
        m_services.setLastDir(QFileInfo(path).absoluteDir().canonicalPath());
    emit s_playMediaFile(path);
}

void MediaPicFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRegion outside(rect());
    // Black goes only around the picture, so the picture's area is painted once. With an empty
    // rectangle the whole widget turns black.
    outside -= QRegion(m_drawRect);
    painter.setClipRegion(outside);
    painter.fillRect(rect(), Qt::black);
    painter.setClipping(false);
    if (!m_drawRect.isEmpty() && !m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_drawRect, m_picture);
    }
}

void MediaPicFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_loading->ensurePolished();
    m_loading->adjustSize();
    // Centred again on each resize, also while hidden, so the label is in place when it is next
    // shown.
    m_loading->move((width() - m_loading->width()) / 2, (height() - m_loading->height()) / 2);
    updateDrawRect();
}
