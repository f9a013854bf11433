/*
 * Serves the LAN path: it greets neighbouring terminals, keeps direct media streams to them alive
 * and takes in what they send. Packets come in through the read handler and are sorted in
 * onLanPacket, which admits media and key-frame requests only from a sender whose greeting was
 * accepted. Outgoing packets gather in m_lanOut until the scheduled pump runs. lanDetect opens a
 * search, acknowledgements fill it in, and lanStep closes it at its deadline. Reports to the
 * application are deferred until the lock is released.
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

// ---------------------------------------------------------------- LAN

void FLKInstance::Impl::startLanRead()
{
    // One read is outstanding at a time, since m_lanReadBuf and m_lanFrom serve every read; the
    // packet must be handled before the next read is armed.
    m_lan->async_receive_from(boost::asio::buffer(m_lanReadBuf), m_lanFrom,
                              [this](boost::system::error_code ec, size_t n) {
                                  std::unique_lock<flk::BriefMutex> lock(m_mu);
                                  // An aborted read or a missing socket ends the chain; after
                                  // other errors the reading goes on.
                                  if (!m_lan || ec == boost::asio::error::operation_aborted)
                                      return;
                                  Deferred deferred;
                                  if (!ec)
                                      onLanPacket(m_lanFrom, m_lanReadBuf.data(), n, deferred);
                                  startLanRead();
                                  refreshTick();
                                  lock.unlock();
                                  runDeferred(deferred);
                              });
}

void FLKInstance::Impl::onLanPacket(const udp::endpoint& from, const uint8_t* data, size_t size,
                                    Deferred& deferred)
{
    wire::Type type;
    if (m_lanDisabled || !wire::readHeader(data, size, type))
        return;
    TimePoint now = Clock::now();
    switch (type) {
    case wire::Type::LanHello:
    case wire::Type::LanHelloAck: {
        wire::LanHello h;
        // Any host on the LAN can send this, with any source address it likes.
        if (!wire::decode(data, size, h) || !flk::acceptsLanGreeting(m_meetId, h.meetId))
            return;
        m_lanTerms.greet(from, h.termId, now);
        // Only a hello is answered, not an acknowledgement, so two terminals cannot bounce
        // greetings without end. The sender's tick goes back unchanged.
        if (type == wire::Type::LanHello) {
            wire::LanHello a;
            a.termId = m_selfTerm;
            a.meetId = m_meetId;
            a.tick = h.tick;
            m_lanOut.emplace_back(from, wire::encode(a, true));
            schedulePump();
            return;
        }
        // An acknowledgement renews every LAN-through stream to that address and port; a bare
        // hello does not move lastHeard.
        for (auto& lt : m_lanThrough)
            if (lt.second.endpoint == from)
                lt.second.lastHeard = now;
        if (m_lanDetect) {
            for (size_t i = 0; i < m_lanDetect->endpoints.size(); ++i)
                if (m_lanDetect->endpoints[i] && *m_lanDetect->endpoints[i] == from) {
                    m_lanDetect->answered[i] = true;
                    m_lanDetect->answeredId[i] = h.termId;
                }
        }
        return;
    }
    case wire::Type::LanIFrameRequest: {
        wire::LanIFrameRequest r;
        if (!wire::decode(data, size, r) || !m_lanTerms.contains(from))
            return;
        m_lanTerms.setTerm(from, r.fromTerm);
        // The cast keeps a negative id within 16 bits, so -2 becomes 65534. The set holds a
        // terminal once however often it asks.
        if (r.kind == Kind::Screen)
            m_lanIFrameRequesters.insert(static_cast<unsigned short>(r.fromTerm));
        return;
    }
    case wire::Type::Data: {
        // Only terminals that have greeted us on the LAN may send media this way.
        if (!m_lanTerms.contains(from))
            return;
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (!wire::decode(data, size, h, payload, n) || h.kind == Kind::Control)
            return;
        for (auto& lt : m_lanThrough)
            if (lt.second.endpoint == from)
                lt.second.lastHeard = now;
        // The payload is copied because the next read overwrites m_lanReadBuf.
        deliver(kLanPath, flk::Fragment{h, std::vector<uint8_t>(payload, payload + n)}, &from, deferred,
                Clock::now());
        return;
    }
    default:
        return;
    }
}

// A new search replaces one still running, whose result is then not reported. With the LAN path
// disabled or no socket, an empty list is reported at once.
void FLKInstance::Impl::lanDetect(const std::vector<LanNeighbor>& terms)
{
    Deferred deferred;
    {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        if (m_lanDisabled || !m_lan) {
            deferred.push_back([this] {
                reportCb.call(
                    [](ClientReportCallBack* cb) { cb->ReportLanNeighbor(std::vector<LanNeighbor>()); });
            });
        } else {
            LanDetectRun run;
            run.asked = terms;
            run.answered.assign(terms.size(), false);
            run.answeredId.assign(terms.size(), 0);
            run.deadline = Clock::now() + std::chrono::milliseconds(kLanDetectMs);
            wire::LanHello h;
            h.termId = m_selfTerm;
            h.meetId = m_meetId;
            h.tick = tickMs();
            for (const LanNeighbor& t : terms) {
                // An address that does not parse still gets an entry, so index i means the same
                // terminal in all the lists; it is sent no hello and stays unanswered.
                auto ep = parseLanAddress(t.ip);
                run.endpoints.push_back(ep);
                if (ep)
                    m_lanOut.emplace_back(*ep, wire::encode(h, false));
            }
            m_lanDetect = std::move(run);
            schedulePump();
        }
    }
    runDeferred(deferred);
}

void FLKInstance::Impl::lanStep(TimePoint now, Deferred& deferred)
{
    wire::LanHello h;
    h.termId = m_selfTerm;
    h.meetId = m_meetId;
    h.tick = tickMs();
    for (auto it = m_lanThrough.begin(); it != m_lanThrough.end();) {
        LanThrough& lt = it->second;
        if (msSince(lt.lastHeard, now) > kLanFailMs) {
            // Copied out because the erase below ends the life of lt, while the call-back runs
            // later.
            int local = it->first, peer = lt.peerMSID;
            std::string ip = lt.peerIP;
            log(FLK_LOG_WARN, "flk.lan",
                "LAN-through msid " + std::to_string(local) + " lost its peer " + ip);
            deferred.push_back([this, local, peer, ip] {
                reportCb.call([&](ClientReportCallBack* cb) { cb->LanMediaStreamFail(local, peer, ip); });
            });
            it = m_lanThrough.erase(it);
            continue;
        }
        if (lt.lastHello == TimePoint() || msSince(lt.lastHello, now) >= kLanHelloMs) {
            lt.lastHello = now;
            m_lanOut.emplace_back(lt.endpoint, wire::encode(h, false));
        }
        ++it;
    }
    // The report waits for the deadline even when all have answered. Each entry pairs the address
    // as the caller wrote it with the id the terminal itself gave.
    if (m_lanDetect && now >= m_lanDetect->deadline) {
        std::vector<LanNeighbor> found;
        for (size_t i = 0; i < m_lanDetect->asked.size(); ++i)
            if (m_lanDetect->answered[i])
                found.push_back(LanNeighbor{m_lanDetect->asked[i].ip, m_lanDetect->answeredId[i]});
        m_lanDetect.reset();
        deferred.push_back([this, found] {
            reportCb.call([&](ClientReportCallBack* cb) { cb->ReportLanNeighbor(found); });
        });
    }
    if (!m_lanOut.empty())
        schedulePump();
}

bool FLKInstance::Impl::isDetecting()
{
    // Looks at m_detect alone: a search begun by lanDetect does not count.
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return m_detect.has_value();
}

} // namespace DLL
