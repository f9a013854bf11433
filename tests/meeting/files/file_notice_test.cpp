// Module 10: call-backs are republished on the GUI thread with 16-bit owner ids, and a
// notice without a session proxy is dropped with its log line.
#include "meeting/files/FileCtlLib.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The servant's three call-backs run on a second thread, and the spies on the module check what
// comes out as signals. The wait is for the last call's signal, so the two earlier ones are
// expected to have arrived by then.
TEST(FileNoticeTest, CallbacksReachTheGuiThreadAsSignals)
{
    FileCtlLib module([] { return Ice::ObjectPrx(); });
    // The temporary handle is gone after this statement, so the raw pointer relies on the module
    // to keep the servant alive. The check below stops the test before the thread could use a null
    // pointer.
    auto* servant = dynamic_cast<FileCtlI*>(module.getCallbackServant().get());
    ASSERT_NE(servant, nullptr);
    QSignalSpy finished(&module, &FileTransNotify::s_fileTransferFinished);
    QSignalSpy deleted(&module, &FileTransNotify::s_delFileNotify);
    QSignalSpy servers(&module, &FileTransNotify::s_endpointChanged);

    // As the Ice run time calls them: from another thread.
    QThread* caller = QThread::create([servant] {
        const Ice::Current current = Ice::Current();
        // 65537 is 0x10001, so keeping the low 16 bits leaves owner id 1. The name holds a
        // two-byte UTF-8 letter, which must come out as one character.
        servant->OnFileTransferFinished(65537, "bericht \xc3\xbc.doc", FileServer::FT_CONTENT_FILE, current);
        servant->OnDelFileNotify(3, -1, "old.txt", FileServer::FT_SHARE_FILE, current);
        servant->onEndpointChanged({{"FSWorker:tcp -p 1", "info"}}, current);
    });
    caller->start();
    caller->wait();
    delete caller;
    ASSERT_TRUE(waitUntil([&] { return servers.count() == 1; }));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].value<short>(), 1);
    EXPECT_EQ(finished[0][1].toString(), QString::fromUtf8("bericht \xc3\xbc.doc"));
    EXPECT_EQ(finished[0][2].value<FileServer::FileType>(), FileServer::FT_CONTENT_FILE);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted[0][0].value<short>(), 3);
    EXPECT_EQ(deleted[0][1].value<short>(), -1);
    EXPECT_EQ(servers[0][0].value<Conference::FileServerSeq>().at(0).extra, "info");
}

TEST(FileNoticeTest, NoticeWithoutSessionIsDropped)
{
    TempProgramDir dir;
    LogCapture log(dir.path());
    FileCtlLib module([] { return Ice::ObjectPrx(); });
    // The factory returns a null proxy, so each call must log its own line exactly once.
    module.fileTransferFinishedCast(7, "a.txt", FileServer::FT_SHARE_FILE);
    module.delFileNotify(7, "a.txt", FileServer::FT_SHARE_FILE);
    EXPECT_EQ(log.lines().filter("fileTransferFinishedCast failed, no proxy!").size(), 1);
    EXPECT_EQ(log.lines().filter("delFileNotify failed, no proxy!").size(), 1);
}

} // namespace
