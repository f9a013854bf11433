// The system-state restorer: puts back what the program changed of the user's desktop for
// a while, the desktop background a screen share clears. What a clear changes is saved
// in a file of the program folder ("DesktopBeforeShare", owner-only) before the change and
// removed once the change is undone, so that the user's setting is never lost: the crash
// path and the next meeting run put back whatever a crashed or killed run left. The
// process-wide object is made early in a meeting run and never destroyed.
#pragma once

#include <QMutex>
#include <QString>

class SysStateRestorer {
  public:
    static SysStateRestorer* instance();

    // The folder of the state file, with a trailing "/"; the program folder by default.
    void setStateFolder(const QString& folder);
    QString desktopStatePath() const;

    // Saves what a clear of the desktop picture changes, then clears it. False, with *why,
    // when nothing was changed: a desktop that offers nothing to change, a state that
    // cannot be saved, or an earlier run's state that cannot be put back first.
    bool clearDesktopPicture(QString* why = nullptr);
    // Puts back what the state file holds and removes the file; true when nothing was left
    // to put back. A failure keeps the file for a later try.
    bool restoreDesktopPicture();

    void setDesktopCleared(bool cleared);
    bool desktopCleared();
    // From the crash path and at the start of a run: puts the desktop picture back when
    // this run cleared it or an earlier run left it cleared. The flag stays as it is.
    void restore();

  private:
    bool restoreLocked();

    bool m_desktopCleared = false;
    QString m_folder;
    QMutex m_mutex;
};
