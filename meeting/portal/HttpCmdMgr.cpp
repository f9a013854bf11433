// The request side of the portal client: building, buffering, sending, cancelling.
#include "meeting/portal/HttpCmdMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/TextHelpers.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
const int kServerListUrlId = 1;
}

// The static local is built on the first call, and construction already starts a server selection,
// so portalEnvironment() must be usable by then. It has no QObject parent that could delete it.
httpCmdMgr* httpCmdMgr::instance()
{
    static httpCmdMgr client;
    return &client;
}

httpCmdMgr::httpCmdMgr(QObject* parent) : QObject(parent)
{
    // The names are spelled with their scope, exactly as the signals declare them; queued
    // connections look argument types up by that name.
    qRegisterMetaType<httpCmdMgr::LoginResp>("httpCmdMgr::LoginResp");
    qRegisterMetaType<httpCmdMgr::startResponse>("httpCmdMgr::startResponse");
    qRegisterMetaType<httpCmdMgr::createMeetRsp>("httpCmdMgr::createMeetRsp");
    qRegisterMetaType<httpCmdMgr::meetPswdRsp>("httpCmdMgr::meetPswdRsp");
    qRegisterMetaType<QList<httpCmdMgr::MeetInfo>>("QList<httpCmdMgr::MeetInfo>");
    // Connected before reselectServer, so the result of this first selection cannot be missed.
    connect(&m_selector, &httpLinkSelect::s_selectFinished, this, &httpCmdMgr::slot_selectFinished);
    reselectServer();
}

// The link goes first so that no answer can come in while the remaining commands are failed. The
// signals leave from the destructor body, while m_pending and m_selector still exist.
httpCmdMgr::~httpCmdMgr()
{
    abortLink();
    failAll(HttpFailure());
}

// The CmdType numbers double as the environment's url ids: CmdLogin asks for path 22. Renumbering
// the enum would change the paths requested.
QString httpCmdMgr::cmdPath(int type)
{
    return portalEnvironment()->urlPath(type);
}

// An empty history still sends the HistoryMeetingList key, with an empty list.
QString httpCmdMgr::getHistoryMeetings(const QString& clientVer, const QString& language,
                                       const QList<HistoryMeeting>& historyMeetingList, const QString& oemKey,
                                       const QVariant& cookie)
{
    QVariantList meetings;
    for (const HistoryMeeting& meeting : historyMeetingList) {
        QVariantMap item;
        item.insert(QStringLiteral("MeetID"), meeting.MeetID);
        item.insert(QStringLiteral("MeetKey"), meeting.MeetKey);
        meetings.append(item);
    }
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("Language"), language);
    values.insert(QStringLiteral("HistoryMeetingList"), meetings);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdHistory, values, cookie);
}

// Reply code 4 to this command arrives as s_linkJoinNeedPSWD rather than as a failure, so the
// caller can ask for the password and submit again.
QString httpCmdMgr::joinByLink(const QString& confUrl, const QString& name, const QString& meetPswd,
                               const QString& oemKey, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ConfUrl"), confUrl);
    values.insert(QStringLiteral("Name"), name);
    values.insert(QStringLiteral("MeetPswd"), meetPswd);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdLinkJoin, values, cookie);
}

// slot_httpRsp reads UserName and UserPswd back out of the stored body when the password is
// refused, so these two keys must match the ones used there.
QString httpCmdMgr::login(const QString& clientVer, const QString& language, const QString& userName,
                          const QString& userPswd, const QString& oemKey, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("Language"), language);
    values.insert(QStringLiteral("UserName"), userName);
    values.insert(QStringLiteral("UserPswd"), userPswd);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdLogin, values, cookie);
}

// Shares its result signals with startMeet2; they carry no request id, so a caller using both
// tells them apart by the cookie.
QString httpCmdMgr::startMeet(const QString& clientVer, const QString& userName, const QString& userPswd,
                              int meetID, const QString& meetPswd, const QString& oemKey,
                              const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("UserName"), userName);
    values.insert(QStringLiteral("UserPswd"), userPswd);
    values.insert(QStringLiteral("MeetID"), meetID);
    values.insert(QStringLiteral("MeetPswd"), meetPswd);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdStartMeet, values, cookie);
}

// Identifies the meeting by id and key and the participant by member type and id, where startMeet
// sends an account's name and password.
QString httpCmdMgr::startMeet2(const QString& clientVer, int meetID, const QString& meetKey,
                               const QString& meetPswd, int memberType, int memberID, const QString& nickName,
                               const QString& oemKey, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("MeetID"), meetID);
    values.insert(QStringLiteral("MeetKey"), meetKey);
    values.insert(QStringLiteral("MeetPswd"), meetPswd);
    values.insert(QStringLiteral("MemberType"), memberType);
    values.insert(QStringLiteral("MemberID"), memberID);
    values.insert(QStringLiteral("NickName"), nickName);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdStartMeet2, values, cookie);
}

// The fields are passed on unchecked; IsRegular and the other int flags travel as numbers.
QString httpCmdMgr::createNetMeet(const createNetMeetReq& req, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), req.ClientVer);
    values.insert(QStringLiteral("UserName"), req.UserName);
    values.insert(QStringLiteral("UserPswd"), req.UserPswd);
    values.insert(QStringLiteral("MeetSubject"), req.MeetSubject);
    values.insert(QStringLiteral("IsRegular"), req.IsRegular);
    values.insert(QStringLiteral("MeetPswd"), req.MeetPswd);
    values.insert(QStringLiteral("OEMKey"), req.OEMKey);
    return submitCommand(CmdCreateNetMeet, values, cookie);
}

QString httpCmdMgr::createPstnMeet(const createPstnMeetReq& req, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), req.ClientVer);
    values.insert(QStringLiteral("UserName"), req.UserName);
    values.insert(QStringLiteral("UserPswd"), req.UserPswd);
    values.insert(QStringLiteral("MeetSubject"), req.MeetSubject);
    values.insert(QStringLiteral("HostTelephone"), req.HostTelephone);
    values.insert(QStringLiteral("AutoAcceptVoice"), req.AutoAcceptVoice);
    values.insert(QStringLiteral("SendMsgCallFailure"), req.SendMsgCallFailure);
    values.insert(QStringLiteral("AutoAllowSpeak"), req.AutoAllowSpeak);
    values.insert(QStringLiteral("OEMKey"), req.OEMKey);
    return submitCommand(CmdCreatePstnMeet, values, cookie);
}

QString httpCmdMgr::getMeetPswd(const meetPswdReq& req, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), req.ClientVer);
    values.insert(QStringLiteral("UserName"), req.UserName);
    values.insert(QStringLiteral("UserPswd"), req.UserPswd);
    values.insert(QStringLiteral("OEMKey"), req.OEMKey);
    return submitCommand(CmdGetMeetPswd, values, cookie);
}

// The invitations come back in the reply's MeetList, read the same way as the list of a login.
QString httpCmdMgr::getBridgeInvite(const QString& clientVer, const QString& userName,
                                    const QString& userPswd, const QString& oemKey, const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("UserName"), userName);
    values.insert(QStringLiteral("UserPswd"), userPswd);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    return submitCommand(CmdGetBridgeInvite, values, cookie);
}

// The outcome is a single bool signal, so a failed handshake reaches the caller without a reason
// text.
QString httpCmdMgr::bridgeHandShake(const QString& clientVer, const QString& userName,
                                    const QString& userPswd, const QString& oemKey, int status, int meetID,
                                    const QVariant& cookie)
{
    QVariantMap values;
    values.insert(QStringLiteral("ClientVer"), clientVer);
    values.insert(QStringLiteral("UserName"), userName);
    values.insert(QStringLiteral("UserPswd"), userPswd);
    values.insert(QStringLiteral("OEMKey"), oemKey);
    values.insert(QStringLiteral("Status"), status);
    values.insert(QStringLiteral("MeetID"), meetID);
    return submitCommand(CmdBridgeHandShake, values, cookie);
}

// Takes the values by copy because it adds the RequestId. The same id goes into the body, the
// pending entry and the return value; the cookie stays in the entry and is not sent.
QString httpCmdMgr::submitCommand(int type, QVariantMap values, const QVariant& cookie)
{
    HttpCmd cmd;
    cmd.type = type;
    cmd.reqID = makeRequestId();
    values.insert(QStringLiteral("RequestId"), cmd.reqID);
    cmd.path = cmdPath(type);
    cmd.body = CoverJsonToString(values);
    cmd.cookie = cookie;
    submit(cmd);
    return cmd.reqID;
}

// The list holds both waiting and sent commands. Three commands submitted during a selection stay
// unsent in that order until slot_selectFinished sends them.
void httpCmdMgr::submit(const HttpCmd& cmd)
{
    m_pending.append(cmd);
    if (m_link) {
        // One call is enough: slot_selectFinished has sent the earlier ones, which leaves the new
        // command as the first unsent entry.
        sendNext();
        return;
    }
    zlog::MainLogin.write(LogDetail, "httpCmd buffered, reqID:%s!", cmd.reqID.toUtf8().constData());
    // Does nothing when a selection is already running, so buffering several commands starts one
    // selection.
    selectServer();
}

// Posts the oldest unsent command and returns true, or false when there is no link or nothing
// left; the loop in slot_selectFinished ends on that false.
bool httpCmdMgr::sendNext()
{
    if (!m_link)
        return false;
    // A reference, not a copy, since the sent flag has to change in the list. A sent entry stays
    // there until its answer needs the type and cookie.
    for (HttpCmd& cmd : m_pending) {
        if (cmd.sent)
            continue;
        // Logs the body's length instead of its content, which can hold UserPswd.
        zlog::MainLogin.write(LogDetail, "[link:%d] cmdType:%s, datLen:%d, reqID:%s", m_link->linkIndex(),
                              cmd.path.toUtf8().constData(), static_cast<int>(cmd.body.size()),
                              cmd.reqID.toUtf8().constData());
        // Marked before posting, so a nested sendNext could not post the same command twice.
        cmd.sent = true;
        m_link->postRequest(cmd.reqID, cmd.path, cmd.body);
        return true;
    }
    return false;
}

// May be called at any time: an existing link or a running selection makes it return.
void httpCmdMgr::selectServer()
{
    if (m_link || m_selector.isSelecting())
        return;
    abortLink();
    m_selector.startSelect(portalEnvironment()->serverList());
}

// With A sent and B still waiting, A fails as cancelled while B stays in the list and goes out
// over the next link.
void httpCmdMgr::reselectServer()
{
    abortLink();
    // Commands sent over the dropped link would never hear back: fail them now.
    QStringList orphaned;
    for (const HttpCmd& cmd : m_pending) {
        if (cmd.sent)
            orphaned.append(cmd.reqID);
    }
    // Works on collected ids because slot_httpEx removes entries from m_pending, which would upset
    // a loop over the list itself.
    for (const QString& reqID : orphaned)
        slot_httpEx(reqID, ERROR_WINHTTP_OPERATION_CANCELLED);
    // A receiver of those failures may have submitted a command and so started the selection
    // already; the guard in selectServer then returns.
    selectServer();
}

// Ends a running selection and deletes the link, which also ends its signal connections. The null
// pointer is what submit and selectServer test for.
void httpCmdMgr::abortLink()
{
    m_selector.abortSelect();
    delete m_link;
    m_link = nullptr;
}

void httpCmdMgr::failAll(const HttpFailure& failure)
{
    // Only the commands pending now: a page that resubmits from its failure slot
    // must not keep this loop going.
    QStringList reqIDs;
    for (const HttpCmd& cmd : m_pending)
        reqIDs.append(cmd.reqID);
    // An id that a receiver cancelled meanwhile is no longer found and is skipped by failCommand.
    for (const QString& reqID : reqIDs)
        failCommand(reqID, failure);
}

// A null pLink means that the selection failed. Otherwise this object takes the link over, and
// abortLink deletes it later.
void httpCmdMgr::slot_selectFinished(httpLink* pLink)
{
    if (pLink) {
        m_link = pLink;
        // Connected before the first request is posted, so that no answer can be lost.
        connect(m_link, &httpLink::s_httpRsp, this, &httpCmdMgr::slot_httpRsp);
        connect(m_link, &httpLink::s_httpEx, this, &httpCmdMgr::slot_httpEx);
        // Each call posts one command, so the loop empties the backlog in submission order.
        while (sendNext()) {
        }
        return;
    }
    abortLink();
    // The link is gone by now, so a command resubmitted from a failure slot starts a new selection
    // through submit.
    failAll(m_selector.lastFailure());
}

void httpCmdMgr::cancelAllCmds()
{
    zlog::MainLogin.write(LogDetail, "cancel all http cmd!");
    // The id passed is a reference into the entry being removed, so cancel must not use it after
    // removeAt.
    while (!m_pending.isEmpty())
        cancel(m_pending.first().reqID);
}

// A request already posted is not recalled; its answer later finds no entry and is dropped. An
// unknown id is ignored.
void httpCmdMgr::cancel(const QString& reqID)
{
    zlog::MainLogin.write(LogDetail, "cancel httpCmd reqID:%s!", reqID.toUtf8().constData());
    const int index = findPending(reqID);
    if (index >= 0)
        m_pending.removeAt(index);
}

// The index holds only until the list next changes, so it must not be kept across an emitted
// signal.
int httpCmdMgr::findPending(const QString& reqID) const
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).reqID == reqID)
            return i;
    }
    return -1;
}

void httpCmdMgr::removePending(const QString& reqID)
{
    // Looked up again: the signal's receivers may have changed the list.
    const int index = findPending(reqID);
    if (index >= 0)
        m_pending.removeAt(index);
}
