/*
 * Records grabbed pictures and mixed sound into one file, with the object itself living on its own
 * thread so that its signals reach its slots there. The order of calls is initRecord, startRecord,
 * then stopRecord, and waitRecordEnd before the next initRecord. Sound is the clock: arriving
 * audio frames advance the file's audio time, and each timer tick skips, repeats or grabs pictures
 * to keep the video next to it. The state, guarded by its own lock, is what the voice threads and
 * the slots check before they touch the recording.
 */
#include "meeting/screenshare/record/MeetRecordImpl.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/CScreenInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {

constexpr double kMaxSeconds = 8 * 3600;
// With this much free space or less, a failed write is reported as a possible disk space problem.
constexpr int kFreeSpaceMiB = 9;

// Free space for the user on the file system of path, in MiB; 0 when unknown.
int64_t freeSpaceMiB(const QString& path)
{
    struct statvfs info {};
    // The directory is asked, not the file, so the path itself need not exist.
    const QByteArray dir = QFileInfo(path).absolutePath().toUtf8();
    if (statvfs(dir.constData(), &info) != 0) {
        zlog::MRecord.warning("get drive space info from:'%s' failed!", dir.constData());
        return 0;
    }
    // 5120 free blocks of 4096 bytes give 20 MiB.
    return int64_t(info.f_bavail) * int64_t(info.f_frsize) / (1024 * 1024);
}

} // namespace

MeetRecordImpl::MeetRecordImpl()
{
    // A queued connection can carry the state only if its type is registered.
    qRegisterMetaType<MeetRecord::RECORD_STATE>("MeetRecord::RECORD_STATE");
    // The automatic type is decided at each emit: queued from another thread, a direct call on the
    // recorder's own.
    const auto unique = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    connect(this, &MeetRecordImpl::s_StartRecording, this, &MeetRecordImpl::slot_StartRecording, unique);
    connect(this, &MeetRecordImpl::s_SetPause, this, &MeetRecordImpl::slot_SetPause, unique);
    connect(this, &MeetRecordImpl::s_SetScreenShare, this, &MeetRecordImpl::slot_SetScreenShare, unique);
    connect(this, &MeetRecordImpl::s_AppendInsertedSequence, this,
            &MeetRecordImpl::slot_AppendInsertedSequence, unique);
    connect(this, &MeetRecordImpl::s_AppendAudioData, this, &MeetRecordImpl::slot_AppendAudioData, unique);
    connect(&m_captureTimer, &QTimer::timeout, this, &MeetRecordImpl::slot_time2CatchScren, unique);
    // Named for the system's thread lists.
    m_thread.setObjectName("MeetRecord");
    moveToThread(&m_thread);
    // The timer is a member and not a child object, so it does not move along with the recorder.
    // It has to be started and stopped on this thread, which is why only the slots and
    // stopOnThread do so.
    m_captureTimer.moveToThread(&m_thread);
}

MeetRecordImpl::~MeetRecordImpl()
{
    if (m_thread.isRunning()) {
        // The thread uses the members, so they must outlive it: ask it to end ahead of queued
        // work, then wait.
        stopRecord(true);
        m_thread.wait();
    }
}

MeetRecord* MeetRecordImpl::instance()
{
    // Kept until the process ends: the voice engine's threads hand it audio.
    static MeetRecordImpl* recorder = new MeetRecordImpl();
    return recorder;
}

MeetRecord::RECORD_STATE MeetRecordImpl::getRecordState()
{
    QMutexLocker lock(&m_stateLock);
    return m_state;
}

void MeetRecordImpl::setState(RECORD_STATE state)
{
    {
        QMutexLocker lock(&m_stateLock);
        if (m_state == state)
            return;
        m_state = state;
    }
    // Emitted after the lock is released: a directly connected receiver that calls getRecordState
    // would otherwise deadlock.
    emit s_recordStateChanged(state);
}

bool MeetRecordImpl::initRecord(const MeetRecordParam& param)
{
    // Idle alone is not enough, because stopOnThread reports it shortly before the thread ends.
    if (getRecordState() != RS_IDLE || m_thread.isRunning())
        return false;
    if (!m_grabber) {
        m_grabber = std::make_unique<CScreenInfo>();
        m_grabber->SelectMonitor(param.screenIndex);
        m_grabber->SetDrawCursor(true);
        // Each picture is scaled into the canvas straight from where it was grabbed.
        m_grabber->SetGrabInPlace(true);
    }
    m_param = param;
    // Needs m_param in place, as it reads the process id from there. It also applies a screen
    // share flag that was set before the grabber existed.
    retarget();
    // Accepts 1 to 15 pictures per second, which also keeps the divisions by the rate valid.
    if (param.frameRate <= 0 || param.frameRate >= 16) {
        zlog::MRecord.error("Start meeting record failed, (_frameRate=%d)", param.frameRate);
        return false;
    }
    if (param.resolution.isEmpty()) {
        zlog::MRecord.error("Start meeting record failed, (Resolution=%dx%d)", param.resolution.width(),
                            param.resolution.height());
        return false;
    }
    if (!m_muxer.open(param.path + ".recording", param.frameRate, param.bitRate, param.resolution)) {
        zlog::MRecord.error("Start meeting record failed!");
        return false;
    }
    m_frameDuration = 1.0 / param.frameRate;
    m_fileSize = m_muxer.outputSize();
    m_audioSeconds = 0;
    m_maxLengthReached = false;
    m_thread.start(QThread::InheritPriority);
    m_canvas = QImage(param.resolution, QImage::Format_RGB32);
    // Opaque black, shown if sound runs ahead before the first grab.
    m_canvas.fill(0xFF000000u);
    // startRecord refuses until this state is set, so no tick runs before the canvas exists.
    setState(RS_INIT);
    zlog::MRecord.info("meeting record init, path:%s", param.path.toUtf8().constData());
    return true;
}

void MeetRecordImpl::retarget()
{
    if (!m_grabber)
        return;
    // The process filter applies only while no screen share runs.
    if (m_param.processId == 0 || m_screenShare)
        m_grabber->ClearShareTargets();
    else
        m_grabber->SetShareProcess(m_param.processId);
}

void MeetRecordImpl::SetScreenShare(bool screenShare)
{
    zlog::MRecord.info("SetScreenShare: %d", screenShare);
    if (m_thread.isRunning()) {
        // While the thread runs, the grabber is used there, so the change is made there too.
        emit s_SetScreenShare(screenShare);
    } else {
        m_screenShare = screenShare;
        retarget();
    }
}

void MeetRecordImpl::slot_SetScreenShare(bool bScreenShare)
{
    m_screenShare = bScreenShare;
    retarget();
}

bool MeetRecordImpl::startRecord()
{
    zlog::MRecord.info("meeting record Starting");
    if (getRecordState() != RS_INIT || !m_thread.isRunning())
        return false;
    // True means that the start was posted, not that recording has begun.
    emit s_StartRecording();
    return true;
}

void MeetRecordImpl::slot_StartRecording()
{
    m_mixer.reset();
    setState(RS_RECORDING);
    // Whole milliseconds: 15 pictures per second give 66. The tick corrects the drift against the
    // audio time.
    m_captureTimer.start(1000 / m_param.frameRate);
}

void MeetRecordImpl::stopRecord(bool urgent)
{
    zlog::MRecord.info("Stop meeting record (%d)", urgent);
    if (!m_thread.isRunning())
        return;
    // Set at once on the calling thread, so new sound and captures are refused before the event
    // arrives.
    setState(RS_STOPPING);
    // Priority 100 overtakes the calls already queued. With 0 an inserted sequence queued earlier
    // is still written, as its slot does not check for stopping. Qt takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kStopEvent)), urgent ? 100 : 0);
}

bool MeetRecordImpl::waitRecordEnd(int milliseconds)
{
    // Also true when the thread has already finished or was never started.
    return m_thread.wait(QDeadlineTimer(milliseconds));
}

void MeetRecordImpl::SetPause(bool pause)
{
    zlog::MRecord.info("SetPause(%d)", pause);
    emit s_SetPause(pause);
}

void MeetRecordImpl::slot_SetPause(bool bPause)
{
    const RECORD_STATE state = getRecordState();
    if (state == RS_IDLE || (bPause && state == RS_PAUSED) ||
        (!bPause && (state == RS_INIT || state == RS_RECORDING)))
        return;
    // Drops half-delivered sound, so samples from before the pause are not mixed with those after
    // it.
    m_mixer.reset();
    if (bPause) {
        setState(RS_PAUSED);
        m_captureTimer.stop();
    } else {
        setState(RS_RECORDING);
        m_captureTimer.start(1000 / m_param.frameRate);
    }
}

void MeetRecordImpl::appendInsertedSequence(const QImage& image, int seconds)
{
    m_mixer.reset();
    emit s_AppendInsertedSequence(image, seconds);
}

void MeetRecordImpl::slot_AppendInsertedSequence(QImage img, int nSeconds)
{
    if (!m_muxer.isOpen())
        return;
    m_canvas = img.convertToFormat(QImage::Format_RGB32);
    const QByteArray silence(m_muxer.audioFrameBytes(), '\0');
    // 3 seconds at 10 pictures per second make 30 pictures.
    const int pictures = nSeconds * m_param.frameRate;
    for (int i = 0; i < pictures; ++i) {
        if (!writeCanvas())
            return;
        // Silence follows each picture up to the video time. Otherwise the video would be far
        // ahead afterwards, and ticks would be skipped until real sound caught up.
        while (m_muxer.videoTime() > m_muxer.audioTime()) {
            if (!m_muxer.writeAudio(reinterpret_cast<const short*>(silence.constData()))) {
                writeFailed();
                return;
            }
        }
    }
    m_audioSeconds = m_muxer.audioTime();
    m_fileSize = m_muxer.outputSize();
}

void MeetRecordImpl::appendMicAudio(const short* samples, int byteCount)
{
    appendAudio(samples, byteCount, 0);
}

void MeetRecordImpl::appendSpeakerAudio(const short* samples, int byteCount)
{
    appendAudio(samples, byteCount, 1);
}

void MeetRecordImpl::appendAudio(const short* samples, int byteCount, int stream)
{
    if (getRecordState() != RS_RECORDING)
        return;
    m_mixer.add(samples, byteCount, stream);
    // Takes at most one frame per call, and none while an active stream lags behind.
    const QByteArray frame = m_mixer.take(m_muxer.audioFrameBytes());
    if (!frame.isEmpty())
        emit s_AppendAudioData(frame);
}

void MeetRecordImpl::slot_AppendAudioData(QByteArray mixData)
{
    // Checked again because a pause or stop may have come while the data was queued.
    if (getRecordState() != RS_RECORDING)
        return;
    writeAudioData(mixData);
    m_fileSize = m_muxer.outputSize();
}

bool MeetRecordImpl::writeAudioData(const QByteArray& data)
{
    const int frameBytes = m_muxer.audioFrameBytes();
    // Writes whole encoder frames only; a shorter remainder is left out.
    for (int at = 0; at + frameBytes <= data.size(); at += frameBytes) {
        if (!m_muxer.writeAudio(reinterpret_cast<const short*>(data.constData() + at))) {
            writeFailed();
            return false;
        }
    }
    m_audioSeconds = m_muxer.audioTime();
    return true;
}

bool MeetRecordImpl::writeCanvas()
{
    if (m_muxer.writeImage(m_canvas))
        return true;
    writeFailed();
    return false;
}

// Only logs and reports: the state and the timer stay as they are. An unknown free space counts as
// 0 and so gives the disk space message.
void MeetRecordImpl::writeFailed()
{
    const int64_t freeMiB = freeSpaceMiB(m_param.path);
    zlog::MRecord.error("MeetRecord failed, disk space:%d", int(freeMiB));
    emit s_err(freeMiB > kFreeSpaceMiB ? tr("Recording failed!")
                                       : tr("Recording failed! (Please check your disk space)"));
}

void MeetRecordImpl::slot_time2CatchScren()
{
    if (getRecordState() != RS_RECORDING || !m_grabber)
        return;
    // The video is more than one picture ahead, so this tick adds nothing. At 10 pictures per
    // second, audio 5.05 and video 5.2 give 5.15 < 5.2.
    if (m_muxer.audioTime() + m_frameDuration < m_muxer.videoTime())
        return;
    // The sound ran ahead: the picture before, again, before the grab replaces it.
    while (m_muxer.audioTime() - m_frameDuration > m_muxer.videoTime()) {
        if (!writeCanvas())
            return;
    }
    // A failed grab ends this tick only; the timer keeps running and the next tick tries again.
    const int err = m_grabber->CatchScreenDIB();
    if (err != 0) {
        zlog::MRecord.error("Catch screen failed! (err:%d)", err);
        emit s_err(tr("Recording failed! (Catch screen err:%1)").arg(err));
        return;
    }
    const ScreenPoint size = m_grabber->GetImageSize();
    uint8_t* bits = m_grabber->GetScreenDIB();
    if (!bits || size.x <= 0 || size.y <= 0) {
        zlog::MRecord.warning("catch screen failed!");
        emit s_err(tr("Catch screen failed!"));
        return;
    }
    if (!m_muxer.fitPicture(bits, size.x, size.y, size.x * 4, m_canvas)) {
        writeFailed();
        return;
    }
    if (!writeCanvas())
        return;
    m_fileSize = m_muxer.outputSize();
    if (m_muxer.videoTime() >= kMaxSeconds) {
        zlog::MRecord.warning("recorded %d hours, Stop record!", 8);
        emit s_err(tr("Your recording has reached the maximum recording length (8 hours), the recording ends "
                      "automatically!"));
    }
}

void MeetRecordImpl::customEvent(QEvent* event)
{
    if (event->type() == QEvent::Type(kStopEvent))
        stopOnThread();
}

void MeetRecordImpl::stopOnThread()
{
    zlog::MRecord.detail("slot_StopRecording");
    if (getRecordState() != RS_IDLE) {
        setState(RS_STOPPING);
        // Timer and grabber go first, so nothing more is captured, and the muxer must be closed
        // before the file is renamed.
        m_captureTimer.stop();
        m_grabber.reset();
        zlog::MRecord.info("flush buffers to record file");
        m_muxer.flush();
        m_fileSize = m_muxer.outputSize();
        zlog::MRecord.info("record stopping...");
        m_muxer.close();
        m_canvas = QImage();
        // Idle is told once the file has its finished name: whoever hears it (the strip's
        // link to the file) finds the ".mp4".
        const QString from = m_param.path + ".recording";
        const QString to = m_param.path + ".mp4";
        // If the rename fails, the recording keeps its ".recording" name and the state still
        // becomes idle.
        if (!QFile::rename(from, to))
            zlog::MRecord.error("rename record file failed!");
        setState(RS_IDLE);
    }
    zlog::MRecord.info("record thread quiting...");
    m_thread.quit();
}
