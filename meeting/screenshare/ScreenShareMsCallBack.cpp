#include "meeting/screenshare/ScreenShareMsCallBack.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/VDecode_imp.h"

ScreenShareMsCallBack::ScreenShareMsCallBack(ScreenTransport transport)
    : QObject(nullptr), m_transport(std::move(transport))
{
    // Queued like the module's own slot: a frame counts as taken when the module's thread
    // comes to it.
    connect(this, &ScreenShareMsCallBack::s_RecivedFrameData, this, [this] { m_backlog.taken(); });
    if (m_transport.setCallback)
        m_transport.setCallback(this);
}

ScreenShareMsCallBack::~ScreenShareMsCallBack()
{
    if (m_transport.setCallback)
        m_transport.setCallback(nullptr);
    Stop();
}

void ScreenShareMsCallBack::Start(short sharer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sharer = sharer;
    m_started = true;
    zlog::ScreenShr.info("screenShare ScreenShareMsCallBack::Start");
}

void ScreenShareMsCallBack::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sharer = 0;
    m_started = false;
    m_pending.clear();
    m_pendingBytes = 0;
    zlog::ScreenShr.info("screenShare ScreenShareMsCallBack::Stop");
}

int ScreenShareMsCallBack::heldCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_pending.size());
}

QList<QByteArray> ScreenShareMsCallBack::replayFrom(const Held& held, short sharer, uint32_t& firstSN)
{
    QList<QByteArray> out;
    for (const auto& entry : held) {
        if (entry.second != sharer)
            continue;
        if (out.isEmpty()) {
            screenframe::FrameHeader header;
            if (!screenframe::readHeader(reinterpret_cast<const uint8_t*>(entry.first.constData()),
                                         uint32_t(entry.first.size()), header) ||
                !header.iFrame)
                continue;
            firstSN = header.sn;
        }
        out.append(entry.first);
    }
    return out;
}

void ScreenShareMsCallBack::OnRecvScreenData(short sharerId, const unsigned char* data, int len)
{
    if (!data || len < screenframe::kHeaderBytes)
        return;
    const QByteArray frame(reinterpret_cast<const char*>(data), len);
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_started) {
        m_pending.append(qMakePair(frame, sharerId));
        m_pendingBytes += frame.size();
        while (m_pending.size() > kMaxHeldFrames ||
               (m_pendingBytes > kMaxHeldBytes && !m_pending.isEmpty())) {
            m_pendingBytes -= m_pending.front().first.size();
            m_pending.removeFirst();
        }
        return;
    }
    if (!m_pending.isEmpty()) {
        uint32_t firstSN = 0;
        const QList<QByteArray> replay = replayFrom(m_pending, m_sharer, firstSN);
        if (!replay.isEmpty()) {
            zlog::ScreenShr.info("screenShare ScreenShareMsCallBack send bufed Iframe:%u", firstSN);
            for (const QByteArray& held : replay) {
                // Bounded when held; it starts at an I-frame and goes on whole.
                m_backlog.force();
                emit s_RecivedFrameData(held);
            }
        }
        m_pending.clear();
        m_pendingBytes = 0;
    }
    screenframe::FrameHeader header;
    const bool iFrame = screenframe::readHeader(data, uint32_t(len), header) && header.iFrame;
    switch (m_backlog.offer(iFrame)) {
    case FrameBacklog::Verdict::Pass:
        break;
    case FrameBacklog::Verdict::Resume:
        zlog::ScreenShr.warning("screen frames caught up at an I-frame, %llu frames dropped (sharer:%d)",
                                static_cast<unsigned long long>(m_backlog.lastEpisodeDropped()), sharerId);
        break;
    case FrameBacklog::Verdict::DropFirst:
        zlog::ScreenShr.warning("screen frames %d behind, dropping until the next I-frame (sharer:%d)",
                                m_backlog.pending(), sharerId);
        lock.unlock();
        if (m_transport.requestIFrame)
            m_transport.requestIFrame();
        return;
    case FrameBacklog::Verdict::Drop:
        lock.unlock();
        // An I-frame that found no room is asked for again.
        if (iFrame && m_transport.requestIFrame)
            m_transport.requestIFrame();
        return;
    }
    emit s_RecivedFrameData(frame);
}

void ScreenShareMsCallBack::OnPauseSend()
{
    zlog::ScreenShr.info("screenShare pause by ms...");
    emit s_PauseTransFor(true);
}

void ScreenShareMsCallBack::OnResumeSend()
{
    zlog::ScreenShr.info("screenShare resume by ms...");
    emit s_PauseTransFor(false);
}

int ScreenShareMsCallBack::GetLastRecvSN(short sharerId)
{
    VDecode* decoder = VDecode_imp::instance();
    return decoder->sharerID() == sharerId ? int(decoder->lastSN()) : 0;
}
