// The two countdowns before the meeting ends or the client leaves by itself: the
// server's automatic end of a meeting with a single participant, and the automatic
// exit after a long time without input. At most one of each is open. Both end in the
// running library's exit dialog (UIInterface::runExitDlg of its main window).
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QString>
#include <QTimer>

class Ui_autoStopMeetConfirm;
class Ui_AutoExitMeetConfirmDlg;

// "2 minutes5 seconds": the minutes only when there are any, no separator.
QString countdownTimeText(int seconds);

// Closes the countdowns on screen at once. The main window calls it before the exit dialog
// of the meeting's end or of the member's removal: its slots run before the countdowns'
// own, and that dialog would keep them open (and counting) until it returns.
void closeCountdowns();

class AutoStopMeetConfirmDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // A dialog already open only takes the new count; a non-host gets none for more
    // than 60 seconds.
    static void showCountdown(int seconds);
    static AutoStopMeetConfirmDlg* current();

    AutoStopMeetConfirmDlg(int seconds, QWidget* parent);
    ~AutoStopMeetConfirmDlg() override;

    Ui_autoStopMeetConfirm* form() const { return m_ui; }
    int remaining() const { return m_remaining; }

  public slots:
    void OnCancelBtnClicked();
    void OnStopMeetClicked();
    void OnLeftMeetClicked();
    void OnCoutDown();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The width stays; the dialog grows to show the whole text (the attendee's second
    // sentence, a longer translation).
    void fitText();

    Ui_autoStopMeetConfirm* m_ui;
    int m_remaining;
    QTimer m_timer;
};

class AutoExitMeetConfirmDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    static void showDialog();
    static AutoExitMeetConfirmDlg* current();

    explicit AutoExitMeetConfirmDlg(QWidget* parent);
    ~AutoExitMeetConfirmDlg() override;

    Ui_AutoExitMeetConfirmDlg* form() const { return m_ui; }
    int remaining() const { return m_remaining; }

  public slots:
    void OnCancelBtnClicked();
    void OnKnowBtnClicked();
    void OnCoutDown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Ui_AutoExitMeetConfirmDlg* m_ui;
    int m_remaining = 120;
    bool m_expired = false;
    QTimer m_timer;
};
