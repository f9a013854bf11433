#include "launcher/CmdParamList.h"
#include "launcher/JobCommand.h"
#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/update/UpdateState.h"
#include "launcher/update/UpdateThread.h"
#include "platform/FileHelpers.h"
#include "platform/TextTrim.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using platform::trimmed;

namespace {

// The description file's name relative to the program directory.
std::string relativeTo(const std::string& folder, const std::string& path)
{
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return path.compare(0, dir.size(), dir) == 0 ? path.substr(dir.size()) : std::string();
}

} // namespace

std::string CUpdateThread::updateDir(int updateType) const
{
    return m_programDir + (updateType == 0 ? "UpdateVer/" : "UpdateModule/");
}

int CUpdateThread::runCmd(const CIniFile& description, const std::string& section, const std::string& key,
                          bool runEmpty, bool newSession)
{
    std::string command = trimmed(description.GetString(section, key, "", 512));
    logDownLoadInfo("runCmd: [%s]%s=%s", section.c_str(), key.c_str(), command.c_str());
    if (command.empty() && !runEmpty)
        return 0;
    const CmdFlags flags = ParseCmdFlags(command);
    if (flags.admin)
        logDownLoadWarn("runCmd: /ADMIN ignored, commands run with the user's rights (cmd:%s)",
                        command.c_str());
    if (flags.onlyWhenPresent) {
        std::string program;
        std::vector<std::string> args;
        splitCommand(command, program, args);
        struct stat st {};
        const std::string full = program.empty() || program[0] == '/' ? program : m_programDir + program;
        if (full.empty() || ::lstat(full.c_str(), &st) != 0) {
            logDownLoadInfo("not exist: %s", program.c_str());
            return 0;
        }
    }
    uint32_t exitCode = 0;
    const int error = runJobCommand(m_programDir, command, flags.waitMode, &exitCode, newSession);
    if (error != 0) {
        logDownLoadError("run exe failed! (errCode:%d, cmd:%s)", error, command.c_str());
        // A program the description may not run is a failed command, not a system error.
        return error == EPERM ? 1 : error;
    }
    logDownLoadInfo("cmd exitCode:%d (cmd:%s)", static_cast<int>(exitCode), command.c_str());
    return static_cast<int>(exitCode);
}

int CUpdateThread::ExecuteJob(SFingerItem* item)
{
    if (item->kind == ItemDownload) {
        const std::string source = joinPath(m_updateFolder, item->name);
        const std::string dest = joinPath(m_programDir, item->name);
        logDownLoadInfo("MoveFile:'%s'-->'%s')", source.c_str(), dest.c_str());
        // The staged copy must still be the file the description names, and no link.
        struct stat st {};
        const bool staged =
            ::lstat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            !pathHasLink(m_updateFolder, item->name) &&
            compareFileWithItem(source, static_cast<const SFileItem&>(*item), nullptr, nullptr) == 0;
        if (!staged || !m_journal || !m_journal->installFile(source, item->name)) {
            logDownLoadError("MoveFile failed! (errCode:%d, cmd:'%s'-->'%s')", staged ? errno : EBADMSG,
                             source.c_str(), dest.c_str());
            return URC_FILE_ERROR;
        }
    } else if (item->kind == ItemDelete) {
        const std::string path = joinPath(m_programDir, item->name);
        logDownLoadInfo("Delfile:'%s')", path.c_str());
        if ((!m_journal || !m_journal->removeFile(item->name)) &&
            static_cast<const SFingerDelItem*>(item)->ignoreFailure == 0) {
            logDownLoadError("DeleteFileEx failed! (errCode:%d, file:'%s')", errno, path.c_str());
            return URC_FILE_ERROR;
        }
    } else {
        logDownLoadWarn("Unknow jobType:'%d')", item->kind);
    }
    return 0;
}

int CUpdateThread::ApplySection(SFingerSection* section)
{
    bool stopped = false;
    for (SFingerItem* child : section->children) {
        if (child->kind == ItemSection) {
            const int r = ApplySection(static_cast<SFingerSection*>(child));
            if (r != 0)
                return r;
            continue;
        }
        if (!child->updateMark)
            continue;
        if (!stopped) {
            const int r = runCmd(m_mainIni, section->name, "StopCmd", false);
            if (r != 0)
                logDownLoadError("Stop mode[%s] failed! (err:%d)", section->name.c_str(), r);
            stopped = true;
        }
        const int r = ExecuteJob(child);
        if (r != 0)
            return r;
    }
    int r = runCmd(m_mainIni, section->name, "CheckCmd", false);
    if (r != 0) {
        r = runCmd(m_updateIni, section->name, "SetupCmd", false);
        if (r != 0) {
            logDownLoadError("setup mode[%s] failed! (err:%d)", section->name.c_str(), r);
            return r;
        }
    }
    if (GetInstalledVersion(m_programDir, section->name) != m_targetVersion)
        SetInstalledVersion(m_programDir, section->name, m_targetVersion);
    return 0;
}

int CUpdateThread::LocalModUpdate(int moduleFlag)
{
    logDownLoadInfo("LocalModUpdate...");
    const std::string statePath = GetStateFilePath(m_programDir, moduleFlag);
    std::string section;
    CCmdParamList::instance().getValue("-MEETTYPE", section);
    if (m_updateFolder.empty())
        m_updateFolder = updateDir(moduleFlag);
    if (!SetState(statePath, section, StateInstalling)) {
        logDownLoadError("Write update state failed! (errcode:%d)", errno);
        return URC_STATE_ERROR;
    }
    for (SFingerItem* item : m_updateList)
        item->updateMark = 1;
    SFingerSection* root = m_updateFinger.root();
    m_journal = std::make_unique<CInstallJournal>(m_programDir);
    if (!root || !m_journal->begin()) {
        logDownLoadError("update [%s] failed! (install journal: errCode:%d)", root ? root->name.c_str() : "",
                         errno);
        m_journal.reset();
        return URC_FILE_ERROR;
    }
    int r = ApplySection(root);
    if (r != 0) {
        logDownLoadError("update [%s] failed!", root->name.c_str());
        m_journal->rollback();
        m_journal.reset();
        return r;
    }
    logDownLoadInfo("Update finger file...");
    // The new description goes in as one more journalled file, so a failure here
    // also puts the program files back.
    const std::string mainRel = relativeTo(m_programDir, m_mainIni.file());
    const std::string staged = m_updateFolder + "UpdateInfo.ini.install";
    if (mainRel.empty() || !copyFileRetry(m_updateIni.file(), staged) ||
        !m_journal->installFile(staged, mainRel)) {
        logDownLoadError("Update finger file failed! (errCode:%d, cmd:'%s'-->'%s')", errno,
                         m_updateIni.file().c_str(), m_mainIni.file().c_str());
        m_journal->rollback();
        m_journal.reset();
        return URC_FILE_ERROR;
    }
    m_journal->commit();
    m_journal.reset();

    if (moduleFlag != 0) {
        DeleteStateSection(statePath, section);
        DeleteSectionFiles(m_updateFolder, root);
        return 0;
    }
    const std::string oldUpdater = m_programDir + "ZentorPrepair";
    struct stat st {};
    if (CCmdParamList::instance().getDirFlag() != 0 && ::lstat(oldUpdater.c_str(), &st) == 0) {
        logDownLoadInfo("Update old updatefile...");
        const std::string source = m_programDir + GetUpdaterName(m_mainIni);
        if (!copyFileRetry(source, oldUpdater))
            logDownLoadError("Update old updatefile failed! (errCode:%d, cmd:'%s'-->'%s')", errno,
                             source.c_str(), oldUpdater.c_str());
    }
    if (!deleteDirContents(m_updateFolder.c_str()))
        logDownLoadWarn("ClearupFolder failed! (file:'%s')", m_updateFolder.c_str());
    return 0;
}

int CUpdateThread::LocalVerUpdate()
{
    logDownLoadDebug("LocalVerUpdate...");
    // A killed install is put back before anything else looks at the files.
    CInstallJournal::recover(m_programDir);
    const int type = runState().kind;
    std::string section;
    CCmdParamList::instance().getValue("-MEETTYPE", section);
    const int state = GetState(GetStateFilePath(m_programDir, type), section);
    if (state < StateDownloaded || (state > StateDownloaded && type == 0)) {
        logDownLoadError("LocalVerUpdate, But state err! (state:%d)", state);
        return URC_STATE_ERROR;
    }
    if (type == 0 && CCmdParamList::instance().getDirFlag() == 0) {
        const std::string updater = GetUpdaterName(m_updateIni);
        for (SFingerItem* item : m_updateList) {
            if (item->kind == ItemDownload && !updater.empty() && sameNameNoCase(item->name, updater)) {
                logDownLoadError("LocalVerUpdate, But running in main dir!");
                const int r = RunNewUpdate();
                return r != 0 ? r : URC_RUNNING_IN_MAIN_DIR;
            }
        }
    }
    return LocalModUpdate(type);
}

void CUpdateThread::DeleteSectionFiles(const std::string& folder, SFingerSection* section)
{
    if (!section)
        return;
    for (SFingerItem* child : section->children) {
        if (child->kind == ItemSection)
            DeleteSectionFiles(folder, static_cast<SFingerSection*>(child));
        else if (child->kind == ItemDownload && !pathHasLink(folder, child->name))
            deleteFileRetry(joinPath(folder, child->name), 1, 0);
    }
}
