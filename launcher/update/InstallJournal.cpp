#include "launcher/update/InstallJournal.h"

#include "launcher/JobCommand.h"
#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/update/UpdateItems.h"
#include "launcher/update/UpdateState.h"
#include "platform/FileHelpers.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kJournalName[] = "journal";
constexpr char kModuleStateCopy[] = "ModuleState.ini.saved";

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Puts src at dst: a rename, or a copy and a rename when they lie on different file
// systems.
bool moveInto(const std::string& src, const std::string& dst)
{
    if (std::rename(src.c_str(), dst.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!copyFileRetry(src, dst, 1, 0))
        return false;
    ::unlink(src.c_str());
    return true;
}

bool removeTree(const std::string& folder)
{
    deleteDirContents(folder.c_str());
    return ::rmdir(folder.c_str()) == 0 || errno == ENOENT;
}

// The program directory's install lock without waiting: its descriptor, or -1 (errno
// EWOULDBLOCK while another process installs).
int lockProgramDir(const std::string& programDir)
{
    const int fd = ::open(programDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

} // namespace

CInstallJournal::CInstallJournal(std::string programDir)
    : m_programDir(std::move(programDir)), m_folder(rollbackFolder(m_programDir))
{
}

CInstallJournal::~CInstallJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
    unlockProgramDir();
}

void CInstallJournal::unlockProgramDir()
{
    if (m_dirLock >= 0)
        ::close(m_dirLock);
    m_dirLock = -1;
}

std::string CInstallJournal::rollbackFolder(const std::string& programDir)
{
    return joinPath(programDir, "UpdateRollback");
}

bool CInstallJournal::append(const std::string& line)
{
    const std::string text = line + "\n";
    if (m_fd < 0 || ::write(m_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return false;
    return ::fdatasync(m_fd) == 0;
}

bool CInstallJournal::begin()
{
    if (m_dirLock < 0)
        m_dirLock = lockProgramDir(m_programDir);
    if (m_dirLock < 0) {
        logDownLoadError("install refused: another run is installing in %s (err:%d)", m_programDir.c_str(),
                         errno);
        return false;
    }
    if (!recoverLocked(m_programDir))
        return false;
    removeTree(m_folder);
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const std::string saved = m_folder + "/" + kModuleStateCopy;
    const std::string moduleState = moduleStatePath(m_programDir);
    const bool hadState = exists(moduleState);
    if (hadState && !copyFileRetry(moduleState, saved, 1, 0))
        return false;
    // The journal is named only once the saved copy is complete.
    const std::string tmp = m_folder + "/journal.new";
    m_fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    if (!append(hadState ? "S\tsaved" : "S\tabsent") ||
        std::rename(tmp.c_str(), (m_folder + "/" + kJournalName).c_str()) != 0)
        return false;
    syncFolder(m_folder);
    m_active = true;
    m_sequence = 0;
    return true;
}

bool CInstallJournal::installFile(const std::string& stagedPath, const std::string& name)
{
    std::string rel;
    if (!m_active || !isSafeRelativeName(name, &rel) || stagedPath.find('\t') != std::string::npos ||
        stagedPath.find('\n') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    const std::string dest = joinPath(m_programDir, rel);
    const std::string parentRel = rel.find('/') == std::string::npos ? std::string() : parentOf(rel);
    // Folders on the way must be real folders inside the program directory.
    if ((!parentRel.empty() && pathHasLink(m_programDir, parentRel)) || !makeDirs(parentOf(dest)) ||
        (!parentRel.empty() && pathHasLink(m_programDir, parentRel))) {
        errno = ELOOP;
        return false;
    }
    struct stat st {};
    if (::lstat(dest.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        const std::string saved = m_folder + "/" + std::to_string(++m_sequence);
        if (!append("R\t" + rel + "\t" + saved + "\t" + stagedPath))
            return false;
        if (std::rename(dest.c_str(), saved.c_str()) != 0)
            return false;
    } else if (!append("N\t" + rel + "\t-\t" + stagedPath)) {
        return false;
    }
    if (!moveInto(stagedPath, dest))
        return false;
    syncFolder(parentOf(dest));
    return true;
}

bool CInstallJournal::removeFile(const std::string& name)
{
    std::string rel;
    if (!m_active || !isSafeRelativeName(name, &rel)) {
        errno = EINVAL;
        return false;
    }
    const std::string parentRel = rel.find('/') == std::string::npos ? std::string() : parentOf(rel);
    if (!parentRel.empty() && pathHasLink(m_programDir, parentRel)) {
        errno = ELOOP;
        return false;
    }
    const std::string dest = joinPath(m_programDir, rel);
    struct stat st {};
    if (::lstat(dest.c_str(), &st) != 0)
        return true;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    const std::string saved = m_folder + "/" + std::to_string(++m_sequence);
    if (!append("D\t" + rel + "\t" + saved + "\t-"))
        return false;
    return std::rename(dest.c_str(), saved.c_str()) == 0;
}

bool CInstallJournal::commit()
{
    if (!m_active)
        return false;
    ::close(m_fd);
    m_fd = -1;
    m_active = false;
    // Without the journal nothing is rolled back any more; the saved files can go.
    const bool ok = ::unlink((m_folder + "/" + kJournalName).c_str()) == 0;
    syncFolder(m_folder);
    removeTree(m_folder);
    unlockProgramDir();
    return ok;
}

bool CInstallJournal::rollback()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_active = false;
    const bool ok = m_dirLock >= 0 ? recoverLocked(m_programDir) : recover(m_programDir);
    unlockProgramDir();
    return ok;
}

bool CInstallJournal::recover(const std::string& programDir)
{
    const std::string folder = rollbackFolder(programDir);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return true; // the common case: nothing was ever left
    const int lock = lockProgramDir(programDir);
    if (lock < 0) {
        logDownLoadWarn("install journal left alone: another run is installing (folder:%s)", folder.c_str());
        return false;
    }
    const bool ok = recoverLocked(programDir);
    ::close(lock);
    return ok;
}

bool CInstallJournal::recoverLocked(const std::string& programDir)
{
    const std::string folder = rollbackFolder(programDir);
    const std::string journal = folder + "/" + kJournalName;
    std::ifstream in(journal);
    if (!in) {
        // A journal never named means nothing was touched yet.
        if (exists(folder))
            removeTree(folder);
        return true;
    }
    logDownLoadWarn("rolling back an unfinished install (journal:%s)", journal.c_str());
    std::vector<std::vector<std::string>> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        if (!fields.empty())
            entries.push_back(fields);
    }
    bool ok = true;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::vector<std::string>& e = *it;
        if (e[0] == "S") {
            const std::string moduleState = moduleStatePath(programDir);
            if (e.size() > 1 && e[1] == "saved")
                ok = copyFileRetry(folder + "/" + kModuleStateCopy, moduleState, 1, 0) && ok;
            else
                ::unlink(moduleState.c_str());
            continue;
        }
        std::string rel;
        if (e.size() < 4 || !isSafeRelativeName(e[1], &rel)) {
            ok = false;
            continue;
        }
        const std::string dest = joinPath(programDir, rel);
        const std::string& saved = e[2];
        const std::string& staged = e[3];
        const bool savedThere =
            e[0] != "N" && saved.compare(0, folder.size() + 1, folder + "/") == 0 && exists(saved);
        // A new file goes back to where it was staged, so a later run can try again.
        const bool newFileThere = e[0] == "N" || (e[0] == "R" && savedThere);
        if (newFileThere && e[0] != "D" && exists(dest)) {
            if (staged != "-" && !exists(staged)) {
                if (!moveInto(dest, staged))
                    ::unlink(dest.c_str());
            } else {
                ::unlink(dest.c_str());
            }
        }
        if (savedThere && std::rename(saved.c_str(), dest.c_str()) != 0) {
            logDownLoadError("rollback of %s failed! (err:%d)", dest.c_str(), errno);
            ok = false;
        }
    }
    if (ok) {
        ::unlink(journal.c_str());
        syncFolder(folder);
        removeTree(folder);
    }
    return ok;
}
