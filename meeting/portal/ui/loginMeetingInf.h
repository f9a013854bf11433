// The meeting list page after a portal login: the account's meetings, start, create,
// account management, and the bridge terminal's polling for invitations.
#pragma once

#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/portal/ui/loginOperCell.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class PlaceLogger;
class loginTableWidget;

class loginMeetingInf : public QWidget {
    Q_OBJECT
  public:
    // language: the run's, as the portal's requests name it.
    loginMeetingInf(const QString& language, QWidget* parent);

    // Starts a new bridge round: polling at once when setting 1043 is set, else stopped.
    // Answers to the commands of an earlier round neither re-arm the timer nor enter a
    // meeting.
    void applyBridgeTimer();
    void setBusy(bool busy);

    loginTableWidget* table() const { return m_table; }
    QLabel* welcomeLabel() const { return m_welcome; }
    QToolButton* createNetButton() const { return m_cNet; }
    QToolButton* createPstnButton() const { return m_cPstn; }
    QToolButton* accountButton() const { return m_account; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* logoffButton() const { return m_logoff; }
    const QList<httpCmdMgr::MeetInfo>& meetings() const { return m_meetings; }
    const QTimer& bridgeTimer() const { return m_bridgeTimer; }

    // Ticks of the bridge timer that found a meeting run, over the whole process.
    static int bridgeTickCount();
    // Whether a tick with this count (already raised) sends the handshake.
    static bool handshakeOnTick(int count) { return count % 3 != 0; }

  signals:
    void s_logout();
    void s_enterMeet(const QString& ztmtStr);

  public slots:
    void slot_refresh();
    void slot_goWebMeetMgr();
    void slot_setMeetList(const QList<httpCmdMgr::MeetInfo>& meetList);
    void slot_lableClicked(int meetId, loginOperCell::labelType type);
    void slot_cellDoubleClicked(int row, int column);
    void slot_startRsp(const httpCmdMgr::startResponse& rsp, const QVariant& cookie);
    void slot_startFailed(const QString& errDesc, const QVariant& cookie);
    void slot_startNeedPSWD(const QVariant& cookie);
    void slot_reFreshRsp(const httpCmdMgr::LoginResp& loginRsp, const QVariant& cookie);
    void slot_reFreshExe(const QString& errDesc, const QVariant& cookie);
    void slot_createNetMeet();
    void slot_createPstnMeet();
    void slot_cNetMeetRsp(const httpCmdMgr::createMeetRsp& createRsp, const QVariant& cookie);
    void slot_cNetMeetFailed(const QString& errDesc, const QVariant& cookie);
    void slot_cPstnMeetRsp(const httpCmdMgr::createMeetRsp& createRsp, const QVariant& cookie);
    void slot_cPstnMeetFailed(const QString& errDesc, const QVariant& cookie);
    void slot_time2HandShake();
    void slot_getBridgeInviteRsp(const QList<httpCmdMgr::MeetInfo>& meetList, const QVariant& cookie);
    void slot_getBridgeInviteFailed(const QString& errDesc, const QVariant& cookie);
    void slot_bridgeHandShakeRslt(bool bSuccess, const QVariant& cookie);

  private:
    QString m_language;
    // What the page's commands carry as their cookie, so an answer is judged by the
    // request it answers.
    struct Request {
        // The bridge round a bridge command or the bridge's own start belongs to; 0 for a
        // start the user made.
        int bridgeRound = 0;
        int meetId = 0;
        // Whether the start carried a password: asked once more, it was wrong.
        bool hadPswd = false;
    };
    static QVariant cookieOf(const Request& request);
    // False for a cookie that is not this page's (another page's command).
    static bool requestOf(const QVariant& cookie, Request& request);
    // The answer belongs to a bridge command of the round now running.
    bool isCurrentRound(const QVariant& cookie) const;

    // False (after telling the user) when the account may not create meetings.
    bool mayCreate();
    void startMeeting(int meetId);
    void sendStart(int meetId, const QString& meetPswd, int bridgeRound);
    const httpCmdMgr::MeetInfo* findMeeting(int meetId) const;

    loginTableWidget* m_table;
    QLabel* m_welcome;
    QPushButton* m_logoff;
    QToolButton* m_cNet;
    QToolButton* m_cPstn;
    QToolButton* m_account;
    QPushButton* m_refresh;
    QList<httpCmdMgr::MeetInfo> m_meetings;
    QTimer m_bridgeTimer;
    int m_bridgeRound = 0;
    PlaceLogger* m_places = nullptr;
};
