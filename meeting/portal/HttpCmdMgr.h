// The client of the web portal's JSON commands. Every operation returns the new
// command's request id at once; its outcome arrives later as exactly one of the
// command's signals, carrying the caller's cookie. The first command (and every
// command after a failed selection) selects a web server.
#pragma once

#include "meeting/portal/HttpLinkSelect.h"

#include <QList>
#include <QObject>
#include <QVariant>

class httpCmdMgr : public QObject {
    Q_OBJECT
  public:
    struct AccountInfo {
        int MemberID = 0;
        int MemberType = 0;
        QString NickName;
        int Role = 0;
        QString PhoneNumber;
    };
    struct MeetInfo {
        int ID = 0;
        int StartTime = 0;
        int NeedPswd = 0;
        QString Pswd;
        int MeetStatus = 0;
        QString Subject;
        QString HostName;
        int Size = 0;
        int MemberCount = 0;
    };
    struct LoginResp : AccountInfo {
        QList<MeetInfo> MeetList;
    };
    struct startResponse {
        QString ZTMTStr;
    };
    struct createMeetRsp {
        QString ZTMTStr;
    };
    struct meetPswdRsp {
        QString MeetPswd;
    };

    struct createNetMeetReq {
        QString ClientVer;
        QString UserName;
        QString UserPswd;
        QString MeetSubject;
        int IsRegular = 0;
        QString MeetPswd;
        QString OEMKey;
    };
    struct createPstnMeetReq {
        QString ClientVer;
        QString UserName;
        QString UserPswd;
        QString MeetSubject;
        QString HostTelephone;
        int AutoAcceptVoice = 0;
        int SendMsgCallFailure = 0;
        int AutoAllowSpeak = 0;
        QString OEMKey;
    };
    struct meetPswdReq {
        QString ClientVer;
        QString UserName;
        QString UserPswd;
        QString OEMKey;
    };
    // One remembered meeting of the history request.
    struct HistoryMeeting {
        int MeetID = 0;
        QString MeetKey;
    };

    struct HttpCmd {
        int type = 0;
        QString reqID;
        QString path;
        QByteArray body;
        QVariant cookie;
        bool sent = false;
    };

    enum CmdType {
        CmdHistory = 20,
        CmdLinkJoin = 21,
        CmdLogin = 22,
        CmdStartMeet = 23,
        CmdStartMeet2 = 24,
        CmdCreateNetMeet = 25,
        CmdCreatePstnMeet = 26,
        CmdGetMeetPswd = 27,
        CmdGetBridgeInvite = 28,
        CmdBridgeHandShake = 29,
    };

    // The process-wide client.
    static httpCmdMgr* instance();

    explicit httpCmdMgr(QObject* parent = nullptr);
    ~httpCmdMgr() override;

    QString getHistoryMeetings(const QString& clientVer, const QString& language,
                               const QList<HistoryMeeting>& historyMeetingList, const QString& oemKey,
                               const QVariant& cookie);
    QString joinByLink(const QString& confUrl, const QString& name, const QString& meetPswd,
                       const QString& oemKey, const QVariant& cookie);
    QString login(const QString& clientVer, const QString& language, const QString& userName,
                  const QString& userPswd, const QString& oemKey, const QVariant& cookie);
    QString startMeet(const QString& clientVer, const QString& userName, const QString& userPswd, int meetID,
                      const QString& meetPswd, const QString& oemKey, const QVariant& cookie);
    QString startMeet2(const QString& clientVer, int meetID, const QString& meetKey, const QString& meetPswd,
                       int memberType, int memberID, const QString& nickName, const QString& oemKey,
                       const QVariant& cookie);
    QString createNetMeet(const createNetMeetReq& req, const QVariant& cookie);
    QString createPstnMeet(const createPstnMeetReq& req, const QVariant& cookie);
    QString getMeetPswd(const meetPswdReq& req, const QVariant& cookie);
    QString getBridgeInvite(const QString& clientVer, const QString& userName, const QString& userPswd,
                            const QString& oemKey, const QVariant& cookie);
    QString bridgeHandShake(const QString& clientVer, const QString& userName, const QString& userPswd,
                            const QString& oemKey, int status, int meetID, const QVariant& cookie);

    // No signal follows for a cancelled command; a late answer is dropped.
    void cancelAllCmds();
    void cancel(const QString& reqID);
    // Drops the link (commands already sent over it fail as cancelled) and selects anew.
    void reselectServer();

    static QString cmdPath(int type);
    static QString replyCodeText(int code);
    // What the user reads in a failure text for a server that gave no usable answer:
    // the cause (a name that does not resolve, a server or proxy that refuses, a proxy
    // that wants a login, ...), naming the server or the proxy, and where to mend it.
    static QString failureReason(const HttpFailure& failure);
    // False when the content is no JSON.
    static bool parseReply(const QByteArray& content, int& rspCode, QString& rspDesc, QVariant& value);

    int pendingCount() const { return m_pending.size(); }
    bool hasLink() const { return m_link != nullptr; }

  signals:
    void s_loginRsp(httpCmdMgr::LoginResp loginRsp, QVariant cookie);
    void s_loginFailed(QString errDesc, QVariant cookie);
    // Reply code 3 to a login: the portal refused the password digest userPswd of the
    // account userName, as that login sent them (s_loginFailed follows).
    void s_loginPasswordRefused(QString userName, QString userPswd, QVariant cookie);
    void s_historyRsp(httpCmdMgr::LoginResp loginRsp, QVariant cookie);
    void s_historyFailed(QString errDesc, QVariant cookie);
    void s_linkJoinRsp(httpCmdMgr::startResponse joinRsp, QVariant cookie);
    void s_linkJoinFailed(QString errDesc, QVariant cookie);
    void s_linkJoinNeedPSWD(QVariant cookie);
    void s_startRsp(httpCmdMgr::startResponse startRsp, QVariant cookie);
    void s_startFailed(QString errDesc, QVariant cookie);
    // Reply code 4 to startMeet or startMeet2: the meeting needs its password.
    void s_startNeedPSWD(QVariant cookie);
    void s_cNetMeetRsp(httpCmdMgr::createMeetRsp createRsp, QVariant cookie);
    void s_cNetMeetFailed(QString errDesc, QVariant cookie);
    void s_cPstnMeetRsp(httpCmdMgr::createMeetRsp createRsp, QVariant cookie);
    void s_cPstnMeetFailed(QString errDesc, QVariant cookie);
    void s_getPswdRsp(httpCmdMgr::meetPswdRsp getPswdRsp, QVariant cookie);
    void s_getPswdFailed(QString errDesc, QVariant cookie);
    void s_getBridgeInviteRsp(QList<httpCmdMgr::MeetInfo> meetList, QVariant cookie);
    void s_getBridgeInviteFailed(QString errDesc, QVariant cookie);
    void s_bridgeHandShakeRslt(bool bSuccess, QVariant cookie);

  public slots:
    void slot_selectFinished(httpLink* pLink);
    void slot_httpRsp(QString reqID, DWORD rspCode, QByteArray content);
    void slot_httpEx(QString reqID, DWORD hRsult);

  private:
    QString submitCommand(int type, QVariantMap values, const QVariant& cookie);
    void submit(const HttpCmd& cmd);
    bool sendNext();
    void selectServer();
    void abortLink();
    void failAll(const HttpFailure& failure);
    void failCommand(const QString& reqID, const HttpFailure& failure);
    int findPending(const QString& reqID) const;
    void removePending(const QString& reqID);
    // False when the reply lacks what the command's success needs.
    bool emitSuccess(const HttpCmd& cmd, const QVariant& value);
    void makeFailedSignal(int type, const QString& reason, const QVariant& cookie);

    httpLink* m_link = nullptr;
    httpLinkSelect m_selector;
    QList<HttpCmd> m_pending;
};

// True when a failing portal reply code is logged as an error, false as a warning.
bool isSeriousReplyCode(int code);

Q_DECLARE_METATYPE(httpCmdMgr::LoginResp)
Q_DECLARE_METATYPE(httpCmdMgr::startResponse)
Q_DECLARE_METATYPE(httpCmdMgr::createMeetRsp)
Q_DECLARE_METATYPE(httpCmdMgr::meetPswdRsp)
Q_DECLARE_METATYPE(httpCmdMgr::MeetInfo)
