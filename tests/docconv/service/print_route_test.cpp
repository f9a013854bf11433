// The conversion's printer route against a private print service with the virtual
// printer installed: PostScript and TIFF documents come back as pages; a document of no
// known type, a job that never progresses, a cancelled request and a missing queue end
// with their codes. The backend converts no job of root's: started as root, the program
// runs as "nobody".
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/service/PagemillCtrl.h"
#include "printer/PrinterTestSupport.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace printertest;

namespace {

struct PrintEnv {
    ScratchDir scratch;
    std::string programDir;
    std::string dataDir;
    std::string inputDir;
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
bool setUpPrinter()
{
    PrintEnv& e = env();
    e.programDir = e.scratch.path() + "program/";
    e.dataDir = e.scratch.path() + "data/Zentor/";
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
    qputenv("ZENTOR_DATA_DIR", QByteArray::fromStdString(e.dataDir));
    e.cups = std::make_unique<PrivateCups>(e.dataDir, e.programDir);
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

    // The job's own files are gone: job file, working copy, pages handed on.
    const std::vector<std::string> left = listDir(env().dataDir + "Tmp/Prt/");
    for (const std::string& name : left)
        EXPECT_TRUE(name == ".pagemill.lock") << name;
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
}

TEST_F(PrintRoute, CancelledRequestCancelsItsPrintJob)
{
    ASSERT_EQ(lp("cupsdisable", {"ZTPrinter"}).exitCode, 0);
    const QString path = input("cancelled.ps", kTwoPagePostScript);
    auto outcome = start(path);
    ASSERT_TRUE(waitUntil([] { return jobsLeft(); }, 60000, 50));
    GetPagemillCtrl()->removeItem(path);
    EXPECT_TRUE(waitUntil([] { return !jobsLeft(); }, 60000, 50));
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
    if (!dropRoot())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    env().ready = setUpPrinter();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (env().cups)
        env().cups->stop();
    // The print service's folders and the scratch folder go with it.
    delete &env();
    return rc;
}
