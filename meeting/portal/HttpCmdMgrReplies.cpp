// The answer side of the portal client: matching answers to commands, judging them,
// reading the reply records and the failure texts the pages show.
#include "meeting/portal/HttpCmdMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/TextHelpers.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// The portal's reply code for a wrong account password; for a login it triggers
// s_loginPasswordRefused besides the ordinary failure.
const int kPasswordRefused = 3;
// slot_httpRsp catches this code before its failure branch, so it becomes a request for the
// password and not a failure text.
const int kNeedPassword = 4;

// Asked for anew on each use, so the texts follow the word the environment currently gives.
QString meetingWord()
{
    return portalEnvironment()->meetingText();
}

// A missing key yields an invalid QVariant, which converts to 0 or an empty string; such gaps are
// not reported.
httpCmdMgr::MeetInfo readMeetInfo(const QVariantMap& map)
{
    httpCmdMgr::MeetInfo info;
    info.ID = map.value(QStringLiteral("ID")).toInt();
    info.StartTime = map.value(QStringLiteral("StartTime")).toInt();
    info.NeedPswd = map.value(QStringLiteral("NeedPswd")).toInt();
    info.Pswd = map.value(QStringLiteral("Pswd")).toString();
    info.MeetStatus = map.value(QStringLiteral("MeetStatus")).toInt();
    info.Subject = map.value(QStringLiteral("Subject")).toString();
    info.HostName = map.value(QStringLiteral("HostName")).toString();
    info.Size = map.value(QStringLiteral("Size")).toInt();
    info.MemberCount = map.value(QStringLiteral("MemberCount")).toInt();
    return info;
}

// A missing or null MeetList gives an empty list, not an error.
QList<httpCmdMgr::MeetInfo> readMeetList(const QVariantMap& reply)
{
    QList<httpCmdMgr::MeetInfo> list;
    const QVariant value = reply.value(QStringLiteral("MeetList"));
    if (!value.isValid() || value.isNull())
        return list;
    const QVariantList items = value.toList();
    // An item that is no object still adds an entry, with all fields at 0 or empty, because toMap
    // then returns an empty map.
    for (const QVariant& item : items)
        list.append(readMeetInfo(item.toMap()));
    return list;
}

// Serves both login and history replies. Without AccountInfo the account fields keep their
// defaults, such as MemberID 0; a login is checked with hasAccountInfo beforehand.
httpCmdMgr::LoginResp readLoginResp(const QVariantMap& reply)
{
    httpCmdMgr::LoginResp resp;
    resp.MeetList = readMeetList(reply);
    const QVariant account = reply.value(QStringLiteral("AccountInfo"));
    if (account.isValid() && !account.isNull()) {
        const QVariantMap map = account.toMap();
        resp.MemberID = map.value(QStringLiteral("MemberID")).toInt();
        resp.MemberType = map.value(QStringLiteral("MemberType")).toInt();
        resp.NickName = map.value(QStringLiteral("NickName")).toString();
        resp.Role = map.value(QStringLiteral("Role")).toInt();
        resp.PhoneNumber = map.value(QStringLiteral("PhoneNumber")).toString();
    }
    return resp;
}

// The bytes must outlive the pointer taken from them: constData() on the returned temporary is
// valid until the end of the full expression, which covers a log call but not a stored pointer.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// Stricter than the test in readLoginResp: a string or a list under this key is refused too. An
// empty object passes.
bool hasAccountInfo(const QVariantMap& reply)
{
    const QVariant account = reply.value(QStringLiteral("AccountInfo"));
    return account.typeId() == QMetaType::QVariantMap;
}

// The resolver's numbers for a name it could not resolve.
bool isNameFailure(DWORD code)
{
    return code == ERROR_WINHTTP_NAME_NOT_RESOLVED || (code >= 11001 && code <= 11004);
}

// The server's certificate was refused: self-signed, of another name, expired, revoked.
bool isCertificateFailure(DWORD code)
{
    // ERROR_WINHTTP_SECURE_CHANNEL_ERROR is absent from the list because failureReason tests for
    // it separately and gives it a different text.
    switch (code) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case 12037: // SECURE_CERT_DATE_INVALID
    case 12038: // SECURE_CERT_CN_INVALID
    case 12057: // SECURE_CERT_REV_FAILED
    case 12169: // SECURE_INVALID_CERT
    case 12170: // SECURE_CERT_REVOKED
    case 12179: // SECURE_CERT_WRONG_USAGE
        return true;
    default:
        return false;
    }
}

} // namespace

// Affects the log level and not the signal. Codes without a case here, new ones included, count as
// errors.
bool isSeriousReplyCode(int code)
{
    switch (code) {
    case 2:
    case 3:
    case 9:
    case 11:
    case 12:
    case 14:
    case 15:
    case 21:
    case 22:
        return false;
    default:
        return true;
    }
}

// The text becomes the bracketed reason in makeFailedSignal: code 2 to a login reads "Login
// failed! (The account does not exist)".
QString httpCmdMgr::replyCodeText(int code)
{
    switch (code) {
    case 0:
        return tr("Successful response");
    case 1:
        return tr("The client version is no longer supported");
    case 2:
        return tr("The account does not exist");
    case 3:
        return tr("The user password is incorrect");
    case 4:
        return tr("%1 password is incorrect").arg(meetingWord());
    case 5:
        return tr("Unknow err");
    case 6:
        return tr("%1 does not exist").arg(meetingWord());
    case 7:
        return tr("Failed start %1 service").arg(meetingWord());
    case 11:
        return tr("Do not have permission to create %1!").arg(meetingWord());
    case 12:
        return tr("Haven't top-up enterprise can not create fixed the %1!").arg(meetingWord());
    case 13:
        return tr("Exceed the amount of enterprise fixed %1, not allow to create again!").arg(meetingWord());
    case 14:
        return tr("%1 link error!").arg(meetingWord());
    case 15:
        return tr("Nickname cannot be empty!");
    case 16:
        return tr("The failed attempt to join %1!").arg(meetingWord());
    case 17:
        return tr("The %1 did not start.").arg(meetingWord());
    case 18:
        return tr("The %1 has ended.").arg(meetingWord());
    case 19:
        return tr("Invalid %1 number.").arg(meetingWord());
    case 21:
        return tr("This account can not be used in this product.");
    case 22:
        return tr("Only registered users can enter this %1, please log in first.").arg(meetingWord());
    case 23:
        return tr("You did not have permission!");
    default:
        // Reached by numbers without a case: 8 gives "Unknow error:8".
        return tr("Unknow error:%1").arg(code);
    }
}

// The order of the tests matters, since several can match one failure. The HTTP status is judged
// first and the WinHTTP error only when the status is 0; within each part the more specific causes
// come before the general ones.
QString httpCmdMgr::failureReason(const HttpFailure& failure)
{
    const bool viaProxy = !failure.proxy.isEmpty();
    // Must precede the tunnel test, or a proxy that wants a login would be reported as one that
    // refuses the tunnel.
    if (failure.status == 407)
        return viaProxy ? tr("The proxy %1 requires authentication. Enter its user name and password in "
                             "Advanced Settings.")
                              .arg(failure.proxy)
                        : tr("The proxy requires authentication. Enter its user name and password in "
                             "Advanced Settings.");
    // Through a proxy, 502 to 504 are put down to the proxy not reaching the server. Without one,
    // the same codes fall through to the server text below: 503 then reads "failed to answer (HTTP
    // 503)".
    if (viaProxy && failure.status >= 502 && failure.status <= 504)
        return tr("The proxy %1 cannot reach the server %2. Check the server in Advanced Settings.")
            .arg(failure.proxy, failure.server);
    // Takes the refusals left over by the two tests above, for example a 403 to CONNECT. The names
    // fill %1 and %2 together, then the status fills %3.
    if (viaProxy && !failure.refusedTunnel.isEmpty())
        return tr("The proxy %1 refused the tunnel to %2 (status %3). The proxy's CONNECT rules must allow "
                  "that port; check the proxy in Advanced Settings.")
            .arg(failure.proxy, failure.refusedTunnel)
            .arg(failure.status);
    if (failure.status >= 500 && !failure.server.isEmpty())
        return tr("The server %1 failed to answer (HTTP %2). Try again later, or tell the server's operator.")
            .arg(failure.server)
            .arg(failure.status);
    // Catches the remaining statuses, such as 404, or a 500 when no server name is known. Past
    // this line the status is 0.
    if (failure.status != 0)
        return tr("err code:%1").arg(failure.status);
    const QString name = QLatin1String(winHttpErrorName(failure.error));
    // With neither a server nor a proxy to name, the error's symbolic name is all that can be
    // shown.
    if (failure.server.isEmpty() && !viaProxy)
        return tr("Network is unavailable:%1").arg(name);
    // With a proxy in use, the client resolves the proxy's name and leaves the server's to the
    // proxy, so the proxy is the one to blame.
    if (isNameFailure(failure.error))
        return viaProxy
                   ? tr("The name of the proxy %1 cannot be resolved. Check the proxy in Advanced Settings.")
                         .arg(failure.proxy)
                   : tr("The name of the server %1 cannot be resolved. Check the server in Advanced "
                        "Settings.")
                         .arg(failure.server);
    // As with names, the connection that was refused is the one to the proxy when there is one.
    if (failure.error == ERROR_WINHTTP_CANNOT_CONNECT)
        return viaProxy ? tr("The proxy %1 does not accept connections. Check the proxy in Advanced "
                             "Settings.")
                              .arg(failure.proxy)
                        : tr("The server %1 does not accept connections. Check the server in Advanced "
                             "Settings.")
                              .arg(failure.server);
    // Names the server even behind a proxy, because the certificate seen through a tunnel is the
    // server's. Without a server name the failure drops to the general text at the end.
    if (!failure.server.isEmpty() && isCertificateFailure(failure.error))
        return tr("The certificate of %1 is not trusted. Check the server in Advanced Settings.")
            .arg(failure.server);
    if (!failure.server.isEmpty() && failure.error == ERROR_WINHTTP_SECURE_CHANNEL_ERROR)
        return tr("%1 does not answer https. Check the server in Advanced Settings.").arg(failure.server);
    if (failure.error == ERROR_WINHTTP_TIMEOUT)
        return viaProxy ? tr("No answer came through the proxy %1 in time. Check the proxy in Advanced "
                             "Settings.")
                              .arg(failure.proxy)
                        : tr("The server %1 did not answer in time. Check the network, and the server in "
                             "Advanced Settings.")
                              .arg(failure.server);
    // Takes the errors without a text of their own, among them ERROR_WINHTTP_OPERATION_CANCELLED,
    // which reselectServer hands out.
    return tr("Network is unavailable:%1").arg(name);
}

// On false, rspCode and rspDesc are left as the caller set them, while value has already been
// overwritten.
bool httpCmdMgr::parseReply(const QByteArray& content, int& rspCode, QString& rspDesc, QVariant& value)
{
    value = CoverStringToJson(content);
    if (!value.isValid() || value.isNull())
        return false;
    const QVariantMap map = value.toMap();
    // A missing RspCode reads as 0, the number slot_httpRsp takes for success.
    rspCode = map.value(QStringLiteral("RspCode")).toInt();
    rspDesc = map.value(QStringLiteral("RspDesc")).toString();
    return true;
}

// Judges an answer in stages: known id, HTTP status 200, readable JSON, then the portal's own
// reply code. The entry is removed after the signals, so receivers still see the command counted
// as pending.
void httpCmdMgr::slot_httpRsp(QString reqID, DWORD rspCode, QByteArray content)
{
    const int index = findPending(reqID);
    // Normal for a command that was cancelled, or failed by reselectServer, before its answer
    // came.
    if (index < 0) {
        zlog::MainLogin.write(LogDetail, "slot_httpRsp, but not found cmd, reqID:%s!",
                              utf8(reqID).constData());
        return;
    }
    // A copy, because a receiver may submit or cancel and so change the list while the type, body
    // and cookie are still needed.
    const HttpCmd cmd = m_pending.at(index);
    const QByteArray path = utf8(cmd.path);
    const QByteArray id = utf8(reqID);
    // Other success codes fail too: a 204 ends as "err code:204".
    if (rspCode != 200) {
        zlog::MainLogin.write(LogWarning, "httpRsp:%d, cmdType:%s, reqID:%s", static_cast<int>(rspCode),
                              path.constData(), id.constData());
        // Error 0 with the status set makes failureReason choose its text by status.
        makeFailedSignal(cmd.type, failureReason(HttpFailure::ofLink(m_link, 0, rspCode)), cmd.cookie);
        removePending(reqID);
        return;
    }
    int code = 0;
    QString desc;
    QVariant value;
    if (!parseReply(content, code, desc, value)) {
        // The content may carry meeting parameters or passwords, so it passes through
        // redactPortalSecrets before it is logged.
        zlog::MainLogin.write(LogError, "http invalid response data, cmdType:%s, reqID:%s! (%s)",
                              path.constData(), id.constData(), redactPortalSecrets(content).constData());
        makeFailedSignal(cmd.type, tr("Invalid response data"), cmd.cookie);
    } else if (code == 0) {
        // emitSuccess has emitted nothing when it returns false, so the failure signal below does
        // not contradict an earlier success.
        if (!emitSuccess(cmd, value)) {
            zlog::MainLogin.write(LogError, "http invalid response data, cmdType:%s, reqID:%s! (%s)",
                                  path.constData(), id.constData(), redactPortalSecrets(content).constData());
            makeFailedSignal(cmd.type, tr("Invalid response data"), cmd.cookie);
        }
    } else if (code == kNeedPassword) {
        // A start asks its own sender for the password: it is re-sent as a start, never
        // turned into a link join with whatever the link fields hold.
        if (cmd.type == CmdStartMeet || cmd.type == CmdStartMeet2)
            emit s_startNeedPSWD(cmd.cookie);
        else
            emit s_linkJoinNeedPSWD(cmd.cookie);
    } else {
        // The portal's own RspDesc goes to the log; the user sees the translated text of
        // replyCodeText instead.
        zlog::MainLogin.write(isSeriousReplyCode(code) ? LogError : LogWarning,
                              "svr rsp err! (RspCode:%d, RspDesc:%s, cmdType:%s, reqID:%s)", code,
                              utf8(desc).constData(), path.constData(), id.constData());
        // The credentials come from the body kept with the command, under the keys login() wrote.
        // The ordinary failure signal still follows below.
        if (cmd.type == CmdLogin && code == kPasswordRefused) {
            // Named as the login sent them: another login may have started since.
            const QVariantMap sent = CoverStringToJson(cmd.body).toMap();
            emit s_loginPasswordRefused(sent.value(QStringLiteral("UserName")).toString(),
                                        sent.value(QStringLiteral("UserPswd")).toString(), cmd.cookie);
        }
        makeFailedSignal(cmd.type, replyCodeText(code), cmd.cookie);
    }
    // Removes by id, since the index found at the start may be stale once receivers have run.
    removePending(reqID);
}

// Handles requests that ended without an HTTP answer, hence status 0. reselectServer also calls it
// directly, after the link was deleted, so m_link can be null here.
void httpCmdMgr::slot_httpEx(QString reqID, DWORD hRsult)
{
    failCommand(reqID, HttpFailure::ofLink(m_link, hRsult, 0));
}

// The common end for transport errors and for failed selections, which arrive through failAll. An
// id no longer pending is logged and ignored, so a command cancelled by another receiver gets no
// signal.
void httpCmdMgr::failCommand(const QString& reqID, const HttpFailure& failure)
{
    const int index = findPending(reqID);
    if (index < 0) {
        zlog::MainLogin.write(LogDetail, "httpEx, not found cmd, reqID:%s!", utf8(reqID).constData());
        return;
    }
    // Copied for the same reason as in slot_httpRsp: the failure slot may change the list.
    const HttpCmd cmd = m_pending.at(index);
    const DWORD code = failure.error;
    // slot_httpEx passes status 0, so there the error code alone sets the level; a failure that
    // carries an HTTP status is logged as an error.
    zlog::MainLogin.write(failure.status != 0 || isUnexpectedHttpError(code) ? LogError : LogWarning,
                          "httpEx, hResult:0x%x(%s), cmdType:%s, reqID:%s", code, winHttpErrorName(code),
                          utf8(cmd.path).constData(), utf8(reqID).constData());
    makeFailedSignal(cmd.type, failureReason(failure), cmd.cookie);
    removePending(reqID);
}

// Emits the success signal belonging to the command type. Only a login without its account record
// returns false; fields missing from other replies reach the receiver as empty strings or lists.
bool httpCmdMgr::emitSuccess(const HttpCmd& cmd, const QVariant& value)
{
    const QVariantMap reply = value.toMap();
    const QByteArray id = utf8(cmd.reqID);
    // The parameter blob opens the meeting: the log gets its redacted form only.
    const QByteArray blob = redactSecret(utf8(reply.value(QStringLiteral("ZTMTStr")).toString()));
    switch (cmd.type) {
    case CmdLogin: {
        // Who logged in decides what the pages offer: a reply without it is no login.
        if (!hasAccountInfo(reply))
            return false;
        const LoginResp resp = readLoginResp(reply);
        zlog::MainLogin.write(LogDetail, "login success, meetListSize:%d, reqID:%s",
                              static_cast<int>(resp.MeetList.size()), id.constData());
        emit s_loginRsp(resp, cmd.cookie);
        break;
    }
    // Uses the login's record but does not insist on AccountInfo, so receivers may get MemberID 0
    // here.
    case CmdHistory: {
        const LoginResp resp = readLoginResp(reply);
        zlog::MainLogin.write(LogDetail, "get history meeting success, meetListSize:%d, reqID:%s",
                              static_cast<int>(resp.MeetList.size()), id.constData());
        emit s_historyRsp(resp, cmd.cookie);
        break;
    }
    case CmdLinkJoin: {
        startResponse resp;
        // The receiver gets the full string, while the log line below prints the redacted blob.
        resp.ZTMTStr = reply.value(QStringLiteral("ZTMTStr")).toString();
        zlog::MainLogin.write(LogDetail, "Join the meeting success, reqID:%s, ZTMTStr:%s", id.constData(),
                              blob.constData());
        emit s_linkJoinRsp(resp, cmd.cookie);
        break;
    }
    // Both start commands end in one signal, just as their failures and password requests do.
    case CmdStartMeet:
    case CmdStartMeet2: {
        startResponse resp;
        resp.ZTMTStr = reply.value(QStringLiteral("ZTMTStr")).toString();
        zlog::MainLogin.write(LogDetail, "startMeet success, reqID:%s, ZTMTStr:%s", id.constData(),
                              blob.constData());
        emit s_startRsp(resp, cmd.cookie);
        break;
    }
    case CmdCreateNetMeet: {
        createMeetRsp resp;
        resp.ZTMTStr = reply.value(QStringLiteral("ZTMTStr")).toString();
        zlog::MainLogin.write(LogDetail, "create duzAzuderi success, reqID:%s, ZTMTStr:%s", id.constData(),
                              blob.constData());
        emit s_cNetMeetRsp(resp, cmd.cookie);
        break;
    }
    case CmdCreatePstnMeet: {
        createMeetRsp resp;
        resp.ZTMTStr = reply.value(QStringLiteral("ZTMTStr")).toString();
        zlog::MainLogin.write(LogDetail, "create pstnMeeting success, reqID:%s, ZTMTStr:%s", id.constData(),
                              blob.constData());
        emit s_cPstnMeetRsp(resp, cmd.cookie);
        break;
    }
    case CmdGetMeetPswd: {
        meetPswdRsp resp;
        resp.MeetPswd = reply.value(QStringLiteral("MeetPswd")).toString();
        // The password itself is kept out of the log; the request id is enough to find the
        // command.
        zlog::MainLogin.write(LogDetail, "get MeetPswd success, reqID:%s", id.constData());
        emit s_getPswdRsp(resp, cmd.cookie);
        break;
    }
    case CmdGetBridgeInvite: {
        const QList<MeetInfo> meets = readMeetList(reply);
        zlog::MainLogin.write(LogDetail, "get BridgeInvite success, reqID:%s, meets:%d", id.constData(),
                              static_cast<int>(meets.size()));
        emit s_getBridgeInviteRsp(meets, cmd.cookie);
        break;
    }
    // Nothing in the reply is read: reply code 0 is the whole result.
    case CmdBridgeHandShake:
        emit s_bridgeHandShakeRslt(true, cmd.cookie);
        break;
    // An unlisted type emits nothing and still returns true, so its sender would hear nothing. A
    // new CmdType needs a case here and in makeFailedSignal.
    default:
        break;
    }
    return true;
}

// Wraps the reason in the sentence for the command and emits its failure signal. With the word
// "meeting", a link join answered by HTTP 404 reads "Join the meeting failed! (err code:404)".
void httpCmdMgr::makeFailedSignal(int type, const QString& reason, const QVariant& cookie)
{
    const QString meeting = meetingWord();
    switch (type) {
    case CmdLogin:
        emit s_loginFailed(tr("Login failed! (%1)").arg(reason), cookie);
        break;
    case CmdHistory:
        // The two-argument arg() fills both places in one pass, so a percent sign followed by a
        // digit inside the reason is not taken for a placeholder.
        emit s_historyFailed(tr("Get history %1 failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdLinkJoin:
        emit s_linkJoinFailed(tr("Join the %1 failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdStartMeet:
    case CmdStartMeet2:
        emit s_startFailed(tr("Enter %1 failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdCreateNetMeet:
        emit s_cNetMeetFailed(tr("Create net %1 failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdCreatePstnMeet:
        emit s_cPstnMeetFailed(tr("Create pstn %1 failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdGetMeetPswd:
        emit s_getPswdFailed(tr("Get %1 Pswd failed! (%2)").arg(meeting, reason), cookie);
        break;
    case CmdGetBridgeInvite:
        emit s_getBridgeInviteFailed(tr("Get %1 invitation information failed! (%2)").arg(meeting, reason),
                                     cookie);
        break;
    case CmdBridgeHandShake:
        // The signal has no text parameter, so the reason is not passed on.
        emit s_bridgeHandShakeRslt(false, cookie);
        break;
    default:
        break;
    }
}
