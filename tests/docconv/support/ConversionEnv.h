// A program directory and an application-data folder of the test's own, set before the
// conversion library first reads them and kept for the whole test program (the
// library's threads read the environment, so it never changes while they run).
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ConversionEnv : public ::testing::Environment {
  public:
    void SetUp() override
    {
        qputenv("ZENTOR_PROGRAM_DIR", programDir.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataDir.path().toUtf8());
        // The printer side's files beside the conversion's; no print service unless a
        // test starts its own.
        qputenv("ZENTOR_DATA_DIR", (dataDir.path() + "/Zentor/").toUtf8());
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            qputenv("CUPS_SERVER", (dataDir.path() + "/no-print-service.sock").toUtf8());
    }

    static QString programPath() { return instance().programDir.path() + "/"; }
    static QString resultFolder() { return programPath() + "Tmp/"; }
    static QString printFolder() { return instance().dataDir.path() + "/Zentor/Tmp/Prt/"; }
    static QString inputFolder() { return instance().inputDir.path() + "/"; }

    static ConversionEnv& instance()
    {
        static ConversionEnv* env = [] {
            auto* created = new ConversionEnv;
            ::testing::AddGlobalTestEnvironment(created);
            return created;
        }();
        return *env;
    }

    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    QTemporaryDir inputDir;
};
