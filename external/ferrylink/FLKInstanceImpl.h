// Inner working of one transport instance. Threads: one event-loop thread owns every
// socket and timer; API calls from other threads change state under `m_mu` and post
// work to the loop, except that a frame or a ping over UDP may leave from the caller's
// thread (sendFrame, pingAccess). Call-backs are made without `m_mu` held, through slots whose own
// lock lets a withdrawal wait for a call in progress.
// The code is split by concern: FLKInstanceImpl.cpp (life cycle, settings, the timer),
// FLKInstanceImplLink.cpp (connecting and the carrier), FLKInstanceImplReceive.cpp (packets
// in, reassembly, delivery), FLKInstanceImplSend.cpp (sending, streams),
// FLKInstanceImplLan.cpp (the LAN path) and FLKInstanceImplPaths.cpp (path watch, detection).
#pragma once

#include "BriefMutex.h"
#include "Datagrams.h"
#include "Ferrylink.h"
#include "GreetedSet.h"
#include "Link.h"
#include "TickPlan.h"

#include <boost/asio.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace DLL {

template <class T> class CallbackSlot {
  public:
    void set(T* cb)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        m_cb = cb;
    }
    template <class F> void call(F&& f)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        if (m_cb)
            f(m_cb);
    }
    bool isSet()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        return m_cb != nullptr;
    }

  private:
    std::recursive_mutex m_mu;
    T* m_cb = nullptr;
};

enum FlkLogLevel { FLK_LOG_ERROR = 2, FLK_LOG_WARN = 3, FLK_LOG_INFO = 4, FLK_LOG_DEBUG = 5 };

class FLKInstance::Impl {
  public:
    using udp = boost::asio::ip::udp;
    using tcp = boost::asio::ip::tcp;
    // What a turn of the event loop leaves for after its lock is released, in order:
    // call-backs, and received frames for their receivers. A frame waits as it is, not in
    // a call-back of its own, which a burst of camera packets would pay for with two
    // blocks from the heap each.
    struct Deferred {
        struct Item {
            std::function<void()> call;
            flk::Frame frame;
        };
        std::vector<Item> items;
        void push_back(std::function<void()> call) { add(Item{std::move(call), {}}); }
        void pushFrame(flk::Frame&& frame) { add(Item{nullptr, std::move(frame)}); }

      private:
        // A turn that defers anything reading a burst defers dozens: room for them at once.
        void add(Item&& item)
        {
            if (items.capacity() == 0)
                items.reserve(32);
            items.push_back(std::move(item));
        }
    };

    Impl();
    ~Impl();

    // --- the API (see FLKInstance) ---
    bool init(bool bypassProxy);
    bool start();
    void stop();
    void clean();
    void setNetworkProxy(const FLKNetworkProxyConfig& config);
    void setTransProtocol(FLKTransProtocol protocol);
    void bindAllServerIPAddr(const std::string& addresses);
    void setTunnelParams(const std::string& params);
    void setSelfTermID(short termId);
    void setVideoMaxSendRate(unsigned rate);
    bool sendFrame(flk::wire::Kind kind, const unsigned char* data, unsigned size, bool key, bool second);
    unsigned sendingSize(flk::wire::Kind kind);
    unsigned sendDelayMs(flk::wire::Kind kind);
    unsigned confirmLatencyMs(flk::wire::Kind kind);
    bool sendIsReady(flk::wire::Kind kind);
    unsigned screenIFrameRequestsFromLan(std::list<unsigned>& ids);
    void sendScreenIFrameToLan(const std::list<unsigned>& ids, const unsigned char* data, unsigned size);
    void screenRequestIFrame();
    bool screenIFrameRequestCheck() { return m_screenIFrameRequested.exchange(false); }
    void initAccess(const MediaAccessAddress& address, int meetId, const std::string& userId);
    void updateNickName(const std::string& nickName);
    void updateTermNum(int count);
    bool pathDetect(const std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb,
                    bool keepRefreshing);
    void testLanStreamDisable();
    void resetTcpToAccess(const MediaAccessAddress& address);
    void pingAccess(const void* data, int size);
    void collectPingBack();
    void getAudioLostRate(int& receiveLoss, int& sendLoss);
    bool isForwarding();
    bool isLinked();
    int linkProtocol();
    unsigned short lanPort();

    // --- stream and detection services ---
    int streamCount();
    int allocStream(flk::wire::Kind kind, int ioMode, int16_t srcTerm, bool srcSelf,
                    const MediaStreamAddr* peer);
    void freeStream(int msid);
    void modifyPeerAddr(int msid, const MediaStreamAddr& peer);
    void modifyIOMode(int msid, int ioMode);
    void startLanThrough(int localMSID, int peerMSID, const std::string& peerIP);
    void stopLanThrough(int localMSID);
    void setSendToInternet(flk::wire::Kind kind, bool enabled);
    void announceVideoSource(unsigned srcTermID, int contentType);
    bool isDetecting();
    void lanDetect(const std::vector<LanNeighbor>& terms);

    void log(int level, const char* module, const std::string& text);
    void logAssert(const std::string& expression, const char* file, int line);
    int logLevel() const { return m_logLevel.load(); }
    void setLogLevel(int level) { m_logLevel = level; }

    boost::asio::io_context& io() { return m_io; }

    CallbackSlot<FLKLogCallback> logCb;
    CallbackSlot<ClientReportCallBack> reportCb;
    CallbackSlot<FLKAudioCallback> audioCb;
    CallbackSlot<FLKVideoCallback> videoCb;
    CallbackSlot<MSScreenCallback> screenCb;
    CallbackSlot<FLKReceiveCallback> filmCb;
    CallbackSlot<FLKPathWatchCallback> pathWatchCb;
    CallbackSlot<FLKPingCallback> pingCb;

  private:
    enum class LinkState { Down, Connecting, Up };

    struct Stream {
        flk::wire::Kind kind = flk::wire::Kind::Audio;
        int ioMode = 0;
        int16_t srcTerm = flk::wire::kAnySource;
        bool srcSelf = false;
        MediaStreamAddr peer;
    };
    // What the access server last told of its queue toward our slowest receiver.
    struct RelayFigures {
        flk::wire::RelayQueue figures;
        flk::TimePoint heard;
    };
    struct LanThrough {
        int peerMSID = 0;
        std::string peerIP;
        udp::endpoint endpoint;
        flk::TimePoint started;
        flk::TimePoint lastHeard;
        flk::TimePoint lastHello;
    };
    struct DetectTarget {
        MediaAccessAddress address;
        std::optional<udp::endpoint> endpoint;
        std::map<uint32_t, flk::TimePoint> sent;
        std::vector<double> rttMs;
        std::string publicIP;
        int protocol = FLK_DETECT_NONE;
        std::shared_ptr<tcp::socket> tcpSocket;
        std::vector<uint8_t> tcpIn;
        bool tcpDone = false;
    };
    struct DetectRun {
        uint32_t id = 0;
        std::vector<DetectTarget> targets;
        FLKDetectCallback* cb = nullptr;
        bool refresh = false;
        bool tcpPhase = false;
        int probesSent = 0;
        flk::TimePoint next;
        flk::TimePoint deadline;
    };
    struct LanDetectRun {
        std::vector<LanNeighbor> asked;
        std::vector<std::optional<udp::endpoint>> endpoints;
        std::vector<bool> answered;
        std::vector<short> answeredId;
        flk::TimePoint deadline;
    };

    // event loop side (m_mu held unless said otherwise)
    void onTick();
    // When the timer must next come by, or nothing when no work waits for it.
    std::optional<flk::TimePoint> nextTickDue(flk::TimePoint now) const;
    // Arms the timer for the earliest work now pending; never delays an earlier run.
    void refreshTick();
    void schedulePump();
    // Over UDP, pumps the link and hands each batch to the kernel without `lock` (on m_mu),
    // which is held again on return.
    void pumpUdp(std::unique_lock<flk::BriefMutex>& lock);
    void runDeferred(Deferred& deferred);
    void connectLink(Deferred& deferred);
    void connectUdp();
    void connectTcp();
    void onTcpConnected();
    void startTcpRead();
    void startUdpRead();
    void startLanRead();
    void startDetectRead();
    void dropLink(bool pathBreak, Deferred& deferred);
    // `kept`: the bytes are a link packet's own, which stay as they are until the link is
    // told that the sends are done (see flk::Link::setKeptSend): the batch refers to them.
    void carrierSend(const uint8_t* data, size_t size, bool kept = false);
    // Whether no batch refers to a link packet's bytes any more: none gathered, none
    // being handed to the kernel.
    bool udpSendsIdle();
    void flushUdp();
    // flushUdp from a handler of its own, which lets `lock` (on m_mu) go before the
    // kernel takes the datagrams; `lock` is released on return.
    void flushUdpUnlocked(std::unique_lock<flk::BriefMutex>& lock);
    void sendHello();
    void onPacket(const uint8_t* data, size_t size, Deferred& deferred);
    // `arrived`: when the kernel took the packet, for one that waited to be read.
    void onPacket(const uint8_t* data, size_t size, Deferred& deferred, flk::TimePoint arrived);
    // Whether a datagram came from the access server: the link's socket is not connected
    // (see connectUdp), so the kernel does not sort out other senders.
    bool fromAccess(const sockaddr* from, socklen_t fromLen) const;
    // Takes the answers to keepalives and pings that wait beside the link (m_answers),
    // each as of the moment it arrived.
    void drainAnswers(Deferred& deferred);
    void closeUdp();
    void waitTick();
    void onLanPacket(const udp::endpoint& from, const uint8_t* data, size_t size, Deferred& deferred);
    void onControl(const uint8_t* data, size_t size, Deferred& deferred);
    void deliver(int path, flk::Fragment&& fragment, const udp::endpoint* lanFrom, Deferred& deferred,
                 flk::TimePoint now);
    void deliverFrame(flk::Frame&& frame, Deferred& deferred);
    // Hands a received frame to the receiver of its kind; outside the lock.
    void handFrame(const flk::Frame& frame);
    void requestKeyFrame(int16_t src, flk::wire::Kind kind, flk::TimePoint now);
    // Our bytes the access server still holds for our slowest receiver of `kind`, as far
    // as its last figures tell: they count in the queue the encoders pace on.
    size_t relayQueuedBytes(flk::wire::Kind kind) const;
    size_t relayQueuedBytes(flk::wire::Kind kind, flk::TimePoint now) const;
    // After a camera frame was refused for a full queue: once the queue (with the access
    // server's share of it) is down to three quarters of its limit, the video call-back hears
    // OnSendDrained, once per refusal spell.
    void noticeVideoDrained(Deferred& deferred);
    void sendStreamOpen(int msid, const Stream& s);
    void queueLanFrame(flk::wire::Kind kind, const unsigned char* data, unsigned size, uint8_t flags,
                       uint32_t frameSeq, const udp::endpoint& to);
    void watchPath(flk::TimePoint now, Deferred& deferred);
    void sendKeepalive(flk::TimePoint now);
    // The program's access ping, with the keepalive when that is half due, and the path's
    // figures when they are due.
    void sendPing(const flk::wire::Bytes& ping, Deferred& deferred);
    // How long after the last keepalive the next one is due: later while the program
    // pings the access server, whose pings carry the keepalives along.
    int keepalivePeriodMs(flk::TimePoint now) const;
    void detectStep(flk::TimePoint now, Deferred& deferred);
    void detectTcpStart(DetectTarget& target, uint32_t runId, size_t index);
    void finishDetect(Deferred& deferred);
    static bool allProbesAnswered(const DetectRun& run);
    void lanStep(flk::TimePoint now, Deferred& deferred);
    std::optional<udp::endpoint> resolve(const std::string& host, unsigned short port);
    std::optional<udp::endpoint> parseLanAddress(const std::string& text);
    std::string localAddressToward(const udp::endpoint& remote);
    bool interfaceIsWifi(const std::string& localIP);
    int proxyActive() const { return !m_bypassProxy && m_proxy.type == 1 && !m_proxy.host.empty(); }

    // Held briefly by every caller and by the loop: see BriefMutex.
    flk::BriefMutex m_mu;
    boost::asio::io_context m_io;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_work;
    std::thread m_thread;
    // The loop's one timer is a timerfd: any thread may move it, earlier or later, without
    // waking the loop, so a ping that carries the keepalive pushes the deadline on by itself.
    // While traffic moves the deadline later, the timer stays at the earlier time (TickPlan).
    int m_tickFd = -1;
    std::unique_ptr<boost::asio::posix::stream_descriptor> m_tickWait;
    flk::TickPlan m_tickPlan;
    std::atomic<bool> m_pumpScheduled{false};
    std::atomic<int> m_logLevel{FLK_LOG_INFO};
    bool m_inited = false;
    bool m_started = false;
    bool m_bypassProxy = false;

    // settings
    FLKNetworkProxyConfig m_proxy;
    FLKTransProtocol m_protocol = FLK_PROTO_AUTO;
    std::string m_serverAddrs;
    std::string m_tunnelParams;
    int16_t m_selfTerm = 0;
    // The terminal id the last hello carried: a change while the hello was on its way
    // is announced again once the relay welcomes us.
    int16_t m_helloTerm = 0;
    std::string m_nickName;
    int m_termNum = 0;
    std::optional<MediaAccessAddress> m_access;
    uint32_t m_meetId = 0;
    std::string m_userId;
    bool m_lanDisabled = false;

    // the link to the access server
    LinkState m_state = LinkState::Down;
    int m_linkProtocol = FLK_DETECT_NONE;
    bool m_tryTcp = false;
    uint32_t m_session = 0;
    uint32_t m_sessionSeed = 0;
    int m_helloAttempts = 0;
    flk::TimePoint m_lastHello;
    flk::TimePoint m_lastHeard;
    flk::TimePoint m_nextConnect;
    // When the TCP connect (and, through a proxy, the CONNECT exchange) began: the link
    // is given up when neither finishes in time.
    flk::TimePoint m_tcpBegun;
    std::unique_ptr<udp::socket> m_udp;
    std::unique_ptr<tcp::socket> m_tcp;
    bool m_tcpReady = false;
    bool m_tcpWriting = false;
    std::vector<uint8_t> m_tcpOut;
    std::vector<uint8_t> m_tcpWriteBuf;
    std::vector<uint8_t> m_tcpIn;
    std::array<uint8_t, 4096> m_tcpReadBuf{};
    flk::DatagramReader m_udpIn;
    // The fragments one received packet completed, kept for the next packet.
    std::vector<flk::Fragment> m_ready;
    // The read handler's list of deferred work, kept from turn to turn (the loop's thread
    // only, with or without m_mu).
    std::vector<Deferred::Item> m_readItems;
    // While the link is up over UDP, the answers to keepalives and pings come to a socket
    // of their own on the link's port that nobody waits on: they are read when the next
    // ping or keepalive leaves or the loop wakes for something else, with the time the
    // kernel received them, so an idle link's answers wake no thread.
    flk::AnswerSocket m_answers;
    std::vector<uint8_t> m_answerBuf;
    // The link's socket may share its port with m_answers (not connected).
    bool m_udpShared = false;
    // Outgoing datagrams wait here until the current event-loop turn ends (or the batch
    // fills), then go to the kernel in one call.
    flk::DatagramBatch m_udpOut;
    bool m_udpFlushPosted = false;
    // The loop's flushes (the posted one, the pump's) hand the kernel their batch without
    // m_mu held (a send on loopback carries the receiver's work too), from m_udpSending
    // under m_sendMu, which they take before letting m_mu go: batches leave in the order
    // they were taken, and closeUdp, which takes it too, never closes the socket under a
    // send. Taken after m_mu, never before.
    std::mutex m_sendMu;
    flk::DatagramBatch m_udpSending;
    // Before m_link, which takes its received packets' buffers from it.
    flk::BufferPool m_receivePool;
    std::unique_ptr<flk::Link> m_link;
    udp::endpoint m_remote;
    std::string m_publicIP;
    std::string m_localIP;
    uint64_t m_generation = 0; // bumps whenever the carrier is replaced

    // sending
    std::array<uint32_t, flk::wire::kMediaKindCount> m_frameSeq{};
    std::array<bool, flk::wire::kMediaKindCount> m_toInternet{{true, true, true, true}};
    std::array<RelayFigures, flk::wire::kMediaKindCount> m_relayQueue{};
    unsigned m_videoRate = 0;
    // The limit of the camera frame last refused for a full queue; 0 when none waits.
    size_t m_videoRefusedCap = 0;
    // When the last frame was queued: one that follows closer than kFramesCloseTogether
    // joins the loop's next batch instead of leaving from its caller's thread.
    flk::TimePoint m_lastFrameQueued;
    std::vector<std::pair<udp::endpoint, flk::wire::Bytes>> m_lanOut;

    // streams the server allocated
    std::map<int, Stream> m_streams;
    int m_nextMsid = 1;

    // receiving
    flk::FrameAssembler m_assembler;
    uint64_t m_loggedPartialDrops = 0;
    flk::TimePoint m_lastPartialDropLog;
    flk::DeliveryFilter m_filter;
    std::map<std::pair<int16_t, uint8_t>, flk::TimePoint> m_lastKeyRequest;
    std::optional<std::pair<int16_t, udp::endpoint>> m_screenLanSource;
    std::atomic<bool> m_screenIFrameRequested{false};

    // LAN
    std::unique_ptr<udp::socket> m_lan;
    std::array<uint8_t, 65536> m_lanReadBuf{};
    udp::endpoint m_lanFrom;
    std::map<int, LanThrough> m_lanThrough;
    flk::GreetedSet<udp::endpoint> m_lanTerms;
    std::set<unsigned> m_lanIFrameRequesters;
    std::optional<LanDetectRun> m_lanDetect;

    // path watch
    std::map<uint32_t, flk::TimePoint> m_keepaliveSent;
    std::deque<int> m_keepaliveRtt; // -1 = lost
    flk::TimePoint m_lastKeepalive;
    flk::TimePoint m_lastPing;
    flk::TimePoint m_lastWatch;
    int m_sendAudioLoss = 0;
    int m_lastAccessLevel = -1;
    bool m_wifiWarned = false;

    // detection
    std::optional<DetectRun> m_detect;
    std::unique_ptr<udp::socket> m_detectSocket;
    std::array<uint8_t, 2048> m_detectReadBuf{};
    udp::endpoint m_detectFrom;
    uint32_t m_detectRunId = 0;
    std::vector<MediaAccessAddress> m_refreshAddresses;
    flk::TimePoint m_nextRefresh;
};

} // namespace DLL
