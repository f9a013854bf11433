/*
 * Runs one single-shot timer on a thread of its own, so that it can act while the guarded thread
 * is stuck in a call. The object lives on the thread it represents: its signals, emitted
 * elsewhere, are queued there and run in the order they were emitted. The call-back and its
 * parameter must therefore be sent before the start signal. The slots alone touch the timer and
 * the job data; the fired flag is atomic because other threads read it.
 */
#include "docconv/service/CMonitorThread.h"

#include "docconv/office/OfficeInstance.h"
#include "meeting/core/base/ModuleLog.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace {

struct StepTimeouts {
    DWORD strictMs;
    DWORD normalMs;
};

// Guards the table, which all monitors share; hold it for as long as an iterator or reference into
// the table is used.
QMutex g_tableLock;

QMap<QString, StepTimeouts>& stepTable()
{
    // 0: the step is not armed in that mode.
    static QMap<QString, StepTimeouts> table{
        {"startMSWord", {20000, 0}},      {"MSWordOpenFile", {10000, 30000}},
        {"MSWordPrint", {10000, 30000}},  {"stopMSWord", {3000, 3000}},
        {"startMSPPT", {20000, 0}},       {"MSPPTOpenFile", {20000, 30000}},
        {"MSPPTExport", {10000, 10000}},  {"StopMSPPT", {3000, 3000}},
        {"startMSExcel", {20000, 0}},     {"MSExcelOpenfile", {10000, 30000}},
        {"MSExcelPrint", {10000, 30000}}, {"StopMSExcel", {3000, 3000}},
    };
    return table;
}

} // namespace

CMonitorThread::CMonitorThread()
{
    m_timer = new QTimer;
    m_timer->setSingleShot(true);
    qRegisterMetaType<MONITORTIMEOUTFUNC>("MONITORTIMEOUTFUNC");
    qRegisterMetaType<DWORD>("DWORD");
    // Without this the slots would run on the creating thread, which may be the blocked one. The
    // timer moves too, since a QTimer can be started and stopped only from its own thread.
    moveToThread(this);
    m_timer->moveToThread(this);
    connect(this, &CMonitorThread::s_setCallBack, this, &CMonitorThread::slot_setCallBack);
    connect(this, &CMonitorThread::s_setParam, this, &CMonitorThread::slot_setParam);
    connect(this, &CMonitorThread::s_startMonitor, this, &CMonitorThread::slot_startMonitor);
    connect(this, &CMonitorThread::s_stopMonitor, this, &CMonitorThread::slot_stopMonitor);
    connect(m_timer, &QTimer::timeout, this, &CMonitorThread::slot_timeOut);
    start(QThread::InheritPriority);
}

CMonitorThread::~CMonitorThread()
{
    if (isRunning()) {
        emit s_stopMonitor();
        quit();
        // Once this returns no slot or call-back is running, so the timer can be deleted.
        wait();
    }
    delete m_timer;
}

// An unknown name also gives 0, so a misspelt step goes unguarded. For example, "startMSWord"
// gives 20000 in strict mode and 0 in normal mode.
DWORD CMonitorThread::stepTimeoutMs(const QString& step, Mode mode)
{
    QMutexLocker locker(&g_tableLock);
    const auto it = stepTable().constFind(step);
    if (it == stepTable().constEnd())
        return 0;
    return mode == Mode::Strict ? it->strictMs : it->normalMs;
}

void CMonitorThread::setStepTimeoutMs(const QString& step, DWORD strictMs, DWORD normalMs)
{
    QMutexLocker locker(&g_tableLock);
    stepTable()[step] = StepTimeouts{strictMs, normalMs};
}

void CMonitorThread::slot_setCallBack(MONITORTIMEOUTFUNC callBk)
{
    m_callBack = callBk;
}

void CMonitorThread::slot_setParam(QString param)
{
    m_param = param;
}

void CMonitorThread::slot_startMonitor(DWORD nMs, QString jobName)
{
    m_timer->setInterval(int(nMs));
    m_jobName = jobName;
    // Cleared on arming, not on stopping, so fired() can still be asked after a step was disarmed.
    m_fired.store(false);
    m_timer->start();
}

void CMonitorThread::slot_stopMonitor()
{
    m_timer->stop();
}

void CMonitorThread::slot_timeOut()
{
    // Set before the call-back ends the instance, so the failed call already sees it.
    m_fired.store(true);
    // A call-back that returns false is called again after the same interval; true ends the matter
    // until the next arming.
    if (m_callBack && !m_callBack(m_jobName, m_param))
        m_timer->start();
}

bool CMonitorThread::killJobProcess(const QString& jobName, const QString& param)
{
    bool ok = false;
    const uint pid = param.toUInt(&ok, 10);
    // True here as well: a parameter that names no process would not improve with another try.
    if (!ok || pid == 0)
        return true;
    zlog::VPrnt.warning("process(pid=%d) job(%s) too long not finish, kill it!", int(pid),
                        jobName.toLocal8Bit().constData());
    // Only the instance this library started, with everything in its group.
    OfficeInstance& office = OfficeInstance::instance();
    if (office.isInstance(pid_t(pid)))
        office.killGroup();
    else
        zlog::VPrnt.warning("process(pid=%d) is not our office instance, left alone", int(pid));
    return true;
}

bool CMonitorThread::killAllByImage(const QString& jobName, const QString& param)
{
    zlog::VPrnt.warning("job(%s) too long not finish, kill all %s!", jobName.toLocal8Bit().constData(),
                        param.toLocal8Bit().constData());
    // The user's own office programs are not ours to end: only our instance's group goes,
    // also while it is still starting.
    OfficeInstance::instance().killGroup();
    return true;
}
