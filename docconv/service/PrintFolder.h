// The worker's print folder: private to the user (folders 0700, files 0600), and held
// by every running conversion through a shared lock on ".pagemill.lock" in it. The first
// conversion that finds no other holder removes what conversions of ended programs left
// there: working copies, intermediate PDFs and pages (names from "{"), the office
// suite's lock files (".~lock.") and its temporary files ("lu*.tmp").
#pragma once

#include <QString>

class PrintFolder {
  public:
    PrintFolder() = default;
    PrintFolder(const PrintFolder&) = delete;
    PrintFolder& operator=(const PrintFolder&) = delete;
    ~PrintFolder();

    // Makes folder (with a trailing "/") and every missing level below base private and
    // takes the shared hold; false when the folder cannot be made. Sweeps once, when the
    // hold is first taken and no other program holds the folder. Called again before
    // each write, it makes a folder that went missing again, with a new hold.
    bool prepare(const QString& base, const QString& folder);
    // Leftovers the last sweep removed.
    int swept() const { return m_swept; }

    // True for names a conversion leaves in the folder.
    static bool isLeftover(const QString& name);
    // Restricts a file written into the folder to its owner.
    static void makePrivate(const QString& path);

  private:
    int m_lockFd = -1;
    int m_swept = 0;
};
