// The one top-level window of a meeting run: title bar with a tab per feature page, the
// pages, the status bar and the right bar. It wires the modules' signals to the user
// interface, follows or leads the presenter's view, gives advice and leads every way
// out of the meeting. Modules reach it only through fullMeetUi.
// Its code is split by concern: meetingMainDlg.cpp (building and wiring the window),
// meetingMainDlgTabs.cpp (the tab pages), meetingMainDlgRun.cpp (login, drop, second start),
// meetingMainDlgFollow.cpp, meetingMainDlgAdvice.cpp and meetingMainDlgExit.cpp.
#pragma once

#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/settings/RunFacts.h"

#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <ice/Control/ConferenceShared.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class CMainTitleBar;
class CTabPageBase;
class ModuleActionContext;
class StatusBar;
class PopupInfoDat;
class QAction;
class QActionGroup;
class QButtonGroup;
class QHBoxLayout;
class QProgressDialog;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class RightBar;

class meetingMainDlg : public QNoNCDialog,
                       public fullMeetUi,
                       public MeetingRunWindow,
                       public MeetingLoginHost {
    Q_OBJECT
  public:
    // Page kinds in the order the window creates their pages.
    static constexpr int kPageKinds[] = {6, 4, 2, 7, 8, 11, 10, 1};
    static constexpr int kNoPage = 12;

    // facts: the run's, as the modules share them (a test may hand none).
    explicit meetingMainDlg(QWidget* parent, std::shared_ptr<SharedRunFacts> facts = nullptr);
    ~meetingMainDlg() override;

    // The window of the run, null while none exists.
    static meetingMainDlg* instance();

    // UIInterface and fullMeetUi.
    QWidget* getMainWidget() override { return this; }
    void showMainUi() override;
    void hideMainUi() override;
    void activeMainUi() override;
    void showSysMsg(const QString& message, uint16_t termId) override;
    void stopMeeting() override;
    void leaveMeeting() override;
    // The exit dialog of a type, its message replaced when one is given (the countdowns).
    void runExitDlg(int type, const QString& message) override;
    QString getSavePath(int kind) override;
    QString getMeetSubjectForFile() override;
    bool isSyncWithDemo() override;
    void setSyncWithDemo(bool b) override;
    void flashMainWnd(int count) override;
    void addAttachWnd(QWidget* window) override;
    void removeAttachWnd(QWidget* window) override;
    int getCurrentPageType() override;
    void saveMeetingFiles(QWidget* parent) override;
    // The chat history into the chat save folder, through the chat panel's page.
    void saveChatLog();

    // MeetingRunWindow.
    QWidget* runWidget() override { return this; }
    void startRun() override { checkMachineAndLogin(); }
    void onSecondStart(int64_t domain, int64_t meetingId) override;

    // The first successful login shows the window; the login progress dialog calls it.
    void showMainWindow();
    // Before the first login: warns about a weak machine, offers to end bandwidth-heavy
    // programs, warns about little free memory, then logs in.
    void checkMachineAndLogin();
    // After the first login: points out a speaker the system has muted; true when it did.
    bool checkSpeakerMuted();

    void exitMeeting(int type);
    void stopApp(bool bDosave);
    void offerExitWebPage();

    CMainTitleBar* mainTitleBar() const { return m_titleBar; }
    StatusBar* statusBar() const { return m_statusBar; }
    QStackedWidget* pages() const { return m_pages; }
    RightBar* rightBar() const { return m_rightBar; }
    CTabPageBase* currentPage() const;
    CTabPageBase* findPageByAction(QAction* action) const;
    CTabPageBase* findPageByTabId(const Conference::TabID& mainId) const;
    QToolButton* findTabButton(const Conference::TabID& mainId) const;
    bool isSyncableTab(const Conference::TabID& tabId) const;
    void setTabVisible(int buttonIndex, bool visible);
    void showPage(const Conference::TabID& mainId);
    void showPage(const Conference::TabID& mainId, const Conference::TabID& subId);
    void setPageFullScreen(QWidget* page, bool full);
    bool hasLoggedIn() const { return m_loggedInOnce; }

    // The login progress dialog's host.
    QWidget* mainDialog() override { return this; }
    void showSysMsg(const QString& message) override { showSysMsg(message, 0); }
    void showOnFirstLogin() override { showMainWindow(); }
    void closeMainDialog() override { close(); }
    void showLoginFailedExit(const QString& message, bool showSaveDocuments, int autoConfirmMs) override;
    bool isFullScreenFollowsSync() const { return m_fullScreenFollowsSync; }
    bool fullScreenState() const { return m_fullScreen; }
    QTimer* syncIdleTimer() const { return m_syncIdleTimer; }
    QTimer* adviceTimer() const { return m_adviceTimer; }
    QToolButton* followButton() const { return m_followBtn; }
    Conference::TabID lastMainTab() const { return m_lastMainTab; }

    // Five sixths of the work area, centred in it.
    static QRect restoredGeometry(const QRect& area);
    // Whether the run's machine is too weak: fewer than two processors or below 800 MiB.
    static bool isMachineTooWeak(int processorCount, uint64_t totalPhysicalMiB);

  signals:
    void s_start2Show();
    void s_AcitveMainDlg(QString strInfo);
    void s_appDeactivate();
    void s_AppStart2Quit();
    void s_tabVisibleChanged(Conference::TabID oldId, Conference::TabID newId);

  public slots:
    void On_BusinessChanged();
    void onClickMainMenu(bool checked);
    void onSaveMeetDocs();
    void onSaveProgressForward();
    void onTitleActionClicked(bool b);
    void onSyncWithDemo();
    void onSyncWithMe();
    void onAbout();
    void onLanguageSetting();
    void onHelpErrReport();
    void onMusicSetting();
    void onAudio();
    void onVideo();
    void onRecord();
    void onSavePath();
    void onSystemSet();
    void onUISetFullScreen();
    void onUIExitFullScreen();
    void ss_showBoard();
    void ss_setForceMode();
    void ss_rightChanged();
    void ss_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void ss_loginSuccess();
    void ss_afterLoginSuccess();
    void slot_popAfterLoginSuccess();
    void ss_systemDropped();
    // In full screen, a bubble over the window with the text (until closed, 0 seconds);
    // the bubble of an earlier call goes.
    void showOverFullScreen(const QString& text, int seconds);
    void ss_loginOnOtherPC();
    void ss_confirmAutoEnd(int nSecond);
    void ss_confirmAutoEnd();
    void ss_locWiFiDetectBad();
    void ss_beenKickout(short operID, std::string reason);
    void ss_meetStoped();
    void ss_syncCurrentTabChanged(Conference::TabID mainId, Conference::TabID subId, short opId);
    void ss_setSyncMode(Conference::SYNCMODE sm, short opId);
    void ss_syncSetFullScreen(bool bFull, short opId);
    void ss_locSetFullScreen(bool bFull);
    void ss_openMicErr(short id, QString errReason);
    void ss_noticeReceived();
    void ss_noticeStoped();
    void ss_demoSubPageChanged(Conference::TabID mainId, Conference::TabID subId);
    void slot_updatePopInfo(PopupInfoDat& info);
    void slot_systemAutoExit();
    void slot_diskFull(QString driveName);
    void slot_notifyBridgeOutType(short termId, int type, short opId);
    void slot_notifyHideFloatMainVideo(short termId, bool hide, short opId);
    void ss_AcitveMainDlg(QString strInfo);
    void ss_notifyStopScreenShare();
    void onAppDeactivate();
    void reportAppStatus();
    void slot_SyncTimerOut();
    void slot_DoLogin();
    void slot_StopMeet();
    void slot_PopWifiNet();
    void slot_audioDevChanged();
    void slot_setFullScreen();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The run's facts, as the application handed them.
    std::shared_ptr<SharedRunFacts> m_runFacts;

    void createPage(int kind);
    void addPage(QToolButton* button, CTabPageBase* page);
    void connectModules();
    void connectActions();
    void setLastTabs(const Conference::TabID& mainId, const Conference::TabID& subId);
    void presentPage(const Conference::TabID& mainId, const Conference::TabID* subId);
    void resetAllPages();
    void updateSyncButton();
    void applySyncMode(Conference::SYNCMODE sm, short opId);
    void applyFullScreenToCurrentPage();
    bool isPlainAttendee() const;
    bool bridgeAllowsFollow() const;
    Conference::TabID fixedTab(int kind) const;
    void clickBackToLastTab();
    // After-login advice.
    bool tipTemporaryAccount();
    bool checkAudioDevices();
    bool askAutoFullScreen();

    CMainTitleBar* m_titleBar = nullptr;
    StatusBar* m_statusBar = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;
    QWidget* m_clientArea = nullptr;
    QVBoxLayout* m_clientLayout = nullptr;
    RightBar* m_rightBar = nullptr;
    QActionGroup* m_pageActions = nullptr;
    QButtonGroup* m_tabButtons = nullptr;
    QStackedWidget* m_pages = nullptr;
    QToolButton* m_followBtn = nullptr;
    bool m_following = true;
    Conference::TabID m_lastMainTab{0, 0};
    Conference::TabID m_lastSubTab{0, 0};
    bool m_fullScreenFollowsSync = true;
    bool m_fullScreen = false;
    QPointer<QProgressDialog> m_saveProgress;
    QList<QWidget*> m_attachedWindows;
    QTimer* m_syncIdleTimer = nullptr;
    QTimer* m_adviceTimer = nullptr;
    QTimer* m_activityTimer = nullptr;
    bool m_appActive = true;
    QTimer* m_fullScreenOfferTimer = nullptr;
    bool askFullScreen = true;
    bool autoFullScreen = false;
    bool m_loggedInOnce = false;
    // A drop was announced and the re-login that ends it is still to come.
    bool m_reconnecting = false;
    // Full screen hides the status bar: the loss is told over the full-screen window.
    QPointer<QWidget> m_lossNotice;
    bool m_stopping = false;
    std::unique_ptr<ModuleActionContext> m_actionContext;
};
