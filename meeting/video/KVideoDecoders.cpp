#include "meeting/video/KVideoDecoders.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoTypes.h"

#include <QDateTime>
#include <algorithm>

KVideoDecoders::KVideoDecoders(VideoDecodersEnv env) : m_env(std::move(env))
{
    registerVideoMetaTypes();
    if (!m_env.nowMs)
        m_env.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_env.setReceiver)
        m_env.setReceiver = [](FLKVideoCallback* cb) { ::FLKSetVideoCallback(cb); };
    m_env.setReceiver(this);
    connect(&m_idleTimer, &QTimer::timeout, this, &KVideoDecoders::ss_rmUnusedDecoder);
    startOnSeconds(m_idleTimer, kIdleCheckMs);
}

KVideoDecoders::~KVideoDecoders()
{
    m_env.setReceiver(nullptr);
    m_idleTimer.stop();
    // Owners stop the decoders first; whatever is left must not outlive its table.
    std::vector<KVideoDecoderH264*> left;
    for (auto& [term, cameras] : m_table)
        for (auto& [number, decoder] : cameras)
            left.push_back(decoder);
    m_table.clear();
    stopAll(left);
}

void KVideoDecoders::OnRecvData(unsigned short termId, const unsigned char* data, unsigned len)
{
    if (len > static_cast<unsigned>(INT32_MAX))
        return;
    recvData(static_cast<short>(termId),
             QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(len)));
}

void KVideoDecoders::recvData(short termId, const QByteArray& packet)
{
    VideoPacketHeader h;
    if (!videopacket::read(reinterpret_cast<const uint8_t*>(packet.constData()),
                           static_cast<size_t>(packet.size()), h))
        return;
    const int number = h.devID;
    {
        QReadLocker lock(&m_lock);
        auto sender = m_table.find(termId);
        if (sender != m_table.end()) {
            auto it = sender->second.find(number);
            if (it != sender->second.end()) {
                packetQueued();
                if (!it->second->receive(packet, h.key))
                    packetsDone(1);
                return;
            }
        }
    }
    QString nickname;
    if (!admit(termId, nickname))
        return;
    zlog::Video.detail("create decoder: %d(%s), camid:%d-%d", termId, nickname.toLocal8Bit().constData(),
                       h.camID, number);
    auto* decoder = new KVideoDecoderH264(termId, number, m_env.settings);
    // Each picture is announced on this object's thread. The decoder threads add their
    // pictures to one list, and only the first of a batch posts a call: a posted call a
    // picture woke this thread once for every picture, and a queued connection to this one
    // object would have every decoder thread take the same lock of the connection table.
    connect(
        decoder, &KVideoDecoderH264::s_decoded, decoder,
        [this](short termId, qint8 camId) { noteDecoded(termId, camId); }, Qt::DirectConnection);
    decoder->setAfterPacket([this] { packetsDone(1); });
    connect(decoder, &KVideoDecoderH264::s_camIDChanged, this, &KVideoDecoders::ss_camIDChanged);
    connect(decoder, &KVideoDecoderH264::s_speedStatic, this, &KVideoDecoders::s_speedStatic);
    QWriteLocker lock(&m_lock);
    // Another thread may have made the decoder since the read lock was let go: one
    // decoder per stream, the first one stays.
    KVideoDecoderH264*& slot = m_table[termId][number];
    if (slot) {
        delete decoder;
        decoder = slot;
    } else {
        slot = decoder;
        decoder->start();
    }
    packetQueued();
    if (!decoder->receive(packet, h.key))
        packetsDone(1);
}

void KVideoDecoders::noteDecoded(short termId, qint8 camId)
{
    const Notice notice{termId, camId};
    std::unique_lock<std::mutex> lock(m_noticesMutex);
    // While this thread does not come to the list, a stream's later pictures need no
    // notice of their own: the window fetches only the newest.
    if (m_notices.size() >= kMaxNotices &&
        std::find(m_notices.begin(), m_notices.end(), notice) != m_notices.end())
        return;
    if (m_notices.empty())
        m_firstWaiting = std::chrono::steady_clock::now();
    m_notices.push_back(notice);
    // The picture's own packet is done right after this, and that decides.
    if (m_inFlight <= 0)
        postIfDue(lock);
}

void KVideoDecoders::packetQueued()
{
    std::lock_guard<std::mutex> lock(m_noticesMutex);
    ++m_inFlight;
}

void KVideoDecoders::packetsDone(int count)
{
    std::unique_lock<std::mutex> lock(m_noticesMutex);
    m_inFlight -= count;
    postIfDue(lock);
}

void KVideoDecoders::postIfDue(std::unique_lock<std::mutex>& lock)
{
    // Only the first picture of a batch posts a call; the pictures of streams decoded at
    // the same moments wait for each other, so that they reach this thread with one
    // wake-up, unless the first of them has waited long enough.
    if (m_notices.empty() || m_announcePosted)
        return;
    if (m_inFlight > 0 &&
        std::chrono::steady_clock::now() - m_firstWaiting < std::chrono::milliseconds(m_env.holdForOthersMs))
        return;
    m_announcePosted = true;
    lock.unlock();
    QMetaObject::invokeMethod(this, &KVideoDecoders::announceDecoded, Qt::QueuedConnection);
}

void KVideoDecoders::announceDecoded()
{
    // A list of its own: a receiver of the signal may run a nested event loop, which
    // announces the pictures noted meanwhile.
    std::vector<Notice> batch;
    {
        std::lock_guard<std::mutex> lock(m_noticesMutex);
        batch.swap(m_notices);
        m_announcePosted = false;
    }
    for (const Notice& n : batch)
        emit s_decoded(n.termId, n.camId);
    // Its room serves the next batch.
    batch.clear();
    std::lock_guard<std::mutex> lock(m_noticesMutex);
    if (m_notices.empty())
        m_notices.swap(batch);
}

bool KVideoDecoders::admit(short termId, QString& nickname)
{
    std::lock_guard<std::mutex> lock(m_sendersMutex);
    auto it = m_senders.find(termId);
    if (it != m_senders.end()) {
        nickname = it.value();
        return true;
    }
    if (m_env.acceptAnySender)
        return true;
    if (!m_refused.contains(termId)) {
        m_refused.insert(termId);
        zlog::Video.warning("video of unknown terminal %d dropped", termId);
    }
    return false;
}

QString KVideoDecoders::nicknameOf(short termId)
{
    std::lock_guard<std::mutex> lock(m_sendersMutex);
    return m_senders.value(termId);
}

void KVideoDecoders::setSender(short termId, const QString& nickname)
{
    std::lock_guard<std::mutex> lock(m_sendersMutex);
    m_senders[termId] = nickname;
    m_refused.remove(termId);
}

void KVideoDecoders::removeSender(short termId)
{
    std::lock_guard<std::mutex> lock(m_sendersMutex);
    m_senders.remove(termId);
}

void KVideoDecoders::clearSenders()
{
    std::lock_guard<std::mutex> lock(m_sendersMutex);
    m_senders.clear();
    m_refused.clear();
}

bool KVideoDecoders::getVideoFrame(short termId, qint8 camId, VideoFrameData& frame)
{
    QReadLocker lock(&m_lock);
    auto sender = m_table.find(termId);
    if (sender == m_table.end())
        return false;
    for (auto& [number, decoder] : sender->second)
        if (decoder->camId() == camId)
            return decoder->takeDecodedFrame(frame);
    return false;
}

void KVideoDecoders::stopAll(std::vector<KVideoDecoderH264*>& decoders)
{
    // Every thread is asked first, so they wind down together.
    for (KVideoDecoderH264* d : decoders)
        d->requestQuit();
    int left = 0;
    for (KVideoDecoderH264* d : decoders) {
        d->quitAndWait();
        // The thread has ended: nothing of the decoder runs any more, and the packets
        // still in its queue are never handled.
        left += d->unhandled();
        delete d;
    }
    decoders.clear();
    if (left > 0)
        packetsDone(left);
}

void KVideoDecoders::DeleteDecoder(short termId)
{
    zlog::Video.detail("DeleteDecoder: %d(%s)", termId, nicknameOf(termId).toLocal8Bit().constData());
    QWriteLocker lock(&m_lock);
    auto sender = m_table.find(termId);
    if (sender == m_table.end())
        return;
    std::vector<KVideoDecoderH264*> gone;
    for (auto& [number, decoder] : sender->second)
        gone.push_back(decoder);
    m_table.erase(sender);
    stopAll(gone);
}

void KVideoDecoders::DeleteAllDecoder()
{
    zlog::Video.detail("DeleteAllDecoder...");
    QWriteLocker lock(&m_lock);
    std::vector<KVideoDecoderH264*> gone;
    for (auto& [term, cameras] : m_table)
        for (auto& [number, decoder] : cameras)
            gone.push_back(decoder);
    m_table.clear();
    stopAll(gone);
    zlog::Video.detail("DeleteAllDecoder...finished");
}

void KVideoDecoders::ss_camIDChanged(short termID, qint8 devID, qint8, qint8 newCamID)
{
    QWriteLocker lock(&m_lock);
    auto sender = m_table.find(termID);
    if (sender == m_table.end())
        return;
    for (auto& [number, decoder] : sender->second) {
        if (number == devID)
            continue;
        if (decoder->camId() == newCamID) {
            emit decoder->s_clearCamID();
            return;
        }
    }
}

void KVideoDecoders::ss_rmUnusedDecoder()
{
    const qint64 now = m_env.nowMs();
    QWriteLocker lock(&m_lock);
    std::vector<KVideoDecoderH264*> gone;
    for (auto& [term, cameras] : m_table) {
        for (auto it = cameras.begin(); it != cameras.end();) {
            const qint64 last = it->second->lastReceiveTime();
            if (last > 0 && now - last >= kIdleLimitMs) {
                gone.push_back(it->second);
                it = cameras.erase(it);
            } else {
                ++it;
            }
        }
    }
    stopAll(gone);
}

int KVideoDecoders::decoderCount()
{
    QReadLocker lock(&m_lock);
    int n = 0;
    for (auto& [term, cameras] : m_table)
        n += static_cast<int>(cameras.size());
    return n;
}

QList<int> KVideoDecoders::decoderNumbers(short termId)
{
    QReadLocker lock(&m_lock);
    QList<int> out;
    auto sender = m_table.find(termId);
    if (sender != m_table.end())
        for (auto& [number, decoder] : sender->second)
            out << number;
    return out;
}

KVideoDecoderH264* KVideoDecoders::decoderOf(short termId, int camNumber)
{
    QReadLocker lock(&m_lock);
    auto sender = m_table.find(termId);
    if (sender == m_table.end())
        return nullptr;
    auto it = sender->second.find(camNumber);
    return it == sender->second.end() ? nullptr : it->second;
}
