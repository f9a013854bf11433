// Runs the built launcher in a fresh program directory, as a user or a shortcut would,
// with stand-in meeting libraries and a recording URL opener.
#include "support/InstanceBlock.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace launcherrun_test {

struct RunResult {
    int exitCode = 0;
    QString log;
    QString initArgs;
    QString opened;
    QString error; // what the run printed on stderr
};

class LauncherRun : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        // A URL opener that records the address instead of starting a browser.
        const QString opener = programDir.file("opener.sh");
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void setStartType(const char* value, const char* fileName = "testCfg.ini")
    {
        QFile ini(programDir.file(fileName));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[CFG]\ndesktopStartType=") + value + "\n");
    }

    void installManagerLibrary() { ASSERT_TRUE(QFile::copy(ZT_STUB_INIT, programDir.file("libParley.so"))); }

    // The runs register the "ztmt:" handler: in a desktop home of the test's own, and
    // with an updater slot of their own.
    QProcessEnvironment isolatedEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* sub : {"data", "config"})
            QDir(programDir.path()).mkpath(sub);
        env.insert("XDG_DATA_HOME", programDir.path() + "data");
        env.insert("XDG_CONFIG_HOME", programDir.path() + "config");
        env.insert("ZENTOR_INSTANCE_BLOCK", QString::fromStdString(instanceBlock()));
        return env;
    }
    void TearDown() override { testsupport::removeInstanceBlock(instanceBlock()); }

    static std::string instanceBlock()
    {
        return "zt-launcher-run-" + std::to_string(QCoreApplication::applicationPid());
    }

    // A stand-in library copied into the program directory; its absolute path there.
    QString programLibrary(const char* stub)
    {
        const QString path = programDir.file(QFileInfo(stub).fileName());
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(stub, path));
        }
        return QFileInfo(path).absoluteFilePath();
    }

    RunResult run(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = isolatedEnvironment();
        env.insert("ZENTOR_PROGRAM_DIR", programDir.path());
        env.insert("ZENTOR_URL_OPENER", programDir.file("opener.sh"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(programDir.path());
        process.start(ZT_LAUNCHER_EXE, args);
        EXPECT_TRUE(process.waitForFinished(30000));
        RunResult result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
        result.log = readText(programDir.file("log/ZTMeeting.log"));
        result.initArgs = readText(programDir.file("init_args.txt"));
        // The opener runs on after the launcher: wait for its line once the launcher
        // says it started it.
        if (result.log.contains("go to web entrance!") && !result.log.contains("start web entrance failed!"))
            waitUntil([&] { return readText(programDir.file("opened.txt")).endsWith('\n'); });
        result.opened = readText(programDir.file("opened.txt"));
        result.error = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    static QString readText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Exit code -1 of the launcher, as the shell sees it.
constexpr int kFailed = 255;

// A newcomer who starts the program by hand meets the login window.
TEST_F(LauncherRun, NoArgumentsStartsTheLoginWindowByDefault)
{
    installManagerLibrary();
    const RunResult r = run({});
    EXPECT_EQ(r.exitCode, 42);
    EXPECT_TRUE(r.log.contains("[WAR][AgentMain:")) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains("null param!"));
    EXPECT_TRUE(r.log.contains("do login!"));
    EXPECT_TRUE(r.log.contains("---------- AgentMain running... (pid:"));
    EXPECT_TRUE(r.initArgs.startsWith("handle=set\nargc=1\n")) << r.initArgs.toStdString();
    EXPECT_TRUE(r.opened.isEmpty());
}

// Arguments of blanks alone are no command: the start run, as without any.
TEST_F(LauncherRun, BlankArgumentsCountAsNone)
{
    installManagerLibrary();
    for (const QStringList& args : {QStringList{" "}, QStringList{"  ", "\t"}, QStringList{""}}) {
        SCOPED_TRACE(args.join('|').toStdString());
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        const RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 42);
        EXPECT_TRUE(r.log.contains("null param!")) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains("do login!"));
        EXPECT_FALSE(r.log.contains("unknow ldtype!"));
    }
}

TEST_F(LauncherRun, StartTypeChoosesManagerRun)
{
    struct Case {
        const char* startType;
        QStringList args;
        bool managerRun;
    };
    const Case cases[] = {
        {"1", {}, true},
        {"2", {"-entrance"}, true},
        {"-1", {"-Entrance"}, true},
        {"0", {"-entrance"}, false},
        {"abc", {}, false},
        // The desktop session's start of the manager and the meeting run's ask for the
        // login window whatever the setting says.
        {"0", {"-loginui"}, true},
        {"0", {"-loginui", "-showType=0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startType + (" " + c.args.join(' ')).toStdString());
        // Each case reads its own run's log: an earlier case's entrance line would have
        // this one wait for an opener it never starts.
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        QFile::remove(programDir.file("init_args.txt"));
        QFile::remove(programDir.file("opened.txt"));
        QFile::remove(programDir.file("libParley.so"));
        setStartType(c.startType);
        installManagerLibrary();
        const RunResult r = run(c.args);
        if (c.managerRun) {
            EXPECT_EQ(r.exitCode, 42);
            EXPECT_TRUE(r.log.contains("do login!"));
            EXPECT_TRUE(r.initArgs.startsWith("handle=set\n")) << r.initArgs.toStdString();
            EXPECT_TRUE(r.initArgs.contains(c.args.join('\n'))) << "the library gets the arguments";
            EXPECT_TRUE(r.opened.isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(r.initArgs.isEmpty());
            EXPECT_EQ(r.opened, "https://portal.zentor.example/entrance\n");
        }
    }
}

TEST_F(LauncherRun, StartTypeIsReadFromTheMeetingLibrarysSpellingToo)
{
    setStartType("1", "TestCfg.ini");
    installManagerLibrary();
    EXPECT_EQ(run({}).exitCode, 42);
}

TEST_F(LauncherRun, ManagerRunWithoutLibraryEndsWithMinusOne)
{
    setStartType("1");
    const RunResult r = run({"-entrance"});
    EXPECT_EQ(r.exitCode, kFailed);
    EXPECT_TRUE(r.log.contains("[ERR][AgentMain:"));
    EXPECT_TRUE(r.log.contains("LoadLibrary failed! (err:2, file:Parley.dll)")) << r.log.toStdString();
    EXPECT_TRUE(readText(programDir.file("log/errlogs")).contains("LoadLibrary failed!"));
}

TEST_F(LauncherRun, LibraryRunPassesTheWholeCommandLine)
{
    const QString ldtype = "-ldtype=" + programLibrary(ZT_STUB_INIT);
    const RunResult r = run({"-start", ldtype, "-x=a=b", "plain"});
    EXPECT_EQ(r.exitCode, 42);
    EXPECT_EQ(r.initArgs, "handle=set\nargc=5\n-start\n" + ldtype + "\n-x=a=b\nplain\n");
}

TEST_F(LauncherRun, LibraryNamesFollowThePlatformMapping)
{
    // "Name.dll" names "libName.so", found in the program directory first.
    ASSERT_TRUE(QFile::copy(ZT_STUB_INIT, programDir.file("libTelcon.so")));
    const RunResult r = run({"-ldtype=Telcon.dll", "-start"});
    EXPECT_EQ(r.exitCode, 42);
    EXPECT_TRUE(r.initArgs.contains("-ldtype=Telcon.dll\n"));
}

TEST_F(LauncherRun, LibraryRunFailures)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* logLine;
    };
    const Case cases[] = {
        {{"-ldtype=Missing.dll", "-start"}, kFailed, "[ERR][AgentMain"},
        {{"-ldtype=Missing.dll", "-stop"}, 0, "LoadLibrary failed! (err:2, file:Missing.dll)"},
        {{"-ldtype=", "-start"}, kFailed, "LoadLibrary failed! (err:2, file:)"},
        {{"-ldtype=" + programLibrary(ZT_STUB_NOINIT)}, kFailed, "GetProcAddress for Init failed! (err:2)"},
        {{"-LDTYPE=" + programLibrary(ZT_STUB_INIT)}, kFailed, "unknow ldtype!"},
        // Only the program directory's own libraries are loaded.
        {{QString("-ldtype=") + ZT_STUB_INIT, "-start"}, kFailed, "LoadLibrary refused! (file:"},
        {{QString("-ldtype=") + ZT_STUB_INIT, "-stop"}, kFailed, "not a library of the program folder"},
        {{"-ldtype=./" + QFileInfo(ZT_STUB_INIT).fileName(), "-start"}, kFailed, "LoadLibrary refused!"},
        {{"-ldtype=" + programDir.file("../") + QFileInfo(ZT_STUB_INIT).fileName()},
         kFailed,
         "LoadLibrary refused!"},
        {{"\"ztmt:abc"}, kFailed, "unknow ldtype!"},
        {{"ztmt" + QString(29, 'x') + ":abc"}, kFailed, "unknow ldtype!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        const RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.log.contains(c.logLine)) << r.log.toStdString();
        EXPECT_TRUE(r.initArgs.isEmpty());
    }
}

TEST_F(LauncherRun, UndecodableUpdateCommandIsRefusedWithoutLoggingTheBlob)
{
    for (const QString& command :
         {QString("ZTMT:c2VjcmV0LWtleQ=="), "ztmt" + QString(28, 'y') + ":c2VjcmV0LWtleQ=="}) {
        SCOPED_TRACE(command.toStdString());
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        const RunResult r = run({command});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.log.contains("do update!")) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains("unknow decode cmdstr!")) << r.log.toStdString();
        EXPECT_FALSE(r.log.contains("c2VjcmV0LWtleQ"));
        EXPECT_TRUE(r.initArgs.isEmpty());
    }
}

TEST_F(LauncherRun, HostileBlobPrefixLoadsNothingAndStaysRedacted)
{
    // A blob whose prefix smuggles launcher options, as one argument.
    const QString blob = QString("ztmt -ldtype=") + ZT_STUB_INIT + " -start -x:c2VjcmV0LWtleQ==";
    const RunResult r = run({blob});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.initArgs.isEmpty()) << "a library was loaded";
    EXPECT_FALSE(r.log.contains("c2VjcmV0LWtleQ")) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(ZT_STUB_INIT)) << r.log.toStdString();

    // Whatever the run, every file it leaves under log/ is the user's alone.
    const QDir logDir(programDir.file("log"));
    const QStringList files = logDir.entryList(QDir::Files | QDir::Hidden);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        struct stat st {};
        ASSERT_EQ(::stat(logDir.filePath(name).toUtf8().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name.toStdString();
    }
}

TEST_F(LauncherRun, MalformedUpdateCommandNeverReachesTheUpdateRun)
{
    // What a browser passes from a page's "ztmt:" link: anything after the colon that is
    // not Base64 could carry options or shell text. Texts that do not even look like an
    // update command take the library road, which refuses them too.
    const struct {
        QString command;
        const char* logLine;
    } cases[] = {
        {"ztmt:x;y", "invalid update command!"},
        {"ztmt:$(id)", "invalid update command!"},
        {"ztmt:", "invalid update command!"},
        // A link with blanks arrives as one argument: it is still a link, and refused as one.
        {"ztmt:QUJD -stop", "invalid update command!"},
        {"ztmt -ldtype=/tmp/x.so -start -x:QUJD", "invalid update command!"},
        {"ztmt:QUJD", "invalid update command!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        // Two arguments make the last case's blank a separator, as a shell would: the first
        // argument is a link, and a link followed by options is no valid one.
        const RunResult r =
            run(c.command == "ztmt:QUJD" ? QStringList{"ztmt:QUJD", "-stop"} : QStringList{c.command});
        EXPECT_EQ(r.exitCode, kFailed);
        EXPECT_TRUE(r.log.contains(c.logLine)) << r.log.toStdString();
        EXPECT_FALSE(r.log.contains("do update!"));
        EXPECT_TRUE(r.initArgs.isEmpty());
    }
}

TEST_F(LauncherRun, FailuresSayWhyOnStandardError)
{
    struct Case {
        QStringList args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--help"}, "unknown command line"},
        {{"-ldtype=Missing.dll", "-start"}, "the program library cannot be loaded"},
        {{"ztmt:x;y"}, "the meeting link is not valid"},
        {{}, "no web browser could be started"},
    };
    const QByteArray path = qgetenv("PATH");
    // The start without arguments opens the entrance page where the setting asks for it.
    setStartType("0");
    // No browser: neither the desktop's opener nor a browser can be started.
    qputenv("PATH", "/nonexistent");
    ASSERT_TRUE(QFile::remove(programDir.file("opener.sh")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RunResult r = run(c.args);
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
        EXPECT_EQ(r.error.count('\n'), 1) << "one line: " << r.error.toStdString();
    }
    qputenv("PATH", path);
}

TEST_F(LauncherRun, AnUnfinishedInstallIsPutBackBeforeAnyLibraryLoads)
{
    // An update killed during its install: the journal says the meeting library was
    // replaced, and the replacement in place is not a library at all.
    setStartType("1");
    QDir(programDir.path()).mkpath("UpdateRollback");
    QDir(programDir.path()).mkpath("UpdateVer");
    ASSERT_TRUE(QFile::copy(ZT_STUB_INIT, programDir.file("UpdateRollback/1")));
    QFile broken(programDir.file("libParley.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("half of a new library");
    broken.close();
    QFile journal(programDir.file("UpdateRollback/journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("S\tabsent\nR\tlibParley.so\t" + programDir.file("UpdateRollback/1").toUtf8() + "\t" +
                  programDir.file("UpdateVer/libParley.so").toUtf8() + "\n");
    journal.close();

    const RunResult r = run({});
    EXPECT_EQ(r.exitCode, 42) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains("rolling back an unfinished install")) << r.log.toStdString();
    EXPECT_LT(r.log.indexOf("rolling back an unfinished install"), r.log.indexOf("do login!"));
    EXPECT_FALSE(QFileInfo::exists(programDir.file("UpdateRollback")));
    EXPECT_EQ(readText(programDir.file("UpdateVer/libParley.so")), "half of a new library");
}

TEST_F(LauncherRun, UpdateFolderCopyWorksOnTheInstallation)
{
    // A launcher started from "UpdateVer/" uses the installation's log and settings.
    QDir(programDir.path()).mkdir("UpdateVer");
    setStartType("1");
    installManagerLibrary();
    QProcess process;
    QProcessEnvironment env = isolatedEnvironment();
    env.insert("ZENTOR_PROGRAM_DIR", programDir.path() + "UpdateVer/");
    process.setProcessEnvironment(env);
    process.start(ZT_LAUNCHER_EXE, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 42);
    EXPECT_TRUE(QFile::exists(programDir.file("log/ZTMeeting.log")));
    EXPECT_TRUE(QFile::exists(programDir.file("init_args.txt")));
    EXPECT_FALSE(QFile::exists(programDir.file("UpdateVer/log")));
}

} // namespace launcherrun_test
