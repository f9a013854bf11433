/*
 * Runs logRWTF with the real uploader, logReportImpl, against a log server started as a separate
 * process. The server writes a numbered line for a record to received.log in its directory, and
 * the tests read that file to learn what arrived and in which order. A store without its own
 * thread gets the server's answers through the test's event loop, so those tests wait with
 * qWaitFor. A store file of 20 bytes means that nothing is left to send.
 */
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/report/LogReportImpl.h"
#include "tests/meeting/core/FakeLogTexts.h"

#include "support/TempProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Port 0 lets the system choose. The listener closes on return, so the port is free for a server
// started later, and until then nobody answers on it.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class LogServer {
  public:
    bool start(const QString& dir, quint16 port)
    {
        m_dir = dir;
        // Merged, so that the ready line is found on either output channel.
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(ZT_LOGSERVER_BIN, {QString("--LogServer.Endpoints=tcp -h 127.0.0.1 -p %1").arg(port),
                                        "--Peer.LogDir=" + dir});
        return m_proc.waitForStarted() && waitForOutput("log server ready");
    }
    ~LogServer()
    {
        m_proc.kill();
        m_proc.waitForFinished();
    }
    QStringList received() const
    {
        // The file may not exist before the first record; an empty list then lets the polling go
        // on.
        QFile f(m_dir + "/received.log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        return lines;
    }

  private:
    bool waitForOutput(const QByteArray& text)
    {
        QByteArray out;
        // The text can arrive in pieces, so the output is collected. The 20 seconds hold for each
        // read, not for the whole wait.
        while (!out.contains(text)) {
            if (!m_proc.waitForReadyRead(20000))
                return false;
            out += m_proc.readAll();
        }
        return true;
    }
    QString m_dir;
    QProcess m_proc;
};

class LogUploadTest : public ProgramDirTest {
  protected:
    logRWTF::Hooks hooks(LogUploader* uploader)
    {
        logRWTF::Hooks h;
        h.ownThread = false;
        h.uploader = uploader;
        logTexts.install(h);
        h.meetId = [] { return 900; };
        h.nickName = [] { return QString("Ann"); };
        h.usrId = [] { return QString("42"); };
        return h;
    }
    FakeLogTexts logTexts;
    QByteArray& errText = logTexts.errText;
    QByteArray& detailText = logTexts.detailText;
};

TEST_F(LogUploadTest, AddressTextBecomesProxyText)
{
    logReportImpl uploader;
    uploader.setServer("127.0.0.1:12005");
    EXPECT_EQ(uploader.proxyText(), "Log.ClientLogServer:tcp -h 127.0.0.1 -p 12005");
    // Text without a colon is ignored, and the proxy set before stays.
    uploader.setServer("no-colon-here");
    EXPECT_EQ(uploader.proxyText(), "Log.ClientLogServer:tcp -h 127.0.0.1 -p 12005");
}

TEST_F(LogUploadTest, NoAddressYetIsAFailedUpload)
{
    logReportImpl uploader;
    QSignalSpy spy(&uploader, &LogUploader::s_reportRslt);
    // The failure is signalled inside the call: no event loop runs before the spy is checked.
    uploader.reportLog("x");
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy[0][0].toBool());
}

TEST_F(LogUploadTest, EveryRecordArrivesOnceInFileOrder)
{
    const quint16 port = freePort();
    LogServer server;
    ASSERT_TRUE(server.start(programDir.path(), port));
    logReportImpl uploader; // the store only borrows it: it must outlive the store
    logRWTF store(hooks(&uploader));
    store.setLogServer(QByteArray("127.0.0.1:") + QByteArray::number(port));
    // Sending stays off until the records are all in the file, so the numbers the server gives
    // them, 1 to 4, show the file order.
    store.slot_enable(false);

    errText = "E1\n";
    detailText = "D1\n";
    store.slot_lastErrRep();
    auto* report = new logRsp::userReport;
    report->description = "no sound";
    report->pics = {{"a.jpg", "JPG", "zz"}};
    store.slot_userRsp(report);
    store.slot_userRsp(new logRsp::userReport); // empty description: never sent
    QFile dump(programDir.file("log/crash.dmp"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    // The trailer is 0x3a = 58, counted back from the end of a 59-byte file, so the text begins at
    // the second byte of "body" and the keys are still found. Its size is passed because it holds
    // null bytes. Without a MemberID key that field arrives as 0.
    dump.write(QByteArray("body\nMeetVer:6.1\nMeetID:7\nDumpTime:2026-12-14 10:00:00\n") +
               QByteArray("\x3a\x00\x00\x00", 4));
    dump.close();
    store.importDumps();

    store.slot_enable(true);
    store.slot_runReport();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store.isSending() && server.received().size() >= 4; }, 30000));
    const QStringList got = server.received();
    ASSERT_EQ(got.size(), 4) << got.join("\n").toStdString();
    EXPECT_TRUE(got[0].startsWith("1 log "));
    EXPECT_TRUE(got[1].startsWith("2 logDetail meetId=900 fileName=42_Ann.log"));
    EXPECT_TRUE(got[2].startsWith("3 usrReport version= meetId=0 termId=0 pics=1"));
    EXPECT_TRUE(got[3].startsWith("4 logFatal meetVer=6.1 meetId=7 memberId=0 dumpTime=2026-12-14"));
    EXPECT_EQ(QFileInfo(programDir.file("log/ZTMeeting.rpt")).size(), 20);
}

TEST_F(LogUploadTest, TheLastReportIsAnsweredWhileTheThreadThatBuiltTheStoreWaits)
{
    const quint16 port = freePort();
    LogServer server;
    ASSERT_TRUE(server.start(programDir.path(), port));
    // As a run builds it: on this thread, with a thread and an uploader of its own.
    logRWTF::Hooks h = hooks(nullptr);
    h.ownThread = true;
    errText = "last words\n";
    {
        // The inner block ends this store before its file is measured and before the second store
        // opens it.
        logRWTF store(h);
        store.setLogServer(QByteArray("127.0.0.1:") + QByteArray::number(port));
        // The answer arrives while this thread waits in the call: the wait ends with it.
        EXPECT_TRUE(store.sendLastReport(3000));
        EXPECT_EQ(server.received().size(), 1) << server.received().join("\n").toStdString();
    }
    // The delivered segment is off the store: the next run does not send it again.
    EXPECT_EQ(QFileInfo(programDir.file("log/ZTMeeting.rpt")).size(), 20);
    logRWTF next(hooks(nullptr));
    next.setLogServer(QByteArray("127.0.0.1:") + QByteArray::number(port));
    // Nothing is pending, so this run ends inside the call.
    next.slot_runReport();
    EXPECT_FALSE(next.isSending());
    EXPECT_EQ(server.received().size(), 1);
}

TEST_F(LogUploadTest, ServerDownIsRetriedWithBackOff)
{
    const quint16 port = freePort();
    logReportImpl uploader; // the store only borrows it: it must outlive the store
    logRWTF store(hooks(&uploader));
    store.setLogServer(QByteArray("127.0.0.1:") + QByteArray::number(port));
    errText = "E1\n";
    store.collectErrLog();
    store.slot_runReport();
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.failedUploads() == 1; }, 30000));
    // Called by hand because the timer would wait 10 seconds after the first failure.
    store.slot_runReport(); // what the retry timer does
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.failedUploads() == 2; }, 30000));
    EXPECT_EQ(store.store().header().segCount, 1) << "the segment stays until it is delivered";

    LogServer server;
    ASSERT_TRUE(server.start(programDir.path(), port));
    store.slot_runReport();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.received().size() == 1 && !store.isSending(); }, 30000));
    EXPECT_EQ(store.failedUploads(), 0);
    EXPECT_EQ(server.received().size(), 1);
}

} // namespace
