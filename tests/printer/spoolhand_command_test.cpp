// The printer manager's command table and its job notice ("-prtfin"), run as the
// program is run: by the meeting client and by the printer's backend.
#include "platform/IniFile.h"
#include "platform/NamedSemaphore.h"
#include "printer/PrinterTestSupport.h"

#include <atomic>
#include <dirent.h>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace printertest;

namespace {

class SpoolhandCommand : public ::testing::Test {
  protected:
    void SetUp() override
    {
        programDir = scratch.path() + "program/";
        dataDir = scratch.path() + "data/";
        makeDirs(programDir);
        makeDirs(dataDir + "Tmp/Prt");
    }

    RunResult spoolhand(const std::vector<std::string>& args)
    {
        return run(spoolhandPath(), args,
                   {{"ZENTOR_PROGRAM_DIR", programDir},
                    {"ZENTOR_DATA_DIR", dataDir},
                    // No print server and no way to start one: nothing here may need it.
                    {"CUPS_SERVER", scratch.path() + "no-server.sock"},
                    {"ZENTOR_SYSTEMCTL", "/bin/false"}});
    }

    // A unique job name per test, so parallel runs never share a semaphore.
    std::string jobName(int n = 0)
    {
        char name[64];
        std::snprintf(name, sizeof name, "{%x-%x}", static_cast<unsigned>(getpid()), n);
        return name;
    }

    std::string writeJobFile(const std::string& name, const std::string& body)
    {
        const std::string path = dataDir + "Tmp/Prt/" + name + "_docprt.ini";
        writeFile(path, body, 0600);
        return path;
    }

    std::string value(const std::string& path, const char* key)
    {
        return platform::IniFile(path).value("CFG", key).value_or("<none>");
    }

    // The count of a semaphore the test holds, taken and given back.
    static int countOf(platform::NamedSemaphore& semaphore)
    {
        int count = 0;
        while (semaphore.wait(0))
            ++count;
        for (int i = 0; i < count; ++i)
            semaphore.release();
        return count;
    }

    ScratchDir scratch;
    std::string programDir;
    std::string dataDir;
};

TEST_F(SpoolhandCommand, CommandWordsSelectTheirActionWithoutRegardToCase)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* loggedParam;
    };
    const Case cases[] = {
        {{}, 1, "param: "},
        {{"-isprt"}, 0, "param: -isprt"},
        {{"-ISPRT"}, 0, "param: -ISPRT"},
        {{"-IsPrt", "ignored", "words"}, 0, "param: -IsPrt ignored words"},
        {{"-prtexit"}, 1, "param: -prtexit"},
        {{"-unknown"}, 1, "param: -unknown"},
        {{"isprt"}, 1, "param: isprt"},
        // The check finds no print server: not installed.
        {{"-Check"}, 2, "param: -Check"},
        {{"-prtfin"}, 1, "param: -prtfin"},
        {{"-prtfin", "1", "2"}, 1, "param: -prtfin 1 2"},
        {{"-PRTFIN", "1", "2", "{with blank}"}, 13, "param: -PRTFIN 1 2 \"{with blank}\""},
    };
    for (const Case& c : cases) {
        std::remove((programDir + "log/ZTMeeting.log").c_str());
        const RunResult result = spoolhand(c.args);
        std::string words;
        for (const auto& arg : c.args)
            words += arg + " ";
        EXPECT_EQ(result.exitCode, c.exitCode) << words;
        const auto lines = sphdLines(programDir);
        ASSERT_GE(lines.size(), 2u) << words;
        EXPECT_EQ(lines.front(), c.loggedParam) << words;
        EXPECT_EQ(lines.back(), "ret: " + std::to_string(c.exitCode)) << words;
    }
    // Nothing of the above made a job file or a folder.
    EXPECT_FALSE(exists(dataDir + "ZTSpl"));
}

TEST_F(SpoolhandCommand, NoticeWritesTheJobAndWakesTheWaitingConversion)
{
    const std::string name = jobName(1);
    const std::string path = writeJobFile(name, "[CFG]\nSTATE=1\nEvtName=" + name + "\nOutPut=" + dataDir +
                                                    "Tmp/Prt/\nOther=kept\n");
    platform::NamedSemaphore semaphore;
    ASSERT_EQ(semaphore.create(name, 0), 0);
    std::atomic<bool> started{false};
    auto woken = std::async(std::launch::async, [&] {
        started = true;
        return semaphore.wait(60000);
    });
    while (!started)
        std::this_thread::yield();

    const RunResult result = spoolhand({"-prtfin", "42", "3", name});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(woken.get());
    EXPECT_EQ(value(path, "JobID"), "42");
    EXPECT_EQ(value(path, "Count"), "3");
    EXPECT_EQ(value(path, "STATE"), "2");
    EXPECT_EQ(value(path, "Other"), "kept");
    EXPECT_EQ(value(path, "EvtName"), name);
    // The job id and count come before the state that says they are there.
    const std::string text = readFile(path);
    EXPECT_LT(text.find("JobID=42"), text.find("Count=3"));
    EXPECT_TRUE(hasLine(sphdLines(programDir), "OnNotifyPrintFin! jobID:42, pageCount:3, fileName:" + name));

    // A second notice for the same job writes again and releases again.
    EXPECT_EQ(spoolhand({"-prtfin", "43", "4", name}).exitCode, 0);
    EXPECT_EQ(countOf(semaphore), 1);
    EXPECT_EQ(value(path, "JobID"), "43");
    EXPECT_EQ(value(path, "Count"), "4");
}

TEST_F(SpoolhandCommand, NumbersAreReadAsTheCLibraryReadsThem)
{
    const std::string name = jobName(2);
    const std::string path = writeJobFile(name, "[CFG]\nSTATE=1\nEvtName=" + name + "\n");
    platform::NamedSemaphore semaphore;
    ASSERT_EQ(semaphore.create(name, 0), 0);
    const struct {
        const char* id;
        const char* count;
        const char* storedId;
        const char* storedCount;
    } cases[] = {
        {"abc", "12x", "0", "12"},
        {"  -7", "+5", "-7", "5"},
        {"", "3.9", "0", "3"},
        {"99999999999", "-", "2147483647", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spoolhand({"-prtfin", c.id, c.count, name}).exitCode, 0) << c.id;
        EXPECT_EQ(value(path, "JobID"), c.storedId) << c.id;
        EXPECT_EQ(value(path, "Count"), c.storedCount) << c.count;
    }
}

TEST_F(SpoolhandCommand, MissingJobFileOrSemaphoreFailsWithItsCode)
{
    const std::string name = jobName(3);
    // No job file: 13, and nothing is created.
    EXPECT_EQ(spoolhand({"-prtfin", "1", "1", name}).exitCode, 13);
    EXPECT_FALSE(exists(dataDir + "Tmp/Prt/" + name + "_docprt.ini"));
    EXPECT_TRUE(hasLine(sphdLines(programDir), "Spoolhand: RsltFile not exist! errcode:2, file:" + dataDir +
                                                   "Tmp/Prt/" + name + "_docprt.ini"));

    // No "EvtName": the keys are written, the result is 15.
    const std::string path = writeJobFile(name, "[CFG]\nSTATE=1\n");
    EXPECT_EQ(spoolhand({"-prtfin", "5", "6", name}).exitCode, 15);
    EXPECT_EQ(value(path, "STATE"), "2");
    EXPECT_EQ(value(path, "Count"), "6");
    EXPECT_TRUE(
        hasLine(sphdLines(programDir), "Spoolhand: get print finish evtname is empty! (" + path + ")"));

    // A semaphore that nobody created: 15.
    const std::string absent = jobName(33);
    writeJobFile(name, "[CFG]\nSTATE=1\nEvtName=" + absent + "\n");
    EXPECT_EQ(spoolhand({"-prtfin", "5", "6", name}).exitCode, 15);
    EXPECT_TRUE(hasLine(sphdLines(programDir), "Open finEvt(" + absent + ") failed! err:2"));

    // A job file that cannot be written: 14, nothing released.
    platform::NamedSemaphore semaphore;
    ASSERT_EQ(semaphore.create(name, 0), 0);
    const std::string folderPath = writeJobFile(jobName(4), "");
    std::remove(folderPath.c_str());
    makeDirs(folderPath);
    EXPECT_EQ(spoolhand({"-prtfin", "5", "6", jobName(4)}).exitCode, 14);
    EXPECT_EQ(countOf(semaphore), 0);
}

TEST_F(SpoolhandCommand, HostileNamesTouchNothing)
{
    // Files a path-walking name would reach, and a semaphore a forged name would hit.
    makeDirs(dataDir + "Tmp/x");
    const std::string outside = dataDir + "Tmp/victim_docprt.ini";
    writeFile(outside, "[CFG]\nSTATE=1\n");
    const std::string decoy = jobName(5);
    platform::NamedSemaphore decoySemaphore;
    ASSERT_EQ(decoySemaphore.create(decoy, 0), 0);

    const std::string names[] = {
        "../victim", "{1-2}/../../victim", "/tmp/victim",          "{zz-1}", "{1-2}x", "{1-2", "",
        "{-}",       "{1-2} {3-4}",        "{11111111111111111-1}"};
    for (const std::string& name : names) {
        EXPECT_EQ(spoolhand({"-prtfin", "1", "1", name}).exitCode, 13) << name;
    }
    EXPECT_EQ(readFile(outside), "[CFG]\nSTATE=1\n");

    // A job file whose semaphore name is not a job name: 15, no semaphore touched.
    const std::string name = jobName(6);
    for (const std::string& eventName : {"../" + decoy, decoy + "/x", "/" + decoy, "sem." + decoy}) {
        writeJobFile(name, "[CFG]\nSTATE=1\nEvtName=" + eventName + "\n");
        EXPECT_EQ(spoolhand({"-prtfin", "1", "1", name}).exitCode, 15) << eventName;
    }
    EXPECT_EQ(countOf(decoySemaphore), 0);
}

} // namespace
