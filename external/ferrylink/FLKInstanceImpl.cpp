/*
 * Keeps one event loop thread that carries the link to an access server, the LAN socket and
 * address detection, and wakes it through a single timerfd set to the earliest deadline. Callers
 * change fields under m_mu and post the socket work to the loop, where handlers take m_mu again
 * and look at the state afresh. Callbacks raised on the way are gathered in a Deferred and run
 * once the lock is released. The order of calls is init(), start(), stop(), clean(), and handlers
 * that change what is waited for call refreshTick() before they finish.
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
#include <sys/timerfd.h>
#include <unistd.h>

namespace DLL {

using namespace flkimpl;

FLKInstance::Impl::Impl()
{
    std::random_device rd;
    m_sessionSeed = rd();
}

FLKInstance::Impl::~Impl()
{
    // Returns at once if clean() has already run. Otherwise the engine thread must be joined here,
    // because destroying a joinable std::thread ends the process.
    clean();
}

void FLKInstance::Impl::log(int level, const char* module, const std::string& text)
{
    // A higher number means more detail, so text above the set level is dropped. The level is read
    // without m_mu, as callers such as init() already hold that lock when they log.
    if (level > m_logLevel.load())
        return;
    logCb.call([&](FLKLogCallback* cb) { cb->Log(level, module, text); });
}

void FLKInstance::Impl::logAssert(const std::string& expression, const char* file, int line)
{
    logCb.call([&](FLKLogCallback* cb) { cb->Assert(expression, file, line); });
}

// Runs the gathered items in the order they were added, which keeps frames and calls in sequence.
// Call it with m_mu released, so that a callback which enters a locking method here does not block
// on its own thread.
void FLKInstance::Impl::runDeferred(Deferred& deferred)
{
    // The frames' buffers go back to the pool together, under one lock.
    std::vector<std::vector<uint8_t>> handed;
    for (Deferred::Item& item : deferred.items) {
        if (item.call) {
            item.call();
        } else {
            handFrame(item.frame);
            // Zero capacity marks the first frame, so a batch made only of calls allocates
            // nothing. The item count is an upper bound on the buffers to come.
            if (handed.capacity() == 0)
                handed.reserve(deferred.items.size());
            // The buffer may be moved out only now, after handFrame() has finished with the frame.
            handed.push_back(std::move(item.frame.data));
        }
    }
    deferred.items.clear();
    if (!handed.empty())
        m_receivePool.giveBack(handed);
}

bool FLKInstance::Impl::init(bool bypassProxy)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_bypassProxy = bypassProxy;
    // A second init() still takes over the new bypass setting, but leaves the running thread and
    // timer alone.
    if (m_inited)
        return true;
    // A stopped io_context returns from run() immediately until it is restarted.
    if (m_io.stopped())
        m_io.restart();
    m_tickFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_tickFd < 0)
        return false;
    // The descriptor object owns the timerfd from here on and closes it when reset. That is why
    // other places only set m_tickFd to -1 and never close it themselves.
    m_tickWait = std::make_unique<boost::asio::posix::stream_descriptor>(m_io, m_tickFd);
    // The new timerfd is not armed, so the plan must forget any time it remembers from an earlier
    // one.
    m_tickPlan.clear();
    // Without this guard run() would return, and the thread end, whenever no handler is pending.
    m_work.emplace(boost::asio::make_work_guard(m_io));
    try {
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "flk-engine");
            // An exception thrown by a handler leaves run(), which may be entered again without a
            // restart. A normal return means the loop was stopped, and ends the thread.
            for (;;) {
                try {
                    m_io.run();
                    return;
                } catch (const std::exception& e) {
                    log(FLK_LOG_ERROR, "flk", std::string("event loop: ") + e.what());
                }
            }
        });
    } catch (const std::exception&) {
        // No thread was created, so the guard and timer are undone and m_inited stays false, which
        // lets init() be tried again.
        m_work.reset();
        m_tickWait.reset();
        m_tickFd = -1;
        return false;
    }
    m_inited = true;
    // This handler blocks on m_mu until init() has returned. From then on waitTick() renews itself
    // after each wake.
    boost::asio::post(m_io, [this] {
        waitTick();
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        refreshTick();
    });
    log(FLK_LOG_INFO, "flk", bypassProxy ? "init (proxy bypassed)" : "init");
    return true;
}

// Works in three steps: mark the engine as down under the lock, tear down on the loop thread, then
// join and free what is left. Do not call it on the engine thread, which would be waiting for
// itself.
void FLKInstance::Impl::clean()
{
    {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        if (!m_inited)
            return;
        m_inited = false;
        m_started = false;
        m_work.reset();
    }
    boost::asio::post(m_io, [this] {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        // Whatever dropLink() queues here is thrown away, so no callbacks from it are run during
        // teardown.
        Deferred ignored;
        dropLink(false, ignored);
        boost::system::error_code ec;
        if (m_tickWait)
            m_tickWait->cancel(ec);
        m_tickPlan.clear();
        if (m_lan)
            m_lan->close(ec);
        if (m_detectSocket)
            m_detectSocket->close(ec);
        m_io.stop();
    });
    // m_mu must be free while joining: the handler above needs it before it can stop the loop, so
    // holding it would deadlock.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_tickWait.reset();
    m_tickFd = -1;
    m_lan.reset();
    m_detectSocket.reset();
    m_detect.reset();
    m_lanDetect.reset();
    m_streams.clear();
    m_lanThrough.clear();
    m_lanTerms.clear();
    // Clears the stopped state so that a later init() can run the same loop again.
    m_io.restart();
}

// True means only that the request was accepted. The LAN socket and the link are opened later on
// the loop thread, and a failure there shows up in the log or in the link state.
bool FLKInstance::Impl::start()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_inited)
        return false;
    m_started = true;
    boost::asio::post(m_io, [this] {
        std::unique_lock<flk::BriefMutex> lock(m_mu);
        // stop() may have been called between the post and this handler.
        if (!m_started)
            return;
        if (!m_lan) {
            boost::system::error_code ec;
            auto sock = std::make_unique<udp::socket>(m_io);
            sock->open(udp::v4(), ec);
            // The LAN socket listens where the access server is reached from; on a test
            // machine that is loopback.
            std::string ip = m_localIP.empty() ? "127.0.0.1" : m_localIP;
            if (m_access) {
                auto remote = resolve(m_access->host, m_access->port);
                if (remote)
                    ip = localAddressToward(*remote);
            }
            auto addr = boost::asio::ip::make_address_v4(ip, ec);
            // An address that does not parse falls back to loopback instead of giving up the
            // socket.
            if (ec)
                addr = boost::asio::ip::address_v4::loopback();
            // The fixed port is tried first, and port 0 then lets the system pick a free one. A
            // failed open() is caught here too, since binding an unopened socket fails both times
            // and leads to the warning below.
            sock->bind(udp::endpoint(addr, kDefaultLanPort), ec);
            if (ec)
                sock->bind(udp::endpoint(addr, 0), ec);
            if (!ec) {
                m_lan = std::move(sock);
                m_lan->non_blocking(true, ec);
                m_localIP = addr.to_string();
                startLanRead();
            } else {
                log(FLK_LOG_WARN, "flk.lan", "LAN socket unavailable: " + ec.message());
            }
        }
        Deferred deferred;
        if (m_state == LinkState::Down && m_access)
            connectLink(deferred);
        refreshTick();
        lock.unlock();
        runDeferred(deferred);
    });
    log(FLK_LOG_INFO, "flk", "start");
    return true;
}

void FLKInstance::Impl::stop()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_started)
        return;
    m_started = false;
    // Streams and LAN paths vanish at once for the caller, while the goodbye and the closing of
    // the link follow on the loop thread.
    m_streams.clear();
    m_lanThrough.clear();
    m_lanIFrameRequesters.clear();
    if (!m_inited)
        return;
    boost::asio::post(m_io, [this] {
        Deferred deferred;
        {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            // The goodbye has to leave before dropLink() takes away the link it travels on. It is
            // also sent while still connecting.
            if (m_state != LinkState::Down && m_link) {
                wire::Bytes bye = wire::encodeBye();
                carrierSend(bye.data(), bye.size());
            }
            dropLink(false, deferred);
            refreshTick();
        }
        runDeferred(deferred);
    });
    log(FLK_LOG_INFO, "flk", "stop");
}

// Only stores the settings; a link already up or being opened is not restarted by this call.
void FLKInstance::Impl::setNetworkProxy(const FLKNetworkProxyConfig& config)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_proxy = config;
    // The password stays in memory only and is never written to a log.
    log(FLK_LOG_INFO, "flk",
        config.type == 1 ? "proxy " + config.host + ":" + std::to_string(config.port) +
                               (config.user.empty() ? "" : " user " + config.user + " password ***")
                         : std::string("no proxy"));
}

void FLKInstance::Impl::setTransProtocol(FLKTransProtocol protocol)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // onTick() reads this at every hello retry, so a change also affects an attempt under way:
    // only FLK_PROTO_AUTO allows the fall back from UDP to TCP.
    m_protocol = protocol;
}

void FLKInstance::Impl::bindAllServerIPAddr(const std::string& addresses)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_serverAddrs = addresses;
    log(FLK_LOG_INFO, "flk", "server addresses: " + addresses);
}

void FLKInstance::Impl::setTunnelParams(const std::string& params)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_tunnelParams = params;
    log(FLK_LOG_INFO, "flk", "tunnel parameters set (" + std::to_string(params.size()) + " bytes)");
}

void FLKInstance::Impl::setSelfTermID(short termId)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (m_selfTerm == termId)
        return;
    m_selfTerm = termId;
    if (m_state == LinkState::Up)
        boost::asio::post(m_io, [this] {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            // Checked again because the link may have dropped after the first check and before
            // this handler ran.
            if (m_state == LinkState::Up)
                sendHello();
        });
}

void FLKInstance::Impl::setVideoMaxSendRate(unsigned rate)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_videoRate = rate;
    // Applied directly on the caller's thread, under m_mu, without a trip through the loop.
    if (m_link)
        m_link->setRateLimit(Kind::Video, rate);
}

void FLKInstance::Impl::initAccess(const MediaAccessAddress& address, int meetId, const std::string& userId)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // Must be worked out before m_access and m_meetId are overwritten. Only host, port and meeting
    // count: a call with the same three but a new userId stores the name and leaves the link as it
    // is.
    bool changed = !m_access || m_access->host != address.host || m_access->port != address.port ||
                   m_meetId != static_cast<uint32_t>(meetId);
    m_access = address;
    m_meetId = static_cast<uint32_t>(meetId);
    m_userId = userId;
    log(FLK_LOG_INFO, "flk",
        "access " + std::to_string(address.id) + " " + address.host + ":" + std::to_string(address.port));
    if (changed && m_inited)
        boost::asio::post(m_io, [this] {
            Deferred deferred;
            {
                std::lock_guard<flk::BriefMutex> lock(m_mu);
                // Before start() the new address is just kept; start() connects to it.
                if (!m_started)
                    return;
                dropLink(false, deferred);
                connectLink(deferred);
                refreshTick();
            }
            runDeferred(deferred);
        });
}

void FLKInstance::Impl::resetTcpToAccess(const MediaAccessAddress& address)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // The caller may name the server by another of its ports; the media port we were
    // given for this host stays the one to use.
    if (!m_access || m_access->host != address.host)
        m_access = address;
    if (!m_inited)
        return;
    boost::asio::post(m_io, [this] {
        Deferred deferred;
        {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            if (!m_started)
                return;
            // An attempt under way is the rebuilt link already: starting it again would
            // only open another tunnel through the proxy. It has its own deadline.
            if (m_state == LinkState::Connecting) {
                log(FLK_LOG_INFO, "flk.link", "reset while connecting: the attempt under way goes on");
                return;
            }
            // Read before dropLink() and applied after it, so that dropping the link cannot
            // disturb the choice. A link that ran over TCP is rebuilt over TCP without trying UDP
            // first.
            bool wasTcp = m_linkProtocol == FLK_DETECT_TCP;
            dropLink(false, deferred);
            m_tryTcp = wasTcp;
            connectLink(deferred);
            refreshTick();
        }
        runDeferred(deferred);
    });
}

void FLKInstance::Impl::updateNickName(const std::string& nickName)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_nickName = nickName;
    if (m_state == LinkState::Up)
        boost::asio::post(m_io, [this] {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            if (m_state == LinkState::Up)
                sendHello();
        });
}

void FLKInstance::Impl::updateTermNum(int count)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_termNum = count;
}

void FLKInstance::Impl::testLanStreamDisable()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_lanDisabled = true;
    m_lanThrough.clear();
    log(FLK_LOG_INFO, "flk.lan", "LAN streams disabled");
}

// ---------------------------------------------------------------- ticking

std::optional<TimePoint> FLKInstance::Impl::nextTickDue(TimePoint now) const
{
    // Gives the earliest moment at which onTick() has something to do, or nothing if no deadline
    // exists. The two must be changed together: a condition tested there without a time here is
    // noticed late, and a time given too early wakes the loop for nothing.
    std::optional<TimePoint> due;
    auto by = [&due](TimePoint t) {
        if (!due || t < *due)
            due = t;
    };
    auto after = [](TimePoint t, int ms) { return t + std::chrono::milliseconds(ms); };
    if (m_started) {
        switch (m_state) {
        case LinkState::Down:
            if (m_access)
                by(m_nextConnect);
            break;
        // Over UDP the hello is repeated. Over TCP there is one wait for the connection or tunnel
        // to open and, once it is ready, another for the answer to the hello.
        case LinkState::Connecting:
            if (m_udp)
                by(after(m_lastHello, kHelloRetryMs));
            else if (m_tcp && m_tcpReady)
                by(after(m_lastHello, kTcpHelloWaitMs));
            else if (m_tcp)
                by(after(m_tcpBegun, kTcpOpenWaitMs));
            break;
        // The extra millisecond matches the strict comparison in onTick(). If the limit were 5000
        // ms, a wake at exactly 5000 would find the path not yet broken, while 5001 does.
        case LinkState::Up:
            by(after(m_lastKeepalive, keepalivePeriodMs(now)));
            by(after(m_lastHeard, kPathBreakMs + 1));
            if (m_link)
                if (const auto linkDue = m_link->timerDue(now, std::chrono::milliseconds(kTickMs)))
                    by(*linkDue);
            break;
        }
        // A default lastHello means none was sent yet, so that path is due immediately.
        for (const auto& lt : m_lanThrough) {
            by(lt.second.lastHello == TimePoint() ? now : after(lt.second.lastHello, kLanHelloMs));
            by(after(lt.second.lastHeard, kLanFailMs + 1));
        }
        if (m_lanDetect)
            by(m_lanDetect->deadline);
    }
    // Stands outside the m_started test because detection also runs without a started link.
    // Address refreshes wait until no detection run is active.
    if (m_detect) {
        // Probes leave at their spacing; the run ends at its deadline or once every
        // probe is answered (the answers pull the timer in).
        const DetectRun& run = *m_detect;
        if (run.tcpPhase)
            by(after(now, kTickMs * 5));
        else if (run.probesSent < kProbeCount)
            by(run.next);
        else if (allProbesAnswered(run))
            by(now);
        by(run.deadline);
    } else if (!m_refreshAddresses.empty())
        by(m_nextRefresh);
    // Nothing else: every change of what waits for the timer asks again (refreshTick), so
    // an idle loop sleeps until the earliest real deadline, a keepalive as a rule.
    return due;
}

// Call with m_mu held. Asks the plan whether the timer has to move and touches the timerfd only
// then, so frequent calls stay cheap.
void FLKInstance::Impl::refreshTick()
{
    if (!m_inited || m_tickFd < 0)
        return;
    TimePoint now = Clock::now();
    itimerspec spec{};
    switch (m_tickPlan.update(nextTickDue(now), now)) {
    case flk::TickPlan::Action::Keep:
        return;
    case flk::TickPlan::Action::Disarm:
        // The zeroed spec is what disarms a timerfd.
        timerfd_settime(m_tickFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        return;
    case flk::TickPlan::Action::Set:
        break;
    }
    // The steady clock is the monotonic one; an all-zero time would disarm the timer.
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(m_tickPlan.armedFor().time_since_epoch())
            .count();
    // For example, 12500000000 ns becomes 12 s and 500000000 ns.
    spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    // The time is absolute, so a deadline already past fires at once. No interval is set: the
    // timer fires once and must be set again after each tick.
    timerfd_settime(m_tickFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void FLKInstance::Impl::waitTick()
{
    if (!m_tickWait)
        return;
    m_tickWait->async_wait(
        boost::asio::posix::stream_descriptor::wait_read, [this](boost::system::error_code ec) {
            // A cancelled wait, as from clean(), ends the chain here by not calling waitTick()
            // again.
            if (ec)
                return;
            uint64_t expirations = 0;
            // Nothing to read: another thread moved the timer on after it fired.
            const bool fired = ::read(m_tickFd, &expirations, sizeof expirations) == sizeof expirations;
            if (fired) {
                bool due = true;
                {
                    std::lock_guard<flk::BriefMutex> lock(m_mu);
                    // Left early while traffic moved the deadline on: nothing is due yet,
                    // so the tick only sets the timer where the deadline now is.
                    due = !m_tickPlan.early(Clock::now());
                    // The timer has fired and is no longer armed. If the plan still remembered the
                    // old time, refreshTick() could decide to keep it and nothing would wake the
                    // loop.
                    m_tickPlan.clear();
                    if (!due)
                        refreshTick();
                }
                // Called outside the block above because onTick() takes m_mu itself.
                if (due)
                    onTick();
            }
            waitTick();
        });
}

// Tests each deadline again against the current time, so a wake that serves one of them does not
// trigger the others.
void FLKInstance::Impl::onTick()
{
    Deferred deferred;
    {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        TimePoint now = Clock::now();
        if (m_started) {
            switch (m_state) {
            case LinkState::Down:
                if (m_access && now >= m_nextConnect)
                    connectLink(deferred);
                break;
            case LinkState::Connecting:
                if (m_udp) {
                    if (msSince(m_lastHello, now) >= kHelloRetryMs) {
                        // With a limit of 4, say, FLK_PROTO_AUTO turns to TCP at the first retry
                        // after 4 hellos, whereas another protocol setting keeps to UDP and gives
                        // up after 12.
                        if (m_helloAttempts >= kUdpHelloAttempts && m_protocol == FLK_PROTO_AUTO) {
                            log(FLK_LOG_INFO, "flk.link", "no answer over UDP, falling back to TCP");
                            closeUdp();
                            m_tryTcp = true;
                            ++m_generation;
                            connectTcp();
                        } else if (m_helloAttempts >= kUdpHelloAttempts * 3) {
                            dropLink(false, deferred);
                        } else {
                            sendHello();
                        }
                    }
                } else if (m_tcp && m_tcpReady && msSince(m_lastHello, now) >= kTcpHelloWaitMs) {
                    dropLink(false, deferred);
                } else if (m_tcp && !m_tcpReady && msSince(m_tcpBegun, now) >= kTcpOpenWaitMs) {
                    log(FLK_LOG_WARN, "flk.link",
                        proxyActive() ? "no tunnel through the proxy in time" : "TCP connect timed out");
                    dropLink(false, deferred);
                }
                break;
            case LinkState::Up:
                drainAnswers(deferred);
                // Taken again because draining may have moved m_lastHeard past the first reading.
                // Draining comes first so that answers already waiting count before the path is
                // judged silent.
                now = Clock::now();
                if (msSince(m_lastHeard, now) > kPathBreakMs) {
                    dropLink(true, deferred);
                    // Leaves the case early, so the timer work below is not done on a link just
                    // dropped.
                    break;
                }
                m_link->onTimer(now);
                // The access server's figures run out too.
                noticeVideoDrained(deferred);
                watchPath(now, deferred);
                break;
            }
            lanStep(now, deferred);
        }
        detectStep(now, deferred);
        // Has to come last, since the steps above move the deadlines, and the timer that fired
        // stays silent until it is set again.
        refreshTick();
    }
    runDeferred(deferred);
}

} // namespace DLL
