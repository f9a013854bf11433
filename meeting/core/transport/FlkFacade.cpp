/*
 * Carries the program's media-transport calls into the library's DLL namespace and supplies the
 * glue around them. FLKInit hands the library two process-long call-back objects, one of which
 * feeds the program log. The client-report proxy sits in a slot shared between the login, which
 * replaces it, and the library's threads, which copy it out through flkClientReportProxy().
 * FlkTrace brackets a scope with an "in" and an "out" line in both logs, and formatText builds the
 * detail text for such lines. The remaining functions hand their arguments on and return the
 * library's answer unchanged.
 */
#include "meeting/core/transport/FlkFacade.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/transport/ClientReportI.h"

#include "external/logging/ztlog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Both call-back objects are handed to the library by raw pointer and may be called
// until the process ends, so they are never destroyed.
OutLogCallback* outLogCallback()
{
    static OutLogCallback* const callback = new OutLogCallback;
    return callback;
}

ClientReportI* clientReportCallback()
{
    static ClientReportI* const callback = new ClientReportI;
    return callback;
}

// The library's threads read the proxy while a login replaces it; the lock keeps a
// reader from copying a handle that is being released.
struct ReportProxySlot {
    std::mutex mutex;
    MS::ClientReportPrx proxy;
};

ReportProxySlot& reportProxySlot()
{
    // Kept until the process ends, like the call-backs, so a library thread that asks for the
    // proxy during exit still finds a live mutex.
    static ReportProxySlot* const slot = new ReportProxySlot;
    return *slot;
}

constexpr size_t kFormatBufferBytes = 1500;

} // namespace

void OutLogCallback::Log(int level, std::string module, std::string text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a library message
    // is printed and not interpreted.
    ztLogWrite(level, module.c_str(), "%s", text.c_str());
}

void OutLogCallback::Assert(std::string expression, const char* file, int line)
{
    const char* base = file ? file : "";
    // Cuts the path at the last backslash: "src\net\link.cpp" is logged as "link.cpp". A path with
    // forward slashes stays whole, and a null file has already become an empty text, because
    // strrchr must not be given null.
    if (const char* slash = std::strrchr(base, '\\'))
        base = slash + 1;
    ztLogAssert(0, expression.c_str(), base, line);
}

bool FLKInit(bool flag)
{
    DLL::FLKSetLogCallback(outLogCallback());
    DLL::FLKClientReportCallBack(clientReportCallback());
    return DLL::FLKInit(flag);
}

void FLKSetClientReportProxy(const MS::ClientReportPrx& proxy, short selfTermID)
{
    const std::string detail = formatText("selfTermID: %d", static_cast<int>(selfTermID));
    // Lives to the end of the function, so the "out" line follows both the proxy exchange and the
    // terminal id call.
    FlkTrace trace("FLKSetClientReportProxy", detail.c_str());
    {
        ReportProxySlot& slot = reportProxySlot();
        // Must stay declared before the lock: locals are destroyed in reverse order, so the mutex
        // is free again by the time the old reference is dropped.
        MS::ClientReportPrx old;
        std::lock_guard<std::mutex> lock(slot.mutex);
        // An empty proxy differs from a stored one, so passing it clears the slot.
        if (proxy != slot.proxy) {
            old = slot.proxy;
            slot.proxy = proxy;
        }
        // `old` is released after the lock, outside any reader's way.
        (void)old;
    }
    // Runs even when the proxy was unchanged, and outside the locked block: a report call-back
    // that reads the proxy meanwhile does not wait on this thread.
    DLL::FLKSetSelfTermID(selfTermID);
}

MS::ClientReportPrx flkClientReportProxy()
{
    ReportProxySlot& slot = reportProxySlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // The return value is copied before the lock is released. The caller then holds its own
    // reference, which stays valid when a later login replaces the stored proxy.
    return slot.proxy;
}

FlkTrace::FlkTrace(const char* traced, const char* detail)
{
    const char* safeName = traced ? traced : "";
    // The destructor needs the name after the caller's string may be gone, hence the copy. strncpy
    // writes no terminator when the source fills the space, so the last byte is set by hand and at
    // most 255 characters are kept.
    std::strncpy(name, safeName, sizeof(name) - 1);
    name[sizeof(name) - 1] = '\0';
    DLL::MSLog* log = DLL::FLKGetLogService();
    zlog::Ferrylink.info("%s in", safeName);
    if (log)
        log->Print(kFlkLibTraceLevel, "%s in", safeName);
    // A null detail leaves just the "in" line.
    if (detail) {
        zlog::Ferrylink.info("%s", detail);
        if (log)
            log->Print(kFlkLibTraceLevel, "%s", detail);
    }
}

FlkTrace::~FlkTrace()
{
    zlog::Ferrylink.info("%s out", name);
    // Fetched again instead of being kept from the constructor, since the library's log may have
    // come or gone within the scope. The program log gets its line either way.
    if (DLL::MSLog* log = DLL::FLKGetLogService())
        log->Print(kFlkLibTraceLevel, "%s out", name);
}

std::string formatText(const char* format, ...)
{
    if (!format)
        return std::string();
    std::unique_ptr<char[]> buffer(new char[kFormatBufferBytes]);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer.get(), kFormatBufferBytes, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, not what it wrote: 1499 still fits with
    // the terminator, while 1500 means the last character was cut. Cut texts are dropped, not
    // returned in part.
    if (n < 1 || n >= static_cast<int>(kFormatBufferBytes))
        return std::string();
    return std::string(buffer.get(), static_cast<size_t>(n));
}

// Forwarders: exactly one library call each.
bool FLKStart()
{
    return DLL::FLKStart();
}
void FLKStop()
{
    DLL::FLKStop();
}
// The last step of a teardown: FlkIncLib::unInit() calls it after FLKStop(), while a dropped
// connection is stopped without it and started again by the next login.
void FLKClean()
{
    DLL::FLKClean();
}
void FLKSetNetworkProxy(const FLKNetworkProxyConfig& config)
{
    DLL::FLKSetNetworkProxy(config);
}
void FLKSetTransProtocol(FLKTransProtocol protocol)
{
    DLL::FLKSetTransProtocol(protocol);
}
void FLKBindAllServerIPAddr(const std::string& addresses)
{
    DLL::FLKBindAllServerIPAddr(addresses);
}
void FLKSetTunnelParams(const std::string& params)
{
    DLL::FLKSetTunnelParams(params);
}
void FLKSetVideoCallback(FLKVideoCallback* cb)
{
    DLL::FLKSetVideoCallback(cb);
}
void FLKSetScreenCallback(MSScreenCallback* cb)
{
    DLL::FLKSetScreenCallback(cb);
}
void FLKSetFilmCallback(FLKReceiveCallback* cb)
{
    DLL::FLKSetFilmCallback(cb);
}
void FLKSetVideoMaxSendRate(unsigned rate)
{
    DLL::FLKSetVideoMaxSendRate(rate);
}
bool FLKSendVideo(unsigned char* data, unsigned size, bool keyFrame, bool focus)
{
    return DLL::FLKSendVideo(data, size, keyFrame, focus);
}
unsigned FLKGetVideoSendingSize()
{
    return DLL::FLKGetVideoSendingSize();
}
unsigned FLKGetVideoSendDelayTimeMs()
{
    return DLL::FLKGetVideoSendDelayTimeMs();
}
unsigned FLKGetVideoConfirmLatencyMs()
{
    return DLL::FLKGetVideoConfirmLatencyMs();
}
bool FLKSendScreen(unsigned char* data, unsigned size, bool iFrame)
{
    return DLL::FLKSendScreen(data, size, iFrame);
}
bool FLKScreenSendIsReady()
{
    return DLL::FLKScreenSendIsReady();
}
unsigned FLKGetScreenSendingSize()
{
    return DLL::FLKGetScreenSendingSize();
}
unsigned FLKGetScreenIFrameRequestFromLanTerm(std::list<unsigned>& ids)
{
    return DLL::FLKGetScreenIFrameRequestFromLanTerm(ids);
}
void FLKSendScreenIFrameToLanTerm(std::list<unsigned>& ids, unsigned char* data, unsigned size)
{
    DLL::FLKSendScreenIFrameToLanTerm(ids, data, size);
}
void FLKScreenRequestIFrame()
{
    DLL::FLKScreenRequestIFrame();
}
bool FLKScreenIFrameRequestCheck()
{
    return DLL::FLKScreenIFrameRequestCheck();
}
bool FLKSendFilm(unsigned char* data, unsigned size, bool keyFrame)
{
    return DLL::FLKSendFilm(data, size, keyFrame);
}
bool FLKFilmSendIsReady()
{
    return DLL::FLKFilmSendIsReady();
}
unsigned FLKGetFilmSendingSize()
{
    return DLL::FLKGetFilmSendingSize();
}
unsigned FLKGetFilmSendDelayTimeMs()
{
    return DLL::FLKGetFilmSendDelayTimeMs();
}
unsigned FLKGetFilmConfirmLatencyMs()
{
    return DLL::FLKGetFilmConfirmLatencyMs();
}
void FLKInitAccess(MediaAccessAddress& address, int meetId, const std::string& userId)
{
    DLL::FLKInitAccess(address, meetId, userId);
}
void FLKUpdateNickName(const std::string& nickName)
{
    DLL::FLKUpdateNickName(nickName);
}
void FLKUpdateTermNum(int count)
{
    DLL::FLKUpdateTermNum(count);
}
bool FLKPathDetect(std::vector<MediaAccessAddress>& addresses, FLKDetectCallback* cb, bool flag)
{
    return DLL::FLKPathDetect(addresses, cb, flag);
}
// Null detaches the call-back. FlkIncLib does this when the line drops and again before it deletes
// itself, since the library holds a plain pointer.
void FLKSetPathWatchCallback(FLKPathWatchCallback* cb)
{
    DLL::FLKSetPathWatchCallback(cb);
}
void FLKTestLanStreamDisable()
{
    DLL::FLKTestLanStreamDisable();
}
void FLKResetTcpToAccess(MediaAccessAddress& address)
{
    DLL::FLKResetTcpToAccess(address);
}
void FLKSendAudio(const void* data, int size)
{
    DLL::FLKSendAudio(data, size);
}
void FLKSetAudioCallback(FLKAudioCallback* cb)
{
    DLL::FLKSetAudioCallback(cb);
}
// Neither output is preset here, so a value the library leaves alone keeps what the caller put in
// it.
void FLKGetAudioLostRate(int& receiveLoss, int& sendLoss)
{
    DLL::FLKGetAudioLostRate(receiveLoss, sendLoss);
}
bool FLKIsForwarding()
{
    return DLL::FLKIsForwarding();
}
void FLKPingAccess(const void* data, int size)
{
    DLL::FLKPingAccess(data, size);
}
void FLKCollectPingBack()
{
    DLL::FLKCollectPingBack();
}
void FLKSetPingCallback(FLKPingCallback* cb)
{
    DLL::FLKSetPingCallback(cb);
}
