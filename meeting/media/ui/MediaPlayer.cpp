/*
 * Keeps one path, m_currentPath, as the file to play and starts it either at once, in playFile, or
 * after the running playback has ended, through slot_playMedia and its polling timer. The media
 * state is asked from the module at each decision and not stored here; without a module it reads
 * as idle. Announced pictures arrive in slot_memberMediaData, which feeds the frame and the bar,
 * while onMediaStateChanged has to be called from outside when playback starts, pauses or stops. A
 * second timer tells a single click from a double one.
 */
#include "meeting/media/ui/MediaPlayer.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/ui/MediaPlayList.h"
#include "meeting/media/ui/MediaToolBar.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

MediaPlayer::MediaPlayer(QWidget* parent, MediaUiServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("mediaPlayer"));
    qRegisterMetaType<MediaPicFrame::SHOW_MODE>("MediaPicFrame::SHOW_MODE");
    resize(637, 529);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_leftPage = new QWidget(this);
    m_leftPage->setObjectName(QStringLiteral("leftPage"));
    auto* left = new QVBoxLayout(m_leftPage);
    left->setSpacing(0);
    left->setContentsMargins(0, 0, 0, 0);
    m_picFrame = new MediaPicFrame(m_leftPage, m_services);
    m_picFrame->setObjectName(QStringLiteral("mediaPicFrame"));
    m_picFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_toolBar = new MediaToolBar(m_leftPage, m_services);
    m_toolBar->setMinimumHeight(40);
    m_toolBar->setMaximumHeight(90);
    left->addWidget(m_picFrame);
    left->addWidget(m_toolBar);
    layout->addWidget(m_leftPage);
    m_playList = new MediaPlayList(this, m_services);
    m_playList->setObjectName(QStringLiteral("playList"));
    m_playList->setMinimumWidth(240);
    layout->addWidget(m_playList);
    // The bar keeps its own flag for the list, false at first like this one. The two have to start
    // alike, or the first click on the list button would change nothing.
    m_playList->hide();
    m_listShown = false;

    connect(m_toolBar, &MediaToolBar::s_setShowMode, this, &MediaPlayer::slot_setShowMode);
    connect(m_toolBar, &MediaToolBar::s_stopPlayMedia, this, &MediaPlayer::slot_stopPlayMedia);
    connect(m_toolBar, &MediaToolBar::s_startPlayMedia, this, &MediaPlayer::slot_startPlayMedia);
    connect(m_toolBar, &MediaToolBar::s_pauseMedia, this, &MediaPlayer::slot_pauseMedia);
    connect(m_toolBar, &MediaToolBar::s_showPlayList, this, &MediaPlayer::slot_showPlayList);
    connect(m_picFrame, &MediaPicFrame::s_playMediaFile, this, &MediaPlayer::slot_playMedia);
    connect(m_playList, &MediaPlayList::s_itemDoubleClicked, this, &MediaPlayer::slot_playMedia);
    // Neither timer is single shot, so each slot has to stop its own timer or it would run again
    // at the next interval.
    connect(&m_playTimer, &QTimer::timeout, this, &MediaPlayer::slot_playItemMedia);
    connect(&m_clickTimer, &QTimer::timeout, this, &MediaPlayer::slot_MouseClickPauseMedia);
    if (MediaMgr* m = media()) {
        connect(m, &MediaMgr::s_mediaOpened, this, &MediaPlayer::slot_mediaOpened, Qt::UniqueConnection);
        connect(m, &MediaMgr::s_speedStatic, m_picFrame, &MediaPicFrame::slot_speedStatic);
        connect(m, &MediaMgr::s_memberMediaData, this, &MediaPlayer::slot_memberMediaData);
    }
    refreshControls();
}

MediaMgr* MediaPlayer::media() const
{
    return m_services.media ? m_services.media() : nullptr;
}

Conference::MEDIA_STATE MediaPlayer::state() const
{
    MediaMgr* m = media();
    Conference::MediaInfo* info = m ? m->getMediaState() : nullptr;
    return info ? info->state : Conference::MEDIA_IDLE;
}

bool MediaPlayer::isPresenter() const
{
    return m_services.isPresenter && m_services.isPresenter();
}

void MediaPlayer::showFor(bool visible)
{
    m_picFrame->setIdle(state() == Conference::MEDIA_IDLE);
    setVisible(visible);
}

// Does not look at the media state: a file chosen during a playback has to come through
// slot_playMedia, which waits for idle first. An empty path, as before the first choice, changes
// nothing, not even m_currentPath.
void MediaPlayer::playFile(const QString& path)
{
    if (path.isEmpty())
        return;
    m_currentPath = path;
    zlog::Media.info("play media file %s", qUtf8Printable(path));
    if (MediaMgr* m = media())
        m->startPlayMedia(path);
    m_playList->addItem(path);
    m_playList->markCurrent(path);
}

QString MediaPlayer::nextItem() const
{
    return m_playList->nextItem(m_currentPath);
}

// Asks the module to close what is playing and leaves the start to the timer, so it does not rely
// on the state being idle as soon as closeMedia returns. Choosing another file during the wait
// replaces the path and starts the time limit anew, so only the last choice is played.
void MediaPlayer::slot_playMedia(QString name)
{
    if (state() != Conference::MEDIA_IDLE)
        if (MediaMgr* m = media())
            m->closeMedia();
    m_currentPath = name;
    m_waitStartedMs = QDateTime::currentMSecsSinceEpoch();
    m_playTimer.start(10);
}

void MediaPlayer::slot_playItemMedia()
{
    if (state() == Conference::MEDIA_IDLE) {
        // Stopped before playFile, so that no later tick can start the same file again.
        m_playTimer.stop();
        playFile(m_currentPath);
        return;
    }
    // A stop the module refused (another member's playback, which only the server ends)
    // would leave the choice waiting for ever.
    if (QDateTime::currentMSecsSinceEpoch() - m_waitStartedMs < kIdleWaitMs)
        return;
    // A check after 4990 ms still returns above, one after 5000 ms gives up here. m_currentPath
    // keeps the file, so the play button can still start it later.
    m_playTimer.stop();
    zlog::Media.warning("media still busy after %d ms, %s not started", kIdleWaitMs,
                        qUtf8Printable(m_currentPath));
    if (m_services.systemMessage)
        m_services.systemMessage(tr("Another media sharing is still going on, \"%1\" was not started.")
                                     .arg(QFileInfo(m_currentPath).fileName()));
}

void MediaPlayer::slot_startPlayMedia()
{
    playFile(m_currentPath);
}

void MediaPlayer::slot_stopPlayMedia()
{
    if (MediaMgr* m = media())
        m->closeMedia();
}

void MediaPlayer::slot_pauseMedia(bool bPause)
{
    if (MediaMgr* m = media())
        m->pausePlayMedia(bPause);
}

void MediaPlayer::slot_setShowMode(MediaPicFrame::SHOW_MODE mode)
{
    m_picFrame->setShowMode(mode);
}

void MediaPlayer::slot_showPlayList(bool show)
{
    m_listShown = show;
    m_playList->setVisible(show);
}

void MediaPlayer::slot_mediaOpened(long total, QSize picSize)
{
    m_toolBar->setDuration(int(total / 1000));
    m_toolBar->setVideoSize(picSize);
}

void MediaPlayer::slot_memberMediaData(short id)
{
    switch (state()) {
    case Conference::MEDIA_PAUSED:
        m_picFrame->showPaused();
        return;
    case Conference::MEDIA_PLAYING:
        break;
    // An announcement that arrives after the stop is dropped here, so it cannot put a picture back
    // into the cleared frame.
    default:
        return;
    }
    MediaMgr* m = media();
    MediaFrame frame;
    if (!m || !m->getMediaFrame(id, frame))
        return;
    const QSize size(int(frame.width), int(frame.height));
    m_toolBar->setPosition(frame.pts / 1000);
    m_picFrame->setFrame(frame.data, size);
    if (!m_pictureShown) {
        m_pictureShown = true;
        zlog::Media.info("media picture %dx%d of %d shown", size.width(), size.height(), int(id));
    }
    // Only a picture from another terminal moves the bar's definition level; the own picture
    // leaves the level as it was chosen.
    const short own = m_services.myTermId ? m_services.myTermId() : short(0);
    if (id != own)
        m_toolBar->followPictureSize(size);
}

void MediaPlayer::onMediaStateChanged()
{
    switch (state()) {
    case Conference::MEDIA_PLAYING:
        m_picFrame->setLoadingVisible(false);
        break;
    case Conference::MEDIA_PAUSED:
        m_picFrame->showPaused();
        break;
    default:
        // An empty picture of size zero clears the frame, and resetting the flag lets the first
        // picture of the next playback be logged again.
        m_picFrame->setFrame(QByteArray(), QSize(0, 0));
        m_pictureShown = false;
        break;
    }
    refreshControls();
}

void MediaPlayer::refreshControls()
{
    const bool presenter = isPresenter();
    // m_listShown holds what was asked for, not what is visible: a presenter who loses the role no
    // longer sees the list, but gets it back with the role without another click.
    m_playList->setVisible(m_listShown && presenter);
    m_toolBar->setPresenterMode(presenter);
    m_toolBar->setMediaState(state());
}

void MediaPlayer::setFullScreen(bool full)
{
    m_toolBar->setFullScreen(full);
}

void MediaPlayer::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!isPresenter() || !(event->buttons() & Qt::LeftButton))
        return;
    // The event position is relative to the whole player, so it is converted first; a press on the
    // bar or the list does not count.
    const QPoint inFrame = m_picFrame->mapFrom(this, event->position().toPoint());
    if (!m_picFrame->rect().contains(inFrame))
        return;
    const int ms = m_services.doubleClickMs ? m_services.doubleClickMs() : 400;
    // A double click also begins with a press, so the pause waits for the double-click time, 400
    // ms if no service supplies it. mouseDoubleClickEvent stops the timer before it can fire.
    m_clickTimer.start(ms);
}

void MediaPlayer::slot_MouseClickPauseMedia()
{
    m_clickTimer.stop();
    MediaMgr* m = media();
    if (!m)
        return;
    const Conference::MEDIA_STATE s = state();
    zlog::Media.info("click on the picture, state %d", int(s));
    if (s == Conference::MEDIA_PLAYING)
        m->pausePlayMedia(true);
    else if (s == Conference::MEDIA_PAUSED)
        m->pausePlayMedia(false);
}

// Does not call the base handler: QWidget's default passes a double click on to mousePressEvent,
// which would start the click timer again and pause the media as well.
void MediaPlayer::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_clickTimer.stop();
    if (event->button() == Qt::LeftButton)
        m_toolBar->changeFullScreenState();
}
