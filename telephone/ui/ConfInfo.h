// The console's meeting information and control panel: the meeting's facts (host
// number, meeting id, creator, dial-in number, passwords, start time), the automatic-call
// countdown with its cancel link, and the host's controls (mute all, lock, background
// music, server recording, memo, the meeting options, instructions, about). It also turns
// refused entries into help pop-ups and system messages. GUI thread only; it talks to the
// modules through the registry and never waits for an answer.
#pragma once

#include <ice/Control/ConferenceContact.h>
#include <memory>

#include <QFrame>
#include <QString>
#include <QTimer>
#include <string>

class PlaceLogger;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace telcon {

class ConfInfo : public QFrame {
    Q_OBJECT
  public:
    // facts: the run's, as the modules share them (none: empty facts).
    explicit ConfInfo(QWidget* parent = nullptr, std::shared_ptr<SharedRunFacts> facts = nullptr);
    ~ConfInfo() override;

    // "01:02:05 later start to call automatically", "1 days ..."; the time part only.
    static QString countdownTimeText(int seconds);
    // "(hh:mm:ss)" of a recording time.
    static QString recordTimeText(int seconds);
    // The portal's recording page for this member: the portal address keeps its own
    // scheme (http:// when it has none), the query values are percent-encoded.
    static QString recordDownloadLink(const QString& portalPage, int meetId, int loginId,
                                      const QString& accessKey);
    // The memo's file name in the program folder for a meeting subject: the subject
    // made a safe base name (no separators, "..", control characters; "memo" when
    // nothing is left) followed by the memo suffix.
    static QString memoFilePath(const QString& subject);

    int countdown() const { return m_countdown; }
    int recordSeconds() const { return m_recordSeconds; }
    const QTimer& countdownTimer() const { return m_countdownTimer; }
    QTimer* recordTimer() const { return m_recordTimer; }

    QLabel* countdownLabel() const { return label_countdown; }
    QLabel* cancelLink() const { return label_close_countdown; }
    QLabel* accountLink() const { return account_info; }
    QTextBrowser* meetInfo() const { return m_meetInfo; }
    QPushButton* lockButton() const { return pushButton_lock; }
    QPushButton* muteButton() const { return pushButton_mute; }
    QPushButton* musicButton() const { return pushButton_bkmusic; }
    QPushButton* recordButton() const { return pushButton_REC; }
    QPushButton* memoButton() const { return pushButton_note; }
    QPushButton* instructionsButton() const { return pushButton_cmd; }
    QPushButton* aboutButton() const { return pushButton_about; }
    QCheckBox* entranceToneBox() const { return checkBox_entranceTone; }
    QCheckBox* hostHungUpBox() const { return checkBox_host_hungup; }
    QCheckBox* autoOpenMicBox() const { return checkBox_auto_openmic; }
    QCheckBox* autoSpeakBox() const { return checkBox_auto_speak; }
    QCheckBox* sendSmsBox() const { return checkBox_send_sms; }

  public slots:
    void slot_entranceToneSign();
    // F1 on the console window: the advice for a quiet meeting.
    void helpSlot();

  protected slots:
    void getInfoSlot();
    void initFinishSlot();
    void systemDroppedSlot();
    void stopBtnClicked();
    void exitBtnClicked();
    void lockBtnClicked();
    void rollCallBtnClicked() {}
    void bkmusicBtnClicked();
    void RECBtnClicked();
    void muteBtnClicked();
    void pstnMeetDataSlot(bool bBegan, int countdown);
    void conferenceBeganSlot();
    void clickedLinkSlot(const QString& link);
    void cancelCountdownSlot(bool bSucess);
    void lockRoomFailSlot(bool lock);
    void hostStateChangedSlot(int state);
    void playEntranceTone(int state);
    void autoOpenMicStateChangedSlot(int state);
    void autoSpeakStateChangedSlot(int state);
    void callFailSendSmsChangedSlot(int state);
    void setOptionFailSlot();
    void roomStateChangedSlot(bool bLocked);
    void slot_PSTNHostChanged(const QString& oldPhone, const QString& newPhone);
    void aboutSlot();
    void cmdSlot();
    void noteSlot();
    void slot_StartRecordFailed(const QString& errInfo);
    void slot_StopRecordFailed(const QString& errInfo);
    void slot_RecordStateChanged(bool bRecording);
    void slot_getRecordState(bool bRecording);
    void slot_updateRecTime();
    void slot_countTimeout();
    void slot_roomKnocked(const Conference::Contact& knocker, const std::string& reason);
    void slot_cancelCountdown();
    void slot_showAccountInfo(const QString& link);
    void slot_callInSug();
    void slot_optionChange(int option);

  private:
    std::shared_ptr<SharedRunFacts> m_runFacts;
    void buildForm();
    void connectModules();
    void updateMeetInfo();
    void updateCountdownText();
    void showCountdownText();
    void updateEnableState();
    void setControlsEnabled(bool enabled);
    void refreshOptionBoxes();
    void updateRecButton(bool recording);
    void setRecordIcon(bool recording);
    // Sends the option word with bit set or cleared, when it differs (or always).
    void sendOption(int bit, bool set, bool always);
    // The operating instructions, modal; stores the box's state in setting 1004.
    void runInstructions(bool ticked);

    QLabel* label_8 = nullptr;
    QLabel* account_info = nullptr;
    QLabel* label_countdown = nullptr;
    QLabel* label_close_countdown = nullptr;
    QLabel* label_5 = nullptr;
    QTextBrowser* m_meetInfo = nullptr;
    QCheckBox* checkBox_entranceTone = nullptr;
    QCheckBox* checkBox_host_hungup = nullptr;
    QCheckBox* checkBox_auto_openmic = nullptr;
    QCheckBox* checkBox_auto_speak = nullptr;
    QCheckBox* checkBox_send_sms = nullptr;
    QPushButton* pushButton_mute = nullptr;
    QPushButton* pushButton_lock = nullptr;
    QPushButton* pushButton_call = nullptr;
    QPushButton* pushButton_bkmusic = nullptr;
    QPushButton* pushButton_REC = nullptr;
    QPushButton* pushButton_note = nullptr;
    QPushButton* pushButton_cmd = nullptr;
    QPushButton* pushButton_about = nullptr;

    QTimer m_countdownTimer;
    int m_countdown = 0;
    // A cancel of the countdown sent and not yet answered: "Canceling..." stays.
    bool m_cancelPending = false;
    // Disconnected until the next login: the disconnection text stays.
    bool m_dropped = false;
    int m_recordSeconds = 0;
    QTimer* m_recordTimer = nullptr;
    PlaceLogger* m_places = nullptr;
};

} // namespace telcon
