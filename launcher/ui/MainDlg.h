// The update run's progress window: a small frameless, topmost window painted from
// layers, with the status text, a spinner, the progress bar and a close button. It
// starts the update thread, watches it for a stall, asks before the user closes it,
// shows a failed result and ends the process with the result as exit code.
#pragma once

#include "launcher/ui/LayerDraw.h"
#include "launcher/ui/StallWatch.h"
#include "launcher/update/UpdateHandle.h"
#include "launcher/update/UpdateThread.h"

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QLabel;
class QProgressBar;
class QTimer;
class CloseButton;

class CMainDlg : public QDialog, public CLayerDraw, public CUpdateHandle {
    Q_OBJECT

  public:
    enum MessageKind { MessageError = 0, MessageWarning = 1, MessageQuestion = 2 };

    // Free bytes of a folder's file system; -1 when unknown.
    using FreeBytesFn = std::function<int64_t(const std::string& folder)>;
    // Returns true for Yes (questions) or OK.
    using MessageBoxFn = std::function<bool(MessageKind, const QString& caption, const QString& text)>;
    using ExitFn = std::function<void(int code)>;

    static constexpr int64_t kLowDiskBytes = 104857600;
    static constexpr int kStallPeriodMs = 120000;

    explicit CMainDlg(const std::string& programDir, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Seams: where messages, the free-space query and the process end go.
    MessageBoxFn messageBox;
    FreeBytesFn freeBytes;
    ExitFn exitProcess;
    // The no-progress period (2 minutes); set before OnInitDialog.
    void setStallPeriodMs(int periodMs) { m_stall.setPeriodMs(periodMs); }

    CUpdateThread& updateThread() { return *m_thread; }
    int showState() const { return m_showState.load(); }
    int percent() const { return m_percent; }
    QString statusLine() const;
    QString errorText() const;
    QString closeButtonIcon() const;

    // The window's first steps (centre, region, title, bar, timers, layers).
    void OnInitDialog();
    // Logs, releases the updater slot, stops the log writer and ends the process.
    void ExitUpdate(int code);
    // The text shown for a failed result.
    QString resultText(int code) const;
    static char GetSpinChar(int counter);

    void OnUpdateFinish(int code) override;
    void OnNewUpdater(int pid) override;
    void OnUpdateProgress(int percent) override;
    void ShowUI(int showCommand) override;
    void SetStatusText(const std::string& text) override;
    void SetErrorText(const std::string& text) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnStartTimer();
    void OnSpinTimer();
    void OnStallClock();
    void CheckDiskSpace();
    void OnClose();
    void OnUpdateFinishMsg(int code);
    void OnUpdateProgressMsg(int percent);
    void OnUpdateStatusMsg(const QString& text);
    void RefreshStatusText();
    void BuildLayers();
    bool ask(MessageKind kind, const QString& caption, const QString& text);

    std::string m_programDir;
    std::atomic<int> m_showState{1};
    std::atomic<int> m_newUpdaterPid{0};
    std::unique_ptr<CUpdateThread> m_thread;
    mutable std::mutex m_errorLock;
    QString m_errorText;
    QPixmap m_bigIcon;
    CloseButton* m_closeButton = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QString m_statusText;
    int m_spinCounter = 0;
    int m_percent = 0;
    CStallWatch m_stall{kStallPeriodMs};
    QElapsedTimer m_stallClock;
    QTimer* m_spinTimer = nullptr;
    QTimer* m_stallTimer = nullptr;
    bool m_finished = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
