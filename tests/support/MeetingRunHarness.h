// Runs the built launcher with the built meeting library, as a user starts them, in a
// test's program directory and with a single-instance block of the test's own. Every
// process it starts is killed, if still running, when the harness goes; then their
// standard error is shown, and a sanitizer report in it fails the test (a run's leak
// check runs at its end, so the look comes after the runs ended).
// The including test target names ZT_LAUNCHER_EXE and ZT_MEETING_LIBRARY (zt_build_paths).
#pragma once

#include "meeting/core/settings/MeetParamList.h"
#include "platform/ShareMemory.h"
#include "support/InstanceBlock.h"
#include "support/SanitizerReport.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

class MeetingRunHarness {
  public:
    explicit MeetingRunHarness(const QString& programDir) : m_programDir(programDir)
    {
        static std::atomic<int> counter{0};
        blockName = QString("ZTTEST_%1_%2").arg(getpid()).arg(counter++).toUtf8();
        m_blockOpen = block.open(blockName.constData(), 1024) == 0;
    }
    ~MeetingRunHarness()
    {
        for (int i = 0; i < running.size(); ++i) {
            QProcess* p = running[i];
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            QByteArray errors;
            QFile file(errorFile(i));
            if (!p->property(kToFile).toBool()) {
                const QVariant seen = p->property(kErrorsSeen);
                errors = seen.isValid() ? seen.toByteArray() : p->readAllStandardError();
            } else if (file.open(QIODevice::ReadOnly)) {
                errors = file.readAll();
                std::fwrite(errors.constData(), 1, static_cast<size_t>(errors.size()), stderr);
            }
            const QByteArray report = testsupport::firstSanitizerReport(errors);
            if (!report.isEmpty())
                ADD_FAILURE() << "launched run " << i << " (" << p->arguments().join(' ').toStdString()
                              << ") wrote a sanitizer report:\n"
                              << report.toStdString();
            delete p;
        }
        block.close();
        testsupport::removeInstanceBlock(blockName.toStdString());
    }
    MeetingRunHarness(const MeetingRunHarness&) = delete;
    MeetingRunHarness& operator=(const MeetingRunHarness&) = delete;

    bool blockOpen() const { return m_blockOpen; }

    // Starts "zentor -ldtype=<library> <args>"; platform is the Qt platform plugin.
    // captureErrors keeps the run's stderr for readAllStandardError.
    QProcess* start(const QStringList& args, const char* platform = "offscreen", bool captureErrors = false)
    {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTOR_PROGRAM_DIR", m_programDir);
        env.insert("ZENTOR_INSTANCE_BLOCK", QString::fromUtf8(blockName));
        env.insert("QT_QPA_PLATFORM", platform);
        env.insert("ZENTOR_URL_OPENER", "/bin/true");
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(m_programDir);
        // Standard error goes to a file of its own, shown and looked through when the
        // harness goes; kept for readAllStandardError when the caller asks.
        process->setProcessChannelMode(QProcess::SeparateChannels);
        if (!captureErrors)
            process->setStandardErrorFile(errorFile(static_cast<int>(running.size())));
        process->setProperty(kToFile, !captureErrors);
        process->start(ZT_LAUNCHER_EXE, QStringList{QString("-ldtype=") + ZT_MEETING_LIBRARY} + args);
        running.append(process);
        return process;
    }

    // The exit code, or -1000 when the process did not start, crashed or did not end within a
    // minute.
    static int finish(QProcess* process)
    {
        // A run may have ended already, seen while the caller waited on something else:
        // waitForFinished then answers false at once.
        if (process->state() != QProcess::NotRunning) {
            EXPECT_TRUE(process->waitForFinished(60000));
        }
        // A kept standard error is looked through too, before the caller reads it.
        if (!process->property(kToFile).toBool() && process->state() == QProcess::NotRunning) {
            process->setReadChannel(QProcess::StandardError);
            process->setProperty(kErrorsSeen, process->peek(process->bytesAvailable()));
            process->setReadChannel(QProcess::StandardOutput);
        }
        if (process->state() != QProcess::NotRunning || process->error() == QProcess::FailedToStart)
            return -1000;
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1000;
    }

    // The program folder's "meetinfo" for member 77 of meeting 4321 (key "s3cret", domain
    // 5) under its nickname through the access servers acssvr, plus extra lines, and
    // "TestCfg.ini" naming the stock router's identity. False when a file was not written.
    bool writeMeetingFiles(const std::string& acssvr, const QByteArray& nickname,
                           const QByteArray& extra = QByteArray())
    {
        const QByteArray params = "-ACSSVR=" + QByteArray::fromStdString(acssvr) +
                                  "\n-MEET=4321;s3cret\n-ACNT=77;1;acc;" + nickname.toHex() +
                                  "\n-DOMAIN=5\n-BZTYPE=0\n" + extra;
        QFile meetinfo(m_programDir + "meetinfo");
        QFile cfg(m_programDir + "TestCfg.ini");
        return meetinfo.open(QIODevice::WriteOnly) &&
               meetinfo.write(encodeMeetParamText("ztmt:", params)) > 0 && cfg.open(QIODevice::WriteOnly) &&
               cfg.write("[CFG]\nrouterIdentity=Access/router\n") > 0;
    }

    // With "MutiMeet=1" in the program folder's "TestCfg.ini" a second "-start" runs beside
    // the first instead of handing over to it: both read their parameters, the second keeps
    // running, the block still names the first, and "-stop" ends the first. Returns the second.
    QProcess* expectASecondRunBesideTheFirst()
    {
        QFile cfg(m_programDir + "TestCfg.ini");
        EXPECT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[CFG]\nMutiMeet=1\n");
        cfg.close();
        QProcess* first = start({"-start"});
        const auto pid = static_cast<uint32_t>(first->processId());
        const auto firstHolds = [&] { return word(1) == pid && word(2) != 0; };
        EXPECT_TRUE(waitUntil(firstHolds, 30000, 50)) << log().toStdString();
        QProcess* second = start({"-start"});
        EXPECT_TRUE(waitUntil([&] { return log().count("Param:ztmt:") == 2; }, 30000, 50));
        // A refused second start ends at once; an allowed one stays.
        EXPECT_FALSE(second->waitForFinished(500));
        EXPECT_EQ(word(1), pid);
        EXPECT_EQ(finish(start({"-stop"})), 0);
        EXPECT_TRUE(first->waitForFinished(10000));
        return second;
    }

    uint32_t word(int index)
    {
        CShareMemLocker lock(block);
        return block.word(index);
    }

    QString log() const
    {
        QFile file(m_programDir + "log/ZTMeeting.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QByteArray blockName;
    CShareMemory block;
    QList<QProcess*> running;

  private:
    static constexpr const char* kToFile = "ztTestErrorsToFile";
    static constexpr const char* kErrorsSeen = "ztTestErrorsSeen";

    // The standard error of the index-th start.
    QString errorFile(int index) const { return m_programDir + QString("run.err.%1").arg(index); }

    QString m_programDir;
    bool m_blockOpen = false;
};
