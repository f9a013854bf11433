// The leader's roll-call panel: the other participants, Start and Stop, who has answered,
// the running duration, and the result exported as a text file. At most one exists; it
// deletes itself when closed, and a fresh one forgets earlier answers. It stops by itself
// once every listed participant answered its own roll call.
#pragma once

#include <ice/Control/ConferenceMember.h>

#include "meeting/widgets/QNoNCDialog.h"

#include <QDateTime>
#include <QTimer>

#include <functional>
#include <string>

class PlaceLogger;
class QLabel;
class QPushButton;
class QTableWidget;

class RollCallUI : public QNoNCDialog {
    Q_OBJECT
  public:
    // Builds the panel with that parent when none exists, then shows it, non-modal.
    static void showRollCallUI(QWidget* parent);
    static RollCallUI* current();

    // The result as exported: sponsor, start, duration, counts and one line per row.
    QString exportText() const;
    // The proposed file: the roll-call folder and the start time.
    QString proposedFileName() const;
    // Writes the text as UTF-8 with "\r\n" line ends through a temporary file renamed
    // into place; false when the file cannot be written.
    static bool writeResult(const QString& path, const QString& text);

    int rowCount() const;
    int respondedCount() const;
    bool isRunning() const { return m_timer.isActive(); }

  protected slots:
    void rollCallConfirmedSlot(short termId);
    void startRollCallFailSlot(QString errInfo);
    void clickedStartBtnSlot();
    void clickedCancelBtnSlot();
    void clickedStopBtnSlot();
    void clickedExportBtnSlot();
    void timeoutSlot();
    void enteredSlot(short termID, bool reEnter);
    void leftSlot(short operId, Conference::Member member, std::string reason);
    void nicknameChangedSlot(short operID, short termID, std::string oldName);
    void rollCallStartSlot(short operId, int passedTime);
    void rollCallStopSlot(short operId);

  private:
    explicit RollCallUI(QWidget* parent);
    ~RollCallUI() override;
    QWidget* buildForm();
    void appendRow(short termId, const QString& nickname);
    // Whether a member belongs in the list: neither a telephone nor the own terminal.
    bool listsMember(short termId, int termType) const;
    void updateCounts();
    void updateButtons();
    // Runs a box or file dialog of the panel; a close asked for meanwhile (a dropped
    // connection) ends it and closes the panel once it returned. False when the panel is
    // closing.
    bool runModal(const std::function<void()>& run);

    QTableWidget* m_table = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_confirmed = nullptr;
    QPushButton* m_export = nullptr;
    PlaceLogger* m_places = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer m_timer;
    QDateTime m_startTime;
    QDateTime m_stopTime;
    int m_counter = 0;
    bool m_stopped = false;
    int m_modalRuns = 0;
    bool m_closeAfterRun = false;
    bool m_closing = false;
};
