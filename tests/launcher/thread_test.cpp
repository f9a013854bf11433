#include "launcher/DecodeNetFileThead.h"
#include "launcher/Zf7z.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/http/Thread.h"
#include "launcher/update/UpdateItems.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::atomic<int> g_liveMsgs{0};

class CountedMsg : public CMsg {
  public:
    explicit CountedMsg(int id) : CMsg(id, 11, 22) { ++g_liveMsgs; }
    ~CountedMsg() override { --g_liveMsgs; }
};

class RecordingThread : public CMsgThread {
  public:
    std::atomic<int> handled{0};
    std::atomic<int> ticks{0};
    std::atomic<int> lastValue{0};

  protected:
    void OnUsrMsg(CMsg* msg) override
    {
        lastValue = msg->value1() + msg->value2();
        ++handled;
    }
    void OnTimer(int, int) override { ++ticks; }
};

class CountingThread : public CThread {
  public:
    std::atomic<int> loops{0};

  protected:
    int Run(void*) override
    {
        while (waitWhileSuspended())
            ++loops;
        return GetExitCode();
    }
};

std::string readThreadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(WorkerThread, StartStopWaitAndExitCode)
{
    RecordingThread thread;
    EXPECT_TRUE(thread.WaitThread(0)); // idle
    ASSERT_TRUE(thread.StartThread(nullptr));
    EXPECT_FALSE(thread.StartThread(nullptr));
    ASSERT_TRUE(waitUntil([&] { return thread.isLoopRunning(); }));
    EXPECT_FALSE(thread.WaitThread(0));
    thread.StopThread(1002);
    ASSERT_TRUE(thread.WaitThread(30000));
    EXPECT_EQ(thread.GetExitCode(), 1002);
    EXPECT_FALSE(thread.IsRunning());
    // Started again after it returned to idle.
    ASSERT_TRUE(thread.StartThread(nullptr));
    thread.StopThread(7);
    ASSERT_TRUE(thread.WaitThread(30000));
    EXPECT_EQ(thread.GetExitCode(), 7);
}

TEST(WorkerThread, MessagesAreDeliveredAndFreedTimersTick)
{
    RecordingThread thread;
    EXPECT_FALSE(thread.PostUsrMsg(new CountedMsg(1))); // not running: freed, not delivered
    EXPECT_EQ(g_liveMsgs, 0);
    ASSERT_TRUE(thread.StartThread(nullptr));
    ASSERT_TRUE(waitUntil([&] { return thread.isLoopRunning(); }));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(thread.PostUsrMsg(new CountedMsg(i)));
    ASSERT_TRUE(waitUntil([&] { return thread.handled == 50; }));
    EXPECT_EQ(thread.lastValue, 33);
    ASSERT_TRUE(waitUntil([&] { return g_liveMsgs == 0; }));
    const int timer = thread.StartTimer(5, 10);
    ASSERT_TRUE(waitUntil([&] { return thread.ticks >= 3; }));
    thread.StopTimer(timer);
    thread.StopThread(0);
    ASSERT_TRUE(thread.WaitThread(30000));
}

TEST(WorkerThread, AMessagePostedAsSoonAsTheThreadStartedIsDelivered)
{
    // No wait for the loop: the decoding thread gets its first file as soon as that
    // file's transfer ends, which may be right after the thread's start.
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended);
        for (int i = 0; i < 200; ++i) {
            RecordingThread thread;
            ASSERT_TRUE(thread.StartThread(nullptr, suspended));
            ASSERT_TRUE(thread.PostUsrMsg(new CountedMsg(i))) << i;
            if (suspended) {
                // Held until resumed, then delivered.
                EXPECT_EQ(thread.handled, 0);
                ASSERT_TRUE(thread.Resume());
            }
            ASSERT_TRUE(waitUntil([&] { return thread.handled == 1; }));
            thread.StopThread(0);
            ASSERT_TRUE(thread.WaitThread(30000));
        }
    }
    EXPECT_EQ(g_liveMsgs, 0);
}

TEST(WorkerThread, SuspendIsCooperativeAndStopEndsASuspendedThread)
{
    CountingThread thread;
    ASSERT_TRUE(thread.StartThread(nullptr, true));
    EXPECT_EQ(thread.loops, 0); // started suspended: Run holds before its first loop
    ASSERT_TRUE(thread.Resume());
    ASSERT_TRUE(waitUntil([&] { return thread.loops > 100; }));
    ASSERT_TRUE(thread.Suspend());
    // Once suspended the count stands still; a stop still ends the thread.
    int before = thread.loops;
    ASSERT_TRUE(waitUntil([&] {
        const int now = thread.loops;
        const bool still = now == before;
        before = now;
        return still;
    }));
    thread.StopThread(3);
    ASSERT_TRUE(thread.WaitThread(30000));
    EXPECT_EQ(thread.GetExitCode(), 3);
}

class DecodeThreadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path().toStdString() + "/";
        ASSERT_TRUE(decoder.StartThread(nullptr));
        ASSERT_TRUE(waitUntil([&] { return decoder.isLoopRunning(); }));
    }

    CTransferFile* task(const std::string& name, const std::string& fileData, const std::string& content,
                        int zipType, int checkType = CheckMd5)
    {
        auto item = std::make_unique<SFileTransItem>(name, false);
        item->size = static_cast<int>(fileData.size());
        item->zipType = zipType;
        item->checkType = checkType;
        std::string md5;
        const std::string probe = base + "probe";
        std::ofstream(probe, std::ios::binary) << fileData;
        FileMd5Text(probe, md5);
        item->checkValue = md5;
        item->fileTime = 1700000000;
        auto file = std::make_unique<CTransferFile>();
        file->fileId = static_cast<int>(tasks.size());
        file->item = item.get();
        file->localPath = base + name;
        file->content = content;
        items.push_back(std::move(item));
        tasks.push_back(std::move(file));
        return tasks.back().get();
    }

    int finish(CTransferFile* t)
    {
        decoder.StopThread(0);
        EXPECT_TRUE(decoder.WaitThread(30000));
        return decoder.getDecodeState(t);
    }

    QTemporaryDir dir;
    std::string base;
    CDecodeNetFileThead decoder;
    std::vector<std::unique_ptr<SFileTransItem>> items;
    std::vector<std::unique_ptr<CTransferFile>> tasks;
};

TEST_F(DecodeThreadTest, WritesChecksAndOnlyThenReplaces)
{
    const std::string data = "program bytes\n";
    std::string packed;
    ASSERT_GT(zf7zPack(data, packed), 0);

    std::ofstream(base + "plain", std::ios::binary) << std::string(5000, 'o'); // longer old file
    std::ofstream(base + "bad", std::ios::binary) << "good old file";
    CTransferFile* plain = task("plain", data, data, ZipNone);
    CTransferFile* zipped = task("zipped", data, packed, ZipZf7z);
    CTransferFile* bad = task("bad", data, "different bytes", ZipNone); // check value wrong
    CTransferFile* zlib = task("zlib", data, data, ZipZlib);
    CTransferFile* broken = task("broken", data, packed.substr(0, 20), ZipZf7z);
    CTransferFile* empty = task("empty", "", "", ZipZf7z, CheckNone);
    {
        std::string e;
        zf7zPack("", e);
        empty->content = e;
    }
    ASSERT_TRUE(decoder.PostUsrMsg(new CMsg(5))); // unknown id: dropped, loop goes on
    for (CTransferFile* t : {plain, zipped, bad, zlib, broken, empty})
        ASSERT_TRUE(decoder.postDecodeFile(t));
    CTransferFile never;
    finish(plain);

    EXPECT_EQ(decoder.getDecodeState(plain), CDecodeNetFileThead::Done);
    EXPECT_EQ(readThreadFile(base + "plain"), data);
    EXPECT_EQ(decoder.getDecodeState(zipped), CDecodeNetFileThead::Done);
    EXPECT_EQ(readThreadFile(base + "zipped"), data);
    EXPECT_EQ(decoder.getDecodeState(bad), CDecodeNetFileThead::Failed);
    EXPECT_EQ(readThreadFile(base + "bad"), "good old file"); // not replaced by a failed check
    EXPECT_EQ(decoder.getDecodeState(zlib), CDecodeNetFileThead::Failed);
    EXPECT_EQ(decoder.getDecodeState(broken), CDecodeNetFileThead::Failed);
    EXPECT_EQ(decoder.getDecodeState(empty), CDecodeNetFileThead::Failed);
    EXPECT_EQ(decoder.getDecodeState(&never), CDecodeNetFileThead::Failed);
    struct stat st {};
    EXPECT_NE(::stat((base + "bad.part").c_str(), &st), 0);
    ASSERT_EQ(::stat((base + "plain").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1700000000);
}
