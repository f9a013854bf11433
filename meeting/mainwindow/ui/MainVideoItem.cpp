/*
 * Shows the meeting's main video in the right bar and lets it float in its own window. The video
 * widget is borrowed from KVideoUiControl, or replaced by a black tile if there is none, and the
 * same widget is resized and moved between bar and window. Login decides whether the item exists
 * for this meeting, and OnUpdateUI works out the visibility from the current state whenever one of
 * its inputs changes. Closing the window over the floating bar plays a shrinking picture of the
 * video.
 */
#include "meeting/mainwindow/ui/MainVideoItem.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/mainwindow/ui/QFloatVideoDlg.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/GeometryAnimation.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/RightBarPopWindow.h"
#include "platform/TextHelpers.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFloatBarVideo = 8;
constexpr int kFloatVideoWidth = 288;

// The video control decides the height when it exists. Otherwise the ratio is 1.6 to 1, so the
// floating width of 288 gives 288x180.
QSize mainVideoSizeForWidth(int width)
{
    if (KVideoUiControl* videoUi = KVideoUiControl::instance())
        return videoUi->mainVideoSizeForWidth(width);
    return QSize(width, static_cast<int>(width / 1.6));
}

} // namespace

MainVideoItem::MainVideoItem(int itemId, QWidget* parent) : RightBarItem(itemId, parent)
{
    setObjectName("mainVideoPage");
    initUi();
}

MainVideoItem::~MainVideoItem()
{
    KFloatBar* bar = KFloatBar::instance();
    // Login may already have removed the entry, or another item may hold the id, so only this
    // item's own button is taken off the bar.
    if (bar->itemWidget(kFloatBarVideo) == m_floatBarVideo)
        bar->removeItem(kFloatBarVideo);
    delete m_floatBarVideo;
    // The video windows own the main video: give it back instead of deleting it.
    if (m_mainVideo && KVideoUiControl::instance() &&
        m_mainVideo == KVideoUiControl::instance()->mainVideo()) {
        // Detaching must happen here, because the base destructor deletes the remaining children.
        // The black tile fails the test above and is deleted that way.
        m_mainVideo->hide();
        m_mainVideo->setParent(nullptr);
    }
}

void MainVideoItem::initUi()
{
    connect(this, &RightBarItem::s_FloatChanged, this, &MainVideoItem::OnUpdateUI);
    if (QWidget* main = rightBarMainWidget())
        if (main->metaObject()->indexOfSignal("s_AppStart2Quit()") >= 0)
            connect(main, SIGNAL(s_AppStart2Quit()), this, SLOT(slot_AppStart2Quit()));
    if (auto* login = dynamic_cast<CLoginMgr*>(ModuleRegistry::instance().model(MODULE_LOGIN)))
        connect(login, &CLoginMgr::s_loginSuccess, this, &MainVideoItem::slot_loginSuccess);

    m_title = new QLabel(titleWidget());
    m_title->setObjectName("mainVideoTitle");
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    titleLayout()->insertSpacing(0, 6);
    titleLayout()->insertWidget(1, m_title);

    KVideoUiControl* videoUi = KVideoUiControl::instance();
    m_mainVideo = videoUi ? videoUi->mainVideo() : nullptr;
    if (!m_mainVideo) {
        // An empty tile keeps the item's place until the video windows lend theirs.
        m_mainVideo = new QWidget(this);
        m_mainVideo->setObjectName("PlaceholderMainVideo");
        m_mainVideo->setAutoFillBackground(true);
        QPalette palette = m_mainVideo->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_mainVideo->setPalette(palette);
    }
    m_mainVideo->setParent(this);
    // The size comes from the bar's width and is fixed, so it has to be set again each time the
    // video changes place or shape.
    m_mainVideo->setFixedSize(barVideoSize());
    pageLayout()->addWidget(m_mainVideo);
    if (videoUi) {
        videoUi->watchMainVideo(
            this, [this] { OnMainVideoShowTypeChanged(); }, [this] { slot_mainVideoContextChange(); });
        videoUi->watchVideoPage(this, [this](bool) { OnUpdateUI(); });
    }
    if (VideoMgr* video = videoModule())
        connect(video, &VideoMgr::s_allowVideoWall, this,
                [this](bool allow, short) { slot_allowVideoWall(allow); });

    m_floatBarVideo = new QToolButton;
    m_floatBarVideo->setObjectName("floatBarVideo");
    m_floatBarVideo->setFocusPolicy(Qt::NoFocus);
    m_floatBarVideo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_floatBarVideo->setFixedWidth(100);
    m_floatBarVideo->setText(tr("Main Video"));
    KFloatBar::instance()->addItem(kFloatBarVideo, m_floatBarVideo, false);
    KFloatBar::instance()->setItemVisible(kFloatBarVideo, false);
    connect(m_floatBarVideo, &QToolButton::clicked, this, &MainVideoItem::OnFullBar_PopMainVideo);

    dropDownChanged(true);
    // The title needs a first text now; later changes of the video's context arrive through the
    // watcher registered above.
    slot_mainVideoContextChange();
}

QSize MainVideoItem::barVideoSize() const
{
    return mainVideoSizeForWidth(rightBarWidth());
}

QSize MainVideoItem::floatVideoSize() const
{
    return mainVideoSizeForWidth(kFloatVideoWidth);
}

bool MainVideoItem::showsVideo(const QString& property, bool adInsteadOfVideo)
{
    // An advertisement shown in place of the video keeps the item even when the meeting property
    // is false. True is passed to strToBool as the fallback value.
    return strToBool(property, true) || adInsteadOfVideo;
}

void MainVideoItem::slot_mainVideoContextChange()
{
    QString text = tr("Main video");
    const QString caption =
        KVideoUiControl::instance() ? KVideoUiControl::instance()->mainVideoCaption() : QString();
    if (!caption.isEmpty())
        text += ": " + caption;
    m_title->setText(text);
}

void MainVideoItem::slot_loginSuccess()
{
    auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER));
    // Without a member module the property is an empty string, which showsVideo then judges like
    // any other value.
    const QString property = members ? members->getMeetingProperty("video") : QString();
    VideoMgr* video = videoModule();
    const bool shown = showsVideo(property, video && video->showAdInsteadOfVideo());
    setItemHidden(!shown);
    if (shown) {
        // An earlier login may have removed the button, so it is put back if missing. The
        // comparison keeps a button that is already on the bar from being added twice.
        if (KFloatBar::instance()->itemWidget(kFloatBarVideo) != m_floatBarVideo)
            KFloatBar::instance()->addItem(kFloatBarVideo, m_floatBarVideo, false);
    } else {
        KFloatBar::instance()->removeItem(kFloatBarVideo);
    }
    // This must follow setItemHidden, because OnUpdateUI reads isItemHidden().
    OnUpdateUI();
}

void MainVideoItem::OnUpdateUI()
{
    VideoMgr* video = videoModule();
    // An allowed video wall hides the item only while the video page is current; on another page
    // the main video stays in the bar.
    const bool wallOverVideoPage = video && video->isVideoWallAllowed() && KVideoUiControl::instance() &&
                                   KVideoUiControl::instance()->isVideoPageCurrent();
    setVisible(!(wallOverVideoPage || isFloating() || isItemHidden()));
}

void MainVideoItem::slot_allowVideoWall(bool)
{
    // The signal's value is ignored: OnUpdateUI asks the video module itself, so what counts is
    // its state at the time of this call.
    OnUpdateUI();
}

void MainVideoItem::OnMainVideoShowTypeChanged()
{
    if (!m_mainVideo)
        return;
    // While floating, the video and its window take the new size together and the bar's height is
    // left alone. Docked, the item's height must follow the video.
    if (isFloating()) {
        const QSize size = floatVideoSize();
        m_mainVideo->setFixedSize(size);
        if (m_videoDlg)
            m_videoDlg->setVideoSize(size);
        return;
    }
    m_mainVideo->setFixedSize(barVideoSize());
    updateHeight();
}

QWidget* MainVideoItem::createFloatDlg(QWidget* parent)
{
    auto* window = new QFloatVideoDlg(parent);
    m_videoDlg = window;
    connect(window, &QFloatVideoDlg::s_closeVideo, this, &MainVideoItem::OnFloatCloseBtnClicked);
    window->attachContent(m_mainVideo);
    const QSize size = floatVideoSize();
    if (m_mainVideo) {
        m_mainVideo->setFixedSize(size);
        window->setVideoSize(size);
        m_mainVideo->show();
    }
    // The filter is installed only if a full-screen widget exists when the window is made, so that
    // QFullScreen also sees the events of this separate window.
    if (QFullScreen::instance()->fullScreenWidget())
        window->installEventFilter(QFullScreen::instance());
    return window;
}

QRect MainVideoItem::defaultFloatGeometry() const
{
    const QRect a = screenRect(true);
    // On an area from 0 to 1919 the window starts at x 1601 and, being 288 wide, ends at 1888,
    // which leaves 31 pixels on the right.
    return QRect(QPoint(a.right() - 318, a.top() + 60), floatVideoSize());
}

void MainVideoItem::dockContent()
{
    RightBarItem::dockContent();
    if (!m_mainVideo)
        return;
    takeBackContent(m_mainVideo);
    // The video still has its floating size here. It gets the bar size before updateHeight, so the
    // item is measured with the docked video.
    m_mainVideo->setFixedSize(barVideoSize());
    updateHeight();
}

void MainVideoItem::OnFullBar_PopMainVideo()
{
    toggleOverFloatBar();
}

void MainVideoItem::OnFloatCloseBtnClicked()
{
    KFloatBar* bar = KFloatBar::instance();
    // With no visible bar button there is no place to shrink into, and with no video nothing to
    // picture, so the window closes without the animation.
    if (!m_floatBarVideo->isVisible() || !m_mainVideo) {
        closeFloatDlg();
        return;
    }
    // The bar is told to slide before its button's rectangle is read as the end of the animation.
    bar->slideTo(true);
    const QRect start(m_mainVideo->mapToGlobal(QPoint(0, 0)), m_mainVideo->size());
    const QRect end = bar->itemGlobalRect(kFloatBarVideo);
    QPixmap picture(m_mainVideo->size());
    // Position and picture are taken while the video is still in the window, since closing moves
    // it away.
    m_mainVideo->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    auto* snapshot = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    snapshot->setObjectName("mainVideoFoldSnapshot");
    snapshot->hide();
    snapshot->setGeometry(start);
    auto* layout = new QHBoxLayout(snapshot);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(snapshot);
    // Scaling lets the picture shrink with the window during the animation instead of being cut
    // off.
    label->setScaledContents(true);
    label->setPixmap(picture);
    layout->addWidget(label);
    snapshot->show();
    // Painting at once puts the picture on screen before the real window closes, so no gap shows
    // between them.
    snapshot->repaint();
    closeFloatDlg();
    // The snapshot has no parent to delete it, so the end of the 300 ms animation calls its
    // deleteLater().
    animateGeometry(snapshot, start, end, 300, QEasingCurve(QEasingCurve::InOutQuad), snapshot,
                    SLOT(deleteLater()));
}

void MainVideoItem::slot_BusinessChanged() {}

void MainVideoItem::slot_AppStart2Quit()
{
    closeFloatDlg();
}
