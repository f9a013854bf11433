// The one implementation of module 4; also the transport's detection, path-watch and
// ping call-back. The call-backs run on the transport's threads and only re-emit (the
// ping's answer is held for the GUI thread's next look, which asks the transport for the
// answers it has not read yet); everything else (results, score, timer) lives on the
// GUI thread.
#pragma once

#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/transport/FlkFacade.h"

#include <QDateTime>
#include <QTimer>

#include <Ice/Proxy.h>

#include <functional>
#include <mutex>
#include <optional>

// What the bridge asks of the login and member modules. They fill this in when they
// join the run; unset entries mean: terminal id 0, no member list, access id -1, no
// server proxy.
struct FlkIncPeers {
    std::function<short()> selfTermId;
    std::function<int()> memberCount; // -1: no member module
    std::function<int()> accessId;
    std::function<Ice::ObjectPrx(int sessionType)> moduleProxy;
};
void setFlkIncPeers(const FlkIncPeers& peers);

// Adds module 4's factory to the module registry; before the run creates the modules.
void registerFerrylinkModule();

class FlkIncLib : public FlkInc,
                  public FLKDetectCallback,
                  public FLKPathWatchCallback,
                  public FLKPingCallback {
    Q_OBJECT
  public:
    // Factory of module 4: builds and sets up the bridge once; null when the transport
    // does not initialise.
    static CModelBase* create();
    // The bridge of the process, or null.
    static FlkIncLib* instance();

    int getModuleId() override { return 4; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override;
    Ice::ObjectPtr getCallbackServant() override;

    bool pathDetect(std::vector<MediaAccessAddress>& addresses, bool flag) override;
    void updateTermNum(int count) override;
    int getNetState() override { return m_netScore; }
    bool getLastDelay(DelayInfo& out) override;
    int netStateToLevel(int score) override;
    void getDelayInfosSince(uint time, QList<DelayInfo>& out) override;
    const QList<DelayInfo>& getDelayInfos() override { return m_delayInfos; }

    void OnDetectEnd(const AccessDetectRsltMap& result, bool isWifiNetIF, const std::string& locIP) override;
    void OnStateValue(int netValue, int vocValue) override;
    void OnAccessEvaluated(const std::string& accessIP, int level) override;
    void OnDetectReFresh(const AccessDetectRsltMap& result, bool isWifiNetIF,
                         const std::string& locIP) override;
    void OnLocWiFiDetectBad() override;
    void OnPathBreak() override;
    void OnProxyRefused(const std::string& proxy, const std::string& target, int status) override;
    void OnPingBack(const void* data, unsigned size) override;
    // An echo the transport read `ageMs` after it arrived: delay and time are as of its
    // arrival.
    void OnPingBackAged(const void* data, unsigned size, unsigned ageMs) override;

    // The score of the newest `window` results: 5 without results, else 0..10.
    int netScore(int window) const;
    // The transport's proxy record from the stored proxy choice.
    static FLKNetworkProxyConfig readProxyConfig();

    // The ping cycle's steps, exposed so they can be driven without waiting a second.
    // A ping is followed by a look one pause later: an answer that came in by then is
    // recorded and the next ping leaves at once, on the same wake-up as the program's
    // other once-a-second work. Without one the bridge waits for the rest of the wait,
    // and an answer that comes in then is recorded once the transport reads it, as of
    // its arrival; one that arrived within the wait is never a loss.
    void sendPing();
    void onPingTimeout();
    bool awaitingLateAnswer() const { return m_pingPhase == PingPhase::Wait; }
    QTimer& pingTimer() { return m_pingTimer; }
    uint32_t pingSequence() const { return m_pingSn; }

    static constexpr int kKeptResults = 30;
    static constexpr int kPingPauseMs = 1000;
    static constexpr int kPingWaitMs = 3000;
    static constexpr unsigned kPingSmallBytes = 24;
    static constexpr unsigned kPingLargeBytes = 900;

  signals:
    void s_PingBack(int sn, int nDelay, QDateTime rsltTime, int accessNo);

  public slots:
    void OnUpingTimeOut();
    void slot_PingBack(int sn, int nDelay, QDateTime rsltTime, int accessNo);

  private:
    FlkIncLib();
    ~FlkIncLib() override;

    enum class PingPhase { Pause, Look, Wait };
    struct HeldAnswer {
        int sn = 0;
        int delay = 0;
        QDateTime time;
        int accessNo = 0;
    };
    void recordPing(int sn, int nDelay, const QDateTime& rsltTime, int accessNo);
    void lookForAnswer();

    int lastNetValue = -1;
    int lastVocValue = -1;
    QTimer m_pingTimer;
    PingPhase m_pingPhase = PingPhase::Pause;
    // Between the transport's thread and this one: the answer to the ping in flight is
    // held for the look rather than waking this thread on its own.
    std::mutex m_answerLock;
    bool m_holdAnswer = false;
    uint32_t m_heldSn = 0;
    std::optional<HeldAnswer> m_heldAnswer;
    uint32_t m_pingSn = 0;
    QList<DelayInfo> m_delayInfos;
    // Results since the meeting connection was last made: the time-outs of a dropped
    // connection stay in the list but no longer rate the network once it is back.
    int m_scoredResults = 0;
    int m_netScore = -1;
    // The last refusal logged, so that a link retried every few seconds logs it once.
    std::mutex m_refusalLock;
    std::string m_lastRefusal;
};

// The system's tick count in milliseconds (monotonic, wraps at 32 bits).
uint32_t flkTickCountMs();
