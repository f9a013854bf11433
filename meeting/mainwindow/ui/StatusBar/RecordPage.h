// The status bar's local recording strip: start, stop, pause and continue the program's
// recorder, its state and elapsed time in the caption, and a pop-up with status, length
// and file size. Stops the recording when the right goes or the program quits.
#pragma once

#include "meeting/core/modules/MeetRecord.h"
#include "meeting/mainwindow/ui/StatusBar/TickClock.h"

#include <QImage>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

class PlaceLogger;
class QToolButton;
class RecordDescPage;

class RecordPage : public QWidget {
    Q_OBJECT
  public:
    // What the strip reaches outside itself; by default the run's recorder and modules.
    struct Sources {
        MeetRecord* recorder = nullptr;
        std::function<bool()> hasRecordRight;
        // 1015 and 1016 of the user's settings.
        std::function<int()> recordQuality;
        std::function<int()> recordRegion;
        // The meeting's recording folder, ending with a separator.
        std::function<QString()> recordFolder;
        // False: the computer is weak (fewer than 2 processors or over 60 % load).
        std::function<bool()> cpuIsEnough;
        // Message boxes: (kind 0 information / 1 critical, title, text, buttons) -> answer.
        std::function<int(int, const QString&, const QString&, int)> messageBox;
        std::function<void(const QString&)> showSysMsg;
        std::function<void(const QString&)> showInExplorer;
        TickClock clock;
        // Longest wait for the recorder at program end.
        int quitWaitMs = 5000;
    };
    static Sources runSources();

    explicit RecordPage(QWidget* parent = nullptr, Qt::WindowFlags f = {}, Sources sources = runSources());

    static void applyBarStyle(RecordPage* page, bool oneToOne);
    static QString stateName(int state);
    // Frame rate and bit rate of a quality setting; outside 1..4 counts as 2.
    static void qualityRates(int quality, int& frameRate, int& bitRate);
    QImage makePauseImage(int seconds) const;
    QImage makeTitleImage();

    int state() const { return m_state; }
    bool isChecking() const { return m_checkTimer.isActive(); }
    QString lastPath() const { return m_lastPath; }
    QString captionText() const;
    QString openFileTarget() const;
    QToolButton* startButton() const { return m_start; }
    QToolButton* stopButton() const { return m_stop; }
    QToolButton* pauseButton() const { return m_pause; }
    QToolButton* continueButton() const { return m_continue; }
    RecordDescPage* descPage() const { return m_desc; }
    MeetRecord* recorder() const { return m_sources.recorder; }

  public slots:
    void slot_err(QString err);
    void slot_RecordStateChanged(MeetRecord::RECORD_STATE state);
    void slot_Start();
    void slot_Stop();
    void slot_Pause();
    void slot_Continue();
    void slot_OpenVideoFile();
    void slot_Config();
    void slot_ckTimeOut();
    // The main window calls it when the program begins to quit.
    void slot_AppStart2Quit();

  private:
    void setRecordState(int state);
    void followRecording();
    void stopRecording();
    void updateUi();
    void showError(const QString& text);

    QToolButton* m_start = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_continue = nullptr;
    QString m_lastPath;
    QSize m_recordSize;
    int m_state = 0;
    bool m_right = false;
    QTimer m_checkTimer;
    uint32_t m_pauseStartMs = 0;
    RecordDescPage* m_desc = nullptr;
    PlaceLogger* m_places = nullptr;
    Sources m_sources;
};
