// The watchdog of an Office route: armed before each step with the step's name and
// time-out, disarmed after it; a step that outlasts its time-out runs the call-back, which
// ends the office instance so the blocked call returns with a failure.
#pragma once

#include <QMetaType>
#include <QString>
#include <QThread>
#include <atomic>

class QTimer;

typedef bool (*MONITORTIMEOUTFUNC)(const QString& jobName, const QString& param);
typedef quint32 DWORD;

class CMonitorThread : public QThread {
    Q_OBJECT
  public:
    enum class Mode { Normal, Strict };

    CMonitorThread();
    ~CMonitorThread() override;

    // The time-out of a step in a mode; 0 when the step is not armed in that mode.
    static DWORD stepTimeoutMs(const QString& step, Mode mode);
    // Replaces a step's time-outs (tests shorten them).
    static void setStepTimeoutMs(const QString& step, DWORD strictMs, DWORD normalMs);

    // True once a step outlasted its time-out since the last arming: the failure of the
    // guarded call is then the watchdog's doing, not the document's. Any thread.
    bool fired() const { return m_fired.load(); }

    // Call-backs: both end only the instance this library started.
    static bool killJobProcess(const QString& jobName, const QString& param);
    static bool killAllByImage(const QString& jobName, const QString& param);

  signals:
    void s_setCallBack(MONITORTIMEOUTFUNC callBk);
    void s_setParam(QString param);
    void s_startMonitor(DWORD nMs, QString jobName);
    void s_stopMonitor();

  protected slots:
    void slot_setCallBack(MONITORTIMEOUTFUNC callBk);
    void slot_setParam(QString param);
    void slot_startMonitor(DWORD nMs, QString jobName);
    void slot_stopMonitor();
    void slot_timeOut();

  private:
    QTimer* m_timer = nullptr;
    QString m_jobName;
    MONITORTIMEOUTFUNC m_callBack = nullptr;
    QString m_param;
    std::atomic<bool> m_fired{false};
};

Q_DECLARE_METATYPE(MONITORTIMEOUTFUNC)
