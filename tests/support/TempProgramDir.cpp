/*
 * Points ZENTOR_PROGRAM_DIR and the current directory at a new temporary folder, and puts both
 * back on destruction. Both belong to the whole process, so objects whose lives overlap must be
 * nested.
 */
#include "support/TempProgramDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

TempProgramDir::TempProgramDir()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zt-test-XXXXXX")),
      m_oldCwd(QDir::currentPath())
{
    const char* old = std::getenv("ZENTOR_PROGRAM_DIR");
    m_hadEnv = old != nullptr;
    if (old)
        m_oldEnv = old;
    setenv("ZENTOR_PROGRAM_DIR", m_dir->path().toUtf8().constData(), 1);
    QDir::setCurrent(m_dir->path());
}

TempProgramDir::~TempProgramDir()
{
    // Leaves the folder before m_dir, destroyed after this body, removes it.
    QDir::setCurrent(m_oldCwd);
    if (m_hadEnv)
        setenv("ZENTOR_PROGRAM_DIR", m_oldEnv.constData(), 1);
    else
        unsetenv("ZENTOR_PROGRAM_DIR");
}

QString TempProgramDir::path() const
{
    return m_dir->path() + "/";
}
