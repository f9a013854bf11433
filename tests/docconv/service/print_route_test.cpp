// The conversion's printer route against a private print service with the virtual
// printer installed: PostScript and TIFF documents come back as pages; a document of no
// known type, a job that never progresses, a cancelled request and a missing queue end
// with their codes. The backend converts no job of root's: started as root, the program
// runs as "nobody", whose home is then a scratch folder, and the session keeps its data
// elsewhere, as a session with its own XDG_DATA_HOME does.
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/service/PagemillCtrl.h"
#include "platform/DataDir.h"
#include "printer/PrinterTestSupport.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>

#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

using namespace printertest;

namespace {

struct PrintEnv {
    ScratchDir scratch;
    std::string programDir;
    // The data folder the printer side finds, and the session's own.
    std::string dataDir;
    std::string sessionDataDir;
    std::string inputDir;
    // The home of the program's user in the program's own view of the password
    // database; "" when it has none (not started as root).
    std::string home;
    std::unique_ptr<PrivateCups> cups;
    bool ready = false;
};

PrintEnv& env()
{
    static PrintEnv* made = new PrintEnv;
    return *made;
}

// The program folder holds the printer manager, as an installation does; the printer
// driver's files lie in a driver folder of their own.
bool setUpPrinter(const std::string& home)
{
    PrintEnv& e = env();
    e.home = home;
    e.programDir = e.scratch.path() + "program/";
    e.sessionDataDir = e.scratch.path() + "data/Zentor/";
    // Without a home of the test's own, the override names one folder for both sides.
    e.dataDir = home.empty() ? e.sessionDataDir : home + "/.local/share/Zentor/";
    e.inputDir = e.scratch.path() + "input/";
    const std::string systemDir = e.scratch.path() + "system/";
    makeDirs(e.programDir, 0755);
    makeDirs(e.dataDir, 0700);
    makeDirs(e.inputDir, 0755);
    makeDirs(systemDir + "ZTPrint/x64", 0755);
    for (const char* file : {"ztprinter", "ztprinter-text", "ZTPrinter.ppd"})
        writeFile(systemDir + "ZTPrint/x64/" + file, readFile(driverBuildDir() + "/" + file),
                  file[0] == 'z' ? 0755 : 0644);
    if (symlink(spoolhandPath().c_str(), (e.programDir + "Spoolhand").c_str()) != 0)
        return false;
    qputenv("ZENTOR_PROGRAM_DIR", QByteArray::fromStdString(e.programDir));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(e.scratch.path() + "data"));
    if (home.empty())
        qputenv("ZENTOR_DATA_DIR", QByteArray::fromStdString(e.dataDir));
    else
        qunsetenv("ZENTOR_DATA_DIR");
    e.cups = std::make_unique<PrivateCups>(home.empty() ? e.dataDir : std::string(), e.programDir);
    if (!e.cups->started())
        return false;
    Env setup = e.cups->env();
    setup["ZENTOR_PRINTER_DRIVER_DIR"] = systemDir;
    if (run(spoolhandPath(), {"-setup"}, setup).exitCode != 0)
        return false;
    for (const auto& [key, value] : e.cups->env())
        qputenv(key.c_str(), QByteArray::fromStdString(value));
    return true;
}

struct Outcome {
    bool finished = false;
    bool canceled = false;
    PagemillRslt rslt;
};

class PrintRoute : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env().ready) << "no print service with the virtual printer"; }
    void TearDown() override
    {
        CovDoc2EmfThread::setPrintStallMs(0);
        lp("cupsenable", {"ZTPrinter"});
    }

    static QString input(const std::string& name, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(env().inputDir + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static RunResult lp(const std::string& program, const std::vector<std::string>& args)
    {
        return env().cups->client(program, args);
    }
    // Starts one request; the outcome fills in when it comes.
    std::shared_ptr<Outcome> start(const QString& path)
    {
        auto outcome = std::make_shared<Outcome>();
        PagemillCtrl* ctrl = GetPagemillCtrl();
        // Owned by the application too: a request that never ends leaves no object behind.
        auto* guard = new QObject(QCoreApplication::instance());
        QObject::connect(ctrl, &PagemillCtrl::s_covDoc2Finished, guard,
                         [outcome, path, guard](const PagemillItem& item, const PagemillRslt& rslt) {
                             if (item.filePath != path)
                                 return;
                             outcome->finished = true;
                             outcome->rslt = rslt;
                             guard->deleteLater();
                         });
        QObject::connect(ctrl, &PagemillCtrl::s_covDocCanceled, guard,
                         [outcome, path, guard](const PagemillItem& item) {
                             if (item.filePath != path)
                                 return;
                             outcome->canceled = true;
                             guard->deleteLater();
                         });
        PagemillItem item;
        item.filePath = path;
        ctrl->addItem(item);
        return outcome;
    }
    Outcome convert(const QString& path)
    {
        auto outcome = start(path);
        EXPECT_TRUE(waitUntil([&] { return outcome->finished || outcome->canceled; }, 120000));
        return *outcome;
    }
    static bool jobsLeft() { return !lp("lpstat", {"-o", "ZTPrinter"}).out.empty(); }
    // Documents the print service keeps in its spool ("d<job>-<n>").
    static bool documentsLeft()
    {
        for (const std::string& name : listDir(env().cups->dir() + "cups/spool/"))
            if (name.rfind('d', 0) == 0)
                return true;
        return false;
    }
};

const char kTwoPagePostScript[] =
    "%!PS-Adobe-3.0\n%%Pages: 2\n%%BoundingBox: 0 0 288 144\n%%EndComments\n"
    "%%Page: 1 1\n<< /PageSize [288 144] >> setpagedevice\n"
    "/Helvetica findfont 24 scalefont setfont 20 60 moveto (one) show showpage\n"
    "%%Page: 2 2\n<< /PageSize [288 144] >> setpagedevice\n"
    "/Helvetica findfont 24 scalefont setfont 20 60 moveto (two) show showpage\n"
    "%%EOF\n";

// An uncompressed RGB TIFF of one colour.
QByteArray tiffPicture(int width, int height)
{
    QByteArray out("II*\0", 4);
    auto u16 = [&out](int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto u32 = [&](quint32 v) {
        u16(int(v & 0xffff));
        u16(int(v >> 16));
    };
    const int entries = 10;
    const quint32 ifd = 8;
    const quint32 bitsAt = ifd + 2 + entries * 12 + 4;
    const quint32 dataAt = bitsAt + 6;
    const quint32 bytes = quint32(width * height * 3);
    u32(ifd);
    u16(entries);
    auto entry = [&](int tag, int type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(int(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 3, 1, quint32(width));
    entry(257, 3, 1, quint32(height));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, dataAt);
    entry(277, 3, 1, 3);
    entry(278, 3, 1, quint32(height));
    entry(279, 4, 1, bytes);
    entry(284, 3, 1, 1);
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    for (quint32 i = 0; i < bytes / 3; ++i)
        out.append(char(0x20)).append(char(0x90)).append(char(0xc0));
    return out;
}

// The print folder holds only its lock once a job's files are gone; the worker removes
// them just after it told its result.
bool holdsOnlyTheLock(const std::string& folder)
{
    for (const std::string& name : listDir(folder))
        if (name != ".pagemill.lock")
            return false;
    return true;
}

TEST_F(PrintRoute, PostScriptAndTiffComeBackAsPages)
{
    const Outcome ps = convert(input("two.ps", kTwoPagePostScript));
    ASSERT_EQ(ps.rslt.err, PagemillRslt::ERR_OK) << PagemillErrToStr(ps.rslt.err).toStdString();
    ASSERT_EQ(ps.rslt.pageFiles.size(), 2);
    // 288 x 144 points at 120 dpi.
    EXPECT_EQ(ps.rslt.pageWidth, 480);
    EXPECT_EQ(ps.rslt.pageHeight, 240);
    GetPagemillCtrl()->deleteResult(ps.rslt.pageFiles.first());

    const Outcome tiff = convert(input("picture.tiff", tiffPicture(60, 40)));
    ASSERT_EQ(tiff.rslt.err, PagemillRslt::ERR_OK) << PagemillErrToStr(tiff.rslt.err).toStdString();
    ASSERT_EQ(tiff.rslt.pageFiles.size(), 1);
    GetPagemillCtrl()->deleteResult(tiff.rslt.pageFiles.first());

    // The job's own files go: job file, working copy, pages handed on (the worker removes
    // them just after it told its result).
    EXPECT_TRUE(waitUntil([] { return holdsOnlyTheLock(env().dataDir + "Tmp/Prt/"); }));
    for (const std::string& name : listDir(env().dataDir + "Tmp/Prt/"))
        EXPECT_TRUE(name == ".pagemill.lock") << name;
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }));
}

TEST_F(PrintRoute, PrinterSideFindsTheJobWhereverTheSessionKeepsItsData)
{
    const PrintEnv& e = env();
    if (e.home.empty())
        GTEST_SKIP() << "needs root, to give the program's user a home of the test's own";
    // The printer side finds the user's folder in the password database, never in the
    // session's environment.
    ASSERT_EQ(platform::zentorDataDir(), e.sessionDataDir);
    const Outcome ps = convert(input("elsewhere.ps", kTwoPagePostScript));
    ASSERT_EQ(ps.rslt.err, PagemillRslt::ERR_OK) << PagemillErrToStr(ps.rslt.err).toStdString();
    ASSERT_EQ(ps.rslt.pageFiles.size(), 2);
    GetPagemillCtrl()->deleteResult(ps.rslt.pageFiles.first());
    EXPECT_TRUE(exists(e.dataDir + "ZTSpl/printer.cfg"));
    // The job file and the pages went with the job, the working copy too.
    EXPECT_TRUE(waitUntil([&] { return listDir(e.dataDir + "Tmp/Prt/").empty(); }));
    EXPECT_TRUE(waitUntil([&] { return holdsOnlyTheLock(e.sessionDataDir + "Tmp/Prt/"); }));
    for (const std::string& name : listDir(e.sessionDataDir + "Tmp/Prt/"))
        EXPECT_EQ(name, ".pagemill.lock");
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }));
}

TEST_F(PrintRoute, DocumentOfNoKnownTypeHasNoProgram)
{
    QByteArray noise(4096, '\0');
    QRandomGenerator gen(7);
    for (char& c : noise)
        c = char(gen.generate() & 0xff);
    const Outcome outcome = convert(input("noise.zt7", noise));
    EXPECT_EQ(outcome.rslt.err, PagemillRslt::ERR_NO_PROGRAM);
    EXPECT_FALSE(jobsLeft());
}

TEST_F(PrintRoute, JobWithoutProgressTimesOutAndIsCancelled)
{
    CovDoc2EmfThread::setPrintStallMs(3000);
    ASSERT_EQ(lp("cupsdisable", {"ZTPrinter"}).exitCode, 0);
    const Outcome outcome = convert(input("held.ps", kTwoPagePostScript));
    EXPECT_EQ(outcome.rslt.err, PagemillRslt::ERR_TIMEOUT);
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }));
    // The job never reached the backend: the conversion purges it itself.
    EXPECT_TRUE(waitUntil([] { return !documentsLeft(); }));
}

TEST_F(PrintRoute, CancelledRequestCancelsItsPrintJob)
{
    ASSERT_EQ(lp("cupsdisable", {"ZTPrinter"}).exitCode, 0);
    const QString path = input("cancelled.ps", kTwoPagePostScript);
    auto outcome = start(path);
    ASSERT_TRUE(waitUntil([] { return jobsLeft(); }, 60000, 50));
    GetPagemillCtrl()->removeItem(path);
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }, 60000, 50));
    EXPECT_TRUE(waitUntil([] { return !documentsLeft(); }));
    EXPECT_FALSE(outcome->finished);
}

TEST_F(PrintRoute, JobTheFilterCannotReadEndsWithResultsMissing)
{
    // A PostScript document that is none: the print service's filter fails, the backend
    // fails the job and removes it from the service. Whether the wait still sees the job
    // aborted or finds it gone, the request ends with results missing, never a time-out.
    CovDoc2EmfThread::setPrintStallMs(60000);
    const QString path = input("broken.ps", "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n"
                                            "%%Page: 1 1\n<< /PageSize [288 144 >> setpagedevice\n"
                                            "garbage ] ) } { (\n");
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const Outcome outcome = convert(path);
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.rslt.err, PagemillRslt::ERR_NO_RESULT);
    }
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }));
}

// Last: the queue goes.
TEST_F(PrintRoute, MissingQueueIsReported)
{
    ASSERT_EQ(lp("lpadmin", {"-x", "ZTPrinter"}).exitCode, 0);
    const Outcome outcome = convert(input("nowhere.ps", kTwoPagePostScript));
    EXPECT_EQ(outcome.rslt.err, PagemillRslt::ERR_DEFAULT_PRINTER);
}

// Started as root, the program gets a view of the password database of its own (a
// private mount namespace, with a copy of /etc/passwd bound over it) in which "nobody",
// whom it becomes, has a home in a scratch folder: the folder the printer side looks in.
// The print service, started later by the program, shares the view. The home, or "" when
// that cannot be arranged.
std::string giveNobodyAHome(ScratchDir& scratch)
{
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody || scratch.path().empty())
        return {};
    const std::string home = scratch.path() + "home";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    std::ifstream in("/etc/passwd");
    std::string view;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, ':');)
            fields.push_back(field);
        if (fields.size() == 7 && fields[0] == "nobody") {
            fields[5] = home;
            line.clear();
            for (const std::string& field : fields)
                line += (line.empty() ? "" : ":") + field;
        }
        view += line + "\n";
    }
    const std::string copy = scratch.path() + "passwd";
    if (!makeDirs(home, 0700) || chown(scratch.path().c_str(), uid, gid) != 0 ||
        chown(home.c_str(), uid, gid) != 0 || !writeFile(copy, view, 0644))
        return {};
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(copy.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
        return {};
    const passwd* seen = getpwnam("nobody");
    return seen && seen->pw_dir == home ? home : std::string();
}

// The backend takes on the job owner's ids and refuses root: as root, become "nobody".
bool dropRoot()
{
    if (geteuid() != 0)
        return true;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        return false;
    setenv("HOME", "/tmp", 1);
    setenv("USER", "nobody", 1);
    setenv("LOGNAME", "nobody", 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Made as root, removed as "nobody", whose it then is.
    auto* homeScratch = new ScratchDir;
    const std::string home = giveNobodyAHome(*homeScratch);
    if (!dropRoot())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    env().ready = setUpPrinter(home);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (env().cups)
        env().cups->stop();
    // The print service's folders and the scratch folders go with it.
    delete &env();
    delete homeScratch;
    return rc;
}
