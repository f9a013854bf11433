// Run-mode choice, the argument map, the log form of a command line and the small
// helpers the entry uses.
#include "launcher/LauncherCommon.h"
#include "launcher/LauncherEntry.h"
#include "launcher/SysUtils.h"
#include "platform/SharedLibrary.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ClassifyCommandLine, Modes)
{
    struct Case {
        std::string line;
        int mode;
    };
    const Case cases[] = {
        {"", RunModeStart},
        {"   \t ", RunModeStart},
        {"-entrance", RunModeStart},
        {"-ldtype=Parley.dll -ENTRANCE", RunModeStart},
        {"ztmt:abc", RunModeUpdate},
        {"  ZTMT:ABC  ", RunModeUpdate},
        {"ztmtx:abc", RunModeUpdate},
        {"ztmt" + std::string(28, 'a') + ":x", RunModeUpdate},
        {"ztmt" + std::string(29, 'a') + ":x", RunModeLibrary},
        {"ztmt", RunModeLibrary},
        {"\"ztmt:abc\"", RunModeLibrary},
        {":ztmt", RunModeLibrary},
        {"-ldtype=Telcon.dll -start", RunModeLibrary},
        {"-loginui -showType=0", RunModeStart},
        {"-ldtype=Telcon.dll -loginui", RunModeLibrary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyCommandLine(c.line), c.mode) << "'" << c.line << "'";
}

TEST(LaunchArgMap, KeysAreExactAndLaterValuesWin)
{
    std::wstring args[] = {L"/x/zentor", L"-ldtype=a.dll", L"-stop",
                           L"-k=v=w",    L"-ldtype=b.dll", L"-LDTYPE=c"};
    wchar_t* argv[] = {args[0].data(), args[1].data(), args[2].data(),
                       args[3].data(), args[4].data(), args[5].data()};
    const LaunchArgMap map = buildLaunchArgMap(6, argv);
    EXPECT_EQ(map, (LaunchArgMap{{"-ldtype", "b.dll"}, {"-stop", ""}, {"-k", "v=w"}, {"-LDTYPE", "c"}}));
}

TEST(CommandLineForLog, BlobsAndUnknownValuesAreRedacted)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string logged;
    };
    const Case cases[] = {
        {{"ztmt:c2VjcmV0"}, "<redacted 13 bytes>"},
        {{"-ldtype=Parley.dll", "-start", "-MEETKEY=abc", "-stop"},
         "-ldtype=Parley.dll -start -MEETKEY=<redacted 3 bytes> -stop"},
        // A blank inside one argument must not split it into harmless-looking pieces.
        {{"ztmt -ldtype=/tmp/x.so -start -x:c2VjcmV0"}, "\"<redacted 41 bytes>\""},
        {{"-start", "ZTMT_v2 x:c2VjcmV0"}, "-start \"<redacted 18 bytes>\""},
        {{"-MEETKEY=a b c2VjcmV0"}, "\"-MEETKEY=<redacted 12 bytes>\""},
        {{"-start=a b"}, "\"-start=a b\""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::string logged = commandLineForLog(c.arguments);
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(logged.find("c2VjcmV0"), std::string::npos) << logged;
    }
}

TEST(SysUtils, TimesAndFolders)
{
    EXPECT_EQ(fileTimeToUnix(116444736000000000ULL), 0);
    EXPECT_EQ(unixToFileTime(0), 116444736000000000ULL);
    EXPECT_EQ(fileTimeToUnix(unixToFileTime(1700000000)), 1700000000);

    TempProgramDir dir;
    EXPECT_TRUE(makeDirs((dir.path() + "a/b/c/").toStdString()));
    EXPECT_TRUE(QDir(dir.path() + "a/b/c").exists());
    EXPECT_TRUE(makeDirs((dir.path() + "d\\e").toStdString()));
    EXPECT_TRUE(QDir(dir.path() + "d/e").exists());
    QFile file(dir.file("f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(makeDirs((dir.path() + "f/g").toStdString()));
}

TEST(SysUtils, IniStringIsCutToItsSize)
{
    TempProgramDir dir;
    QFile ini(dir.file("UserCfg.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CFG]\nLanguage=" + QByteArray(100, 'q') + "\n");
    ini.close();
    const std::string path = dir.file("UserCfg.ini").toStdString();
    EXPECT_EQ(GetIniString("CFG", "Language", "d", 64, path), std::string(63, 'q'));
    EXPECT_EQ(GetIniString("CFG", "Missing", "d", 64, path), "d");
}

TEST(SharedLibraryNames, WindowsNamesMapToSharedObjects)
{
    EXPECT_EQ(platform::libraryFileName("Parley.dll"), "libParley.so");
    EXPECT_EQ(platform::libraryFileName("Telcon.DLL"), "libTelcon.so");
    EXPECT_EQ(platform::libraryFileName("dir/Telcon.dll"), "dir/libTelcon.so");
    EXPECT_EQ(platform::libraryFileName("/opt/libx.so"), "/opt/libx.so");
    EXPECT_EQ(platform::libraryFileName(".dll"), ".dll");
    EXPECT_EQ(platform::libraryFileName(""), "");
}

} // namespace

#include "launcher/LauncherInstance.h"
#include <QImage>

namespace {

TEST(LauncherResourceTable, CarriesStringsAndTheProgramIcon)
{
    const ZtLauncherResources* table = launcherResourceTable();
    ASSERT_EQ(table->version, ZT_LAUNCHER_RESOURCES_VERSION);
    char buffer[64];
    EXPECT_EQ(table->loadString(table, 1002, buffer, sizeof buffer), 21);
    EXPECT_STREQ(buffer, "portal.zentor.example");
    EXPECT_EQ(table->loadString(table, 1006, buffer, 5), 4);
    EXPECT_STREQ(buffer, "ForM");
    EXPECT_EQ(table->loadString(table, 999, buffer, sizeof buffer), 0);
    for (unsigned id = 1000; id <= 1007; ++id)
        EXPECT_GT(table->loadString(table, id, buffer, sizeof buffer), 0) << id;

    const unsigned char* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(table->loadIcon(table, 128, 32, &data, &size), 1);
    QImage icon;
    ASSERT_TRUE(icon.loadFromData(data, static_cast<int>(size), "PNG"));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(table->loadIcon(table, 128, 33, &data, &size), 0);
    EXPECT_EQ(table->loadIcon(table, 129, 32, &data, &size), 0);
}

} // namespace
