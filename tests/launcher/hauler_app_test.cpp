// The update run's application object: the command's checks and the message of a
// refused command, the updater slot in the shared block, the meeting word and the crash
// dump's report text.
#include "LauncherTrace.h"
#include "launcher/CmdParamList.h"
#include "launcher/HaulerApp.h"
#include "launcher/LauncherLog.h"
#include "launcher/ui/LangText.h"
#include "support/InstanceBlock.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Set in a crashing child: from then on an allocation ends the child with 97. A fault
// inside the allocator leaves its lock taken, and the handler must not wait for it.
std::atomic<bool> g_allocationEndsTheChild{false};
} // namespace

void* operator new(std::size_t size)
{
    if (g_allocationEndsTheChild.load()) {
        static const char kLine[] = "allocation in the fault handler\n";
        (void)!::write(2, kLine, sizeof kLine - 1);
        ::_exit(97);
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

std::string blobOf(const std::string& text)
{
    std::string blob;
    encodeCmdString(blob, "ztmt:", text);
    return blob;
}

class HaulerAppTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        blockName = "zt-hauler-test-" + std::to_string(::getpid());
        setenv("ZENTOR_INSTANCE_BLOCK", blockName.c_str(), 1);
        CCmdParamList::instance().clear();
        CLangText::instance().SetLanguage("en_US");
        QDir(programDir.path()).mkpath("log");
        config = launcherTraceConfig(programDir.file("log").toStdString());
        ASSERT_TRUE(StartTrace(config));
    }
    void TearDown() override
    {
        StopTrace();
        installExceptionFilter(nullptr);
        testsupport::removeInstanceBlock(blockName);
    }

    // What was logged since the last look.
    QString log()
    {
        StopTrace();
        QFile file(programDir.file("log/ZTMeeting.log"));
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        file.remove();
        StartTrace(config);
        return text;
    }

    uint32_t word0()
    {
        CShareMemory block;
        EXPECT_EQ(block.open(blockName.c_str(), 1024), 0);
        CShareMemLocker lock(block);
        return block.word(0);
    }
    void setWord0(uint32_t value)
    {
        CShareMemory block;
        ASSERT_EQ(block.open(blockName.c_str(), 1024), 0);
        CShareMemLocker lock(block);
        block.setWord(0, value);
    }

    std::string blockName;
    TraceConfig config{};
};

TEST_F(HaulerAppTest, RefusedCommandsShowTheInvalidParameterMessageInEnglish)
{
    // The language is applied only after the command passed its checks.
    QFile cfg(programDir.file("UserCfg.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[CFG]\nLanguage=zh_CN\n");
    cfg.close();
    const struct {
        std::string command;
        const char* logged;
    } cases[] = {
        {blobOf("-MEET=1;secret-key\n-UPTP=2\n"), "err update type!"},
        {blobOf("-MEET=1;secret-key\n-UPTP=3\n"), "err update type!"},
        {blobOf("-MEET=1;secret-key\nline without equals\n"), "err cmdline! (-MEET=<redacted"},
        {"ztmt:QUJD", "unknow decode cmdstr!"},
        {"other:QUJD", "unknow cmd prefix!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        CHaulerApp app;
        std::vector<std::pair<std::string, std::string>> boxes;
        app.showError = [&](const std::string& caption, const std::string& text) {
            boxes.emplace_back(caption, text);
        };
        EXPECT_FALSE(app.Start(nullptr, c.command));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Error");
        EXPECT_EQ(boxes[0].second,
                  "Invalid parameters!\n\nYou can re-download and install and try again, if you "
                  "still have problems, please contact us.");
        const QString text = log();
        EXPECT_TRUE(text.contains(c.logged)) << text.toStdString();
        EXPECT_FALSE(text.contains("secret-key"));
    }
    // An accepted command applies the language.
    CHaulerApp app;
    EXPECT_TRUE(app.Start(nullptr, blobOf("-MEET=1;k\n-UPTP=1\n")));
    EXPECT_EQ(CLangText::instance().language(), 1);
    EXPECT_EQ(app.commandPrefix(), "ztmt:");
    // Without a stored language the locale decides, not a built-in Chinese.
    ASSERT_TRUE(QFile::remove(programDir.file("UserCfg.ini")));
    CHaulerApp unset;
    EXPECT_TRUE(unset.Start(nullptr, blobOf("-MEET=1;k\n-UPTP=1\n")));
    EXPECT_EQ(CLangText::instance().language(), QLocale::system().language() == QLocale::Chinese ? 1 : 0);
    CHaulerApp empty;
    EXPECT_FALSE(empty.Start(nullptr, "  "));
}

TEST_F(HaulerAppTest, SlotIsTakenOverButOnlyAnUpdaterIsEverEnded)
{
    // Another program whose id is left in the slot (an id reused by the system).
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        _exit(0);
    }
    const struct {
        uint32_t word;
        bool otherAlive;
    } cases[] = {{0, true}, {static_cast<uint32_t>(other), true}, {999999, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        setWord0(c.word);
        CHaulerApp app;
        EXPECT_TRUE(app.ClaimUpdaterSlot());
        EXPECT_EQ(word0(), static_cast<uint32_t>(::getpid()));
        EXPECT_EQ(::kill(other, 0) == 0, c.otherAlive);
        EXPECT_TRUE(app.ReleaseUpdaterSlot());
        EXPECT_EQ(word0(), 0u);
    }
    // A newer updater's id stays when this one leaves.
    setWord0(static_cast<uint32_t>(other));
    CHaulerApp app;
    EXPECT_TRUE(app.ReleaseUpdaterSlot());
    EXPECT_EQ(word0(), static_cast<uint32_t>(other));
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // Ids of ended runs and of other programs are the usual case: left alone, no error.
    EXPECT_TRUE(log().contains("pre-FileUpdate pid:999999 is no updater of this installation, left alone"));
    EXPECT_FALSE(log().contains("Open pre-FileUpdate failed!"));
}

TEST_F(HaulerAppTest, MeetingWordFollowsTheBusinessType)
{
    const struct {
        const char* params;
        const char* language;
        std::string word;
    } cases[] = {
        {"-BZTYPE=0\n", "en_US", "meeting"},
        {"-BZTYPE=1\n", "en_US", "classroom"},
        {"-BZTYPE=1\n", "zh_CN", "教室"},
        {"-BZTYPE=2\n", "en_US", "meeting"},
    };
    for (const auto& c : cases) {
        CCmdParamList::instance().clear();
        CCmdParamList::instance().load(c.params);
        CLangText::instance().SetLanguage(c.language);
        EXPECT_EQ(CHaulerApp::GetBusinessWord(), c.word) << c.params << c.language;
    }
}

TEST_F(HaulerAppTest, CrashDumpEndsWithTheReportTextAndItsLength)
{
    QFile info(programDir.file("UpdateInfo.ini"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("[VER]\nVer=3.1.4.1\n");
    info.close();
    logDownLoadInfo("last line before the crash");
    StopTrace();
    const pid_t child = ::fork();
    if (child == 0) {
        CHaulerApp app;
        app.prepareDumpInfo();
        installExceptionFilter(&app);
        platform::raiseProcessorFault();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    QFile dump(programDir.file("log/Hauler.dmp"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    ASSERT_GT(bytes.size(), 8);
    const uint32_t length = static_cast<uint8_t>(bytes[bytes.size() - 4]) |
                            static_cast<uint8_t>(bytes[bytes.size() - 3]) << 8 |
                            static_cast<uint8_t>(bytes[bytes.size() - 2]) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(bytes[bytes.size() - 1])) << 24;
    ASSERT_LE(length, static_cast<uint32_t>(bytes.size()));
    const QByteArray text = bytes.mid(bytes.size() - static_cast<int>(length), static_cast<int>(length) - 4);
    EXPECT_TRUE(text.startsWith("\nException code:0x")) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith('\0'));
    for (const char* line : {"Module:test_launcher_hauler_app_test\n", "MeetVer:3.1.4.1\n",
                             "DumpTime:", "PCID:\n", "ExePath:", "LastLogData:"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(text.contains("last line before the crash"));
}

TEST_F(HaulerAppTest, CrashDumpIsWrittenWithoutAllocating)
{
    // In a program folder whose name is not ASCII, too.
    const QString folder = programDir.path() + QString::fromUtf8("Besprechungsr\u00e4ume/");
    ASSERT_TRUE(QDir().mkpath(folder + "log"));
    StopTrace();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("ZENTOR_PROGRAM_DIR", folder.toUtf8().constData(), 1);
        CHaulerApp app;
        app.prepareDumpInfo();
        installExceptionFilter(&app);
        g_allocationEndsTheChild = true;
        platform::raiseProcessorFault();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    QFile dump(folder + "log/Hauler.dmp");
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dump.readAll().contains("LastLogData:"));
}

} // namespace
