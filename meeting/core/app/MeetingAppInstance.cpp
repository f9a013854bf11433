#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/core/app/QMeetingApplication.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/Process.h"
#include "platform/ProgramDir.h"
#include "platform/SanitizerBuild.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The shared instance words: which run owns the meeting or manager slot, and the
// meeting it holds.

namespace {

// 0 when pid names a live process of this user; else why not: ESRCH (gone) or EPERM
// (another user's).
int liveProcessOfThisUser(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return ESRCH;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d", static_cast<int>(pid));
    struct stat st {};
    if (::stat(path, &st) != 0)
        return ESRCH;
    return st.st_uid == getuid() ? 0 : EPERM;
}

// How long a stop waits for an instance that ends by itself: its teardown and leak check
// under the sanitizers.
constexpr uint32_t kEndByItselfMs = 60000;

int g_stopSignalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const int saved = errno;
    const char one = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopSignalPipe[1], &one, 1);
    errno = saved;
}

} // namespace

void MeetingApp::askInstancesToEnd()
{
    for (const int type : {RunTypeManager, RunTypeMeeting}) {
        const auto pid = static_cast<pid_t>(getInstancePid(type));
        if (pid == 0)
            continue;
        const uint32_t err = platform::askProcessToEnd(pid, kEndByItselfMs);
        zlog::Main.detail("MeetingApp: asked pre-instance pid:%d to end by itself (type:%s): %s",
                          static_cast<int>(pid), instanceTypeName(type),
                          err == 0           ? "ended"
                          : err == ETIMEDOUT ? "still running"
                                             : "not ours");
    }
}

void MeetingApp::endOnStopSignal()
{
    if (g_stopSignalPipe[0] >= 0 || ::pipe2(g_stopSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(g_stopSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char drained[16];
        while (::read(g_stopSignalPipe[0], drained, sizeof drained) > 0) {
        }
        zlog::Main.info("stop signal: the run ends by itself");
        // The meeting run's loop (or its start); then any loop running now: the manager
        // run's, a dialog's.
        endEventLoop();
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

int MeetingApp::makeOneInstance(int type)
{
    int domain = 0;
    int meetId = 0;
    if (type == RunTypeMeeting) {
        const RunFacts run = facts();
        domain = run.getDomain();
        meetId = run.getMeetID();
    }
    CShareMemLocker lock(m_block);
    const int pidIndex = pidWord(type);
    if (m_block.word(pidIndex) != 0) {
        if (getAppDataSaveFile()->getInt(AppData::MutiMeet, 0) != 0)
            return 0;
        int waitMs = 0;
        bool answered = false;
        if (const uint32_t window = m_block.word(pidIndex + 1); window != 0) {
            int64_t reply = 0;
            const platform::SendResult sent = platform::sendInstanceMessage(
                window, platform::kInstanceMessage, domain, meetId, 2000, &reply);
            answered = sent == platform::SendResult::Ok;
            if (answered && reply == kInstanceStays)
                return 1;
            // An instance on its way out gets the time to end by itself.
            if (answered && reply == kInstanceEnding)
                waitMs = 2000;
        }
        // A run that answers but cannot be ended (it runs from another program folder)
        // stays; this one gives way, so that one user is never in two meetings.
        if (!killPreInstance(type, waitMs, answered)) {
            zlog::Main.warning("pre-instance cannot be ended, this run gives way (type:%s)",
                               instanceTypeName(type));
            return 1;
        }
    }
    m_block.setWord(pidIndex, static_cast<uint32_t>(getpid()));
    m_block.setWord(pidIndex + 1, 0);
    return 0;
}

bool MeetingApp::killPreInstance(int type, int waitMs, bool answered)
{
    zlog::Main.info("Stop pre-instace(type:%s)...", instanceTypeName(type));
    CShareMemLocker lock(m_block);
    const int pidIndex = pidWord(type);
    const auto pid = static_cast<pid_t>(m_block.word(pidIndex));
    if (pid != 0) {
        zlog::Main.detail("MeetingApp: kill pre-instace pid:%d, wait:%d", static_cast<int>(pid), waitMs);
        const uint32_t err = killProcess(pid, static_cast<uint32_t>(getpid()), static_cast<uint32_t>(waitMs));
        if (err != 0) {
            zlog::Main.warning("terminate pre-instace Err! (err:%d)", static_cast<int>(err));
            // Still running and known to be an instance: its words stay.
            if (answered && ::kill(pid, 0) == 0)
                return false;
        } else
            zlog::Main.detail("MeetingApp: kill pre-instace pid:%d, success!", static_cast<int>(pid));
        m_block.setWord(pidIndex, 0);
        m_block.setWord(pidIndex + 1, 0);
    }
    return true;
}

int MeetingApp::getInstancePid(int type)
{
    CShareMemLocker lock(m_block);
    return static_cast<int>(m_block.word(pidWord(type)));
}

void MeetingApp::setInstanceInfo(int type, int pid, uint32_t window)
{
    CShareMemLocker lock(m_block);
    m_block.setWord(pidWord(type), static_cast<uint32_t>(pid));
    m_block.setWord(pidWord(type) + 1, window);
}

bool MeetingApp::isInstanceRunning(int type)
{
    CShareMemLocker lock(m_block);
    const auto pid = static_cast<pid_t>(m_block.word(pidWord(type)));
    if (pid == 0)
        return false;
    // Any live process of this user counts, from whichever program folder it runs: the
    // installations of one user share the block. Only ending one asks for our own folder.
    const int err = liveProcessOfThisUser(pid);
    if (err == 0)
        return true;
    m_block.setWord(pidWord(type), 0);
    zlog::Main.detail("check meeting app running failed(0x%x), set _loginProcessID=0", err);
    return false;
}

bool MeetingApp::isMeetingAppRunning(int* meetId)
{
    const bool running = isInstanceRunning(RunTypeMeeting);
    if (running && meetId) {
        CShareMemLocker lock(m_block);
        *meetId = static_cast<int>(m_block.word(3));
    }
    return running;
}

void MeetingApp::saveCurrentMeeting(int meetId)
{
    getAppDataSaveFile()->setCurrentMeeting(meetId);
    CShareMemLocker lock(m_block);
    m_block.setWord(3, static_cast<uint32_t>(meetId));
}

void MeetingApp::RunMeetMgrApp()
{
    const QByteArray command =
        QString("\"%1\" %2 %3=0").arg(launcherPath(), "-loginui", "-showType").toLocal8Bit();
    if (const uint32_t err = startProcess(command.constData(), 5, nullptr); err != 0)
        zlog::Main.detail("RunMeetMgrApp failed! (err:%d)", static_cast<int>(err));
}

QString MeetingApp::getExeName()
{
    return QFileInfo(QString::fromStdString(platform::executablePath())).fileName();
}

QString MeetingApp::launcherPath()
{
    // The launcher lives in the program directory.
    return QString::fromStdString(platform::programDir()) + getExeName();
}

const char* MeetingApp::instanceTypeName(int type)
{
    switch (type) {
    case RunTypeMeeting:
        return "MeetApp";
    case RunTypeManager:
        return "MeetMgrApp";
    default:
        return "Unknow";
    }
}

void MeetingApp::exitProcessAfter(int ms)
{
    // Under the sanitizers a run's end takes several times as long.
    QMonitorExitThread::instance()->exitProcessAfter(platform::kSanitizerBuild ? 4 * ms : ms);
}

void MeetingApp::cancelExitWatchdog()
{
    QMonitorExitThread::instance()->cancelExit();
}

void MeetingApp::endEventLoop()
{
    MeetingApp& app = instance();
    if (app.m_inEventLoop)
        QCoreApplication::exit(0);
    else
        app.m_endBeforeEventLoop = true;
}

bool copyRuntimeToPlugins(const QString& src, const QString& dst)
{
    const QFileInfo from(src);
    const QFileInfo to(dst);
    if (to.exists() && from.size() == to.size() && from.lastModified() == to.lastModified())
        return true;
    // A copy never overwrites, so a changed file is removed first; otherwise the plug-ins
    // would keep running with the old one.
    if (to.exists() && !QFile::remove(dst)) {
        zlog::Main.error("copy %s failed: the old copy cannot be removed", dst.toUtf8().constData());
        return false;
    }
    if (!QFile::copy(src, dst)) {
        zlog::Main.error("copy %s to %s failed", src.toUtf8().constData(), dst.toUtf8().constData());
        return false;
    }
    // The copy carries the source's time, so an unchanged file is not copied again.
    QFile copied(dst);
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(from.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

namespace {
MeetingRunWindowFactory g_runWindowFactory = nullptr;
}

void setMeetingRunWindowFactory(MeetingRunWindowFactory factory)
{
    g_runWindowFactory = factory;
}

MeetingRunWindowFactory meetingRunWindowFactory()
{
    return g_runWindowFactory;
}
