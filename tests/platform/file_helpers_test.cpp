/*
 * Exercises the file helpers on real files in a temporary program folder: path texts, the folders
 * taken from the environment, deletion, private modes, zlib compression, ini access and the
 * registry paths served from a settings file. Most tests build a small tree or file with the
 * fixture's write(), call one helper and look at the disk afterwards. Tests that redirect the
 * data, config or home folder change environment variables of the whole process, so they save the
 * old value first and put it back.
 */
#include "platform/DataDir.h"
#include "platform/FileHelpers.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

class FileHelpersTest : public ProgramDirTest {
  protected:
    QString file(const char* name) const { return programDir.file(name); }
    // Some helpers take a path in the file system's byte encoding and others take a QString; this
    // converts for the first kind and for the system calls.
    static QByteArray local(const QString& path) { return QFile::encodeName(path); }

    // A failed open leaves only this function, not the calling test. The data is flushed and the
    // file closed when f goes out of scope, so it can be read as soon as this returns.
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray read(const QString& path)
    {
        QByteArray data;
        EXPECT_TRUE(readFileAll(path, data));
        return data;
    }
};

// Text that compresses (repeating) with a random tail that does not.
QByteArray sampleData(int bytes)
{
    QByteArray data;
    // Whole 20-byte texts are added until half the size is reached, so small sizes can come out
    // longer: for 5 the result is 20 bytes with no random tail, while for 1000 it is 25 texts and
    // 500 random bytes.
    while (data.size() < bytes / 2)
        data += "settings store line;";
    while (data.size() < bytes)
        data += static_cast<char>(QRandomGenerator::global()->generate());
    return data;
}

TEST(PathTexts, ConvertAsSpecified)
{
    struct Case {
        QString in;
        QString backslashes;
        QString trimmed;
        bool removed;
        QString separated;
    };
    // Both kinds of slash count as a trailing separator, and only one is removed: "//" leaves "/".
    // An empty path gains a slash like one without a separator.
    const Case cases[] = {
        {"a/b/c/", "a\\b\\c\\", "a/b/c", true, "a/b/c/"},
        {"a\\b\\", "a\\b\\", "a\\b", true, "a\\b\\"},
        {"a/b", "a\\b", "a/b", false, "a/b/"},
        {"", "", "", false, "/"},
        {"//", "\\\\", "/", true, "//"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // The helpers edit the text in place, so each starts from a fresh copy of the input.
        QString s = c.in;
        toBackslashes(s);
        EXPECT_EQ(s, c.backslashes);
        s = c.in;
        EXPECT_EQ(removeTrailingSlash(s), c.removed);
        EXPECT_EQ(s, c.trimmed);
        s = c.in;
        addPathSeparator(s);
        EXPECT_EQ(s, c.separated);
    }
}

TEST(PathTexts, FileNamesAndDrives)
{
    EXPECT_EQ(toValidFileName("a:b*c?d"), "a_b_c?d");
    // Eight of the nine characters are replaced one for one; the question mark stays.
    EXPECT_EQ(toValidFileName("\\/:*\"<>|?"), "________?");
    EXPECT_EQ(toValidFileName("plain name.txt"), "plain name.txt");

    // The drive is what stands before the first colon, however long: "ab:c:d" gives "ab:\".
    // Nothing before the colon, or no colon, gives an empty text.
    const std::pair<QString, QString> drives[] = {
        {"D:\\Records\\a.mp4", "D:\\"}, {"records/a.mp4", ""}, {":abc", ""}, {"", ""}, {"ab:c:d", "ab:\\"}};
    for (const auto& [path, drive] : drives)
        EXPECT_EQ(getDriveOfPath(path), drive) << path.toStdString();
}

TEST_F(FileHelpersTest, FoldersFollowTheEnvironment)
{
    EXPECT_EQ(getExeDir(), programDir.path());

    // A variable that was not set reads as empty and is put back as empty, which the XDG rules
    // treat as not set.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (programDir.path() + "data").toUtf8());
    EXPECT_EQ(getAppDataDir(), programDir.path() + "data/Zentor/");
    // XDG paths have to be absolute; a relative one is passed over in favour of the default below
    // the home folder.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(getAppDataDir(), qEnvironmentVariable("HOME") + "/.local/share/Zentor/");
    // Two functions work out the same folder and must agree, or parts of the program would look in
    // different places.
    EXPECT_EQ(getAppDataDir().toStdString(), platform::zentorDataDir());
    qputenv("XDG_DATA_HOME", oldData);

    // Without a documents folder the dialogs start in the home folder.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    // Moved together with HOME because the desktop's user-dirs.dirs file, which can name another
    // documents folder, is kept in the config folder.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    EXPECT_EQ(getDocumentsDir(), home.path() + "/");
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(getDocumentsDir(), home.path() + "/Documents/");
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // The lookup must still give a folder text with its closing slash under the restored
    // environment.
    EXPECT_TRUE(getDocumentsDir().endsWith('/'));
}

TEST_F(FileHelpersTest, DeletesFilesAndTrees)
{
    // The second argument decides whether a missing file is a failure: with false it passes, with
    // true it does not.
    EXPECT_TRUE(deleteFile(local(file("missing")), false));
    EXPECT_FALSE(deleteFile(local(file("missing")), true));

    write(file("ro"), "x");
    chmod(local(file("ro")), 0444);
    EXPECT_TRUE(clearReadOnly(local(file("ro"))));
    struct stat st {};
    ASSERT_EQ(stat(local(file("ro")), &st), 0);
    // Only the owner's write bit is added: 0444 becomes 0644, not 0666.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    chmod(local(file("ro")), 0444);
    EXPECT_TRUE(fileExists(local(file("ro"))));
    EXPECT_TRUE(deleteFile(local(file("ro")), true));
    EXPECT_FALSE(fileExists(local(file("ro"))));

    // A tree with a read-only file and a link to a folder outside it: the link goes,
    // what it points to stays.
    QDir(programDir.path()).mkpath("tree/sub/deeper");
    QDir(programDir.path()).mkpath("outside");
    write(file("outside/keep"), "k");
    write(file("tree/a"), "a");
    write(file("tree/sub/b"), "b");
    write(file("tree/sub/deeper/c"), "c");
    chmod(local(file("tree/sub/b")), 0400);
    ASSERT_EQ(symlink(local(file("outside")), local(file("tree/link"))), 0);

    EXPECT_TRUE(deleteDirContents(local(file("tree/"))));
    // Hidden and System are asked for as well, so that dot files and links that lead nowhere would
    // be seen if they were left behind.
    EXPECT_TRUE(
        QDir(file("tree")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_TRUE(QFile::exists(file("outside/keep")));
    EXPECT_TRUE(removeDirectory(local(file("tree/"))));
    EXPECT_FALSE(QFile::exists(file("tree")));

    // A folder that is not there counts as emptied, but cannot be removed.
    EXPECT_TRUE(deleteDirContents(local(file("not-there/"))));
    EXPECT_FALSE(removeDirectory(local(file("not-there/"))));
}

TEST_F(FileHelpersTest, DeleteDirContentsGoesOnAfterAFailure)
{
    QDir(programDir.path()).mkpath("tree/locked");
    write(file("tree/locked/x"), "x");
    write(file("tree/a"), "a");
    write(file("tree/z"), "z");
    // With mode 0500 the folder can be listed and entered, but no entry in it can be deleted, so x
    // makes the call fail.
    chmod(local(file("tree/locked")), 0500);
    if (access(local(file("tree/locked/x")), W_OK) == 0 && geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    // The result is false for the whole call, yet the files beside the locked folder must be gone.
    EXPECT_FALSE(deleteDirContents(local(file("tree/"))));
    EXPECT_FALSE(QFile::exists(file("tree/a")));
    EXPECT_FALSE(QFile::exists(file("tree/z")));
    // Gives the write permission back, so that the temporary tree can be deleted afterwards.
    chmod(local(file("tree/locked")), 0700);
}

TEST_F(FileHelpersTest, ClearTmpDirEmptiesBothFoldersAndKeepsThem)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Redirects the second of the two folders, Tmp below the data folder, into the test's own
    // tree; the first one is Tmp beside the program. Without this the user's real files would be
    // cleared.
    qputenv("XDG_DATA_HOME", (programDir.path() + "data").toUtf8());
    QDir(programDir.path()).mkpath("Tmp/sub");
    QDir(programDir.path()).mkpath("data/Zentor/Tmp");
    write(file("Tmp/sub/a"), "a");
    write(file("Tmp/b"), "b");
    write(file("data/Zentor/Tmp/c"), "c");
    clearTmpDir();
    qputenv("XDG_DATA_HOME", oldData);
    EXPECT_TRUE(QDir(file("Tmp")).isEmpty());
    EXPECT_TRUE(QDir(file("data/Zentor/Tmp")).isEmpty());
}

TEST_F(FileHelpersTest, ClearTmpDirLeavesFoldersThatARunningProgramHolds)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (programDir.path() + "data").toUtf8());
    // Three kinds of subfolder are set up: Prt with a lock file that is held, Ended with one that
    // nobody holds, and Share with none.
    QDir(programDir.path()).mkpath("data/Zentor/Tmp/Prt/{1-2}");
    QDir(programDir.path()).mkpath("data/Zentor/Tmp/Ended");
    QDir(programDir.path()).mkpath("Tmp/Share");
    write(file("data/Zentor/Tmp/Prt/.pagemill.lock"), "");
    write(file("data/Zentor/Tmp/Prt/{1-2}_3.jpg"), "page");
    write(file("data/Zentor/Tmp/Prt/{1-2}/x"), "x");
    write(file("data/Zentor/Tmp/Ended/.pagemill.lock"), "");
    write(file("data/Zentor/Tmp/Ended/{5-6}_1.jpg"), "left by an ended program");
    write(file("Tmp/Share/a"), "a");
    write(file("Tmp/imTemp.txt"), "chat");
    // Held as a converting program holds its folder (another descriptor is as good as
    // another process: flock locks belong to the open file).
    const int held = ::open(local(file("data/Zentor/Tmp/Prt/.pagemill.lock")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A shared lock is enough to keep any other open of the file from getting an exclusive one. It
    // has to be held until clearTmpDir() has returned.
    ASSERT_EQ(flock(held, LOCK_SH), 0);
    clearTmpDir();
    ::close(held);
    qputenv("XDG_DATA_HOME", oldData);
    // Everything below the held folder survives, the nested subfolder included.
    EXPECT_EQ(read(file("data/Zentor/Tmp/Prt/{1-2}_3.jpg")), "page");
    EXPECT_EQ(read(file("data/Zentor/Tmp/Prt/{1-2}/x")), "x");
    // Nobody holds this one: emptied, its lock file kept for the next holder.
    EXPECT_FALSE(QFile::exists(file("data/Zentor/Tmp/Ended/{5-6}_1.jpg")));
    EXPECT_TRUE(QFile::exists(file("data/Zentor/Tmp/Ended/.pagemill.lock")));
    // Share has no lock file to keep, so the folder itself goes too, as does the loose file.
    EXPECT_TRUE(QDir(file("Tmp")).isEmpty());
}

TEST_F(FileHelpersTest, PrivateFoldersAndTheFilesWrittenIntoThem)
{
    // lstat() reports on a link itself and not on its target. The mask takes in the set-id and
    // sticky bits, and -1 stands for a path that is not there.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // Made with its parents, or an open folder closed.
    const QString folder = file("a/b/tmp");
    ASSERT_TRUE(makePrivateDir(folder + "/"));
    EXPECT_EQ(mode(folder), 0700);
    // An existing folder that others may read has to be closed again: 0755 becomes 0700.
    ASSERT_EQ(::chmod(local(folder).constData(), 0755), 0);
    EXPECT_TRUE(makePrivateDir(folder));
    EXPECT_EQ(mode(folder), 0700);
    write(file("plain"), "x");
    EXPECT_FALSE(makePrivateDir(file("plain"))) << "a file is no folder";
    ASSERT_EQ(::symlink(local(folder).constData(), local(file("link")).constData()), 0);
    EXPECT_FALSE(makePrivateDir(file("link"))) << "a link is no folder of ours";

    // A file written into the private folder loses what others had; one elsewhere keeps it.
    const QString inside = folder + "/picture.png";
    const QString outside = file("open/picture.png");
    ASSERT_TRUE(QDir().mkpath(file("open")));
    ASSERT_EQ(::chmod(local(file("open")).constData(), 0755), 0);
    // The call succeeds for both files, but only the one whose folder is 0700 has its mode
    // changed, from 0644 to 0600.
    for (const QString& path : {inside, outside}) {
        write(path, "png");
        ASSERT_EQ(::chmod(local(path).constData(), 0644), 0);
        EXPECT_TRUE(keepPrivateInFolder(path));
    }
    EXPECT_EQ(mode(inside), 0600);
    EXPECT_EQ(mode(outside), 0644) << "a file in an open folder keeps its mode";
    // Unlike keepPrivateInFolder(), this does not depend on the folder the file lies in.
    EXPECT_TRUE(makePrivateFile(outside));
    EXPECT_EQ(mode(outside), 0600);
    EXPECT_FALSE(makePrivateFile(file("missing")));
    EXPECT_FALSE(makePrivateFile(file("link")));
}

TEST_F(FileHelpersTest, ReadFileAll)
{
    QByteArray data = "old";
    EXPECT_FALSE(readFileAll(file("missing"), data));
    // The length is given because the data holds a zero byte, at which a plain literal would end.
    // The line break must also come back as two bytes.
    write(file("bin"), QByteArray("a\0b\r\n", 5));
    EXPECT_TRUE(readFileAll(file("bin"), data));
    EXPECT_EQ(data, QByteArray("a\0b\r\n", 5));
}

TEST(Zlib, BufferRoundTripAndErrors)
{
    // Includes 0, since an empty input must still pack to a stream that unpacks.
    for (int bytes : {0, 1, 1000, 100000, 8 * 1024 * 1024}) {
        SCOPED_TRACE(bytes);
        QByteArray data = sampleData(bytes);
        // Incompressible input above a few MiB still fits.
        if (bytes > 1000000)
            for (char& c : data)
                c = static_cast<char>(QRandomGenerator::global()->generate());
        QByteArray packed;
        ASSERT_EQ(zlibCompress(data, packed, Z_DEFAULT_COMPRESSION), Z_OK);
        QByteArray unpacked(data.size(), '\0');
        // Goes in as the room available and comes back as the number of bytes written.
        uLongf size = static_cast<uLongf>(data.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size,
                             reinterpret_cast<const Bytef*>(packed.constData()),
                             static_cast<uLong>(packed.size())),
                  Z_OK);
        EXPECT_EQ(unpacked, data);
    }
    QByteArray out = "stale";
    // zlib knows the levels -1 to 9, so 42 is refused, and the old content of the output must not
    // pass for a result.
    EXPECT_EQ(zlibCompress("abc", out, 42), Z_STREAM_ERROR);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(FileHelpersTest, FileRoundTrip)
{
    // Sizes around the 2 MiB work buffer.
    for (int bytes : {0, 5, 2 * 1024 * 1024, 2 * 1024 * 1024 + 1, 5 * 1024 * 1024}) {
        SCOPED_TRACE(bytes);
        const QByteArray data = sampleData(bytes);
        write(file("src"), data);
        ASSERT_EQ(compressFile(file("src"), file("packed"), 6), 0);
        const QByteArray packed = read(file("packed"));
        // The smallest zlib stream has a header of two bytes, an empty block of two and a checksum
        // of four.
        EXPECT_GE(packed.size(), 8); // an empty file still gives a whole stream
        ASSERT_EQ(uncompressFile(file("packed"), file("back")), 0);
        EXPECT_EQ(read(file("back")), data);
    }
}

TEST_F(FileHelpersTest, FileErrorCodes)
{
    write(file("src"), "data");
    // One thing is wrong in each call, so each code can be tied to its cause: the source, the
    // destination or the level.
    EXPECT_EQ(compressFile(file("missing"), file("dst"), 6), kCompressOpenSourceFailed);
    EXPECT_EQ(compressFile(file("src"), file("no/such/dst"), 6), kCompressOpenDestFailed);
    EXPECT_EQ(compressFile(file("src"), file("dst"), 42), kCompressFailed);

    // The source is no valid stream either, but the destination is opened first and so decides the
    // code.
    EXPECT_EQ(uncompressFile(file("src"), file("no/such/dst")), kUncompressOpenDestFailed);
    // The destination is created before the missing source is noticed.
    EXPECT_EQ(uncompressFile(file("missing"), file("made")), kUncompressOpenSourceFailed);
    EXPECT_TRUE(QFile::exists(file("made")));

    EXPECT_EQ(uncompressFile(file("src"), file("out")), kUncompressDataError);
    // The destination exists after the failure and is empty, since the very first bytes could not
    // be unpacked.
    EXPECT_EQ(read(file("out")), QByteArray());

    write(file("empty"), "");
    // An empty file is not the packed form of an empty file, which has a header and a checksum.
    EXPECT_EQ(uncompressFile(file("empty"), file("out")), kUncompressDataError);
}

TEST_F(FileHelpersTest, TruncatedStreamKeepsWhatWasProduced)
{
    const QByteArray data = sampleData(200000);
    write(file("src"), data);
    ASSERT_EQ(compressFile(file("src"), file("packed"), 6), 0);
    // Half of the stream: decoding starts normally and runs out of input before the end mark and
    // the checksum.
    write(file("cut"), read(file("packed")).left(read(file("packed")).size() / 2));
    EXPECT_EQ(uncompressFile(file("cut"), file("out")), kUncompressDataError);
    const QByteArray produced = read(file("out"));
    EXPECT_GT(produced.size(), 0);
    // Whatever reached the output must be a true beginning of the source.
    EXPECT_TRUE(data.startsWith(produced));

    // Damaged bytes inside the stream are reported the same way.
    QByteArray damaged = read(file("packed"));
    // Lies well inside the stream, as the 100000 random bytes of the source hardly shrink.
    for (int i = 100; i < 200; ++i)
        damaged[i] = static_cast<char>(0xFF);
    write(file("damaged"), damaged);
    EXPECT_EQ(uncompressFile(file("damaged"), file("out")), kUncompressDataError);
}

TEST_F(FileHelpersTest, IniHelpers)
{
    // The first equals sign splits a line, so "b==2" gives "=2". Lines without a key ("=3") or
    // without an equals sign ("plain") are left out. The section is found whatever its case, but a
    // and A stay two keys in the map.
    write(file("cfg.ini"), "[Voice]\na=1\nb==2\n=3\nplain\n a = x;y \nA=later\n[Other]\nc=4\n");
    std::map<std::string, std::string> map{{"stale", "x"}};
    ASSERT_TRUE(readIniSection(file("cfg.ini"), "voice", map));
    const std::map<std::string, std::string> expected{{"a", "1"}, {"b", "=2"}, {"A", "later"}};
    // " a = x;y " is the key "a" again: a later duplicate wins.
    std::map<std::string, std::string> withDuplicate = expected;
    withDuplicate["a"] = "x;y";
    EXPECT_EQ(map, withDuplicate);

    // A section that is not there is an empty result and not an error; only a missing file is.
    EXPECT_TRUE(readIniSection(file("cfg.ini"), "Empty", map));
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(readIniSection(file("missing.ini"), "Voice", map));

    QString value = "old";
    readIniString("OTHER", "C", value, file("cfg.ini"));
    EXPECT_EQ(value, "4");
    // For a missing key the value is emptied, so the caller does not keep its old text.
    readIniString("Other", "none", value, file("cfg.ini"));
    EXPECT_EQ(value, "");

    ASSERT_TRUE(writeIniString("New", "name", QString::fromUtf8("Zoë"), file("new.ini")));
    readIniString("new", "NAME", value, file("new.ini"));
    EXPECT_EQ(value, QString::fromUtf8("Zoë"));
    ASSERT_TRUE(writeIniString("New", "long", QString(5000, 'v'), file("new.ini")));
    readIniString("New", "long", value, file("new.ini"));
    // A value comes back with at most 4095 characters; the write of 5000 still reports success.
    EXPECT_EQ(value.size(), 4095);

    EXPECT_EQ(getClientVersion(), "");
    // A program started without the updater still shows a version: its own.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(getShownVersion()).hasMatch())
        << getShownVersion().toStdString();
    // Once this file names a version, both functions take it from here.
    write(file("UpdateInfo.ini"), "[VER]\nVer=3.2.1.0\n");
    EXPECT_EQ(getClientVersion(), "3.2.1.0");
    EXPECT_EQ(getShownVersion(), "3.2.1.0");
}

TEST(Registry, ParsePath)
{
    struct Case {
        const char* path;
        bool ok;
        RegRoot root;
        const char* subKey;
        const char* valueName;
    };
    // The text before the first backslash is the root, the text after the last is the value name,
    // and the key lies between them. A closing backslash therefore gives an empty value name, and
    // two in a row give an empty key. With a single backslash there is no key part and the path is
    // refused. Root names must match exactly, including case.
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\ProcessorNameString", true,
         RegRoot::LocalMachine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString"},
        {"HKEY_CURRENT_USER\\Software\\Ver", true, RegRoot::CurrentUser, "Software", "Ver"},
        {"HKEY_DYN_DATA\\k\\", true, RegRoot::DynData, "k", ""},
        {"HKEY_PERFORMANCE_NLSTEXT\\\\v", true, RegRoot::PerformanceNlsText, "", "v"},
        {"HKEY_CURRENT_USER\\Ver", false, {}, "", ""},
        {"HKEY_CURRENT_USER", false, {}, "", ""},
        {"hkey_current_user\\Software\\Ver", false, {}, "", ""},
        {"HKCU\\Software\\Ver", false, {}, "", ""},
        {"", false, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The start values occur nowhere in the table, so an output that the parser forgets to set
        // is noticed.
        RegRoot root = RegRoot::ClassesRoot;
        QString subKey = "unchanged";
        QString valueName = "unchanged";
        ASSERT_EQ(parseRegPath(c.path, root, subKey, valueName), c.ok);
        if (c.ok) {
            EXPECT_EQ(root, c.root);
            EXPECT_EQ(subKey, c.subKey);
            EXPECT_EQ(valueName, c.valueName);
        }
    }
}

TEST_F(FileHelpersTest, RegistryValuesComeFromTheSettingsFile)
{
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (programDir.path() + "config").toUtf8());
    EXPECT_EQ(registryFilePath(), programDir.path() + "config/zentor/registry.ini");
    QDir(programDir.path()).mkpath("config/zentor");
    // A section is named by root and key together. The values cover a plain number, a hexadecimal
    // one, one followed by letters and one that is too large; @ is the key's default value.
    write(registryFilePath(), "[HKEY_CURRENT_USER\\Software\\Zentor]\nName=Meeting room\nCount=42\nHex=0x1F\n"
                              "Bad=12ab\nBig=4294967296\n@=default\n");

    QString text;
    // Key and value names are matched without regard to case, unlike the root.
    EXPECT_EQ(readRegString("HKEY_CURRENT_USER\\software\\zentor\\name", text), kRegSuccess);
    EXPECT_EQ(text, "Meeting room");
    // An empty value name asks for the default value.
    EXPECT_EQ(readRegString("HKEY_CURRENT_USER\\Software\\Zentor\\", text), kRegSuccess);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(readRegString("HKEY_CURRENT_USER\\Software\\Zentor\\Missing", text), kRegNotFound);
    // The root is a valid one but has no such section, which is "not found"; the path in the next
    // check has no key part and is invalid.
    EXPECT_EQ(readRegString("HKEY_USERS\\Software\\Zentor\\Name", text), kRegNotFound);
    EXPECT_EQ(readRegString("HKEY_CURRENT_USER\\Name", text), kRegInvalidData);

    struct DwordCase {
        const char* name;
        long result;
        uint32_t value;
    };
    // 0x1F is 31, and 4294967296 is one more than 32 bits can hold. The 7 in the failing rows is
    // the value set before the call, which a failed read must leave alone.
    const DwordCase dwords[] = {
        {"Count", kRegSuccess, 42},  {"Hex", kRegSuccess, 31},     {"Bad", kRegInvalidData, 7},
        {"Big", kRegInvalidData, 7}, {"Name", kRegInvalidData, 7}, {"Missing", kRegNotFound, 7},
    };
    for (const DwordCase& c : dwords) {
        SCOPED_TRACE(c.name);
        uint32_t value = 7;
        EXPECT_EQ(readRegDword(QString("HKEY_CURRENT_USER\\Software\\Zentor\\") + c.name, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(readRegDword("HKEY_CURRENT_USER\\Software\\Zentor\\Count", nullptr), kRegInvalidParameter);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
