// The one response object of the video module's requests. Its handlers run on Ice client
// threads: they emit the module's signals (queued to the GUI thread) and hand every
// failure to the program's Ice exception handling under the request's name.
#pragma once

#include "meeting/video/KVideoCookie.h"

#include <ice/Control/Video.h>

class KVideoMgr;

class KVideoLocalCallback : public IceUtil::Shared {
  public:
    explicit KVideoLocalCallback(KVideoMgr* module) : m_module(module) {}

    void getVideoDeviceListResp(const Conference::VideoDeviceList& list, const KVideoCookiePtr& cookie);
    void getPollingVideoResp(bool polling, const Ice::StringSeq& ids, Ice::Int interval,
                             const KVideoCookiePtr& cookie);
    void defaultResp(const KVideoCookiePtr&) {}
    void exceptionResp(const Ice::Exception& ex, const KVideoCookiePtr& cookie);

    // The request's name in failure lines; "UNKOWN" outside 0 to 18.
    static const char* methodName(int method);

  private:
    KVideoMgr* m_module;
};
typedef IceUtil::Handle<KVideoLocalCallback> KVideoLocalCallbackPtr;
