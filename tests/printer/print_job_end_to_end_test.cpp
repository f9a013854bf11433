// A document printed into the installed virtual printer, with the test in the place
// of the document conversion: it prepares the job, prints under the job's name and
// waits on the job's semaphore, as the conversion does.
#include "platform/IniFile.h"
#include "printer/PrinterTestSupport.h"
#include "support/WaitUntil.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <sstream>
#include <unistd.h>

using namespace printertest;

namespace {

// The print server's error log but its debug lines, which a sanitizer run keeps too
// (tests/peers/cups.sh): a client's ordinary hang-up is such a line.
std::string errorLogAboveDebug(const std::string& path)
{
    std::istringstream in(readFile(path));
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("D ", 0) != 0)
            kept += line + '\n';
    return kept;
}

// The error log's lines of one job.
std::string jobLines(const std::string& log, int jobId)
{
    std::istringstream in(log);
    std::string line, kept;
    const std::string tag = "[Job " + std::to_string(jobId) + "]";
    while (std::getline(in, line))
        if (line.find(tag) != std::string::npos)
            kept += line + '\n';
    return kept;
}

// The job's semaphore as the conversion of the job's user makes it: the name bears that
// user's id (the test, as root, makes it for "nobody").
class JobSemaphore {
  public:
    explicit JobSemaphore(const std::string& name) : m_name("/" + name + "_" + std::to_string(jobUid()))
    {
        m_sem = sem_open(m_name.c_str(), O_CREAT | O_EXCL, 0600, 0);
        giveToJobUser("/dev/shm/sem." + m_name.substr(1));
    }
    ~JobSemaphore()
    {
        if (m_sem != SEM_FAILED) {
            sem_close(m_sem);
            sem_unlink(m_name.c_str());
        }
    }
    bool made() const { return m_sem != SEM_FAILED; }
    bool wait(int timeoutMs)
    {
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += (timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        int rc;
        while ((rc = sem_timedwait(m_sem, &deadline)) != 0 && errno == EINTR) {
        }
        return rc == 0;
    }

  private:
    std::string m_name;
    sem_t* m_sem = SEM_FAILED;
};

TEST(PrintJobEndToEnd, PrintedDocumentWakesTheConversionWithItsPages)
{
    ScratchDir scratch;
    const std::string programDir = scratch.path() + "program/";
    const std::string dataDir = scratch.path() + "data/";
    // A per-user installation: the user's program folder, and root's driver files in
    // the system's driver folder where the root installation step puts them.
    const std::string systemDir = scratch.path() + "system/";
    makeDirs(programDir, 0755);
    makeDirs(systemDir + "ZTPrint/x64", 0755);
    for (const char* file : {"ztprinter", "ztprinter-text", "ZTPrinter.ppd"})
        ASSERT_TRUE(writeFile(systemDir + "ZTPrint/x64/" + file, readFile(driverBuildDir() + "/" + file),
                              file[0] == 'z' ? 0755 : 0644));
    makeDirs(dataDir, 0700);
    giveToJobUser(programDir);
    giveToJobUser(dataDir);

    PrivateCups cups(dataDir, programDir);
    ASSERT_TRUE(cups.started());
    Env env = cups.env();
    env["ZENTOR_PROGRAM_DIR"] = programDir;
    env["ZENTOR_DATA_DIR"] = dataDir;
    env["ZENTOR_PRINTER_DRIVER_DIR"] = systemDir;
    if (runningAsRoot())
        env["PKEXEC_UID"] = std::to_string(jobUid());
    ASSERT_EQ(run(spoolhandPath(), {"-setup"}, env).exitCode, 0);
    ASSERT_EQ(run(spoolhandPath(), {"-check"}, env).exitCode, 0);

    char name[64];
    std::snprintf(name, sizeof name, "{%x-1}", static_cast<unsigned>(getpid()));
    const PendingJob job = preparePendingJob(dataDir, name, spoolhandPath());
    JobSemaphore finished(name);
    ASSERT_TRUE(finished.made());

    const std::string pdf = scratch.path() + "three-pages.pdf";
    writeFile(pdf, makePdf(3, 288, 144));
    // A page of PostScript, which the service's filters turn into PDF before the backend.
    const std::string ps = scratch.path() + "page.ps";
    writeFile(ps, "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                  "/Helvetica findfont 24 scalefont setfont 72 72 moveto (page) show showpage\n%%EOF\n");
    auto print = [&](const std::string& title, const std::string& document = std::string(),
                     const std::string& owner = std::string()) {
        std::vector<std::string> lpArgs = {"-d", "ZTPrinter", "-t", title, document.empty() ? pdf : document};
        if (!owner.empty() || runningAsRoot())
            lpArgs.insert(lpArgs.begin(), {"-U", owner.empty() ? jobUser() : owner});
        return cups.client("lp", lpArgs);
    };
    const std::string spool = cups.dir() + "cups/spool/";
    auto jobOf = [](const RunResult& lp) {
        const size_t dash = lp.out.find("ZTPrinter-");
        return dash == std::string::npos ? 0 : std::atoi(lp.out.c_str() + dash + 10);
    };
    // The print service keeps nothing of the job: neither its document nor its entry
    // among the ended jobs.
    auto leftTheSpool = [&](int jobId) {
        char document[32];
        std::snprintf(document, sizeof document, "d%05d-", jobId);
        for (const std::string& file : listDir(spool))
            if (file.rfind(document, 0) == 0)
                return false;
        const std::string ended = cups.client("lpstat", {"-W", "completed", "-o", "ZTPrinter"}).out;
        return ended.find("ZTPrinter-" + std::to_string(jobId) + " ") == std::string::npos;
    };

    // Someone who names the owner and guesses the job name but lacks the token: the
    // backend refuses the job, the conversion is not woken, and the intruder's document
    // does not stay in the spool.
    const RunResult guessed = print(std::string(name) + ".pdf");
    ASSERT_EQ(guessed.exitCode, 0) << guessed.err;
    const int guessedId = jobOf(guessed);
    ASSERT_GT(guessedId, 0) << guessed.out;
    EXPECT_TRUE(waitUntil([&] {
        return readFile(cups.dir() + "cups/log/error_log").find("refused: title has no matching token") !=
               std::string::npos;
    }));
    EXPECT_TRUE(waitUntil([&] { return cups.client("lpstat", {"-o", "ZTPrinter"}).out.empty(); }));
    EXPECT_TRUE(waitUntil([&] { return leftTheSpool(guessedId); }, 30000, 50)) << spool;
    EXPECT_FALSE(finished.wait(0));
    EXPECT_EQ(platform::IniFile(job.iniPath).value("CFG", "STATE").value_or(""), "1");

    // Titles that the service shortens (beyond 255 bytes) or cleans (a line break): the
    // job is dropped and leaves the spool all the same.
    for (const std::string& title : {std::string(300, 'T'), std::string("two\nlines")}) {
        const RunResult other = print(title);
        ASSERT_EQ(other.exitCode, 0) << other.err;
        const int otherId = jobOf(other);
        ASSERT_GT(otherId, 0) << other.out;
        EXPECT_TRUE(waitUntil([&] { return leftTheSpool(otherId); }, 30000, 50)) << spool;
    }

    // The same as PostScript, and under a forged owner: the backend drops or refuses each
    // job, having read what the filters send it, and nothing of any of them stays.
    const struct {
        std::string title;
        std::string owner;
    } refused[] = {
        {"report", ""},
        {std::string(name) + ".ps", ""},
        {std::string(300, 'T'), ""},
        {"two\nlines", ""},
        {job.title + ".ps", runningAsRoot() ? "root" : "nosuchowner"},
        {job.title + ".ps", "nosuchowner"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.title.substr(0, 40) + " as " + c.owner);
        const RunResult other = print(c.title, ps, c.owner);
        ASSERT_EQ(other.exitCode, 0) << other.err;
        const int otherId = jobOf(other);
        ASSERT_GT(otherId, 0) << other.out;
        EXPECT_TRUE(waitUntil([&] {
            return cups.client("lpstat", {"-o", "ZTPrinter"}).out.empty();
        })) << cups.client("lpstat", {"-l", "-o", "ZTPrinter"}).out;
        EXPECT_TRUE(waitUntil([&] { return leftTheSpool(otherId); }, 30000, 50)) << spool;
    }
    const std::string errors = errorLogAboveDebug(cups.dir() + "cups/log/error_log");
    EXPECT_EQ(errors.find("Broken pipe"), std::string::npos) << errors;
    EXPECT_FALSE(finished.wait(0));
    EXPECT_EQ(platform::IniFile(job.iniPath).value("CFG", "STATE").value_or(""), "1");

    const RunResult printed = print(job.title + ".pdf");
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const int jobId = jobOf(printed);
    ASSERT_GT(jobId, 0) << printed.out;

    ASSERT_TRUE(finished.wait(60000)) << readFile(cups.dir() + "cups/log/error_log");
    const platform::IniFile ini(job.iniPath);
    EXPECT_EQ(ini.value("CFG", "STATE").value_or(""), "2");
    EXPECT_EQ(ini.value("CFG", "Count").value_or(""), "3");
    EXPECT_EQ(ini.value("CFG", "JobID").value_or(""), std::to_string(jobId));
    for (int page = 1; page <= 3; ++page) {
        int width = 0, height = 0;
        const std::string file =
            dataDir + "Tmp/Prt/" + std::to_string(jobId) + "_" + std::to_string(page) + ".png";
        ASSERT_TRUE(pngSize(file, &width, &height)) << file;
        EXPECT_EQ(width, 480);
        EXPECT_EQ(height, 240);
    }
    EXPECT_TRUE(hasLine(sphdLines(programDir), "OnNotifyPrintFin! jobID:" + std::to_string(jobId) +
                                                   ", pageCount:3, fileName:" + name));
    // The print service counts the job done, and then keeps nothing of it: the printed
    // document leaves the spool.
    EXPECT_TRUE(waitUntil([&] { return cups.client("lpstat", {"-o", "ZTPrinter"}).out.empty(); }));
    EXPECT_TRUE(waitUntil([&] { return leftTheSpool(jobId); }, 30000, 50)) << spool;

    // A backend killed in the middle of a job (here while the conversion's program it
    // started hangs): its helper still purges the job once the service has ended it.
    const std::string marker = dataDir + "hung.pids";
    const std::string hung = dataDir + "hung.sh";
    writeFile(hung, "#!/bin/sh\necho $PPID $$ > " + marker + "\nexec sleep 120\n", 0755);
    giveToJobUser(hung);
    char hungName[64];
    std::snprintf(hungName, sizeof hungName, "{%x-2}", static_cast<unsigned>(getpid()));
    const PendingJob hungJob = preparePendingJob(dataDir, hungName, hung);
    const RunResult killed = print(hungJob.title + ".ps", ps);
    ASSERT_EQ(killed.exitCode, 0) << killed.err;
    const int killedId = jobOf(killed);
    ASSERT_GT(killedId, 0) << killed.out;
    ASSERT_TRUE(waitUntil([&] { return readFile(marker).find('\n') != std::string::npos; }, 60000, 50))
        << readFile(cups.dir() + "cups/log/error_log");
    int backendPid = 0;
    int sleepPid = 0;
    ASSERT_EQ(std::sscanf(readFile(marker).c_str(), "%d %d", &backendPid, &sleepPid), 2);
    ASSERT_GT(backendPid, 1);
    cups.endsByTest(backendPid);
    ASSERT_EQ(::kill(backendPid, SIGKILL), 0);
    ::kill(sleepPid, SIGKILL);
    EXPECT_TRUE(waitUntil([&] {
        return cups.client("lpstat", {"-o", "ZTPrinter"}).out.empty();
    })) << cups.client("lpstat", {"-l", "-o", "ZTPrinter"}).out;
    EXPECT_TRUE(waitUntil([&] { return leftTheSpool(killedId); }, 30000, 50)) << spool;
    cups.client("cupsenable", {"ZTPrinter"});

    // Pages of a job that no conversion takes, and of one the print service cancels in
    // the middle, do not stay in the print folder.
    auto pagesOf = [&](int jobId) {
        std::vector<std::string> pages;
        for (const std::string& file : listDir(dataDir + "Tmp/Prt/"))
            if (file.rfind(std::to_string(jobId) + "_", 0) == 0)
                pages.push_back(file);
        return pages;
    };
    auto noPagesOf = [&](int jobId) { return pagesOf(jobId).empty(); };
    {
        // The conversion's program is gone: its semaphore with it, so "-prtfin" finds no
        // one to take the pages.
        char goneName[64];
        std::snprintf(goneName, sizeof goneName, "{%x-3}", static_cast<unsigned>(getpid()));
        const PendingJob gone = preparePendingJob(dataDir, goneName, spoolhandPath());
        const RunResult lp = print(gone.title + ".pdf");
        ASSERT_EQ(lp.exitCode, 0) << lp.err;
        const int goneId = jobOf(lp);
        ASSERT_GT(goneId, 0) << lp.out;
        EXPECT_TRUE(waitUntil([&] { return leftTheSpool(goneId); }, 30000, 50)) << spool;
        EXPECT_TRUE(hasLine(sphdLines(programDir), "OnNotifyPrintFin! jobID:" + std::to_string(goneId) +
                                                       ", pageCount:3, fileName:" + goneName));
        EXPECT_TRUE(noPagesOf(goneId)) << pagesOf(goneId).front();
    }
    {
        // Many large pages, cancelled once the first is written.
        char cancelName[64];
        std::snprintf(cancelName, sizeof cancelName, "{%x-4}", static_cast<unsigned>(getpid()));
        const PendingJob cancelled = preparePendingJob(dataDir, cancelName, spoolhandPath(), 600);
        JobSemaphore cancelledFinished(cancelName);
        const std::string big = scratch.path() + "many-pages.pdf";
        writeFile(big, makePdf(300, 612, 792));
        const RunResult lp = print(cancelled.title + ".pdf", big);
        ASSERT_EQ(lp.exitCode, 0) << lp.err;
        const int cancelledId = jobOf(lp);
        ASSERT_GT(cancelledId, 0) << lp.out;
        ASSERT_TRUE(waitUntil(
            [&] { return exists(dataDir + "Tmp/Prt/" + std::to_string(cancelledId) + "_2.png"); }, 60000, 20))
            << readFile(cups.dir() + "cups/log/error_log");
        const RunResult cancel = cups.client("cancel", {std::to_string(cancelledId)});
        EXPECT_EQ(cancel.exitCode, 0) << cancel.err;
        EXPECT_TRUE(waitUntil([&] { return leftTheSpool(cancelledId); }, 30000, 50))
            << spool << "\n"
            << jobLines(readFile(cups.dir() + "cups/log/error_log"), cancelledId)
            << cups.client("lpstat", {"-W", "completed", "-o", "ZTPrinter"}).out;
        EXPECT_TRUE(waitUntil([&] { return noPagesOf(cancelledId); }, 10000, 20))
            << pagesOf(cancelledId).size();
        EXPECT_FALSE(cancelledFinished.wait(0));
    }

    EXPECT_EQ(run(spoolhandPath(), {"-unset"}, env).exitCode, 0);
}

} // namespace
