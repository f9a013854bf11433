/*
 * Runs one camera on a thread of its own and keeps the newest picture for the preview and for the
 * encoder. Requests come in as the object's own signals, which Qt queues to its slots because the
 * object lives on that thread. startCapture opens a device, slot_StartFinished reports the outcome
 * and starts the timer, and each tick of slot_capFrameData asks the device for a picture. Other
 * threads meet the capture thread at the mutex-guarded settings and the two frame slots, while
 * m_device is used by the slots without a lock.
 */
#include "meeting/video/KCapTask.h"

#include "Tessel.h"
#include "meeting/core/base/HDTimer.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/CameraFormats.h"
#include "meeting/video/KVideoInputDevice.h"
#include "meeting/video/VideoDevices.h"

#include <QDateTime>
#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
}

KCapTask::KCapTask(const QString& devId, int devNum, bool localPreviewFromEncoder, CapTaskEnv env)
    : m_devId(devId), m_devNum(devNum), m_localFromEncoder(localPreviewFromEncoder), m_env(std::move(env)),
      m_frameTimer(new QHDTimer)
{
    registerVideoMetaTypes();
    qRegisterMetaType<Capabilities>("Capabilities");
    m_thread.setObjectName(QStringLiteral("VideoCapture"));
    // From here on the connections below deliver on m_thread when a signal is emitted from another
    // thread. A slot called directly still runs on its caller's thread.
    moveToThread(&m_thread);
    // The timer is created without a parent, so moving this object does not take it along.
    m_frameTimer->moveToThread(&m_thread);
    connect(this, &KCapTask::s_startCap, this, &KCapTask::slot_startCap);
    connect(this, &KCapTask::s_stopCap, this, &KCapTask::slot_stopCap);
    connect(this, &KCapTask::s_setUiID, this, &KCapTask::slot_setUiID);
    connect(this, &KCapTask::s_setLocOut, this, &KCapTask::slot_setLocOut);
    connect(this, &KCapTask::s_setNetOut, this, &KCapTask::slot_setNetOut);
    connect(this, &KCapTask::s_setCapSize, this, &KCapTask::slot_setCapSize);
    connect(this, &KCapTask::s_setDeNoise, this, &KCapTask::slot_setDeNoise);
    connect(this, &KCapTask::s_setDeinterlace, this, &KCapTask::slot_setDeinterlace);
    connect(this, &KCapTask::s_createConfigWnd, this, &KCapTask::slot_createConfigWnd);
    connect(m_frameTimer, &QHDTimer::timeout, this, &KCapTask::slot_capFrameData);
    // The end of the thread stops the capture on the thread itself.
    connect(
        &m_thread, &QThread::finished, this,
        [this] {
            // The event loop is over by now and would deliver no queued call, so the stop runs
            // directly inside the signal.
            slot_stopCap();
            m_frameTimer->stop();
            zlog::Video.info("KCapTask ThreadUninit");
        },
        Qt::DirectConnection);
    m_thread.start(QThread::LowPriority);
}

KCapTask::~KCapTask()
{
    m_thread.quit();
    // The wait covers the handler of finished, so the device is released before the members it
    // uses are destroyed.
    m_thread.wait();
    m_frameTimer->stop();
    delete m_frameTimer;
    zlog::Video.info("KCapTask destroy! (camid:%d, dev:%s)", m_devNum, m_devId.toUtf8().constData());
}

CAppDataSaveFile* KCapTask::settings() const
{
    return m_env.settings ? m_env.settings : getAppDataSaveFile();
}

int KCapTask::captureState()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

int KCapTask::definition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_definition;
}

QSize KCapTask::captureSize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capSize;
}

void KCapTask::stopCapture()
{
    // Only asks for the stop: called from another thread, this returns while the camera may still
    // run, and captureState can read 1 or 2 for a while.
    zlog::Video.info("KCapTask stopCap");
    emit s_stopCap();
}

// Hands each preview picture out once. Emptying the data marks the slot as taken, so a second call
// before the next picture returns false; a picture nobody takes is replaced by the next one.
bool KCapTask::takeLocalFrame(VideoFrameData& out)
{
    std::lock_guard<std::mutex> lock(m_localMutex);
    if (m_localFrame.data.isEmpty())
        return false;
    out = m_localFrame;
    m_localFrame.data = QByteArray();
    return true;
}

bool KCapTask::takeNetFrame(VideoFrameData& out)
{
    std::lock_guard<std::mutex> lock(m_netMutex);
    if (m_netFrame.data.isEmpty())
        return false;
    out = m_netFrame;
    m_netFrame.data = QByteArray();
    return true;
}

void KCapTask::setNetPictureSize(QSize size)
{
    // The next tick of slot_capFrameData reads the size, and only uses it while the net output is
    // on.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_netSize = size;
}

QSize KCapTask::chooseCaptureSize(int definition, CAppDataSaveFile* store)
{
    QString locked = store->getString(AppData::LOCKVIDEOCAPSIZE);
    if (!locked.isEmpty()) {
        zlog::Video.info("LOCKVIDEO_CAPSIZE:%s", locked.toUtf8().constData());
        // "800*600" gives 800x600 whatever the definition. "800x600" makes one part and "800*0"
        // has no height, so both fall through to the sizes by definition.
        QStringList parts = locked.split('*');
        bool okW = false, okH = false;
        if (parts.size() == 2) {
            int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
            if (okW && okH && w > 0 && h > 0)
                return QSize(w, h);
        }
    }
    if (definition >= 2)
        return QSize(1920, 1080);
    if (definition < 1)
        return QSize(640, 480);
    return QSize(1280, 720);
}

void KCapTask::slot_setUiID(qint8 uiid)
{
    m_uiID = uiid;
}

// True means that the start is under way or was already made; the camera's real answer comes later
// through slot_StartFinished. False can leave a device behind, so callers follow it with
// startFailed.
bool KCapTask::startCapture()
{
    int fps, definition;
    bool deNoise, deinterlace;
    {
        // The wishes are copied so that the slow device calls below run without the lock, which
        // callers of captureState also need.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != 0)
            return true;
        fps = m_fps;
        definition = m_requestedDefinition;
        deNoise = m_deNoise;
        deinterlace = m_deinterlace;
    }
    // A device while the state is 0 is a leftover. Refusing here leads the caller to startFailed,
    // which releases it.
    if (m_device)
        return false;
    m_device = m_env.createDevice
                   ? m_env.createDevice(m_devId)
                   : createVideoInputDevice(m_devId, VideoDeviceContext{m_env.settings, nullptr});
    if (!m_device) {
        zlog::Video.warning("Open capdevice failed! (dev:%s)", m_devId.toUtf8().constData());
        return false;
    }
    connect(m_device, &KVideoInputDevice::s_StartFinished, this, &KCapTask::slot_StartFinished,
            Qt::UniqueConnection);
    int scaleType = settings()->getInt(AppData::CAPIMGSCALETYPE, 0);
    if (scaleType > 2 || scaleType < 0)
        scaleType = 0;
    m_device->SetImgScaleType(scaleType);
    m_device->setDeNoise(deNoise);
    m_device->setDeinterlace(deinterlace);
    const Capabilities& caps = m_device->capabilities();
    // The two steps build on each other: with 1080 lines asked for, a camera of 480 lines goes
    // from 2 to 1 to 0, and one of 720 lines stops at 1. A locked size still replaces the
    // resulting size, but not the definition that goes with the frames.
    if (definition > 1 && caps.maxHeight < 1080)
        definition = 1;
    if (definition > 0 && caps.maxHeight < 720)
        definition = 0;
    QSize size = chooseCaptureSize(definition, settings());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_definition = definition;
        m_capSize = size;
    }
    std::optional<FrameInfo> format = m_device->getVideoFrameByDstSize(size.width(), size.height(), fps);
    if (!format) {
        zlog::Video.warning("getSrcSizeByDstSize failed! (sz:%dx%d,fps:%d)", size.width(), size.height(),
                            fps);
        return false;
    }
    // A format that reports no rate is captured at the requested one.
    int realFps = format->fps > 0 ? std::min(fps, format->fps) : fps;
    // Keeps the division below from meeting zero when the requested rate is zero or less. Asked
    // for 30 from a format of 25, the rate is 25 and the interval 40 ms; 30 from a format of 60
    // stays 30, with 33 ms.
    realFps = std::max(1, realFps);
    m_frameIntervalMs = 1000 / realFps;
    m_frameTimer->setInterval(m_frameIntervalMs);
    zlog::Video.info("Start Capture Frame(LUUID:%d): %s, FrameInfoID:%d, realfps:%d", m_devNum,
                     format->text().toUtf8().constData(), format->capIndex, realFps);
    {
        // Set before StartCap, so that a later state is not overwritten. If StartCap refuses,
        // startFailed puts it back to 0.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = 1;
    }
    return m_device->StartCap(*format);
}

// Takes everything down in order: no more ticks, then no more signals from the device, then the
// device itself. The pointer is cleared after release because the device must not be used again.
// It also works with no device open, and emits no result.
void KCapTask::innerStop()
{
    m_frameTimer->stop();
    if (m_device) {
        zlog::Video.info("inner_stopCap(LUUID:%d)", m_devNum);
        disconnect(m_device, nullptr, this, nullptr);
        m_device->StopCap();
        m_device->release();
        m_device = nullptr;
    }
    m_hasConfigWnd = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = 0;
}

void KCapTask::startFailed()
{
    // Cleaned up before the signal, so an owner that asks for the state on a failure reads 0 and
    // can start again.
    innerStop();
    emit s_startDevRslt(false);
}

void KCapTask::slot_startCap()
{
    zlog::Video.info("slot_startCap! (camid:%d, dev:%s)", m_devNum, m_devId.toUtf8().constData());
    // A camera already starting or running counts as success here, and no second result is emitted
    // for it.
    if (!startCapture())
        startFailed();
}

void KCapTask::slot_StartFinished(bool ok)
{
    if (!ok) {
        startFailed();
        return;
    }
    {
        // The state is 2 before the result goes out, so whoever reacts to the signal finds the
        // camera running.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = 2;
    }
    // Known before the result: the owner asks for it when the camera opens.
    m_hasConfigWnd = !m_device->controls().isEmpty();
    emit s_startDevRslt(true);
    m_frameTimer->start(m_frameIntervalMs);
}

void KCapTask::slot_stopCap()
{
    // A device left over from a failed start is released as well.
    if (captureState() == 0 && !m_device)
        return;
    zlog::Video.info("slot_stopCap! (camid:%d, dev:%s)", m_devNum, m_devId.toUtf8().constData());
    innerStop();
    zlog::Video.info("slot_stopCap finished! (camid:%d, dev:%s)", m_devNum, m_devId.toUtf8().constData());
}

void KCapTask::slot_setCapSize(VDefinition_TYPE vdType, int fps)
{
    int state;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Compared with what was asked for, not with what the camera could give: asking
        // a 720-line camera for 1080 lines again is no change and must not restart it.
        if (vdType == m_requestedDefinition && fps == m_fps)
            return;
        m_requestedDefinition = vdType;
        // Holds only until startCapture lowers it to what the camera can give.
        m_definition = vdType;
        m_fps = fps;
        state = m_state;
    }
    // An idle camera just remembers the wish; the next startCapture reads it.
    if (state == 0)
        return;
    // Must come first: with a state other than 0 startCapture would return true and change
    // nothing.
    innerStop();
    // The owner waits for a result: a restart that fails says so and leaves no device.
    if (!startCapture())
        startFailed();
}

// The timer is started only when the outputs go from none to one. Switching the last one off
// leaves it ticking, and slot_capFrameData then returns early.
void KCapTask::slot_setLocOut(bool on)
{
    bool start;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool wasAny = m_localOut || m_netOut;
        m_localOut = on;
        start = !wasAny && (m_localOut || m_netOut);
    }
    if (start) {
        m_frameTimer->start(m_frameIntervalMs);
        // Tries for a picture at once instead of waiting a whole interval, which is a full second
        // at one picture a second.
        slot_capFrameData();
    }
}

void KCapTask::slot_setNetOut(bool on)
{
    bool start;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool wasAny = m_localOut || m_netOut;
        m_netOut = on;
        start = !wasAny && (m_localOut || m_netOut);
    }
    // With the local output already on, the timer is running and the next tick sees the new
    // switch.
    if (start) {
        m_frameTimer->start(m_frameIntervalMs);
        slot_capFrameData();
    }
}

void KCapTask::slot_setDeNoise(bool on)
{
    {
        // Kept for the next device as well, since startCapture passes the switch to each one it
        // opens.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deNoise = on;
    }
    if (m_device)
        m_device->setDeNoise(on);
}

void KCapTask::slot_setDeinterlace(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deinterlace = on;
    }
    if (m_device)
        m_device->setDeinterlace(on);
}

void KCapTask::slot_createConfigWnd(void* wnd)
{
    if (m_device)
        m_device->createConfigWnd(wnd);
}

// Makes one tick's pictures from a single read of the device, so the preview and the encoder get
// the same sample. The switches are copied first, so a change made meanwhile takes effect at the
// next tick.
void KCapTask::slot_capFrameData()
{
    bool localOut, netOut;
    int definition;
    QSize netSize;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        localOut = m_localOut;
        netOut = m_netOut;
        definition = m_definition;
        netSize = m_netSize;
    }
    if (!m_device || !m_device->isCapturing() || (!localOut && !netOut))
        return;
    // While pictures are sent they come at the size sent, the local one included, so that
    // the picture is denoised once, on the pixels that are sent.
    m_device->setNetSize(netOut ? netSize : QSize());
    int format = -1;
    QByteArray data;
    QSize size;
    // Zero means no new picture and a negative value a failed read. Either way the slots keep what
    // they hold.
    if (m_device->GetFrameDataNoDelay(format, data, size) <= 0)
        return;
    // Taken once, so both frames of a tick carry the same time.
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (localOut && !m_localFromEncoder) {
        QByteArray bgra(getPicSize(AV_PIX_FMT_BGRA, size.width(), size.height()), Qt::Uninitialized);
        // An empty buffer or a failed conversion skips only the preview; the encoder's picture
        // below still goes out.
        if (!bgra.isEmpty() &&
            fmtCov(format, reinterpret_cast<const uint8_t*>(data.constData()), AV_PIX_FMT_BGRA,
                   reinterpret_cast<uint8_t*>(bgra.data()), size.width(), size.height(), false)) {
            {
                // Locked after the conversion, so a reader of the slot does not wait for it.
                std::lock_guard<std::mutex> lock(m_localMutex);
                m_localFrame.format = AV_PIX_FMT_BGRA;
                m_localFrame.definition = definition;
                m_localFrame.data = bgra;
                m_localFrame.width = size.width();
                m_localFrame.height = size.height();
                m_localFrame.timeMs = now;
            }
            // Emitted with the lock released: a directly connected receiver that calls
            // takeLocalFrame would otherwise lock the same mutex twice and hang.
            emit s_capLocalFrame(static_cast<qint8>(m_uiID.load()));
        }
    }
    if (netOut) {
        // No signal announces this picture; it waits for takeNetFrame, and a newer one replaces
        // it.
        std::lock_guard<std::mutex> lock(m_netMutex);
        m_netFrame.format = format;
        m_netFrame.definition = definition;
        m_netFrame.data = data;
        m_netFrame.width = size.width();
        m_netFrame.height = size.height();
        m_netFrame.timeMs = now;
    }
}
