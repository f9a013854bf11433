// The meeting library's one application object: it carries a run from Init to the
// end of the process. A run is the manager run (login and meeting list) or the
// meeting run (one meeting, started from "meetinfo").
//
// The single-instance block "ZENTOR_MAIN1" (shared with the launcher and the
// telephone console), words of 32 bits:
//   0 launcher's updater pid, 1 meeting run pid, 2 meeting run window token,
//   3 current meeting id, 4 manager run pid, 5 manager run window token.
// A window token names the instance's message server; a new run of a type asks the
// recorded one by message 1424 whether it stays (0x11110001).
#pragma once

#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/RunFacts.h"
#include "platform/ExceptionFilter.h"
#include "platform/InstanceMessage.h"
#include "platform/ShareMemory.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QMeetingApplication;
class QWidget;
class MeetParamList;

// What a library that runs on this application object makes of its runs. The meeting
// library keeps the defaults; the telephone console hands its own before the run.
struct MeetingRunProfile {
    // Translations "<name>_<language>.qm", style sheet "<name>.qss", resources "<name>.rcc"
    // in "Res/".
    QString resourceName = QStringLiteral("Parley");
    // Crash dumps "log/<dumpName>_<time>.dmp".
    QByteArray dumpName = "DuzAzuderi";
    // "---------- <banner> running..." and "module:<clientModule>;" of the report text.
    QByteArray banner = "pc-meeting";
    QByteArray clientModule = "netmeet";
    // The product name of texts shown to the user: string resource 1004 (the product
    // title) instead of 1000.
    bool productFromTitle = false;
    // The manager run shows a window and runs an event loop; without, it only claims
    // its slot, reports the error log and ends after 2 s.
    bool managerWindow = true;
    // The meeting run's own set-up beside the modules: the voice engine, the action
    // table, the system-state restorer and a manager run started beside it.
    bool meetingExtras = true;
    // A crash restarts the run only while its event loop had not ended; without, any
    // crash more than 60 s after the previous one restarts it.
    bool restartOnlyWhileLooping = true;
    // Whether turning the mouse wheel counts as input for the inactivity timer.
    bool wheelIsInput = true;
    // The meeting run's main window, made after the modules and shown by the run; it
    // starts the first login from startMeetingWindow. Null: the stand-in window of the
    // core, unless the library registered its main window (setMeetingRunWindowFactory),
    // which shows itself after the first login. The window may declare the invokable
    // activateForSecondStart(int, int), which a second start calls.
    std::function<QWidget*(std::shared_ptr<SharedRunFacts> facts)> createMeetingWindow;
    std::function<void(QWidget*)> startMeetingWindow;
};

// Copies src to dst when dst is missing or differs from src in size or modification
// time; a differing dst is replaced. False when a needed copy failed (logged).
bool copyRuntimeToPlugins(const QString& src, const QString& dst);

enum MeetingRunType { RunTypeMeeting = 0, RunTypeManager = 1 };

enum MeetingOption {
    OPT_START = 0,
    OPT_STOP = 1,
    OPT_TESTDUMP = 2,
    OPT_LOGINUI = 3,
    OPT_ENTRANCE = 4,
    OPT_SHOWTYPE = 5,
    OPT_COUNT = 6
};

// Answers of a running instance to message 1424.
constexpr int64_t kInstanceStays = 0x11110001;
// The running instance is ending: wait up to 2 s, then end it.
constexpr int64_t kInstanceEnding = 0x11110002;

class MeetingApp : public QObject, public CMiniDumpMakeCtrl {
    Q_OBJECT
  public:
    MeetingApp();
    ~MeetingApp() override;

    static MeetingApp& instance();

    // Before run(); the profile stays for the whole process.
    static void setRunProfile(const MeetingRunProfile& profile);
    static const MeetingRunProfile& runProfile();
    // The product name that texts shown to the user carry.
    static QString productName();
    // Whether a crash dump written at nowSeconds restarts the run, given the time of the
    // previous dump and whether the crashed run's event loop had ended.
    static bool restartsAfterDump(int nowSeconds, int lastDumpSeconds, bool loopEnded);

    // The whole run; ends the process.
    [[noreturn]] void run(void* exe, void* lib, int argc, wchar_t** argv);

    void parseArgs(int argc, wchar_t** argv);
    bool hasOption(int index) const;
    bool getOption(int index, QByteArray& value) const;
    const std::map<QByteArray, QByteArray>& options() const { return m_options; }

    int init(int argc, wchar_t** argv);
    bool initLog();
    // Makes the folder (and its parents) and gives it mode 0700; false when it cannot be
    // made or is no folder.
    static bool makePrivateFolder(const QString& folder);
    // The run's log folder: "log/" in the program folder, else in the user's data folder
    // when the program folder cannot take it; empty when neither can.
    static QString chooseLogFolder(const QString& programDir, const QString& userDataDir);
    // Loads the translations of the language from folder; a language without them logs
    // one warning. Returns the number of files missing.
    int installTranslations(const QString& language, const QString& folder);
    // Builds the process-wide report store with what this run knows: the client
    // information text, the client id and, in the manager run, the pause of the periodic
    // collection while a meeting run does it. Its first collection and the dump import
    // follow 100 ms later.
    void startReportStore();
    QString getClientInfoText();

    int initLoginUi();
    int execLoginUi();
    int initMeeting();
    int execMeeting();

    int makeOneInstance(int type);
    // Sanitizer builds: asks the recorded instances to end by themselves (their exit runs
    // the leak check that a kill skips) and waits for them, without the block's lock.
    void askInstancesToEnd();
    // Sanitizer builds: a stop signal (SIGTERM) ends the run's event loops, so the run
    // ends through its own exit.
    static void endOnStopSignal();
    // Ends the recorded instance of the type and clears its words. False (words kept)
    // when the instance answered its message (answered) but cannot be ended.
    bool killPreInstance(int type, int waitMs, bool answered = false);
    int getInstancePid(int type);
    void setInstanceInfo(int type, int pid, uint32_t window);
    // Whether the recorded instance of the type runs: any live process of this user. A
    // process that is gone, or another user's, is cleared from the block.
    bool isInstanceRunning(int type);
    bool isMeetingAppRunning(int* meetId);
    void saveCurrentMeeting(int meetId);
    void RunMeetMgrApp();

    // File name of the launching program, and its full path in the program directory.
    static QString getExeName();
    static QString launcherPath();
    static const char* instanceTypeName(int type);
    // The exit watchdog: ends the process after ms unless cancelled first.
    static void exitProcessAfter(int ms);
    static void cancelExitWatchdog();
    // Ends the run's event loop: at once when it runs, else the run does not enter it.
    // Unlike a quit request, no window that refuses to close can hold the run.
    static void endEventLoop();

    void GetDumpFileName(wchar_t* path) override;
    void GetDumpAppendInfo(QByteArray& text) override;
    void OnDumpFinished(const wchar_t* path) override;
    // Rebuilds the parts of the crash report that are known before a crash; called at
    // start-up and after each successful login of the meeting run (the member and
    // terminal ids, the local address).
    void prepareDumpReport();
    // The dump's file name and the program paths, needed before anything else.
    void prepareDumpPaths();

    [[noreturn]] void reStartApp(bool afterDump);
    [[noreturn]] void exitProcess(int code);

    // How this program starts again through the launcher. The launcher gets exactly one
    // argument, a meeting blob of the run's prefix with the class-1 parameters ("-MTDMP=1"
    // after a crash) but without the meeting key: arguments are readable by every user of
    // the machine. The key is handed over in "meetinfo" (owner only), which receives
    // the run's whole parameter list. A prefix that does not make a well-formed meeting
    // blob refuses the restart: the blob may have come from outside.
    struct RestartPlan {
        QStringList arguments; // the launcher and the blob; empty when refused
        QByteArray logForm;    // for "reStartApp cmd: %s", the parameters redacted
        QString refusal;       // why nothing may be started
        bool writeMeetInfo = false;
    };
    static RestartPlan restartPlan(const QByteArray& prefix, const MeetParamList& params, bool afterDump);
    // Carries out a plan: "meetinfo" of folder, then the launcher. Logs what it does and
    // why it refuses; true when the launcher was started.
    static bool carryOutRestart(const RestartPlan& plan, const QString& folder, const MeetParamList& params,
                                const QByteArray& prefix);

    int runType() const { return m_runType; }
    CShareMemory& block() { return m_block; }
    // Opens the block of the given name (the instance block unless a test names another).
    int openBlock();
    QMeetingApplication* application() const { return m_app; }
    const QByteArray& paramPrefix() const { return m_prefix; }
    // The run's facts (empty until the run has read its start parameters).
    RunFacts facts() const { return m_runFacts ? m_runFacts->get() : RunFacts(); }

    static const char* const kOptionKeys[OPT_COUNT];
    static constexpr int kBlockSize = 1024;
    static constexpr int kRestartGuardSeconds = 61;

  private:
    // Builds the run's facts, once, from the start parameters read and the language
    // chosen, and hands them to the module registry before anything asks for them.
    void buildRunFacts(const MeetParamList& params);
    // The work after a crash dump, in a fresh process started from the fault handler:
    // the restart rule, the restart and the clearing of the crashed run's words.
    [[noreturn]] void runAfterDump();
    // Whether the arguments start the follow-up run of a crash dump.
    static bool isRunAfterDump(int argc, wchar_t** argv);
    // Answers a second start at once; onSecondStart(domain, meeting id) runs later on the
    // window's thread.
    void serveInstanceMessages(QObject* window, std::function<void(int64_t, int64_t)> onSecondStart,
                               int type);
    // For windows that declare the invokable activateForSecondStart(int, int).
    void serveInstanceMessages(QWidget* window, int type);
    static int pidWord(int type) { return type == RunTypeMeeting ? 1 : 4; }

    void* m_exe = nullptr;
    void* m_lib = nullptr;
    int m_runType = RunTypeMeeting;
    std::map<QByteArray, QByteArray> m_options;
    CShareMemory m_block;
    QMeetingApplication* m_app = nullptr;
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<QTranslator> m_appTranslator;
    QByteArray m_prefix;
    QString m_language;
    std::shared_ptr<SharedRunFacts> m_runFacts;
    std::atomic<bool> m_loopStarted{false};
    bool m_inEventLoop = false;
    bool m_endBeforeEventLoop = false;
    std::atomic<bool> m_loopEnded{false};
    platform::InstanceMessageServer m_messageServer;
};
