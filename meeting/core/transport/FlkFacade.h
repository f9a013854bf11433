// The program's one door to the media transport. Every feature module calls these free
// functions, never the library's own namespace, so the library stays replaceable and
// the glue below (log routing, client reports, tracing) is in one place.
//
// Forwarders add nothing to a call: no lock, no log, no copy. They sit on per-frame
// paths and are called from the GUI, capture and encoder threads alike; thread safety
// is the library's.
//
// A call that passes one of the library's types finds the library's function of the
// same name by argument lookup as well; write such calls as ::FLKxxx(...).
#pragma once

#include "Ferrylink.h"

#include <ice/MS/MS.h>

#include <list>
#include <string>
#include <vector>

using DLL::AccessDetectRsltMap;
using DLL::FLKAudioCallback;
using DLL::FLKDetectCallback;
using DLL::FLKNetworkProxyConfig;
using DLL::FLKPathWatchCallback;
using DLL::FLKPingCallback;
using DLL::FLKReceiveCallback;
using DLL::FLKTransProtocol;
using DLL::FLKVideoCallback;
using DLL::MediaAccessAddress;
using DLL::MSScreenCallback;

// Routes the library's log lines and assertion records into the program log; the
// library's module text becomes the line's tag and its level is kept.
class OutLogCallback : public DLL::FLKLogCallback {
  public:
    void Log(int level, std::string module, std::string text) override;
    void Assert(std::string expression, const char* file, int line) override;
};

// Registers the log and client-report call-backs, then initialises the library, so
// its very first line already reaches the program log.
bool FLKInit(bool flag);
// Keeps the server's client-report proxy for the library's reports (a new reference
// only when it differs) and tells the library our terminal id.
void FLKSetClientReportProxy(const MS::ClientReportPrx& proxy, short selfTermID);
// The stored client-report proxy; empty before the first login.
MS::ClientReportPrx flkClientReportProxy();

// "%s in" on construction and "%s out" on every way out of the scope, to the program
// log (info, tag "Ferrylink") and to the library's log.
class FlkTrace {
  public:
    FlkTrace(const char* name, const char* detail);
    ~FlkTrace();
    FlkTrace(const FlkTrace&) = delete;
    FlkTrace& operator=(const FlkTrace&) = delete;

    char name[256];
};

// printf into a text of at most 1,499 characters; anything longer, empty or
// unformattable gives an empty text.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Level of the library's own log that trace lines use, and of its warnings.
enum : int { kFlkLibTraceLevel = 4, kFlkLibWarnLevel = 3 };

bool FLKStart();
void FLKStop();
void FLKClean();
void FLKSetNetworkProxy(const FLKNetworkProxyConfig& config);
void FLKSetTransProtocol(FLKTransProtocol protocol);
void FLKBindAllServerIPAddr(const std::string& addresses);
void FLKSetTunnelParams(const std::string& params);
void FLKSetVideoCallback(FLKVideoCallback* cb);
void FLKSetScreenCallback(MSScreenCallback* cb);
void FLKSetFilmCallback(FLKReceiveCallback* cb);
void FLKSetVideoMaxSendRate(unsigned rate);
bool FLKSendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus);
unsigned FLKGetVideoSendingSize();
unsigned FLKGetVideoSendDelayTimeMs();
unsigned FLKGetVideoConfirmLatencyMs();
bool FLKSendScreen(unsigned char* data, unsigned size, bool iFrame);
bool FLKScreenSendIsReady();
unsigned FLKGetScreenSendingSize();
unsigned FLKGetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids);
void FLKSendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size);
void FLKScreenRequestIFrame();
bool FLKScreenIFrameRequestCheck();
bool FLKSendFilm(unsigned char* data, unsigned size, bool keyFrame);
bool FLKFilmSendIsReady();
unsigned FLKGetFilmSendingSize();
unsigned FLKGetFilmSendDelayTimeMs();
unsigned FLKGetFilmConfirmLatencyMs();
void FLKInitAccess(MediaAccessAddress& address, int meetId, const std::string& userId);
void FLKUpdateNickName(const std::string& nickName);
void FLKUpdateTermNum(int count);
bool FLKPathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb, bool flag);
void FLKSetPathWatchCallback(FLKPathWatchCallback* cb);
void FLKTestLanStreamDisable();
void FLKResetTcpToAccess(MediaAccessAddress& address);
void FLKSendAudio(const void* data, int size);
void FLKSetAudioCallback(FLKAudioCallback* cb);
void FLKGetAudioLostRate(int& receiveLoss, int& sendLoss);
bool FLKIsForwarding();
void FLKPingAccess(const void* data, int size);
void FLKCollectPingBack();
void FLKSetPingCallback(FLKPingCallback* cb);
