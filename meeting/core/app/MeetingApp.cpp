#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/AppFont.h"

#include "external/logging/ztlog.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/core/app/PlaceholderRunWindow.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SysStateRestorer.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/modules/VoiceEngineInit.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetInfoFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/core/transport/FlkFacade.h"
#include "platform/CrashDump.h"
#include "platform/FileHelpers.h"
#include "platform/NetworkIdentity.h"
#include "platform/Process.h"
#include "platform/ProgramDir.h"
#include "platform/SanitizerBuild.h"
#include "platform/UiLanguage.h"
#include "platform/notice/UserNotice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPointer>
#include <QResource>
#include <QSystemTrayIcon>
#include <QThread>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

const char* const MeetingApp::kOptionKeys[OPT_COUNT] = {"-start",   "-stop",     "-testdump",
                                                        "-loginui", "-entrance", "-showType"};

namespace {

const char kBlockName[] = "ZENTOR_MAIN1";
const wchar_t kMainIdleEvent[] = L"ZTMAINIDEL";
// The longest a run's end waits for its last log report to leave.
constexpr int kManagerLastReportMs = 2000;
constexpr int kMeetingLastReportMs = 3000;
constexpr int kLogServerPort = 12005;

// The manager run's log server, host and port joined by a colon: "logServer" of [CFG] in
// "TestCfg.ini" ("host" or "host:port"), else the edition's web host (string resource
// 1002); the port is 12005 unless given. Empty when neither names a host.
QByteArray managerLogServer()
{
    QString server;
    readIniString("CFG", "logServer", server, getExeDir() + "TestCfg.ini");
    server = server.trimmed();
    if (server.isEmpty())
        server = OemInfo::instance().webHost();
    if (!server.isEmpty() && !server.contains(':'))
        server += ':' + QString::number(kLogServerPort);
    return server.toUtf8();
}

// The sanitize suite's proof that a meeting run's leak fails its launched test
// (tests/meeting/core/app/scenarios/run-planted-leak.sh): blocks that nothing frees. An
// address left behind in a register or on a stack makes its block look reachable, so
// there are sixteen, each address overwritten by the next.
void* volatile g_plantedLeak = nullptr;

void plantLeak()
{
    for (int i = 0; i < 16; ++i)
        g_plantedLeak = std::malloc(4321);
    g_plantedLeak = nullptr;
    zlog::Main.warning("planted a leak of 16 blocks of 4321 bytes (ZT_SANITIZER_PLANTED_LEAK)");
}

QString autostartFolder()
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString base = config.isEmpty() ? QString::fromStdString(platform::homeDir()) + ".config"
                                          : QString::fromLocal8Bit(config);
    return base + "/autostart/";
}

} // namespace

namespace {

MeetingRunProfile& profileStore()
{
    static MeetingRunProfile* profile = new MeetingRunProfile;
    return *profile;
}

} // namespace

MeetingApp::MeetingApp() = default;

void MeetingApp::setRunProfile(const MeetingRunProfile& profile)
{
    profileStore() = profile;
}

const MeetingRunProfile& MeetingApp::runProfile()
{
    return profileStore();
}

QString MeetingApp::productName()
{
    if (runProfile().productFromTitle) {
        const QString title = OemInfo::instance().loadResString(1004);
        if (!title.isEmpty())
            return title;
    }
    return OemInfo::instance().productName();
}

bool MeetingApp::restartsAfterDump(int nowSeconds, int lastDumpSeconds, bool loopEnded)
{
    if (runProfile().restartOnlyWhileLooping && loopEnded)
        return false;
    return nowSeconds - lastDumpSeconds >= kRestartGuardSeconds;
}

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
    if (isRunAfterDump(argc, argv)) {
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
        c = 0;
    }
    exitProcess(c);
}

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
    if (m_options.empty())
        m_options[kOptionKeys[OPT_LOGINUI]] = QByteArray();
}

bool MeetingApp::hasOption(int index) const
{
    return index >= 0 && index < OPT_COUNT && m_options.count(kOptionKeys[index]) != 0;
}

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

int MeetingApp::init(int argc, wchar_t** argv)
{
    // The dump's paths first: the filter may run from the next line on.
    prepareDumpPaths();
    installExceptionFilter(this);
    std::srand(QMeetingApplication::tickCount());
    qInstallMessageHandler(qtMessageHandler);
    const QString dir = getExeDir();
    QDir::setCurrent(dir);
    QCoreApplication::addLibraryPath("./plugins");

    // Without any display (a "-stop" from a console, say) Qt would abort, and the crash
    // path would restart the run: draw off screen instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    static int appArgc = 1;
    static QByteArray appName = getExeName().toLocal8Bit();
    static char* appArgv[] = {appName.data(), nullptr};
    m_app = new QMeetingApplication(appArgc, appArgv);
    m_app->setQuitOnLastWindowClosed(false);
    m_app->setWindowIcon(OemInfo::instance().appIcon());
    m_app->setApplicationName(getExeName());
    m_app->setWheelIsInput(runProfile().wheelIsInput);
    if constexpr (platform::kSanitizerBuild)
        endOnStopSignal();
    // Told once, on whichever thread wrote; the box comes up on the GUI thread.
    setSettingsWriteFailureHandler([] {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                platform::tellUser(
                    productName().toStdString(),
                    "settings cannot be saved: the program folder cannot be written, so changes "
                    "are lost when the program ends");
            },
            Qt::QueuedConnection);
    });

    // The report's meeting lines wait for the run's parameters (read once, so nothing
    // here may ask for them yet).
    initLog();
    // Pictures and copies of the meeting's files pass through here: the user's alone.
    makePrivateFolder(getExeDir() + "Tmp/");

    if (const int err = openBlock(); err != 0) {
        zlog::Main.error("ZTMeeting open sh err! (err:%d)", err);
        return -1;
    }
    parseArgs(argc, argv);
    if (hasOption(OPT_STOP)) {
        if constexpr (platform::kSanitizerBuild)
            askInstancesToEnd();
        killPreInstance(RunTypeManager, 1000);
        killPreInstance(RunTypeMeeting, 1000);
        return 1;
    }

    CAppDataSaveFile* store = getAppDataSaveFile();
    m_language = platform::chooseUiLanguage(store->getString(AppData::Language));
    zlog::Main.detail("curLanguage: %s", m_language.toUtf8().constData());
    installTranslations(m_language, "./Res/");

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
    const QString resources = runProfile().resourceName;
    QByteArray style;
    QFile qss("./Res/" + resources + ".qss");
    if (qss.open(QIODevice::ReadOnly))
        style = qss.readAll();
    m_app->setStyleSheet(QString::fromUtf8(style + editionStyle));
    applyProgramFont(*m_app);
    // The pictures and style texts are built into the libraries; an installation may
    // still carry a resource file of its own, which then goes over them.
    const QString resourceFile = "Res/" + resources + ".rcc";
    if (!QFile::exists(resourceFile))
        zlog::Main.detail("resources built in, no %s", resourceFile.toUtf8().constData());
    else if (!QResource::registerResource(resourceFile))
        zlog::Main.error("registerResource Err!");
    if (!communicatorMgr.init())
        zlog::Main.error("network init failure!");
    return 0;
}

int MeetingApp::installTranslations(const QString& language, const QString& folder)
{
    if (language == QLatin1String("en_US")) {
        // The source texts are English; the English catalogue only mends a few of them,
        // so without it the texts still read.
        m_appTranslator = std::make_unique<QTranslator>();
        if (m_appTranslator->load(folder + runProfile().resourceName + "_" + language + ".qm"))
            QCoreApplication::installTranslator(m_appTranslator.get());
        return 0;
    }
    m_qtTranslator = std::make_unique<QTranslator>();
    m_appTranslator = std::make_unique<QTranslator>();
    const std::pair<QTranslator*, QString> files[] = {
        {m_qtTranslator.get(), folder + "qt_" + language + ".qm"},
        {m_appTranslator.get(), folder + runProfile().resourceName + "_" + language + ".qm"},
    };
    QStringList missing;
    for (const auto& [translator, file] : files) {
        if (translator->load(file)) {
            QCoreApplication::installTranslator(translator);
            zlog::Main.info("catalogue loaded: %s", file.toUtf8().constData());
        } else {
            missing.append(file);
        }
    }
    // Untranslated text is no fault of the run: one warning, not error lines that fill
    // the error log and the uploaded report.
    if (!missing.isEmpty())
        zlog::Main.warning("no translation for %s, texts stay in English (missing: %s)",
                           language.toUtf8().constData(), missing.join(", ").toUtf8().constData());
    return static_cast<int>(missing.size());
}

bool MeetingApp::makePrivateFolder(const QString& folder)
{
    return makePrivateDir(folder);
}

QString MeetingApp::chooseLogFolder(const QString& programDir, const QString& userDataDir)
{
    // A program folder the user cannot write (installed by another user) still gets a log.
    for (const QString& folder : {programDir + "log/", userDataDir + "log/"}) {
        if (makePrivateFolder(folder) && QFileInfo(folder).isWritable())
            return folder;
    }
    return QString();
}

bool MeetingApp::initLog()
{
    const QString logDir = chooseLogFolder(getExeDir(), getAppDataDir());
    if (logDir.isEmpty())
        return false;
    ZtLogOpenRecord record{};
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%sZTMeeting.log",
                  logDir.toLocal8Bit().constData());
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "%serrlogs",
                  logDir.toLocal8Bit().constData());
    record.flag = 0;
    if (!ztLogOpen(&record))
        return false;
    const int maxLog = getAppDataSaveFile()->getInt(AppData::MaxLogSize, 0);
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, maxLog > 0 ? maxLog : 5242880);
    ztLogSetSizeLimit(ZTLOG_ERROR_LOG, 20480);
    zlog::Main.info("---------- %s running... (%s, pid:%d)----------", runProfile().banner.constData(),
                    OemInfo::instance().oemId().toUtf8().constData(), static_cast<int>(getpid()));
    zlog::Main.info("%s", getSystemInfoText().toUtf8().constData());
    return true;
}

QString MeetingApp::getClientInfoText()
{
    char ip[16] = {0};
    getLocalIPAddr(ip);
    LastLoginInfo last;
    getLastLoginInfo(facts(), last);
    return "version:" + getClientVersion() + ";" + "client:" + getUsrID() + ";" +
           "clientIP:" + QString::fromLatin1(ip) + ";" +
           "module:" + QString::fromLatin1(runProfile().clientModule) + ";" +
           QString("conferenceID:%1;").arg(last.meetId) + QString("termID:%1;").arg(last.termId);
}

void MeetingApp::startReportStore()
{
    logRWTF::Hooks hooks;
    hooks.clientInfoText = [this] { return getClientInfoText(); };
    hooks.usrId = [] { return getUsrID(); };
    hooks.meetId = [facts = m_runFacts] { return facts ? facts->get().getMeetID() : 0; };
    hooks.nickName = [facts = m_runFacts] { return facts ? facts->get().getNickName() : QString(); };
    if (m_runType == RunTypeManager)
        hooks.skipPeriodicCollection = [this] { return isMeetingAppRunning(nullptr); };
    logRWTF::setInstanceHooks(hooks);
    logRWTF::instance();
}

void MeetingApp::buildRunFacts(const MeetParamList& params)
{
    m_runFacts = std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params, m_language));
    ModuleRegistry::instance().setRunFacts(m_runFacts);
    zlog::Main.detail("run facts: %s", m_runFacts->get().toLogText().constData());
}

int MeetingApp::initLoginUi()
{
    m_runType = RunTypeManager;
    // A manager run has no start parameters: its facts hold the language.
    buildRunFacts(MeetParamList::instance());
    if (makeOneInstance(RunTypeManager) == 1) {
        zlog::Main.info("ZTMeetingMgr is running!");
        return -1;
    }
    prepareDumpReport();
    zlog::Main.info("%s", getClientInfoText().toUtf8().constData());
    startReportStore();
    // What the manager run collects goes to the operator's log server.
    const QByteArray logServer = managerLogServer();
    zlog::Main.detail("log server: %s", logServer.constData());
    if (!logServer.isEmpty())
        logRWTF::instance()->setLogServer(logServer);
    zlog::Main.detail("ZTMeetingMgr ui show!");
    return 0;
}

void MeetingApp::serveInstanceMessages(QObject* window, std::function<void(int64_t, int64_t)> onSecondStart,
                                       int type)
{
    QPointer<QObject> target(window);
    const uint32_t token = m_messageServer.start(
        [target, onSecondStart](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
            if (message != platform::kInstanceMessage)
                return 0;
            // Answered on the server's thread at once; the window comes forward on its own
            // thread, and neither needs the block's lock.
            if (QObject* window = target.data())
                QMetaObject::invokeMethod(
                    window, [onSecondStart, wParam, lParam] { onSecondStart(wParam, lParam); },
                    Qt::QueuedConnection);
            return kInstanceStays;
        });
    // A run that several-instance mode let through without recording it leaves the
    // recorded instance's words alone.
    CShareMemLocker lock(m_block);
    if (m_block.word(pidWord(type)) == 0 || m_block.word(pidWord(type)) == static_cast<uint32_t>(getpid()))
        setInstanceInfo(type, static_cast<int>(getpid()), token);
}

void MeetingApp::serveInstanceMessages(QWidget* window, int type)
{
    QPointer<QWidget> target(window);
    serveInstanceMessages(
        window,
        [target](int64_t domain, int64_t meetingId) {
            if (QWidget* w = target.data())
                QMetaObject::invokeMethod(w, "activateForSecondStart", Qt::DirectConnection,
                                          Q_ARG(int, static_cast<int>(domain)),
                                          Q_ARG(int, static_cast<int>(meetingId)));
        },
        type);
}

int MeetingApp::execLoginUi()
{
    if (!runProfile().managerWindow) {
        // A library without a manager window only hands in the last error log.
        logRWTF::instance()->sendLastReport(kManagerLastReportMs);
        return 0;
    }
    // The portal's window when the library carries it, else the stand-in.
    PlaceholderRunWindow* placeholder = nullptr;
    QWidget* window = nullptr;
    ManagerRunWindow* manager = nullptr;
    if (ManagerWindowFactory factory = managerWindowFactory()) {
        manager = factory(facts());
        window = manager->widget();
    } else {
        placeholder = new PlaceholderRunWindow(PlaceholderRunWindow::Run::Manager, productName(), 0);
        window = placeholder;
    }
    serveInstanceMessages(window, RunTypeManager);
    QByteArray showType = "1";
    getOption(OPT_SHOWTYPE, showType);
    bool ok = false;
    const int show = showType.toInt(&ok);
    bool hidden = !(ok && show > 0);
    // Nothing starts hidden where no tray icon would bring the window back.
    if (hidden && !(manager && manager->mayStartHidden())) {
        zlog::Main.detail("no tray icon to show the window from: it starts shown");
        hidden = false;
    }
    window->setVisible(!hidden);
    const int r = QApplication::exec();
    m_loopEnded = true;
    zlog::Main.detail("meeting login ui closed! (rslt:%d)", r);
    m_messageServer.stop();
    delete placeholder;
    logRWTF::instance()->sendLastReport(kManagerLastReportMs);
    return 0;
}

int MeetingApp::initMeeting()
{
    m_runType = RunTypeMeeting;
    MeetParamList& params = MeetParamList::instance();
    QString failure;
    const bool ok = readMeetInfoFile(getExeDir(), params, m_prefix, &failure);
    buildRunFacts(params);
    prepareDumpReport();
    zlog::Main.info("%s", getClientInfoText().toUtf8().constData());
    if (hasOption(OPT_TESTDUMP)) {
        zlog::Main.error("ZTMeeting test dump function!");
        platform::raiseProcessorFault();
    }
    if (!hasOption(OPT_START)) {
        zlog::Main.error("ZTMeeting unknow param run type!");
        platform::tellUser(productName().toStdString(),
                           "unknown command line for the meeting library (expected -start or -loginui)");
        return -1;
    }
    UIBusinessMgr::instance().setBusinessType(params.getIntValue("-BZTYPE"));
    if (!ok) {
        platform::tellUser(productName().toStdString(), "the meeting cannot start: " + failure.toStdString());
        return -1;
    }
    // The parameters carry the meeting key: only their names go to the log.
    zlog::Main.detail("Param:%s", (m_prefix + params.toLogText()).constData());
    if (makeOneInstance(RunTypeMeeting) == 1) {
        CNamedEvent idle;
        idle.create(kMainIdleEvent, true, false);
        const int set = idle.set();
        zlog::Main.detail("MeetingApp SetEvent(ZTMAINIDEL)=%d", set);
        zlog::Main.info("ZTMeeting is running!");
        idle.close();
        return -1;
    }
    const bool extras = runProfile().meetingExtras;
    const QString shortcut = autostartFolder() + OemInfo::instance().productName() + ".desktop";
    if (extras && QFile::exists(shortcut) && getInstancePid(RunTypeManager) == 0) {
        // The management started from here stays hidden in the tray: without a tray it
        // would be a window over the meeting, or nothing at all.
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            zlog::Main.info("app is auto start, but not exist, RunMeetMgrApp");
            RunMeetMgrApp();
        } else {
            zlog::Main.info("app is auto start, but no system tray: the management is not started");
        }
    }
    // Sanitizer builds only: a shipped build has no such switch.
    if constexpr (platform::kSanitizerBuild)
        if (qEnvironmentVariableIsSet("ZT_SANITIZER_PLANTED_LEAK"))
            plantLeak();
    saveCurrentMeeting(facts().getMeetID());
    startReportStore();
    if (!communicatorMgr.init())
        zlog::Main.error("communicatorMgr.init() failed!");
    if (extras) {
        ActionMgr::instance().initActions();
        // The engine keeps no state worth a full handle: the low bits identify the library.
        runVoiceEngineInit(static_cast<int>(reinterpret_cast<intptr_t>(m_lib)));
    }
    CreateAllModels();
    // A crash report names the member and terminal the server gave at the last login.
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, [this] { prepareDumpReport(); });
    bool logReport = false;
    const QStringList logCfg = facts().getLogCfg(logReport);
    if (!logCfg.isEmpty())
        logRWTF::instance()->setLogServer(logCfg.first().toUtf8());
    // A run that ended during a share (a crash, a kill) left the desktop picture cleared.
    if (extras)
        SysStateRestorer::instance()->restore();
    return 0;
}

int MeetingApp::execMeeting()
{
    m_loopStarted = true;
    const MeetingRunProfile& profile = runProfile();
    QWidget* window = nullptr;
    MeetingRunWindowFactory mainWindowFactory = meetingRunWindowFactory();
    if (profile.createMeetingWindow) {
        window = profile.createMeetingWindow(m_runFacts);
        serveInstanceMessages(window, RunTypeMeeting);
        window->show();
        if (profile.startMeetingWindow)
            profile.startMeetingWindow(window);
    } else if (MeetingRunWindow* mainWindow = mainWindowFactory ? mainWindowFactory(m_runFacts) : nullptr) {
        // The main window stays hidden until the first login succeeds.
        window = mainWindow->runWidget();
        serveInstanceMessages(
            window,
            [mainWindow](int64_t domain, int64_t meetingId) { mainWindow->onSecondStart(domain, meetingId); },
            RunTypeMeeting);
        mainWindow->startRun();
    } else {
        auto* standIn =
            new PlaceholderRunWindow(PlaceholderRunWindow::Run::Meeting, productName(), facts().getMeetID());
        window = standIn;
        serveInstanceMessages(window, RunTypeMeeting);
        window->show();
        standIn->startLogin(moduleAs<CLoginMgr>(MODULE_LOGIN));
    }
    // A first login refused at once ends the run before its loop would start.
    int r = 0;
    if (!m_endBeforeEventLoop) {
        m_inEventLoop = true;
        r = QApplication::exec();
        m_inEventLoop = false;
    }
    m_loopEnded = true;
    zlog::Main.detail("meeting dialog closed!");
    m_messageServer.stop();
    delete window;
    QMonitorExitThread::instance()->cancelExit();
    // The last report gets the time it needs to leave, up to the three seconds the run
    // always waited; with no log server, or nothing to send, the run ends at once.
    const bool reportLeft = logRWTF::instance()->sendLastReport(kMeetingLastReportMs);
    zlog::Main.detail("last report %s", reportLeft ? "sent" : "still sending");
    // Media still queued on the link gets a little longer to leave before the modules go.
    if (FLKIsForwarding()) {
        zlog::Main.detail("media transport still forwarding, wait 2000ms more");
        QThread::msleep(2000);
    }
    exitProcessAfter(10000);
    UnitAllModels();
    return r;
}

void MeetingApp::exitProcess(int code)
{
    installExceptionFilter(nullptr);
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
    if (m_block.isOpen()) {
        zlog::Main.detail("Clear ShareMem!");
        CShareMemLocker lock(m_block);
        const auto self = static_cast<uint32_t>(getpid());
        if (m_block.word(4) == self) {
            m_block.setWord(4, 0);
            m_block.setWord(5, 0);
        }
        if (m_block.word(1) == self) {
            m_block.setWord(1, 0);
            m_block.setWord(2, 0);
        }
    }
    // The leak check below may take longer than the watchdog's time left.
    if constexpr (platform::kSanitizerBuild)
        cancelExitWatchdog();
    zlog::Main.detail("exit %d", code);
    ztLogClose();
#if defined(__SANITIZE_ADDRESS__)
    // _exit skips the leak check the sanitizer runs at a normal exit: a sanitizer build
    // looks for leaks here, once everything the run tears down is gone.
    __lsan_do_leak_check();
#endif
    _exit(code);
}
