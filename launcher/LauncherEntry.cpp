#include "launcher/LauncherEntry.h"

#include "platform/Allocator.h"
#include "platform/MeetingBlob.h"
#include "platform/WideText.h"

#include "launcher/LauncherCommon.h"
#include "launcher/LauncherInstance.h"
#include "launcher/LauncherLog.h"
#include "launcher/LauncherStrings.h"
#include "launcher/SysUtils.h"
#include "launcher/update/InstallJournal.h"
#include "platform/Process.h"
#include "platform/ProgramDir.h"
#include "platform/SharedLibrary.h"
#include "platform/TextTrim.h"
#include "platform/UrlScheme.h"
#include "platform/notice/UserNotice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

const char kUpdateFolder[] = "UpdateVer/";

// UTF-8 to wide characters; a byte that does not start a valid sequence stands for
// itself, so no argument is ever lost.
std::wstring fromUtf8(const char* text)
{
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (p && *p) {
        const unsigned char lead = *p;
        int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        if (lead >= 0xF8)
            extra = 0;
        uint32_t c = extra == 0   ? lead
                     : extra == 1 ? (lead & 0x1F)
                     : extra == 2 ? (lead & 0x0F)
                                  : (lead & 0x07);
        bool valid = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!valid) {
            c = lead;
            extra = 0;
        }
        out += static_cast<wchar_t>(c);
        p += 1 + extra;
    }
    return out;
}

std::string trimmedLower(const std::string& text)
{
    std::string lower = platform::trimmed(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isUpdateCommand(const std::string& lower)
{
    const size_t tag = lower.find("ztmt");
    const size_t colon = lower.find(':');
    return tag == 0 && colon != std::string::npos && colon >= 1 && colon <= 32;
}

// "-loginui" without a library named: the manager run itself, whatever the start setting
// says (the desktop session's start of the manager, and the meeting run's when no
// manager runs, ask for it so).
bool isManagerStart(const std::string& lower)
{
    return lower.find("-loginui") != std::string::npos && lower.find("-ldtype") == std::string::npos;
}

// A run that ends on a failure says why where the user looks, not only in the log.
void tellUser(const std::string& reason)
{
    const char* product = launcherString(IDS_PRODUCT_NAME);
    platform::tellUser(product && *product ? product : "Meeting", reason);
}

int callInit(platform::SharedLibrary& library, const LauncherArgs& args)
{
    auto init = reinterpret_cast<MeetingInitFn>(library.symbol("Init"));
    if (!init) {
        logAgentMainError("GetProcAddress for Init failed! (err:%d)", library.errorCode());
        logAgentMainError("%s", library.errorText().c_str());
        tellUser("the program library is damaged (it has no entry point): " + library.errorText());
        return -1;
    }
    // The library stays loaded: it normally ends the process inside Init.
    library.release();
    return init(args.instance, args.argc, args.argv);
}

// The settings files were named on a file system that ignores case, and the meeting
// library writes "TestCfg.ini" where the launcher reads "testCfg.ini": take whichever
// spelling exists in the folder.
std::string fileInFolderAnyCase(const std::string& folder, const std::string& name)
{
    const std::string exact = folder + name;
    if (access(exact.c_str(), F_OK) == 0)
        return exact;
    if (DIR* dir = opendir(folder.c_str())) {
        std::string found;
        while (const dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, name.c_str()) == 0) {
                found = folder + entry->d_name;
                break;
            }
        }
        closedir(dir);
        if (!found.empty())
            return found;
    }
    return exact;
}

} // namespace

std::string launcherProgramDir()
{
    std::string dir = platform::programDir();
    const size_t n = sizeof kUpdateFolder - 1;
    if (dir.size() >= n && dir.compare(dir.size() - n, n, kUpdateFolder) == 0)
        dir.erase(dir.size() - n);
    return dir;
}

bool setupLauncherLog()
{
    const std::string dir = launcherProgramDir();
    if (chdir(dir.c_str()) != 0)
        return false;
    const std::string logDir = dir + "log/";
    if (!makeDirs(logDir))
        return false;
    TraceConfig config{};
    std::snprintf(config.mainLogPath, sizeof config.mainLogPath, "%sZTMeeting.log", logDir.c_str());
    config.mainLogLimit = 10485760;
    std::snprintf(config.errorLogPath, sizeof config.errorLogPath, "%serrlogs", logDir.c_str());
    config.errorLogLimit = 20480;
    if (!StartTrace(config))
        return false;
    logAgentMainInfo("---------- AgentMain running... (pid:%d)----------", static_cast<int>(getpid()));
    const std::string program = getModulePath();
    logAgentMainInfo("%s", program.c_str());
    const std::string mainVer = GetIniString("VER", "Ver", "0.0.0", 32, dir + "UpdateInfo.ini");
    std::string exeVer;
    getFileVersion(program, exeVer);
    int64_t modified = 0;
    getFileWriteTime(program, modified);
    logAgentMainInfo("Main ver:%s, Exe Ver:%s, Last modified:%s(%d)", mainVer.c_str(), exeVer.c_str(),
                     unixTimeToText(modified).c_str(), static_cast<int>(modified));
    return true;
}

int classifyCommandLine(const std::string& commandLine)
{
    const std::string lower = trimmedLower(commandLine);
    if (lower.empty()) {
        logAgentMainWarn("null param!");
        return RunModeStart;
    }
    if (lower.find("-entrance") != std::string::npos || isManagerStart(lower))
        return RunModeStart;
    return isUpdateCommand(lower) ? RunModeUpdate : RunModeLibrary;
}

bool keepZtmtRegistration()
{
    // Always the installation's own launcher: a copy in "UpdateVer/" is gone after the
    // update that started it.
    const std::string program = getModulePath();
    const std::string path = launcherProgramDir() + program.substr(program.find_last_of('/') + 1);
    if (platform::isZtmtHandler(QString::fromStdString(path)))
        return true;
    const int err = platform::registerZtmtHandler(QString::fromStdString(path));
    if (err != 0) {
        logAgentMainWarn("ztmt handler not registered! (err:%d)", err);
        return false;
    }
    logAgentMainInfo("ztmt handler registered: %s", path.c_str());
    return true;
}

int selectRunMode(const LauncherArgs& args)
{
    int mode = classifyCommandLine(args.commandLine);
    // A browser hands a link over as one argument, blanks and all: quoted into the
    // command line it would read as key=value arguments. The first argument as given
    // decides whether this is a link.
    if (mode == RunModeLibrary && args.argc > 1 && args.argv && args.argv[1] &&
        isUpdateCommand(trimmedLower(platform::wideToUtf8(args.argv[1]))))
        mode = RunModeUpdate;
    // The runs a user or a web page starts keep "ztmt:" links pointing at this
    // installation; the library runs (started by the meeting library) leave it alone.
    if (mode != RunModeLibrary)
        keepZtmtRegistration();
    switch (mode) {
    case RunModeUpdate: {
        // A browser hands over whatever a page put in its link: only a well-formed meeting
        // blob goes on to the update run, trimmed here once.
        const std::string link = platform::trimmed(args.commandLine);
        if (!platform::isMeetingBlob(link)) {
            logAgentMainError("invalid update command!");
            tellUser("the meeting link is not valid (expected \"ztmt:\" followed by Base64 text)");
            return -1;
        }
        logAgentMainInfo("do update!");
        return runUpdateMode(args.instance, link);
    }
    case RunModeLibrary:
        return runLdTypeMode(args);
    default:
        break;
    }
    if (isManagerStart(trimmedLower(args.commandLine)))
        return runLoginMode(args);
    // The login window, unless the installation asks for the portal's entrance page.
    const std::string value = GetIniString("CFG", "desktopStartType", "1", 32,
                                           fileInFolderAnyCase(launcherProgramDir(), "testCfg.ini"));
    // Like StrToIntW: an optional sign and the leading digits; anything else is 0.
    const int startType = std::atoi(value.c_str());
    if (startType != 0)
        return runLoginMode(args);
    return openWebEntrance();
}

int openWebEntrance()
{
    const char* host = launcherString(IDS_PORTAL_HOST);
    const std::string address = std::string("https://") + (host ? host : "") + "/entrance";
    logAgentMainInfo("go to web entrance! (%s)", address.c_str());
    const intptr_t rc = openUrlInBrowser(QString::fromStdString(address));
    // Results above 32 mean the opener started.
    if (rc <= 32) {
        logAgentMainError("start web entrance failed! (errcode:%d)", static_cast<int>(rc));
        tellUser("no web browser could be started for " + address + " (error " + std::to_string(rc) +
                 "); install one, or set a default browser");
    }
    return 0;
}

int runLoginMode(const LauncherArgs& args)
{
    logAgentMainInfo("do login!");
    static const char kManagerLibrary[] = "Parley.dll";
    platform::SharedLibrary library;
    if (!library.load(kManagerLibrary)) {
        logAgentMainError("LoadLibrary failed! (err:%d, file:%s)", library.errorCode(), kManagerLibrary);
        logAgentMainError("%s", library.errorText().c_str());
        tellUser("the program library cannot be loaded: " + library.errorText());
        return -1;
    }
    return callInit(library, args);
}

LaunchArgMap buildLaunchArgMap(int argc, wchar_t** argv)
{
    LaunchArgMap map;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = platform::wideToUtf8(argv[i]);
        const size_t eq = arg.find('=');
        if (eq == std::string::npos)
            map[arg] = std::string();
        else
            map[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    return map;
}

std::string programLibraryPath(const std::string& name)
{
    const std::string file = platform::libraryFileName(name);
    const size_t slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return std::string();
    const std::string dir = platform::programDir();
    if (slash == std::string::npos)
        return dir + base;
    // A folder given with the name must be the program directory itself, or the folder
    // the launcher runs from where a build tree sets the program directory elsewhere.
    const std::string folder = file.substr(0, slash + 1);
    char given[PATH_MAX];
    if (folder[0] != '/' || !realpath(folder.c_str(), given))
        return std::string();
    const std::string exe = platform::executablePath();
    const std::string own[] = {dir, exe.substr(0, exe.rfind('/') + 1)};
    for (const std::string& candidate : own) {
        char resolved[PATH_MAX];
        if (realpath(candidate.c_str(), resolved) && std::strcmp(given, resolved) == 0)
            return std::string(given) + "/" + base;
    }
    return std::string();
}

int runLdTypeMode(const LauncherArgs& args)
{
    const LaunchArgMap map = buildLaunchArgMap(args.argc, args.argv);
    const auto ldtype = map.find("-ldtype");
    if (ldtype == map.end()) {
        logAgentMainError("unknow ldtype!");
        tellUser("unknown command line; start the program without options, or with -ldtype=<library> and its "
                 "options");
        return -1;
    }
    // A library from anywhere else would run its code in this process: only the program
    // directory's own libraries are loaded, and always by their absolute path.
    const std::string path = ldtype->second.empty() ? std::string() : programLibraryPath(ldtype->second);
    if (!ldtype->second.empty() && path.empty()) {
        logAgentMainError("LoadLibrary refused! (file:%s, not a library of the program folder)",
                          ldtype->second.c_str());
        tellUser("the program library must lie in the program folder: " + ldtype->second);
        return -1;
    }
    platform::SharedLibrary library;
    if (!library.load(path)) {
        if (map.count("-stop") != 0) {
            // Stopping a library that is not there is no error.
            logAgentMainInfo("LoadLibrary failed! (err:%d, file:%s)", library.errorCode(),
                             ldtype->second.c_str());
            return 0;
        }
        logAgentMainError("LoadLibrary failed! (err:%d, file:%s)", library.errorCode(),
                          ldtype->second.c_str());
        logAgentMainError("%s", library.errorText().c_str());
        tellUser("the program library cannot be loaded: " + library.errorText());
        return -1;
    }
    return callInit(library, args);
}

std::string commandLineForLog(const std::vector<std::string>& arguments)
{
    static const char* const kPlainKeys[] = {"-start",   "-stop",     "-ldtype",   "-entrance",
                                             "-loginui", "-testdump", "-showType", "-DIR"};
    std::string out;
    for (const std::string& argument : arguments) {
        std::string shown = argument;
        const std::string lower = trimmedLower(argument);
        const size_t eq = argument.find('=');
        if (lower.find("ztmt") != std::string::npos && lower.find(':') != std::string::npos) {
            shown = "<redacted " + std::to_string(argument.size()) + " bytes>";
        } else if (eq != std::string::npos) {
            const std::string key = argument.substr(0, eq);
            const bool plain = std::any_of(std::begin(kPlainKeys), std::end(kPlainKeys),
                                           [&](const char* k) { return key == k; });
            if (!plain)
                shown = key + "=<redacted " + std::to_string(argument.size() - eq - 1) + " bytes>";
        }
        if (!out.empty() || &argument != &arguments.front())
            out += ' ';
        const bool quote = argument.find(' ') != std::string::npos;
        out += quote ? '"' + shown + '"' : shown;
    }
    return out;
}

int launcherMain(int argc, char** argv)
{
    platform::keepFreedMemory();
    // Whoever started us (a browser, an updater that has ended) may have closed the
    // pipe behind our standard streams: a message there must not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    // The wide argument vector lives as long as the process: the library keeps it.
    static std::vector<std::wstring> wideArgs;
    static std::vector<wchar_t*> wideArgv;
    wideArgs.clear();
    for (int i = 0; i < argc; ++i)
        wideArgs.push_back(fromUtf8(argv[i]));
    wideArgv.clear();
    for (auto& arg : wideArgs)
        wideArgv.push_back(arg.data());
    wideArgv.push_back(nullptr);

    LauncherArgs args;
    args.instance = launcherInstanceHandle();
    args.argc = argc;
    args.argv = wideArgv.data();
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args.commandLine += ' ';
        // Quotes keep a blank inside an argument from splitting it; an argument of blanks
        // alone stays bare, so a command line of nothing but blanks counts as empty.
        const bool quote = std::strchr(argv[i], ' ') != nullptr && !platform::trimView(argv[i]).empty();
        if (quote)
            args.commandLine += '"';
        args.commandLine += argv[i];
        if (quote)
            args.commandLine += '"';
    }

    setupLauncherLog();
    logAgentMainInfo("CmdLine:%s",
                     commandLineForLog(std::vector<std::string>(argv + 1, argv + argc)).c_str());
    // An install that a killed update left half done is put back before any run loads
    // a file of it.
    if (!CInstallJournal::recover(launcherProgramDir()))
        logAgentMainWarn("unfinished install not recovered! (folder:%s)",
                         CInstallJournal::rollbackFolder(launcherProgramDir()).c_str());
    const int result = selectRunMode(args);
    StopTrace();
    return result;
}
