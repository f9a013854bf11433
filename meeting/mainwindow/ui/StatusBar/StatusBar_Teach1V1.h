// The status bar of a plain attendee in a one-to-one class: the class clock, the subject,
// own camera and microphone, chat, settings, a "More" menu and exit.
#pragma once

#include <QFrame>
#include <QTimer>

class NetSignalWidget;
class QLabel;
class QMenu;
class QToolButton;
class RecordPage;
class UPingStatePage;

class StatusBar_Teach1V1 : public QFrame {
    Q_OBJECT
  public:
    explicit StatusBar_Teach1V1(QWidget* parent = nullptr);

    // "hh:mm" of whole hours and minutes, hours at least two digits.
    static QString clockText(int elapsedSeconds);

    QLabel* clockLabel() const { return m_clock; }
    QLabel* subjectLabel() const { return m_subject; }
    NetSignalWidget* signalIcon() const { return m_signal; }
    const QTimer& clockTimer() const { return m_clockTimer; }
    RecordPage* recordBar() const { return m_record; }

    QToolButton* videoButton() const { return m_video; }
    QToolButton* voiceButton() const { return m_voice; }
    QMenu* moreMenu() const { return m_moreMenu; }

  public slots:
    void slot_audioBtnStateChanged(short termID);
    void slot_videoBtnStateChanged(short termID);
    void audioClicked();
    void videoClicked();
    void netStateSlot(int level);
    void updateTime();
    void slot_system();
    void slot_chat();
    void slot_exit();
    void slot_camera();
    void slot_about();

  private:
    void init();
    void initConnect();

    UPingStatePage* m_netPage = nullptr;
    NetSignalWidget* m_signal = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_subject = nullptr;
    QToolButton* m_video = nullptr;
    QToolButton* m_voice = nullptr;
    RecordPage* m_record = nullptr;
    QToolButton* m_chat = nullptr;
    QToolButton* m_system = nullptr;
    QToolButton* m_more = nullptr;
    QToolButton* m_exit = nullptr;
    QMenu* m_moreMenu = nullptr;
    QTimer m_clockTimer;
    int m_elapsedSeconds = 0;
};
