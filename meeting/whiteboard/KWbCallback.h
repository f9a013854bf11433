// The cookie every whiteboard request carries and the one response object its answer
// comes back to. The response object runs on Ice threads: it logs, hands failures to the
// exception handler and posts the module's signals to the GUI thread; it never touches
// the module's state.
#pragma once

#include "meeting/core/modules/WhiteBoardMgr.h"

#include <Ice/LocalObject.h>
#include <IceUtil/Shared.h>

#include <mutex>

class KWhiteBoardCommunication;

// Which board, operation and page a request concerns; never changed after construction.
class KWbCookie : public Ice::LocalObject {
  public:
    KWbCookie(const Conference::TabID& tid, int value, WB_METHOD method)
        : tid(tid), method(method), value(value)
    {
    }

    const Conference::TabID tid;
    const WB_METHOD method;
    // The page of an element or hotspot request, the indicator's page, else -1.
    const int value;
};
typedef IceUtil::Handle<KWbCookie> KWbCookiePtr;

class KWbCallback : public IceUtil::Shared {
  public:
    explicit KWbCallback(KWhiteBoardCommunication* owner);

    // The module is going away: no handler reaches it after this returns.
    void detach();

    void response(const KWbCookiePtr& cookie);
    void exception(const Ice::Exception& e, const KWbCookiePtr& cookie);
    void sent(bool sentSynchronously, const KWbCookiePtr& cookie);
    void queryIndicatorResp(const Conference::IndicatorDataSeq& indicators, const KWbCookiePtr& cookie);
    void queryAllBoardListResp(const Conference::WhiteBoardDescribeSeq& wbDescs, const KWbCookiePtr& cookie);
    void queryElementByIDsResp(const Conference::PageToDatas& ptds, const KWbCookiePtr& cookie);
    void queryPageElementByIDsResp(const Conference::ElementSeq& esData, const KWbCookiePtr& cookie);

    // The text of an operation code in failure logs; "UNKOWN" outside the table.
    static const char* methodName(int method);

  private:
    // Runs deliver on the GUI thread with the module, unless the module went away first.
    template <class Deliver> void post(Deliver deliver);

    std::mutex m_mutex;
    KWhiteBoardCommunication* m_owner;
};
typedef IceUtil::Handle<KWbCallback> KWbCallbackPtr;
