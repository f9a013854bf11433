#include "meeting/notice/NoticeLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

namespace C = Conference;

namespace {

constexpr int kNoticeSessionType = 10;

} // namespace

CModelBase* NoticeLib::instance()
{
    static NoticeLib module(NoticePeers{sessionProxyLookup(kNoticeSessionType), &currentLoginState});
    return &module;
}

NoticeLib::NoticeLib(const NoticePeers& peers)
    : peers(peers), current{0, C::FONT_NORMAL, true, 1, 0, ""}, beforeBroadcast(current),
      response(new NoticeRsp)
{
    qRegisterMetaType<C::NoticeInfo>("Conference::NoticeInfo");
    NoticeRsp* rsp = response.get();
    connect(rsp, &NoticeRsp::s_noticeReceived, this, &NoticeLib::slot_noticeAnswered);
    connect(rsp, &NoticeRsp::s_startFailed, this, &NoticeLib::slot_startFailed);
    connect(rsp, &NoticeRsp::s_stopFailed, this, &NoticeLib::slot_stopFailed);
    connect(&servant, &NoticeCallbackI::s_noticeReceived, this, &NoticeLib::slot_noticeReceived);
    connect(&servant, &NoticeCallbackI::s_noticeStoped, this, &NoticeLib::slot_noticeStoped);
}

NoticeLib::~NoticeLib()
{
    releaseKeptIceObjects(this, response);
    QObject::disconnect(&servant, nullptr, this, nullptr);
}

C::NoticeSessionPrx NoticeLib::getNoticeProxy() const
{
    return C::NoticeSessionPrx::uncheckedCast(peers.noticeProxy ? peers.noticeProxy() : Ice::ObjectPrx());
}

bool NoticeLib::loggedIn() const
{
    return peers.loginState && peers.loginState() == CLoginMgr::LoggedIn;
}

bool NoticeLib::reInit(const C::LoginResponse&)
{
    getNoticeMsg();
    return true;
}

void NoticeLib::getNoticeMsg()
{
    zlog::Notice.detail("getNoticeMsg...");
    C::NoticeSessionPrx prx = getNoticeProxy();
    if (!prx) {
        zlog::Notice.detail("getNoticeMsg failed, no proxy!");
        return;
    }
    sinceAsked.asked();
    prx->begin_getNoticeMsg(C::newCallback_NoticeSession_getNoticeMsg(response, &NoticeRsp::onGetNoticeMsg,
                                                                      &NoticeRsp::onException));
}

void NoticeLib::startNoticeMsg(const C::NoticeInfo& noticeInfo)
{
    zlog::Notice.detail("startNoticeMsg...");
    C::NoticeSessionPrx prx = getNoticeProxy();
    if (!prx) {
        zlog::Notice.detail("startNoticeMsg failed, no proxy!");
        return;
    }
    beforeBroadcast = current;
    current = noticeInfo;
    lastBroadcast = noticeInfo;
    prx->begin_startNoticeMsg(noticeInfo, C::newCallback_NoticeSession_startNoticeMsg(
                                              response, &NoticeRsp::onDone, &NoticeRsp::onStartException));
}

void NoticeLib::stopNoticeMsg()
{
    zlog::Notice.detail("stopNoticeMsg...");
    C::NoticeSessionPrx prx = getNoticeProxy();
    if (!prx) {
        zlog::Notice.detail("stopNoticeMsg failed, no proxy!");
        return;
    }
    prx->begin_stopNoticeMsg(C::newCallback_NoticeSession_stopNoticeMsg(response, &NoticeRsp::onDone,
                                                                        &NoticeRsp::onStopException));
}

void NoticeLib::slot_noticeReceived(const C::NoticeInfo& noticeInfo)
{
    if (!loggedIn() || noticeInfo.index == 0)
        return;
    current = noticeInfo;
    sinceAsked.keep([noticeInfo](C::NoticeInfo& notice) { notice = noticeInfo; });
    emit s_noticeReceived();
}

void NoticeLib::slot_noticeAnswered(const C::NoticeInfo& noticeInfo)
{
    if (!loggedIn())
        return;
    C::NoticeInfo answered = noticeInfo.index == 0 ? current : noticeInfo;
    // What was told since the request reached the listeners already; the older notice of
    // the answer must not come back over it.
    if (const size_t told = sinceAsked.replayOn(answered)) {
        zlog::Notice.detail("getNoticeMsg answered after %zu notifications, made again on it", told);
        current = answered;
        return;
    }
    slot_noticeReceived(noticeInfo);
}

void NoticeLib::slot_noticeStoped()
{
    // The withdrawn notice stays current, so the editor offers it again; the withdrawal
    // still counts as told, so an answer taken before it shows nothing.
    if (!loggedIn())
        return;
    sinceAsked.keep([](C::NoticeInfo&) {});
    emit s_noticeStoped();
}

void NoticeLib::slot_startFailed(QString errInfo)
{
    // A notice that arrived since is newer than the one before the broadcast: it stays.
    if (current == lastBroadcast)
        current = beforeBroadcast;
    emit s_noticeFailed(tr("Failed to broadcast the notice: %1").arg(errInfo));
}

void NoticeLib::slot_stopFailed(QString errInfo)
{
    emit s_noticeFailed(tr("Failed to stop the notice: %1").arg(errInfo));
}
