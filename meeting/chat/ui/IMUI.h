// The chat page of the meeting window: the record of the conversation, the composing
// tools, the send box, and the member box that picks who a message goes to. Messages
// come from and go to the chat module; every message shown is kept in the history file.
// A received message is shown only as display HTML rebuilt from its body.
#pragma once

#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/CMemberMgr.h"

#include <QList>
#include <QPointer>
#include <QTextBlockFormat>
#include <QUrl>
#include <QWidget>

#include <functional>

class AudioMgr;
class CFileTransfer;
class CLoginMgr;
class IMHistoryFile;
class IMTexthEdit;
class KFontColorBtn;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTextEdit;
class QToolButton;

// What the page takes from the modules and the main window; the registry's and the
// process's unless a test hands its own.
struct ChatPagePeers {
    CIMMgr* chat = nullptr;
    CMemberMgr* members = nullptr;
    CLoginMgr* login = nullptr;
    IMHistoryFile* history = nullptr;
    CFileTransfer* files = nullptr;
    AudioMgr* audio = nullptr;
    // Flashes the main window's task-bar entry once.
    std::function<void()> flashMainWindow;
    // The area the user selects on the screen, with hide minimised meanwhile; null when
    // cancelled or when the run has no capture tool.
    std::function<QImage(QWidget* page, QWidget* hide)> catchScreen;
    // The main window (hidden for screenshots, anchor of the ban notices).
    std::function<QWidget*()> mainWidget;
    // A notice over the main window for some seconds.
    std::function<void(const QString& text, int seconds)> notice;
    // The system's millisecond tick count (32 bits, wrapping).
    std::function<uint32_t()> tickMs;
    static ChatPagePeers fromRegistry();
};

struct IMRecordEntry {
    short termID;   // the sender; 0 for system and failure lines
    int blockCount; // text blocks the entry added to the record view
};

class IMUI : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxRecordEntries = 100;
    static constexpr int kTrimEntries = 20;
    static constexpr int kNotesMs = 5000;
    static constexpr int kChatBadge = 4;
    static constexpr int kChatItemBadge = 7;
    static constexpr uint32_t kApplauseGapMs = 6000;
    static constexpr int kApplauseOption = 0x40;

    explicit IMUI(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                  ChatPagePeers peers = ChatPagePeers::fromRegistry());
    ~IMUI() override;

    void adjustLayout(bool wide);
    void setUnreadCount(int count);
    int unreadCountValue() const { return unreadCount; }
    bool saveChatLog(QString folder);
    bool isCatchingScreen() const { return catchingScreen; }
    // The local path of a received picture: Tmp and the bare name; empty for any other name.
    static QString receivedPicturePath(const QString& name);

    // The record view's bookkeeping, oldest first.
    const QList<IMRecordEntry>& records() const { return recordEntries; }
    int removeRecordsOf(const QSet<short>& termIDs);

  signals:
    void s_receivedAIMMsg();

  public slots:
    void receiveIMMsgSlot(Conference::OutIMMsgInfo receiverMsgInfo);
    void receiveLastMsgSlot(Conference::outMsgList lastMsgs);
    void sendMsgFailSlot(short termID, Conference::InIMMsgInfo msgInfo);
    void slot_AddSysMsg2IM(QString str);
    void actorChangedSlot(short termID, char oldActor, char newActor);
    void rightChangedSlot(RIGHTS_SET oldRights);
    void nicknameChangedSlot(short operID, short termID, std::string nickname);
    void slot_memberVisibleChanged(MembersMap mv);
    void memberVisualStateChange(short termID, bool bVisible);
    void sendIMMsg();
    void loginSuccessSlot();
    void fontSizeClicked();
    void menuEnterClickedSlot();
    void menuCtrlEnterClickedSlot();
    void colorSelSlot(QString strName);
    void anchorClickedSlot(QUrl url);
    void notesTimeout();
    void chatActionTriggeredSlot(bool);
    void frobidChatSlot();
    void allowChatSlot();
    void imForbidMgrSlot();
    void slot_forbidListInit();
    void slot_notifyIMForbidStatus(short operID, short dstId, bool bForbid);
    void slot_setIMForbidRslt(short dstId, bool bForbid, QString reason);
    void colorBtnClicked(bool bChecked);
    void faceBtnClicked(bool bChecked);
    void catchScreenSlot();
    void faceSelSlot(QString strName);
    void linkClickedSlot(QString link);
    void sendApplaud();
    void slot_allowApplaud(bool checked);
    void slot_changeShowVirtualMember();

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool event(QEvent* event) override;
    // The lines are in sight again (the share view that covered the page has closed, its
    // tab was chosen): they count as read.
    void showEvent(QShowEvent* event) override;

  private:
    void buildForm();
    void initToolBar();
    void initSendArea();
    void loadFontColor();
    void loadFontSize();
    void setFontSize(int size);
    void setChatEnabled(bool enabled);
    short myTermID() const;
    QString myNickname() const;
    bool checkForbidden();
    void showTip(QWidget* anchor, const QString& text);
    void sendMessage(const QString& body, short targetTermID, const QString& targetName);
    QString bodyToDisplayHtml(short senderTermID, const QString& body);
    void startUploads(const QStringList& pictures);
    void flushPendingPictures();
    void refreshPicture(const QString& path);
    void connectActions();
    // The member a shared member action was last fetched for; -1 when it is not one of
    // ours or names nobody.
    int memberActionTarget(int id) const;
    void updateApplauseButton();
    QString formatMessage(const Conference::OutIMMsgInfo& msg, const QString& displayHtml,
                          bool withDate) const;
    void storeMessage(int msgIndex, short senderTermID, const QString& html);
    void appendToRecord(short termID, const QString& html);
    bool lastEntryIsSystem() const;
    int trimRecord();
    void showNotes(const Conference::OutIMMsgInfo& msg);
    void flashIfInactive();
    void scrollRecordToEnd();
    // Member box.
    void refreshMemberBox();
    // "Send(s)" is enabled while the member box has an entry.
    void updateSendButton();
    void addMemberItem(const MemberInfo* member);
    int memberOrder(const MemberInfo* listed, const MemberInfo* added) const;
    void updateMemberItem(short termID);
    void reinsertMemberItem(int index, const MemberInfo* member);
    void selectMember(const QVariant& termID);
    int indexOfTerm(short termID) const;

    ChatPagePeers peers;
    // The form.
    QAction* menuEnter = nullptr;
    QAction* menuCtrlEnter = nullptr;
    IMTexthEdit* recordEdit = nullptr;
    QLineEdit* recordNotes = nullptr;
    QWidget* lowerPart = nullptr;
    KFontColorBtn* colorButton = nullptr;
    QToolButton* sizeButton = nullptr;
    QToolButton* faceButton = nullptr;
    QToolButton* shotsButton = nullptr;
    QToolButton* applaudButton = nullptr;
    QLabel* historyLabel = nullptr;
    IMTexthEdit* sendEdit = nullptr;
    QComboBox* memberComboBox = nullptr;
    QToolButton* sendButton = nullptr;
    QSplitter* splitter = nullptr;
    // State.
    QList<IMRecordEntry> recordEntries;
    int fontSize = 9;
    QTextBlockFormat recordBlockFormat;
    bool chatDisabled = true;
    bool placeholderShown = true;
    int unreadCount = 0;
    QPointer<QTextEdit> plainTextBox;
    QAction* hideWindowAction = nullptr;
    QAction* applauseAction = nullptr;
    QMenu* applauseMenu = nullptr;
    uint32_t lastApplauseTick = 0;
    bool applausedOnce = false;
    QStringList pendingPictures;
    bool catchingScreen = false;
};
