// The update thread: asks the web server for the meeting's parameters, brings the
// program files up to date from the update servers, hands over to a newer updater when
// the updater itself changed, puts the files in place, and starts the meeting.
#pragma once

#include "launcher/http/MutilThreadMgr.h"
#include "launcher/http/Thread.h"
#include "launcher/update/FingerFile.h"
#include "launcher/update/InstallJournal.h"
#include "launcher/update/TrustedServers.h"
#include "launcher/update/UpdateFailure.h"
#include "launcher/update/UpdateHandle.h"
#include "launcher/update/ZTUpdateIni.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

// Result codes of an update run.
enum UpdateResultCode {
    URC_NO_ERR = 0,
    URC_UNKNOW_ERR = 1,
    URC_PARAM_ERR = 2,
    URC_NEED_RESETUP = 3,
    URC_MEETINFO_ERR = 4,
    URC_USR_CANCEL = 5,
    URC_DOWNLOAD_ERR = 6,
    URC_SVR_ERR = 7,
    URC_LOCAL_STATE_ERR = 8,
    URC_START_NEWUPDATE_ERR = 9,
    URC_LOCAL_UPDATE_ERR = 10,
    URC_START_MEET_ERR = 11,
    URC_LOCAL_FILE_COPY_ERR = 12,
    URC_SVR_MEET_STOPPED = 13,
    URC_END = 14,
    // A newer updater took over; its process id is reported apart (CUpdateHandle::OnNewUpdater).
    URC_NEW_UPDATER = 15,
    // Names the local update has used for the same codes.
    URC_SUCCESS = URC_NO_ERR,
    URC_STATE_ERROR = URC_LOCAL_STATE_ERR,
    URC_RUNNING_IN_MAIN_DIR = URC_START_NEWUPDATE_ERR,
    URC_FILE_ERROR = URC_LOCAL_FILE_COPY_ERR,
};

const char* GetUrcName(int code);
// Every code below 15 other than 0 and 13.
bool IsUpdateFailure(int code);

enum LocalState { LocalNewVer = 0, LocalCompatible = 1, LocalUncompatible = 2 };

class CDecodeNetFileThead;
class CTransferFile;

// What one update run works on, read once from the start command: the program's version
// (kind 0) or a module (kind 1; other kinds are refused), and whether it is silent (no
// window, one transfer at a time, downloads staged and not installed). A module run is
// silent when its command says so; a version run is silent once it has started the
// meeting and goes on updating behind it.
enum UpdateKind { UpdateVersion = 0, UpdateModule = 1 };
struct UpdateRunState {
    int kind = UpdateVersion;
    bool silent = false;
};

class CUpdateThread : public CThread, public CMutiThreadUpDownHandler {
  public:
    // programDir: the installation folder. The update folder is "UpdateVer/" for a
    // version update (update type 0) and "UpdateModule/" otherwise.
    explicit CUpdateThread(std::string programDir);
    ~CUpdateThread() override;

    void setHandle(CUpdateHandle* handle) { m_handle = handle; }
    // Commands start with this prefix ("ztmt:" as the starting command had it).
    void setCommandPrefix(const std::string& prefix) { m_prefix = prefix; }
    void setTrustedServers(const CTrustedServers& servers) { m_trusted = servers; }

    // The whole run on the calling thread; the result code.
    int RunUpdate();
    int GetMeetingInfo();
    int ReadMeetingInfoReply();
    bool StartMeeting();
    int DoUpdate();
    void ReportErrLog();
    bool GetErrLogData(std::string& body);
    std::string BuildErrLogHead();

    void SuspendUpdate();
    void ResumeUpdate();
    // The run's first failure (None while there is none).
    UpdateFailure failure() const;
    // Keeps failure when it is the run's first, and logs it at error level.
    void noteFailure(const UpdateFailure& failure);
    // From the window's thread: the progress stood still too long. Notes that failure
    // (naming the file being transferred), stops the transfer and lets no other start;
    // returns the run's first failure.
    UpdateFailure stopStalled(int percent, int seconds);
    // Whether a transfer is under way: only transfer time counts towards a stall.
    bool isTransferring() const { return m_transferring.load(); }

    void OnTransferProgress(const SProgressInfo* progress) override;
    void SetProgressRange(int low, int high);
    void SetProgress(int percent);

    // newSession: the command's program leads a session of its own (the meeting run
    // outlives the updater).
    int runCmd(const CIniFile& description, const std::string& section, const std::string& key, bool runEmpty,
               bool newSession = false);
    // "DelayLoad" of the main description's update section, trimmed.
    std::string GetDelayLoad();
    int ExecuteJob(SFingerItem* item);
    int ApplySection(SFingerSection* section);
    int LocalModUpdate(int moduleFlag);
    int LocalVerUpdate();
    void DeleteSectionFiles(const std::string& folder, SFingerSection* section);

    // Hands over to the updater copy in the update folder: URC_NEW_UPDATER once it runs
    // (its process id kept with setNewUpdaterPid), URC_UNKNOW_ERR when there is none, 0
    // when it did not start.
    virtual int RunNewUpdate();

    const std::string& programDir() const { return m_programDir; }
    std::string updateDir(int updateType) const;
    // The run's state: read from the start command at the first call.
    UpdateRunState& runState();
    CZTUpdateIni& mainIni() { return m_mainIni; }
    CZTUpdateIni& updateIni() { return m_updateIni; }
    CFingerFile& updateFinger() { return m_updateFinger; }
    std::list<SFingerItem*>& updateList() { return m_updateList; }
    std::list<SFingerItem*>& downloadList() { return m_downloadList; }
    void setTargetVersion(const std::string& version) { m_targetVersion = version; }
    void setUpdateFolder(const std::string& folder) { m_updateFolder = folder; }
    const std::string& updateFolder() const { return m_updateFolder; }
    CMutilThreadMgr& transfer() { return m_transfer; }

    // Passes of DoUpdate in one run: a version update installs, then looks again; more
    // than this means the servers keep offering what was just installed.
    static constexpr int kMaxUpdatePasses = 3;

  protected:
    int Run(void* param) override;
    void setNewUpdaterPid(int pid) { m_newUpdaterPid = pid; }

  private:
    UpdateRunState m_run;
    bool m_runRead = false;
    int m_newUpdaterPid = 0;

    void InitUpdatePaths();
    int GetLocalState();
    bool DownFingerFile();
    bool CalculateUpdateFigerFile();
    int UpdateSelf();
    bool DownloadItems(const std::list<SFingerItem*>& items, const std::string& remoteBase,
                       const std::string& localBase);
    bool MutiTransfer(const std::list<std::unique_ptr<CTransferFile>>& files);
    void setStatusKey(int key, const std::string& argument);
    bool checkTrusted(const std::string& endpoints);
    // Logs a warning for each plain entry of the list that names no port (80 is taken).
    void warnOfPortlessServers(const std::string& servers);

    std::string m_programDir;
    std::string m_prefix = "ztmt:";
    CMutilThreadMgr m_transfer;
    CUpdateHandle* m_handle = nullptr;
    CTrustedServers m_trusted;
    std::string m_meetId;
    std::string m_mainVer = "0.0.0";
    std::string m_updateVer = "0.0.0";
    std::string m_updateFolder;
    std::string m_targetVersion;
    std::string m_remoteBase;
    std::string m_testCfg;
    std::list<SFingerItem*> m_downloadList;
    std::list<SFingerItem*> m_updateList;
    CZTUpdateIni m_mainIni;
    CZTUpdateIni m_updateIni;
    CFingerFile m_mainFinger;
    CFingerFile m_updateFinger;
    std::atomic<int> m_progressLow{0};
    std::atomic<int> m_progressHigh{0};
    std::atomic<bool> m_transferring{false};
    std::atomic<bool> m_stopRequested{false};
    std::string m_currentName; // under m_failureLock
    std::unique_ptr<CInstallJournal> m_journal;
    mutable std::mutex m_failureLock;
    UpdateFailure m_failure;
};

// The log server's endpoint of a "-LOGCFG" value: field 1 of the ';' list is
// "host:iceport:httpport"; the port is "80" when the third part is empty or missing.
// An "https://" in front of the host stays. False (reason logged by the caller) when
// the value has no field 1 (*error 1) or no host (*error 2).
bool logServerEndpoint(const std::string& cfg, std::string& endpoint, int* error);
// The web server's answer to the meeting-information request.
struct MeetingInfoReply {
    // URC_NO_ERR: parameters in paramText; URC_SVR_MEET_STOPPED or URC_SVR_ERR: an
    // error reply with its message; URC_MEETINFO_ERR: neither.
    int result = URC_MEETINFO_ERR;
    std::string message;
    std::string prefix;
    std::string paramText;
};
MeetingInfoReply parseMeetingInfoReply(const std::string& text);

// The web server's endpoint: "-WEBSVR", else "-MEETURL" cut before its first '/' after
// any scheme; empty when neither is given.
std::string webServerEndpoint(const std::string& webSvr, bool hasWebSvr, const std::string& meetUrl);
