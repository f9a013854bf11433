// The member panel of the meeting window: the list-mode tabs, the member search button,
// the stacked member list and video notice. Keeps the list in step with the member
// module, merges a computer and its telephone into one row, turns member events into
// notices and carries out the member actions and the list's buttons.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberList.h"
#include "meeting/widgets/CToolTip.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class VoiceProblemReport;
class comboxModWidget;

class MemberUI : public QWidget {
    Q_OBJECT
  public:
    explicit MemberUI(QWidget* parent = nullptr);
    ~MemberUI() override;

    void emitTitleChanged();
    bool isListMode() const { return m_listMode; }
    MemberList* memberList() const { return m_list; }
    QTabBar* tabBar() const { return m_tabBar; }
    comboxModWidget* speakModeSelector() const { return m_comboTMod; }
    VoiceProblemReport* voiceProblemReport() const { return m_voiceReport; }
    int phoneMemberCount() const { return int(m_phones.size()); }
    bool isHostPresent() const;
    void onPhoneAction(short termID);

    // Where notices for the meeting's system messages go; a run connects the chat's
    // system message list, the default only logs.
    using MessageSink = std::function<void(const QString& text, short termID)>;
    static void setSystemMessageSink(MessageSink sink);
    static void systemMessage(const QString& text, short termID);

    // Checks a nickname typed for a member: an empty result means it may be sent (the
    // cleaned text is written to `cleaned`); `unchanged` is set when nothing is to
    // be done without a message.
    static QString checkNickname(const QString& typed, const QString& current, const QStringList& taken,
                                 QString* cleaned, bool* unchanged);

    // Members whose microphone is open or asking.
    static int speakingCount(CMemberMgr* members);

  signals:
    void s_memberTitleChanged(bool bVList);
    void s_memberEventNeedDeal();

  public slots:
    void initFinishSlot();
    void systemDroppedSlot();
    void enteredSlot(short terminalId, bool reEnter);
    void leftSlot(short terminalId, Conference::Member member, std::string reason);
    void rightChangedSlot(RIGHTS_SET) {}
    void actorTypeChangedSlot(short terminalId, char oldActor, char newActor);
    void memberActorChangedSlot(short operID, short srcTermID, short dstTermID, char actorValue);
    void allAudioCloseSlot(short operID);
    void nicknameChangedSlot(short operID, short terminalId, std::string oldName);
    void videoStatusSlot(short operId, short termId, Conference::VSTATUS oldVs, Conference::VSTATUS newVs);
    void audioStatusSlot(short operId, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                         bool bMute);
    void inputEnergyUpdateSlot(short termId, int oldLevel, int newLevel);
    void focusWindowChangedSlot(short id);
    void setDemoFailSlot();
    void setHostFailSlot(short termID, bool bPassword);
    void setAssistantFailSlot(short termID, bool bAssistant);
    void setOptionFailSlot();
    void setNicknameFailSlot(short termID);
    void lockRoomFailSlot(bool lock);
    void setRightsFailSlot() {}
    void kickoutFailSlot(short) {}
    void roomStateChangeSlot(bool lock);
    void setPSTNNumRsp(bool, std::string) {}
    void slot_notifyNetDetectResults(short termId, int level, bool wifi);
    void contextMenuSlot(QPoint p);
    void audioBtnClick(short termID, MemberList::BTN_JOBDEF job);
    void videoBtnClick(short termID);
    void findBtnClick();
    void findFinishedSlot(short terminalId);
    void onTriggered(QAction* action);
    void rollCallStartSlot(short operId, int passedTime);
    void slot_hideSoundBar();
    void slot_showSoundBar();
    void vocStateSlot(int level);
    void loginStateChanged();
    void listMode(int lm);
    void memberCountChanged(int oldCount, int newCount);
    void slot_applyDemo(short terminalId);
    void slot_appPreRejected(short operID, short termID);
    void slot_applyDemoExc();
    void slot_allowDemoExc(bool allow);
    void slot_serverNotifyUpdate(int id);
    void slot_videoWallStart(bool bStart);
    void slot_updateAppStatus(Ice::ShortSeq active, Ice::ShortSeq inactive);
    void slot_memberVisibleChanged(MembersMap mv);
    void slot_memberVisibleChanged(short terminalId, bool visible);
    void slot_VoiceHowling(short termId, bool on);
    void slot_VoiceNoise(short termId, bool on);
    void slot_audioSetNotify(short termId);
    void slot_setBridgeOutTypeRslt(short termId, bool bSuccess, QString errInfo);
    void slot_hideFloatMainVideo(short termId, bool bSuccess, QString errInfo);
    void slot_overTime();

  private:
    void initListTabBar();
    void fitTabBar();
    void initConnections();
    void initContextMenu();
    void initVideoTab();
    void showVideoThumbnails(bool show);
    void addMember(MemberInfo* member, int kind);
    void removeMember(short termID, int kind);
    bool canBind(MemberInfo* member);
    void bindMember(MemberInfo* member);
    MemberInfo* unbindMember(MemberInfo* member);
    void showFailure(const QString& text);
    void popNotice(int kind, const QString& text, int seconds);
    void bridgeAction(int id, short termID, bool checked);
    void voiceWarning(short termId, const QString& text);
    void nicknameFlow(short termID);
    void presenterSwitchFlow(short termID);

    QWidget* m_toolWidget;
    QHBoxLayout* m_toolLayout;
    QWidget* m_findWid;
    QToolButton* m_findBtn;
    comboxModWidget* m_comboTMod;
    VoiceProblemReport* m_voiceReport;
    QStackedWidget* m_stw;
    QActionGroup* m_actions = nullptr;
    MemberList* m_list;
    QTabBar* m_tabBar = nullptr;
    QLabel* m_noticeLabel;
    // The video windows' thumbnail list, the third page; null without video windows.
    QPointer<QWidget> m_thumbnails;
    bool m_videoTab = false;
    bool m_listMode = false;
    int m_lastVoiceLevel = 10;
    // Telephone members in the panel, listed alone or merged into a computer's row; a
    // set, as a telephone comes back through addMember when its computer leaves.
    QSet<short> m_phones;
    QTimer m_lossTimer;
    // The howling and noise notices.
    CToolTip m_toolTip;
};
