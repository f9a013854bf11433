/*
 * Runs a screen share's grab-and-encode loop on a thread of its own, driven by request signals
 * whose slots run one after another. A configuration builds the encoder and the grabber. After
 * that each frame request passes through grab, optional downscale, source image, cursor and
 * encode, and ends in exactly one answer, a frame or s_CatchFailed; while either object is absent,
 * requests are dropped without an answer. The encoder's record of its last frame is shared state:
 * repeating a picture, recoding it and handing out the source image all read it, and frameOut
 * takes a frame's facts from it.
 */
#include "meeting/screenshare/CatchThread.h"

#include "Tessel.h"
#include "meeting/screenshare/CScreenInfo.h"
#include "meeting/screenshare/ShareSize.h"
#include "meeting/screenshare/codec/VEncode_imp.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <malloc.h>

CatchThread::CatchThread()
{
    // Arguments of queued signals are copied through Qt's type registry, so these types must be
    // registered by name before a request or an answer can cross threads.
    qRegisterMetaType<VScreenShare::SSCFG>("VScreenShare::SSCFG");
    qRegisterMetaType<SCDoCatch>("SCDoCatch");
    qRegisterMetaType<EncodedScreenFrame>("EncodedScreenFrame");
    qRegisterMetaType<SCImgQualityCfg>("SCImgQualityCfg");
    m_pipeline = makeScreenAnalysisPipeline();
    // Makes this object live in the thread it represents, so signals emitted elsewhere are queued
    // to its event loop rather than run in the caller. Requests emitted before start() wait in
    // that queue.
    moveToThread(this);
    connect(this, &CatchThread::s_StopCatch, this, &CatchThread::slot_StopCatch);
    connect(this, &CatchThread::s_CatchCfg, this, &CatchThread::slot_CatchCfg);
    connect(this, &CatchThread::s_Docatch, this, &CatchThread::slot_Docatch);
    connect(this, &CatchThread::s_ReCodec, this, &CatchThread::slot_ReCodec);
    connect(this, &CatchThread::s_GetSrcImg, this, &CatchThread::slot_GetSrcImg);
    m_background = QImage(QStringLiteral(":/Res/brush1.png"));
}

CatchThread::~CatchThread()
{
    // A QThread must not be destroyed while it runs. The later releaseShare() covers a thread that
    // ended some other way, and it drops the encoder before the analysis steps whose pointers it
    // was given are deleted.
    if (isRunning())
        stop();
    releaseShare();
    for (AnalyzeStepDef* step : m_pipeline)
        delete step;
}

void CatchThread::start()
{
    // The allocator's settings are the program's (platform::keepFreedMemory()): a share's
    // pictures come from the one heap as the camera's and the film's do, and the stop gives
    // their pages back.
    QThread::start(QThread::InheritPriority);
}

void CatchThread::stop()
{
    // Queued behind the requests already emitted, so those are worked off first; slot_StopCatch
    // then leaves the event loop and wait() returns.
    emit s_StopCatch();
    wait();
    // The thread's allocator arena keeps the freed pictures for reuse; a share is over,
    // so the pages go back to the system.
    malloc_trim(0);
}

void CatchThread::releaseShare()
{
    m_encoder.reset();
    m_grabber.reset();
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<uint8_t>().swap(m_scaled);
}

// Call it only after a successful EncodeAFrame, while the encoder's last-frame record describes
// the bytes in out. The bytes are copied, so the frame may outlive the buffer.
EncodedScreenFrame CatchThread::frameOut(const CBuffer& out) const
{
    const LastFrame& last = m_encoder->lastFrameData();
    EncodedScreenFrame frame;
    frame.sn = last.sn;
    frame.iFrame = last.iFrame;
    frame.payloadBytes = last.payloadBytes;
    frame.bytes = QByteArray(reinterpret_cast<const char*>(out.data()), int(out.length()));
    return frame;
}

// With a monitor starting at x 1920 and 1280 wide, a pointer at 1900 gives -20 and is held at 0;
// one at 3300 gives 1380 and is held at 1279, the last column.
ScreenPoint CatchThread::clampCursor(const ScreenPoint& desktop, const ScreenRect& monitor)
{
    ScreenPoint p;
    p.Set(desktop.x - monitor.left, desktop.y - monitor.top);
    if (p.x < 0)
        p.x = 0;
    if (p.y < 0)
        p.y = 0;
    if (p.x > monitor.Width() - 1)
        p.x = monitor.Width() - 1;
    if (p.y > monitor.Height() - 1)
        p.y = monitor.Height() - 1;
    return p;
}

void CatchThread::slot_StopCatch()
{
    releaseShare();
    quit();
}

void CatchThread::slot_CatchCfg(short sharer, VScreenShare::SSCFG cfg)
{
    // A new configuration replaces a running share, so nothing of the old encoder or grabber
    // carries over. If InitEncode fails, both stay null and later frame requests return at once.
    releaseShare();
    m_encoder = std::make_unique<VEncode_imp>();
    VEncode* enc = m_encoder.get();
    m_sharer = sharer;
    EncodeCfg encodeCfg;
    encodeCfg.h264 = cfg.imageMode == 1;
    encodeCfg.analyzeCfg = m_pipeline;
    if (!enc->InitEncode(encodeCfg)) {
        m_encoder.reset();
        emit s_CatchFailed();
        return;
    }
    // The cursor position travels in the frames; its shape does not.
    enc->setMouseCatchCfg(1, 0);
    // Follows the same test as the h264 flag: image mode 1 gets 32, any other mode 16.
    enc->setImgQuality(cfg.imageMode == 1 ? 32 : 16);
    // The grabber's display connection belongs to this thread.
    m_grabber = std::make_unique<CScreenInfo>();
    m_grabber->SelectMonitor(cfg.monitorIndex);
    m_grabber->SetBackgroundBitmap(m_background);
    m_grabber->SetCaptureMode(2);
    m_grabber->SetShareCfg(cfg);
    // Each picture is read once, before the next grab: a whole screen stays in the shared
    // image the display server wrote it into, instead of being copied out of it.
    m_grabber->SetGrabInPlace(true);
}

void CatchThread::slot_Docatch(SCDoCatch job)
{
    if (!m_grabber || !m_encoder)
        return;
    VEncode* enc = m_encoder.get();
    RGBData source;
    RGBData* picture = nullptr;
    if (job.catchNew) {
        // Read before the grab, because CatchScreenDIB may change the size; the comparison below
        // detects a monitor whose resolution changed during the share.
        ScreenPoint before = m_grabber->GetImageSize();
        int err = m_grabber->CatchScreenDIB();
        if (err != 0) {
            logScreenShrError("Cach ScreenDIB failed! (err:%d)", err);
            emit s_CatchFailed();
            return;
        }
        ScreenPoint after = m_grabber->GetImageSize();
        if (after != before) {
            logScreenShrInfo("Sceen info changed! (%dx%d -> %dx%d)", before.x, before.y, after.x, after.y);
            enc->requestIFrame();
        }
        uint8_t* bits = m_grabber->GetScreenDIB();
        if (!bits) {
            logScreenShrError("GetScreenDIB failed!");
            emit s_CatchFailed();
            return;
        }
        // The size that goes to the encoder. When it equals the grabbed size, the grabber's pixels
        // are used directly and m_scaled is not touched.
        const QSize sent = sharesize::fit(QSize(after.x, after.y));
        if (sent != QSize(after.x, after.y)) {
            if (after != before)
                logScreenShrInfo("Screen %dx%d is sent at %dx%d", after.x, after.y, sent.width(),
                                 sent.height());
            // Four bytes a pixel with no row padding: 1920x1080 takes 8294400 bytes. The buffer is
            // a member, so frames of an unchanged size reuse its memory.
            m_scaled.resize(size_t(sent.width()) * size_t(sent.height()) * 4);
            if (!scaleCov(AV_PIX_FMT_BGRA, bits, after.x, after.y, AV_PIX_FMT_BGRA, m_scaled.data(),
                          sent.width(), sent.height())) {
                logScreenShrError("Scaling the screen to %dx%d failed!", sent.width(), sent.height());
                emit s_CatchFailed();
                return;
            }
            bits = m_scaled.data();
        }
        if (!enc->setSourceImage(source, bits, sent.width(), sent.height())) {
            logScreenShrError("GetRGBData from BMP failed!");
            emit s_CatchFailed();
            return;
        }
        picture = &source;
    } else {
        // Nothing has been encoded yet when there is no picture or it has no pixels, and the
        // request is answered as failed.
        picture = enc->lastFrameData().picture;
        if (!picture || !picture->hasPixels()) {
            emit s_CatchFailed();
            return;
        }
    }
    // Applies to a repeated picture too, and has to precede EncodeAFrame to affect this frame.
    if (job.iFrame)
        enc->requestIFrame();
    ScreenPoint cursor;
    // The pointer is read anew even when the picture is an old one, so a repeated picture can
    // carry a moved cursor. It is first made relative to the monitor, then converted to the
    // coordinates of the size sent.
    ScreenRect monitor = m_grabber->MonitorRect();
    if (m_grabber->CursorPos(cursor)) {
        cursor = clampCursor(cursor, monitor);
        const QPoint sent =
            sharesize::toSent(QPoint(cursor.x, cursor.y), QSize(monitor.Width(), monitor.Height()));
        cursor.Set(sent.x(), sent.y());
    } else
        cursor.Set(0, 0);
    // The last picture is the encoder's own; encoding it again needs a copy.
    RGBData copy;
    // copy is declared outside this block because picture points to it until the encoder has
    // finished.
    if (!job.catchNew) {
        if (!copy.CopyFrom(*picture)) {
            emit s_CatchFailed();
            return;
        }
        picture = &copy;
    }
    FrameData frame;
    frame.sn = job.sn;
    frame.sharer = m_sharer;
    frame.picture = picture;
    frame.mouse = cursor;
    CBuffer out;
    if (enc->EncodeAFrame(out, frame))
        emit s_CatchRsp(frameOut(out));
    else
        emit s_CatchFailed();
}

// Encodes the last picture once more as a key frame, keeping its serial number, sharer and cursor,
// and answers on s_ReCodecRsp instead of s_CatchRsp. Without an encoder or a last picture it
// returns without an answer.
void CatchThread::slot_ReCodec()
{
    if (!m_encoder)
        return;
    VEncode* enc = m_encoder.get();
    const LastFrame& last = enc->lastFrameData();
    if (!last.picture || !last.picture->hasPixels())
        return;
    RGBData copy;
    if (!copy.CopyFrom(*last.picture)) {
        emit s_CatchFailed();
        return;
    }
    // The facts are taken out of the encoder's record before encoding, since frameOut afterwards
    // reads that same record for the new frame.
    FrameData frame;
    frame.sn = last.sn;
    frame.sharer = last.sharer;
    frame.picture = &copy;
    frame.mouse = last.mouse;
    enc->requestIFrame();
    CBuffer out;
    if (enc->EncodeAFrame(out, frame))
        emit s_ReCodecRsp(frameOut(out));
    else
        emit s_CatchFailed();
}

// Answers in every case; without a picture the reply is an empty array and a size of 0x0. The
// pixels are copied, so later frames do not alter what the receiver holds.
void CatchThread::slot_GetSrcImg()
{
    const LastFrame* last = m_encoder ? &m_encoder->lastFrameData() : nullptr;
    if (last && last->picture && last->picture->hasPixels()) {
        const RGBData& p = *last->picture;
        emit s_GetSrcImgRsp(QByteArray(reinterpret_cast<const char*>(p.pixels.data()), p.stride * p.height()),
                            QSize(p.width(), p.height()));
    } else {
        emit s_GetSrcImgRsp(QByteArray(), QSize(0, 0));
    }
}
