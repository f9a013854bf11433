/*
 * Turns the answers to whiteboard requests into signals of the module. Each handler that has
 * something to report copies what it needs from the cookie and the answer into a closure, and post
 * queues that closure for the module. The mutex guards the owner pointer, the state shared between
 * the Ice threads and detach.
 */
#include "meeting/whiteboard/KWbCallback.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

#include <QMetaObject>

namespace {

// Indexed by the operation code, so the order must follow the values of WB_METHOD. An entry put in
// the middle would shift the names of all that follow it.
const char* const kMethodNames[] = {
    "WB_METHOD_CREATE",
    "WB_METHOD_SETMARKTERMS",
    "WB_METHOD_IMPORTPAGE",
    "WB_METHOD_CLOSE",
    "WB_METHOD_CHANGENAME",
    "WB_METHOD_CHANGESCALE",
    "WB_METHOD_CHANGEROTATE",
    "WB_METHOD_SETFULLSCREEN",
    "WB_METHOD_SETCURRENTPAGE",
    "WB_METHOD_SHOWTHUMPAGE",
    "WB_METHOD_ADDELEMENT",
    "WB_METHOD_DELELEMENT",
    "WB_METHOD_MOVEELEMENT",
    "WB_METHOD_MODIFYELEMENT",
    "WB_METHOD_SETINDICATOR",
    "WB_METHOD_SETHOTSPOT",
    "WB_METHOD_QUERYINDICATOR",
    "WB_METHOD_QUERYALLBOARDLIST",
    "WB_METHOD_QUERYELEMENTBYIDS",
    "WB_METHOD_QUERYPAGEELEMENTBYIDS",
};

} // namespace

KWbCallback::KWbCallback(KWhiteBoardCommunication* owner) : m_owner(owner)
{
    // Held by the module: a request's last reference must never free it.
    __setNoDelete(true);
}

void KWbCallback::detach()
{
    // Waits for a post already under way; later ones find null and drop their call. This has to
    // run before the module is destroyed, as post uses the pointer while holding the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = nullptr;
}

template <class Deliver> void KWbCallback::post(Deliver deliver)
{
    // Held until the call is queued, so the module cannot detach between the null check and
    // invokeMethod. The queued connection means deliver itself does not run here under the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_owner)
        return;
    // The closure runs later without the lock, so it keeps its own copy of the pointer and does
    // not read m_owner.
    KWhiteBoardCommunication* owner = m_owner;
    // Queued with the module as context: a call still pending when it dies is dropped.
    QMetaObject::invokeMethod(
        owner, [owner, deliver] { deliver(owner); }, Qt::QueuedConnection);
}

const char* KWbCallback::methodName(int method)
{
    // The table has 20 names: code 19 gives the last one, while 20 or -1 gives the fallback text.
    if (method < 0 || method >= static_cast<int>(sizeof(kMethodNames) / sizeof(kMethodNames[0])))
        return "UNKOWN";
    return kMethodNames[method];
}

// A plain acknowledgement is dropped; the queries, whose answers carry data, have handlers of
// their own below.
void KWbCallback::response(const KWbCookiePtr&) {}

void KWbCallback::sent(bool, const KWbCookiePtr&) {}

void KWbCallback::exception(const Ice::Exception& e, const KWbCookiePtr& cookie)
{
    // A hotspot move is repeated with the next one; its failure is not worth a line.
    if (cookie->method == WB_METHOD_SETHOTSPOT)
        return;
    IceExceptionDeal::dealExceptionNotify(e, MODULE_WHITE_BOARD, methodName(cookie->method));
    // The boards hear of it too: an element the server never took would otherwise look
    // shared to its author.
    QString text;
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    const Conference::TabID tid = cookie->tid;
    const int method = cookie->method;
    const int page = cookie->value;
    // The text goes out first, then the board, operation and page that failed, both within one
    // queued call, so nothing else queued for the module gets between them.
    post([text, tid, method, page](KWhiteBoardCommunication* m) {
        emit m->s_exceptionMsg(text);
        emit m->s_requestFailed(tid, method, page);
    });
}

void KWbCallback::queryIndicatorResp(const Conference::IndicatorDataSeq& indicators,
                                     const KWbCookiePtr& cookie)
{
    // The board's id is taken from the cookie, which ties the answer to the request that asked for
    // it.
    const Conference::TabID tid = cookie->tid;
    post([tid, indicators](KWhiteBoardCommunication* m) { emit m->s_queryIndicator(tid, indicators); });
}

void KWbCallback::queryAllBoardListResp(const Conference::WhiteBoardDescribeSeq& wbDescs, const KWbCookiePtr&)
{
    // The list is not about a single board, so the cookie is left unused.
    post([wbDescs](KWhiteBoardCommunication* m) { emit m->s_queryAllBoardList(wbDescs); });
}

void KWbCallback::queryElementByIDsResp(const Conference::PageToDatas& ptds, const KWbCookiePtr& cookie)
{
    const Conference::TabID tid = cookie->tid;
    zlog::WhiteBoard.detail("queryElementByIDsResp: tid-%d-%d", tid.ownerID, tid.index);
    post([tid, ptds](KWhiteBoardCommunication* m) { emit m->s_queryElementByIDs(tid, ptds); });
}

void KWbCallback::queryPageElementByIDsResp(const Conference::ElementSeq& esData, const KWbCookiePtr& cookie)
{
    const Conference::TabID tid = cookie->tid;
    // For this request the cookie's value is the page asked for; it goes along so that the
    // receiver knows which page the elements belong to.
    const int page = cookie->value;
    zlog::WhiteBoard.detail("queryPageElementByIDs: tid-%d-%d", tid.ownerID, tid.index);
    post([tid, page, esData](KWhiteBoardCommunication* m) {
        emit m->s_queryPageElementByIDs(tid, page, esData);
    });
}
