// The speak-mode selector of the member panel: "Talk freely" or "Press F2 to talk". Its
// text field doubles as the microphone level bar. While push-to-talk is chosen it watches
// F2 and tells the audio module; it reminds the participant when the microphone hears
// speech that nobody can hear.
#pragma once

#include "meeting/widgets/CToolTip.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <ice/Control/ConferenceShared.h>

#include <functional>

class QProgressLineEdit;

class comboxModWidget : public QComboBox {
    Q_OBJECT
  public:
    enum SPEAK_MOD { SPEAK_FREE = 0, SPEAK_F2 = 1 };
    Q_ENUM(SPEAK_MOD)
    enum SPEAK_STATE { NOT_SPEAKING = 0, F2_MUTED = 1, SPEAKING = 2 };
    Q_ENUM(SPEAK_STATE)

    enum ReminderFlag { kMicReminded = 1, kRequestReminded = 2, kF2Reminded = 4 };
    static constexpr int kLevelWindow = 12;

    explicit comboxModWidget(QWidget* parent = nullptr);
    ~comboxModWidget() override;

    void start();
    void stop();

    SPEAK_STATE speakState() const { return m_state; }
    int reminderFlags() const { return m_reminders; }
    bool isLevelBarVisible() const { return m_barVisible; }
    QString fieldText() const;
    bool isRunning() const { return m_started; }
    // The level timer samples from start to stop, the microphone open or closed.
    bool isSampling() const { return m_levelTimer.isActive(); }
    bool isWatchingF2() const { return m_f2Timer.isActive(); }

    // Millisecond ticks, replaceable so that reminder spacing can be tested.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Whether F2 is held; the keyboard layer by default.
    using KeyReader = std::function<bool()>;
    void setKeyReader(KeyReader reader) { m_keyDown = std::move(reader); }
    // Asks the user to confirm push-to-talk; the message box by default.
    using Confirm = std::function<bool()>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    void showPopup() override;
    void hidePopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected slots:
    void slot_combboxChanged(int index);
    void slot_checkF2Pressed();
    void slot_MicLevelTimeout();
    void slot_audioStatus(short operId, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                          bool bMute);
    void slot_entered(short termId, bool reEnter);
    void slot_F2StateChanged(bool bF2Pressed);
    void slot_speakerStateChanged(comboxModWidget::SPEAK_STATE state);
    void slot_listViewHide();
    void slot_notifyLanLessMicOpen();

  private:
    bool pushToTalk() const;
    bool f2Held() const;
    bool mutedByPushToTalk() const;
    void refreshText();
    void updateSpeakState();
    void onVoiceDetected();
    void flashSelf(bool on);
    void showTip(QWidget* anchor, const QString& text);
    qint64 now() const;

    SPEAK_STATE m_state = NOT_SPEAKING;
    qint64 m_lastMicClose = 0;
    qint64 m_lastCheck = 0;
    qint64 m_lastF2Reminder = 0;
    bool m_popupShown = false;
    bool m_barVisible = true;
    bool m_started = false;
    QTimer m_levelTimer;
    QTimer m_f2Timer;
    QProgressLineEdit* m_edit;
    CToolTip m_tip;
    int m_reminders = 0;
    QList<int> m_levels;
    Clock m_clock;
    KeyReader m_keyDown;
    Confirm m_confirm;
    QElapsedTimer m_elapsed;
};

Q_DECLARE_METATYPE(comboxModWidget::SPEAK_MOD)
Q_DECLARE_METATYPE(comboxModWidget::SPEAK_STATE)
