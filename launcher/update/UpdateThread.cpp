/*
 * Runs an update from fetching the meeting data to installing files and starting the meeting.
 * RunUpdate frames the run and reports its end to the window, while DoUpdate loops over passes:
 * judge the installation, fetch the description, compare, download, install, then judge again.
 * Downloads go through DownloadItems to MutiTransfer, which moves one file at a time and leaves
 * unpacking to a decoder thread. The first failure noted is kept under m_failureLock, because the
 * window's side can read it or stop a stalled run from another thread. The progress range is
 * shared state too: each stage sets its slice and the transfers subdivide it.
 */
#include "launcher/update/UpdateThread.h"

#include "launcher/CmdParamList.h"
#include "launcher/DecodeNetFileThead.h"
#include "launcher/HaulerApp.h"
#include "launcher/JobCommand.h"
#include "launcher/LauncherCommon.h"
#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/http/TransferFile.h"
#include "launcher/ui/LangText.h"
#include "launcher/update/UpdateState.h"
#include "platform/Process.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file of unknown size counts for when the progress bar is split among files.
constexpr int64_t kUnknownSizeBytes = 5242880;

std::string paramValue(const char* key)
{
    std::string value;
    CCmdParamList::instance().getValue(key, value);
    return value;
}

// "a;b" gives "a"; without a ';' find returns npos and the whole text is the first item.
std::string firstItem(const std::string& list)
{
    return list.substr(0, list.find(';'));
}

std::string runningProgramName()
{
    const std::string path = getModulePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The code is the index into kNames, so the table has to follow the numeric order of the URC_
// values. Both bounds are tested first, as results above URC_END and negative ones have no entry.
const char* GetUrcName(int code)
{
    static const char* const kNames[] = {"URC_NO_ERR",
                                         "URC_UNKNOW_ERR",
                                         "URC_PARAM_ERR",
                                         "URC_NEED_RESETUP",
                                         "URC_MEETINFO_ERR",
                                         "URC_USR_CANCEL",
                                         "URC_DOWNLOAD_ERR",
                                         "URC_SVR_ERR",
                                         "URC_LOCAL_STATE_ERR",
                                         "URC_START_NEWUPDATE_ERR",
                                         "URC_LOCAL_UPDATE_ERR",
                                         "URC_START_MEET_ERR",
                                         "URC_LOCAL_FILE_COPY_ERR",
                                         "URC_SVR_MEET_STOPPED",
                                         "BUTT"};
    if (code > URC_END)
        return "NewPID";
    if (code < 0)
        return "CMD_ERR";
    return kNames[code];
}

// Decides whether RunUpdate logs an error, fills the window's error text and sends the report. A
// hand-over to a newer updater and a meeting that has already stopped end the run without being
// failures.
bool IsUpdateFailure(int code)
{
    return code < URC_NEW_UPDATER && code != URC_NO_ERR && code != URC_SVR_MEET_STOPPED;
}

CUpdateThread::CUpdateThread(std::string programDir)
    : m_programDir(std::move(programDir)), m_transfer(m_programDir)
{
    // File names are appended directly to this path everywhere below, so it has to end in '/'. An
    // empty path is left empty rather than turned into the root directory.
    if (!m_programDir.empty() && m_programDir.back() != '/')
        m_programDir += '/';
    m_meetId = firstItem(paramValue("-MEET"));
    setUpdateVariable("%ZTMEETDIR%", m_programDir);
    setUpdateVariable("%OEMID%", CHaulerApp::GetOemId());
    const std::string meetType = firstItem(paramValue("-MEETTYPE"));
    setUpdateVariable("%MEETTYPE%", meetType);
    logDownLoadDebug("MEETTYPE:%s", meetType.c_str());
}

CUpdateThread::~CUpdateThread()
{
    // The members below the thread's bases must outlive the thread.
    WaitThread(INT_MAX);
}

int CUpdateThread::Run(void* param)
{
    (void)param;
    return RunUpdate();
}

// m_handle may be null, in which case the run goes on without reporting.
void CUpdateThread::setStatusKey(int key, const std::string& argument)
{
    if (m_handle)
        m_handle->SetStatusText(CLangText::instance().format(key, argument));
}

bool CUpdateThread::checkTrusted(const std::string& endpoints)
{
    std::string bad;
    const UpdateFailureKind refusal = m_trusted.check(endpoints, &bad);
    if (refusal == UpdateFailureKind::None)
        return true;
    if (refusal == UpdateFailureKind::PlainHttp)
        logDownLoadError(
            "plain http refused: %s (https is required; \"AllowPlainHttp\" of UserCfg.ini allows it)",
            bad.c_str());
    else
        logDownLoadError(
            "untrusted server: %s (not the edition's host nor in \"TrustedServers\" of UserCfg.ini)",
            bad.c_str());
    noteFailure(UpdateFailure{refusal, bad, {}});
    return false;
}

// Returns a copy made under the lock, so the caller can change it, as RunUpdate does with the
// subject, without touching the stored failure.
UpdateFailure CUpdateThread::failure() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_failure;
}

// Every failure is logged but only the first is stored, since later ones are often just
// consequences of it.
void CUpdateThread::noteFailure(const UpdateFailure& failure)
{
    if (!failure.failed())
        return;
    logDownLoadError("update failure: %s", failure.logText().c_str());
    std::lock_guard<std::mutex> lock(m_failureLock);
    if (!m_failure.failed())
        m_failure = failure;
}

UpdateFailure CUpdateThread::stopStalled(int percent, int seconds)
{
    std::string name;
    {
        // The lock is held for the copy only: noteFailure takes the same mutex, which is not
        // recursive, and would deadlock inside this scope.
        std::lock_guard<std::mutex> lock(m_failureLock);
        name = m_currentName;
    }
    // Set before Stop so that MutiTransfer cannot slip past: it tests the flag both before
    // starting a file and right after. The stall is also noted before Stop, otherwise the error of
    // the aborted transfer could be stored as the first failure.
    m_stopRequested = true;
    noteFailure(
        UpdateFailure{UpdateFailureKind::Stalled, name,
                      "progress at " + std::to_string(percent) + " % for " + std::to_string(seconds) + " s"});
    // Nothing more is asked of the servers once the run has failed.
    m_transfer.Stop();
    // This may be an earlier failure than the stall, if one was already stored.
    return failure();
}

// Only logs; a server without a port is still used. For "hostA;hostB:81" the warning names hostA.
void CUpdateThread::warnOfPortlessServers(const std::string& servers)
{
    size_t start = 0;
    while (start <= servers.size()) {
        // min turns the npos of the last entry into the list's size, so start ends one past it and
        // the loop stops.
        const size_t end = std::min(servers.find(';', start), servers.size());
        const std::string entry = servers.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        std::string text = entry;
        if (text.compare(0, 8, "https://") == 0)
            continue; // 443 by its scheme
        if (text.compare(0, 7, "http://") == 0)
            text.erase(0, 7);
        // A bare host means port 80 by default only, which an update server rarely
        // listens on.
        if (text.substr(0, text.find('/')).find(':') == std::string::npos)
            logDownLoadWarn("update server without a port: %s (port 80 is used)", entry.c_str());
    }
}

// The parameters are read on the first call only. DoUpdate later changes kind and silent through
// this reference, and reading again would undo that.
UpdateRunState& CUpdateThread::runState()
{
    if (!m_runRead) {
        m_runRead = true;
        m_run.kind = CCmdParamList::instance().getUpdateType();
        // "-SLIC" 0 is a run with its window; a version run decides again once it has
        // compared the installation.
        m_run.silent = CCmdParamList::instance().getIntValue("-SLIC") != 0;
    }
    return m_run;
}

// The order of the closing calls matters to the window: error text first, then the new updater's
// process id, and OnUpdateFinish last.
int CUpdateThread::RunUpdate()
{
    SetProgressRange(0, 5);
    setStatusKey(19, CHaulerApp::GetBusinessWord());
    // DoUpdate relies on what this leaves in the parameters, such as the server list, so it runs
    // only after success.
    int result = GetMeetingInfo();
    if (result == URC_NO_ERR) {
        setStatusKey(4, CLangText::instance().GetText(3));
        result = DoUpdate();
    }
    if (IsUpdateFailure(result)) {
        // A local copy: filling in the proxy's address below changes what is logged and shown
        // here, not m_failure.
        UpdateFailure why = failure();
        // The proxy that refused the login is the one the settings name.
        if (why.kind == UpdateFailureKind::ProxyLogin && why.subject.empty())
            why.subject = storedProxyAddress(m_programDir);
        if (why.failed())
            logDownLoadError("update failed! (code:%d(%s), reason: %s)", result, GetUrcName(result),
                             why.logText().c_str());
        else
            logDownLoadError("update failed! (code:%d(%s))", result, GetUrcName(result));
        if (why.failed() && m_handle)
            m_handle->SetErrorText(why.userText());
        ReportErrLog();
    }
    if (result == URC_NEW_UPDATER && m_handle)
        m_handle->OnNewUpdater(m_newUpdaterPid);
    if (m_handle)
        m_handle->OnUpdateFinish(result);
    return result;
}

void CUpdateThread::OnTransferProgress(const SProgressInfo* progress)
{
    const int64_t total = progress ? progress->totalSize : 0;
    const int64_t finished = progress ? progress->finishedSize : 0;
    // The product is taken in 64 bits, as 32 bits would overflow from about 21 MB on. An unknown
    // or zero total reports 0 and avoids the division.
    SetProgress(total <= 0 ? 0 : static_cast<int>(finished * 100 / total));
}

// Setting a range also moves the bar to its lower end at once.
void CUpdateThread::SetProgressRange(int low, int high)
{
    m_progressLow = low;
    m_progressHigh = high;
    SetProgress(0);
}

// Maps a stage's own percentage into the current range: 50 in the range 13 to 90 gives 13 + 50 *
// 77 / 100 = 51.
void CUpdateThread::SetProgress(int percent)
{
    const int64_t low = m_progressLow.load();
    const int64_t high = m_progressHigh.load();
    if (m_handle)
        m_handle->OnUpdateProgress(static_cast<int>(low + percent * (high - low) / 100));
}

// Both have to pause: during a download the update thread just waits for m_transfer, so suspending
// it alone would let the data keep coming. ResumeUpdate goes in the reverse order.
void CUpdateThread::SuspendUpdate()
{
    m_transfer.Suspend();
    Suspend();
}

void CUpdateThread::ResumeUpdate()
{
    Resume();
    m_transfer.Resume();
}

// Has to run again whenever the run's kind changes, because update folder, target version and
// remote path all depend on it.
void CUpdateThread::InitUpdatePaths()
{
    // The item lists hold bare pointers to items owned by the finger data, so they are emptied
    // together with it and never outlive it.
    m_mainFinger.clear();
    m_updateFinger.clear();
    m_downloadList.clear();
    m_updateList.clear();
    m_testCfg = m_programDir + "testCfg.ini";
    m_mainIni.setFile(m_programDir + "UpdateInfo.ini");
    const int type = runState().kind;
    m_updateFolder = updateDir(type);
    m_updateIni.setFile(m_updateFolder + "UpdateInfo.ini");
    m_mainVer = m_mainIni.GetString("VER", "Ver", "0.0.0", 32);
    m_updateVer = m_updateIni.GetString("VER", "Ver", "0.0.0", 32);
    CCmdParamList::instance().getTopSpVer(m_targetVersion);
    // A module run completes the installed version, so it asks the server for that one and not for
    // the top version of the parameters.
    if (type != 0)
        m_targetVersion = m_mainVer;
    if (CVersion(m_targetVersion).number() == 0)
        logDownLoadError("Err dest ver:%s", m_targetVersion.c_str());
    // Version "5.1.2" gives "/Update/5.1.2/Win32/"; the description and the files are both
    // requested below it.
    m_remoteBase = "/Update/" + m_targetVersion + "/Win32/";
    logDownLoadInfo("update file path: %s", m_remoteBase.c_str());
}

// Files come before versions: even with the right version number, a file not in place makes the
// installation LocalUncompatible and leads to a full update.
int CUpdateThread::GetLocalState()
{
    if (!m_mainFinger.InitSection(&m_mainIni, GetUpdateSection(m_mainIni)))
        return LocalUncompatible;
    if (!m_mainFinger.notInPlace().empty())
        return LocalUncompatible;
    if (m_mainVer == m_targetVersion)
        return LocalNewVer;
    // DoUpdate runs a full update for both results; the difference shows only in its log line.
    return isVersionListed(m_mainVer, paramValue("-SPVER")) ? LocalCompatible : LocalUncompatible;
}

// Each pass judges the installation afresh. A version run that installed something goes round
// again and ends once the files prove to be the target version; the other ways out return a URC_
// code or the result of a step.
int CUpdateThread::DoUpdate()
{
    CCmdParamList& params = CCmdParamList::instance();
    const std::string servers = paramValue("-UPDSVR");
    // Tested before checkTrusted, which would let an empty list through because it holds no
    // refused endpoint.
    if (servers.empty()) {
        logDownLoadError("No file server!");
        return URC_PARAM_ERR;
    }
    // The web server's answer names the update and log servers: it is outside input.
    if (!checkTrusted(servers))
        return URC_PARAM_ERR;
    warnOfPortlessServers(servers);
    if (!m_transfer.SetSverInfo(servers)) {
        logDownLoadError("set server info failed! (server:%s)", servers.c_str());
        return URC_PARAM_ERR;
    }
    // An install that a killed run left half done is put back before the files are judged.
    CInstallJournal::recover(m_programDir);
    // Indexed by the result of GetLocalState, so the order has to match the Local... values.
    static const char* const kStateNames[] = {"NewVer", "Compatible", "Uncompatible"};
    // The bound ends a run whose installs succeed but never yield the target version, which would
    // otherwise download forever.
    for (int pass = 0;; ++pass) {
        if (pass >= kMaxUpdatePasses) {
            logDownLoadError("update passes exhausted! (dest ver:%s, main ver:%s)", m_targetVersion.c_str(),
                             m_mainVer.c_str());
            return URC_UNKNOW_ERR;
        }
        // Suspending takes effect at points like this one; a false result means the run is to end.
        if (!waitWhileSuspended())
            return URC_USR_CANCEL;
        if (runState().kind == UpdateVersion) {
            InitUpdatePaths();
            const std::string section = GetUpdateSection(m_mainIni);
            const int job = std::atoi(m_mainIni.GetString(section, "JobString", "", 32).c_str());
            setStatusKey(4, CLangText::instance().GetText(job));
            // The "noupdateFiles" exceptions are set only when the version already matches, so
            // they do not hold files back in a change of version. They have to be in place before
            // GetLocalState checks the files.
            if (CVersion(m_targetVersion) == CVersion(m_mainVer)) {
                if (std::atoi(GetIniString("CFG", "OnlyStartMeet", "0", 32, m_testCfg).c_str()) != 0) {
                    logDownLoadInfo("OnlyStartMeet mod...");
                    return StartMeeting() ? URC_NO_ERR : URC_START_MEET_ERR;
                }
                const std::string noUpdate = GetIniString("CFG", "noupdateFiles", "", 4096, m_testCfg);
                logDownLoadInfo("cfg noupdateFiles: %s", noUpdate.c_str());
                SetNoUpdateFiles(noUpdate);
            }
            const int state = GetLocalState();
            logDownLoadInfo("mainDir ver[%s]: %s", m_mainVer.c_str(), kStateNames[state]);
            // The meeting starts first, then the same pass goes on as a silent module run for the
            // delayed parts. The user thus does not wait for them.
            if (state == LocalNewVer) {
                SetProgressRange(90, 100);
                if (!StartMeeting())
                    return URC_START_MEET_ERR;
                // Set before the module branch below, which tests "-MEETTYPE" and finishes when
                // there is nothing to load.
                params.setValue("-MEETTYPE", GetDelayLoad());
                runState().kind = UpdateModule;
                runState().silent = true;
                logDownLoadInfo("change to update mod, sect:[%s]", paramValue("-MEETTYPE").c_str());
            } else {
                runState().silent = false;
            }
        }
        if (runState().kind == UpdateModule) {
            // A version run that has just become a module run needs its paths and lists set up
            // anew for the other folder.
            InitUpdatePaths();
            const std::string section = GetUpdateSection(m_mainIni);
            const int job = std::atoi(m_mainIni.GetString(section, "JobString", "", 32).c_str());
            setStatusKey(4, CLangText::instance().GetText(job));
        }
        const bool full = !runState().silent;
        if (m_handle)
            m_handle->ShowUI(full ? 1 : 0);
        m_transfer.SetLimits(full ? 5 : 1, true);
        // Nothing to load later is a success, as the meeting was already started if this run began
        // as a version run.
        if (runState().kind == UpdateModule && !full && paramValue("-MEETTYPE").empty()) {
            logDownLoadInfo("update mod, but sect is null!");
            return URC_NO_ERR;
        }
        // Each stage begins at the upper end of the last range, so that the bar moves on without a
        // gap: after a range ending at 5 this one covers 5 to 7.
        SetProgressRange(m_progressHigh, 7);
        if (!DownFingerFile())
            return URC_DOWNLOAD_ERR;
        const std::string serverVer = m_updateIni.GetString("VER", "Ver", "0.0.0", 32);
        // Only the description of the version asked for is taken: another one would
        // install an older or newer set under this version's path, and the next pass
        // would never find the version it looks for.
        if (!isVersionListed(serverVer, paramValue("-SPVER")) ||
            !(CVersion(serverVer) == CVersion(m_targetVersion))) {
            logDownLoadError("Server ver(%s), dest ver(%s)", serverVer.c_str(), m_targetVersion.c_str());
            return URC_UNKNOW_ERR;
        }
        logDownLoadInfo("Server ver(%s), dest ver(%s)", serverVer.c_str(), m_targetVersion.c_str());
        if (!CalculateUpdateFigerFile())
            return URC_LOCAL_UPDATE_ERR;
        SetProgressRange(m_progressHigh, 13);
        // The updater replaces itself before any other file, so that the rest is fetched and
        // installed by the new one. Any result but 0 ends this run, the hand-over URC_NEW_UPDATER
        // included.
        if (runState().kind == UpdateVersion) {
            const int r = UpdateSelf();
            if (r != 0)
                return r;
        }
        SetProgressRange(m_progressHigh, 90);
        if (!DownloadItems(m_downloadList, m_remoteBase, m_updateFolder))
            return URC_DOWNLOAD_ERR;
        // Recorded only after every download has been transferred and decoded, so StateDownloaded
        // stands for a complete set in the update folder.
        SetState(GetStateFilePath(m_programDir, runState().kind), paramValue("-MEETTYPE"), StateDownloaded);
        SetProgressRange(m_progressHigh, 100);
        // A silent run ends with the files staged in the update folder and installs nothing here.
        if (!full)
            return URC_NO_ERR;
        if (runState().kind == UpdateModule)
            return LocalModUpdate(1);
        if (runState().kind != UpdateVersion) {
            logDownLoadError("err update type!");
            return URC_PARAM_ERR;
        }
        // Zero leads to another pass, which checks the installed files and starts the meeting when
        // they are right.
        const int r = LocalVerUpdate();
        if (r != 0)
            return r;
        logDownLoadInfo("Force ver update finished, localVerupdate...");
    }
}

bool CUpdateThread::DownFingerFile()
{
    SFileTransItem item("UpdateInfo.ini", false);
    // On the server the name carries the version, as in "UpdateInfo.ini.5.1.2"; locally it is
    // plain "UpdateInfo.ini", the file m_updateIni reads.
    item.remoteName = "UpdateInfo.ini." + m_targetVersion;
    // The description's size is not known beforehand: a negative size is not compared, and a
    // negative transfer size counts as kUnknownSizeBytes in the progress.
    item.size = -1;
    item.fileTime = 0;
    item.transferSize = -1;
    // Passing the address of a local item works because DownloadItems returns only after the
    // transfer and the decoder have ended.
    if (!DownloadItems({&item}, m_remoteBase, m_updateFolder)) {
        logDownLoadError("down FINGER file failed! ");
        // The stored failure is changed in place, since noteFailure would keep the earlier
        // NotFound. Only here does a missing file mean that the whole version is unknown to the
        // server.
        std::lock_guard<std::mutex> lock(m_failureLock);
        if (m_failure.kind == UpdateFailureKind::NotFound) {
            m_failure.kind = UpdateFailureKind::MissingDescription;
            m_failure.subject = m_targetVersion;
            logDownLoadError("update failure: %s", m_failure.logText().c_str());
        }
        return false;
    }
    return true;
}

// Builds two lists: m_updateList with what the program folder needs, and m_downloadList with the
// part of it that is not yet in place in the update folder. Files staged by an earlier,
// interrupted run are thus not fetched again.
bool CUpdateThread::CalculateUpdateFigerFile()
{
    const std::string section = GetUpdateSection(m_updateIni);
    logDownLoadInfo("Calculate: (%s:[%s])", m_updateIni.file().c_str(), section.c_str());
    if (!m_updateFinger.InitSection(&m_updateIni, section)) {
        // The finger data tells why it refused the description; an oversized item or an unsafe
        // name becomes a failure the user can read, other causes are only logged.
        logDownLoadError("InitSection failed! (%s:[%s])", m_updateIni.file().c_str(), section.c_str());
        if (!m_updateFinger.oversizedItem().empty())
            noteFailure(UpdateFailure{UpdateFailureKind::OversizedFile, m_updateFinger.oversizedItem(),
                                      "announced size above the 1 GiB limit in " + m_updateIni.file()});
        if (!m_updateFinger.unsafeName().empty())
            noteFailure(UpdateFailure{UpdateFailureKind::UnsafeName, m_updateFinger.unsafeName(),
                                      "a path outside the program folder in " + m_updateIni.file()});
        return false;
    }
    logDownLoadDebug("CalculateUpdateFigerFile: total:%d, ok:%d, unOk:%d",
                     static_cast<int>(m_updateFinger.allItems().size()),
                     static_cast<int>(m_updateFinger.inPlace().size()),
                     static_cast<int>(m_updateFinger.notInPlace().size()));
    m_updateList.assign(m_updateFinger.allItems().begin(), m_updateFinger.allItems().end());
    CFingerFile::CheckItems(m_programDir, m_updateList, nullptr);
    m_downloadList.clear();
    for (SFingerItem* item : m_updateList) {
        bool staged = false;
        for (SFingerItem* ready : m_updateFinger.inPlace()) {
            // The kind has to match as well, so that an item to delete is not taken for a staged
            // download of the same name.
            if (ready->kind == item->kind && sameNameNoCase(ready->name, item->name)) {
                staged = true;
                break;
            }
        }
        if (!staged)
            m_downloadList.push_back(item);
    }
    logDownLoadDebug("CalculateReslt: downItems:%d, updateItems:%d", static_cast<int>(m_downloadList.size()),
                     static_cast<int>(m_updateList.size()));
    return true;
}

// Returns 0 when this process should carry on with the update, otherwise the code that ends its
// run.
int CUpdateThread::UpdateSelf()
{
    const std::string name = GetUpdaterName(m_updateIni);
    auto findIn = [&](const std::list<SFingerItem*>& list) -> SFingerItem* {
        for (SFingerItem* item : list) {
            if (item->kind == ItemDownload && sameNameNoCase(item->name, name))
                return item;
        }
        return nullptr;
    };
    if (name.empty() || !findIn(m_updateList))
        return 0;
    const bool inUpdateFolder = CCmdParamList::instance().getDirFlag() != 0;
    if (SFingerItem* item = findIn(m_downloadList)) {
        // This process is already the staged updater, yet the description still calls for another
        // one. Going on would replace and restart it again and again, so the run stops.
        if (inUpdateFolder && sameNameNoCase(runningProgramName(), name)) {
            logDownLoadError("udpate running in tmpdir，why need update again!");
            return URC_UNKNOW_ERR;
        }
        if (!DownloadItems({item}, m_remoteBase, m_updateFolder)) {
            logDownLoadError("down downloadexe file failed! ");
            return URC_DOWNLOAD_ERR;
        }
        // Already fetched, so the main download must not fetch it a second time.
        m_downloadList.remove(item);
    }
    // The new updater is already running from the update folder and carries on itself instead of
    // handing over again.
    if (inUpdateFolder)
        return 0;
    const int r = RunNewUpdate();
    // A successful start returns URC_NEW_UPDATER, so 0 can only mean that the process did not
    // start.
    return r != 0 ? r : URC_START_NEWUPDATE_ERR;
}

int CUpdateThread::RunNewUpdate()
{
    // The folder is fixed because only version runs reach this, through UpdateSelf.
    const std::string path = m_programDir + "UpdateVer/" + GetUpdaterName(m_updateIni);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        logDownLoadError("start new update notexist! (new:%s)", path.c_str());
        return URC_UNKNOW_ERR;
    }
    CCmdParamList fresh;
    // The new process gets a copy of the parameters, so setting "-DIR" below leaves this run's own
    // ones unchanged.
    fresh.load(CCmdParamList::instance().toText(5));
    fresh.setIntValue("-DIR", 1);
    std::string command;
    encodeCmdString(command, m_prefix, fresh.toText(-1));
    // The parameters carry the meeting key: the log gets their names only.
    logDownLoadInfo("run new update: \"%s\" %s<%s>", path.c_str(), m_prefix.c_str(),
                    fresh.toLogText().c_str());
    platform::ProcessHandle process;
    uint32_t err = 0;
    // The process is spawned inside the hand-over, which learns the new process id from the
    // lambda, or 0 if the start failed. err is captured by reference so that the reason is still
    // there afterwards.
    CHaulerApp::HandOverUpdaterSlot([&] {
        err = platform::spawnProcess({QString::fromStdString(path), QString::fromStdString(command)},
                                     &process, true);
        return err == 0 ? process.pid : 0;
    });
    if (err != 0) {
        logDownLoadError("run new update failed! (errCode:%d, cmd:%s)", static_cast<int>(err), path.c_str());
        return 0;
    }
    setNewUpdaterPid(static_cast<int>(process.pid));
    platform::closeProcessHandle(process);
    logDownLoadInfo("run new update success! (%s)", path.c_str());
    return URC_NEW_UPDATER;
}

// Wraps the items in transfer objects that live until MutiTransfer is done. No items is a success;
// delete items and sections need no transfer and are passed over.
bool CUpdateThread::DownloadItems(const std::list<SFingerItem*>& items, const std::string& remoteBase,
                                  const std::string& localBase)
{
    if (items.empty()) {
        logDownLoadInfo("no files need download!");
        return true;
    }
    std::list<std::unique_ptr<CTransferFile>> files;
    int index = 0;
    for (SFingerItem* item : items) {
        // The cast is unchecked: every item of these two kinds has to have been created as an
        // SFileTransItem.
        if (item->kind == ItemDownload || item->kind == ItemUpload)
            files.push_back(std::make_unique<CTransferFile>(index, static_cast<SFileTransItem*>(item),
                                                            localBase, remoteBase));
        // Counts skipped items too, so a file's index is its position in the given list.
        ++index;
    }
    const bool ok = MutiTransfer(files);
    if (ok)
        logDownLoadInfo("%d files has been completed!", static_cast<int>(files.size()));
    return ok;
}

// Transfers run one after another while finished downloads are decoded on a second thread. Success
// needs both: every transfer ended with 0 and every downloaded file was decoded.
bool CUpdateThread::MutiTransfer(const std::list<std::unique_ptr<CTransferFile>>& files)
{
    CDecodeNetFileThead decoder;
    if (!decoder.StartThread(nullptr)) {
        logDownLoadError("start decode file thread failed! (err:%d)", errno);
        return false;
    }
    auto sizeOf = [](const CTransferFile& file) -> int64_t {
        return file.transferSize() < 0 ? kUnknownSizeBytes : file.transferSize();
    };
    int64_t total = 0;
    for (const auto& file : files)
        total += sizeOf(*file);
    // Taken before the loop, because SetProgressRange overwrites both limits for each file.
    const int low = m_progressLow;
    const double scale = (m_progressHigh - m_progressLow) / 100.0;
    int64_t done = 0;
    bool allTransferred = true;
    m_transferring = true;
    for (const auto& file : files) {
        if (!waitWhileSuspended()) {
            allTransferred = false;
            break;
        }
        const int64_t size = sizeOf(*file);
        // Each file gets a slice by its size. With the range 13 to 90 and files of 10 and 30
        // bytes, the first covers 13 to 32 (25 % of 77 is 19) and the second 32 to 90.
        const int64_t startPercent = total > 0 ? done * 100 / total : 0;
        const int64_t endPercent = total > 0 ? (done + size) * 100 / total : 100;
        SetProgressRange(static_cast<int>(startPercent * scale) + low,
                         static_cast<int>(endPercent * scale) + low);
        {
            // stopStalled reads this name from another thread to tell which file stood still.
            std::lock_guard<std::mutex> lock(m_failureLock);
            m_currentName = file->item->name;
        }
        if (m_stopRequested || !m_transfer.Start(file.get(), this)) {
            allTransferred = false;
            break;
        }
        // A stop asked for while this transfer started still ends it.
        if (m_stopRequested)
            m_transfer.Stop();
        m_transfer.WaitThread(INT_MAX);
        const int code = m_transfer.GetExitCode();
        if (code != 0) {
            logDownLoadError("MutiTransfer failed! (err:%d, file:%s)", code, file->item->name.c_str());
            UpdateFailure why = m_transfer.failure();
            // A transfer that gives no reason of its own is put down to the network, with the exit
            // code as the only clue for the log.
            if (!why.failed())
                why = UpdateFailure{UpdateFailureKind::Network, {}, "exit code " + std::to_string(code)};
            // A host names the failure where the host is at fault, else the file.
            if (why.subject.empty())
                why.subject = file->item->name;
            else
                why.detail = "file " + file->item->name + (why.detail.empty() ? "" : "; " + why.detail);
            noteFailure(why);
            allTransferred = false;
            break;
        }
        logDownLoadDebug("MutiTransfer file success! (file:%s)", file->item->name.c_str());
        done += size;
        // Uploads have nothing to unpack or check and are not queued.
        if (file->item->kind == ItemDownload)
            decoder.postDecodeFile(file.get());
    }
    m_transferring = false;
    // The decoder holds bare pointers to the files and its results are read below, so its thread
    // has to end first, after a failed transfer as well.
    decoder.StopThread(0);
    decoder.WaitThread(INT_MAX);
    if (!allTransferred)
        return false;
    for (const auto& file : files) {
        if (file->item->kind == ItemDownload &&
            decoder.getDecodeState(file.get()) != CDecodeNetFileThead::Done) {
            UpdateFailure why = decoder.getFailure(file.get());
            // A file that was not decoded and has no reason given is reported as not written; the
            // first such file ends the check.
            if (!why.failed())
                why = UpdateFailure{UpdateFailureKind::WriteFailed, file->item->name, {}};
            noteFailure(why);
            return false;
        }
    }
    return true;
}

// Names the section a version run loads silently once the meeting has started. A missing or blank
// entry gives an empty string, on which DoUpdate ends that run with success.
std::string CUpdateThread::GetDelayLoad()
{
    std::string value = m_mainIni.GetString(GetUpdateSection(m_mainIni), "DelayLoad", "", 256);
    const size_t begin = value.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return value.substr(begin, value.find_last_not_of(" \t") - begin + 1);
}
