// Ferrylink: the media transport. Carries audio, camera video, screen and film frames
// between the members of a meeting through an access server (UDP, or TCP when UDP does
// not get through), and directly between terminals of one local network when the server
// asks for it.
//
// Threads: every function may be called from any thread. Call-backs run on the
// library's own threads; a call-back object registered by raw pointer stays the
// caller's, and once its registration is withdrawn (null) the library no longer calls
// it, nor is a call into it still running.
#pragma once

#include "FerrylinkTypes.h"

#include <boost/asio/io_service.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(FLK_BUILDING)
#define FLK_API __attribute__((visibility("default")))
#else
#define FLK_API
#endif

namespace DLL {

// Transport protocol choice. Auto tries UDP first and falls back to TCP.
enum FLKTransProtocol { FLK_PROTO_AUTO = 0, FLK_PROTO_UDP = 1, FLK_PROTO_TCP = 2 };

// type 0: direct; 1: through the HTTP proxy below (TCP only, CONNECT method).
struct FLKNetworkProxyConfig {
    int type = 0;
    std::string host;
    unsigned short port = 0;
    std::string user;
    std::string password;
};

// A terminal on the local network: address text ("ip" or "ip:port") and terminal id.
struct LanNeighbor {
    std::string ip;
    short termID = 0;
};

// Stream parameters and peer addresses as the meeting server hands them over.
// Enumerations travel as plain numbers; io modes: 0 inactive, 1 send, 2 receive, 3 both;
// video content: 0 camera, 1 screen, 2 film.
struct AudioStreamParam {
    int codecType = 0;
    int transType = 0;
    int ioMode = 0;
    int bitrate = 0;
    bool fec = false;
};
struct VideoStreamParam {
    int contentType = 0;
    short srcTermID = 0;
    int ioMode = 0;
    int attachToMSID = 0;
    bool subscribeFlag = false;
    bool highQuality = false;
    std::string extra;
};
struct MediaStreamAddr {
    std::string ip;
    short port = 0;
    int msid = 0;
};

enum FLKVideoContent { FLK_VIDEO_CAMERA = 0, FLK_VIDEO_SCREEN = 1, FLK_VIDEO_FILM = 2 };
enum FLKIoMode { FLK_IO_INACTIVE = 0, FLK_IO_SEND = 1, FLK_IO_RECV = 2, FLK_IO_SENDRECV = 3 };

class FLK_API FLKLogCallback {
  public:
    virtual ~FLKLogCallback() = default;
    virtual void Log(int level, std::string module, std::string text) = 0;
    virtual void Assert(std::string expression, const char* file, int line) = 0;
};

// Observations about the client's network, for the meeting server.
class FLK_API ClientReportCallBack {
  public:
    virtual ~ClientReportCallBack() = default;
    // local address, LAN media port, public address as the access server saw it
    virtual void UpdateClientIP(const std::string& localIP, int lanPort, const std::string& publicIP) = 0;
    virtual void ReportLanNeighbor(const std::vector<LanNeighbor>& neighbors) = 0;
    // a LAN-through stream stopped answering: local msid, peer msid, peer address
    virtual void LanMediaStreamFail(int localMSID, int peerMSID, const std::string& peerIP) = 0;
};

class FLK_API FLKAudioCallback {
  public:
    virtual ~FLKAudioCallback() = default;
    // One received encoded frame; the bytes are valid during the call only.
    virtual void onAudioFrame(const char* data, int len) = 0;
    // Reserved for questions to the voice engine; not asked by this version.
    virtual int onTransportQuery(int query) = 0;
};

class FLK_API FLKReceiveCallback {
  public:
    virtual ~FLKReceiveCallback() = default;
    // One received frame of the sender `termId`; the bytes are valid during the call only.
    virtual void OnRecvData(unsigned short termId, const unsigned char* data, unsigned len) = 0;
    // The server has nobody to forward our stream of this kind to (and again someone).
    virtual void OnPauseSend() = 0;
    virtual void OnResumeSend() = 0;
};

class FLK_API FLKVideoCallback : public FLKReceiveCallback {
  public:
    // A receiver needs a key frame of our camera stream.
    virtual void OnKeyFrameRequest() = 0;
    // The media link to the access server is down / up again.
    virtual void OnLinkDown() = 0;
    virtual void OnLinkUp() = 0;
    // The send queue refused a frame for being full and is down to three quarters of its
    // limit again (once per refusal spell).
    virtual void OnSendDrained() = 0;
};

class FLK_API MSScreenCallback : public FLKReceiveCallback {
  public:
    virtual void OnRecvScreenData(short sharerId, const unsigned char* data, int len) = 0;
    // Serial number of the last screen frame of this sharer the receiver decoded.
    virtual int GetLastRecvSN(short sharerId) = 0;

    void OnRecvData(unsigned short termId, const unsigned char* data, unsigned len) override
    {
        OnRecvScreenData(static_cast<short>(termId), data, static_cast<int>(len));
    }
};

class FLK_API FLKDetectCallback {
  public:
    virtual ~FLKDetectCallback() = default;
    virtual void OnDetectEnd(const AccessDetectRsltMap& result, bool isWifiNetIF,
                             const std::string& locIP) = 0;
};

class FLK_API FLKPathWatchCallback {
  public:
    virtual ~FLKPathWatchCallback() = default;
    // net and voice quality of the current path, each 0 (unusable) to 5 (good)
    virtual void OnStateValue(int netValue, int vocValue) = 0;
    virtual void OnAccessEvaluated(const std::string& accessIP, int level) = 0;
    virtual void OnDetectReFresh(const AccessDetectRsltMap& result, bool isWifiNetIF,
                                 const std::string& locIP) = 0;
    virtual void OnLocWiFiDetectBad() = 0;
    virtual void OnPathBreak() = 0;
    // The HTTP proxy refused the tunnel (CONNECT) the media link asked it for: the proxy
    // and the access server as "host:port", and the proxy's status (0: no HTTP answer).
    virtual void OnProxyRefused(const std::string& proxy, const std::string& target, int status)
    {
        (void)proxy;
        (void)target;
        (void)status;
    }
};

class FLK_API FLKPingCallback {
  public:
    virtual ~FLKPingCallback() = default;
    // The access server's echo of one FLKPingAccess payload, unchanged.
    virtual void OnPingBack(const void* data, unsigned size) = 0;
    // The same echo, handed over `ageMs` milliseconds after it arrived: the library reads
    // an idle link's answers when it looks anyway (the next ping, FLKCollectPingBack), so
    // the round trip ended that long before this call. By default it goes to OnPingBack.
    virtual void OnPingBackAged(const void* data, unsigned size, unsigned ageMs)
    {
        (void)ageMs;
        OnPingBack(data, size);
    }
};

// Service objects: owned by the library, valid from FLKInit to FLKClean.
class FLK_API MSLog {
  public:
    virtual ~MSLog() = default;
    virtual void SetLevel(int level) = 0;
    virtual void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual void Assert(bool condition, const char* file, int line) = 0;
};

class FLK_API MainService {
  public:
    virtual ~MainService() = default;
    // The library's event loop, run by the library's own thread.
    virtual boost::asio::io_service& GetIoService() = 0;
};

class FLK_API StreamService {
  public:
    virtual ~StreamService() = default;
    virtual int StreamCount() = 0;
    // Allocations return the new stream's msid (positive), or 0 when refused.
    virtual int AudioAllocRaw(const AudioStreamParam& param, bool serverMixed) = 0;
    virtual int AudioAlloc(const AudioStreamParam& param, bool serverMixed, const MediaStreamAddr& peer) = 0;
    virtual int VideoAllocRaw(const VideoStreamParam& param, bool srcSelf) = 0;
    virtual int VideoAlloc(const VideoStreamParam& param, bool srcSelf, const MediaStreamAddr& peer) = 0;
    virtual void Free(int msid) = 0;
    virtual void ModifyPeerAddr(int msid, const MediaStreamAddr& peer) = 0;
    virtual void ModifyIOMode(int msid, int ioMode) = 0;
    virtual void StartLanThrough(int localMSID, int peerMSID, const std::string& peerIP) = 0;
    virtual void StopLanThrough(int localMSID) = 0;
    virtual void EnableSendVideo2Internet() = 0;
    virtual void EnableSendScreen2Internet() = 0;
    virtual void EnableSendFilm2Internet() = 0;
    virtual void DisableSendVideo2Internet() = 0;
    virtual void DisableSendScreen2Internet() = 0;
    virtual void DisableSendFilm2Internet() = 0;
    virtual void AnnounceVideoSource(unsigned srcTermID, int contentType) = 0;
};

class FLK_API DetectService {
  public:
    virtual ~DetectService() = default;
    virtual bool IsDetecting() = 0;
    // Probes the listed terminals; the ones that answer are reported through
    // ClientReportCallBack::ReportLanNeighbor.
    virtual void LanDetect(const std::vector<LanNeighbor>& terms) = 0;
};

// One transport instance. The free functions below drive the process's default
// instance; further instances let one process play several terminals (tests, tools).
class FLK_API FLKInstance {
  public:
    FLKInstance();
    ~FLKInstance();
    FLKInstance(const FLKInstance&) = delete;
    FLKInstance& operator=(const FLKInstance&) = delete;

    void SetLogCallback(FLKLogCallback* cb);
    void SetClientReportCallBack(ClientReportCallBack* cb);
    bool Init(bool bypassProxy);
    bool Start();
    void Stop();
    void Clean();
    void SetNetworkProxy(const FLKNetworkProxyConfig& config);
    void SetTransProtocol(FLKTransProtocol protocol);
    void BindAllServerIPAddr(const std::string& addresses);
    void SetTunnelParams(const std::string& params);
    void SetSelfTermID(short termId);
    void SetVideoCallback(FLKVideoCallback* cb);
    void SetScreenCallback(MSScreenCallback* cb);
    void SetFilmCallback(FLKReceiveCallback* cb);
    void SetAudioCallback(FLKAudioCallback* cb);
    void SetPathWatchCallback(FLKPathWatchCallback* cb);
    void SetPingCallback(FLKPingCallback* cb);
    void SetVideoMaxSendRate(unsigned kBytesPerSecond);
    bool SendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus);
    unsigned GetVideoSendingSize();
    unsigned GetVideoSendDelayTimeMs();
    unsigned GetVideoConfirmLatencyMs();
    bool SendScreen(unsigned char* data, unsigned size, bool iFrame);
    bool ScreenSendIsReady();
    unsigned GetScreenSendingSize();
    unsigned GetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids);
    void SendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size);
    void ScreenRequestIFrame();
    bool ScreenIFrameRequestCheck();
    bool SendFilm(unsigned char* data, unsigned size, bool keyFrame);
    bool FilmSendIsReady();
    unsigned GetFilmSendingSize();
    unsigned GetFilmSendDelayTimeMs();
    unsigned GetFilmConfirmLatencyMs();
    void InitAccess(MediaAccessAddress& address, int meetId, const std::string& userId);
    void UpdateNickName(const std::string& nickName);
    void UpdateTermNum(int count);
    bool PathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb, bool keepRefreshing);
    void TestLanStreamDisable();
    void ResetTcpToAccess(MediaAccessAddress& address);
    void SendAudio(const void* data, int size);
    void GetAudioLostRate(int& receiveLoss, int& sendLoss);
    bool IsForwarding();
    void PingAccess(const void* data, int size);
    // Hands over, on the caller's thread and before it returns, the echoes that arrived
    // and were not read yet (to the ping call-back's OnPingBackAged).
    void CollectPingBack();

    MSLog* GetLogService();
    MainService* GetMainService();
    StreamService* GetStreamService();
    DetectService* GetDetectService();

    // Diagnostics: whether the media link to the access server is up, over which
    // protocol (FLKDetectedProtocol), and the local port of the LAN socket.
    bool IsLinked();
    int LinkProtocol();
    unsigned short LanPort();

    class Impl;
    struct Services;

  private:
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<Services> m_services;
};

FLK_API FLKInstance& FLKDefaultInstance();

FLK_API void FLKSetLogCallback(FLKLogCallback* cb);
FLK_API void FLKClientReportCallBack(ClientReportCallBack* cb);
FLK_API bool FLKInit(bool bypassProxy);
FLK_API bool FLKStart();
FLK_API void FLKStop();
FLK_API void FLKClean();
FLK_API void FLKSetNetworkProxy(const FLKNetworkProxyConfig& config);
FLK_API void FLKSetTransProtocol(FLKTransProtocol protocol);
FLK_API void FLKBindAllServerIPAddr(const std::string& addresses);
FLK_API void FLKSetTunnelParams(const std::string& params);
FLK_API void FLKSetSelfTermID(short termId);
FLK_API void FLKSetVideoCallback(FLKVideoCallback* cb);
FLK_API void FLKSetScreenCallback(MSScreenCallback* cb);
FLK_API void FLKSetFilmCallback(FLKReceiveCallback* cb);
FLK_API void FLKSetVideoMaxSendRate(unsigned rate);
FLK_API bool FLKSendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus);
FLK_API unsigned FLKGetVideoSendingSize();
FLK_API unsigned FLKGetVideoSendDelayTimeMs();
FLK_API unsigned FLKGetVideoConfirmLatencyMs();
FLK_API bool FLKSendScreen(unsigned char* data, unsigned size, bool iFrame);
FLK_API bool FLKScreenSendIsReady();
FLK_API unsigned FLKGetScreenSendingSize();
FLK_API unsigned FLKGetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids);
FLK_API void FLKSendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size);
FLK_API void FLKScreenRequestIFrame();
FLK_API bool FLKScreenIFrameRequestCheck();
FLK_API bool FLKSendFilm(unsigned char* data, unsigned size, bool keyFrame);
FLK_API bool FLKFilmSendIsReady();
FLK_API unsigned FLKGetFilmSendingSize();
FLK_API unsigned FLKGetFilmSendDelayTimeMs();
FLK_API unsigned FLKGetFilmConfirmLatencyMs();
FLK_API void FLKInitAccess(MediaAccessAddress& address, int meetId, const std::string& userId);
FLK_API void FLKUpdateNickName(const std::string& nickName);
FLK_API void FLKUpdateTermNum(int count);
FLK_API bool FLKPathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb,
                           bool keepRefreshing);
FLK_API void FLKSetPathWatchCallback(FLKPathWatchCallback* cb);
FLK_API void FLKTestLanStreamDisable();
FLK_API void FLKResetTcpToAccess(MediaAccessAddress& address);
FLK_API void FLKSendAudio(const void* data, int size);
FLK_API void FLKSetAudioCallback(FLKAudioCallback* cb);
FLK_API void FLKGetAudioLostRate(int& receiveLoss, int& sendLoss);
FLK_API bool FLKIsForwarding();
FLK_API void FLKPingAccess(const void* data, int size);
FLK_API void FLKCollectPingBack();
FLK_API void FLKSetPingCallback(FLKPingCallback* cb);

FLK_API MSLog* FLKGetLogService();
FLK_API MainService* FLKGetMainService();
FLK_API StreamService* FLKGetStreamService();
FLK_API DetectService* FLKGetDetectService();

} // namespace DLL
