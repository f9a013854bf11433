/*
 * Runs one file's playback on a thread the object owns and moves itself to. Requests arrive as
 * signals, and the slots run on that thread, driven by a decode timer and a show timer. Each
 * decode pass tops up the picture and sound queues; once both are ready, sound is attached and the
 * show timer starts announcing pictures. Consumers choose pictures by the shared m_clock, which
 * the show timer advances for films without sound. Stopping releases the file and ends the thread,
 * which is started only in the constructor, so playing another file takes a new object.
 */
#include "meeting/media/KFileDecoders.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <exception>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Counts from the first call, so only differences between two readings mean anything.
int64_t monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

// Outside any namespace, as the resource initialiser requires.
static bool initMediaResourcesOnce()
{
    Q_INIT_RESOURCE(media_res);
    return true;
}

// The static local makes the registration run once, however many decoders are created.
static void initMediaResources()
{
    static const bool done = initMediaResourcesOnce();
    (void)done;
}

void KFileDecoders::PacketFree::operator()(AVPacket* p) const
{
    av_packet_free(&p);
}

KFileDecoders::KFileDecoders(FileDecoderOptions options)
    : m_options(std::move(options)), m_homeThread(QThread::currentThread()), m_decodeTimer(new QTimer),
      m_showTimer(new QTimer)
{
    initMediaResources();
    // Queued signals can carry these enums between threads only once they are registered.
    qRegisterMetaType<Conference::MEDIA_STATE>("Conference::MEDIA_STATE");
    qRegisterMetaType<MediaMgr::STOP_REASON>("MediaMgr::STOP_REASON");
    m_swr = swr_alloc();
    CAppDataSaveFile* store = m_options.settings ? m_options.settings : getAppDataSaveFile();
    m_verbose = store->getInt(AppData::logVideoInfo, 0) != 0;
    m_decodeTimer->setTimerType(Qt::PreciseTimer);
    m_showTimer->setTimerType(Qt::PreciseTimer);
    m_thread.setObjectName(QStringLiteral("FileDecoder"));
    moveToThread(&m_thread);
    // The timers have no parent, so they do not follow the object and are moved, and later
    // deleted, separately.
    m_decodeTimer->moveToThread(&m_thread);
    m_showTimer->moveToThread(&m_thread);
    connect(m_decodeTimer, &QTimer::timeout, this, &KFileDecoders::slot_decodeMedia);
    connect(m_showTimer, &QTimer::timeout, this, &KFileDecoders::slot_ShowMeidaPic);
    // Queued even though slot_initMediaFileInfo emits on this same thread: a direct call could
    // stop the file inside that slot, which would then start the decode timer again.
    connect(this, &KFileDecoders::s_decodeMedia, this, &KFileDecoders::slot_decodeMedia,
            Qt::QueuedConnection);
    connect(this, &KFileDecoders::s_initMediaFileInfo, this, &KFileDecoders::slot_initMediaFileInfo);
    connect(this, &KFileDecoders::s_pauseMedia, this, &KFileDecoders::slot_pauseMedia);
    connect(this, &KFileDecoders::s_resumMedia, this, &KFileDecoders::slot_resumMedia);
    connect(this, &KFileDecoders::s_stopMedia, this, &KFileDecoders::slot_stopMedia);
    connect(this, &KFileDecoders::s_setPlayPos, this, &KFileDecoders::slot_setPlayPos);
    // Back home when the thread ends, so the owner may delete the object from its thread.
    connect(
        &m_thread, &QThread::finished, this,
        [this] {
            // Runs directly on the ending thread, because timers can be stopped and objects moved
            // away only from the thread they live in.
            m_decodeTimer->stop();
            m_showTimer->stop();
            m_decodeTimer->moveToThread(m_homeThread);
            m_showTimer->moveToThread(m_homeThread);
            moveToThread(m_homeThread);
        },
        Qt::DirectConnection);
    m_thread.start(QThread::HighestPriority);
}

KFileDecoders::~KFileDecoders()
{
    // Waited for even when it no longer counts as running: a stop ends the thread from
    // inside, and while it finishes its last handler still stops the timers deleted below.
    m_abort.store(true);
    m_thread.quit();
    m_thread.wait();
    if (m_attached && m_options.attachAudio)
        m_options.attachAudio(nullptr);
    m_attached = false;
    releaseFile();
    m_state.store(Conference::MEDIA_IDLE);
    if (m_swr)
        swr_free(&m_swr);
    delete m_decodeTimer;
    delete m_showTimer;
}

int64_t KFileDecoders::wallNow() const
{
    return m_options.wallMs ? m_options.wallMs() : monotonicMs();
}

// Converts from the stream's time base: 180000 at 1/90000 is 2000 ms. An unknown stamp gives 0.
int64_t KFileDecoders::toMs(int64_t value, int streamIndex) const
{
    if (!m_format || streamIndex < 0 || value == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(value, m_format->streams[streamIndex]->time_base, AVRational{1, 1000});
}

// Translates here, at run time, the texts callers only marked for translation. The file is
// released on return, so callers must leave at once.
void KFileDecoders::fail(const char* userText)
{
    stopDecoderData(MediaMgr::STOP_ERROR, tr(userText));
}

void KFileDecoders::slot_decodeMedia()
{
    if (m_state.load() != Conference::MEDIA_PLAYING)
        return;
    int v = 0;
    int a = 0;
    if (m_videoIndex >= 0) {
        v = fillVideo(5, m_cover ? 1 : 2);
        // Below -1 fillVideo has already stopped the playback; going on would work on a released
        // file. Plain -1 only means the pictures have ended.
        if (v < -1)
            return;
    }
    if (m_audioIndex >= 0) {
        a = fillAudio(60);
        if (a < -1)
            return;
    }
    if (!m_started && v >= 0 && a >= 0) {
        m_started = true;
        if (m_audioIndex >= 0 && m_options.attachAudio) {
            m_options.attachAudio(this);
            m_attached = true;
        }
        // The decode timer restarts with the show timer: both come due together, so the
        // thread wakes once a tick for both, not twice.
        m_showTimer->start(kTickMs);
        m_decodeTimer->start(kTickMs);
        // The clock starts counting from here, so time spent opening and filling the queues is not
        // added to it.
        m_lastTick = wallNow();
    } else if ((m_audioIndex < 0 && v < 0) || a < 0) {
        // With sound, the end of the sound decides: v = -1 with a = 0 plays on. Only a file
        // without sound ends with its pictures.
        stopDecoderData(MediaMgr::STOP_FINISHED, QStringLiteral("MEDIA_FINI"));
    }
}

void KFileDecoders::slot_ShowMeidaPic()
{
    if (m_clock.load() < m_lastRgbPts.load())
        return;
    if (m_videoIndex >= 0 && m_audioIndex < 0) {
        const int64_t now = wallNow();
        // Adds the time really elapsed, so a late tick does not slow the film: from 1000 to 1045
        // adds 45 ms. A time source that steps back adds nothing.
        m_clock.store(m_clock.load() + std::max<int64_t>(0, now - m_lastTick));
        m_lastTick = now;
    }
    emit s_meidaPicReady();
}

void KFileDecoders::slot_pauseMedia()
{
    if (m_state.load() == Conference::MEDIA_IDLE)
        return;
    zlog::Media.info("media play paused!");
    // The timers keep running; slot_decodeMedia and takeFrame return early while the state is not
    // playing.
    m_state.store(Conference::MEDIA_PAUSED);
}

void KFileDecoders::slot_resumMedia()
{
    if (m_state.load() == Conference::MEDIA_PAUSED) {
        m_state.store(Conference::MEDIA_PLAYING);
        zlog::Media.info("media play resumed!");
    } else {
        zlog::Media.warning("media resum failed! curstate:%d", m_state.load());
    }
}

void KFileDecoders::slot_stopMedia()
{
    if (m_state.load() == Conference::MEDIA_IDLE && !m_format) {
        // Nothing opened (or already stopped): the thread still has to end.
        m_thread.quit();
        return;
    }
    zlog::Media.info("media play stop!");
    stopDecoderData(MediaMgr::STOP_NORMAL, QStringLiteral("MEDIA_STOP"));
}

// Must run on the decoder's thread, which owns the timers. Sound is detached before its blocks are
// cleared, and the state is idle before s_mediaClosed tells receivers. The quit only takes effect
// once control returns to the event loop.
void KFileDecoders::stopDecoderData(MediaMgr::STOP_REASON reason, const QString& desc)
{
    zlog::Media.info("stopDecoderData(%d, %s)...", int(reason), desc.toUtf8().constData());
    m_decodeTimer->stop();
    m_showTimer->stop();
    if (m_attached && m_options.attachAudio)
        m_options.attachAudio(nullptr);
    m_attached = false;
    releaseFile();
    m_state.store(Conference::MEDIA_IDLE);
    emit s_mediaClosed(reason, desc);
    m_thread.quit();
    zlog::Media.info("stopDecoderData...finished!");
}
