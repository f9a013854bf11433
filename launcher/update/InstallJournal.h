// Staged install of an update into the program directory. Every file goes in by rename
// on the program directory's file system; a file it replaces or deletes waits in the
// rollback folder, and each step is written to the journal before it is taken, so that
// a failed install, or the next run after a killed one, puts every file back.
#pragma once

#include <string>

class CInstallJournal {
  public:
    // programDir: the installation; its "UpdateRollback/" folder holds the journal.
    explicit CInstallJournal(std::string programDir);
    ~CInstallJournal();
    CInstallJournal(const CInstallJournal&) = delete;
    CInstallJournal& operator=(const CInstallJournal&) = delete;

    // Starts a journal, saving "ModuleState.ini" (or that it was absent). A journal
    // left by a killed run is rolled back first. False when it cannot be written.
    bool begin();
    bool active() const { return m_active; }
    // Moves stagedPath (a verified file) to programDir + name, keeping any file there.
    // False (with errno) when the name is unsafe, a folder on its way is a link, or a
    // step fails; what happened before stays journalled.
    bool installFile(const std::string& stagedPath, const std::string& name);
    // Moves programDir + name into the rollback folder. A missing file is not an error.
    bool removeFile(const std::string& name);
    // Keeps everything: the journal and the saved files are dropped.
    bool commit();
    // Puts every journalled file back (newly installed ones back to where they were
    // staged) and restores "ModuleState.ini".
    bool rollback();

    // Rolls back a journal a killed run left; true when there was none or it succeeded,
    // false also while another process holds an install open (its journal is live).
    static bool recover(const std::string& programDir);
    static std::string rollbackFolder(const std::string& programDir);

  private:
    bool append(const std::string& line);
    void unlockProgramDir();
    static bool recoverLocked(const std::string& programDir);

    std::string m_programDir;
    std::string m_folder;
    int m_fd = -1;
    // An exclusive lock on the program directory, held from begin() to the end of the
    // install: a run that finds a journal and can take the lock knows its writer died.
    int m_dirLock = -1;
    bool m_active = false;
    int m_sequence = 0;
};
