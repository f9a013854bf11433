/*
 * Carries one run of the program from its arguments to its exit code. After the common set-up in
 * init, either the manager or a meeting is prepared and runs its event loop. Both kinds of run
 * share a memory block that records each kind's process id and message token, so a second start
 * can ask the recorded instance whether it stays, or end it. A fault takes another path: the
 * handler works from data prepared earlier in g_dump, starts a helper process and ends, and the
 * helper does the logging and the restart.
 */
#include "meeting/core/MeetingApp.h"
#include "meeting/core/modules/VoiceEngineInit.h"

#include "external/logging/ztlog.h"
#include "meeting/core/ActionMgr.h"
#include "meeting/core/AppDataSaveFile.h"
#include "meeting/core/AppParameter.h"
#include "meeting/core/AudioDeviceControl.h"
#include "meeting/core/CommunicatorMgr.h"
#include "meeting/core/FileHelpers.h"
#include "meeting/core/FlkFacade.h"
#include "meeting/core/LogRWTF.h"
#include "meeting/core/MeetInfoFile.h"
#include "meeting/core/MeetParamList.h"
#include "meeting/core/ModuleLog.h"
#include "meeting/core/ModuleRegistry.h"
#include "meeting/core/NetworkIdentity.h"
#include "meeting/core/OemInfo.h"
#include "meeting/core/PlaceholderRunWindow.h"
#include "meeting/core/QMeetingApplication.h"
#include "meeting/core/SystemInfo.h"
#include "meeting/core/UIBusinessMgr.h"
#include "platform/CrashDump.h"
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
#include <unistd.h>

// Handed to execve in the fault handler, so the helper process gets the same environment.
extern char** environ;

// The order must follow the OPT_ indices, because hasOption and getOption look names up by
// position.
const char* const MeetingApp::kOptionKeys[OPT_COUNT] = {"-start",   "-stop",     "-testdump",
                                                        "-loginui", "-entrance", "-showType"};

namespace {

const char kBlockName[] = "ZENTOR_MAIN1";
const char kDumpDoneKey[] = "-dumpdone";
const char kDumpPidKey[] = "-dumppid";
const char kDumpTypeKey[] = "-dumptype";
const char kDumpLoopKey[] = "-dumploop";
const wchar_t kMainIdleEvent[] = L"ZTMAINIDEL";
constexpr int kDumpLogTailBytes = 20480;

// What the fault handler needs, made before any fault: it may not allocate, lock or
// format through the C library.
struct DumpPreparation {
    char logDir[PATH_MAX];
    char mainLogPath[PATH_MAX];
    char helperExe[PATH_MAX];
    char helperLib[PATH_MAX];
    long utcOffsetSeconds;
    // Pointers are exchanged as a whole, so a handler sees either the old text or the new one, not
    // a half-written one.
    std::atomic<QByteArray*> reportHead{nullptr}; // Module, MeetVer, ExeLastModied lines
    std::atomic<QByteArray*> reportTail{nullptr}; // MeetID ... Client lines
    char logTail[kDumpLogTailBytes];
    char pathUtf8[kDumpPathChars * 4];
    char args[5][PATH_MAX + 64];
    // The program, the five arguments and the closing null pointer.
    char* argv[7];
};
DumpPreparation g_dump;

// Appends text at index at and returns the new end, so calls can be chained. Text that does not
// fit is cut, and the result is always terminated; a null text adds nothing. at must be below
// capacity.
size_t copySafe(char* out, size_t capacity, size_t at, const char* text)
{
    while (text && *text && at + 1 < capacity)
        out[at++] = *text++;
    out[at] = 0;
    return at;
}

// Writes value in decimal, padded with zeros to minDigits, and returns the length without the
// terminator. The digits come out last first and are then turned round: 7 with minDigits 2 gives
// '7', '0' and so "07". The caller provides the room, and minDigits may not exceed the 24 places
// of digits.
size_t decimalSafe(char* out, long long value, int minDigits)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long long v =
        negative ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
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
    // Division rounds towards zero, so a time before 1970 leaves a negative rest. For t = -1 this
    // gives day -1 and 86399 seconds, which is 23:59:59 of the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    days += 719468;
    // The calendar repeats every 146097 days, or 400 years, and years are counted here from 1
    // March, so a leap day falls at a year's end. For 1970-01-01, days is 719468, which gives era
    // 4 and doe 135080, then yoe 369 and doy 306.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime c{};
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, so they need one more.
    // In the example mp is 10, hence month 1 and year 369 + 1600 + 1 = 1970.
    c.year = static_cast<long long>(yoe) + era * 400 + (c.month <= 2 ? 1 : 0);
    c.hour = static_cast<unsigned>(rest / 3600);
    c.minute = static_cast<unsigned>(rest % 3600 / 60);
    c.second = static_cast<unsigned>(rest % 60);
    return c;
}

QString autostartFolder()
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString base = config.isEmpty() ? QString::fromStdString(platform::homeDir()) + ".config"
                                          : QString::fromLocal8Bit(config);
    return base + "/autostart/";
}

// Reads the raw arguments, since run needs an answer before parseArgs has been called. A missing
// option and one with an empty value both give an empty result.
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

QString thisLibraryPath()
{
    Dl_info info{};
    // Looking up the address of a function in this library gives the library's own file, not that
    // of the launcher which loaded it.
    if (dladdr(reinterpret_cast<void*>(&thisLibraryPath), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QString();
}

} // namespace

MeetingApp::MeetingApp() = default;

MeetingApp::~MeetingApp()
{
    delete m_app;
}

MeetingApp& MeetingApp::instance()
{
    // Never destroyed: the process ends by termination.
    static MeetingApp* app = new MeetingApp;
    return *app;
}

void MeetingApp::run(void* exe, void* lib, int argc, wchar_t** argv)
{
    m_exe = exe;
    m_lib = lib;
    // The helper process started after a fault is recognised before init, so it sets up no
    // application or fault filter. runAfterDump ends the process and does not return.
    if (!optionValue(argc, argv, kDumpDoneKey).isEmpty()) {
        parseArgs(argc, argv);
        runAfterDump();
    }
    int c = init(argc, argv);
    if (c == 0) {
        if (hasOption(OPT_LOGINUI) || hasOption(OPT_ENTRANCE)) {
            c = initLoginUi();
            if (c >= 0)
                c = execLoginUi();
        } else {
            c = initMeeting();
            if (c >= 0)
                c = execMeeting();
        }
    } else if (c > 0) {
        // A positive result from init means the work is done, as after "-stop", and counts as
        // success. Negative results go on to exitProcess as they are.
        c = 0;
    }
    exitProcess(c);
}

// Splits each argument at its first '=': "-showType=0" is stored as "-showType" with the value
// "0". An argument without '=' gets an empty value, and of two equal keys the later one wins.
void MeetingApp::parseArgs(int argc, wchar_t** argv)
{
    m_options.clear();
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = QString::fromWCharArray(argv[i]).toLocal8Bit();
        const int eq = arg.indexOf('=');
        if (eq < 0)
            m_options[arg] = QByteArray();
        else
            m_options[arg.left(eq)] = arg.mid(eq + 1);
    }
    // A start without arguments opens the login window.
    if (m_options.empty())
        m_options[kOptionKeys[OPT_LOGINUI]] = QByteArray();
}

bool MeetingApp::hasOption(int index) const
{
    return index >= 0 && index < OPT_COUNT && m_options.count(kOptionKeys[index]) != 0;
}

// value stays untouched if the option is missing, so a caller can put its default there first, as
// execLoginUi does.
bool MeetingApp::getOption(int index, QByteArray& value) const
{
    if (!hasOption(index))
        return false;
    value = m_options.at(kOptionKeys[index]);
    return true;
}

int MeetingApp::openBlock()
{
    // Tests give each run set a block of its own.
    const QByteArray name = qgetenv("ZENTOR_INSTANCE_BLOCK");
    return m_block.open(name.isEmpty() ? kBlockName : name.constData(), kBlockSize);
}

// Returns 0 to go on, 1 if the run is already complete, and a negative value on failure.
int MeetingApp::init(int argc, wchar_t** argv)
{
    // The dump's paths first: the filter may run from the next line on.
    prepareDumpPaths();
    installExceptionFilter(this);
    std::srand(QMeetingApplication::tickCount());
    qInstallMessageHandler(qtMessageHandler);
    const QString dir = getExeDir();
    // The relative paths used from here on, such as "./log/" and "./Res/", depend on this
    // directory.
    QDir::setCurrent(dir);
    QCoreApplication::addLibraryPath("./plugins");

    // Without any display (a "-stop" from a console, say) Qt would abort, and the crash
    // path would restart the run: draw off screen instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt keeps referring to argc and argv for as long as the application object lives, so they
    // have to be static.
    static int appArgc = 1;
    static QByteArray appName = getExeName().toLocal8Bit();
    static char* appArgv[] = {appName.data(), nullptr};
    m_app = new QMeetingApplication(appArgc, appArgv);
    // Closing a window does not end the event loop; the manager can run with its window hidden.
    m_app->setQuitOnLastWindowClosed(false);
    m_app->setWindowIcon(OemInfo::instance().appIcon());
    m_app->setApplicationName(getExeName());

    // The report's meeting lines wait for the run's parameters (read once, so nothing
    // here may ask for them yet).
    initLog();

    // Has to come before the "-stop" branch, which finds the running instances through the block.
    if (const int err = openBlock(); err != 0) {
        zlog::Main.error("ZTMeeting open sh err! (err:%d)", err);
        return -1;
    }
    parseArgs(argc, argv);
    if (hasOption(OPT_STOP)) {
        // Each instance gets up to a second before it is ended by force.
        killPreInstance(RunTypeManager, 1000);
        killPreInstance(RunTypeMeeting, 1000);
        return 1;
    }

    CAppDataSaveFile* store = getAppDataSaveFile();
    m_language = store->getString(AppData::Language);
    if (m_language.isEmpty()) {
        m_language = "zh_CN";
        // The default is written back, so later readers of the setting find the same language.
        store->setString(AppData::Language, m_language);
    }
    setAppLanguage(m_language);
    zlog::Main.detail("curLanguage: %s", m_language.toUtf8().constData());
    // The texts in the code are English already and need no translation files.
    if (m_language != "en_US") {
        m_qtTranslator = std::make_unique<QTranslator>();
        m_appTranslator = std::make_unique<QTranslator>();
        const std::pair<QTranslator*, QString> files[] = {
            {m_qtTranslator.get(), "./Res/qt_" + m_language + ".qm"},
            {m_appTranslator.get(), "./Res/Parley_" + m_language + ".qm"},
        };
        for (const auto& [translator, file] : files) {
            if (translator->load(file))
                QCoreApplication::installTranslator(translator);
            else
                zlog::Main.error("QTranslator load(%s) failed!", file.toUtf8().constData());
        }
    }

    // Appended after the common style sheet, so the edition's rule wins where two rules are
    // equally specific.
    QByteArray editionStyle;
    if (OemInfo::instance().isOEM(OEM_TOMBAX)) {
        if (QResource::registerResource("Res/Prv/TOMBAXmeeting.rcc")) {
            QFile qss(":/Res/TOMBAXmeeting.qss");
            if (qss.open(QIODevice::ReadOnly))
                editionStyle = qss.readAll();
        } else {
            zlog::Main.warning("OEM rcc registerResource Err!");
        }
    }
    QByteArray style;
    QFile qss("./Res/Parley.qss");
    if (qss.open(QIODevice::ReadOnly))
        style = qss.readAll();
    m_app->setStyleSheet(QString::fromUtf8(style + editionStyle));
    m_app->setFont(QFont(tr("Simsun"), 9));
    if (!QResource::registerResource("Res/Parley.rcc"))
        zlog::Main.error("registerResource Err!");
    // A network failure is logged but does not stop the start.
    if (!communicatorMgr.init())
        zlog::Main.error("network init failure!");
    return 0;
}

// The log directory is relative, so the working directory must have been set before. False means
// that the log could not be opened.
bool MeetingApp::initLog()
{
    const QString logDir = "./log/";
    QDir().mkpath(logDir);
    ZtLogOpenRecord record{};
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%sZTMeeting.log",
                  logDir.toLocal8Bit().constData());
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "%serrlogs",
                  logDir.toLocal8Bit().constData());
    record.flag = 0;
    if (!ztLogOpen(&record))
        return false;
    const int maxLog = getAppDataSaveFile()->getInt(AppData::MaxLogSize, 0);
    // A missing or non-positive setting gives the default of 5242880 bytes, which is 5 MB.
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, maxLog > 0 ? maxLog : 5242880);
    ztLogSetSizeLimit(ZTLOG_ERROR_LOG, 20480);
    zlog::Main.info("---------- pc-meeting running... (%s, pid:%d)----------",
                    OemInfo::instance().oemId().toUtf8().constData(), static_cast<int>(getpid()));
    zlog::Main.info("%s", getSystemInfoText().toUtf8().constData());
    return true;
}

QString MeetingApp::getClientInfoText()
{
    // Fifteen characters of a dotted IPv4 address and the terminator.
    char ip[16] = {0};
    getLocalIPAddr(ip);
    LastLoginInfo last;
    getLastLoginInfo(last);
    return "version:" + getClientVersion() + ";" + "client:" + getUsrID() + ";" +
           "clientIP:" + QString::fromLatin1(ip) + ";" + "module:netmeet;" +
           QString("conferenceID:%1;").arg(last.meetId) + QString("termID:%1;").arg(last.termId);
}

int MeetingApp::initLoginUi()
{
    // Set first, because a fault report passes the run type on to the helper process.
    m_runType = RunTypeManager;
    if (makeOneInstance(RunTypeManager) == 1) {
        zlog::Main.info("ZTMeetingMgr is running!");
        return -1;
    }
    prepareDumpReport();
    zlog::Main.info("%s", getClientInfoText().toUtf8().constData());
    zlog::Main.detail("ZTMeetingMgr ui show!");
    return 0;
}

void MeetingApp::serveInstanceMessages(PlaceholderRunWindow* window, int type)
{
    // Becomes null when the window is deleted, so a late message finds no target instead of a dead
    // pointer.
    QPointer<PlaceholderRunWindow> target(window);
    const uint32_t token =
        m_messageServer.start([target](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
            if (message != platform::kInstanceMessage)
                return 0;
            // Answered on the server's thread at once; the window is activated on its own
            // thread, and neither needs the block's lock.
            if (target)
                QMetaObject::invokeMethod(target, "activateForSecondStart", Qt::QueuedConnection,
                                          Q_ARG(int, static_cast<int>(wParam)),
                                          Q_ARG(int, static_cast<int>(lParam)));
            return kInstanceStays;
        });
    // A run that several-instance mode let through without recording it leaves the
    // recorded instance's words alone.
    CShareMemLocker lock(m_block);
    // The lock spans the test and the write, so no other process can take the words in between.
    // setInstanceInfo locks once more, which means CShareMemLocker has to allow nesting within a
    // thread.
    if (m_block.word(pidWord(type)) == 0 || m_block.word(pidWord(type)) == static_cast<uint32_t>(getpid()))
        setInstanceInfo(type, static_cast<int>(getpid()), token);
}

int MeetingApp::execLoginUi()
{
    auto* window =
        new PlaceholderRunWindow(PlaceholderRunWindow::Run::Manager, OemInfo::instance().productName(), 0);
    serveInstanceMessages(window, RunTypeManager);
    // Without the option the window is shown. "-showType=0", as passed by RunMeetMgrApp, or a
    // value that is not a number keeps it hidden.
    QByteArray showType = "1";
    getOption(OPT_SHOWTYPE, showType);
    bool ok = false;
    const int show = showType.toInt(&ok);
    window->setVisible(ok && show > 0);
    const int r = QApplication::exec();
    // From here on a fault no longer leads to a restart, because the helper checks this flag.
    m_loopEnded = true;
    zlog::Main.detail("meeting login ui closed! (rslt:%d)", r);
    // Stopped before the window is deleted, so no new message is taken for it.
    m_messageServer.stop();
    delete window;
    emit logRWTF::instance()->s_lastErrRep();
    // Gives the receivers of the signal two seconds to work before the process ends.
    QThread::msleep(2000);
    return 0;
}

int MeetingApp::initMeeting()
{
    m_runType = RunTypeMeeting;
    MeetParamList& params = MeetParamList::instance();
    // The result is acted on only further down, so the test dump works without a readable
    // parameter file.
    const bool ok = readMeetInfoFile(getExeDir(), params, m_prefix);
    prepareDumpReport();
    zlog::Main.info("%s", getClientInfoText().toUtf8().constData());
    if (hasOption(OPT_TESTDUMP)) {
        zlog::Main.error("ZTMeeting test dump function!");
        platform::raiseProcessorFault();
    }
    if (!hasOption(OPT_START)) {
        zlog::Main.error("ZTMeeting unknow param run type!");
        return -1;
    }
    UIBusinessMgr::instance().setBusinessType(params.getIntValue("-BZTYPE"));
    if (!ok)
        return -1;
    // The parameters carry the meeting key: only their names go to the log.
    zlog::Main.detail("Param:%s", (m_prefix + params.toLogText()).constData());
    if (makeOneInstance(RunTypeMeeting) == 1) {
        // The meeting already running goes on; this run sets the named event for whoever waits on
        // it and then gives up.
        CNamedEvent idle;
        idle.create(kMainIdleEvent, true, false);
        const int set = idle.set();
        zlog::Main.detail("MeetingApp SetEvent(ZTMAINIDEL)=%d", set);
        zlog::Main.info("ZTMeeting is running!");
        idle.close();
        return -1;
    }
    const QString shortcut = autostartFolder() + OemInfo::instance().productName() + ".desktop";
    // The autostart entry exists but no manager is recorded in the block, so one is started now.
    if (QFile::exists(shortcut) && getInstancePid(RunTypeManager) == 0) {
        zlog::Main.info("app is auto start, but not exist, RunMeetMgrApp");
        RunMeetMgrApp();
    }
    saveCurrentMeeting(getAppParameter()->getMeetID());
    if (!communicatorMgr.init())
        zlog::Main.error("communicatorMgr.init() failed!");
    ActionMgr::instance().initActions();
    // The engine keeps no state worth a full handle: the low bits identify the library.
    runVoiceEngineInit(static_cast<int>(reinterpret_cast<intptr_t>(m_lib)));
    // Must be done before execMeeting, which hands the login module to its window.
    CreateAllModels();
    QByteArray logCfg;
    if (params.getValue("-LOGCFG", logCfg)) {
        const QList<QByteArray> fields = logCfg.split(';');
        // The log server is the second field of the list separated by ';', so a value without a
        // ';' sets nothing.
        if (fields.size() > 1)
            logRWTF::instance()->setLogServer(fields[1]);
    }
    SysStateRestorer::instance();
    return 0;
}

int MeetingApp::execMeeting()
{
    m_loopStarted = true;
    CCpuUsage::instance()->start();
    auto* window =
        new PlaceholderRunWindow(PlaceholderRunWindow::Run::Meeting, OemInfo::instance().productName(),
                                 getAppParameter()->getMeetID());
    serveInstanceMessages(window, RunTypeMeeting);
    window->show();
    window->startLogin(getModel(MODULE_LOGIN));
    const int r = QApplication::exec();
    m_loopEnded = true;
    zlog::Main.detail("meeting dialog closed!");
    m_messageServer.stop();
    delete window;
    // An exit already scheduled is called off, so it cannot cut the waits below short.
    QMonitorExitThread::instance()->cancelExit();
    emit logRWTF::instance()->s_lastErrRep();
    QThread::msleep(3000);
    // Media still queued on the link gets a little longer to leave before the modules go.
    if (FLKIsForwarding()) {
        zlog::Main.detail("media transport still forwarding, wait 2000ms more");
        QThread::msleep(2000);
    }
    // A limit of ten seconds for unloading the modules, so that one that hangs cannot keep the
    // process alive.
    QMonitorExitThread::instance()->exitProcessAfter(10000);
    UnitAllModels();
    return r;
}

// Returns 1 if the recorded instance stays and this run must give up, or 0 if this run may go on.
int MeetingApp::makeOneInstance(int type)
{
    int domain = 0;
    int meetId = 0;
    if (type == RunTypeMeeting) {
        domain = getAppParameter()->getDomain();
        meetId = getAppParameter()->getMeetID();
    }
    // Held from the first look to the final write, so two starts at the same moment cannot both
    // find the place free.
    CShareMemLocker lock(m_block);
    const int pidIndex = pidWord(type);
    if (m_block.word(pidIndex) != 0) {
        // In several-instance mode this run goes on beside the other and leaves the recorded words
        // as they are.
        if (getAppDataSaveFile()->getInt(AppData::MutiMeet, 0) != 0)
            return 0;
        int waitMs = 0;
        // The word after the process id holds the instance's message token. It is 0 until that
        // instance serves messages, and then there is nobody to ask.
        if (const uint32_t window = m_block.word(pidIndex + 1); window != 0) {
            int64_t reply = 0;
            const platform::SendResult sent = platform::sendInstanceMessage(
                window, platform::kInstanceMessage, domain, meetId, 2000, &reply);
            if (sent == platform::SendResult::Ok && reply == kInstanceStays)
                return 1;
            // An instance on its way out gets the time to end by itself.
            if (sent == platform::SendResult::Ok && reply == kInstanceEnding)
                waitMs = 2000;
        }
        // An instance that gave neither expected answer within the two seconds, or could not be
        // asked, is ended with no further wait.
        killPreInstance(type, waitMs);
    }
    m_block.setWord(pidIndex, static_cast<uint32_t>(getpid()));
    // The token stays 0 until serveInstanceMessages fills it in.
    m_block.setWord(pidIndex + 1, 0);
    return 0;
}

// Both words are cleared after the attempt, so the caller can record itself. With no process
// recorded it does nothing.
bool MeetingApp::killPreInstance(int type, int waitMs)
{
    zlog::Main.info("Stop pre-instace(type:%s)...", instanceTypeName(type));
    CShareMemLocker lock(m_block);
    const int pidIndex = pidWord(type);
    const auto pid = static_cast<pid_t>(m_block.word(pidIndex));
    if (pid != 0) {
        zlog::Main.detail("MeetingApp: kill pre-instace pid:%d, wait:%d", static_cast<int>(pid), waitMs);
        const uint32_t err = killProcess(pid, static_cast<uint32_t>(getpid()), static_cast<uint32_t>(waitMs));
        if (err != 0)
            zlog::Main.warning("terminate pre-instace Err! (err:%d)", static_cast<int>(err));
        else
            zlog::Main.detail("MeetingApp: kill pre-instace pid:%d, success!", static_cast<int>(pid));
        m_block.setWord(pidIndex, 0);
        m_block.setWord(pidIndex + 1, 0);
    }
    return true;
}

// Gives the recorded process id, or 0 if there is none, without testing that the process still
// lives; isInstanceRunning does that.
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
    // A process id can be reused by the system, so it is not enough that some process has it.
    if (platform::isOurProgram(pid))
        return true;
    // Saved at once, because the calls that follow may overwrite errno.
    const int err = errno;
    m_block.setWord(pidWord(type), 0);
    zlog::Main.detail("check meeting app running failed(0x%x), set _loginProcessID=0", err);
    return false;
}

// meetId is written only if a meeting is running; otherwise the caller's value stays.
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
    // Word 3 is the place from which isMeetingAppRunning reads the meeting id in another process.
    CShareMemLocker lock(m_block);
    m_block.setWord(3, static_cast<uint32_t>(meetId));
}

void MeetingApp::RunMeetMgrApp()
{
    // Filling all three places in one call keeps a '%' in the path from being taken for another
    // place. The "=0" makes the manager start with its window hidden.
    const QByteArray command =
        QString("\"%1\" %2 %3=0").arg(launcherPath(), "-entrance", "-showType").toLocal8Bit();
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

// Runs before the fault filter is installed and again with each prepareDumpReport. The offset from
// UTC is the one valid at that moment, so a later change of clock shows up only after the next
// call.
void MeetingApp::prepareDumpPaths()
{
    const std::string dir = platform::programDir();
    std::snprintf(g_dump.logDir, sizeof g_dump.logDir, "%slog/", dir.c_str());
    std::snprintf(g_dump.mainLogPath, sizeof g_dump.mainLogPath, "%slog/ZTMeeting.log", dir.c_str());
    std::snprintf(g_dump.helperExe, sizeof g_dump.helperExe, "%s", platform::executablePath().c_str());
    std::snprintf(g_dump.helperLib, sizeof g_dump.helperLib, "%s",
                  thisLibraryPath().toLocal8Bit().constData());
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    g_dump.utcOffsetSeconds = local.tm_gmtoff;
}

// Called once the kind of run is known, so the meeting lines come from the current parameters.
// Both texts are built completely before they are published.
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
    getLastLoginInfo(last);
    *tail += QString("MeetID:%1\n").arg(last.meetId).toLocal8Bit();
    *tail += QString("MemberID:%1\n").arg(last.memberId).toLocal8Bit();
    *tail += QString("TermID:%1\n").arg(last.termId).toLocal8Bit();
    *tail += QString("PCID:%1\n").arg(getUsrID()).toLocal8Bit();
    char ip[16] = {0};
    getLocalIPAddr(ip);
    char mac[32] = {0};
    getMacAddr(ip, mac);
    *tail += QByteArray("IP:") + ip + "\n";
    *tail += QByteArray("Client:") + mac + "\n";
    // The previous texts stay allocated: a fault handler may be reading them.
    g_dump.reportHead.store(head);
    g_dump.reportTail.store(tail);
}

// path must have room for kDumpPathChars characters. A dump on 5 March 2024 at 09:07:02 gets a
// name ending in "20240305_090702.dmp".
void MeetingApp::GetDumpFileName(wchar_t* path)
{
    // Runs in the fault handler: no allocation, no locks, no log.
    const CivilTime t = localNowSafe();
    char name[PATH_MAX + 64];
    size_t n = copySafe(name, sizeof name, 0, g_dump.logDir);
    n = copySafe(name, sizeof name, n, "DuzAzuderi_");
    n += decimalSafe(name + n, t.year, 4);
    n += decimalSafe(name + n, t.month, 2);
    n += decimalSafe(name + n, t.day, 2);
    name[n++] = '_';
    n += decimalSafe(name + n, t.hour, 2);
    n += decimalSafe(name + n, t.minute, 2);
    n += decimalSafe(name + n, t.second, 2);
    n = copySafe(name, sizeof name, n, ".dmp");
    size_t i = 0;
    for (; i < n && i + 1 < static_cast<size_t>(kDumpPathChars); ++i)
        path[i] = static_cast<unsigned char>(name[i]); // the program directory is ASCII or this is cut
    path[i] = 0;
}

void MeetingApp::GetDumpAppendInfo(QByteArray& text)
{
    // Runs in the fault handler. The text was reserved large enough beforehand, so
    // these appends do not allocate.
    text.resize(0);
    if (const QByteArray* head = g_dump.reportHead.load())
        text.append(head->constData(), head->size());
    const CivilTime t = localNowSafe();
    // "DumpTime:2024-03-05 09:07:02" and the line end take 29 characters, well within the buffer.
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
        // Only the last 20480 bytes are wanted: a log of 50000 bytes is read from 29520, a shorter
        // one from its start.
        const off_t from = size > kDumpLogTailBytes ? size - kDumpLogTailBytes : 0;
        if (lseek(fd, from, SEEK_SET) >= 0) {
            ssize_t got = 0;
            size_t total = 0;
            // read may deliver less than it was asked for, so it is repeated until the buffer is
            // full or the file ends.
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
    // Characters outside ASCII become '?', which needs no conversion routine.
    for (; path && path[n] && n + 1 < sizeof g_dump.pathUtf8; ++n)
        g_dump.pathUtf8[n] = static_cast<char>(path[n] < 0x80 ? path[n] : '?');
    g_dump.pathUtf8[n] = 0;

    // The five arguments name the library to load, the dump file, this process, its run type and
    // the state of its loop.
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
    // Two digits: "10" means that the event loop was started and had not ended.
    g_dump.args[4][k++] = m_loopStarted.load() ? '1' : '0';
    g_dump.args[4][k++] = m_loopEnded.load() ? '1' : '0';
    g_dump.args[4][k] = 0;
    g_dump.argv[0] = g_dump.helperExe;
    for (int i = 0; i < 5; ++i)
        g_dump.argv[i + 1] = g_dump.args[i];
    g_dump.argv[6] = nullptr;

    // Unlike fork, _Fork runs no registered fork handlers, so it may be called from a signal
    // handler.
    const pid_t child = _Fork();
    if (child == 0) {
        execve(g_dump.helperExe, g_dump.argv, environ);
        _exit(127);
    }
    // Ends without destructors or exit handlers, which could touch whatever the fault left broken.
    // The helper waits for this end.
    _exit(255);
}

// Works on a fresh parameter list, so the after-dump mark does not get into the caller's. logForm
// receives the same command in a form fit for the log, without the encoded parameters. The program
// path is quoted because it may contain spaces.
QByteArray MeetingApp::restartCommand(const QByteArray& prefix, const QByteArray& runParams, bool afterDump,
                                      QByteArray* logForm)
{
    MeetParamList fresh;
    fresh.fromText(runParams);
    if (afterDump)
        fresh.setIntValue("-MTDMP", 1);
    const QByteArray usedPrefix = prefix.isEmpty() ? QByteArray(kDefaultMeetParamPrefix) : prefix;
    const QByteArray blob = encodeMeetParamText(usedPrefix, fresh.toText(kMeetParamAllClasses));
    const QByteArray program = "\"" + launcherPath().toLocal8Bit() + "\"";
    if (logForm)
        *logForm = program + " " + usedPrefix + fresh.toLogText();
    return program + " " + blob;
}

void MeetingApp::reStartApp(bool afterDump)
{
    QByteArray logForm;
    const QByteArray command =
        restartCommand(m_prefix, MeetParamList::instance().toText(MeetParamClassRun), afterDump, &logForm);
    zlog::Main.detail("reStartApp cmd: %s", logForm.constData());
    // Brings the log on disk up to date before another process starts writing to it.
    ztLogFlush();
    if (const uint32_t err = startProcess(command.constData(), 5, nullptr); err != 0)
        zlog::Main.detail("reStartApp failed! (err:%d)", static_cast<int>(err));
    // _exit bypasses exitProcess, which otherwise clears these words.
    setInstanceInfo(m_runType, 0, 0);
    ztLogClose();
    _exit(255);
}

// Runs in the helper process with only the options parsed. It waits at most five seconds, 500
// times 10 ms, for the crashed process to go, so that the two do not overlap for long.
void MeetingApp::runAfterDump()
{
    const QByteArray dumpPath = m_options[kDumpDoneKey];
    const auto crashedPid = static_cast<pid_t>(m_options[kDumpPidKey].toInt());
    const int crashedType = m_options[kDumpTypeKey].toInt();
    const QByteArray loop = m_options[kDumpLoopKey];
    // The second digit of the flags that OnDumpFinished wrote.
    const bool loopEnded = loop.size() > 1 && loop[1] == '1';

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
    // Only a meeting has a parameter file; for a manager both stay empty.
    if (crashedType == RunTypeMeeting)
        readMeetInfoFile(getExeDir(), params, prefix);
    zlog::Main.error("app dumped to: %d, %s", params.getIntValue("-MEETID"), dumpPath.constData());

    CAppDataSaveFile* store = getAppDataSaveFile();
    const int last = store->getInt(AppData::LastDmpTime, 0);
    const int now = static_cast<int>(time(nullptr));
    // The time is stored whether or not a restart follows, so a series of quick faults keeps the
    // guard active.
    store->setInt(AppData::LastDmpTime, now);
    // No restart if the program was already leaving its loop, or if the last dump is less than
    // kRestartGuardSeconds old, which keeps a fault at every start from looping.
    if (!loopEnded && now - last >= kRestartGuardSeconds) {
        QByteArray logForm;
        const QByteArray command = restartCommand(prefix, params.toText(MeetParamClassRun), true, &logForm);
        zlog::Main.detail("reStartApp cmd: %s", logForm.constData());
        ztLogFlush();
        if (const uint32_t err = startProcess(command.constData(), 5, nullptr); err != 0)
            zlog::Main.detail("reStartApp failed! (err:%d)", static_cast<int>(err));
    } else {
        zlog::Main.info("no restart after dump (previous dump %d s ago, loop ended:%d)", now - last,
                        loopEnded);
    }
    if (openBlock() == 0) {
        CShareMemLocker lock(m_block);
        // The restarted run may already have recorded itself, so the words are cleared only while
        // they still name the crashed process.
        if (m_block.word(pidWord(crashedType)) == static_cast<uint32_t>(crashedPid)) {
            m_block.setWord(pidWord(crashedType), 0);
            m_block.setWord(pidWord(crashedType) + 1, 0);
        }
    }
    zlog::Main.detail("after-dump work done");
    ztLogClose();
    _exit(0);
}

void MeetingApp::exitProcess(int code)
{
    // The filter goes first, so a fault while tearing down does not produce a dump and a restart.
    installExceptionFilter(nullptr);
    // Also covers runs that ended before their own stop call.
    m_messageServer.stop();
    zlog::Main.detail("delete qapp...");
    try {
        delete m_app;
        m_app = nullptr;
        zlog::Main.detail("qapp deleted!");
    } catch (const std::exception& e) {
        zlog::Main.error("delete qApp failed! (%s)", e.what());
    } catch (...) {
        zlog::Main.error("delete qApp failed! (unknow reason)");
    }
    // The block is not open if init failed before or at opening it.
    if (m_block.isOpen()) {
        zlog::Main.detail("Clear ShareMem!");
        CShareMemLocker lock(m_block);
        const auto self = static_cast<uint32_t>(getpid());
        // Words that name another process stay as they are: a refused second start, or one in
        // several-instance mode, must not wipe the record of the instance still running.
        if (m_block.word(4) == self) {
            m_block.setWord(4, 0);
            m_block.setWord(5, 0);
        }
        if (m_block.word(1) == self) {
            m_block.setWord(1, 0);
            m_block.setWord(2, 0);
        }
    }
    zlog::Main.detail("exit %d", code);
    ztLogClose();
    // Ends without running static destructors, in keeping with an instance that is never
    // destroyed.
    _exit(code);
}
