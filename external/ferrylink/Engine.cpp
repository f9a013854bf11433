/*
 * Keeps one link to an access server over UDP or TCP, exchanges media directly with LAN peers and
 * measures the round trip to candidate servers. Calls from the program take m_mu, change state or
 * fill queues, and post work to m_io, whose one thread runs the socket handlers and the timer.
 * Link packets enter at onPacket, LAN packets at onLanPacket; media from both meets in deliver.
 * Program callbacks, log ones apart, are gathered in a Deferred list under the lock and run after
 * it is released. Link handlers carry the m_generation they began with and give up once it has
 * moved on.
 */
#include "Engine.h"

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

using flk::Clock;
using flk::TimePoint;
using flk::wire::Kind;
namespace wire = flk::wire;

namespace {

// Tried first when the LAN socket is bound, and assumed for a peer address that names no port. If
// the bind on it fails, start takes a port the kernel picks, and hellos then carry that one.
constexpr unsigned short kDefaultLanPort = 25310;
// While packets wait for an acknowledgement or for their turn, the timer runs this often.
constexpr int kTickMs = 20;
// With nothing pending the timer still comes by this often, as a safety net.
constexpr int kIdleTickMs = 1000;
constexpr int kHelloRetryMs = 300;
// With the automatic choice hellos leave at 0, 300, 600 and 900 ms, and at 1200 ms the link turns
// to TCP. When UDP is the fixed choice there is no fallback: the attempt goes on to three times
// this count, 12 hellos, and is dropped after about 3.6 s.
constexpr int kUdpHelloAttempts = 4;
// Over TCP the hello is not repeated by the timer, since the stream itself delivers it. An attempt
// without a Welcome this long after its hello is dropped.
constexpr int kTcpHelloWaitMs = 3000;
// The TCP connect and, through a proxy, the proxy's answer to CONNECT must be done by then.
constexpr int kTcpOpenWaitMs = 5000;
// A proxy's answer head is a few hundred bytes; one that grows past this is no answer.
constexpr size_t kProxyAnswerMaxBytes = 16 * 1024;
// The timer waits this long from the start of an attempt, and again from the moment a link was
// dropped, before it connects anew. initAccess and resetTcpToAccess connect at once and do not
// wait for it.
constexpr int kReconnectMs = 2000;
constexpr int kKeepaliveMs = 1000;
// The program pings the access server about once a second. A ping that leaves when the
// keepalive is at least half due takes it along, so that one wake-up sends both and one
// receives both answers; while pings come, the timer waits longer before it sends a
// keepalive on its own.
constexpr int kKeepaliveWithPingMs = kKeepaliveMs / 2;
// With pings every 1000 ms each one finds the last keepalive more than 500 ms old and takes a new
// one along, so this 1500 ms period does not run out. If the pings stop, the timer takes over
// again.
constexpr int kKeepaliveWhilePingingMs = kKeepaliveMs * 3 / 2;
// A ping within this time counts as pings still coming, so one late or skipped ping does not
// change the keepalive period back and forth.
constexpr int kPingsComeWithinMs = kKeepaliveMs * 2;
// More than this long without a packet from the access server breaks an up link. That is about six
// keepalive periods, or four of the longer ones used while pings come, so a few lost answers do
// not end the link.
constexpr int kPathBreakMs = 6000;
constexpr int kWatchMs = 2000;
// Outcomes kept for the loss and round-trip figures, answered and lost ones alike. Once ten are
// there, one lost keepalive weighs 10 percent.
constexpr size_t kKeepaliveWindow = 10;
constexpr int kLanHelloMs = 1000;
// A LAN peer from which neither a greeting answer nor media came for longer than this is given up,
// about five greetings at kLanHelloMs.
constexpr int kLanFailMs = 5000;
constexpr int kLanDetectMs = 1000;
// A UDP run sends this many probes to each target, kProbeSpacingMs apart, and then waits
// kDetectWaitMs more: 10 * 30 + 1000 gives a deadline of 1300 ms. The number of a probe goes into
// the low byte of its id, so the count must not exceed 256.
constexpr int kProbeCount = 10;
constexpr int kProbeSpacingMs = 30;
constexpr int kDetectWaitMs = 1000;
constexpr int kRefreshMs = 30000;
constexpr int kKeyRequestSpacingMs = 1000;
// The access server repeats its queue figures every few milliseconds while they matter;
// figures not repeated for this long are out of date.
constexpr int kRelayFiguresValidMs = 2000;
// Largest payload pingAccess takes. A ping leaves as one packet and is not split into fragments,
// and a larger one is dropped without notice.
constexpr unsigned kMaxPing = 1300;
constexpr int kLanPath = 1;
constexpr int kRelayPath = 0;

// Bytes of one kind that may wait, in the link's queue and the access server's together, before
// sendFrame refuses a frame. A video frame marked second is held against the same total but a
// higher limit: with 1.5 MiB waiting, a plain video frame is refused at 1 MiB while a small second
// one still passes under 2 MiB. Kinds not listed get 256 KiB.
size_t queueCap(Kind kind, bool second)
{
    switch (kind) {
    case Kind::Video:
        return second ? 2u << 20 : 1u << 20;
    case Kind::Screen:
        return 4u << 20;
    case Kind::Film:
        return 2u << 20;
    default:
        return 256u << 10;
    }
}

// An unset time point does not read as "just now": it gives the whole time since the clock's
// epoch. Callers for whom unset has a meaning of its own compare with TimePoint() first.
double msSince(TimePoint t, TimePoint now)
{
    return std::chrono::duration<double, std::milli>(now - t).count();
}

// Cut to 32 bits, so the value wraps after about 49.7 days. It serves as a label that the peer
// sends back. Round trips are computed from the stored send time and not from this number, so the
// wrap does not spoil them.
uint32_t tickMs()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// Any content type other than the two named counts as Video, so announceVideoSource with an
// unknown value resets the Video state of that source.
Kind kindOfContent(int contentType)
{
    switch (contentType) {
    case FLK_VIDEO_SCREEN:
        return Kind::Screen;
    case FLK_VIDEO_FILM:
        return Kind::Film;
    default:
        return Kind::Video;
    }
}

// Quality 0..5 from loss and round trip, on the same scale the program's own score uses.
int quality(int lossPercent, int avgRttMs)
{
    // Integer arithmetic throughout: 10 percent loss and 200 ms give 100 - 10 - 7 = 83, which is
    // quality 4. Quality 5 needs the full 100, that is no loss and an average below 27 ms, where
    // the delay term still rounds down to 0.
    int s = 100 - lossPercent - avgRttMs * 300 / 8000;
    // watchPath passes doubled figures for voice, so the loss can reach 200 and the sum can go
    // below zero. Without the clamp the result would leave the 0..5 scale.
    if (s < 0)
        s = 0;
    return s / 20;
}

} // namespace

FLKInstance::Impl::Impl() : m_tickTimer(m_io)
{
    // Session numbers count up from a random start, so a Welcome for an attempt of an earlier run
    // of the program is unlikely to carry the number this run is waiting for.
    std::random_device rd;
    m_sessionSeed = rd();
}

FLKInstance::Impl::~Impl()
{
    clean();
}

// Runs the log callback at once and not through a Deferred list, often while the caller holds
// m_mu. A log callback therefore must not call an engine method that takes that mutex. Higher
// levels are more detailed, and those above m_logLevel are dropped.
void FLKInstance::Impl::log(int level, const char* module, const std::string& text)
{
    if (level > m_logLevel.load())
        return;
    logCb.call([&](FLKLogCallback* cb) { cb->Log(level, module, text); });
}

void FLKInstance::Impl::logAssert(const std::string& expression, const char* file, int line)
{
    logCb.call([&](FLKLogCallback* cb) { cb->Assert(expression, file, line); });
}

// Must run without m_mu: the callbacks may call the engine again, and each public method locks
// that mutex itself. They run in the order they were queued, and the list is emptied afterwards so
// that a second run calls nothing twice.
void FLKInstance::Impl::runDeferred(Deferred& deferred)
{
    for (auto& f : deferred)
        f();
    deferred.clear();
}

// Starts the loop thread the first time. A further call changes m_bypassProxy and nothing else,
// and a link that is already up keeps the way it was made. False means the thread could not be
// created; m_inited is then still unset, so init can be tried again.
bool FLKInstance::Impl::init(bool bypassProxy)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_bypassProxy = bypassProxy;
    if (m_inited)
        return true;
    if (m_io.stopped())
        m_io.restart();
    // Without the work guard run() would return as soon as no handler was pending, and the thread
    // would end before the first call of start. clean releases it.
    m_work.emplace(boost::asio::make_work_guard(m_io));
    try {
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "flk-engine");
            // An exception that leaves a handler also leaves run(), but the io_context stays
            // usable, so the loop logs it and enters run() again without a restart. A normal
            // return means the context was stopped, and the thread ends.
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
        m_work.reset();
        return false;
    }
    m_inited = true;
    boost::asio::post(m_io, [this] {
        std::lock_guard<std::mutex> lock(m_mu);
        refreshTick();
    });
    log(FLK_LOG_INFO, "flk", bypassProxy ? "init (proxy bypassed)" : "init");
    return true;
}

// Ends the thread and returns the object to its state before init, so that init can be called
// again. It joins the loop thread and so must not be called from a callback that runs on it. A
// second call, as from the destructor after an explicit one, finds m_inited unset and returns.
void FLKInstance::Impl::clean()
{
    {
        std::lock_guard<std::mutex> lock(m_mu);
        if (!m_inited)
            return;
        m_inited = false;
        m_started = false;
        m_work.reset();
    }
    // The sockets are closed on the loop thread, where their handlers run, and stop() then makes
    // run() return. The lock is released before the join below, because this handler needs it.
    boost::asio::post(m_io, [this] {
        std::lock_guard<std::mutex> lock(m_mu);
        // Callbacks that dropLink queues here are thrown away: the program that calls clean gets
        // no OnLinkDown for it.
        Deferred ignored;
        dropLink(false, ignored);
        boost::system::error_code ec;
        m_tickTimer.cancel();
        m_tickArmed = false;
        if (m_lan)
            m_lan->close(ec);
        if (m_detectSocket)
            m_detectSocket->close(ec);
        m_io.stop();
    });
    if (m_thread.joinable())
        m_thread.join();
    // With the thread gone no handler can touch these objects any more, so they can be destroyed.
    // restart() clears the stopped state, without which a later run() would return at once.
    std::lock_guard<std::mutex> lock(m_mu);
    m_lan.reset();
    m_detectSocket.reset();
    m_detect.reset();
    m_lanDetect.reset();
    m_streams.clear();
    m_lanThrough.clear();
    m_lanTerms.clear();
    m_io.restart();
}

// False before init. The work is posted, so true means that starting was accepted and not that a
// link exists; OnLinkUp tells that later. start and initAccess can come in either order: whichever
// handler finds both m_started and m_access set begins the connection.
bool FLKInstance::Impl::start()
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_inited)
        return false;
    m_started = true;
    boost::asio::post(m_io, [this] {
        std::unique_lock<std::mutex> lock(m_mu);
        if (!m_started)
            return;
        // stop leaves the LAN socket open, so a later start keeps the same socket and port and
        // does not begin a second read on it.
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
            // Takes IPv4 text only. When the way to the access server runs over IPv6, the local
            // address does not parse and the LAN socket is bound to loopback.
            auto addr = boost::asio::ip::make_address_v4(ip, ec);
            if (ec)
                addr = boost::asio::ip::address_v4::loopback();
            sock->bind(udp::endpoint(addr, kDefaultLanPort), ec);
            if (ec)
                sock->bind(udp::endpoint(addr, 0), ec);
            if (!ec) {
                m_lan = std::move(sock);
                // The pump sends LAN packets while it holds m_mu. Non-blocking, a full socket
                // buffer costs that packet instead of making the loop and callers of the engine
                // wait.
                m_lan->non_blocking(true, ec);
                m_localIP = addr.to_string();
                startLanRead();
            } else {
                log(FLK_LOG_WARN, "flk.lan", "LAN socket unavailable: " + ec.message());
            }
        }
        Deferred deferred;
        // initAccess may already have begun an attempt in a handler that ran before this one, so
        // only a link that is down is connected here.
        if (m_state == LinkState::Down && m_access)
            connectLink(deferred);
        refreshTick();
        lock.unlock();
        runDeferred(deferred);
    });
    log(FLK_LOG_INFO, "flk", "start");
    return true;
}

// Streams and LAN-through entries are forgotten at once, while the goodbye and the closing of the
// link happen on the loop. The LAN socket stays open and a detection run goes on, since detectStep
// does not depend on m_started.
void FLKInstance::Impl::stop()
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_started)
        return;
    m_started = false;
    m_streams.clear();
    m_lanThrough.clear();
    m_lanIFrameRequesters.clear();
    if (!m_inited)
        return;
    boost::asio::post(m_io, [this] {
        Deferred deferred;
        {
            std::lock_guard<std::mutex> lock(m_mu);
            // dropLink must come after the Bye. carrierSend only puts the packet into the UDP
            // batch, and it is the flush inside dropLink that sends it while the socket still
            // exists.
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

// Read when the next connection or detection run begins. A link that is already up stays as it is
// until it is dropped or reset.
void FLKInstance::Impl::setNetworkProxy(const FLKNetworkProxyConfig& config)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_proxy = config;
    // The password stays in memory only and is never written to a log.
    log(FLK_LOG_INFO, "flk",
        config.type == 1 ? "proxy " + config.host + ":" + std::to_string(config.port) +
                               (config.user.empty() ? "" : " user " + config.user + " password ***")
                         : std::string("no proxy"));
}

// Stored for the next attempt. An attempt already under way also feels it, since the fallback from
// UDP to TCP asks for FLK_PROTO_AUTO at the moment it would happen.
void FLKInstance::Impl::setTransProtocol(FLKTransProtocol protocol)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_protocol = protocol;
}

void FLKInstance::Impl::bindAllServerIPAddr(const std::string& addresses)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_serverAddrs = addresses;
    log(FLK_LOG_INFO, "flk", "server addresses: " + addresses);
}

void FLKInstance::Impl::setTunnelParams(const std::string& params)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_tunnelParams = params;
    log(FLK_LOG_INFO, "flk", "tunnel parameters set (" + std::to_string(params.size()) + " bytes)");
}

void FLKInstance::Impl::setSelfTermID(short termId)
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_selfTerm == termId)
        return;
    m_selfTerm = termId;
    // An up link greets again so that the server learns the new number. While still connecting
    // nothing is posted: the Welcome handler compares m_helloTerm with m_selfTerm and repeats the
    // hello if they differ. The state is tested again in the handler because the link may drop
    // before it runs.
    if (m_state == LinkState::Up)
        boost::asio::post(m_io, [this] {
            std::lock_guard<std::mutex> lock(m_mu);
            if (m_state == LinkState::Up)
                sendHello();
        });
}

void FLKInstance::Impl::setVideoMaxSendRate(unsigned rate)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_videoRate = rate;
    if (m_link)
        m_link->setRateLimit(Kind::Video, rate);
}

// Connects anew when host, port or meeting differ from what is stored. A changed user id alone is
// kept and goes out with the next hello, without disturbing the link. Before start the address is
// only stored, and start picks it up.
void FLKInstance::Impl::initAccess(const MediaAccessAddress& address, int meetId, const std::string& userId)
{
    std::lock_guard<std::mutex> lock(m_mu);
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
                std::lock_guard<std::mutex> lock(m_mu);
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
    std::lock_guard<std::mutex> lock(m_mu);
    // The caller may name the server by another of its ports; the media port we were
    // given for this host stays the one to use.
    if (!m_access || m_access->host != address.host)
        m_access = address;
    if (!m_inited)
        return;
    boost::asio::post(m_io, [this] {
        Deferred deferred;
        {
            std::lock_guard<std::mutex> lock(m_mu);
            if (!m_started)
                return;
            // An attempt under way is the rebuilt link already: starting it again would
            // only open another tunnel through the proxy. It has its own deadline.
            if (m_state == LinkState::Connecting) {
                log(FLK_LOG_INFO, "flk.link", "reset while connecting: the attempt under way goes on");
                return;
            }
            // Must be read before dropLink, which sets the protocol to none. A link that ran over
            // TCP is rebuilt over TCP directly. From UDP or a link that is down, UDP is tried
            // first again, unless a proxy or the protocol setting asks for TCP.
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
    std::lock_guard<std::mutex> lock(m_mu);
    m_nickName = nickName;
    if (m_state == LinkState::Up)
        boost::asio::post(m_io, [this] {
            std::lock_guard<std::mutex> lock(m_mu);
            if (m_state == LinkState::Up)
                sendHello();
        });
}

void FLKInstance::Impl::updateTermNum(int count)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_termNum = count;
}

// The LAN-through entries go without a LanMediaStreamFail call. From then on onLanPacket ignores
// what arrives, and sendFrame finds no LAN target and uses the access server, even for kinds that
// setSendToInternet had turned off.
void FLKInstance::Impl::testLanStreamDisable()
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_lanDisabled = true;
    m_lanThrough.clear();
    log(FLK_LOG_INFO, "flk.lan", "LAN streams disabled");
}

// ---------------------------------------------------------------- the link

std::optional<FLKInstance::Impl::udp::endpoint> FLKInstance::Impl::resolve(const std::string& host,
                                                                           unsigned short port)
{
    boost::system::error_code ec;
    auto addr = boost::asio::ip::make_address(host, ec);
    if (!ec)
        return udp::endpoint(addr, port);
    udp::resolver resolver(m_io);
    auto results = resolver.resolve(udp::v4(), host, std::to_string(port), ec);
    if (ec || results.empty())
        return std::nullopt;
    return results.begin()->endpoint();
}

std::string FLKInstance::Impl::localAddressToward(const udp::endpoint& remote)
{
    // A connected datagram socket learns its source address without sending anything.
    boost::system::error_code ec;
    udp::socket s(m_io);
    s.open(remote.protocol(), ec);
    s.connect(remote, ec);
    // Each failure gives loopback and not an empty text, so callers can bind to the result or show
    // it without a test of their own.
    if (ec)
        return "127.0.0.1";
    auto local = s.local_endpoint(ec);
    return ec ? "127.0.0.1" : local.address().to_string();
}

// Finds the interface that carries this IPv4 address and asks sysfs whether it has a wireless
// directory, which Linux creates for wireless devices. The first interface with the address
// decides. An IPv6 or unknown address matches none and gives false, as does a failed listing.
bool FLKInstance::Impl::interfaceIsWifi(const std::string& localIP)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool wifi = false;
    for (struct ifaddrs* it = list; it; it = it->ifa_next) {
        // getifaddrs also lists interfaces without an address, where ifa_addr is null, so the
        // pointer must be tested before the family is read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        char buf[64] = {};
        auto* sin = reinterpret_cast<struct sockaddr_in*>(it->ifa_addr);
        if (!inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf) || localIP != buf)
            continue;
        struct stat st;
        std::string path = std::string("/sys/class/net/") + it->ifa_name + "/wireless";
        wifi = stat(path.c_str(), &st) == 0;
        break;
    }
    freeifaddrs(list);
    return wifi;
}

void FLKInstance::Impl::connectLink(Deferred& deferred)
{
    if (!m_access || !m_started)
        return;
    auto remote = resolve(m_access->host, m_access->port);
    // Set before the result of the lookup is looked at. On a failed lookup the state stays Down
    // and the timer goes by this time, so the next try comes two seconds later and not on the very
    // next tick.
    m_nextConnect = Clock::now() + std::chrono::milliseconds(kReconnectMs);
    if (!remote) {
        log(FLK_LOG_WARN, "flk.link", "cannot resolve access " + m_access->host);
        return;
    }
    m_remote = *remote;
    m_localIP = localAddressToward(m_remote);
    // Each attempt gets its own session number, which the Welcome must repeat. Zero is left out:
    // when the counter wraps to 0, the next value is taken instead.
    m_session = m_sessionSeed++;
    if (m_session == 0)
        m_session = m_sessionSeed++;
    m_helloAttempts = 0;
    m_state = LinkState::Connecting;
    ++m_generation;
    // A proxy forces TCP even when UDP was chosen, since the tunnel carries a byte stream.
    // m_tryTcp stays set after a fallback, so reconnecting does not wait through the unanswered
    // UDP hellos again.
    bool tcp = m_tryTcp || m_protocol == FLK_PROTO_TCP || proxyActive();
    if (tcp)
        connectTcp();
    else
        connectUdp();
    (void)deferred;
}

void FLKInstance::Impl::connectUdp()
{
    boost::system::error_code ec;
    m_udp = std::make_unique<udp::socket>(m_io);
    m_udp->open(m_remote.protocol(), ec);
    if (!ec) {
        m_udp->set_option(boost::asio::socket_base::send_buffer_size(4 << 20), ec);
        m_udp->set_option(boost::asio::socket_base::receive_buffer_size(4 << 20), ec);
        // The kernel may refuse or cut the buffer sizes, and the link works without them, so an
        // error from them must not count as a failed socket below.
        ec.clear();
        // Connecting the datagram socket limits it to packets from the access server. It also lets
        // an ICMP refusal come back as connection_refused, on which startUdpRead bases its early
        // fallback to TCP.
        m_udp->connect(m_remote, ec);
    }
    if (ec) {
        log(FLK_LOG_WARN, "flk.link", "UDP socket: " + ec.message());
        m_udp.reset();
        // Back to Down without dropLink, since nothing else of the link exists yet. m_nextConnect
        // was set by connectLink and paces the next try.
        m_state = LinkState::Down;
        return;
    }
    m_udp->non_blocking(true, ec);
    m_linkProtocol = FLK_DETECT_UDP;
    log(FLK_LOG_INFO, "flk.link",
        "connecting over UDP to " + m_remote.address().to_string() + ":" + std::to_string(m_remote.port()));
    startUdpRead();
    sendHello();
}

// Reached from connectLink and also from the UDP fallback, with the state Connecting in both
// cases. The buffers are emptied first: half a frame left from an earlier stream would shift the
// length prefixes of this one.
void FLKInstance::Impl::connectTcp()
{
    m_tcp = std::make_unique<tcp::socket>(m_io);
    m_tcpReady = false;
    m_tcpWriting = false;
    m_tcpOut.clear();
    m_tcpIn.clear();
    m_tcpBegun = Clock::now();
    m_linkProtocol = FLK_DETECT_TCP;
    tcp::endpoint target(m_remote.address(), m_remote.port());
    bool viaProxy = proxyActive();
    if (viaProxy) {
        auto p = resolve(m_proxy.host, m_proxy.port);
        if (!p) {
            log(FLK_LOG_WARN, "flk.link", "cannot resolve proxy " + m_proxy.host);
            m_state = LinkState::Down;
            m_tcp.reset();
            return;
        }
        target = tcp::endpoint(p->address(), p->port());
    }
    log(FLK_LOG_INFO, "flk.link",
        std::string("connecting over TCP") + (viaProxy ? " through proxy" : "") + " to " +
            m_remote.address().to_string() + ":" + std::to_string(m_remote.port()));
    // Callers must have raised m_generation beforehand. Each step of the connect and proxy
    // exchange checks this copy, so steps of an abandoned attempt cannot act on the socket of a
    // newer one.
    uint64_t gen = m_generation;
    m_tcp->async_connect(target, [this, gen, viaProxy](const boost::system::error_code& ec) {
        std::unique_lock<std::mutex> lock(m_mu);
        if (gen != m_generation || !m_tcp)
            return;
        if (ec) {
            log(FLK_LOG_WARN, "flk.link", "TCP connect: " + ec.message());
            Deferred deferred;
            dropLink(false, deferred);
            lock.unlock();
            runDeferred(deferred);
            return;
        }
        boost::system::error_code ignored;
        // Without this, Nagle's algorithm could hold small packets such as keepalives and
        // acknowledgements back until earlier data was acknowledged, which would also falsify the
        // measured round trips.
        m_tcp->set_option(tcp::no_delay(true), ignored);
        if (!viaProxy) {
            onTcpConnected();
            return;
        }
        // HTTP CONNECT through the configured proxy.
        std::string target = m_remote.address().to_string() + ":" + std::to_string(m_remote.port());
        std::string req = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
        if (!m_proxy.user.empty()) {
            static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            std::string in = m_proxy.user + ":" + m_proxy.password, out;
            // Base64: three bytes become four characters of six bits each. User a with password b
            // gives "a:b", bytes 61 3A 62, split into 24, 19, 41 and 34, which is "YTpi". When one
            // or two bytes remain at the end, "=" stands for the missing characters.
            for (size_t i = 0; i < in.size(); i += 3) {
                uint32_t v = static_cast<uint8_t>(in[i]) << 16;
                if (i + 1 < in.size())
                    v |= static_cast<uint8_t>(in[i + 1]) << 8;
                if (i + 2 < in.size())
                    v |= static_cast<uint8_t>(in[i + 2]);
                out += b64[(v >> 18) & 63];
                out += b64[(v >> 12) & 63];
                out += i + 1 < in.size() ? b64[(v >> 6) & 63] : '=';
                out += i + 2 < in.size() ? b64[v & 63] : '=';
            }
            req += "Proxy-Authorization: Basic " + out + "\r\n";
        }
        req += "\r\n";
        // async_write does not copy its data. The shared pointer, held by the completion handler,
        // keeps the request alive until it has been written.
        auto request = std::make_shared<std::string>(std::move(req));
        // The bound makes the read end with an error once the head outgrows it.
        auto response = std::make_shared<boost::asio::streambuf>(kProxyAnswerMaxBytes);
        boost::asio::async_write(
            *m_tcp, boost::asio::buffer(*request),
            [this, gen, request, response](boost::system::error_code ec, size_t) {
                std::unique_lock<std::mutex> lock(m_mu);
                if (gen != m_generation || !m_tcp)
                    return;
                if (ec) {
                    log(FLK_LOG_WARN, "flk.link", "proxy: " + ec.message());
                    Deferred deferred;
                    dropLink(false, deferred);
                    lock.unlock();
                    runDeferred(deferred);
                    return;
                }
                boost::asio::async_read_until(
                    *m_tcp, *response, "\r\n\r\n",
                    [this, gen, response](boost::system::error_code ec, size_t n) {
                        std::unique_lock<std::mutex> lock(m_mu);
                        if (gen != m_generation || !m_tcp)
                            return;
                        // On an error n is 0, so the head is empty and the test below fails
                        // without reading anything from the buffer.
                        std::string head(boost::asio::buffers_begin(response->data()),
                                         boost::asio::buffers_begin(response->data()) + static_cast<long>(n));
                        // The 200 must stand in the first line: "HTTP/1.1 200 OK" passes, while a
                        // 407 answer with " 200" in some later header does not, because that
                        // position lies behind the first line end.
                        bool ok = !ec && head.size() > 12 && head.compare(0, 5, "HTTP/") == 0 &&
                                  head.find(" 200") != std::string::npos &&
                                  head.find(" 200") < head.find("\r\n");
                        if (!ok) {
                            log(FLK_LOG_WARN, "flk.link",
                                ec == boost::asio::error::not_found ? "proxy answer too long"
                                                                    : "proxy refused the tunnel");
                            Deferred deferred;
                            dropLink(false, deferred);
                            lock.unlock();
                            runDeferred(deferred);
                            return;
                        }
                        // async_read_until may read past the empty line that ends the head. The
                        // head is removed here, and what follows goes to m_tcpIn, where
                        // startTcpRead parses it before it reads more.
                        response->consume(n);
                        // Bytes the proxy passed on after its answer belong to our stream.
                        std::string rest(boost::asio::buffers_begin(response->data()),
                                         boost::asio::buffers_end(response->data()));
                        m_tcpIn.assign(rest.begin(), rest.end());
                        onTcpConnected();
                    });
            });
    });
}

void FLKInstance::Impl::onTcpConnected()
{
    // Must be set before sendHello: carrierSend only gathers bytes while the stream is not ready,
    // and the hello would wait for some later packet to push it out.
    m_tcpReady = true;
    startTcpRead();
    sendHello();
    refreshTick();
    if (!m_tcpOut.empty() && !m_tcpWriting)
        carrierSend(nullptr, 0);
}

// Sends one packet on whichever carrier exists, and does nothing when there is none. Over UDP it
// joins a batch; over TCP it gets a two-byte length in front, low byte first, so 300 goes out as
// 2C 01. A call with size 0 adds nothing and just starts writing what has gathered for TCP.
void FLKInstance::Impl::carrierSend(const uint8_t* data, size_t size)
{
    if (m_udp) {
        if (size == 0)
            return;
        if (m_udpOut.full())
            flushUdp();
        // The batch has room at this point, so a refusal means the packet does not fit a slot. It
        // is sent by itself, after the batch is flushed so that it does not overtake earlier
        // packets.
        if (!m_udpOut.add(data, size)) {
            flushUdp();
            boost::system::error_code ec;
            m_udp->send(boost::asio::buffer(data, size), 0, ec);
            return;
        }
        // The flush is posted once for all packets added in the meantime, so those queued by one
        // handler, such as a whole pump of the link, leave together. The flag is cleared before
        // the flush, and the next packet then posts a new one.
        if (!m_udpFlushPosted) {
            m_udpFlushPosted = true;
            boost::asio::post(m_io, [this] {
                std::lock_guard<std::mutex> lock(m_mu);
                m_udpFlushPosted = false;
                flushUdp();
            });
        }
        return;
    }
    if (!m_tcp)
        return;
    if (size) {
        // The length prefix has two bytes. A larger packet would be announced with a wrong length
        // and the reader would lose its place in the stream, so it is dropped whole.
        if (size > 0xFFFF)
            return;
        m_tcpOut.push_back(static_cast<uint8_t>(size));
        m_tcpOut.push_back(static_cast<uint8_t>(size >> 8));
        m_tcpOut.insert(m_tcpOut.end(), data, data + size);
    }
    if (!m_tcpReady || m_tcpWriting || m_tcpOut.empty())
        return;
    // One write at a time, because overlapping async_write calls could mix their bytes. The buffer
    // being written must not change, so new packets gather in m_tcpOut, and the completion handler
    // calls again with no data to send those.
    m_tcpWriting = true;
    m_tcpWriteBuf.swap(m_tcpOut);
    m_tcpOut.clear();
    uint64_t gen = m_generation;
    boost::asio::async_write(*m_tcp, boost::asio::buffer(m_tcpWriteBuf),
                             [this, gen](boost::system::error_code ec, size_t) {
                                 std::unique_lock<std::mutex> lock(m_mu);
                                 if (gen != m_generation || !m_tcp)
                                     return;
                                 m_tcpWriting = false;
                                 m_tcpWriteBuf.clear();
                                 if (ec) {
                                     Deferred deferred;
                                     dropLink(m_state == LinkState::Up, deferred);
                                     lock.unlock();
                                     runDeferred(deferred);
                                     return;
                                 }
                                 carrierSend(nullptr, 0);
                             });
}

// Without a UDP socket the gathered packets are thrown away, so they cannot leave later on the
// socket of another link. dropLink relies on being able to call this whichever carrier was in use.
void FLKInstance::Impl::flushUdp()
{
    // A full socket buffer is a lost packet like any other: retransmission covers it.
    if (m_udp)
        m_udpOut.flush(m_udp->native_handle());
    else
        m_udpOut.clear();
}

// Repeats of one attempt carry the same session, so a Welcome for any of them is accepted. The
// time and count noted here drive the timer's retries and its fallback to TCP. A LAN port of 0
// tells that there is no LAN socket.
void FLKInstance::Impl::sendHello()
{
    wire::Hello h;
    h.meetId = m_meetId;
    h.termId = m_selfTerm;
    m_helloTerm = m_selfTerm;
    boost::system::error_code ec;
    h.lanPort = m_lan ? m_lan->local_endpoint(ec).port() : 0;
    h.session = m_session;
    h.userId = m_userId;
    h.nickName = m_nickName;
    h.lanIp = m_localIP;
    wire::Bytes b = wire::encode(h);
    m_lastHello = Clock::now();
    ++m_helloAttempts;
    carrierSend(b.data(), b.size());
}

// Waits for one packet and handles it, then fetches what else is there with at most four batch
// calls. The limit gives the timer and posted sends their turn on a busy link. A call that brings
// fewer than a full batch means the socket is empty for now.
void FLKInstance::Impl::startUdpRead()
{
    uint64_t gen = m_generation;
    m_udp->async_receive(boost::asio::buffer(m_udpReadBuf),
                         [this, gen](boost::system::error_code ec, size_t n) {
                             std::unique_lock<std::mutex> lock(m_mu);
                             if (gen != m_generation || !m_udp)
                                 return;
                             Deferred deferred;
                             if (ec == boost::asio::error::connection_refused) {
                                 // Nobody listens for UDP there: with the automatic choice, TCP is next.
                                 if (m_state == LinkState::Connecting && m_protocol == FLK_PROTO_AUTO) {
                                     log(FLK_LOG_INFO, "flk.link", "UDP refused, falling back to TCP");
                                     m_udpOut.clear();
                                     m_udp.reset();
                                     m_tryTcp = true;
                                     // Raised before connectTcp captures it, so that what is left
                                     // of the UDP attempt is told apart from the new TCP one.
                                     ++m_generation;
                                     connectTcp();
                                     refreshTick();
                                     return;
                                 }
                                 // On a link that is up, or with UDP as the fixed choice, a
                                 // refusal may be passing, so reading goes on. If the server stays
                                 // silent, the hello limit or kPathBreakMs ends the link.
                                 startUdpRead();
                                 return;
                             }
                             if (ec) {
                                 if (ec != boost::asio::error::operation_aborted)
                                     dropLink(m_state == LinkState::Up, deferred);
                                 lock.unlock();
                                 runDeferred(deferred);
                                 return;
                             }
                             onPacket(m_udpReadBuf.data(), n, deferred);
                             // Drain what else is waiting before acknowledging, so one ack covers a burst.
                             for (int round = 0; round < 4 && m_udp && gen == m_generation; ++round) {
                                 size_t got = m_udpIn.receive(m_udp->native_handle());
                                 for (size_t i = 0; i < got && m_udp && gen == m_generation; ++i)
                                     onPacket(m_udpIn.data(i), m_udpIn.size(i), deferred);
                                 if (got < flk::kDatagramBatch)
                                     break;
                             }
                             if (m_link && gen == m_generation)
                                 m_link->flushAcks();
                             if (m_udp && gen == m_generation)
                                 startUdpRead();
                             refreshTick();
                             lock.unlock();
                             runDeferred(deferred);
                         });
}

void FLKInstance::Impl::startTcpRead()
{
    uint64_t gen = m_generation;
    // Cuts the stream into packets by the length prefixes that carrierSend writes. An incomplete
    // one stays in m_tcpIn: with a length of 300 and 100 bytes present nothing is consumed, and
    // the next read adds to it.
    auto parse = [this, gen](Deferred& deferred) {
        size_t pos = 0;
        while (m_tcpIn.size() - pos >= 2 && gen == m_generation) {
            size_t len = m_tcpIn[pos] | (m_tcpIn[pos + 1] << 8);
            if (m_tcpIn.size() - pos - 2 < len)
                break;
            onPacket(m_tcpIn.data() + pos + 2, len, deferred);
            pos += 2 + len;
        }
        // dropLink empties m_tcpIn and raises the generation. Erasing pos bytes after that would
        // reach past the end of the buffer, so the bytes are removed only while the link is still
        // the same.
        if (gen == m_generation)
            m_tcpIn.erase(m_tcpIn.begin(), m_tcpIn.begin() + static_cast<long>(pos));
    };
    // Bytes that came with the proxy's answer are already read, and no further read would report
    // them. The callers hold m_mu, so the callbacks are posted instead of run here.
    if (!m_tcpIn.empty()) {
        Deferred deferred;
        parse(deferred);
        boost::asio::post(m_io, [this, d = std::move(deferred)]() mutable { runDeferred(d); });
    }
    if (gen != m_generation || !m_tcp)
        return;
    m_tcp->async_read_some(
        boost::asio::buffer(m_tcpReadBuf), [this, gen, parse](boost::system::error_code ec, size_t n) {
            std::unique_lock<std::mutex> lock(m_mu);
            if (gen != m_generation || !m_tcp)
                return;
            Deferred deferred;
            if (ec) {
                dropLink(m_state == LinkState::Up, deferred);
                lock.unlock();
                runDeferred(deferred);
                return;
            }
            m_tcpIn.insert(m_tcpIn.end(), m_tcpReadBuf.begin(), m_tcpReadBuf.begin() + static_cast<long>(n));
            parse(deferred);
            if (m_link && gen == m_generation)
                m_link->flushAcks();
            if (gen == m_generation && m_tcp)
                startTcpRead();
            refreshTick();
            lock.unlock();
            runDeferred(deferred);
        });
}

// Ends the current link or attempt and clears all that belongs to it; m_mu must be held. m_streams
// is kept, so the next Welcome can open the same streams again. With pathBreak, OnPathBreak is
// queued ahead of OnLinkDown, and OnLinkDown comes only if the link had been up.
void FLKInstance::Impl::dropLink(bool pathBreak, Deferred& deferred)
{
    bool wasUp = m_state == LinkState::Up;
    // Raised first, so that handlers of the old sockets which are already queued find a different
    // number and leave the state of a later link alone.
    ++m_generation;
    // What this turn queued (a Bye, say) still leaves before the socket closes.
    flushUdp();
    boost::system::error_code ec;
    if (m_udp)
        m_udp->close(ec);
    if (m_tcp)
        m_tcp->close(ec);
    m_udp.reset();
    m_tcp.reset();
    m_tcpReady = false;
    m_tcpWriting = false;
    m_tcpOut.clear();
    m_tcpIn.clear();
    m_link.reset();
    m_state = LinkState::Down;
    m_linkProtocol = FLK_DETECT_NONE;
    m_keepaliveSent.clear();
    m_keepaliveRtt.clear();
    m_assembler.clear();
    // Queue figures of the old connection must not count against the limits of the next one. This
    // also makes its first report a new baseline for the dropped-frame count.
    m_relayQueue = {};
    m_nextConnect = Clock::now() + std::chrono::milliseconds(kReconnectMs);
    if (pathBreak) {
        log(FLK_LOG_WARN, "flk.link", "path to the access server broken");
        deferred.push_back([this] { pathWatchCb.call([](FLKPathWatchCallback* cb) { cb->OnPathBreak(); }); });
    }
    if (wasUp)
        deferred.push_back([this] { videoCb.call([](FLKVideoCallback* cb) { cb->OnLinkDown(); }); });
}

void FLKInstance::Impl::onPacket(const uint8_t* data, size_t size, Deferred& deferred)
{
    wire::Type type;
    if (!wire::readHeader(data, size, type))
        return;
    TimePoint now = Clock::now();
    // Each packet with a readable header counts as a sign of life, whatever its type, so a link
    // with steady media is not broken when keepalive answers get lost.
    m_lastHeard = now;
    switch (type) {
    case wire::Type::Welcome: {
        wire::Welcome w;
        // A Welcome for another session answers an earlier attempt and must not bring this one up.
        if (!wire::decode(data, size, w) || w.session != m_session)
            return;
        bool first = m_state != LinkState::Up;
        m_publicIP = w.ip;
        // Repeated hellos bring repeated Welcomes. The link exists by then, and building it again
        // would throw away its queues, so only the public address is taken from them.
        if (!first)
            return;
        m_state = LinkState::Up;
        m_lastKeepalive = now;
        m_lastWatch = now;
        m_lastAccessLevel = -1;
        m_wifiWarned = false;
        bool reliable = m_tcp != nullptr;
        // The Link hands its packets back through carrierSend, and it is told whether the carrier
        // is a TCP stream. It must exist before the streams below are announced, because
        // sendStreamOpen does nothing without it.
        m_link =
            std::make_unique<flk::Link>([this](const uint8_t* d, size_t n) { carrierSend(d, n); }, reliable);
        m_link->setRateLimit(Kind::Video, m_videoRate);
        if (m_helloTerm != m_selfTerm)
            sendHello();
        // Streams allocated while the link was down, and those that outlived a dropped link,
        // become known to the server here.
        for (const auto& s : m_streams)
            sendStreamOpen(s.first, s.second);
        m_link->pump(now);
        log(FLK_LOG_INFO, "flk.link",
            std::string("link up over ") + (reliable ? "TCP" : "UDP") + ", public address " + w.ip + ":" +
                std::to_string(w.port));
        std::string local = m_localIP, pub = w.ip;
        boost::system::error_code ec;
        int lanPort = m_lan ? m_lan->local_endpoint(ec).port() : 0;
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
        // The answer is matched by its tick. One that comes after sendKeepalive has written the
        // entry off finds nothing and does not count a second time.
        auto it = m_keepaliveSent.find(k.tick);
        if (it != m_keepaliveSent.end()) {
            m_keepaliveRtt.push_back(static_cast<int>(msSince(it->second, now)));
            m_keepaliveSent.erase(it);
            while (m_keepaliveRtt.size() > kKeepaliveWindow)
                m_keepaliveRtt.pop_front();
        }
        m_sendAudioLoss = k.audioLossPercent;
        return;
    }
    case wire::Type::PingEcho: {
        const uint8_t* payload;
        size_t n;
        if (!wire::decodePing(data, size, payload, n))
            return;
        // The payload lies in the receive buffer, which the next read may overwrite before the
        // deferred callback runs, so the bytes are copied.
        auto copy = std::make_shared<std::vector<uint8_t>>(payload, payload + n);
        deferred.push_back([this, copy] {
            pingCb.call([&](FLKPingCallback* cb) {
                cb->OnPingBack(copy->data(), static_cast<unsigned>(copy->size()));
            });
        });
        return;
    }
    case wire::Type::Ack: {
        wire::Ack a;
        if (m_link && wire::decode(data, size, a))
            m_link->onAck(a, now);
        return;
    }
    case wire::Type::Data: {
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (!m_link || !wire::decode(data, size, h, payload, n))
            return;
        std::vector<flk::Fragment> ready;
        // One packet can complete none, one or several fragments, since the Link decides what is
        // ready. Control messages are handled at once, while media goes on to reassembly.
        m_link->onData(h, payload, n, ready);
        for (flk::Fragment& f : ready) {
            if (f.header.kind == Kind::Control)
                onControl(f.payload.data(), f.payload.size(), deferred);
            else
                deliver(kRelayPath, std::move(f), nullptr, deferred);
        }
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
        // A request for the screen only sets a flag for the sender to look at; one for video calls
        // the program. Requests for other kinds have no effect.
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
        // The server reports a running total, so the log shows the difference: a report of 5 and
        // then one of 8 logs 3. The first report after connecting has nothing to compare with and
        // is only stored.
        if (q.droppedFrames != f.figures.droppedFrames && f.heard != TimePoint())
            log(FLK_LOG_WARN, "flk.send",
                std::string("the access server gave up ") +
                    std::to_string(q.droppedFrames - f.figures.droppedFrames) + " " + wire::kindName(q.kind) +
                    " frame(s) for a receiver that cannot keep up; its queue holds " +
                    std::to_string(q.queuedBytes) + " bytes");
        f.figures = q;
        f.heard = Clock::now();
        return;
    }
    default:
        return;
    }
}

// Takes fragments from the access server and, with lanFrom set, from a LAN peer, and passes a
// frame on once it is whole. The warning about given-up frames comes at most every ten seconds and
// then covers all since the last one.
void FLKInstance::Impl::deliver(int path, flk::Fragment&& fragment, const udp::endpoint* lanFrom,
                                Deferred& deferred)
{
    flk::Frame frame;
    TimePoint now = Clock::now();
    bool whole = m_assembler.add(path, std::move(fragment), frame, now);
    uint64_t dropped = m_assembler.droppedPartials();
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
    // A screen frame from another terminal over the access server means the sharer has changed,
    // and the LAN route is forgotten. Frames of the same terminal over both ways leave it in
    // place.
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
    // The same frame may come over the LAN and over the access server, since sendFrame gives both
    // copies one number; the filter lets one through. A gap asks for a key frame even when this
    // frame is still delivered. Audio has no key frames and asks for none.
    flk::DeliveryFilter::Verdict v = m_filter.check(frame, gap);
    if (v == flk::DeliveryFilter::Verdict::Duplicate)
        return;
    if (frame.kind != Kind::Audio && (gap || v == flk::DeliveryFilter::Verdict::WaitKey))
        requestKeyFrame(frame.src, frame.kind, Clock::now());
    if (v != flk::DeliveryFilter::Verdict::Deliver)
        return;
    // The frame is owned by the queued callback, so its data stays valid until the program has
    // been called, after the lock is released and the receive buffers are in use again.
    auto f = std::make_shared<flk::Frame>(std::move(frame));
    deferred.push_back([this, f] {
        const unsigned char* d = f->data.data();
        unsigned n = static_cast<unsigned>(f->data.size());
        unsigned short src = static_cast<unsigned short>(f->src);
        switch (f->kind) {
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
    });
}

void FLKInstance::Impl::requestKeyFrame(int16_t src, Kind kind, TimePoint now)
{
    // The spacing of kKeyRequestSpacingMs is kept for each source and kind by itself, so a run of
    // frames waiting for a key frame sends one request a second and not one per frame, while other
    // sources are not held up.
    auto& last = m_lastKeyRequest[{src, static_cast<uint8_t>(kind)}];
    if (last != TimePoint() && msSince(last, now) < kKeyRequestSpacingMs)
        return;
    last = now;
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

// ---------------------------------------------------------------- sending

void FLKInstance::Impl::schedulePump()
{
    // Many calls before the loop gets its turn make one posted pump. m_inited is tested first:
    // were the flag set without a post, no later call would schedule a pump. The handler clears it
    // before pumping, so what is queued afterwards gets a pump of its own.
    if (!m_inited || m_pumpScheduled.exchange(true))
        return;
    boost::asio::post(m_io, [this] {
        std::lock_guard<std::mutex> lock(m_mu);
        m_pumpScheduled = false;
        if (m_link)
            m_link->pump(Clock::now());
        refreshTick();
        // LAN packets go out directly, past the pacing and retransmission of the Link. A failed
        // send is a lost packet, and the queue is emptied even when there is no socket.
        if (m_lan) {
            for (auto& out : m_lanOut) {
                boost::system::error_code ec;
                m_lan->send_to(boost::asio::buffer(out.second), out.first, 0, ec);
            }
        }
        m_lanOut.clear();
    });
}

// Splits a frame for one LAN peer and leaves the packets in m_lanOut, so the caller must schedule
// a pump. Callers check size against kMaxFrameSize before they come here.
void FLKInstance::Impl::queueLanFrame(Kind kind, const unsigned char* data, unsigned size, uint8_t flags,
                                      uint32_t frameSeq, const udp::endpoint& to)
{
    wire::DataHeader h;
    h.kind = kind;
    h.flags = flags;
    h.srcTerm = m_selfTerm;
    h.frameSeq = frameSeq;
    h.frameSize = size;
    // Rounds up: a frame one byte longer than kMaxFragmentPayload makes two fragments, the second
    // with a single byte. An empty frame still makes one fragment, so the receiver learns of it.
    size_t count = size == 0 ? 1 : (size + wire::kMaxFragmentPayload - 1) / wire::kMaxFragmentPayload;
    h.fragCount = static_cast<uint16_t>(count);
    for (size_t i = 0; i < count; ++i) {
        size_t off = i * wire::kMaxFragmentPayload;
        size_t n = std::min<size_t>(wire::kMaxFragmentPayload, size - std::min<size_t>(size, off));
        h.fragIndex = static_cast<uint16_t>(i);
        m_lanOut.emplace_back(to, wire::encode(h, data + off, n));
    }
}

// Queues one frame for the LAN peers of its kind, the access server or both, and copies nothing to
// the wire itself. False means the frame was refused whole: bad size, not started, nowhere to
// send, or too much waiting.
bool FLKInstance::Impl::sendFrame(Kind kind, const unsigned char* data, unsigned size, bool key, bool second)
{
    if ((!data && size) || size > wire::kMaxFrameSize)
        return false;
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_started)
        return false;
    size_t k = static_cast<size_t>(kind);
    std::vector<const udp::endpoint*> lanTargets;
    if (!m_lanDisabled && m_lan) {
        for (const auto& lt : m_lanThrough) {
            auto s = m_streams.find(lt.first);
            if (s != m_streams.end() && s->second.kind == kind && (s->second.ioMode & wire::IoSend))
                lanTargets.push_back(&lt.second.endpoint);
        }
    }
    // The access server is left out only when the kind is switched off for it and a LAN peer takes
    // the frame instead. If it is wanted but the link is down, a frame with LAN targets still goes
    // to those.
    bool toRelay = m_toInternet[k] || lanTargets.empty();
    if (toRelay && m_state != LinkState::Up && lanTargets.empty())
        return false;
    // The new frame counts too: with 1,000,000 bytes of video waiting, one of 60,000 exceeds
    // 1,048,576 and is refused.
    if (toRelay && m_link &&
        m_link->queuedBytes(kind) + relayQueuedBytes(kind) + size > queueCap(kind, second))
        return false;
    uint8_t flags = static_cast<uint8_t>((key ? wire::FrameKey : 0) | (second ? wire::FrameSecond : 0));
    // Raised only after the checks above, so a refused frame leaves no hole in the numbers that
    // receivers would take for a loss. The LAN copies and the one for the access server share the
    // number.
    uint32_t frameSeq = ++m_frameSeq[k];
    TimePoint now = Clock::now();
    for (const udp::endpoint* to : lanTargets)
        queueLanFrame(kind, data, size, flags, frameSeq, *to);
    // A screen I-frame for everybody also serves the LAN terminals that asked for one.
    if (kind == Kind::Screen && key)
        m_lanIFrameRequesters.clear();
    if (toRelay && m_link)
        m_link->queueFrame(kind, m_selfTerm, frameSeq, flags, data, size, now);
    schedulePump();
    return true;
}

size_t FLKInstance::Impl::relayQueuedBytes(Kind kind) const
{
    const RelayFigures& f = m_relayQueue[static_cast<size_t>(kind)];
    if (!m_link || f.heard == TimePoint() || msSince(f.heard, Clock::now()) > kRelayFiguresValidMs)
        return 0;
    return f.figures.queuedBytes;
}

unsigned FLKInstance::Impl::sendingSize(Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_link ? static_cast<unsigned>(m_link->queuedBytes(kind) + relayQueuedBytes(kind)) : 0u;
}

// The larger of the two delays is reported, not their sum. The server's figure counts only while
// it is recent and its queue holds bytes.
unsigned FLKInstance::Impl::sendDelayMs(Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_link)
        return 0u;
    unsigned own = m_link->sendDelayMs(kind, Clock::now());
    return relayQueuedBytes(kind) ? std::max(own, m_relayQueue[static_cast<size_t>(kind)].figures.delayMs)
                                  : own;
}

unsigned FLKInstance::Impl::confirmLatencyMs(Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_link ? m_link->confirmLatencyMs(kind) : 0u;
}

// Tells whether a further frame is likely to be taken. It does not know the size, so sendFrame can
// still refuse one. Without an up link a LAN-through of this kind is enough.
bool FLKInstance::Impl::sendIsReady(Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_started)
        return false;
    bool lan = false;
    for (const auto& lt : m_lanThrough) {
        auto s = m_streams.find(lt.first);
        lan = lan || (s != m_streams.end() && s->second.kind == kind);
    }
    if (m_state != LinkState::Up || !m_link)
        return lan && !m_lanDisabled;
    return m_link->queuedBytes(kind) + relayQueuedBytes(kind) < queueCap(kind, false);
}

unsigned FLKInstance::Impl::screenIFrameRequestsFromLan(std::list<unsigned>& ids)
{
    std::lock_guard<std::mutex> lock(m_mu);
    unsigned n = 0;
    for (unsigned id : m_lanIFrameRequesters) {
        ids.push_back(id);
        ++n;
    }
    // The requesters stay until an I-frame went to them: the sender asks once to learn
    // that someone waits and again, with the frame ready, to learn where to send it.
    return n;
}

void FLKInstance::Impl::sendScreenIFrameToLan(const std::list<unsigned>& ids, const unsigned char* data,
                                              unsigned size)
{
    if ((!data && size) || size > wire::kMaxFrameSize)
        return;
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_lan || m_lanDisabled)
        return;
    uint8_t flags = wire::FrameKey | wire::FrameReplay;
    // Reuses the number of the latest screen frame without raising it. This copy goes to a few
    // terminals only, and a new number would look like a missing frame to all the others.
    uint32_t frameSeq = m_frameSeq[static_cast<size_t>(Kind::Screen)];
    for (unsigned id : ids) {
        // Requesters are stored as 16-bit values, so the id is cut the same way to match: terminal
        // -2 is kept as 65534. An id without a known LAN address is taken off the list and gets no
        // frame.
        m_lanIFrameRequesters.erase(static_cast<unsigned short>(id & 0xFFFF));
        if (const udp::endpoint* to = m_lanTerms.addressOf(static_cast<int16_t>(id & 0xFFFF)))
            queueLanFrame(Kind::Screen, data, size, flags, frameSeq, *to);
    }
    schedulePump();
}

// Asks without the one-second spacing of requestKeyFrame, because the program itself calls for it.
// Without a LAN source the request names no particular terminal and goes through the access
// server.
void FLKInstance::Impl::screenRequestIFrame()
{
    std::lock_guard<std::mutex> lock(m_mu);
    TimePoint now = Clock::now();
    if (m_screenLanSource && m_lan) {
        wire::LanIFrameRequest r;
        r.kind = Kind::Screen;
        r.fromTerm = m_selfTerm;
        m_lanOut.emplace_back(m_screenLanSource->second, wire::encode(r));
    } else if (m_link) {
        wire::IFrameRequest r;
        r.kind = Kind::Screen;
        r.targetTerm = wire::kAnySource;
        r.fromTerm = m_selfTerm;
        m_link->queueControl(wire::encodeControl(r), now);
    }
    schedulePump();
}

// Travels only on an up link and is dropped silently otherwise; the program learns the outcome
// solely from OnPingBack. Empty and oversized pings are ignored.
void FLKInstance::Impl::pingAccess(const void* data, int size)
{
    if (!data || size <= 0 || static_cast<unsigned>(size) > kMaxPing)
        return;
    // The caller reuses its buffer at once: copy before anything else.
    auto copy = std::make_shared<wire::Bytes>(
        wire::encodePing(wire::Type::Ping, static_cast<const uint8_t*>(data), static_cast<size_t>(size)));
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_inited)
        return;
    boost::asio::post(m_io, [this, copy] {
        std::lock_guard<std::mutex> lock(m_mu);
        if (m_state != LinkState::Up)
            return;
        TimePoint now = Clock::now();
        carrierSend(copy->data(), copy->size());
        m_lastPing = now;
        if (msSince(m_lastKeepalive, now) >= kKeepaliveWithPingMs)
            sendKeepalive(now);
        refreshTick();
    });
}

void FLKInstance::Impl::getAudioLostRate(int& receiveLoss, int& sendLoss)
{
    std::lock_guard<std::mutex> lock(m_mu);
    receiveLoss = m_link ? m_link->takeAudioLossPercent() : 0;
    // This is the figure from the last keepalive answer, so it can be a keepalive period old or
    // more, and it keeps its value while the link is down.
    sendLoss = m_sendAudioLoss;
}

bool FLKInstance::Impl::isForwarding()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_state == LinkState::Up && m_link && m_link->totalQueuedBytes() > 0;
}

bool FLKInstance::Impl::isLinked()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_state == LinkState::Up;
}

int FLKInstance::Impl::linkProtocol()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_state == LinkState::Up ? m_linkProtocol : FLK_DETECT_NONE;
}

unsigned short FLKInstance::Impl::lanPort()
{
    std::lock_guard<std::mutex> lock(m_mu);
    boost::system::error_code ec;
    return m_lan ? m_lan->local_endpoint(ec).port() : 0;
}

// ---------------------------------------------------------------- streams

void FLKInstance::Impl::sendStreamOpen(int msid, const Stream& s)
{
    if (!m_link)
        return;
    wire::StreamOpen o;
    o.msid = static_cast<uint32_t>(msid);
    o.kind = s.kind;
    o.ioMode = static_cast<uint8_t>(s.ioMode & 3);
    o.srcTerm = s.srcSelf ? m_selfTerm : s.srcTerm;
    m_link->queueControl(wire::encodeControl(o), Clock::now());
    schedulePump();
}

int FLKInstance::Impl::streamCount()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return static_cast<int>(m_streams.size());
}

int FLKInstance::Impl::allocStream(Kind kind, int ioMode, int16_t srcTerm, bool srcSelf,
                                   const MediaStreamAddr* peer)
{
    std::lock_guard<std::mutex> lock(m_mu);
    // The mode is a pair of bits, so 0 to 3 are valid. A return of 0 means the stream was refused.
    // While the link is down the stream is just recorded, and the Welcome opens it.
    if (ioMode < 0 || ioMode > 3)
        return 0;
    int msid = m_nextMsid++;
    Stream s;
    s.kind = kind;
    s.ioMode = ioMode;
    s.srcTerm = srcTerm;
    s.srcSelf = srcSelf;
    if (peer)
        s.peer = *peer;
    m_streams[msid] = s;
    log(FLK_LOG_INFO, "flk.stream",
        std::string("alloc ") + wire::kindName(kind) + " msid " + std::to_string(msid) + " io " +
            std::to_string(ioMode) + " src " + std::to_string(srcSelf ? m_selfTerm : srcTerm));
    if (m_state == LinkState::Up)
        sendStreamOpen(msid, s);
    return msid;
}

void FLKInstance::Impl::freeStream(int msid)
{
    std::lock_guard<std::mutex> lock(m_mu);
    // An unknown or already freed msid ends here, so no second close is sent. Without a link there
    // is no one to tell: the next link opens just the streams that are still in m_streams.
    if (!m_streams.erase(msid))
        return;
    m_lanThrough.erase(msid);
    if (m_link) {
        wire::StreamClose c;
        c.msid = static_cast<uint32_t>(msid);
        m_link->queueControl(wire::encodeControl(c), Clock::now());
        schedulePump();
    }
}

void FLKInstance::Impl::modifyPeerAddr(int msid, const MediaStreamAddr& peer)
{
    std::lock_guard<std::mutex> lock(m_mu);
    auto it = m_streams.find(msid);
    if (it != m_streams.end())
        it->second.peer = peer;
}

void FLKInstance::Impl::modifyIOMode(int msid, int ioMode)
{
    std::lock_guard<std::mutex> lock(m_mu);
    auto it = m_streams.find(msid);
    if (it == m_streams.end() || ioMode < 0 || ioMode > 3)
        return;
    it->second.ioMode = ioMode;
    if (m_state == LinkState::Up)
        sendStreamOpen(msid, it->second);
}

// Switching a kind off keeps it from the access server only as long as a LAN peer takes it. With
// no LAN target sendFrame uses the server all the same.
void FLKInstance::Impl::setSendToInternet(Kind kind, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_toInternet[static_cast<size_t>(kind)] = enabled;
}

void FLKInstance::Impl::announceVideoSource(unsigned srcTermID, int contentType)
{
    std::lock_guard<std::mutex> lock(m_mu);
    // Forgets what the filter knew of this source and kind, so the frames of a newly announced
    // sender are not judged by those it sent before.
    m_filter.reset(static_cast<int16_t>(srcTermID), kindOfContent(contentType));
}

// Accepts a numeric IPv4 address with or without a port, and does no name lookup. Without a colon
// the default LAN port is taken. Text that is not a number reads as port 0 and is refused like any
// value outside 1 to 65535.
std::optional<FLKInstance::Impl::udp::endpoint> FLKInstance::Impl::parseLanAddress(const std::string& text)
{
    std::string host = text;
    unsigned short port = kDefaultLanPort;
    auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        int p = std::atoi(text.c_str() + colon + 1);
        if (p <= 0 || p > 65535)
            return std::nullopt;
        port = static_cast<unsigned short>(p);
    }
    boost::system::error_code ec;
    auto addr = boost::asio::ip::make_address_v4(host, ec);
    if (ec)
        return std::nullopt;
    return udp::endpoint(addr, port);
}

void FLKInstance::Impl::startLanThrough(int localMSID, int peerMSID, const std::string& peerIP)
{
    Deferred deferred;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        auto ep = parseLanAddress(peerIP);
        if (m_lanDisabled || !m_lan || !ep || !m_streams.count(localMSID)) {
            log(FLK_LOG_INFO, "flk.lan", "LAN-through refused for msid " + std::to_string(localMSID));
            // A refusal is reported on the caller's own thread before this method returns, while
            // the loss of a peer later comes from the loop thread.
            deferred.push_back([this, localMSID, peerMSID, peerIP] {
                reportCb.call(
                    [&](ClientReportCallBack* cb) { cb->LanMediaStreamFail(localMSID, peerMSID, peerIP); });
            });
        } else {
            LanThrough& lt = m_lanThrough[localMSID];
            lt.peerMSID = peerMSID;
            lt.peerIP = peerIP;
            lt.endpoint = *ep;
            // Counting from now gives the peer the full kLanFailMs for its first answer. The unset
            // lastHello makes nextTickDue ask for a tick at once, so the first greeting does not
            // wait a second. A repeated call for the same msid replaces the peer and starts over.
            lt.started = lt.lastHeard = Clock::now();
            lt.lastHello = TimePoint();
            log(FLK_LOG_INFO, "flk.lan", "LAN-through msid " + std::to_string(localMSID) + " to " + peerIP);
            // The loop greets the peer from now on.
            schedulePump();
        }
    }
    runDeferred(deferred);
}

void FLKInstance::Impl::stopLanThrough(int localMSID)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_lanThrough.erase(localMSID);
}

// ---------------------------------------------------------------- LAN

void FLKInstance::Impl::startLanRead()
{
    m_lan->async_receive_from(boost::asio::buffer(m_lanReadBuf), m_lanFrom,
                              [this](boost::system::error_code ec, size_t n) {
                                  std::unique_lock<std::mutex> lock(m_mu);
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
        // Records the sender, and that entry is what the media and key-frame cases below ask for:
        // a terminal has to greet before anything else from it is taken. The answer returns the
        // tick it was sent.
        m_lanTerms.greet(from, h.termId, now);
        if (type == wire::Type::LanHello) {
            wire::LanHello a;
            a.termId = m_selfTerm;
            a.meetId = m_meetId;
            a.tick = h.tick;
            m_lanOut.emplace_back(from, wire::encode(a, true));
            schedulePump();
            return;
        }
        // An answer to our own greeting, or media, renews a LAN-through. A greeting from the peer
        // is answered above and returns before it gets here.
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
        // Control messages belong to the link with the access server and are not accepted from the
        // LAN.
        if (!wire::decode(data, size, h, payload, n) || h.kind == Kind::Control)
            return;
        for (auto& lt : m_lanThrough)
            if (lt.second.endpoint == from)
                lt.second.lastHeard = now;
        deliver(kLanPath, flk::Fragment{h, std::vector<uint8_t>(payload, payload + n)}, &from, deferred);
        return;
    }
    default:
        return;
    }
}

// Greets each listed address and reports those that answer within kLanDetectMs. A new call
// replaces a run under way, which then reports nothing. Without a LAN socket the empty result
// comes before the call returns.
void FLKInstance::Impl::lanDetect(const std::vector<LanNeighbor>& terms)
{
    Deferred deferred;
    {
        std::lock_guard<std::mutex> lock(m_mu);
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
                auto ep = parseLanAddress(t.ip);
                // The lists of a run are matched by index, so an address that cannot be parsed
                // still gets an entry, an empty one, and the answers stay with the right
                // neighbour.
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

// Drops silent peers, repeats greetings that are due and closes an ended neighbour search. It only
// queues packets; the pump scheduled at the end sends them.
void FLKInstance::Impl::lanStep(TimePoint now, Deferred& deferred)
{
    wire::LanHello h;
    h.termId = m_selfTerm;
    h.meetId = m_meetId;
    h.tick = tickMs();
    for (auto it = m_lanThrough.begin(); it != m_lanThrough.end();) {
        LanThrough& lt = it->second;
        if (msSince(lt.lastHeard, now) > kLanFailMs) {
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
    if (m_lanDetect && now >= m_lanDetect->deadline) {
        std::vector<LanNeighbor> found;
        // Reported under the address text the program asked with, but with the terminal number
        // from the answer. Neighbours that stayed silent are left out.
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
    std::lock_guard<std::mutex> lock(m_mu);
    return m_detect.has_value();
}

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
        // A -1 in the list marks a lost keepalive, which watchPath counts as loss and leaves out
        // of the average round trip.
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

// Sends a due keepalive on each call, but evaluates the path only every kWatchMs and not before
// the first keepalive was answered or lost.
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
    // Ten outcomes with two lost and the others at 40 ms give 20 percent and 40 ms: the path
    // scores 100 - 20 - 1 = 79, quality 3, and voice, with no higher audio loss, 100 - 40 - 3 =
    // 57, quality 2.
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
    // Warns once per link. The interface is looked up last, so the listing of interfaces is done
    // only when the loss is high and no warning was given.
    if (!m_wifiWarned && lossPct >= 20 && interfaceIsWifi(m_localIP)) {
        m_wifiWarned = true;
        deferred.push_back(
            [this] { pathWatchCb.call([](FLKPathWatchCallback* cb) { cb->OnLocWiFiDetectBad(); }); });
    }
}

// ---------------------------------------------------------------- ticking

std::optional<TimePoint> FLKInstance::Impl::nextTickDue(TimePoint now) const
{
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
        case LinkState::Connecting:
            if (m_udp)
                by(after(m_lastHello, kHelloRetryMs));
            else if (m_tcp && m_tcpReady)
                by(after(m_lastHello, kTcpHelloWaitMs));
            else if (m_tcp)
                by(after(m_tcpBegun, kTcpOpenWaitMs));
            break;
        // The + 1 fits the strict comparison in onTick: at exactly 6000 ms the link does not yet
        // count as broken, and a timer set for that moment would find nothing to do. The same
        // holds for kLanFailMs below.
        case LinkState::Up:
            by(after(m_lastKeepalive, keepalivePeriodMs(now)));
            by(after(m_lastHeard, kPathBreakMs + 1));
            if (m_link && m_link->needsTimer())
                by(after(now, kTickMs));
            break;
        }
        for (const auto& lt : m_lanThrough) {
            by(lt.second.lastHello == TimePoint() ? now : after(lt.second.lastHello, kLanHelloMs));
            by(after(lt.second.lastHeard, kLanFailMs + 1));
        }
        if (m_lanDetect)
            by(m_lanDetect->deadline);
    }
    if (m_detect) {
        // Probes leave at their spacing; the run ends at its deadline or once every
        // probe is answered (the answers pull the timer in).
        const DetectRun& run = *m_detect;
        // The handlers of the TCP probes do not re-arm the timer, so their results are looked for
        // every 5 * 20 = 100 ms.
        if (run.tcpPhase)
            by(after(now, kTickMs * 5));
        else if (run.probesSent < kProbeCount)
            by(run.next);
        else if (allProbesAnswered(run))
            by(now);
        by(run.deadline);
    } else if (!m_refreshAddresses.empty())
        by(m_nextRefresh);
    if (due && *due > after(now, kIdleTickMs))
        due = after(now, kIdleTickMs);
    return due;
}

void FLKInstance::Impl::refreshTick()
{
    if (!m_inited)
        return;
    TimePoint now = Clock::now();
    std::optional<TimePoint> due = nextTickDue(now);
    // On the loop's own thread a timer armed too early is moved later (no extra wake-up:
    // the loop is awake); from other threads only an earlier time is worth waking it for.
    const bool later = m_io.get_executor().running_in_this_thread();
    if (!due || (m_tickArmed && (m_tickDue == *due || (m_tickDue < *due && !later))))
        return;
    m_tickArmed = true;
    m_tickDue = *due;
    // Setting a new time cancels the waiting handler, but one that has already been queued as
    // expired still runs without an error. Its old number tells it apart, so a tick does not run
    // twice.
    uint64_t gen = ++m_tickGen;
    m_tickTimer.expires_at(*due);
    m_tickTimer.async_wait([this, gen](boost::system::error_code ec) {
        if (ec)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mu);
            if (gen != m_tickGen)
                return;
            m_tickArmed = false;
        }
        onTick();
    });
}

// Moves the link, the LAN peers and the detection one step on under the lock, arms the timer for
// what comes next, and then runs the callbacks without the lock.
void FLKInstance::Impl::onTick()
{
    Deferred deferred;
    {
        std::lock_guard<std::mutex> lock(m_mu);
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
                        if (m_helloAttempts >= kUdpHelloAttempts && m_protocol == FLK_PROTO_AUTO) {
                            log(FLK_LOG_INFO, "flk.link", "no answer over UDP, falling back to TCP");
                            m_udpOut.clear();
                            m_udp.reset();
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
                if (msSince(m_lastHeard, now) > kPathBreakMs) {
                    dropLink(true, deferred);
                    break;
                }
                // m_link exists whenever the state is Up: the Welcome sets both under one lock and
                // dropLink clears both. The check for a broken path comes first and leaves the
                // switch, so this is not reached after a drop.
                m_link->onTimer(now);
                watchPath(now, deferred);
                break;
            }
            lanStep(now, deferred);
        }
        // Outside the m_started block, because servers can be measured after init and before
        // start.
        detectStep(now, deferred);
        refreshTick();
    }
    runDeferred(deferred);
}

// ---------------------------------------------------------------- path detection

bool FLKInstance::Impl::pathDetect(const std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb,
                                   bool keepRefreshing)
{
    std::lock_guard<std::mutex> lock(m_mu);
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
        // A run without refreshing also ends the repetition that an earlier call had asked for.
        m_refreshAddresses.clear();
    }
    boost::asio::post(m_io, [this] {
        std::lock_guard<std::mutex> lock(m_mu);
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
            // The deadline set above is replaced: the TCP probes get two seconds, counted from
            // after the names were resolved.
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
            std::lock_guard<std::mutex> lock(m_mu);
            if (!m_detectSocket || ec == boost::asio::error::operation_aborted)
                return;
            wire::ProbeAck a;
            // A probe id holds the run in its upper 16 bits, then the target index, then the probe
            // number: run 3, target 1, probe 5 is 0x00030105. Answers to an earlier run fail the
            // comparison here.
            if (!ec && m_detect && wire::decode(m_detectReadBuf.data(), n, a) &&
                (a.id >> 16) == (m_detect->id & 0xFFFF)) {
                size_t index = (a.id >> 8) & 0xFF;
                if (index < m_detect->targets.size()) {
                    DetectTarget& t = m_detect->targets[index];
                    auto it = t.sent.find(a.id);
                    // The answer must come from the address the probe went to, and its entry is
                    // removed, so a repeated answer does not count as a second one.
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

// Measures one target over TCP with a single probe. A target whose name was not resolved is done
// at once, so the run does not wait for it. The handlers check run and index again, because the
// run may have ended while the connect was under way.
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
        std::lock_guard<std::mutex> lock(m_mu);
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
        // The same two-byte length, low byte first, that carrierSend puts before its packets.
        framed->push_back(static_cast<uint8_t>(b.size()));
        framed->push_back(static_cast<uint8_t>(b.size() >> 8));
        framed->insert(framed->end(), b.begin(), b.end());
        // The round trip is counted from here, so the TCP handshake is not part of it and the
        // figure compares with that of a UDP probe.
        TimePoint sentAt = Clock::now();
        (void)begun;
        boost::asio::async_write(
            *sock, boost::asio::buffer(*framed),
            [this, sock, framed, runId, index, sentAt](boost::system::error_code ec, size_t) {
                if (ec)
                    return;
                auto buf = std::make_shared<std::array<uint8_t, 512>>();
                auto have = std::make_shared<std::vector<uint8_t>>();
                // The function starts the next read itself and so holds a shared pointer to
                // itself. Each way out must set it to nullptr, or the socket and buffers would
                // keep each other alive for good.
                auto reader = std::make_shared<std::function<void()>>();
                *reader = [this, sock, buf, have, runId, index, sentAt, reader]() {
                    sock->async_read_some(
                        boost::asio::buffer(*buf), [this, sock, buf, have, runId, index, sentAt,
                                                    reader](boost::system::error_code ec, size_t n) {
                            std::lock_guard<std::mutex> lock(m_mu);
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
                                // The answer may come in pieces, so reading goes on until the
                                // length and the whole body are there. An answer that cannot be
                                // decoded ends the target too, without a result.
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

// Lets a run end before its deadline. Targets without an address are not waited for, but a single
// lost probe on any other keeps the run open until the deadline.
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
        // With no run under way, a due refresh starts one here. Its callback is null and refresh
        // is set, by which finishDetect knows to report through OnDetectReFresh. The next refresh
        // is counted from the start of this one.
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
    // The socket is opened by the handler that pathDetect posts. Until it exists there is nothing
    // to send with.
    if (!m_detectSocket)
        return;
    // One round sends one probe to each resolved target and sets the time of the next, so each
    // step of the timer sends at most one round.
    if (!run.tcpPhase && run.probesSent < kProbeCount && now >= run.next) {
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
        run.next = now + std::chrono::milliseconds(kProbeSpacingMs);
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
            // Results already measured over UDP stay as they are. Their targets are marked done,
            // so the TCP phase waits just for the silent ones, for two seconds at most.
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
    // The run is taken out before anything is reported: late handlers then find no run, and the
    // program may call pathDetect again from within the callback.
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
        // TCP tries one probe and UDP ten, and the loss is worked out against that: 7 of 10
        // answers give (10 - 7) * 100 / 10 = 30 percent. A target without answers keeps the
        // default figures of AccessDetectInfo.
        size_t tried = t.protocol == FLK_DETECT_TCP ? 1 : static_cast<size_t>(kProbeCount);
        if (!t.rttMs.empty()) {
            double sum = 0;
            for (double r : t.rttMs)
                sum += r;
            // Adding 0.5 before the cut rounds to the nearest millisecond: an average of 12.6
            // becomes 13 and not 12.
            info.delay = static_cast<int>(sum / static_cast<double>(t.rttMs.size()) + 0.5);
            info.lostRate = static_cast<int>((tried - std::min(tried, t.rttMs.size())) * 100 / tried);
        }
        // The first resolved target decides which local address is reported, and with it whether
        // the machine counts as being on Wi-Fi.
        if (locIP.empty() && t.endpoint)
            locIP = localAddressToward(*t.endpoint);
        // Results are keyed by host alone, so of two targets on one host with different ports the
        // later one is reported.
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
