#include "external/logging/ztlog.h"
#include "meeting/core/settings/MeetInfoFile.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class MeetInfoFileTest : public ProgramDirTest {
  protected:
    LogCapture log{programDir.path()};

    void writeFile(const QByteArray& content)
    {
        QFile file(programDir.file(kMeetInfoFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray readFile() const
    {
        QFile file(programDir.file(kMeetInfoFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The log lines written so far, from the level on ("ERR [Main] ...").
    std::vector<std::string> logBodies() const
    {
        std::vector<std::string> bodies;
        for (const QString& text : log.lines()) {
            const std::string line = text.toStdString();
            const auto at = line.find(" ERR ");
            bodies.push_back(at == std::string::npos ? line : line.substr(at + 1));
        }
        return bodies;
    }
};

QByteArray blobOf(const QByteArray& text)
{
    return encodeMeetParamText("ztmt:", text);
}

} // namespace

TEST_F(MeetInfoFileTest, ReadFailuresAreLogged)
{
    struct Case {
        bool createFile;
        QByteArray content;
        const char* logLine;
        QByteArray entriesText; // what the list holds afterwards
    };
    const Case cases[] = {
        {false, "", "ERR [Main] open meeting info fialed! err:2", ""},
        {true, "", "ERR [Main] meeting info size<=0", ""},
        {true, "ztm:" + blobOf("-MEET=1\n").mid(5), "ERR [Main] decode cmdline err!", ""},
        {true, blobOf("-MEET=1\n") + "\n", "ERR [Main] decode cmdline err!", ""},
        {true, blobOf("-MEET=1;s3cret\n-DOMAIN\n"), "ERR [Main] meeting info fromat err!",
         "-MEET=1;s3cret\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        QFile::remove(programDir.file(kMeetInfoFileName));
        if (c.createFile)
            writeFile(c.content);
        const size_t before = logBodies().size();
        MeetParamList list;
        QByteArray prefix;
        EXPECT_FALSE(readMeetInfoFile(programDir.path(), list, prefix));
        const std::vector<std::string> lines = logBodies();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), c.logLine);
        EXPECT_EQ(list.toText(kMeetParamAllClasses), c.entriesText);
        if (c.createFile) {
            EXPECT_EQ(readFile(), c.content); // left as it was
        }
    }
    for (const std::string& line : logBodies())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(MeetInfoFileTest, OversizedOrEndlessFileIsRefused)
{
    // A link to an endless device, and a file just past the limit (a well-formed blob
    // followed by padding).
    const QString path = programDir.file(kMeetInfoFileName);
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"/dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"big file", [&] { writeFile(blobOf("-MEET=1\n") + QByteArray(kMaxMeetInfoBytes, 'A')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        c.make();
        MeetParamList list;
        QByteArray prefix;
        QString failure;
        EXPECT_FALSE(readMeetInfoFile(programDir.path(), list, prefix, &failure));
        EXPECT_EQ(logBodies().back(), "ERR [Main] meeting info too large! (more than 1048576 bytes)");
        EXPECT_TRUE(failure.contains("too large")) << failure.toStdString();
        EXPECT_TRUE(list.isEmpty());
    }
    // Exactly at the limit is still read.
    QFile::remove(path);
    const QByteArray blob = blobOf("-MEET=1\n");
    writeFile(blob + QByteArray(kMaxMeetInfoBytes - blob.size(), 'A'));
    MeetParamList list;
    QByteArray prefix;
    readMeetInfoFile(programDir.path(), list, prefix);
    EXPECT_NE(logBodies().back(), "ERR [Main] meeting info too large! (more than 1048576 bytes)");
}

TEST_F(MeetInfoFileTest, ReadsGoodFileAndKeepsIt)
{
    const QByteArray content = encodeMeetParamText("ZtMt v2:", "-MEET=1001;key\n-DOMAIN=3\n");
    writeFile(content);
    MeetParamList list;
    QByteArray prefix;
    ASSERT_TRUE(readMeetInfoFile(programDir.path(), list, prefix));
    EXPECT_EQ(prefix, "ZtMt v2:");
    EXPECT_EQ(list.getIntValue("-DOMAIN"), 3);
    EXPECT_EQ(list.toText(MeetParamClassRun), "-MEET=1001;key\n");
    EXPECT_EQ(readFile(), content);
    EXPECT_TRUE(logBodies().empty());
}

TEST_F(MeetInfoFileTest, WrittenFileHoldsRunAndLauncherClassesOnly)
{
    MeetParamList list;
    list.setValue("-MEET", "1001;s3cret;OEM");
    list.setValue("-UPTP", "2");
    list.setValue("-DOMAIN", "7");
    list.setValue("-ACNT", "5;2;alice;616c696365");
    list.setValue("-SLIC", "x");
    list.setValue("-ACSSVR", "1:10.0.0.1:7000");
    list.setValue("-DIR", "/tmp/zt");
    list.setValue("-MTDMP", "1");
    list.setValue("-WEBSVR", "http://127.0.0.1:8080");
    list.setValue("-TUNNEL", "0");

    ASSERT_TRUE(writeMeetInfoFile(programDir.path(), list, QByteArray()));

    struct stat info {};
    ASSERT_EQ(::stat(programDir.file(kMeetInfoFileName).toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(programDir.file("meetinfo.tmp")));

    MeetParamList back;
    QByteArray prefix;
    ASSERT_TRUE(readMeetInfoFile(programDir.path(), back, prefix));
    EXPECT_EQ(prefix, kDefaultMeetParamPrefix);

    MeetParamList expected;
    for (const MeetParamEntry& e : list.entries()) {
        if (e.keyClass != MeetParamClassLocal)
            expected.setValue(e.key, e.value);
    }
    EXPECT_EQ(back, expected);
    for (const MeetParamEntry& e : back.entries())
        EXPECT_NE(e.keyClass, MeetParamClassLocal) << e.key.toStdString();

    // A second write replaces the file and keeps the given prefix.
    list.setValue("-MEET", "1002;other");
    ASSERT_TRUE(writeMeetInfoFile(programDir.path(), list, "ZTMT:"));
    QByteArray text;
    ASSERT_TRUE(decodeMeetParamText(readFile(), prefix, text));
    EXPECT_EQ(prefix, "ZTMT:");
    EXPECT_TRUE(text.startsWith("-MEET=1002;other\n"));
}

TEST_F(MeetInfoFileTest, WriteIntoMissingFolderFails)
{
    MeetParamList list;
    list.setValue("-MEET", "1;s3cret");
    EXPECT_FALSE(writeMeetInfoFile(programDir.file("missing/"), list, "ztmt:"));
    const std::vector<std::string> lines = logBodies();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back(), "ERR [Main] write meeting info failed! err:2");
}
