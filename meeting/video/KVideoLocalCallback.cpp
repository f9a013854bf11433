/*
 * Turns the control server's answers to video requests into the module's signals. An answer
 * arrives with the cookie its request was sent with, which carries the request's method number
 * and, for a camera list, the terminal that was asked. A failure comes in through exceptionResp
 * instead, which takes the request's name for the failure line from methodName's table.
 */
#include "meeting/video/KVideoLocalCallback.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/video/KVideoMgr.h"

void KVideoLocalCallback::getVideoDeviceListResp(const Conference::VideoDeviceList& list,
                                                 const KVideoCookiePtr& cookie)
{
    zlog::Video.detail("getVideoDeviceListResp");
    emit m_module->s_getVideoDeviceList(list, cookie->termId);
}

void KVideoLocalCallback::getPollingVideoResp(bool polling, const Ice::StringSeq& ids, Ice::Int interval,
                                              const KVideoCookiePtr&)
{
    zlog::Video.detail("getPollingVideo");
    QStringList res;
    // The ids are UTF-8 on the wire, as updatePollingVideo sends them.
    for (const std::string& id : ids)
        res << QString::fromUtf8(id.c_str(), static_cast<int>(id.size()));
    emit m_module->s_getVideoPollingState(polling, interval, res);
}

void KVideoLocalCallback::exceptionResp(const Ice::Exception& ex, const KVideoCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_VIDEO, methodName(cookie->method));
    // Whoever waits for a camera list hears that none will come.
    if (cookie->method == GETVIDEODEVICELIST)
        emit m_module->s_getVideoDeviceListFailed(cookie->termId);
}

const char* KVideoLocalCallback::methodName(int method)
{
    // The cookie's method number is the index, so the names must keep the order of the request
    // constants: 17 gives GETVIDEODEVICELIST.
    static const char* const kNames[] = {
        "SETDEVICESTATUS",      "STARTVIDEO",         "STOPVIDEO",       "ALLOWVIDEOWALL",
        "STARTVIDEOEX",         "STOPVIDEOEX",        "SETFOCUSWINDOW",  "SUBFOCUSWINDOW",
        "BATSUBSCRIBEVIDEO",    "SUBSCRIBEVIDEO",     "SETVIDEOLAYOUT",  "REQOPENVIDEO",
        "ENABLEVIDEO",          "REFUSEOPENVIDEO",    "SETVIDEOPOLLING", "UPDATEPOLLINGVIDEO",
        "GETVIDEOPOLLINGSTATE", "GETVIDEODEVICELIST", "SETCAMERA"};
    if (method < 0 || method >= static_cast<int>(sizeof kNames / sizeof kNames[0]))
        return "UNKOWN";
    return kNames[method];
}
