/*
 * Covers reading and writing ini files with the rules of the Windows profile functions, and a
 * second writer that rewrites a whole file in place. Tests lay down raw bytes or write through the
 * class, then compare the values read back with the exact text on disk, because both what is found
 * and what is left untouched matter. File modes, leftover files and inode numbers are checked as
 * well. The last test lets several processes write to one file at the same time.
 */
#include "platform/IniFile.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class IniFileTest : public ProgramDirTest {
  protected:
    std::string path(const char* name = "test.ini") const { return programDir.file(name).toStdString(); }

    void writeRaw(const std::string& text, const char* name = "test.ini") const
    {
        // Binary, so that the line ends reach the disk as given. The stream is a temporary and is
        // closed at the end of the statement.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::string readRaw(const char* name = "test.ini") const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Permission bits only; a file that is not there gives 0.
    static mode_t modeOf(const std::string& file)
    {
        struct stat st {};
        stat(file.c_str(), &st);
        return st.st_mode & 0777;
    }
};

// Each line stands for one rule: a doubled equals sign, an empty key, blanks around key and value,
// semicolons inside a value, a repeated key, a line without an equals sign, and the same key in
// two sections.
const char* const kSample = "; leading comment\r\n"
                            "[Sec]\r\n"
                            "a=1\r\n"
                            "b==2\r\n"
                            "=3\r\n"
                            "  spaced key  =  spaced value  \r\n"
                            "semi=x;y ; z\r\n"
                            "dup=first\r\n"
                            "dup=second\r\n"
                            "noequals\r\n"
                            "UPPER=up\r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "a=other\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected; // nullptr: absent
};

TEST_F(IniFileTest, ReadsWithProfileSemantics)
{
    writeRaw(kSample);
    platform::IniFile ini(path());
    // Of two equal keys the first one counts, and a semicolon does not start a comment inside a
    // value. A line without an equals sign has no value to find.
    const ReadCase cases[] = {
        {"Sec", "a", "1"},
        {"SEC", "A", "1"},
        {"sec", "b", "=2"},
        {"Sec", "spaced key", "spaced value"},
        {"Sec", "semi", "x;y ; z"},
        {"Sec", "dup", "first"},
        {"Sec", "upper", "up"},
        {"Other", "a", "other"},
        {"Sec", "noequals", nullptr},
        {"Sec", "missing", nullptr},
        {"Missing", "a", nullptr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const auto value = ini.value(c.section, c.key);
        if (c.expected) {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.expected);
        } else {
            EXPECT_FALSE(value.has_value());
        }
    }
}

TEST_F(IniFileTest, BufferCutsValueAndDefaultApplies)
{
    writeRaw("[S]\nk=abcdefghij\nlong=" + std::string(3000, 'x') + "\n");
    platform::IniFile ini(path());
    char buffer[2048];
    struct Case {
        const char* key;
        const char* def;
        size_t size;
        std::string expected;
    };
    // The size includes the closing zero: 5 leaves room for "abcd", 11 just fits all ten letters,
    // and 1 holds nothing but the zero. A null default acts like an empty one.
    const Case cases[] = {
        {"k", "", 5, "abcd"},        {"k", "", 1, ""},
        {"k", "", 11, "abcdefghij"}, {"absent", "dflt", 64, "dflt"},
        {"absent", nullptr, 64, ""}, {"long", "", 2048, std::string(2047, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The returned length does not count the closing zero.
        const size_t n = ini.readString("S", c.key, c.def, buffer, c.size);
        EXPECT_EQ(n, c.expected.size());
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    // A file that does not exist behaves like one without the key: the default "d" is copied and
    // its length 1 returned.
    EXPECT_EQ(platform::IniFile(path("absent.ini")).readString("S", "k", "d", buffer, sizeof buffer), 1u);
}

TEST_F(IniFileTest, SectionTextAsWindowsReturnsIt)
{
    writeRaw(kSample);
    platform::IniFile ini(path());
    // The raw listing keeps lines that value() does not find, such as "=3" and "noequals", and
    // both dup lines. Blanks around the names and values are gone, and the empty line is dropped.
    const std::vector<std::string> expected = {
        "a=1",        "b==2",     "=3",      "spaced key=spaced value", "semi=x;y ; z", "dup=first",
        "dup=second", "noequals", "UPPER=up"};
    EXPECT_EQ(ini.sectionLines("sec"), expected);
    EXPECT_TRUE(ini.sectionLines("nothing").empty());

    char buffer[256];
    const size_t n = ini.readSection("Other", buffer, sizeof buffer);
    // Each line ends in a zero and one more closes the list. The count leaves out that last one:
    // seven letters and a zero make 8, so n + 1 covers all 9 bytes.
    EXPECT_EQ(std::string(buffer, n + 1), std::string("a=other\0\0", 9));

    char small[6];
    // Two of the six bytes are reserved for the closing zeros, so four letters fit and 4 is
    // returned.
    EXPECT_EQ(ini.readSection("Other", small, sizeof small), 4u);
    EXPECT_EQ(std::string(small, 6), std::string("a=ot\0\0", 6));

    EXPECT_EQ(ini.readSection("nothing", buffer, sizeof buffer), 0u);
    // Even an empty list is closed by two zeros, so a caller who walks it stops at once.
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

TEST_F(IniFileTest, WritingCreatesFileAndSectionPrivately)
{
    platform::IniFile ini(path());
    ASSERT_TRUE(ini.writeString("CFG", "meetKey", "s3cr;et"));
    // A file made by the class can be read and written by its owner only, and must stay so after
    // later writes.
    EXPECT_EQ(modeOf(path()), 0600u);
    ASSERT_TRUE(ini.writeString("CFG", "other", "2"));
    ASSERT_TRUE(ini.writeString("15", "meetTime", "100"));
    EXPECT_EQ(readRaw(), "[CFG]\nmeetKey=s3cr;et\nother=2\n[15]\nmeetTime=100\n");
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"CFG", "15"}));
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(IniFileTest, ExistingFileKeepsItsModeAndUntouchedLines)
{
    // Starts with CR LF line ends and a mode of 0644, both of which later writes have to respect.
    writeRaw(kSample);
    chmod(path().c_str(), 0644);
    platform::IniFile ini(path());

    ASSERT_TRUE(ini.writeString("sec", "a", "changed"));
    ASSERT_TRUE(ini.writeString("SEC", "new", "n"));
    ASSERT_TRUE(ini.writeString("sec", "DUP", "third"));
    EXPECT_EQ(modeOf(path()), 0644u);

    EXPECT_EQ(ini.value("Sec", "a"), "changed");
    // The write changed the first of the two dup lines, which is the one that a read finds.
    EXPECT_EQ(ini.value("Sec", "dup"), "third");
    EXPECT_EQ(ini.value("Sec", "new"), "n");
    const std::string raw = readRaw();
    // Only the changed line loses its carriage return; its neighbours stay byte for byte as they
    // were.
    EXPECT_NE(raw.find("; leading comment\r\n[Sec]\r\na=changed\nb==2\r\n"), std::string::npos);
    // A new key lands after the section's last line, before the blank separator.
    EXPECT_NE(raw.find("UPPER=up\r\nnew=n\n\r\n[Other]"), std::string::npos);
    // The key is written once, in the case it already had.
    EXPECT_EQ(raw.find("DUP"), std::string::npos);
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    writeRaw("[A]\nx=1\ny=2\nX=3\n[B]\nx=4\n[a]\nz=5\n");
    platform::IniFile ini(path());

    // A null value deletes the key. Both x=1 and X=3 have to go, otherwise the lookup below would
    // find the second one.
    ASSERT_TRUE(ini.writeString("a", "x", nullptr));
    EXPECT_FALSE(ini.value("A", "x").has_value());
    EXPECT_EQ(ini.value("A", "y"), "2");
    EXPECT_EQ(ini.value("B", "x"), "4");

    // Takes [A] and the later [a] together, since section names are compared without case.
    ASSERT_TRUE(ini.deleteSection("A"));
    EXPECT_EQ(readRaw(), "[B]\nx=4\n");
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"B"});

    // Deleting what is not there neither fails nor creates a file.
    EXPECT_TRUE(ini.deleteSection("none"));
    EXPECT_TRUE(ini.deleteKey("B", "none"));
    platform::IniFile absent(path("absent.ini"));
    EXPECT_TRUE(absent.deleteKey("S", "k"));
    EXPECT_FALSE(QFile::exists(programDir.file("absent.ini")));
}

TEST_F(IniFileTest, RefusesTextThatWouldForgeLines)
{
    platform::IniFile ini(path());
    // A value is cut at its first line break and the write still succeeds; names that would break
    // the format are refused instead.
    ASSERT_TRUE(ini.writeString("S", "k", "first\n[CFG]\nmeetKey=forged"));
    EXPECT_EQ(ini.value("S", "k"), "first");
    EXPECT_TRUE(ini.sectionNames() == std::vector<std::string>{"S"});

    EXPECT_FALSE(ini.writeString("S", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("S", "[T]", "1"));
    // Blanks around a key are dropped, which would leave a line that begins with a bracket.
    EXPECT_FALSE(ini.writeString("S", " [x", "1"));
    EXPECT_FALSE(ini.writeString("S]x", "a", "1"));
    EXPECT_FALSE(ini.writeString("S\nT", "a", "1"));
    EXPECT_FALSE(ini.writeString("S", "", "1"));
    // The file is made when needed, but not the folders above it.
    EXPECT_FALSE(platform::IniFile(path("no/such/dir.ini")).writeString("S", "k", "v"));
}

TEST_F(IniFileTest, NamesWithBlanksAroundReadBackAsWritten)
{
    platform::IniFile ini(path());
    // Blanks are trimmed both when writing and when looking up, so the line in the file is k=v and
    // either spelling finds it.
    ASSERT_TRUE(ini.writeString(" S ", "  k\t", "v"));
    EXPECT_EQ(ini.value(" S ", "  k\t"), "v");
    EXPECT_EQ(ini.value("S", "k"), "v");
    EXPECT_EQ(ini.sectionLines(" S "), std::vector<std::string>{"k=v"});
}

TEST_F(IniFileTest, KeyLikeASectionHeaderHidesNothing)
{
    platform::IniFile ini(path());
    ASSERT_TRUE(ini.writeString("S", "a", "1"));
    // The result is not looked at here: what counts is that no line starting with a bracket cuts
    // section S in two, which would hide b from the lookup.
    ini.writeString("S", "[x", "2");
    ASSERT_TRUE(ini.writeString("S", "b", "3"));
    EXPECT_EQ(ini.value("S", "b"), "3");
    EXPECT_TRUE(ini.sectionNames() == std::vector<std::string>{"S"});
}

TEST_F(IniFileTest, LeavesNoTemporaryFiles)
{
    platform::IniFile ini(path());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ini.writeString("S", ("k" + std::to_string(i)).c_str(), "v"));
    const QStringList names = QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden);
    // The lock file stays behind and is expected. Hidden files are listed too, so a temporary file
    // with a leading dot would be noticed.
    EXPECT_EQ(names, (QStringList{"test.ini", "test.ini.lock"}));
}

TEST_F(IniFileTest, RewrittenInPlaceReadsAsTheLastText)
{
    // Unlike IniFile, this class takes the whole content with each call, so a section that is not
    // passed is gone afterwards.
    platform::IniRewriteFile file(path());
    const auto section = [](const char* name, std::vector<std::pair<std::string, std::string>> entries) {
        return platform::IniSection{name, std::move(entries)};
    };
    ASSERT_TRUE(
        file.replaceAll({section("HEAD", {{"a", "1"}, {"b", "2"}}), section("BLKS", {{"blk0", "\"0,9\""}})}));
    struct stat first {};
    ::stat(path().c_str(), &first);
    // A shorter text: what the longer one left is blank, not a key.
    ASSERT_TRUE(file.replaceAll({section("HEAD", {{"a", "3"}})}));
    platform::IniFile ini(path());
    EXPECT_EQ(ini.value("HEAD", "a"), std::optional<std::string>("3"));
    EXPECT_EQ(ini.value("HEAD", "b"), std::nullopt);
    EXPECT_EQ(ini.value("BLKS", "blk0"), std::nullopt);
    struct stat second {};
    ::stat(path().c_str(), &second);
    // The same inode number means that the bytes were changed in the existing file and no new file
    // was renamed over it.
    EXPECT_EQ(first.st_ino, second.st_ino); // rewritten, not replaced
    EXPECT_EQ(modeOf(path()), 0600u);
    // No lock file beside it, in contrast to IniFile.
    EXPECT_EQ(QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});

    // Removed meanwhile: made again with the new text.
    ::unlink(path().c_str());
    ASSERT_TRUE(file.replaceAll({section("HEAD", {{"a", "4"}})}));
    EXPECT_EQ(ini.value("HEAD", "a"), std::optional<std::string>("4"));

    // Longer than a page: replaced whole, and rewritten in place again afterwards.
    std::vector<std::pair<std::string, std::string>> many;
    // Even the shortest entry, blk0="0,40960", has 13 characters, so 400 of them exceed a page of
    // 4096 bytes. The last one starts at 399 * 40960 = 16343040.
    for (int i = 0; i < 400; ++i)
        many.emplace_back("blk" + std::to_string(i), "\"" + std::to_string(i * 40960) + ",40960\"");
    ASSERT_TRUE(file.replaceAll({section("BLKS", many)}));
    EXPECT_EQ(ini.value("BLKS", "blk399"), std::optional<std::string>("\"16343040,40960\""));
    ASSERT_TRUE(file.replaceAll({section("HEAD", {{"a", "5"}})}));
    EXPECT_EQ(ini.value("HEAD", "a"), std::optional<std::string>("5"));
    EXPECT_EQ(ini.value("BLKS", "blk399"), std::nullopt);

    // Text the format cannot carry leaves the file as it was.
    EXPECT_FALSE(file.replaceAll({section("HEAD", {{"a", "6\n[X]"}})}));
    EXPECT_EQ(ini.value("HEAD", "a"), std::optional<std::string>("5"));
}

TEST_F(IniFileTest, ConcurrentProcessesLoseNoKeys)
{
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        // Each child writes 40 keys of its own, in turn to the sections Even and Odd. A writer
        // that worked from an outdated copy of the file would drop keys of the others.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            platform::IniFile ini(path());
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k) {
                const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
                // The write stands in front of the &&, so it is still carried out after an earlier
                // one has failed.
                ok = ini.writeString(k % 2 ? "Odd" : "Even", key.c_str(), key.c_str()) && ok;
            }
            // Ends the child here, without going on through the loop or running the exit handlers
            // of the test program.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // All children must have ended before the file is read below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    platform::IniFile ini(path());
    // 4 writers with 40 keys each make 160 lines, 80 in each section. Adding up the lines also
    // reveals a key that was written twice.
    EXPECT_EQ(ini.sectionLines("Even").size() + ini.sectionLines("Odd").size(),
              static_cast<size_t>(kWriters * kKeysEach));
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            EXPECT_EQ(ini.value(k % 2 ? "Odd" : "Even", key), key);
        }
    }
    EXPECT_EQ(ini.sectionNames().size(), 2u);
}

} // namespace
