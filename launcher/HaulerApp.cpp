#include "launcher/HaulerApp.h"

#include "launcher/CmdParamList.h"
#include "launcher/LauncherCommon.h"
#include "launcher/LauncherEntry.h"
#include "launcher/LauncherLog.h"
#include "launcher/LauncherStrings.h"
#include "launcher/SysUtils.h"
#include "launcher/ui/LangText.h"
#include "launcher/ui/MainDlg.h"
#include "platform/TextTrim.h"
#include "platform/UiLanguage.h"
#include "platform/notice/UserNotice.h"

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBlockBytes = 1024;
constexpr size_t kDumpTextLimit = 24576;
constexpr int kDumpLogTailBytes = 20480;

// What the fault handler copies into the report, gathered before any fault.
struct DumpInfo {
    char module[256];
    char meetVer[32];
    char exeVer[64];
    char pcId[64];
    char exePath[1024];
    char mainLog[1024];
    char dumpPath[1024];
    wchar_t dumpPathWide[kDumpPathChars];
    char logTail[kDumpLogTailBytes];
    long utcOffsetSeconds;
};
DumpInfo g_dumpInfo;

void copyText(char* out, size_t size, const std::string& text)
{
    std::snprintf(out, size, "%s", text.c_str());
}

// A parameter text as it may be logged: the keys, with every value redacted.
std::string paramTextForLog(const std::string& text)
{
    CCmdParamList list;
    list.parseLines(text);
    return list.toLogText();
}

// The executable behind pid, without the mark the system adds once the file was
// replaced (an update installs a new launcher over the running one).
std::string executableOf(pid_t pid)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return {};
    std::string path(target, static_cast<size_t>(n));
    static const char kDeleted[] = " (deleted)";
    const size_t mark = sizeof kDeleted - 1;
    if (path.size() > mark && path.compare(path.size() - mark, mark, kDeleted) == 0)
        path.erase(path.size() - mark);
    return path;
}

bool processAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

CHaulerApp::CHaulerApp()
{
    showError = [](const std::string& caption, const std::string& text) {
        platform::tellUser(caption, text);
    };
}

CHaulerApp::~CHaulerApp() = default;

CHaulerApp& CHaulerApp::instance()
{
    static CHaulerApp app;
    return app;
}

std::string CHaulerApp::blockName()
{
    const char* name = std::getenv("ZENTOR_INSTANCE_BLOCK");
    return name && *name ? name : "ZENTOR_MAIN1";
}

bool CHaulerApp::isUpdaterOfInstallation(pid_t pid, const std::string& programDir)
{
    if (pid <= 0)
        return false;
    const std::string exe = executableOf(pid);
    const std::string self = executableOf(::getpid());
    if (exe.empty() || self.empty())
        return false;
    const size_t slash = exe.find_last_of('/');
    const std::string folder = exe.substr(0, slash + 1);
    const std::string name = exe.substr(slash + 1);
    const std::string selfName = self.substr(self.find_last_of('/') + 1);
    return name == selfName && (folder == programDir || folder == programDir + "UpdateVer/");
}

bool CHaulerApp::Start(void* instance, const std::string& commandLine)
{
    logDownLoadInfo("---------- CHaulerApp running... (pid:%d)----------", static_cast<int>(::getpid()));
    m_instance = instance;
    m_programDir = launcherProgramDir();
    if (::chdir(m_programDir.c_str()) != 0)
        logDownLoadWarn("chdir failed! (err:%d)", errno);
    // The entry hands over the link trimmed and checked; blanks alone are no command.
    const std::string& command = commandLine;
    if (platform::trimView(command).empty()) {
        logDownLoadInfo("Hauler null param!");
        return false;
    }
    if (!ClaimUpdaterSlot()) {
        logDownLoadError("Hauler stop other failed!");
        return false;
    }
    prepareDumpInfo();
    installExceptionFilter(this);

    std::string text;
    CCmdParamList& params = CCmdParamList::instance();
    const bool valid = [&] {
        if (!decodeCmdString(command, m_prefix, text))
            return false;
        if (text.empty() || !params.load(text)) {
            logDownLoadError("err cmdline! (%s)", paramTextForLog(text).c_str());
            return false;
        }
        // Only version (0) and module (1) updates exist; anything else would pass
        // neither set-up step of the update.
        if (params.getUpdateType() != 0 && params.getUpdateType() != 1) {
            logDownLoadError("err update type!");
            return false;
        }
        return true;
    }();
    if (valid) {
        const std::string language =
            platform::chooseUiLanguage(
                QString::fromStdString(GetIniString("CFG", "Language", "", 64, m_programDir + "UserCfg.ini")))
                .toStdString();
        logDownLoadInfo("Hauler language: %s", language.c_str());
        CLangText::instance().SetLanguage(language);
        return true;
    }
    if (showError)
        showError(CLangText::instance().GetText(LangError), CLangText::instance().GetText(LangInvalidParams));
    return false;
}

int CHaulerApp::Run()
{
    CCmdParamList& params = CCmdParamList::instance();
    if (params.getIntValue("-MTDMP") != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        logDownLoadInfo("RestartMeeting after dump");
        params.setIntValue("-MTDMP", 0);
    }
    CMainDlg window(m_programDir);
    int endCode = -1;
    window.exitProcess = [&endCode](int code) {
        endCode = code;
        // Threads still at work (a transfer, the decoder) are not joined: the run ends here.
        std::fflush(nullptr);
        _exit(code);
    };
    window.OnInitDialog();
    window.show();
    qApp->setQuitOnLastWindowClosed(false);
    qApp->exec();
    return endCode;
}

bool CHaulerApp::ClaimUpdaterSlot()
{
    CShareMemory block;
    const int err = block.open(blockName().c_str(), kBlockBytes);
    if (err != 0) {
        logDownLoadError("CHaulerApp: Open ZENTOR_MAIN_SHMEM failed! errCode:%d", err);
        return false;
    }
    CShareMemLocker lock(block);
    const pid_t self = ::getpid();
    const auto pid = static_cast<pid_t>(block.word(0));
    if (pid != 0 && pid != self) {
        // An id left behind may by now name another program, or none: only an updater of
        // this installation is ended. The id of an ended run is the usual case, no error.
        if (!isUpdaterOfInstallation(pid, m_programDir.empty() ? launcherProgramDir() : m_programDir)) {
            logDownLoadDebug(
                "CHaulerApp: pre-FileUpdate pid:%d is no updater of this installation, left alone",
                static_cast<int>(pid));
        } else {
            logDownLoadDebug("CHaulerApp: kill pre-FileUpdate pid:%d", static_cast<int>(pid));
            for (int waited = 0; waited < 100 && processAlive(pid); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (processAlive(pid) && ::kill(pid, SIGKILL) != 0) {
                logDownLoadError("CHaulerApp: Terminate preFileUpdate failed! errCode:%d", errno);
                return false;
            }
        }
    }
    block.setWord(0, static_cast<uint32_t>(self));
    return true;
}

bool CHaulerApp::ReleaseUpdaterSlot()
{
    CShareMemory block;
    const int err = block.open(blockName().c_str(), kBlockBytes);
    if (err != 0) {
        logDownLoadError("Open sharemem2 failed! errCode:%d", err);
        return false;
    }
    CShareMemLocker lock(block);
    if (block.word(0) == static_cast<uint32_t>(::getpid()))
        block.setWord(0, 0);
    return true;
}

pid_t CHaulerApp::HandOverUpdaterSlot(const std::function<pid_t()>& start)
{
    CShareMemory block;
    const int err = block.open(blockName().c_str(), kBlockBytes);
    if (err != 0) {
        logDownLoadError("CHaulerApp: Open ZENTOR_MAIN_SHMEM failed! errCode:%d", err);
        return start();
    }
    // Without the hand-over the new updater would find this one's id, wait for it while
    // holding the block (which this one needs to leave) and then end it.
    CShareMemLocker lock(block);
    const pid_t pid = start();
    const uint32_t holder = block.word(0);
    if (pid > 0 && (holder == static_cast<uint32_t>(::getpid()) || holder == 0)) {
        block.setWord(0, static_cast<uint32_t>(pid));
        logDownLoadDebug("CHaulerApp: updater slot handed over to pid:%d", static_cast<int>(pid));
    }
    return pid;
}

std::string CHaulerApp::GetPcId(const std::string& programDir)
{
    return GetIniString("CFG", "UsrID", "", 64, programDir + "UserCfg.ini");
}

std::string CHaulerApp::GetOemId()
{
    const char* oem = launcherString(IDS_OEM_CODE);
    if (!oem) {
        logDownLoadError("Get resouce(%d) failed! (err:%d)", IDS_OEM_CODE, ENOENT);
        return {};
    }
    logDownLoadDebug("OemID:%s", oem);
    return oem;
}

std::string CHaulerApp::GetBusinessWord()
{
    const char* resource = launcherString(IDS_BUSINESS_TYPE);
    std::string type = resource ? resource : "";
    if (CCmdParamList::instance().getIntValue("-BZTYPE") == 1)
        type = "ForEducation";
    const LangKey key = type == "ForEducation"        ? LangClassroom
                        : type == "ForConsultingRoom" ? LangConsultingRoom
                        : type == "ForRoom"           ? LangRoom
                                                      : LangMeeting;
    return CLangText::instance().GetText(key);
}

void CHaulerApp::prepareDumpInfo()
{
    const std::string program = getModulePath();
    copyText(g_dumpInfo.exePath, sizeof g_dumpInfo.exePath, program);
    copyText(g_dumpInfo.module, sizeof g_dumpInfo.module, program.substr(program.find_last_of('/') + 1));
    const std::string dir = m_programDir.empty() ? launcherProgramDir() : m_programDir;
    copyText(g_dumpInfo.meetVer, sizeof g_dumpInfo.meetVer,
             GetIniString("VER", "Ver", "0.0.0", 32, dir + "UpdateInfo.ini"));
    std::string exeVer;
    getFileVersion(program, exeVer);
    copyText(g_dumpInfo.exeVer, sizeof g_dumpInfo.exeVer, exeVer);
    copyText(g_dumpInfo.pcId, sizeof g_dumpInfo.pcId, GetPcId(dir));
    copyText(g_dumpInfo.mainLog, sizeof g_dumpInfo.mainLog, dir + "log/ZTMeeting.log");
    const std::string dumpPath = dir + "log/Hauler.dmp";
    copyText(g_dumpInfo.dumpPath, sizeof g_dumpInfo.dumpPath, dumpPath);
    const std::wstring wide = QString::fromStdString(dumpPath).toStdWString();
    const size_t chars = std::min(wide.size(), static_cast<size_t>(kDumpPathChars) - 1);
    std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(chars), g_dumpInfo.dumpPathWide);
    g_dumpInfo.dumpPathWide[chars] = 0;
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    g_dumpInfo.utcOffsetSeconds = local.tm_gmtoff;
}

void CHaulerApp::GetDumpFileName(wchar_t* path)
{
    // Runs in the fault handler, perhaps on a fault inside the allocator: the path was
    // made before any fault, and is only copied here.
    std::copy(std::begin(g_dumpInfo.dumpPathWide), std::end(g_dumpInfo.dumpPathWide), path);
    // In the fault handler the log writer cannot be trusted: the line goes to stderr.
    static const char kLine[] = "app dumped to: ";
    (void)!::write(2, kLine, sizeof kLine - 1);
    (void)!::write(2, g_dumpInfo.dumpPath, std::strlen(g_dumpInfo.dumpPath));
    (void)!::write(2, "\n", 1);
}

void CHaulerApp::GetDumpAppendInfo(QByteArray& text)
{
    // Runs in the fault handler: fixed buffers only, the log tail read straight from
    // its file, the time computed from the offset taken at start.
    static char line[2048];
    const auto add = [&text](const char* piece) {
        const size_t room =
            kDumpTextLimit > static_cast<size_t>(text.size()) ? kDumpTextLimit - text.size() : 0;
        text.append(piece, static_cast<int>(std::min(room, std::strlen(piece))));
    };
    std::snprintf(line, sizeof line, "Module:%s\nMeetVer:%s\nExeVer:%s\n", g_dumpInfo.module,
                  g_dumpInfo.meetVer, g_dumpInfo.exeVer);
    add(line);
    const time_t now = std::time(nullptr) + g_dumpInfo.utcOffsetSeconds;
    struct tm t {};
    gmtime_r(&now, &t);
    std::snprintf(
        line, sizeof line,
        "DumpTime:%.4d-%.2d-%.2d %.2d:%.2d:%.2d\nPCID:%s\nExePath:%s\nLastLogData:", t.tm_year + 1900,
        t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, g_dumpInfo.pcId, g_dumpInfo.exePath);
    add(line);
    ssize_t n = 0;
    const int fd = ::open(g_dumpInfo.mainLog, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::lseek(fd, -kDumpLogTailBytes, SEEK_END) < 0)
            ::lseek(fd, 0, SEEK_SET);
        n = ::read(fd, g_dumpInfo.logTail, sizeof g_dumpInfo.logTail - 1);
        ::close(fd);
    }
    g_dumpInfo.logTail[n > 0 ? n : 0] = 0;
    add(g_dumpInfo.logTail);
    add("\n");
    // The report text ends with a zero byte, which the trailer's length counts.
    text.append('\0');
}

void CHaulerApp::OnDumpFinished(const wchar_t*)
{
    // The update run is not restarted after a crash.
}

int runUpdateMode(void* instance, const std::string& commandLine)
{
    // Without a display the window still runs, unseen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ZENTORMeeting";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    CHaulerApp& app = CHaulerApp::instance();
    if (!app.Start(instance, commandLine))
        return -1;
    const int result = app.Run();
    app.Stop();
    return result;
}
