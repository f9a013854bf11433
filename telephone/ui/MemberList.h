// The participant list: the telephone participants of the meeting in the participant
// table, kept in step with the member module (refilled at every login, a row per
// telephone member who enters, gone when it leaves), a line in the status bar for each
// event, and the host's actions on a participant (microphone, nickname, telephone host,
// hang up, invite out) from the row buttons and the context menu. The actions are
// offered whatever the own role; the server refuses what the role does not allow.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QSet>
#include <string>

#include <ice/Control/ConferenceMember.h>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class ZTMsgBox;

namespace telcon {

class MemberTableWidget;

class MemberList : public QFrame {
    Q_OBJECT
  public:
    enum Action {
        ActCancelMute,
        ActApproveSpeak,
        ActPhoneMute,
        ActRejectSpeak,
        ActNickname,
        ActSetHost,
        ActHangUp,
        ActInviteOut,
        ActionCount
    };

    explicit MemberList(QWidget* parent = nullptr);

    int rowCount() const;
    void refreshContactInfo();
    bool takePendingKickout(short termID);

    MemberTableWidget* table() const { return m_table; }
    QLabel* title() const { return m_title; }
    QAction* action(Action which) const { return m_actions[which]; }
    void createListMenu(QMenu* menu, short termID);
    bool isDropped() const { return m_dropped; }
    // The balance pop-up's rich text for a member hung up for lack of balance.
    static QString balanceHangUpHtml(const QString& who, const QString& rechargeHost);
    // Microphone tip boxes shown in this run (at most one).
    static int micTipShownCount();

  signals:
    void s_entranceToneSign();

  public slots:
    void initFinishSlot();
    void systemDroppedSlot();
    // The member module is about to free its records (a new login): the rows that
    // point at them go first and come back with the login's refill.
    void membersClearedSlot();
    void enteredSlot(short terminalId, bool);
    void leftSlot(short operaterId, const Conference::Member& member, const std::string& reason);
    void actorChangedSlot(short terminalId, char oldActor, char newActor);
    void nicknameChangedSlot(short operID, short terminalId, const std::string& oldName);
    void audioStatusSlot(short operId, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                         bool bMuteAll);
    void allAudioCloseSlot(short operId);
    void setHostFailSlot(short termID, bool bPassword);
    void setNicknameFailSlot(short termID);
    void kickoutFailSlot(short termId);
    void slot_serverNotifyUpdate(int id);
    void slost_inputEnergyUpdate(short id, int oldLevel, int newLevel);
    void slot_audioClicked(short termID);
    void slot_hungupClicked(short termID);
    void contextMenuSlot(const QPoint& p);
    void onTriggered(QAction* action);
    void slot_DlgClosed(QWidget*);

  private:
    void createActions();
    void connectSignals();
    void updateTitle();
    void showFailure(const QString& text);
    void insertMember(Conference::Member* member);
    void removeMember(short operatorId, short termID);
    void showBalanceHangUp(const Conference::Member& member);
    int openMicCount() const;
    void showMicTip();
    void changeNickname(short termID);
    void setPhoneHost(short termID);

    QLabel* m_title = nullptr;
    MemberTableWidget* m_table = nullptr;
    bool m_dropped = false;
    bool m_initialising = false;
    QAction* m_actions[ActionCount] = {};
    QActionGroup* m_group = nullptr;
    QSet<short> m_pendingKickouts;
    QPointer<ZTMsgBox> m_tipBox;
};

} // namespace telcon
