#include "launcher/CmdParamList.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/update/FingerFile.h"
#include "launcher/update/UpdateState.h"
#include "launcher/update/ZTUpdateIni.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

void writeDescriptionFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

class DescriptionTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path().toStdString() + "/";
        CCmdParamList::instance().clear();
        CCmdParamList::instance().load("-MEETTYPE=Meet;Other\n");
        clearUpdateVariables();
        setUpdateVariable("%ZTMEETDIR%", base);
        setUpdateVariable("%OEMID%", "Oem");
        setUpdateVariable("%MEETTYPE%", "Meet");
        SetNoUpdateFiles("");
    }

    std::string names(const std::vector<SFingerItem*>& items)
    {
        std::string text;
        for (const SFingerItem* item : items)
            text += item->name + ",";
        return text;
    }

    QTemporaryDir dir;
    std::string base;
};

} // namespace

TEST(JobFields, SplitTable)
{
    struct Case {
        std::string value;
        std::vector<std::string> fields;
    } cases[] = {
        {"dlfl;a;1", {"dlfl", "a", "1"}},
        {"dlfl;a;", {"dlfl", "a"}},      // a trailing ';' adds no field
        {"dlfl;;b", {"dlfl", "", "b"}},  // an empty field between two is present
        {" sub ; Sec ", {"sub", "Sec"}}, // trimmed
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitJobFields(c.value), c.fields) << c.value;
}

TEST(JobFields, HostileNamesAreRefused)
{
    // Strings, not pointers: one name holds a NUL byte that must reach the check.
    const std::string refused[] = {
        "",
        ".",
        "..",
        "../x",
        "a/../../x",
        "a/./b",
        "./a",
        "/etc/passwd",
        "//host/share",
        "\\\\host\\share",
        "C:\\Windows\\x",
        "c:x",
        "a\\..\\..\\b",
        "..\\x",
        "a//b",
        "a/",
        "/",
        "a/b/..",
        "..\\..\\etc",
        "a\tb",
        "a\nb",
        "a\rb",
        std::string("a\0b", 3),
        " a",
        "a ",
        "a/ b",
        "\x7f",
        "dir/.",
        "x/../y",
        "...//",
        "a:b",
        "\\",
        "\\a",
    };
    for (const std::string& name : refused)
        EXPECT_FALSE(isSafeRelativeName(name)) << name;
    std::string normalized;
    for (const char* name : {"a", "bin\\tool", "lib/x.so.1", "...", "a..b", "dir/sub/file.ini"}) {
        EXPECT_TRUE(isSafeRelativeName(name, &normalized)) << name;
        EXPECT_EQ(normalized.find('\\'), std::string::npos);
    }
}

TEST_F(DescriptionTest, SectionNamesAndUpdaterNames)
{
    struct Case {
        std::string ini;
        std::string section;
        std::string updater;
    } cases[] = {
        {"[VER]\nVer=1.0.0.1\n", "Meet;Other", "ZentorPrepair"},
        {"[VER]\nINIVer=1\n", "Meet;Other_V1", "ZentorPrepair"},
        {"[VER]\nINIVer=2\n", "Meet;Other_V2", "OemMeeting"},
        {"[VER]\nINIVer=3\n", "Meet;Other_V3", ""},
    };
    for (const Case& c : cases) {
        writeDescriptionFile(base + "UpdateInfo.ini", c.ini);
        CZTUpdateIni ini(base + "UpdateInfo.ini");
        EXPECT_EQ(GetUpdateSection(ini), c.section) << c.ini;
        EXPECT_EQ(GetUpdaterName(ini), c.updater) << c.ini;
    }
}

TEST_F(DescriptionTest, VariablesAreReplacedInEveryValue)
{
    writeDescriptionFile(
        base + "d.ini",
        "[S]\nStartCmd=%ZTMEETDIR%bin/start %MEETTYPE% %OEMID% %UNKNOWN%\nJob_1=sub;%MEETTYPE%\n");
    CZTUpdateIni ini(base + "d.ini");
    EXPECT_EQ(ini.GetString("S", "StartCmd", "", 512), base + "bin/start Meet Oem %UNKNOWN%");
    std::vector<std::pair<std::string, std::string>> pairs;
    ASSERT_TRUE(ini.GetSection("S", pairs));
    EXPECT_EQ(pairs.at(1).second, "sub;Meet");
    CIniFile plain(base + "d.ini");
    EXPECT_EQ(plain.GetString("s", "startcmd", "", 512), "%ZTMEETDIR%bin/start %MEETTYPE% %OEMID% %UNKNOWN%");
    EXPECT_TRUE(plain.GetSection("Absent", pairs));
    EXPECT_TRUE(pairs.empty());
    writeDescriptionFile(base + "bad.ini", "[S]\nJob_1=sub;x\nnoequals\n");
    EXPECT_FALSE(CIniFile(base + "bad.ini").GetSection("S", pairs));
    EXPECT_FALSE(CIniFile(base + "missing.ini").GetSection("S", pairs));
}

TEST_F(DescriptionTest, TreeItemsAndFailures)
{
    writeDescriptionFile(
        base + "UpdateInfo.ini",
        "[VER]\nVer=2.0.0.0\n"
        "[Meet]\n"
        "Job_1=dlfl;bin\\app;10;0;ZF7Z;bin/app.z;abc;MD5;0123456789abcdef0123456789abcdef\n"
        "Job_2=rmfl;old.txt\n"
        "Job_3=sub;Files\n"
        "Job_4=sub;Mod\n"
        "Job_5=ckfl;whatever\n"
        "Job_6=swch;var;%MEETTYPE%Extra\n"
        "Job_7=swch;ckfl;%ZTMEETDIR%UpdateInfo.ini;0:err;1:Present\n"
        "Other=ignored\n"
        "[Files]\nJob_1=dlfl;shared.dat;abc;0;;shared.dat;7;;0\n"
        "[Mod]\nSectionType=module\nJob_1=dlfl;SHARED.DAT;1;0;;shared.dat;1;;0\nJob_2=rmfl;gone.txt;::err\n"
        "[MeetExtra]\nJob_1=dlfl;extra;1;0;X;extra;1;IVER;v\n"
        "[Present]\nSectionType=module\nJob_1=sub;ignore\n"
        "[ignore]\nJob_1=dlfl;never;1;0;;never;1;;0\n");
    writeDescriptionFile(base + "old.txt", "x");
    writeDescriptionFile(base + "gone.txt", "x");
    CZTUpdateIni ini(base + "UpdateInfo.ini");
    CFingerFile finger;
    ASSERT_TRUE(finger.InitSection(&ini, "Meet"));
    EXPECT_EQ(names(finger.allItems()), "bin/app,old.txt,shared.dat,gone.txt,extra,");
    SFingerSection* root = finger.root();
    ASSERT_EQ(root->children.size(), 6u); // app, old.txt, shared.dat, Mod, extra, Present
    const auto* app = static_cast<const SFileItem*>(root->children[0]);
    EXPECT_EQ(app->zipType, ZipZf7z);
    EXPECT_EQ(app->transferSize, -1);
    EXPECT_EQ(app->checkType, CheckMd5);
    EXPECT_EQ(app->checkValue, "0123456789ABCDEF0123456789ABCDEF");
    const auto* shared = static_cast<const SFileItem*>(root->children[2]);
    EXPECT_EQ(shared->size, 0);
    EXPECT_EQ(shared->transferSize, 7);
    auto* mod = static_cast<SFingerSection*>(root->children[3]);
    EXPECT_EQ(mod->name, "Mod");
    EXPECT_EQ(mod->children[0], root->children[2]); // one object, listed in both sections
    EXPECT_EQ(static_cast<const SFingerDelItem*>(mod->children[1])->ignoreFailure, 0);
    EXPECT_EQ(static_cast<const SFingerDelItem*>(root->children[1])->ignoreFailure, 1);
    EXPECT_EQ(static_cast<const SFileItem*>(root->children[4])->zipType, ZipUnknown);
    EXPECT_EQ(static_cast<const SFileItem*>(root->children[4])->checkType, CheckIniVer);
    EXPECT_EQ(static_cast<SFingerSection*>(root->children[5])->name, "Present");
    // Items in place next to the description are sorted out.
    EXPECT_EQ(finger.notInPlace().size(), 5u);

    struct Case {
        const char* what;
        std::string jobs;
    } failing[] = {
        {"seven dlfl fields", "Job_1=dlfl;a;1;0;;a;1;\n"},
        {"unknown job", "Job_1=copy;a\n"},
        {"err section", "Job_1=sub;err\n"},
        {"switch word", "Job_1=swch;other;x\n"},
        {"switch case err", "Job_1=swch;ckfl;/nonexistent;0:err;1:ignore\n"},
        {"switch without path", "Job_1=swch;ckfl\n"},
        {"var without section", "Job_1=swch;var\n"},
        {"parent in a name", "Job_1=dlfl;../evil;1;0;;a;1;;0\n"},
        {"absolute remote name", "Job_1=dlfl;a;1;0;;/etc/passwd;1;;0\n"},
        {"drive form", "Job_1=rmfl;C:\\x\n"},
        {"empty delete name", "Job_1=rmfl;\n"},
        {"sections referring to each other", "Job_1=sub;Loop\n"},
    };
    for (const Case& c : failing) {
        writeDescriptionFile(base + "bad.ini",
                             "[Meet]\n" + c.jobs + "[Loop]\nSectionType=module\nJob_1=sub;Loop\n");
        CZTUpdateIni bad(base + "bad.ini");
        CFingerFile f;
        EXPECT_FALSE(f.InitSection(&bad, "Meet")) << c.what;
        EXPECT_EQ(f.root(), nullptr) << c.what;
        EXPECT_TRUE(f.allItems().empty()) << c.what;
    }
    CZTUpdateIni missing(base + "missing.ini");
    EXPECT_FALSE(finger.InitSection(&missing, "Meet"));
}

TEST_F(DescriptionTest, AnnouncedSizesAboveOneGibibyteRefuseTheDescription)
{
    const struct {
        const char* size;
        const char* transfer;
        bool ok;
    } cases[] = {
        {"1073741824", "1073741824", true},   {"-1", "", true},
        {"1073741825", "1", false},           {"1", "2147483648", false},
        {"99999999999999999999", "1", false}, {"1", "99999999999999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + "/" + c.transfer);
        writeFile(base + "sized.ini", std::string("[Meet]\nJob_1=dlfl;big.bin;") + c.size + ";0;;big.bin;" +
                                          c.transfer + ";;0\n");
        CZTUpdateIni ini(base + "sized.ini");
        CFingerFile finger;
        EXPECT_EQ(finger.InitSection(&ini, "Meet"), c.ok);
        EXPECT_EQ(finger.oversizedItem(), c.ok ? "" : "big.bin");
    }
    int size = 0;
    EXPECT_TRUE(parseAnnouncedSize("1073741824", size));
    EXPECT_EQ(size, 1073741824);
    EXPECT_FALSE(parseAnnouncedSize("1073741825", size));
}

TEST_F(DescriptionTest, FilesInPlace)
{
    writeDescriptionFile(base + "same", "0123456789");
    writeDescriptionFile(base + "stale", "0123456789");
    writeDescriptionFile(base + "short", "01234");
    writeDescriptionFile(base + "version.ini", "[VER]\nVer=AbC\n");
    writeDescriptionFile(base + "target", "0123456789");
    ASSERT_EQ(::symlink((base + "target").c_str(), (base + "link").c_str()), 0);
    std::string md5;
    ASSERT_TRUE(FileMd5Text(base + "same", md5));
    struct utimbuf times {
        1600000000, 1600000000
    };
    ::utime((base + "same").c_str(), &times);
    ::utime((base + "stale").c_str(), &times);
    const long long versionSize = 14;

    auto item = [](const std::string& name, int size, int time, int check, const std::string& value) {
        SFileItem i(ItemDownload, name);
        i.size = size;
        i.fileTime = time;
        i.checkType = check;
        i.checkValue = value;
        return i;
    };
    struct Case {
        const char* what;
        SFileItem item;
        bool inPlace;
    } cases[] = {
        {"size and time agree", item("same", 10, 1600000000, CheckMd5, "WRONG"), true},
        {"time differs, digest agrees", item("stale", 10, 1700000000, CheckMd5, md5), true},
        {"time differs, digest differs", item("same", 10, 1700000001, CheckMd5, "00"), false},
        {"size differs", item("short", 10, 0, CheckNone, ""), false},
        {"missing", item("missing", 1, 0, CheckNone, ""), false},
        {"a link where a file belongs", item("link", 10, 0, CheckNone, ""), false},
        {"ELF files carry no version", item("same", 10, 1, CheckVer, "1.0.0.0"), false},
        {"INI version, exact", item("version.ini", static_cast<int>(versionSize), 1, CheckIniVer, "ABC"),
         false},
        {"INI version", item("version.ini", static_cast<int>(versionSize), 1, CheckIniVer, "AbC"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFingerFile::IsFileUpToDate(base, c.item), c.inPlace) << c.what;
    struct stat st {};
    ASSERT_EQ(::stat((base + "stale").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1700000000); // in place by digest: given the item's time

    SetNoUpdateFiles("keep.dll;");
    EXPECT_EQ(GetNoUpdateFiles(), "keep.dll;");
    EXPECT_TRUE(CFingerFile::IsFileUpToDate(base, item("keep.dll", 5, 0, CheckNone, "")));
    EXPECT_TRUE(CFingerFile::IsFileUpToDate(base, item("p.dll", 5, 0, CheckNone, ""))); // substring test
}

TEST_F(DescriptionTest, StateFiles)
{
    const std::string path = GetStateFilePath(base, 0);
    EXPECT_EQ(path, base + "UpdateVer/Update.State");
    EXPECT_EQ(GetStateFilePath(base, 1), base + "UpdateModule/Update.State");
    ::mkdir((base + "UpdateVer").c_str(), 0755);
    struct Case {
        const char* stored;
        int read;
    } cases[] = {{"0", 0}, {"2", 2}, {"3", 3}, {"7", 4}, {"-1", 4}, {"abc", 0}, {"", 0}, {"99999999999", 4}};
    for (const Case& c : cases) {
        writeDescriptionFile(path, std::string("[Meet]\nState=") + c.stored + "\n[Other]\nState=2\n");
        EXPECT_EQ(GetState(path, "Meet"), c.read) << c.stored;
    }
    EXPECT_EQ(GetState(path, "Absent"), 0);
    ASSERT_TRUE(SetState(path, "meet", 3));
    EXPECT_EQ(GetState(path, "Meet"), 3);
    ASSERT_TRUE(DeleteStateSection(path, "Meet"));
    EXPECT_EQ(GetState(path, "Meet"), 0);
    EXPECT_EQ(GetState(path, "Other"), 2);
    EXPECT_FALSE(SetState(base + "nofolder/x/Update.State", "Meet", 2));

    EXPECT_EQ(GetInstalledVersion(base, "Meet"), "");
    ASSERT_TRUE(SetInstalledVersion(base, "Meet", "2.0.0.1"));
    EXPECT_EQ(GetInstalledVersion(base, "meet"), "2.0.0.1");
}
