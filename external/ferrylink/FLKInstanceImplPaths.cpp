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

// ---------------------------------------------------------------- path watch

int FLKInstance::Impl::keepalivePeriodMs(TimePoint now) const
{
    const bool pinging = m_lastPing != TimePoint() && msSince(m_lastPing, now) < kPingsComeWithinMs;
    return pinging ? kKeepaliveWhilePingingMs : kKeepaliveMs;
}

void FLKInstance::Impl::sendKeepalive(TimePoint now)
{
    m_lastKeepalive = now;
    uint32_t tick = tickMs();
    // Unanswered keepalives older than the window count as lost.
    for (auto it = m_keepaliveSent.begin(); it != m_keepaliveSent.end();) {
        if (msSince(it->second, now) > 3000) {
            m_keepaliveRtt.push_back(-1);
            it = m_keepaliveSent.erase(it);
        } else {
            ++it;
        }
    }
    while (m_keepaliveRtt.size() > kKeepaliveWindow)
        m_keepaliveRtt.pop_front();
    m_keepaliveSent[tick] = now;
    wire::Keepalive k;
    k.tick = tick;
    wire::Bytes b = wire::encode(k);
    carrierSend(b.data(), b.size());
}

void FLKInstance::Impl::watchPath(TimePoint now, Deferred& deferred)
{
    if (msSince(m_lastKeepalive, now) >= keepalivePeriodMs(now))
        sendKeepalive(now);
    if (msSince(m_lastWatch, now) < kWatchMs || m_keepaliveRtt.empty())
        return;
    m_lastWatch = now;
    int lost = 0, sum = 0, n = 0;
    for (int r : m_keepaliveRtt) {
        if (r < 0)
            ++lost;
        else
            sum += r, ++n;
    }
    int lossPct = lost * 100 / static_cast<int>(m_keepaliveRtt.size());
    int avg = n ? sum / n : 0;
    int net = quality(lossPct, avg);
    // Voice suffers from loss and delay sooner than the rest: count both twice.
    int voc = quality(std::max(lossPct, m_sendAudioLoss) * 2, avg * 2);
    std::string host = m_access ? m_access->host : std::string();
    deferred.push_back([this, net, voc] {
        pathWatchCb.call([&](FLKPathWatchCallback* cb) { cb->OnStateValue(net, voc); });
    });
    if (net != m_lastAccessLevel) {
        m_lastAccessLevel = net;
        deferred.push_back([this, host, net] {
            pathWatchCb.call([&](FLKPathWatchCallback* cb) { cb->OnAccessEvaluated(host, net); });
        });
    }
    if (!m_wifiWarned && lossPct >= 20 && interfaceIsWifi(m_localIP)) {
        m_wifiWarned = true;
        deferred.push_back(
            [this] { pathWatchCb.call([](FLKPathWatchCallback* cb) { cb->OnLocWiFiDetectBad(); }); });
    }
}

// ---------------------------------------------------------------- path detection

bool FLKInstance::Impl::pathDetect(const std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb,
                                   bool keepRefreshing)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_inited || m_detect || addresses.empty())
        return false;
    DetectRun run;
    run.id = ++m_detectRunId;
    run.cb = cb;
    run.refresh = keepRefreshing;
    for (const MediaAccessAddress& a : addresses) {
        DetectTarget t;
        t.address = a;
        run.targets.push_back(t);
    }
    run.next = Clock::now();
    run.deadline = run.next + std::chrono::milliseconds(kProbeCount * kProbeSpacingMs + kDetectWaitMs);
    // UDP cannot pass an HTTP proxy, and a forced TCP choice means UDP is not wanted.
    run.tcpPhase = m_protocol == FLK_PROTO_TCP || proxyActive();
    m_detect = std::move(run);
    if (keepRefreshing) {
        m_refreshAddresses = addresses;
        m_nextRefresh = Clock::now() + std::chrono::milliseconds(kRefreshMs);
    } else {
        m_refreshAddresses.clear();
    }
    boost::asio::post(m_io, [this] {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        if (!m_detect)
            return;
        for (DetectTarget& t : m_detect->targets)
            t.endpoint = resolve(t.address.host, t.address.port);
        refreshTick();
        if (!m_detectSocket) {
            boost::system::error_code ec;
            m_detectSocket = std::make_unique<udp::socket>(m_io);
            m_detectSocket->open(udp::v4(), ec);
            if (ec) {
                m_detectSocket.reset();
                return;
            }
            startDetectRead();
        }
        if (m_detect->tcpPhase) {
            m_detect->deadline = Clock::now() + std::chrono::milliseconds(kDetectWaitMs * 2);
            for (size_t i = 0; i < m_detect->targets.size(); ++i)
                detectTcpStart(m_detect->targets[i], m_detect->id, i);
        }
    });
    return true;
}

void FLKInstance::Impl::startDetectRead()
{
    m_detectSocket->async_receive_from(
        boost::asio::buffer(m_detectReadBuf), m_detectFrom, [this](boost::system::error_code ec, size_t n) {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            if (!m_detectSocket || ec == boost::asio::error::operation_aborted)
                return;
            wire::ProbeAck a;
            if (!ec && m_detect && wire::decode(m_detectReadBuf.data(), n, a) &&
                (a.id >> 16) == (m_detect->id & 0xFFFF)) {
                size_t index = (a.id >> 8) & 0xFF;
                if (index < m_detect->targets.size()) {
                    DetectTarget& t = m_detect->targets[index];
                    auto it = t.sent.find(a.id);
                    if (it != t.sent.end() && t.endpoint && m_detectFrom == *t.endpoint) {
                        t.rttMs.push_back(msSince(it->second, Clock::now()));
                        t.sent.erase(it);
                        t.publicIP = a.ip;
                        t.protocol = FLK_DETECT_UDP;
                    }
                }
            }
            startDetectRead();
            refreshTick();
        });
}

void FLKInstance::Impl::detectTcpStart(DetectTarget& target, uint32_t runId, size_t index)
{
    if (!target.endpoint) {
        target.tcpDone = true;
        return;
    }
    auto sock = std::make_shared<tcp::socket>(m_io);
    target.tcpSocket = sock;
    tcp::endpoint ep(target.endpoint->address(), target.endpoint->port());
    TimePoint begun = Clock::now();
    sock->async_connect(ep, [this, sock, runId, index, begun](boost::system::error_code ec) {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        if (!m_detect || m_detect->id != runId || index >= m_detect->targets.size())
            return;
        DetectTarget& t = m_detect->targets[index];
        if (ec) {
            t.tcpDone = true;
            return;
        }
        // One probe over the stream gives the public address and a round trip.
        wire::Probe p;
        p.id = ((runId & 0xFFFF) << 16) | (static_cast<uint32_t>(index) << 8);
        wire::Bytes b = wire::encode(p);
        auto framed = std::make_shared<wire::Bytes>();
        framed->push_back(static_cast<uint8_t>(b.size()));
        framed->push_back(static_cast<uint8_t>(b.size() >> 8));
        framed->insert(framed->end(), b.begin(), b.end());
        TimePoint sentAt = Clock::now();
        (void)begun;
        boost::asio::async_write(
            *sock, boost::asio::buffer(*framed),
            [this, sock, framed, runId, index, sentAt](boost::system::error_code ec, size_t) {
                if (ec)
                    return;
                auto buf = std::make_shared<std::array<uint8_t, 512>>();
                auto have = std::make_shared<std::vector<uint8_t>>();
                auto reader = std::make_shared<std::function<void()>>();
                *reader = [this, sock, buf, have, runId, index, sentAt, reader]() {
                    sock->async_read_some(
                        boost::asio::buffer(*buf), [this, sock, buf, have, runId, index, sentAt,
                                                    reader](boost::system::error_code ec, size_t n) {
                            std::lock_guard<flk::BriefMutex> lock(m_mu);
                            if (!m_detect || m_detect->id != runId || index >= m_detect->targets.size()) {
                                *reader = nullptr;
                                return;
                            }
                            DetectTarget& t = m_detect->targets[index];
                            if (ec) {
                                t.tcpDone = true;
                                *reader = nullptr;
                                return;
                            }
                            have->insert(have->end(), buf->begin(), buf->begin() + static_cast<long>(n));
                            if (have->size() >= 2) {
                                size_t len = (*have)[0] | ((*have)[1] << 8);
                                if (have->size() >= 2 + len) {
                                    wire::ProbeAck a;
                                    if (wire::decode(have->data() + 2, len, a)) {
                                        t.rttMs.push_back(msSince(sentAt, Clock::now()));
                                        t.publicIP = a.ip;
                                        t.protocol = FLK_DETECT_TCP;
                                    }
                                    t.tcpDone = true;
                                    boost::system::error_code ignored;
                                    sock->close(ignored);
                                    *reader = nullptr;
                                    return;
                                }
                            }
                            (*reader)();
                        });
                };
                (*reader)();
            });
    });
}

bool FLKInstance::Impl::allProbesAnswered(const DetectRun& run)
{
    bool all = run.probesSent >= kProbeCount;
    for (const DetectTarget& t : run.targets)
        all = all && (!t.endpoint || t.rttMs.size() >= static_cast<size_t>(kProbeCount));
    return all;
}

void FLKInstance::Impl::detectStep(TimePoint now, Deferred& deferred)
{
    if (!m_detect) {
        if (!m_refreshAddresses.empty() && now >= m_nextRefresh && m_inited) {
            std::vector<MediaAccessAddress> again = m_refreshAddresses;
            DetectRun run;
            run.id = ++m_detectRunId;
            run.refresh = true;
            run.cb = nullptr;
            for (const auto& a : again) {
                DetectTarget t;
                t.address = a;
                t.endpoint = resolve(a.host, a.port);
                run.targets.push_back(t);
            }
            run.next = now;
            run.deadline = now + std::chrono::milliseconds(kProbeCount * kProbeSpacingMs + kDetectWaitMs);
            run.tcpPhase = m_protocol == FLK_PROTO_TCP || proxyActive();
            m_detect = std::move(run);
            m_nextRefresh = now + std::chrono::milliseconds(kRefreshMs);
            if (m_detect->tcpPhase)
                for (size_t i = 0; i < m_detect->targets.size(); ++i)
                    detectTcpStart(m_detect->targets[i], m_detect->id, i);
        }
        return;
    }
    DetectRun& run = *m_detect;
    if (!m_detectSocket)
        return;
    // A first detection spaces its probes; the refreshes while the meeting runs send them
    // all at once, so that a refresh wakes the loop a few times, not twice per probe.
    while (!run.tcpPhase && run.probesSent < kProbeCount && now >= run.next) {
        for (size_t i = 0; i < run.targets.size(); ++i) {
            DetectTarget& t = run.targets[i];
            if (!t.endpoint)
                continue;
            wire::Probe p;
            p.id = ((run.id & 0xFFFF) << 16) | (static_cast<uint32_t>(i & 0xFF) << 8) |
                   static_cast<uint32_t>(run.probesSent);
            p.tick = tickMs();
            wire::Bytes b = wire::encode(p);
            t.sent[p.id] = now;
            boost::system::error_code ec;
            m_detectSocket->send_to(boost::asio::buffer(b), *t.endpoint, 0, ec);
        }
        ++run.probesSent;
        run.next = run.refresh && !run.cb ? now : now + std::chrono::milliseconds(kProbeSpacingMs);
    }
    if (!run.tcpPhase) {
        if (!allProbesAnswered(run) && now < run.deadline)
            return;
        // Servers that answered no UDP probe get a chance over TCP, unless UDP is the
        // only protocol wanted.
        bool needTcp = false;
        if (m_protocol != FLK_PROTO_UDP)
            for (const DetectTarget& t : run.targets)
                needTcp = needTcp || (t.endpoint && t.rttMs.empty());
        if (needTcp) {
            run.tcpPhase = true;
            run.deadline = now + std::chrono::milliseconds(kDetectWaitMs * 2);
            for (size_t i = 0; i < run.targets.size(); ++i) {
                if (run.targets[i].rttMs.empty())
                    detectTcpStart(run.targets[i], run.id, i);
                else
                    run.targets[i].tcpDone = true;
            }
            return;
        }
        finishDetect(deferred);
        return;
    }
    bool done = true;
    for (const DetectTarget& t : run.targets)
        done = done && (t.tcpDone || !t.endpoint);
    if (done || now >= run.deadline)
        finishDetect(deferred);
}

void FLKInstance::Impl::finishDetect(Deferred& deferred)
{
    DetectRun run = std::move(*m_detect);
    m_detect.reset();
    AccessDetectRsltMap result;
    std::string locIP;
    for (DetectTarget& t : run.targets) {
        if (t.tcpSocket) {
            boost::system::error_code ec;
            t.tcpSocket->close(ec);
        }
        AccessDetectInfo info;
        info.protocol = t.protocol;
        info.publicIP = t.publicIP;
        size_t tried = t.protocol == FLK_DETECT_TCP ? 1 : static_cast<size_t>(kProbeCount);
        if (!t.rttMs.empty()) {
            double sum = 0;
            for (double r : t.rttMs)
                sum += r;
            info.delay = static_cast<int>(sum / static_cast<double>(t.rttMs.size()) + 0.5);
            info.lostRate = static_cast<int>((tried - std::min(tried, t.rttMs.size())) * 100 / tried);
        }
        if (locIP.empty() && t.endpoint)
            locIP = localAddressToward(*t.endpoint);
        result[t.address.host] = info;
        log(FLK_LOG_INFO, "flk.detect",
            "access " + t.address.host + ":" + std::to_string(t.address.port) + " protocol " +
                std::to_string(info.protocol) + " delay " + std::to_string(info.delay) + " loss " +
                std::to_string(info.lostRate));
    }
    bool wifi = !locIP.empty() && interfaceIsWifi(locIP);
    FLKDetectCallback* cb = run.cb;
    bool refreshRun = cb == nullptr && run.refresh;
    deferred.push_back([this, cb, refreshRun, result, wifi, locIP] {
        if (cb)
            cb->OnDetectEnd(result, wifi, locIP);
        else if (refreshRun)
            pathWatchCb.call([&](FLKPathWatchCallback* w) { w->OnDetectReFresh(result, wifi, locIP); });
    });
}

} // namespace DLL
