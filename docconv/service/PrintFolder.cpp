#include "docconv/service/PrintFolder.h"

#include "meeting/core/base/ModuleLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char kLockName[] = ".pagemill.lock";
} // namespace

PrintFolder::~PrintFolder()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool PrintFolder::isLeftover(const QString& name)
{
    return (name.startsWith('{') && name.contains('}')) || name.startsWith(".~lock.") ||
           (name.startsWith("lu") && name.endsWith(".tmp"));
}

void PrintFolder::makePrivate(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

bool PrintFolder::prepare(const QString& base, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Every level this library owns, from the data folder down; nothing above it.
    const QString top = QDir::cleanPath(base);
    for (QString level = QDir::cleanPath(folder); level == top || level.startsWith(top + "/");
         level = QFileInfo(level).path()) {
        ::chmod(QFile::encodeName(level).constData(), 0700);
        if (level == top)
            break;
    }
    const QByteArray lockPath = QFile::encodeName(folder + kLockName);
    if (m_lockFd >= 0) {
        // The hold counts only while the lock file is still the one held: a folder that
        // was removed and made again gets a new lock, without a sweep.
        struct stat held {};
        struct stat named {};
        if (::fstat(m_lockFd, &held) == 0 && ::stat(lockPath.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return true;
        ::close(m_lockFd);
        m_lockFd = ::open(lockPath.constData(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lockFd >= 0)
            flock(m_lockFd, LOCK_SH);
        return true;
    }
    m_lockFd = ::open(lockPath.constData(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return true; // converting still works; only the sweep needs the lock
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        m_swept = 0;
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (!isLeftover(name))
                continue;
            const QString path = dir.filePath(name);
            const QFileInfo info(path);
            const bool removed =
                info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
            m_swept += removed ? 1 : 0;
        }
        if (m_swept > 0)
            zlog::VPrnt.info("removed %d file(s) that ended conversions left behind", m_swept);
    }
    // Shared from now on: other programs convert beside this one, and none sweeps.
    flock(m_lockFd, LOCK_SH);
    return true;
}
