// A meeting run that crashes leaves a dump in log/, its report naming the identity of the
// last login; the next meeting run imports it and sends its report to the log server named
// by "-LOGCFG". Runs the built launcher and meeting library in a fresh program directory
// against the local test servers.
#include "meeting/core/settings/MeetParamList.h"
#include "platform/ShareMemory.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/ScriptConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QtEndian>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

constexpr int kFailed = 255; // exit code -1 as the parent sees it

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value after "\n<key>:" up to the line end.
QByteArray fieldOf(const QByteArray& text, const QByteArray& key)
{
    const QByteArray marker = "\n" + key + ":";
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return QByteArray();
    const qsizetype start = at + marker.size();
    const qsizetype end = text.indexOf('\n', start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Processes the peers recorded at start, each with the executable it ran.
std::vector<std::pair<pid_t, std::string>> peerProcesses(const std::string& dir)
{
    std::vector<std::pair<pid_t, std::string>> out;
    std::ifstream in(dir + "/pids");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long pid = 0;
        std::string exe;
        if (fields >> pid >> exe)
            out.emplace_back(static_cast<pid_t>(pid), exe);
    }
    return out;
}

bool stillRuns(pid_t pid, const std::string& exe)
{
    char target[4096] = {0};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && exe == std::string(target, static_cast<size_t>(n));
}

class DumpReport : public ProgramDirTest, public MeetingRunHarness {
  protected:
    DumpReport() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(blockOpen());
        ASSERT_TRUE(peers.start());
        logPort = QByteArray::fromStdString(peers.value("LOG_PORT"));
        logDir = QString::fromStdString(peers.value("LOG_DIR"));
        ASSERT_FALSE(logPort.isEmpty());
        ASSERT_FALSE(logDir.isEmpty());

        QFile meetinfo(programDir.file("meetinfo"));
        ASSERT_TRUE(meetinfo.open(QIODevice::WriteOnly));
        const QByteArray runParams =
            "-MEET=1001;secretkey\n-ACNT=1;7;bob\n-LOGCFG=1;127.0.0.1:" + logPort + "\n";
        meetinfo.write(encodeMeetParamText("ztmt:", runParams + "-DOMAIN=7\n-BZTYPE=0\n"));
        meetinfo.close();

        // The restart after the crash goes to the launcher of the program directory: a
        // stand-in that only records it, so that the next run is the one this test starts.
        QFile standIn(programDir.file("ZENTORMeeting"));
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/restarted.txt\"\n");
        standIn.close();
        standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        if (ic)
            ic->destroy();
        peers.stop();
    }

    QStringList dumpsNamed(const QString& pattern) const
    {
        return QDir(programDir.file("log")).entryList({pattern}, QDir::Files);
    }
    // Lines of the log server's record of crash reports.
    QList<QByteArray> fatalReports() const
    {
        QList<QByteArray> out;
        for (const QByteArray& line : readAll(logDir + "/received.log").split('\n'))
            if (line.contains(" logFatal "))
                out.append(line);
        return out;
    }

    peers::PeerProcesses peers;
    QByteArray logPort;
    QString logDir;
    Ice::CommunicatorPtr ic;
};

TEST_F(DumpReport, TheNextRunSendsTheDumpOfACrashedRunOnce)
{
    EXPECT_EQ(finish(start({"-start", "-testdump"})), kFailed);
    // The dump's follow-up work runs in a process of its own; the next run waits for it.
    ASSERT_TRUE(waitUntil([&] { return log().contains("after-dump work done"); }, 30000, 100))
        << log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(programDir.file("restarted.txt")); }, 10000, 100));
    const QStringList dumps = dumpsNamed("DuzAzuderi_*.dmp");
    ASSERT_EQ(dumps.size(), 1);
    const QString dumpName = dumps[0];
    const QByteArray dump = readAll(programDir.file("log/" + dumpName));
    EXPECT_EQ(fieldOf(dump, "MeetID"), "1001");
    const QByteArray dumpDay = fieldOf(dump, "DumpTime").left(10);
    ASSERT_EQ(dumpDay.size(), 10);
    EXPECT_TRUE(fatalReports().isEmpty());
    EXPECT_EQ(word(1), 0u);

    QProcess* next = start({"-start"});
    const auto pid = static_cast<uint32_t>(next->processId());
    ASSERT_TRUE(waitUntil([&] { return word(1) == pid && word(2) != 0; }, 30000, 100)) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !fatalReports().isEmpty(); }, 20000, 100))
        << readAll(logDir + "/received.log").toStdString() << "\n"
        << log().toStdString();
    QList<QByteArray> reports = fatalReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(" meetId=1001 ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(" dumpTime=" + dumpDay + " ")) << reports[0].toStdString();
    EXPECT_EQ(dumpsNamed("*.dmp").join(' ').toStdString(), "");
    EXPECT_EQ(dumpsNamed("*.dmp.bak").join(' ').toStdString(), (dumpName + ".bak").toStdString());

    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(next->waitForFinished(30000));
    EXPECT_EQ(word(1), 0u);
    // Nothing sent the dump a second time while the run lasted.
    reports = fatalReports();
    EXPECT_EQ(reports.size(), 1) << readAll(logDir + "/received.log").toStdString();

    const auto started = peerProcesses(peers.dir());
    ASSERT_FALSE(started.empty());
    peers.stop();
    for (const auto& [peerPid, exe] : started)
        EXPECT_FALSE(stillRuns(peerPid, exe)) << exe << " " << peerPid << " still runs";
}

TEST_F(DumpReport, ACrashAfterALoginNamesTheMemberAndTerminalTheServerGave)
{
    ZtPeers::ScriptPrx script = peers::openScript(peers, ic);
    ASSERT_TRUE(script);
    // The start parameters say member 77; the server gives member 91 at terminal 5.
    script->configure({{"Login.MemberID", "91"}, {"Login.TermID", "5"}});
    ASSERT_TRUE(writeMeetingFiles(peers.value("ACSSVR"), "Ann"));
    QProcess* run = start({"-start"});
    ASSERT_TRUE(waitUntil([&] { return log().contains("dump report: meeting 4321, member 91, terminal 5"); },
                          60000, 100))
        << log().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(run->processId()), SIGSEGV), 0);
    EXPECT_EQ(finish(run), kFailed) << "the fault handler ends the run";
    ASSERT_TRUE(waitUntil([&] { return log().contains("after-dump work done"); }, 30000, 100))
        << log().toStdString();
    const QStringList dumps = dumpsNamed("DuzAzuderi_*.dmp");
    ASSERT_EQ(dumps.size(), 1);
    const QByteArray dump = readAll(programDir.file("log/" + dumps[0]));
    EXPECT_EQ(fieldOf(dump, "MeetID"), "4321");
    EXPECT_EQ(fieldOf(dump, "MemberID"), "91");
    EXPECT_EQ(fieldOf(dump, "TermID"), "5");
}

TEST_F(DumpReport, TheManagerRunSendsWhatItCollectedToTheLogServerOfItsSetting)
{
    // The dump of an earlier crash, with the report text the crash handler appends.
    ASSERT_TRUE(QDir().mkpath(programDir.file("log")));
    const QByteArray text = "\nMeetVer:6.1\nMeetID:0\nDumpTime:2026-12-14 10:00:00\n";
    QByteArray trailer(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(text.size() + 4), trailer.data());
    QFile dump(programDir.file("log/earlier.dmp"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.write("minidump" + text + trailer);
    dump.close();

    // Without the setting the run names the edition's host, which this test does not reach.
    QProcess* manager = start({"-loginui", "-showType=0"});
    ASSERT_TRUE(waitUntil(
        [&] {
            return log().contains("log server: portal.zentor.example:12005") &&
                   QFile::exists(programDir.file("log/earlier.dmp.bak"));
        },
        30000, 100))
        << log().toStdString();
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(manager->waitForFinished(10000));
    EXPECT_TRUE(fatalReports().isEmpty());

    // With it, the next manager run sends what the first kept in the store.
    QFile cfg(programDir.file("TestCfg.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[CFG]\nlogServer=127.0.0.1:" + logPort + "\n");
    cfg.close();
    manager = start({"-loginui", "-showType=0"});
    ASSERT_TRUE(waitUntil([&] { return !fatalReports().isEmpty(); }, 30000, 100))
        << readAll(logDir + "/received.log").toStdString() << "\n"
        << log().toStdString();
    EXPECT_TRUE(log().contains("log server: 127.0.0.1:" + logPort));
    const QList<QByteArray> reports = fatalReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(" meetVer=6.1 ")) << reports[0].toStdString();
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(manager->waitForFinished(10000));
}

} // namespace
