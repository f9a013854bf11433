/*
 * Keeps a screen share's change to the desktop reversible by means of a state file and a flag.
 * Clearing first undoes any earlier state, then reads, saves and clears, in that order; restoring
 * replays the file and deletes it. One mutex covers these sequences, and restoreLocked is the part
 * they share.
 */
#include "meeting/core/base/SysStateRestorer.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileDescriptor.h"
#include "platform/FileHelpers.h"
#include "platform/desktop/DesktopBackground.h"

#include <QFile>

namespace {
const char kDesktopStateFile[] = "DesktopBeforeShare";
}

SysStateRestorer* SysStateRestorer::instance()
{
    // Allocated once and deliberately not deleted, so no static destructor can remove it while
    // late code still uses it.
    static SysStateRestorer* restorer = new SysStateRestorer;
    return restorer;
}

void SysStateRestorer::setStateFolder(const QString& folder)
{
    QMutexLocker locker(&m_mutex);
    m_folder = folder;
}

QString SysStateRestorer::desktopStatePath() const
{
    // The name is appended directly, hence the trailing slash needed on the folder. Takes no lock,
    // because methods here call it while holding the non-recursive mutex.
    return (m_folder.isEmpty() ? getExeDir() : m_folder) + kDesktopStateFile;
}

void SysStateRestorer::setDesktopCleared(bool cleared)
{
    QMutexLocker locker(&m_mutex);
    m_desktopCleared = cleared;
}

bool SysStateRestorer::desktopCleared()
{
    QMutexLocker locker(&m_mutex);
    return m_desktopCleared;
}

bool SysStateRestorer::clearDesktopPicture(QString* why)
{
    QMutexLocker locker(&m_mutex);
    const QString path = desktopStatePath();
    // An earlier run's state goes back first: saving over it would lose the user's own.
    if (QFile::exists(path) && !restoreLocked()) {
        if (why)
            *why = QStringLiteral("the desktop an earlier run cleared cannot be put back");
        return false;
    }
    const platform::DesktopKind kind = platform::currentDesktopKind();
    // An empty result means there is nothing to change, and the reader's own explanation is then
    // prefixed with the desktop kind.
    const QByteArray saved = platform::readDesktopBackground(kind, why);
    if (saved.isEmpty()) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(platform::desktopKindName(kind), *why);
        return false;
    }
    // Must succeed before anything is changed: after a crash, this file is the only record of the
    // old background.
    if (!platform::replaceFile(QFile::encodeName(path).toStdString(), saved.toStdString())) {
        if (why)
            *why = QStringLiteral("the desktop's state cannot be saved in %1").arg(path);
        return false;
    }
    if (!platform::clearDesktopBackground(saved)) {
        // Whatever part of it changed goes back.
        platform::restoreDesktopBackground(saved);
        QFile::remove(path);
        if (why)
            *why = QStringLiteral("%1: the background cannot be set").arg(platform::desktopKindName(kind));
        return false;
    }
    m_desktopCleared = true;
    return true;
}

bool SysStateRestorer::restoreDesktopPicture()
{
    QMutexLocker locker(&m_mutex);
    // Cleared even if the restore fails; the file that remains is what prompts a later try.
    m_desktopCleared = false;
    return restoreLocked();
}

// The caller must hold m_mutex; locking it here again would deadlock.
bool SysStateRestorer::restoreLocked()
{
    const QString path = desktopStatePath();
    QByteArray saved;
    if (!readFileAll(path, saved))
        return true;
    if (!platform::restoreDesktopBackground(saved))
        return false;
    // Removed only after a successful restore, so a failed one can be repeated.
    QFile::remove(path);
    return true;
}

void SysStateRestorer::restore()
{
    QMutexLocker locker(&m_mutex);
    // The flag covers this run, and the file covers an earlier run that ended before undoing its
    // change.
    if (!m_desktopCleared && !QFile::exists(desktopStatePath()))
        return;
    if (!restoreLocked())
        zlog::Main.error("Recovery RestoreDesktopBmp failed! err:%d", 0);
}
