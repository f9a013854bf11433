// A fresh, empty program directory for one test: the process sees it as the folder
// of the running program (ZENTOR_PROGRAM_DIR) and as its current directory, and it
// is removed again when the test ends.
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <memory>

class QTemporaryDir;

class TempProgramDir {
  public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    // The directory with a trailing "/".
    QString path() const;
    QString file(const QString& name) const { return path() + name; }

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    QByteArray m_oldEnv;
    bool m_hadEnv = false;
};

// Fixture for tests that touch the program directory.
class ProgramDirTest : public ::testing::Test {
  protected:
    TempProgramDir programDir;
};
