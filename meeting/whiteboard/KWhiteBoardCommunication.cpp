/*
 * Turns whiteboard calls into asynchronous Ice requests, and server announcements into Qt signals.
 * A request method asks proxyOr for the current proxy, packs board id, page and method code into a
 * cookie, and hands a begin_ call to start. The answer or the failure reaches m_response later,
 * together with that cookie. In the other direction m_servant emits a signal, the matching slot_
 * method asks loggedIn, and the announcement goes on as an s_ signal. For each login reInit has to
 * run before newElementId, because it seeds the counter the ids come from.
 */
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

#include <ice/Control/Conference.h>

namespace C = Conference;

namespace {

constexpr int kWhiteBoardSessionType = 4;

// Fills the board field of the cookie when a request addresses no single board, as
// queryAllBoardList does.
const C::TabID kNoBoard{-1, -1};

} // namespace

// The module is built on the first call and lives until the process exits; the language guarantees
// a single construction even when threads race here. A QObject belongs to the thread that creates
// it, so the first caller's thread becomes the one on which queued slots run.
CModelBase* KWhiteBoardCommunication::instance()
{
    static KWhiteBoardCommunication module(
        WhiteBoardPeers{sessionProxyLookup(kWhiteBoardSessionType), &currentLoginState});
    return &module;
}

KWhiteBoardCommunication::KWhiteBoardCommunication(const WhiteBoardPeers& peers) : m_peers(peers)
{
    // Before any connection: queued arguments are copied through these.
    qRegisterMetaType<C::TabID>("TabID");
    // The names are registered without the Conference namespace, so a lookup by name finds
    // "PageDataSeq". Qt drops a queued call, with a warning, when it cannot identify an argument
    // type, so the type of a new announcement argument belongs in this list.
    qRegisterMetaType<C::PageDataSeq>("PageDataSeq");
    qRegisterMetaType<C::WB_SCALE_TYPE>("WB_SCALE_TYPE");
    qRegisterMetaType<C::WB_ROTATE_TYPE>("WB_ROTATE_TYPE");
    qRegisterMetaType<C::WB_ELEMENT_ZPOS>("WB_ELEMENT_ZPOS");
    qRegisterMetaType<C::ElementData>("ElementData");
    qRegisterMetaType<C::ElementSeq>("ElementSeq");
    qRegisterMetaType<C::ElementPosSeq>("ElementPosSeq");
    qRegisterMetaType<C::ElementIDSeq>("ElementIDSeq");
    qRegisterMetaType<C::PageToDatas>("PageToDatas");
    qRegisterMetaType<C::WhiteBoardDescribeSeq>("WhiteBoardDescribeSeq");
    qRegisterMetaType<C::WhiteBoardDescribe>("WhiteBoardDescribe");
    qRegisterMetaType<C::IndicatorData>("IndicatorData");
    qRegisterMetaType<C::IndicatorDataSeq>("IndicatorDataSeq");
    qRegisterMetaType<Ice::ShortSeq>("ShortSeq");
    // One response object serves every request. It is given this module's pointer, which is why
    // the destructor has to detach it.
    m_response = new KWbCallback(this);

    using S = KWhiteBoardCallbackI;
    using M = KWhiteBoardCommunication;
    // These are automatic connections: a signal emitted on the module's own thread runs the slot
    // at once, while one emitted on another thread is queued to the module's thread with copies of
    // its arguments. The slots therefore run on the module's thread in both cases.
    connect(&m_servant, &S::s_notifyCreate, this, &M::slot_notifyCreate);
    connect(&m_servant, &S::s_notifyImportPage, this, &M::slot_notifyImportPage);
    connect(&m_servant, &S::s_notifyClose, this, &M::slot_notifyClose);
    connect(&m_servant, &S::s_notifyChangeName, this, &M::slot_notifyChangeName);
    connect(&m_servant, &S::s_notifyChangeScale, this, &M::slot_notifyChangeScale);
    connect(&m_servant, &S::s_notifyChangeRotate, this, &M::slot_notifyChangeRotate);
    connect(&m_servant, &S::s_notifySetCurrentPage, this, &M::slot_notifySetCurrentPage);
    connect(&m_servant, &S::s_notifyShowThumPage, this, &M::slot_notifyShowThumPage);
    connect(&m_servant, &S::s_notifyAddElement, this, &M::slot_notifyAddElement);
    connect(&m_servant, &S::s_notifyMoveElement, this, &M::slot_notifyMoveElement);
    connect(&m_servant, &S::s_notifyModifyElement, this, &M::slot_notifyModifyElement);
    connect(&m_servant, &S::s_notifyDelElement, this, &M::slot_notifyDelElement);
    connect(&m_servant, &S::s_notifySetElementZPos, this, &M::slot_notifySetElementZPos);
    connect(&m_servant, &S::s_notifySetIndicator, this, &M::slot_notifySetIndicator);
    connect(&m_servant, &S::s_notifySetHotspot, this, &M::slot_notifySetHotspot);
    connect(&m_servant, &S::s_notifySetMarkTerms, this, &M::slot_notifySetMarkTerms);
}

// The order matters: first the answers are cut off, then the announcements, and only then do the
// members go.
KWhiteBoardCommunication::~KWhiteBoardCommunication()
{
    // Requests still in flight hold their own reference to the response object, so it can outlive
    // this module and must lose its link to it first.
    m_response->detach();
    releaseKeptIceObjects(this, m_response);
    // QObject would cut these connections itself, but only in the base destructor, after m_peers
    // and the other members are gone. Cutting them here keeps a slot from running on a
    // half-destroyed module.
    QObject::disconnect(&m_servant, nullptr, this, nullptr);
}

// Asks for the proxy anew on each request instead of caching it, so a request uses whatever proxy
// the lookup returns at that moment. Passing nullptr as the line keeps a missing proxy silent.
C::WhiteBoardCtrlPrx KWhiteBoardCommunication::proxyOr(const char* noProxyLine) const
{
    // uncheckedCast makes no remote call, so this does not block on the network; a null proxy
    // stays null through the cast. A peer function that was not set counts as no proxy.
    C::WhiteBoardCtrlPrx prx =
        C::WhiteBoardCtrlPrx::uncheckedCast(m_peers.boardProxy ? m_peers.boardProxy() : Ice::ObjectPrx());
    if (!prx && noProxyLine)
        zlog::WhiteBoard.detail("%s", noProxyLine);
    return prx;
}

// An unset loginState counts as logged out, so a module built without that function passes no
// announcement on.
bool KWhiteBoardCommunication::loggedIn() const
{
    return m_peers.loginState && m_peers.loginState() == CLoginMgr::LoggedIn;
}

// Runs begin at once, on the caller's thread, which is why the lambdas may capture proxy and
// arguments by reference. Ice marshals the arguments before begin_ returns, so nothing needs to
// stay alive for the answer.
template <class Begin> void KWhiteBoardCommunication::start(const KWbCookiePtr& cookie, Begin begin)
{
    try {
        begin(cookie);
    } catch (const Ice::Exception& e) {
        // Uses the same handler the callbacks name for a late failure, so a request that fails at
        // the start is reported with its cookie like one refused by the server. Here the handler
        // runs before the request method returns. Exceptions other than Ice's pass through to the
        // caller.
        m_response->exception(e, cookie);
    }
}

// Takes over the element serial and the board list from a login's response, and always reports
// success.
bool KWhiteBoardCommunication::reInit(const C::LoginResponse& response)
{
    zlog::WhiteBoard.detail("last elemId: %d", response.lastElementID);
    // newElementId increments before it returns, so the first id lies two above the last one: with
    // lastElementID 41 the counter becomes 42 and the first call returns 43.
    m_elementCounter = static_cast<short>(response.lastElementID + 1);
    // Stored before the signal, so a receiver that calls lastBoardList from its slot already gets
    // the new list. lineOff and unInit do nothing in this module, so the list stays until the next
    // reInit.
    m_lastBoards = response.boards;
    emit s_initAllBoardList(response.boards);
    return true;
}

// Returns the next serial by incrementing the shared counter. There is no lock, so calls must not
// overlap with each other or with reInit.
short KWhiteBoardCommunication::newElementId()
{
    // Tested before the increment: the call that returns 32767 logs nothing, and the one after it
    // writes the warning. The flag is not reset by reInit, so the line appears once in the
    // module's lifetime.
    if (m_elementCounter == 32767 && !m_wrapLogged) {
        // Serials are 16 bits: from here on they repeat the meeting's first ones.
        zlog::WhiteBoard.warning("element serial wraps after 32767");
        m_wrapLogged = true;
    }
    // The addition is done unsigned because the result must wrap rather than overflow: 32767
    // becomes 32768, which as a short is -32768. Ids can therefore be negative.
    m_elementCounter = static_cast<short>(static_cast<unsigned short>(m_elementCounter) + 1u);
    return m_elementCounter;
}

// Builds the typed callback for one operation: op is pasted into the name of the generated factory
// function, and ok names the KWbCallback method that takes a successful answer. The operations
// that change a board share response, while each query has a method of its own for its result. It
// reads m_response, so it works only inside members of this class.
#define ZT_WB_CB(op, ok)                                                                                     \
    C::newCallback_WhiteBoardCtrl_##op(m_response, &KWbCallback::ok, &KWbCallback::exception,                \
                                       &KWbCallback::sent)

// The pattern of the request methods: without a proxy the request is dropped after the log line,
// with no retry and no call to m_response, so the caller hears nothing back. The cookie's page is
// -1 where an operation concerns the board as a whole.
void KWhiteBoardCommunication::create(const C::WhiteBoardDescribe& wbDesc)
{
    zlog::WhiteBoard.detail("create wb: %d-%d", wbDesc.tid.ownerID, wbDesc.tid.index);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("create failed, no proxy!"))
        start(new KWbCookie(wbDesc.tid, -1, WB_METHOD_CREATE),
              [&](const KWbCookiePtr& c) { prx->begin_create(wbDesc, ZT_WB_CB(create, response), c); });
}

void KWhiteBoardCommunication::setMarkTerms(const C::TabID& wbId, bool bAllow,
                                            const Ice::ShortSeq& allowTermId)
{
    zlog::WhiteBoard.detail("setMarkTerms: %d-%d, %d", wbId.ownerID, wbId.index, bAllow ? 1 : 0);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("setMarkTerms failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_SETMARKTERMS), [&](const KWbCookiePtr& c) {
            prx->begin_setMarkTerms(wbId, bAllow, allowTermId, ZT_WB_CB(setMarkTerms, response), c);
        });
}

// The whole page list travels in one request; an empty list is sent as well.
void KWhiteBoardCommunication::importPage(const C::TabID& wbId, const C::PageDataSeq& pages)
{
    zlog::WhiteBoard.detail("importPage: %d-%d, page count: %d", wbId.ownerID, wbId.index,
                            static_cast<int>(pages.size()));
    if (C::WhiteBoardCtrlPrx prx = proxyOr("importPage failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_IMPORTPAGE), [&](const KWbCookiePtr& c) {
            prx->begin_importPage(wbId, pages, ZT_WB_CB(importPage, response), c);
        });
}

void KWhiteBoardCommunication::close(const C::TabID& wbId)
{
    zlog::WhiteBoard.detail("close: %d-%d", wbId.ownerID, wbId.index);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("close failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_CLOSE),
              [&](const KWbCookiePtr& c) { prx->begin_close(wbId, ZT_WB_CB(close, response), c); });
}

void KWhiteBoardCommunication::changeName(const C::TabID& wbId, const QString& newName)
{
    zlog::WhiteBoard.detail("changeName: %d-%d", wbId.ownerID, wbId.index);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("changeName failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_CHANGENAME), [&](const KWbCookiePtr& c) {
            // toStdString encodes the name as UTF-8, so names outside ASCII survive the trip.
            prx->begin_changeName(wbId, newName.toStdString(), ZT_WB_CB(changeName, response), c);
        });
}

void KWhiteBoardCommunication::changeScale(const C::TabID& wbId, C::WB_SCALE_TYPE scType)
{
    zlog::WhiteBoard.detail("changeScale: %d-%d, scale:%d", wbId.ownerID, wbId.index,
                            static_cast<int>(scType));
    if (C::WhiteBoardCtrlPrx prx = proxyOr("changeScale failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_CHANGESCALE), [&](const KWbCookiePtr& c) {
            prx->begin_changeScale(wbId, scType, ZT_WB_CB(changeScale, response), c);
        });
}

void KWhiteBoardCommunication::changeRatote(const C::TabID& wbId, C::WB_ROTATE_TYPE roType)
{
    zlog::WhiteBoard.detail("changeRatote: %d-%d, rotate:%d", wbId.ownerID, wbId.index,
                            static_cast<int>(roType));
    if (C::WhiteBoardCtrlPrx prx = proxyOr("changeRatote failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_CHANGEROTATE), [&](const KWbCookiePtr& c) {
            // The spelling is that of the generated proxy method, and the macro pastes the same
            // word into the factory name, so neither can be respelled here alone.
            prx->begin_changeRatote(wbId, roType, ZT_WB_CB(changeRatote, response), c);
        });
}

// The page is sent as an argument but not kept in the cookie, which holds -1, so the answer's
// handler cannot read it from there.
void KWhiteBoardCommunication::setCurrentPage(const C::TabID& wbId, int iPage, int iAction, int iFrames)
{
    zlog::WhiteBoard.detail("setCurrentPage: %d-%d, page:%d, animId:%d, ainmFrames:%d", wbId.ownerID,
                            wbId.index, iPage, iAction, iFrames);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("setCurrentPage failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_SETCURRENTPAGE), [&](const KWbCookiePtr& c) {
            prx->begin_setCurrentPage(wbId, iPage, iAction, iFrames, ZT_WB_CB(setCurrentPage, response), c);
        });
}

void KWhiteBoardCommunication::showThumPage(const C::TabID& wbId, bool b)
{
    zlog::WhiteBoard.detail("showThumPage: %d-%d, show:%d", wbId.ownerID, wbId.index, b ? 1 : 0);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("showThumPage failed, no proxy!"))
        start(new KWbCookie(wbId, -1, WB_METHOD_SHOWTHUMPAGE), [&](const KWbCookiePtr& c) {
            prx->begin_showThumPage(wbId, b, ZT_WB_CB(showThumPage, response), c);
        });
}

// Element requests put iPage in the cookie, so a failure can be traced to the page as well as to
// the board. The element's id must already be in e, since nothing here assigns one.
void KWhiteBoardCommunication::addElement(const C::TabID& wbId, int iPage, const C::ElementData& e)
{
    zlog::WhiteBoard.detail("addElement: %d-%d, pos: %d-%d", wbId.ownerID, wbId.index, e.x, e.y);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("addElement failed, no proxy!"))
        start(new KWbCookie(wbId, iPage, WB_METHOD_ADDELEMENT), [&](const KWbCookiePtr& c) {
            prx->begin_addElement(wbId, iPage, e, ZT_WB_CB(addElement, response), c);
        });
}

void KWhiteBoardCommunication::delElement(const C::TabID& wbId, int iPage, const C::ElementIDSeq& eIds)
{
    zlog::WhiteBoard.detail("delElement: %d-%d, page: %d", wbId.ownerID, wbId.index, iPage);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("delElement failed, no proxy!"))
        start(new KWbCookie(wbId, iPage, WB_METHOD_DELELEMENT), [&](const KWbCookiePtr& c) {
            prx->begin_delElement(wbId, iPage, eIds, ZT_WB_CB(delElement, response), c);
        });
}

void KWhiteBoardCommunication::moveElement(const C::TabID& wbId, int iPage, const C::ElementPosSeq& ePos)
{
    zlog::WhiteBoard.detail("moveElement: %d-%d, page: %d", wbId.ownerID, wbId.index, iPage);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("moveElement failed, no proxy!"))
        start(new KWbCookie(wbId, iPage, WB_METHOD_MOVEELEMENT), [&](const KWbCookiePtr& c) {
            prx->begin_moveElement(wbId, iPage, ePos, ZT_WB_CB(moveElement, response), c);
        });
}

void KWhiteBoardCommunication::modifyElement(const C::TabID& wbId, int iPage, const C::ElementData& e)
{
    zlog::WhiteBoard.detail("modifyElement: %d-%d, page: %d", wbId.ownerID, wbId.index, iPage);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("modifyElement failed, no proxy!"))
        start(new KWbCookie(wbId, iPage, WB_METHOD_MODIFYELEMENT), [&](const KWbCookiePtr& c) {
            prx->begin_modifyElement(wbId, iPage, e, ZT_WB_CB(modifyElement, response), c);
        });
}

// Neither the request nor a missing proxy is logged here. The cookie's page comes from the
// indicator data, as there is no separate page argument.
void KWhiteBoardCommunication::setIndicator(const C::TabID& wbId, const C::IndicatorData& indi)
{
    if (C::WhiteBoardCtrlPrx prx = proxyOr(nullptr))
        start(new KWbCookie(wbId, indi.iPage, WB_METHOD_SETINDICATOR), [&](const KWbCookiePtr& c) {
            prx->begin_setIndicator(wbId, indi, ZT_WB_CB(setIndicator, response), c);
        });
}

// Silent without a proxy, like setIndicator.
void KWhiteBoardCommunication::setHotspot(const C::TabID& wbId, int iPage, int x, int y)
{
    if (C::WhiteBoardCtrlPrx prx = proxyOr(nullptr))
        start(new KWbCookie(wbId, iPage, WB_METHOD_SETHOTSPOT), [&](const KWbCookiePtr& c) {
            prx->begin_setHotspot(wbId, iPage, x, y, ZT_WB_CB(setHotspot, response), c);
        });
}

void KWhiteBoardCommunication::queryIndicator(const C::TabID& wbId)
{
    if (C::WhiteBoardCtrlPrx prx = proxyOr(nullptr))
        start(new KWbCookie(wbId, -1, WB_METHOD_QUERYINDICATOR), [&](const KWbCookiePtr& c) {
            prx->begin_queryIndicator(wbId, ZT_WB_CB(queryIndicator, queryIndicatorResp), c);
        });
}

// Addresses no board, so the cookie carries kNoBoard and page -1. The answer goes to
// queryAllBoardListResp and does not touch m_lastBoards here, which reInit alone sets in this
// file.
void KWhiteBoardCommunication::queryAllBoardList()
{
    zlog::WhiteBoard.detail("queryAllBoardList");
    if (C::WhiteBoardCtrlPrx prx = proxyOr("queryAllBoardList failed, no proxy!"))
        start(new KWbCookie(kNoBoard, -1, WB_METHOD_QUERYALLBOARDLIST), [&](const KWbCookiePtr& c) {
            prx->begin_queryAllBoardList(ZT_WB_CB(queryAllBoardList, queryAllBoardListResp), c);
        });
}

// Despite the name it takes page numbers and no element ids; queryPageElementByIDs is the one that
// takes ids, for a single page. The cookie's page is -1 because several pages may be asked for at
// once.
void KWhiteBoardCommunication::queryElementByIDs(const C::TabID& wbId, const Ice::IntSeq& iPages)
{
    zlog::WhiteBoard.detail("queryElementByIDs:%d-%d", wbId.ownerID, wbId.index);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("queryElementByIDs failed, no proxy!")) {
        // Whole boards with every element: the router forwards this answer compressed.
        C::WhiteBoardCtrlPrx compressed = C::WhiteBoardCtrlPrx::uncheckedCast(prx->ice_compress(true));
        // ice_compress returned a new proxy and left prx unchanged, and this context goes with the
        // one call below, so other requests are not affected by either.
        Ice::Context ctx;
        ctx["_fwd"] = "z";
        start(new KWbCookie(wbId, -1, WB_METHOD_QUERYELEMENTBYIDS), [&](const KWbCookiePtr& c) {
            compressed->begin_queryElementByIDs(wbId, iPages, ctx,
                                                ZT_WB_CB(queryElementByIDs, queryElementByIDsResp), c);
        });
    }
}

void KWhiteBoardCommunication::queryPageElementByIDs(const C::TabID& wbId, int iPage,
                                                     const C::ElementIDSeq& eIds)
{
    zlog::WhiteBoard.detail("queryPageElementByIDs tid: %d-%d, page: %d", wbId.ownerID, wbId.index, iPage);
    if (C::WhiteBoardCtrlPrx prx = proxyOr("queryPageElementByIDs failed, no proxy!"))
        start(new KWbCookie(wbId, iPage, WB_METHOD_QUERYPAGEELEMENTBYIDS), [&](const KWbCookiePtr& c) {
            prx->begin_queryPageElementByIDs(wbId, iPage, eIds,
                                             ZT_WB_CB(queryPageElementByIDs, queryPageElementByIDsResp), c);
        });
}

#undef ZT_WB_CB

// The login state is read when the slot runs, not when the announcement came in, so one queued
// just before a logout is dropped. opId is passed on untouched and nothing is filtered by it;
// telling operations apart is left to the receivers.
void KWhiteBoardCommunication::slot_notifyCreate(C::WhiteBoardDescribe wbDesc, short opId)
{
    if (loggedIn())
        emit s_create(wbDesc, opId);
}

void KWhiteBoardCommunication::slot_notifyImportPage(C::TabID wbId, C::PageDataSeq pages, short opId)
{
    if (loggedIn())
        emit s_importPage(wbId, pages, opId);
}

void KWhiteBoardCommunication::slot_notifyClose(C::TabID wbId, short opId)
{
    if (loggedIn())
        emit s_close(wbId, opId);
}

void KWhiteBoardCommunication::slot_notifyChangeName(C::TabID wbId, QString newName, short opId)
{
    if (loggedIn())
        emit s_changeName(wbId, newName, opId);
}

void KWhiteBoardCommunication::slot_notifyChangeScale(C::TabID wbId, C::WB_SCALE_TYPE scType, short opId)
{
    if (loggedIn())
        emit s_changeScale(wbId, scType, opId);
}

void KWhiteBoardCommunication::slot_notifyChangeRotate(C::TabID wbId, C::WB_ROTATE_TYPE roType, short opId)
{
    if (loggedIn())
        emit s_changeRotate(wbId, roType, opId);
}

void KWhiteBoardCommunication::slot_notifySetCurrentPage(C::TabID wbId, int iPage, int iAction, int iFrames,
                                                         short opId)
{
    if (loggedIn())
        emit s_setCurrentPage(wbId, iPage, iAction, iFrames, opId);
}

void KWhiteBoardCommunication::slot_notifyShowThumPage(C::TabID wbId, bool b, short opId)
{
    if (loggedIn())
        emit s_showThumPage(wbId, b, opId);
}

// Nothing is recorded here, so an announcement dropped while logged out is not replayed after the
// next login.
void KWhiteBoardCommunication::slot_notifyAddElement(C::TabID wbId, int iPage, C::ElementData e, short opId)
{
    if (loggedIn())
        emit s_addElement(wbId, iPage, e, opId);
}

void KWhiteBoardCommunication::slot_notifyMoveElement(C::TabID wbId, int iPage, C::ElementPosSeq ePos,
                                                      short opId)
{
    if (loggedIn())
        emit s_moveElement(wbId, iPage, ePos, opId);
}

void KWhiteBoardCommunication::slot_notifyModifyElement(C::TabID wbId, int iPage, C::ElementData e,
                                                        short opId)
{
    if (loggedIn())
        emit s_modifyElement(wbId, iPage, e, opId);
}

void KWhiteBoardCommunication::slot_notifyDelElement(C::TabID wbId, int iPage, C::ElementIDSeq eIds,
                                                     short opId)
{
    if (loggedIn())
        emit s_delElement(wbId, iPage, eIds, opId);
}

// This class has no request method for the stacking order; it only relays the change when the
// server announces it.
void KWhiteBoardCommunication::slot_notifySetElementZPos(C::TabID wbId, int iPage, C::WB_ELEMENT_ZPOS ztb,
                                                         short opId)
{
    if (loggedIn())
        emit s_setElementZPos(wbId, iPage, ztb, opId);
}

void KWhiteBoardCommunication::slot_notifySetIndicator(C::TabID wbId, C::IndicatorData indi, short opId)
{
    if (loggedIn())
        emit s_setIndicator(wbId, indi, opId);
}

void KWhiteBoardCommunication::slot_notifySetHotspot(C::TabID wbId, int iPage, int x, int y, short opId)
{
    if (loggedIn())
        emit s_setHotspot(wbId, iPage, x, y, opId);
}

// The one announcement without an opId, so receivers of s_setMarkTerms cannot match it to an
// operation.
void KWhiteBoardCommunication::slot_notifySetMarkTerms(C::TabID wbId, bool bAllow, Ice::ShortSeq allowTermId)
{
    if (loggedIn())
        emit s_setMarkTerms(wbId, bAllow, allowTermId);
}
