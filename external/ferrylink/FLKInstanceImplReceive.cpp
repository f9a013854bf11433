/*
 * Reads the type of each received message and acts on it: welcome, keepalive and ping answers,
 * acknowledgements and data. Data passes through the link into either control handling or
 * reassembly, and a whole frame then goes through the delivery filter, which settles whether it is
 * handed on and whether a key frame must be asked for. Callbacks and finished frames are not run
 * on the spot but appended to the caller's Deferred, because the link state used here is guarded
 * by m_mu and the program may call back in. handFrame is the step that picks the program's
 * callback by frame kind.
 */
#include "FLKInstanceImplShared.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>

namespace DLL {

using namespace flkimpl;

// Stamps the packet with the present time, for callers that have no earlier arrival time to give.
void FLKInstance::Impl::onPacket(const uint8_t* data, size_t size, Deferred& deferred)
{
    onPacket(data, size, deferred, Clock::now());
}

// Takes no lock itself, so the caller must hold m_mu. The arrival time may lie before the present
// if the packet waited to be read; round trips are measured up to it, so that the wait does not
// count as network time.
void FLKInstance::Impl::onPacket(const uint8_t* data, size_t size, Deferred& deferred, TimePoint arrived)
{
    wire::Type type;
    if (!wire::readHeader(data, size, type))
        return;
    TimePoint now = arrived;
    // Packets may be handed in out of arrival order; the maximum keeps the last-heard time from
    // moving back.
    m_lastHeard = std::max(m_lastHeard, arrived);
    switch (type) {
    case wire::Type::Welcome: {
        wire::Welcome w;
        // A welcome that carries another session number does not belong to the present attempt and
        // must not bring the link up.
        if (!wire::decode(data, size, w) || w.session != m_session)
            return;
        // A repeated welcome on a link that is up refreshes the public address and nothing more.
        // Going on would replace m_link and lose what it has queued.
        bool first = m_state != LinkState::Up;
        m_publicIP = w.ip;
        if (!first)
            return;
        m_state = LinkState::Up;
        m_lastKeepalive = now;
        // Failing to open the separate reader does not stop the link from coming up; it is only
        // logged.
        if (m_udpShared &&
            !m_answers.open(m_udp->native_handle(), {static_cast<uint8_t>(wire::Type::KeepaliveAck),
                                                     static_cast<uint8_t>(wire::Type::PingEcho)}))
            log(FLK_LOG_INFO, "flk.link", "answers share the link's socket");
        m_lastWatch = now;
        m_lastAccessLevel = -1;
        m_wifiWarned = false;
        // Over TCP the carrier itself keeps order and resends, so the link is told that it is
        // reliable and the two UDP-only settings below are left off.
        bool reliable = m_tcp != nullptr;
        m_link =
            std::make_unique<flk::Link>([this](const uint8_t* d, size_t n) { carrierSend(d, n); }, reliable);
        m_link->setReceivePool(&m_receivePool);
        // The read handler hands the frames of a turn on before it reads again (see
        // startUdpRead); what the TCP reader parsed is erased before then.
        m_link->setInOrderViews(!reliable);
        // The second function tells whether the sends handed over so far are finished; pumpUdp
        // asks the same before it lets the link use its packet buffers again.
        if (!reliable)
            m_link->setKeptSend([this](const uint8_t* d, size_t n) { carrierSend(d, n, true); },
                                [this] { return udpSendsIdle(); });
        m_link->setRateLimit(Kind::Video, m_videoRate);
        if (m_helloTerm != m_selfTerm)
            sendHello();
        // allocStream only stores a stream while the link is down, so every stream in the table is
        // announced now.
        for (const auto& s : m_streams)
            sendStreamOpen(s.first, s.second);
        m_link->pump(now);
        log(FLK_LOG_INFO, "flk.link",
            std::string("link up over ") + (reliable ? "TCP" : "UDP") + ", public address " + w.ip + ":" +
                std::to_string(w.port));
        std::string local = m_localIP, pub = w.ip;
        boost::system::error_code ec;
        // The port is 0 without a LAN socket, and also if the socket cannot tell its address,
        // since the error code form does not throw.
        int lanPort = m_lan ? m_lan->local_endpoint(ec).port() : 0;
        // Captures copies, because the decoded welcome is gone when this runs. The program learns
        // its addresses before it hears that the link is up.
        deferred.push_back([this, local, pub, lanPort] {
            reportCb.call([&](ClientReportCallBack* cb) { cb->UpdateClientIP(local, lanPort, pub); });
            videoCb.call([](FLKVideoCallback* cb) { cb->OnLinkUp(); });
        });
        return;
    }
    case wire::Type::KeepaliveAck: {
        wire::KeepaliveAck k;
        if (!wire::decode(data, size, k))
            return;
        // A tick that is not in the table, such as that of an answer received twice, gives no
        // round-trip sample.
        auto it = m_keepaliveSent.find(k.tick);
        if (it != m_keepaliveSent.end()) {
            // An arrival time read off a wall clock set back meanwhile is no loss.
            m_keepaliveRtt.push_back(std::max(0, static_cast<int>(msSince(it->second, now))));
            m_keepaliveSent.erase(it);
            // Keeps the newest ten samples: the eleventh pushes out the oldest.
            while (m_keepaliveRtt.size() > kKeepaliveWindow)
                m_keepaliveRtt.pop_front();
        }
        // Taken even when the tick was unknown. getAudioLostRate returns it as the send loss.
        m_sendAudioLoss = k.audioLossPercent;
        return;
    }
    case wire::Type::PingEcho: {
        const uint8_t* payload;
        size_t n;
        if (!wire::decodePing(data, size, payload, n))
            return;
        // The payload points into the packet, whose memory need not last until the deferred call
        // runs.
        auto copy = std::make_shared<std::vector<uint8_t>>(payload, payload + n);
        deferred.push_back([this, copy, arrived] {
            // Worked out when the callback runs, so it covers the whole wait since arrival. An
            // echo that arrived 15 ms before is reported with age 15, which the program can take
            // off its round trip.
            const auto age = static_cast<unsigned>(std::max(0.0, msSince(arrived, Clock::now())));
            pingCb.call([&](FLKPingCallback* cb) {
                cb->OnPingBackAged(copy->data(), static_cast<unsigned>(copy->size()), age);
            });
        });
        return;
    }
    case wire::Type::Ack: {
        wire::Ack a;
        if (m_link && wire::decode(data, size, a)) {
            m_link->onAck(a, now);
            // An acknowledgement can shrink the video queue enough for a refused sender to try
            // again.
            if (a.kind == Kind::Video)
                noticeVideoDrained(deferred);
        }
        return;
    }
    case wire::Type::Data: {
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (!m_link || !wire::decode(data, size, h, payload, n))
            return;
        // The list serves every packet again: a flow takes nothing from the heap for it.
        std::vector<flk::Fragment> ready;
        ready.swap(m_ready);
        m_link->onData(h, payload, n, ready);
        // One packet may yield no fragment or several, since the link decides what is ready to
        // hand on.
        for (flk::Fragment& f : ready) {
            if (f.header.kind == Kind::Control)
                onControl(f.bytes(), f.size(), deferred);
            else
                deliver(kRelayPath, std::move(f), nullptr, deferred, now);
        }
        // Clearing lets go of the fragments but keeps the list's capacity, which the swap then
        // gives back to m_ready.
        ready.clear();
        m_ready.swap(ready);
        return;
    }
    default:
        return;
    }
}

void FLKInstance::Impl::onControl(const uint8_t* data, size_t size, Deferred& deferred)
{
    wire::ControlType type;
    if (!wire::readControlType(data, size, type))
        return;
    switch (type) {
    case wire::ControlType::IFrameRequest: {
        wire::IFrameRequest r;
        if (!wire::decodeControl(data, size, r))
            return;
        log(FLK_LOG_DEBUG, "flk.recv",
            std::string("key frame of ") + wire::kindName(r.kind) + " asked by " +
                std::to_string(r.fromTerm));
        // A screen request only sets a flag, while a video request becomes a callback. Requests
        // for other kinds are logged and go no further.
        if (r.kind == Kind::Screen)
            m_screenIFrameRequested = true;
        else if (r.kind == Kind::Video)
            deferred.push_back(
                [this] { videoCb.call([](FLKVideoCallback* cb) { cb->OnKeyFrameRequest(); }); });
        return;
    }
    case wire::ControlType::PauseSend:
    case wire::ControlType::ResumeSend: {
        wire::PauseResume p;
        if (!wire::decodeControl(data, size, p))
            return;
        bool pause = type == wire::ControlType::PauseSend;
        // Takes the base callback type, so that one function serves the video, screen and film
        // callbacks alike.
        auto notify = [pause](FLKReceiveCallback* cb) {
            if (pause)
                cb->OnPauseSend();
            else
                cb->OnResumeSend();
        };
        Kind k = p.kind;
        deferred.push_back([this, k, notify] {
            if (k == Kind::Video)
                videoCb.call(notify);
            else if (k == Kind::Screen)
                screenCb.call(notify);
            else if (k == Kind::Film)
                filmCb.call(notify);
        });
        return;
    }
    case wire::ControlType::RelayQueue: {
        wire::RelayQueue q;
        if (!wire::decodeControl(data, size, q))
            return;
        RelayFigures& f = m_relayQueue[static_cast<size_t>(q.kind)];
        // The server sends a running total, so the difference is what is new: 12 after 9 logs 3.
        // The first report has nothing to be compared with and logs nothing.
        if (q.droppedFrames != f.figures.droppedFrames && f.heard != TimePoint())
            log(FLK_LOG_WARN, "flk.send",
                std::string("the access server gave up ") +
                    std::to_string(q.droppedFrames - f.figures.droppedFrames) + " " + wire::kindName(q.kind) +
                    " frame(s) for a receiver that cannot keep up; its queue holds " +
                    std::to_string(q.queuedBytes) + " bytes");
        f.figures = q;
        // relayQueuedBytes uses this time to disregard figures that are out of date.
        f.heard = Clock::now();
        if (q.kind == Kind::Video)
            noticeVideoDrained(deferred);
        return;
    }
    default:
        return;
    }
}

// Adds one fragment to its frame and passes the frame on once it is whole. The path keeps LAN and
// relay fragments apart; lanFrom is null for the relay.
void FLKInstance::Impl::deliver(int path, flk::Fragment&& fragment, const udp::endpoint* lanFrom,
                                Deferred& deferred, TimePoint now)
{
    flk::Frame frame;
    bool whole = m_assembler.add(path, std::move(fragment), frame, now);
    uint64_t dropped = m_assembler.droppedPartials();
    // Logs at most once in ten seconds without losing count: if 5 drops were logged and 4 more
    // follow at once, the first fragment after the ten seconds logs 4.
    if (dropped != m_loggedPartialDrops &&
        (m_lastPartialDropLog == TimePoint() || msSince(m_lastPartialDropLog, now) >= 10000)) {
        log(FLK_LOG_WARN, "flk.recv",
            std::to_string(dropped - m_loggedPartialDrops) +
                " partial frame(s) given up to bound reassembly");
        m_loggedPartialDrops = dropped;
        m_lastPartialDropLog = now;
    }
    if (!whole)
        return;
    if (frame.kind == Kind::Screen) {
        // Key-frame requests go back the way the sharer's frames come.
        if (lanFrom)
            m_screenLanSource = std::make_pair(frame.src, *lanFrom);
        else if (m_screenLanSource && m_screenLanSource->first != frame.src)
            m_screenLanSource.reset();
    }
    deliverFrame(std::move(frame), deferred);
}

void FLKInstance::Impl::deliverFrame(flk::Frame&& frame, Deferred& deferred)
{
    bool gap = false;
    flk::DeliveryFilter::Verdict v = m_filter.check(frame, gap);
    // Leaves before the key-frame test, so a second copy of a frame never causes a request.
    if (v == flk::DeliveryFilter::Verdict::Duplicate)
        return;
    // A frame after a gap may ask for a key frame and still be delivered, as the two tests are
    // separate. Audio has no key frames to ask for.
    if (frame.kind != Kind::Audio && (gap || v == flk::DeliveryFilter::Verdict::WaitKey))
        requestKeyFrame(frame.src, frame.kind, Clock::now());
    if (v != flk::DeliveryFilter::Verdict::Deliver)
        return;
    deferred.pushFrame(std::move(frame));
}

// The callbacks get a pointer into the frame, so they must copy whatever they want to keep after
// they return.
void FLKInstance::Impl::handFrame(const flk::Frame& frame)
{
    const unsigned char* d = frame.bytes();
    unsigned n = static_cast<unsigned>(frame.size());
    unsigned short src = static_cast<unsigned short>(frame.src);
    switch (frame.kind) {
    case Kind::Audio:
        audioCb.call([&](FLKAudioCallback* cb) {
            cb->onAudioFrame(reinterpret_cast<const char*>(d), static_cast<int>(n));
        });
        break;
    case Kind::Video:
        videoCb.call([&](FLKVideoCallback* cb) { cb->OnRecvData(src, d, n); });
        break;
    case Kind::Screen:
        screenCb.call([&](MSScreenCallback* cb) { cb->OnRecvData(src, d, n); });
        break;
    case Kind::Film:
        filmCb.call([&](FLKReceiveCallback* cb) { cb->OnRecvData(src, d, n); });
        break;
    default:
        break;
    }
}

void FLKInstance::Impl::requestKeyFrame(int16_t src, Kind kind, TimePoint now)
{
    // Spaced for each source and kind on its own. A new entry holds the default time, which means
    // never asked; a second request 400 ms after the first is dropped, as the spacing is 1000 ms.
    auto& last = m_lastKeyRequest[{src, static_cast<uint8_t>(kind)}];
    if (last != TimePoint() && msSince(last, now) < kKeyRequestSpacingMs)
        return;
    last = now;
    // The LAN request goes straight to the sharer and so names no target, unlike the relayed one
    // below.
    if (kind == Kind::Screen && m_screenLanSource && m_screenLanSource->first == src && m_lan) {
        wire::LanIFrameRequest r;
        r.kind = kind;
        r.fromTerm = m_selfTerm;
        m_lanOut.emplace_back(m_screenLanSource->second, wire::encode(r));
        schedulePump();
        return;
    }
    if (!m_link)
        return;
    wire::IFrameRequest r;
    r.kind = kind;
    r.targetTerm = src;
    r.fromTerm = m_selfTerm;
    m_link->queueControl(wire::encodeControl(r), now);
    schedulePump();
}

} // namespace DLL
