// The public face: service objects, the instance class and the free functions over the
// process's default instance.
#include "FLKInstanceImpl.h"

#include <cstdarg>
#include <cstdio>

namespace DLL {

using flk::wire::Kind;

namespace {

// Puts the level filter and the printf formatting in front of Impl's log, so Impl receives
// finished text and no argument list.
class LogService : public MSLog {
  public:
    explicit LogService(FLKInstance::Impl& impl) : m_impl(impl) {}
    void SetLevel(int level) override { m_impl.setLogLevel(level); }
    // A message passes when its level is at or below the current one: with logLevel() at 2, level
    // 2 is printed and level 3 is dropped. The test comes before any formatting, so a filtered
    // message costs a comparison and no vsnprintf. A null format is dropped too, since vsnprintf
    // needs a valid one.
    void Print(int level, const char* format, ...) override
    {
        if (!format || level > m_impl.logLevel())
            return;
        // The buffer is on the stack, so threads printing at the same time do not share it.
        // vsnprintf writes at most 2047 characters and a terminating zero here; a longer message
        // is cut, not refused.
        char buf[2048];
        va_list ap;
        va_start(ap, format);
        int n = vsnprintf(buf, sizeof buf, format, ap);
        // Must run on every path after va_start, hence before the check of n that may return.
        va_end(ap);
        // Only a negative n is an error. For a cut message n is the length the whole text would
        // have had, for example 3000, so it must not be used as the length of buf.
        if (n < 0)
            return;
        m_impl.log(level, "MS", buf);
    }
    // Reports a failed condition and returns to the caller; a true one does nothing. Only the
    // value of the condition arrives here, not its source text, so the expression is logged as the
    // fixed word "false", and file and line have to identify the place. A null file becomes an
    // empty string.
    void Assert(bool condition, const char* file, int line) override
    {
        if (!condition)
            m_impl.logAssert("false", file ? file : "", line);
    }

  private:
    // Not owned. FLKInstance declares m_impl before m_services, so the services, and this
    // reference with them, are destroyed before the Impl. The other service classes rely on the
    // same order.
    FLKInstance::Impl& m_impl;
};

class MainServiceImpl : public MainService {
  public:
    explicit MainServiceImpl(FLKInstance::Impl& impl) : m_impl(impl) {}
    // Handlers posted to this loop share it with the library's own work, so one that blocks holds
    // up whatever else waits on that thread.
    boost::asio::io_service& GetIoService() override { return m_impl.io(); }

  private:
    FLKInstance::Impl& m_impl;
};

class StreamServiceImpl : public StreamService {
  public:
    explicit StreamServiceImpl(FLKInstance::Impl& impl) : m_impl(impl) {}
    int StreamCount() override { return m_impl.streamCount(); }
    // AudioStreamParam has no source terminal, so the stream is allocated for kAnySource with
    // srcSelf false. Of the parameters only ioMode is passed on; the unnamed flag is not used. The
    // null pointer stands for "no peer address given", which is what separates the Raw form from
    // AudioAlloc.
    int AudioAllocRaw(const AudioStreamParam& param, bool) override
    {
        return m_impl.allocStream(Kind::Audio, param.ioMode, flk::wire::kAnySource, false, nullptr);
    }
    // Passes the address of the caller's own object, which is certain to exist only until this
    // call returns.
    int AudioAlloc(const AudioStreamParam& param, bool, const MediaStreamAddr& peer) override
    {
        return m_impl.allocStream(Kind::Audio, param.ioMode, flk::wire::kAnySource, false, &peer);
    }
    // One entry point serves camera, screen and film: kindOf turns contentType into the Kind under
    // which Impl files the stream. Besides that, only ioMode, srcTermID and srcSelf are passed on.
    int VideoAllocRaw(const VideoStreamParam& param, bool srcSelf) override
    {
        return m_impl.allocStream(kindOf(param), param.ioMode, param.srcTermID, srcSelf, nullptr);
    }
    int VideoAlloc(const VideoStreamParam& param, bool srcSelf, const MediaStreamAddr& peer) override
    {
        return m_impl.allocStream(kindOf(param), param.ioMode, param.srcTermID, srcSelf, &peer);
    }
    void Free(int msid) override { m_impl.freeStream(msid); }
    void ModifyPeerAddr(int msid, const MediaStreamAddr& peer) override { m_impl.modifyPeerAddr(msid, peer); }
    void ModifyIOMode(int msid, int ioMode) override { m_impl.modifyIOMode(msid, ioMode); }
    void StartLanThrough(int localMSID, int peerMSID, const std::string& peerIP) override
    {
        m_impl.startLanThrough(localMSID, peerMSID, peerIP);
    }
    void StopLanThrough(int localMSID) override { m_impl.stopLanThrough(localMSID); }
    // The six Enable and Disable calls end in one setter with a Kind and a flag, so each kind is
    // switched independently. Audio has no such switch in this interface.
    void EnableSendVideo2Internet() override { m_impl.setSendToInternet(Kind::Video, true); }
    void EnableSendScreen2Internet() override { m_impl.setSendToInternet(Kind::Screen, true); }
    void EnableSendFilm2Internet() override { m_impl.setSendToInternet(Kind::Film, true); }
    void DisableSendVideo2Internet() override { m_impl.setSendToInternet(Kind::Video, false); }
    void DisableSendScreen2Internet() override { m_impl.setSendToInternet(Kind::Screen, false); }
    void DisableSendFilm2Internet() override { m_impl.setSendToInternet(Kind::Film, false); }
    // contentType goes on as the plain number, without kindOf, so a value outside the known ones
    // reaches Impl unchanged instead of turning into Video.
    void AnnounceVideoSource(unsigned srcTermID, int contentType) override
    {
        m_impl.announceVideoSource(srcTermID, contentType);
    }

  private:
    // Whatever is neither screen (1) nor film (2) counts as camera video: 0 does, and so would an
    // unknown 7. A new content type therefore needs its own branch here, or its streams are
    // silently allocated as Video.
    static Kind kindOf(const VideoStreamParam& p)
    {
        return p.contentType == FLK_VIDEO_SCREEN ? Kind::Screen
               : p.contentType == FLK_VIDEO_FILM ? Kind::Film
                                                 : Kind::Video;
    }
    FLKInstance::Impl& m_impl;
};

class DetectServiceImpl : public DetectService {
  public:
    explicit DetectServiceImpl(FLKInstance::Impl& impl) : m_impl(impl) {}
    bool IsDetecting() override { return m_impl.isDetecting(); }
    // Returns no result; the terminals that answer are reported later through the client report
    // call-back.
    void LanDetect(const std::vector<LanNeighbor>& terms) override { m_impl.lanDetect(terms); }

  private:
    FLKInstance::Impl& m_impl;
};

} // namespace

// The service objects live as long as their instance, so a pointer handed out once stays
// valid; the program never frees them.
struct FLKInstance::Services {
    // All four services get the same Impl and keep no state of their own, so a change made through
    // one is visible through the others and through FLKInstance.
    explicit Services(FLKInstance::Impl& impl) : log(impl), main(impl), stream(impl), detect(impl) {}
    LogService log;
    MainServiceImpl main;
    StreamServiceImpl stream;
    DetectServiceImpl detect;
};

// Members are initialised in the order the class declares them, m_impl first, so *m_impl is valid
// when Services is built. Swapping the two declarations in the header would dereference a pointer
// not yet set.
FLKInstance::FLKInstance() : m_impl(std::make_unique<Impl>()), m_services(std::make_unique<Services>(*m_impl))
{
}

// clean() runs in the body, while Impl and the services both still exist; the members go
// afterwards, services first. It runs without a stop() before it, and a second time if the owner
// already called Clean(), so changes to Impl::clean() must allow for both. The destructor has to
// be defined here because unique_ptr needs the complete types Impl and Services to delete them.
FLKInstance::~FLKInstance()
{
    m_impl->clean();
}

// The call-back setters write straight to a slot of Impl, one per call-back type, with no Impl
// method in between. Any locking or waiting on withdrawal therefore belongs in the slot's set().
void FLKInstance::SetLogCallback(FLKLogCallback* cb)
{
    m_impl->logCb.set(cb);
}
void FLKInstance::SetClientReportCallBack(ClientReportCallBack* cb)
{
    m_impl->reportCb.set(cb);
}
bool FLKInstance::Init(bool bypassProxy)
{
    return m_impl->init(bypassProxy);
}
bool FLKInstance::Start()
{
    return m_impl->start();
}
void FLKInstance::Stop()
{
    m_impl->stop();
}
void FLKInstance::Clean()
{
    m_impl->clean();
}
void FLKInstance::SetNetworkProxy(const FLKNetworkProxyConfig& config)
{
    m_impl->setNetworkProxy(config);
}
void FLKInstance::SetTransProtocol(FLKTransProtocol protocol)
{
    m_impl->setTransProtocol(protocol);
}
void FLKInstance::BindAllServerIPAddr(const std::string& addresses)
{
    m_impl->bindAllServerIPAddr(addresses);
}
void FLKInstance::SetTunnelParams(const std::string& params)
{
    m_impl->setTunnelParams(params);
}
void FLKInstance::SetSelfTermID(short termId)
{
    m_impl->setSelfTermID(termId);
}
void FLKInstance::SetVideoCallback(FLKVideoCallback* cb)
{
    m_impl->videoCb.set(cb);
}
void FLKInstance::SetScreenCallback(MSScreenCallback* cb)
{
    m_impl->screenCb.set(cb);
}
// Takes the base interface: a film receiver gets frames and pause or resume notices, but not the
// key-frame requests and link events that FLKVideoCallback adds.
void FLKInstance::SetFilmCallback(FLKReceiveCallback* cb)
{
    m_impl->filmCb.set(cb);
}
void FLKInstance::SetAudioCallback(FLKAudioCallback* cb)
{
    m_impl->audioCb.set(cb);
}
void FLKInstance::SetPathWatchCallback(FLKPathWatchCallback* cb)
{
    m_impl->pathWatchCb.set(cb);
}
void FLKInstance::SetPingCallback(FLKPingCallback* cb)
{
    m_impl->pingCb.set(cb);
}
// The header names this parameter kBytesPerSecond, so 250 means 250 kilobytes, not kilobits, per
// second.
void FLKInstance::SetVideoMaxSendRate(unsigned rate)
{
    m_impl->setVideoMaxSendRate(rate);
}
// All four media kinds go through sendFrame; video is the one that lets the caller set focus, the
// others pass false. The last two arguments are both bool, so the compiler does not notice if they
// are swapped.
bool FLKInstance::SendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus)
{
    return m_impl->sendFrame(Kind::Video, data, size, keyFrame, focus);
}
unsigned FLKInstance::GetVideoSendingSize()
{
    return m_impl->sendingSize(Kind::Video);
}
unsigned FLKInstance::GetVideoSendDelayTimeMs()
{
    return m_impl->sendDelayMs(Kind::Video);
}
unsigned FLKInstance::GetVideoConfirmLatencyMs()
{
    return m_impl->confirmLatencyMs(Kind::Video);
}
bool FLKInstance::SendScreen(unsigned char* data, unsigned size, bool iFrame)
{
    return m_impl->sendFrame(Kind::Screen, data, size, iFrame, false);
}
bool FLKInstance::ScreenSendIsReady()
{
    return m_impl->sendIsReady(Kind::Screen);
}
unsigned FLKInstance::GetScreenSendingSize()
{
    return m_impl->sendingSize(Kind::Screen);
}
// Impl works on the caller's list itself, as no copy is made here, so no other thread may touch it
// during the call.
unsigned FLKInstance::GetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids)
{
    return m_impl->screenIFrameRequestsFromLan(ids);
}
void FLKInstance::SendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size)
{
    m_impl->sendScreenIFrameToLan(ids, data, size);
}
void FLKInstance::ScreenRequestIFrame()
{
    m_impl->screenRequestIFrame();
}
bool FLKInstance::ScreenIFrameRequestCheck()
{
    return m_impl->screenIFrameRequestCheck();
}
bool FLKInstance::SendFilm(unsigned char* data, unsigned size, bool keyFrame)
{
    return m_impl->sendFrame(Kind::Film, data, size, keyFrame, false);
}
bool FLKInstance::FilmSendIsReady()
{
    return m_impl->sendIsReady(Kind::Film);
}
unsigned FLKInstance::GetFilmSendingSize()
{
    return m_impl->sendingSize(Kind::Film);
}
unsigned FLKInstance::GetFilmSendDelayTimeMs()
{
    return m_impl->sendDelayMs(Kind::Film);
}
unsigned FLKInstance::GetFilmConfirmLatencyMs()
{
    return m_impl->confirmLatencyMs(Kind::Film);
}
void FLKInstance::InitAccess(MediaAccessAddress& address, int meetId, const std::string& userId)
{
    m_impl->initAccess(address, meetId, userId);
}
void FLKInstance::UpdateNickName(const std::string& nickName)
{
    m_impl->updateNickName(nickName);
}
void FLKInstance::UpdateTermNum(int count)
{
    m_impl->updateTermNum(count);
}
// cb comes with the call instead of through a setter, and gets the result in OnDetectEnd.
bool FLKInstance::PathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb,
                             bool keepRefreshing)
{
    return m_impl->pathDetect(addresses, cb, keepRefreshing);
}
void FLKInstance::TestLanStreamDisable()
{
    m_impl->testLanStreamDisable();
}
void FLKInstance::ResetTcpToAccess(MediaAccessAddress& address)
{
    m_impl->resetTcpToAccess(address);
}
void FLKInstance::SendAudio(const void* data, int size)
{
    // Checked before the cast below: as unsigned, -1 would become 4294967295 and be taken for a
    // huge frame. Zero is let through to sendFrame.
    if (size < 0)
        return;
    // The result of sendFrame is dropped, so unlike with SendVideo the caller does not learn
    // whether the frame was accepted.
    m_impl->sendFrame(Kind::Audio, static_cast<const unsigned char*>(data), static_cast<unsigned>(size),
                      false, false);
}
void FLKInstance::GetAudioLostRate(int& receiveLoss, int& sendLoss)
{
    m_impl->getAudioLostRate(receiveLoss, sendLoss);
}
bool FLKInstance::IsForwarding()
{
    return m_impl->isForwarding();
}
void FLKInstance::PingAccess(const void* data, int size)
{
    m_impl->pingAccess(data, size);
}

// The ping call-back runs inside this call, so the caller must not hold a non-recursive lock that
// its OnPingBackAged also takes.
void FLKInstance::CollectPingBack()
{
    m_impl->collectPingBack();
}
// Points into the one Services object, so repeated calls give the same address. Callers must not
// delete it: it is a member, not an allocation of its own.
MSLog* FLKInstance::GetLogService()
{
    return &m_services->log;
}
MainService* FLKInstance::GetMainService()
{
    return &m_services->main;
}
StreamService* FLKInstance::GetStreamService()
{
    return &m_services->stream;
}
DetectService* FLKInstance::GetDetectService()
{
    return &m_services->detect;
}
bool FLKInstance::IsLinked()
{
    return m_impl->isLinked();
}
// The number is an FLKDetectedProtocol, not the FLKTransProtocol that SetTransProtocol takes.
int FLKInstance::LinkProtocol()
{
    return m_impl->linkProtocol();
}
unsigned short FLKInstance::LanPort()
{
    return m_impl->lanPort();
}

// The first call builds the instance. Initialisation of a local static is thread-safe, so threads
// arriving together wait and then share one object. As the destructor never runs, clean() is not
// called at process exit; a program that wants it calls FLKClean itself.
FLKInstance& FLKDefaultInstance()
{
    // Never destroyed: call-backs and service pointers stay valid until the process ends,
    // and no event-loop thread is joined during static destruction.
    static FLKInstance* instance = new FLKInstance();
    return *instance;
}

// Expands to a call, not to a stored reference, so whichever free function runs first creates the
// instance. The functions below only forward; checks belong in the FLKInstance methods, where
// further instances get them too.
#define FLK_D FLKDefaultInstance()

void FLKSetLogCallback(FLKLogCallback* cb)
{
    FLK_D.SetLogCallback(cb);
}
// A setter like FLKSetLogCallback, despite the missing "Set" in its name.
void FLKClientReportCallBack(ClientReportCallBack* cb)
{
    FLK_D.SetClientReportCallBack(cb);
}
bool FLKInit(bool bypassProxy)
{
    return FLK_D.Init(bypassProxy);
}
bool FLKStart()
{
    return FLK_D.Start();
}
void FLKStop()
{
    FLK_D.Stop();
}
// Cleans the default instance but does not delete or replace it, so later calls still reach the
// same object and its service pointers keep their addresses.
void FLKClean()
{
    FLK_D.Clean();
}
void FLKSetNetworkProxy(const FLKNetworkProxyConfig& config)
{
    FLK_D.SetNetworkProxy(config);
}
void FLKSetTransProtocol(FLKTransProtocol protocol)
{
    FLK_D.SetTransProtocol(protocol);
}
void FLKBindAllServerIPAddr(const std::string& addresses)
{
    FLK_D.BindAllServerIPAddr(addresses);
}
void FLKSetTunnelParams(const std::string& params)
{
    FLK_D.SetTunnelParams(params);
}
void FLKSetSelfTermID(short termId)
{
    FLK_D.SetSelfTermID(termId);
}
void FLKSetVideoCallback(FLKVideoCallback* cb)
{
    FLK_D.SetVideoCallback(cb);
}
void FLKSetScreenCallback(MSScreenCallback* cb)
{
    FLK_D.SetScreenCallback(cb);
}
void FLKSetFilmCallback(FLKReceiveCallback* cb)
{
    FLK_D.SetFilmCallback(cb);
}
void FLKSetVideoMaxSendRate(unsigned rate)
{
    FLK_D.SetVideoMaxSendRate(rate);
}
bool FLKSendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus)
{
    return FLK_D.SendVideo(data, size, keyFrame, focus);
}
unsigned FLKGetVideoSendingSize()
{
    return FLK_D.GetVideoSendingSize();
}
unsigned FLKGetVideoSendDelayTimeMs()
{
    return FLK_D.GetVideoSendDelayTimeMs();
}
unsigned FLKGetVideoConfirmLatencyMs()
{
    return FLK_D.GetVideoConfirmLatencyMs();
}
bool FLKSendScreen(unsigned char* data, unsigned size, bool iFrame)
{
    return FLK_D.SendScreen(data, size, iFrame);
}
bool FLKScreenSendIsReady()
{
    return FLK_D.ScreenSendIsReady();
}
unsigned FLKGetScreenSendingSize()
{
    return FLK_D.GetScreenSendingSize();
}
unsigned FLKGetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids)
{
    return FLK_D.GetScreenIFrameRequestFromLanTerm(ids);
}
void FLKSendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size)
{
    FLK_D.SendScreenIFrameToLanTerm(ids, data, size);
}
void FLKScreenRequestIFrame()
{
    FLK_D.ScreenRequestIFrame();
}
bool FLKScreenIFrameRequestCheck()
{
    return FLK_D.ScreenIFrameRequestCheck();
}
bool FLKSendFilm(unsigned char* data, unsigned size, bool keyFrame)
{
    return FLK_D.SendFilm(data, size, keyFrame);
}
bool FLKFilmSendIsReady()
{
    return FLK_D.FilmSendIsReady();
}
unsigned FLKGetFilmSendingSize()
{
    return FLK_D.GetFilmSendingSize();
}
unsigned FLKGetFilmSendDelayTimeMs()
{
    return FLK_D.GetFilmSendDelayTimeMs();
}
unsigned FLKGetFilmConfirmLatencyMs()
{
    return FLK_D.GetFilmConfirmLatencyMs();
}
void FLKInitAccess(MediaAccessAddress& address, int meetId, const std::string& userId)
{
    FLK_D.InitAccess(address, meetId, userId);
}
void FLKUpdateNickName(const std::string& nickName)
{
    FLK_D.UpdateNickName(nickName);
}
void FLKUpdateTermNum(int count)
{
    FLK_D.UpdateTermNum(count);
}
bool FLKPathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb, bool keepRefreshing)
{
    return FLK_D.PathDetect(addresses, cb, keepRefreshing);
}
void FLKSetPathWatchCallback(FLKPathWatchCallback* cb)
{
    FLK_D.SetPathWatchCallback(cb);
}
void FLKTestLanStreamDisable()
{
    FLK_D.TestLanStreamDisable();
}
void FLKResetTcpToAccess(MediaAccessAddress& address)
{
    FLK_D.ResetTcpToAccess(address);
}
// Negative sizes are filtered in FLKInstance::SendAudio, so there is no check here.
void FLKSendAudio(const void* data, int size)
{
    FLK_D.SendAudio(data, size);
}
void FLKSetAudioCallback(FLKAudioCallback* cb)
{
    FLK_D.SetAudioCallback(cb);
}
void FLKGetAudioLostRate(int& receiveLoss, int& sendLoss)
{
    FLK_D.GetAudioLostRate(receiveLoss, sendLoss);
}
bool FLKIsForwarding()
{
    return FLK_D.IsForwarding();
}
void FLKPingAccess(const void* data, int size)
{
    FLK_D.PingAccess(data, size);
}

void FLKCollectPingBack()
{
    FLK_D.CollectPingBack();
}
void FLKSetPingCallback(FLKPingCallback* cb)
{
    FLK_D.SetPingCallback(cb);
}
// Not null even as the very first call into the library, since that call builds the default
// instance together with its services. The same holds for the three getters that follow.
MSLog* FLKGetLogService()
{
    return FLK_D.GetLogService();
}
MainService* FLKGetMainService()
{
    return FLK_D.GetMainService();
}
StreamService* FLKGetStreamService()
{
    return FLK_D.GetStreamService();
}
DetectService* FLKGetDetectService()
{
    return FLK_D.GetDetectService();
}

} // namespace DLL
