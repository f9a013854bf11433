/*
 * Splits crash handling between two processes, because a faulting process can do very little. The
 * prepare methods fill g_dump while the run is healthy; in the fault handler the Dump methods read
 * it with plain copies and system calls, and OnDumpFinished forks a follow-up run with the crash
 * facts as "-dump..." arguments. That run, runAfterDump, waits for the crashed process to end,
 * then logs, decides on a restart and clears the instance words. restartPlan and carryOutRestart
 * are shared with reStartApp, which restarts a run that has not crashed.
 */
#include "meeting/core/app/MeetingApp.h"

#include "external/logging/ztlog.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/PlaceholderRunWindow.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SysStateRestorer.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetInfoFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/core/transport/FlkFacade.h"
#include "platform/CrashDump.h"
#include "platform/FileHelpers.h"
#include "platform/MeetingBlob.h"
#include "platform/NetworkIdentity.h"
#include "platform/Process.h"
#include "platform/ProgramDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPointer>
#include <QResource>
#include <QThread>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

// OnDumpFinished hands this to execve unchanged, so the follow-up run has the environment of the
// crashed one.
extern char** environ;

// The crash path: what the fault handler prepares before any fault, the dump report it
// writes, the restart after a dump and the follow-up run that reports it.
namespace {

// OnDumpFinished writes these keys as "key=value" and runAfterDump reads them back; a change of
// spelling or meaning has to reach both ends. A non-empty value of this first one marks a
// follow-up run.
const char kDumpDoneKey[] = "-dumpdone";
const char kDumpPidKey[] = "-dumppid";
const char kDumpTypeKey[] = "-dumptype";
const char kDumpLoopKey[] = "-dumploop";
constexpr int kDumpLogTailBytes = 20480;

// What the fault handler needs, made before any fault: it may not allocate, lock or
// format through the C library.
struct DumpPreparation {
    // Fixed arrays rather than strings, so the handler finds its texts in static storage. snprintf
    // cuts a value that is too long.
    char logDir[PATH_MAX];
    char mainLogPath[PATH_MAX];
    char helperExe[PATH_MAX];
    char helperLib[PATH_MAX];
    char dumpName[64];
    // Seconds east of UTC, for example 3600 for UTC+1. A clock change during the run shows in dump
    // times only after prepareDumpPaths has run again.
    long utcOffsetSeconds;
    // Atomic pointers to complete texts: a handler on another thread sees the old text or the new
    // one, never one half built. Null until prepareDumpReport has run, and the report then lacks
    // these lines.
    std::atomic<QByteArray*> reportHead{nullptr}; // Module, MeetVer, ExeLastModied lines
    std::atomic<QByteArray*> reportTail{nullptr}; // MeetID ... Client lines
    char logTail[kDumpLogTailBytes];
    char pathUtf8[kDumpPathChars * 4];
    // The extra 64 bytes leave room for the key in front of a path.
    char args[5][PATH_MAX + 64];
    // The program, the five arguments and the closing null that execve needs.
    char* argv[7];
};
DumpPreparation g_dump;

// Appends text at position at and returns the new end, so calls can be chained. Text that does not
// fit is cut, and the result is terminated even for null text. The caller keeps at below capacity,
// since the terminator is written there in any case.
size_t copySafe(char* out, size_t capacity, size_t at, const char* text)
{
    while (text && *text && at + 1 < capacity)
        out[at++] = *text++;
    out[at] = 0;
    return at;
}

// Writes value in decimal, padded with zeros to minDigits, and returns the length without the
// terminator. It knows no capacity: the caller provides the room. The digits come out lowest first
// and are then reversed: 7 with minDigits 2 collects '7', '0' and gives "07".
size_t decimalSafe(char* out, long long value, int minDigits)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long long v =
        negative ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
    // The body runs at least once, so 0 with minDigits 1 still gives "0".
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < minDigits);
    size_t at = 0;
    if (negative)
        out[at++] = '-';
    while (n > 0)
        out[at++] = digits[--n];
    out[at] = 0;
    return at;
}

struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second;
};

// Local time without the C library's time-zone lock: the offset was taken at start-up.
CivilTime localNowSafe()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long t = ts.tv_sec + g_dump.utcOffsetSeconds;
    long long days = t / 86400;
    long long rest = t % 86400;
    // Division rounds towards zero, so a time before 1970 needs a borrow: -3600 gives day 0 and
    // rest -3600, corrected to day -1 and 82800, which is 23:00 of the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    days += 719468;
    // The count now starts at 1 March of year 0, and years run from March to February, which puts
    // the leap day last. An era is 400 years, or 146097 days. Day 0 of 1970 becomes 719468: era 4,
    // doe 135080, yoe 369, doy 306, mp 10, hence day 1, month 1.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime c{};
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they add one: 369 + 1600 + 1
    // = 1970.
    c.year = static_cast<long long>(yoe) + era * 400 + (c.month <= 2 ? 1 : 0);
    c.hour = static_cast<unsigned>(rest / 3600);
    c.minute = static_cast<unsigned>(rest % 3600 / 60);
    c.second = static_cast<unsigned>(rest % 60);
    return c;
}

// Returns the value of the first argument of the form "key=value". The '=' is part of the
// comparison, so a longer key with the same beginning does not match. A missing key and an empty
// value both give an empty result.
QByteArray optionValue(int argc, wchar_t** argv, const char* key)
{
    const QByteArray prefix = QByteArray(key) + '=';
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = QString::fromWCharArray(argv[i]).toLocal8Bit();
        if (arg.startsWith(prefix))
            return arg.mid(prefix.size());
    }
    return QByteArray();
}

// Asks the dynamic linker which loaded object contains this function's own address. The path is
// made absolute because the linker may report it relative to the working directory. Empty when the
// lookup fails.
QString thisLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&thisLibraryPath), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QString();
}

} // namespace

bool MeetingApp::isRunAfterDump(int argc, wchar_t** argv)
{
    return !optionValue(argc, argv, kDumpDoneKey).isEmpty();
}

// Does the work the handler must not do, such as localtime_r, which may take the time-zone lock.
// The formats add no separator, so programDir has to end with a slash, as launcherPath also
// expects.
void MeetingApp::prepareDumpPaths()
{
    const std::string dir = platform::programDir();
    std::snprintf(g_dump.logDir, sizeof g_dump.logDir, "%slog/", dir.c_str());
    std::snprintf(g_dump.mainLogPath, sizeof g_dump.mainLogPath, "%slog/ZTMeeting.log", dir.c_str());
    std::snprintf(g_dump.helperExe, sizeof g_dump.helperExe, "%s", platform::executablePath().c_str());
    std::snprintf(g_dump.helperLib, sizeof g_dump.helperLib, "%s",
                  thisLibraryPath().toLocal8Bit().constData());
    std::snprintf(g_dump.dumpName, sizeof g_dump.dumpName, "%s", runProfile().dumpName.constData());
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    g_dump.utcOffsetSeconds = local.tm_gmtoff;
}

void MeetingApp::prepareDumpReport()
{
    prepareDumpPaths();

    const QString exePath = QString::fromStdString(platform::executablePath());
    auto* head = new QByteArray;
    *head += "Module:" + getExeName().toLocal8Bit() + "\n";
    *head += "MeetVer:" + getClientVersion().toLocal8Bit() + "\n";
    *head +=
        "ExeLastModied:" + QFileInfo(exePath).lastModified().toString("yyyy-MM-dd hh:mm:ss").toLocal8Bit() +
        "\n";
    auto* tail = new QByteArray;
    LastLoginInfo last;
    getLastLoginInfo(facts(), last);
    *tail += QString("MeetID:%1\n").arg(last.meetId).toLocal8Bit();
    *tail += QString("MemberID:%1\n").arg(last.memberId).toLocal8Bit();
    *tail += QString("TermID:%1\n").arg(last.termId).toLocal8Bit();
    *tail += QString("PCID:%1\n").arg(getUsrID()).toLocal8Bit();
    char ip[16] = {0};
    // The address comes first: the lookup of the hardware address takes it as input. 16 bytes hold
    // the longest dotted IPv4 address, 15 characters and the terminator.
    getLocalIPAddr(ip);
    char mac[32] = {0};
    getMacAddr(ip, mac);
    *tail += QByteArray("IP:") + ip + "\n";
    *tail += QByteArray("Client:") + mac + "\n";
    zlog::Main.detail("dump report: meeting %d, member %d, terminal %d", last.meetId, last.memberId,
                      static_cast<int>(last.termId));
    // The previous texts stay allocated (and reachable): a fault handler on another thread
    // may be reading them.
    static std::vector<std::unique_ptr<QByteArray>> retired;
    // Head and tail are exchanged one after the other, so a crash in between may pair a new head
    // with an old tail; both remain readable. The first call gets two nulls and retires nothing.
    // The list has no lock, so calls must not overlap.
    for (QByteArray* old : {g_dump.reportHead.exchange(head), g_dump.reportTail.exchange(tail)})
        if (old)
            retired.emplace_back(old);
}

// Builds "<logDir><dumpName>_YYYYMMDD_HHMMSS.dmp" in a local buffer and widens it into path. The
// zero padding keeps the time part at a fixed width, so the names of one program sort by time.
void MeetingApp::GetDumpFileName(wchar_t* path)
{
    // Runs in the fault handler: no allocation, no locks, no log.
    const CivilTime t = localNowSafe();
    char name[PATH_MAX + 64];
    size_t n = copySafe(name, sizeof name, 0, g_dump.logDir);
    n = copySafe(name, sizeof name, n, g_dump.dumpName);
    n = copySafe(name, sizeof name, n, "_");
    n += decimalSafe(name + n, t.year, 4);
    n += decimalSafe(name + n, t.month, 2);
    n += decimalSafe(name + n, t.day, 2);
    name[n++] = '_';
    n += decimalSafe(name + n, t.hour, 2);
    n += decimalSafe(name + n, t.minute, 2);
    n += decimalSafe(name + n, t.second, 2);
    n = copySafe(name, sizeof name, n, ".dmp");
    size_t i = 0;
    // Stops one short of kDumpPathChars to leave room for the terminator. The cast keeps bytes
    // above 127 from turning into negative characters.
    for (; i < n && i + 1 < static_cast<size_t>(kDumpPathChars); ++i)
        path[i] = static_cast<unsigned char>(name[i]); // the program directory is ASCII or this is cut
    path[i] = 0;
}

// Puts the report together as prepared head, time of the crash, prepared tail and the end of the
// main log. A part that is not available is left out and the rest still gets written.
void MeetingApp::GetDumpAppendInfo(QByteArray& text)
{
    // Runs in the fault handler. The text was reserved large enough beforehand, so
    // these appends do not allocate.
    text.resize(0);
    if (const QByteArray* head = g_dump.reportHead.load())
        text.append(head->constData(), head->size());
    const CivilTime t = localNowSafe();
    char line[64];
    size_t n = copySafe(line, sizeof line, 0, "DumpTime:");
    n += decimalSafe(line + n, t.year, 4);
    line[n++] = '-';
    n += decimalSafe(line + n, t.month, 2);
    line[n++] = '-';
    n += decimalSafe(line + n, t.day, 2);
    line[n++] = ' ';
    n += decimalSafe(line + n, t.hour, 2);
    line[n++] = ':';
    n += decimalSafe(line + n, t.minute, 2);
    line[n++] = ':';
    n += decimalSafe(line + n, t.second, 2);
    line[n++] = '\n';
    text.append(line, static_cast<qsizetype>(n));
    if (const QByteArray* tail = g_dump.reportTail.load())
        text.append(tail->constData(), tail->size());
    text.append("LastLogData:", 12);
    const int fd = open(g_dump.mainLogPath, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const off_t size = lseek(fd, 0, SEEK_END);
        // A log of 50000 bytes is read from 29520 on, a log of up to 20480 bytes from its start.
        // The cut goes by bytes, so the first line may be incomplete.
        const off_t from = size > kDumpLogTailBytes ? size - kDumpLogTailBytes : 0;
        if (lseek(fd, from, SEEK_SET) >= 0) {
            ssize_t got = 0;
            size_t total = 0;
            // read may deliver less than asked for, hence the loop. The buffer size bounds it even
            // if the log grows meanwhile.
            while (total < sizeof g_dump.logTail &&
                   (got = read(fd, g_dump.logTail + total, sizeof g_dump.logTail - total)) > 0)
                total += static_cast<size_t>(got);
            text.append(g_dump.logTail, static_cast<qsizetype>(total));
        }
        close(fd);
    }
    text.append("\n", 1);
}

void MeetingApp::OnDumpFinished(const wchar_t* path)
{
    // Runs in the fault handler: everything that is not async-signal-safe (settings,
    // the log, the block's lock, the restart) is left to a fresh process started from
    // here, which loads this library again through the launcher.
    size_t n = 0;
    // The path becomes a command-line argument; a character outside ASCII turns into '?'.
    for (; path && path[n] && n + 1 < sizeof g_dump.pathUtf8; ++n)
        g_dump.pathUtf8[n] = static_cast<char>(path[n] < 0x80 ? path[n] : '?');
    g_dump.pathUtf8[n] = 0;

    size_t k = copySafe(g_dump.args[0], sizeof g_dump.args[0], 0, "-ldtype=");
    copySafe(g_dump.args[0], sizeof g_dump.args[0], k, g_dump.helperLib);
    k = copySafe(g_dump.args[1], sizeof g_dump.args[1], 0, kDumpDoneKey);
    k = copySafe(g_dump.args[1], sizeof g_dump.args[1], k, "=");
    copySafe(g_dump.args[1], sizeof g_dump.args[1], k, g_dump.pathUtf8);
    k = copySafe(g_dump.args[2], sizeof g_dump.args[2], 0, kDumpPidKey);
    k = copySafe(g_dump.args[2], sizeof g_dump.args[2], k, "=");
    decimalSafe(g_dump.args[2] + k, getpid(), 1);
    k = copySafe(g_dump.args[3], sizeof g_dump.args[3], 0, kDumpTypeKey);
    k = copySafe(g_dump.args[3], sizeof g_dump.args[3], k, "=");
    decimalSafe(g_dump.args[3] + k, m_runType, 1);
    k = copySafe(g_dump.args[4], sizeof g_dump.args[4], 0, kDumpLoopKey);
    k = copySafe(g_dump.args[4], sizeof g_dump.args[4], k, "=");
    // Two digits, loop started and loop ended: "10" is a crash inside the event loop, "11" one
    // after it. runAfterDump takes the ended state from the second digit.
    g_dump.args[4][k++] = m_loopStarted.load() ? '1' : '0';
    g_dump.args[4][k++] = m_loopEnded.load() ? '1' : '0';
    g_dump.args[4][k] = 0;
    g_dump.argv[0] = g_dump.helperExe;
    for (int i = 0; i < 5; ++i)
        g_dump.argv[i + 1] = g_dump.args[i];
    g_dump.argv[6] = nullptr;

    // _Fork skips the handlers registered with pthread_atfork, which fork would run and which
    // could wait for a lock the crashed thread holds.
    const pid_t child = _Fork();
    if (child == 0) {
        execve(g_dump.helperExe, g_dump.argv, environ);
        // Reached only when execve fails. The child must not go on as a second copy of the crashed
        // run.
        _exit(127);
    }
    // Ends the crashed process at once, without exit handlers or destructors; the follow-up run is
    // waiting for this pid to disappear. A failed fork ends here too, then without any after-dump
    // work.
    _exit(255);
}

// Decides without starting or writing anything; carryOutRestart acts on the result. It works on a
// copy of the run parameters, so the caller's list keeps its meeting key.
MeetingApp::RestartPlan MeetingApp::restartPlan(const QByteArray& prefix, const MeetParamList& params,
                                                bool afterDump)
{
    RestartPlan plan;
    MeetParamList fresh;
    fresh.fromText(params.toText(MeetParamClassRun));
    if (const MeetParamEntry* meet = fresh.find("-MEET")) {
        // "-MEET" is "<meeting id>;<meeting key>;...": the key field stays empty.
        QList<QByteArray> fields = meet->value.split(';');
        // "12;abc;x" becomes "12;;x" and asks for "meetinfo" to carry the key. With "12;;x" or a
        // bare "12" there is no key to hand over, and no file is requested.
        if (fields.size() > 1 && !fields[1].isEmpty()) {
            fields[1].clear();
            plan.writeMeetInfo = true;
        }
        fresh.setValue("-MEET", fields.join(';'));
    }
    if (afterDump)
        fresh.setIntValue("-MTDMP", 1);
    const QByteArray usedPrefix = prefix.isEmpty() ? QByteArray(kDefaultMeetParamPrefix) : prefix;
    const QByteArray blob = encodeMeetParamText(usedPrefix, fresh.toText(kMeetParamAllClasses));
    const QString program = launcherPath();
    plan.logForm = "\"" + program.toLocal8Bit() + "\" " + usedPrefix + fresh.toLogText();
    // The check covers the finished blob, prefix included. On refusal the log form is replaced, so
    // that the log shows the length of the prefix and not its bytes, and arguments stays empty.
    if (!platform::isMeetingBlob(std::string_view(blob.constData(), static_cast<size_t>(blob.size())))) {
        plan.logForm = "\"" + program.toLocal8Bit() + "\" <redacted " +
                       QByteArray::number(usedPrefix.size()) + "-byte prefix> " + fresh.toLogText();
        plan.refusal = QStringLiteral("the parameter prefix does not make a meeting blob");
        plan.writeMeetInfo = false;
        return plan;
    }
    plan.arguments = QStringList{program, QString::fromLatin1(blob)};
    return plan;
}

// The order matters: a refusal ends it before anything is written, and "meetinfo" is complete
// before the launcher starts, since the new run takes the key from it. If the file cannot be
// written, nothing is started.
bool MeetingApp::carryOutRestart(const RestartPlan& plan, const QString& folder, const MeetParamList& params,
                                 const QByteArray& prefix)
{
    zlog::Main.detail("reStartApp cmd: %s", plan.logForm.constData());
    if (!plan.refusal.isEmpty()) {
        zlog::Main.error("reStartApp refused! (%s)", plan.refusal.toUtf8().constData());
        ztLogFlush();
        return false;
    }
    // Gets the caller's full params, not the plan's list, from which the key has been removed.
    if (plan.writeMeetInfo && !writeMeetInfoFile(folder, params, prefix)) {
        zlog::Main.error("reStartApp refused! (the meeting information cannot be handed over)");
        ztLogFlush();
        return false;
    }
    ztLogFlush();
    if (const uint32_t err = platform::spawnProcess(plan.arguments, nullptr); err != 0) {
        zlog::Main.detail("reStartApp failed! (err:%d)", static_cast<int>(err));
        return false;
    }
    return true;
}

// Does not return, whether or not the launcher was started: the run's words are cleared, the log
// is closed and the process ends without exit handlers.
void MeetingApp::reStartApp(bool afterDump)
{
    const MeetParamList& params = MeetParamList::instance();
    carryOutRestart(restartPlan(m_prefix, params, afterDump), getExeDir(), params, m_prefix);
    setInstanceInfo(m_runType, 0, 0);
    ztLogClose();
    _exit(255);
}

void MeetingApp::runAfterDump()
{
    const QByteArray dumpPath = m_options[kDumpDoneKey];
    const auto crashedPid = static_cast<pid_t>(m_options[kDumpPidKey].toInt());
    const int crashedType = m_options[kDumpTypeKey].toInt();
    const QByteArray loop = m_options[kDumpLoopKey];
    // A missing or short value counts as a loop that had not ended.
    const bool loopEnded = loop.size() > 1 && loop[1] == '1';

    // Has to come before ztLogOpen, whose paths are relative to the working directory.
    QDir::setCurrent(getExeDir());
    ZtLogOpenRecord record{};
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "./log/ZTMeeting.log");
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "./log/errlogs");
    ztLogOpen(&record);
    // The crashed process ends right after starting this one.
    for (int i = 0; i < 500 && crashedPid > 0 && kill(crashedPid, 0) == 0; ++i)
        QThread::msleep(10);

    MeetParamList params;
    QByteArray prefix;
    // After a crash of the manager run the list and the prefix stay empty, and restartPlan falls
    // back to the default prefix.
    if (crashedType == RunTypeMeeting)
        readMeetInfoFile(getExeDir(), params, prefix);
    zlog::Main.error("app dumped to: %d, %s", RunFacts::fromStartParameters(params, QString()).getMeetID(),
                     dumpPath.constData());
    // What the crashed run changed of the desktop (a share's cleared picture) comes back.
    SysStateRestorer::instance()->restore();

    CAppDataSaveFile* store = getAppDataSaveFile();
    // The previous time is read before the new one replaces it. The new one is stored before the
    // restart and also when none follows, so the next crash is measured from this one.
    const int last = store->getInt(AppData::LastDmpTime, 0);
    const int now = static_cast<int>(time(nullptr));
    store->setInt(AppData::LastDmpTime, now);
    if (restartsAfterDump(now, last, loopEnded)) {
        carryOutRestart(restartPlan(prefix, params, true), getExeDir(), params, prefix);
    } else {
        zlog::Main.info("no restart after dump (previous dump %d s ago, loop ended:%d)", now - last,
                        loopEnded);
    }
    // The restart above may already have put a new run into the slot. The words are therefore
    // cleared only while they still hold the crashed pid, and the lock covers both the comparison
    // and the clearing. For the meeting run these are words 1 and 2, for the manager run 4 and 5.
    if (openBlock() == 0) {
        CShareMemLocker lock(m_block);
        if (m_block.word(pidWord(crashedType)) == static_cast<uint32_t>(crashedPid)) {
            m_block.setWord(pidWord(crashedType), 0);
            m_block.setWord(pidWord(crashedType) + 1, 0);
        }
    }
    zlog::Main.detail("after-dump work done");
    ztLogClose();
    _exit(0);
}
