// The update thread's state and its local update: putting the downloaded files of a
// section into the program directory, deleting what the description retires, and
// running the description's commands.
#pragma once

#include "launcher/update/FingerFile.h"
#include "launcher/update/InstallJournal.h"
#include "launcher/update/ZTUpdateIni.h"

#include <list>
#include <memory>
#include <string>

// Result codes of an update run; a value above URC_END is a newer updater's process id.
enum UpdateResultCode {
    URC_SUCCESS = 0,
    URC_STATE_ERROR = 8,
    URC_RUNNING_IN_MAIN_DIR = 9,
    URC_FILE_ERROR = 12,
    URC_END = 14,
};

class CUpdateThread {
  public:
    // programDir: the installation folder. The update folder is "UpdateVer/" for a
    // version update (update type 0) and "UpdateModule/" otherwise.
    explicit CUpdateThread(std::string programDir);
    virtual ~CUpdateThread() = default;

    int runCmd(const CIniFile& description, const std::string& section, const std::string& key,
               bool runEmpty);
    int ExecuteJob(SFingerItem* item);
    int ApplySection(SFingerSection* section);
    int LocalModUpdate(int moduleFlag);
    int LocalVerUpdate();
    void DeleteSectionFiles(const std::string& folder, SFingerSection* section);

    // Hands over to the updater copy in the update folder; its process id, or 0.
    virtual int RunNewUpdate() { return 0; }

    const std::string& programDir() const { return m_programDir; }
    std::string updateDir(int updateType) const;
    CZTUpdateIni& mainIni() { return m_mainIni; }
    CZTUpdateIni& updateIni() { return m_updateIni; }
    CFingerFile& updateFinger() { return m_updateFinger; }
    std::list<SFingerItem*>& updateList() { return m_updateList; }
    void setTargetVersion(const std::string& version) { m_targetVersion = version; }
    void setUpdateFolder(const std::string& folder) { m_updateFolder = folder; }
    const std::string& updateFolder() const { return m_updateFolder; }

  private:
    std::string m_programDir;
    std::string m_updateFolder;
    std::string m_targetVersion;
    CZTUpdateIni m_mainIni;
    CZTUpdateIni m_updateIni;
    CFingerFile m_updateFinger;
    std::list<SFingerItem*> m_updateList;
    std::unique_ptr<CInstallJournal> m_journal;
};
