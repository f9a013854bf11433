// A member killed with SIGKILL half way through an upload or a download asks again after
// a restart: the transfer ends with identical bytes and fetches nothing again beyond
// the ranges that were in flight.
#include "FileServerPeers.h"

#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace resumekillpeers_test {

// One run of the transfer tool, its output read line by line.
class ToolRun {
  public:
    // stopAt: the run stops itself once past that percent, to be killed there.
    ToolRun(const QString& programDir, const QStringList& args, int stopAt = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTOR_PROGRAM_DIR", programDir);
        if (stopAt > 0)
            env.insert("ZT_TRANSFER_STOP_AT", QString::number(stopAt));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(FILE_TRANSFER_TOOL, args);
    }
    ~ToolRun()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Waits for a line starting with prefix; its value after the prefix, or -1.
    long long waitFor(const QString& prefix, long long atLeast = 0, int limitMs = 60000)
    {
        long long value = -1;
        waitUntil(
            [&] {
                while (m_process.canReadLine()) {
                    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                    lines.append(line);
                    if (line.startsWith(prefix + " ")) {
                        const long long v = line.mid(prefix.size() + 1).toLongLong();
                        if (v >= atLeast) {
                            value = v;
                            return true;
                        }
                    }
                    if (line.startsWith("written "))
                        lastWritten = line.mid(8).toLongLong();
                }
                return m_process.state() == QProcess::NotRunning && !m_process.canReadLine();
            },
            limitMs, 5);
        return value;
    }
    QString finishLine()
    {
        for (const QString& l : lines)
            if (l.startsWith("finish ") || l.startsWith("fail "))
                return l;
        return QString();
    }
    void killHard()
    {
        m_process.kill(); // SIGKILL
        m_process.waitForFinished(10000);
    }
    QStringList lines;
    long long lastWritten = 0;

  private:
    QProcess m_process;
};

class ResumeKillTest : public FileServerPeersTest<3, true> {
  protected:
    TempProgramDir m_dir;
};

TEST_F(ResumeKillTest, KilledTransfersResumeWithIdenticalBytes)
{
    const int size = 6 * 1024 * 1024;
    QByteArray bytes(size, '\0');
    QRandomGenerator gen(9);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(gen.generate());
    const QString source = writeFileIn(m_dir, "movie.bin", bytes);
    const QString md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    const QString peersDir = QString::fromStdString(s_peers->dir());

    // Upload: killed past 30 % (stopped there, so a quick rest cannot finish first), then
    // asked again; the server keeps what it stored.
    {
        ToolRun first(m_dir.path(), {peersDir, "7", "upload", source, "movie.bin"}, 30);
        ASSERT_GE(first.waitFor("progress", 30), 30) << first.lines.join("\n").toStdString();
        first.killHard();
    }
    {
        ToolRun again(m_dir.path(), {peersDir, "7", "upload", source, "movie.bin"});
        const long long startpos = again.waitFor("startpos");
        EXPECT_GE(startpos, size * 30LL / 100 - 15360);
        again.waitFor("finish");
        EXPECT_EQ(again.finishLine(), "finish " + md5);
    }

    // Download: killed past 40 %, then asked again from the saved ranges.
    const QString dst = m_dir.file("got.bin");
    long long writtenAtKill = 0;
    {
        ToolRun first(m_dir.path(), {peersDir, "8", "download", "7", "movie.bin", dst}, 40);
        ASSERT_GE(first.waitFor("progress", 40), 40) << first.lines.join("\n").toStdString();
        first.killHard();
        writtenAtKill = first.lastWritten;
    }
    {
        ToolRun again(m_dir.path(), {peersDir, "8", "download", "7", "movie.bin", dst});
        const long long resumed = again.waitFor("resumed");
        // Only the ranges that were in flight (one per server) are fetched again.
        EXPECT_GE(resumed, writtenAtKill - 3 * ShareFile::kMaxBlockBytes);
        EXPECT_GT(resumed, 0);
        again.waitFor("finish");
        EXPECT_TRUE(again.finishLine().startsWith("finish")) << again.lines.join("\n").toStdString();
    }
    QFile got(dst);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_TRUE(got.readAll() == bytes);
}

} // namespace resumekillpeers_test
