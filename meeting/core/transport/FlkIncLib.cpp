/*
 * Runs the media transport for the meeting and rates the network by pinging the access server.
 * create() initialises the transport from the stored settings, reInit() starts it after each
 * login, and lineOff() and unInit() take it down again. One single-shot timer drives the ping
 * cycle through its phases: pause, look for the answer, wait for a late one. Echoes arrive in
 * OnPingBackAged(), which either holds them under m_answerLock for the look or signals
 * slot_PingBack(). Answers and losses alike end in recordPing(), which keeps the newest results
 * and announces a changed score.
 */
#include "meeting/core/transport/FlkIncLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/core/transport/FerrylinkI.h"
#include "platform/SteadyClock.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Set by create() and cleared by the destructor, so instance() gives null before the first and
// after the last.
FlkIncLib* g_bridge = nullptr;

FlkIncPeers& peers()
{
    static FlkIncPeers* const p = new FlkIncPeers;
    return *p;
}

// Session type of the server's client-report proxy among the login reply's sessions.
constexpr int kClientReportSession = 12;

// Reused for every ping; the transport copies what it sends.
unsigned char g_pingBuffer[1024];

short selfTermId()
{
    return peers().selfTermId ? peers().selfTermId() : 0;
}

int currentAccessId()
{
    return peers().accessId ? peers().accessId() : -1;
}

uint32_t readWord(const unsigned char* data, int index)
{
    // The index counts words, not bytes: word 3 starts at byte 12. The caller must have checked
    // the length first.
    return qFromLittleEndian<uint32_t>(data + index * 4);
}

} // namespace

void setFlkIncPeers(const FlkIncPeers& p)
{
    // Replaces the whole record, so an entry left unset in p also wipes the one set before.
    peers() = p;
}

void registerFerrylinkModule()
{
    addModuleFactory(MODULE_FERRYLINK, &FlkIncLib::create);
}

uint32_t flkTickCountMs()
{
    return platform::tickCountMs();
}

FlkIncLib::FlkIncLib()
{
    // A signal emitted on a transport thread reaches GUI objects through a queued connection, and
    // Qt can copy just registered types into the queue. DelayInfo is registered under both
    // spellings because Qt looks types up by the name written in the signal.
    qRegisterMetaType<AccessDetectRsltMap>("AccessDetectRsltMap");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<FlkInc::DelayInfo>("DelayInfo");
    qRegisterMetaType<FlkInc::DelayInfo>("FlkInc::DelayInfo");
    // Each step of the cycle starts the timer anew with the interval it needs, so it must not
    // repeat by itself.
    m_pingTimer.setSingleShot(true);
    // The ping's pause and wait are whole seconds: the ping leaves on the second boundary
    // with the program's other housekeeping, not on a wake-up of its own.
    m_pingTimer.setTimerType(secondTimerType(kPingPauseMs));
    connect(&m_pingTimer, &QTimer::timeout, this, &FlkIncLib::OnUpingTimeOut);
    // The automatic connection type matters: emitted on a transport thread the slot is queued, but
    // emitted on the GUI thread it runs at once. The checks of m_scoredResults after
    // FLKCollectPingBack() depend on the second case.
    connect(this, &FlkIncLib::s_PingBack, this, &FlkIncLib::slot_PingBack);
}

FlkIncLib::~FlkIncLib()
{
    if (g_bridge == this)
        g_bridge = nullptr;
}

FlkIncLib* FlkIncLib::instance()
{
    return g_bridge;
}

CModelBase* FlkIncLib::create()
{
    // A repeated call returns the existing bridge without initialising the transport a second
    // time.
    if (g_bridge)
        return g_bridge;
    g_bridge = new FlkIncLib;
    CAppDataSaveFile* store = getAppDataSaveFile();
    if (!::FLKInit(store->getInt(AppData::disableSIGProxy, 0) != 0)) {
        // Deletes the bridge, whose destructor resets g_bridge, so a later create() starts afresh.
        g_bridge->unInit();
        return nullptr;
    }
    if (store->getInt(AppData::disLanstream, 0) > 0)
        ::FLKTestLanStreamDisable();
    ::FLKSetNetworkProxy(readProxyConfig());
    int protocol = store->getInt(AppData::netProtocol, 0);
    // The TCP setting counts just when no protocol was chosen: a stored 0 becomes 2, while a
    // stored 1 stays 1.
    if (protocol == 0 && store->getInt(AppData::foceTCP, 0) != 0)
        protocol = 2;
    ::FLKSetTransProtocol(static_cast<FLKTransProtocol>(protocol));
    return g_bridge;
}

FLKNetworkProxyConfig FlkIncLib::readProxyConfig()
{
    FLKNetworkProxyConfig record;
    ProxyConfig cfg;
    const int err = getProxyConfig(cfg);
    if (err != 0) {
        zlog::Ferrylink.error("GetProxyCfg failed! (err:%d)", err);
        // The record goes back as constructed, so create() carries on with it when the proxy
        // settings cannot be read.
        return record;
    }
    record.host = cfg.host;
    // An empty or non-numeric port text gives 0.
    record.port = static_cast<unsigned short>(std::atoi(cfg.port.c_str()));
    record.user = cfg.user;
    record.password = cfg.password;
    record.type = (cfg.type == 1 || cfg.type == 2) ? 1 : 0;
    return record;
}

bool FlkIncLib::reInit(const Conference::LoginResponse&)
{
    if (!::FLKStart())
        return false;
    const short termId = selfTermId();
    try {
        zlog::Ferrylink.detail("FlkIncLib::reInit 0");
        ::FLKSetPathWatchCallback(this);
        zlog::Ferrylink.detail("FlkIncLib::reInit 1");
        const Ice::ObjectPrx base =
            peers().moduleProxy ? peers().moduleProxy(kClientReportSession) : Ice::ObjectPrx();
        // Unlike checkedCast, this makes no remote call, so the login does not wait for a round
        // trip here. An empty base gives an empty report proxy, which clears the stored one.
        const MS::ClientReportPrx report = MS::ClientReportPrx::uncheckedCast(base);
        zlog::Ferrylink.detail("FlkIncLib::reInit 2");
        ::FLKSetClientReportProxy(report, termId);
        zlog::Ferrylink.detail("FlkIncLib::reInit 3");
    } catch (const std::exception& ex) {
        zlog::Ferrylink.error("FLKSetClientReportProxy failed! (%s)", ex.what());
        return false;
    } catch (...) {
        zlog::Ferrylink.error("FLKSetClientReportProxy failed!");
        return false;
    }
    if (peers().memberCount) {
        const int count = peers().memberCount();
        if (count >= 0)
            updateTermNum(count);
    }
    // After lineOff(0) the timer is still running and the ping call-back still set; the cycle then
    // goes on undisturbed.
    if (!m_pingTimer.isActive()) {
        ::FLKSetPingCallback(this);
        m_pingPhase = PingPhase::Pause;
        m_pingTimer.start(kPingPauseMs);
    }
    m_scoredResults = 0;
    return true;
}

void FlkIncLib::lineOff(int reason)
{
    ::FLKSetPathWatchCallback(nullptr);
    ::FLKStop();
    // With reason 0 the pings continue while the line is down, and their time-outs enter the
    // results as losses. reInit() later takes these out of the rating by resetting
    // m_scoredResults.
    if (reason != 0)
        m_pingTimer.stop();
}

void FlkIncLib::unInit()
{
    // The transport must not call into this object once it is gone.
    ::FLKSetPingCallback(nullptr);
    ::FLKSetPathWatchCallback(nullptr);
    ::FLKStop();
    ::FLKClean();
    // The object ends here, so neither this method nor its caller may touch a member afterwards.
    delete this;
}

Ice::ObjectPtr FlkIncLib::getCallbackServant()
{
    return FerrylinkServantGet();
}

bool FlkIncLib::pathDetect(std::vector<MediaAccessAddress>& addresses, bool flag)
{
    return ::FLKPathDetect(addresses, this, flag);
}

void FlkIncLib::updateTermNum(int count)
{
    ::FLKUpdateTermNum(count);
}

bool FlkIncLib::getLastDelay(DelayInfo& out)
{
    // The caller's record is left untouched when there is no result yet.
    if (m_delayInfos.isEmpty())
        return false;
    out = m_delayInfos.last();
    return true;
}

int FlkIncLib::netStateToLevel(int score)
{
    if (score < 0)
        return 0;
    // Halves the score, rounding down: 7 gives 3 and 8 gives 4. From 9 on the level is 5, which
    // halving 9 would miss; a negative score, as before the first result, gives 0.
    if (score < 9)
        return score / 2;
    return 5;
}

void FlkIncLib::getDelayInfosSince(uint time, QList<DelayInfo>& out)
{
    out.clear();
    for (const DelayInfo& info : m_delayInfos) {
        // Strictly later, in whole seconds: a result stamped with the same second as the given
        // time is left out.
        if (info.time > time)
            out.append(info);
    }
}

void FlkIncLib::OnDetectEnd(const AccessDetectRsltMap& result, bool isWifiNetIF, const std::string& locIP)
{
    emit s_DetectEnd(result, isWifiNetIF, locIP);
}

void FlkIncLib::OnStateValue(int netValue, int vocValue)
{
    // The transport's own network value is just logged; the score shown to listeners comes from
    // the pings in recordPing().
    if (netValue != lastNetValue) {
        zlog::Ferrylink.detail("OnNetStateValue: %d->%d", lastNetValue, netValue);
        lastNetValue = netValue;
    }
    if (vocValue != lastVocValue) {
        zlog::Ferrylink.detail("OnVocStateValue: %d->%d", lastVocValue, vocValue);
        lastVocValue = vocValue;
        emit s_VocStateValue(vocValue * 2);
    }
}

void FlkIncLib::OnAccessEvaluated(const std::string& accessIP, int level)
{
    emit s_AccessEvaluated(accessIP, level);
}

void FlkIncLib::OnDetectReFresh(const AccessDetectRsltMap& result, bool isWifiNetIF, const std::string& locIP)
{
    emit s_DetectReFresh(result, isWifiNetIF, locIP);
}

void FlkIncLib::OnLocWiFiDetectBad()
{
    emit s_locWiFiDetectBad();
}

void FlkIncLib::OnPathBreak()
{
    emit s_PathBreak();
}

void FlkIncLib::OnProxyRefused(const std::string& proxy, const std::string& target, int status)
{
    const std::string refusal = proxy + " " + target + " " + std::to_string(status);
    {
        // Locked for the comparison alone, so no listener runs under the lock. Just the last
        // refusal is remembered: a different status, or two proxies refusing in turn, is reported
        // each time.
        std::lock_guard<std::mutex> hold(m_refusalLock);
        if (refusal == m_lastRefusal)
            return;
        m_lastRefusal = refusal;
    }
    zlog::Ferrylink.error(
        "the proxy %s refused the media link to %s (status %d): its CONNECT rules must allow "
        "that port",
        proxy.c_str(), target.c_str(), status);
    emit s_ProxyRefused(QString::fromStdString(proxy), QString::fromStdString(target), status);
}

void FlkIncLib::OnUpingTimeOut()
{
    switch (m_pingPhase) {
    case PingPhase::Pause:
        sendPing();
        break;
    case PingPhase::Look:
        lookForAnswer();
        break;
    case PingPhase::Wait:
        onPingTimeout();
        break;
    }
}

void FlkIncLib::lookForAnswer()
{
    // The transport reads an idle link's answers only when asked (or when it wakes for
    // something else): the echo that came in meanwhile is held now, as of its arrival.
    const int recorded = m_scoredResults;
    ::FLKCollectPingBack();
    std::optional<HeldAnswer> answer;
    {
        std::lock_guard<std::mutex> hold(m_answerLock);
        // Taken out under the lock but recorded after it, because recordPing() emits signals whose
        // slots may run for any length of time.
        answer.swap(m_heldAnswer);
        // A later answer is recorded once the transport reads it (when its loop wakes, at
        // the latest when the wait ends), as of its arrival.
        m_holdAnswer = false;
    }
    if (answer) {
        recordPing(answer->sn, answer->delay, answer->time, answer->accessNo);
        sendPing();
        return;
    }
    // A late answer to an earlier ping was recorded as it was read: its pause runs.
    if (m_scoredResults != recorded)
        return;
    m_pingPhase = PingPhase::Wait;
    // One pause has already passed since the ping left, so 3000 - 1000 = 2000 ms remain.
    m_pingTimer.start(kPingWaitMs - kPingPauseMs);
}

void FlkIncLib::sendPing()
{
    ++m_pingSn;
    // Pings 1 to 4 carry 24 bytes, ping 5 carries 900, and so on.
    const unsigned size = (m_pingSn % 5 == 0) ? kPingLargeBytes : kPingSmallBytes;
    std::memset(g_pingBuffer, 0, size);
    // The echo is read back by position: OnPingBackAged() takes the size from word 0, the sequence
    // number from word 3, the send tick from word 4 and the access id from word 5. Both places
    // must change together.
    const uint32_t words[6] = {
        size,
        static_cast<uint32_t>(runFacts().getMeetID()),
        static_cast<uint32_t>(static_cast<int32_t>(selfTermId())),
        m_pingSn,
        flkTickCountMs(),
        static_cast<uint32_t>(currentAccessId()),
    };
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<uint32_t>(words[i], g_pingBuffer + i * 4);
    {
        // Armed before the ping leaves, since its answer may arrive on another thread before
        // FLKPingAccess() returns.
        std::lock_guard<std::mutex> hold(m_answerLock);
        m_heldAnswer.reset();
        m_heldSn = m_pingSn;
        m_holdAnswer = true;
    }
    ::FLKPingAccess(g_pingBuffer, static_cast<int>(size));
    m_pingPhase = PingPhase::Look;
    m_pingTimer.start(kPingPauseMs);
}

void FlkIncLib::OnPingBack(const void* data, unsigned size)
{
    OnPingBackAged(data, size, 0);
}

void FlkIncLib::OnPingBackAged(const void* data, unsigned size, unsigned ageMs)
{
    // The shortest ping holds exactly the six words read below, so this check keeps all the reads
    // inside the data.
    if (!data || size < kPingSmallBytes)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (readWord(bytes, 0) != size)
        return;
    // The arrival time comes from the wall clock: one set forward meanwhile must not put
    // the arrival before the ping left.
    const uint32_t sinceSent = flkTickCountMs() - readWord(bytes, 4);
    // The unsigned difference stays right when the tick count wraps: sent at 0xFFFFFFF0 and read
    // at 0x10 gives 32 ms. Values in the upper half mean a send tick ahead of now and are not used
    // as a cap.
    if (sinceSent < 0x80000000u && ageMs > sinceSent)
        ageMs = sinceSent;
    // An echo read 1200 ms after sending that had lain unread for 900 ms counts as 300 ms.
    const int delay = static_cast<int>(sinceSent - ageMs);
    const uint32_t sn = readWord(bytes, 3);
    const QDateTime now = QDateTime::currentDateTime().addMSecs(-static_cast<qint64>(ageMs));
    {
        std::lock_guard<std::mutex> hold(m_answerLock);
        // Holds the first answer to the ping in flight. A repeated echo, an answer to an earlier
        // ping, or one that comes after the look goes out as a signal instead.
        if (m_holdAnswer && sn == m_heldSn && !m_heldAnswer) {
            m_heldAnswer = HeldAnswer{static_cast<int>(sn), delay, now, static_cast<int>(readWord(bytes, 5))};
            return;
        }
    }
    // Must be emitted with m_answerLock released: on the GUI thread slot_PingBack() runs inside
    // this call and takes the same non-recursive mutex.
    emit s_PingBack(static_cast<int>(sn), delay, now, static_cast<int>(readWord(bytes, 5)));
}

void FlkIncLib::onPingTimeout()
{
    // An echo that arrived within the wait but was not read yet is no loss: read now, it
    // is recorded as of its arrival (and the pause before the next ping begins).
    const int recorded = m_scoredResults;
    ::FLKCollectPingBack();
    // slot_PingBack() ran during the collection and has already started the pause, so no loss is
    // recorded and no ping sent here.
    if (m_scoredResults != recorded)
        return;
    {
        std::lock_guard<std::mutex> hold(m_answerLock);
        m_holdAnswer = false;
    }
    // A delay of -1 marks a loss. The next ping follows at once, the full wait having passed
    // already.
    recordPing(static_cast<int>(m_pingSn), -1, QDateTime::currentDateTime(), currentAccessId());
    sendPing();
}

void FlkIncLib::slot_PingBack(int sn, int nDelay, QDateTime rsltTime, int accessNo)
{
    // An answer held for the look counts as well: the pause that follows this one
    // replaces the look.
    std::optional<HeldAnswer> held;
    {
        std::lock_guard<std::mutex> hold(m_answerLock);
        m_holdAnswer = false;
        held.swap(m_heldAnswer);
    }
    if (held)
        recordPing(held->sn, held->delay, held->time, held->accessNo);
    recordPing(sn, nDelay, rsltTime, accessNo);
    m_pingPhase = PingPhase::Pause;
    // Restarting replaces a look or time-out still pending for the ping, so the next ping leaves
    // one pause from now.
    m_pingTimer.start(kPingPauseMs);
}

void FlkIncLib::recordPing(int sn, int nDelay, const QDateTime& rsltTime, int accessNo)
{
    if (nDelay < 0 || nDelay >= 100)
        zlog::Ferrylink.detail("Uping(%d) sn:%d, delay:%d!", accessNo, sn, nDelay);
    DelayInfo info;
    info.time = static_cast<uint32_t>(rsltTime.toSecsSinceEpoch());
    info.delay = static_cast<int16_t>(nDelay);
    m_delayInfos.append(info);
    while (m_delayInfos.size() > kKeptResults)
        m_delayInfos.removeFirst();
    ++m_scoredResults;
    // The worse of a long and a short window: a burst of losses shows quickly in the last 10 and
    // fades slowly from the last 30. One loss 20 results ago, with delays of 20 ms otherwise,
    // gives 9 and 10, so the score is 9.
    const int score = std::min(netScore(30), netScore(10));
    // The stored score starts at -1, so the first result is announced whatever its value.
    if (score != m_netScore) {
        m_netScore = score;
        emit s_NetStateValue(score);
    }
    emit s_UpingRslt(info);
}

int FlkIncLib::netScore(int window) const
{
    if (m_delayInfos.isEmpty())
        return 5;
    // Results from before the last login count only while nothing newer was measured.
    const int scored = m_scoredResults > 0 ? m_scoredResults : static_cast<int>(m_delayInfos.size());
    // At least 1 for a positive window, as the list is not empty, so the divisions below hold.
    // With 30 results kept but 2 since the login, both windows rate just those 2.
    const int n = std::min({window, static_cast<int>(m_delayInfos.size()), scored});
    int lost = 0;
    int sum = 0;
    for (int i = static_cast<int>(m_delayInfos.size()) - n; i < static_cast<int>(m_delayInfos.size()); ++i) {
        const int delay = m_delayInfos.at(i).delay;
        if (delay < 0)
            ++lost;
        else
            sum += delay;
    }
    // Lost pings add nothing to the sum but count in n. Nine answers of 80 ms and one loss average
    // 72 ms; that costs 2 points and the loss 10, leaving 88 and a score of 8.
    const int average = sum / n;
    const int lossPercent = lost * 100 / n;
    int s = 100 - lossPercent - (average * 300 / 8000);
    if (s < 0)
        s = 0;
    // Without losses an average of up to 106 ms costs at most 3 points and still scores 10; at 107
    // ms it costs 4, and 96 gives 9. With any loss, 97 gives 9 too.
    if (s > 96 && lost == 0)
        return 10;
    return s / 10;
}
