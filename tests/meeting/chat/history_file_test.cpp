// The chat history file at byte level: header checks and resets, the keep time, appends
// that cut the file behind them, long texts, removal of members' records, damaged
// records, and the HTML export with its picture folder.
#include "meeting/chat/IMHistoryFile.h"

#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>

namespace historyfile_test {

// The fixture's clock returns this value, so record ages are exact differences from it and do not
// depend on the day the tests run.
constexpr uint32_t kNow = 1700000000;
constexpr uint32_t kDay = 86400;

// The expected head of the file, 8 bytes: the version, then the meeting number, both
// little-endian. Tests compare whole files against it, so a change of layout shows up here first.
QByteArray header(int32_t version, int32_t meet)
{
    QByteArray b(8, 0);
    qToLittleEndian<int32_t>(version, b.data());
    qToLittleEndian<int32_t>(meet, b.data() + 4);
    return b;
}

// length: the head's length field when given, else the true one.
QByteArray record(int32_t index, int16_t sender, uint32_t time, const QByteArray& text, int length = INT_MIN)
{
    // A record is a 12-byte head (index 4, length 2, sender 2, time 4) followed by the text bytes
    // without a terminator.
    QByteArray b(12, 0);
    qToLittleEndian<int32_t>(index, b.data());
    // The length counts head and text, so "hi" gives 14. INT_MIN marks "not given", which leaves
    // small negative values such as -200 free for the damage cases. The field has 16 bits, so a
    // true length must stay within 32767.
    qToLittleEndian<int16_t>(int16_t(length == INT_MIN ? 12 + text.size() : length), b.data() + 4);
    qToLittleEndian<int16_t>(sender, b.data() + 6);
    qToLittleEndian<uint32_t>(time, b.data() + 8);
    return b + text;
}

// The helpers and the history under test must meet at the same file: the helpers use a path
// relative to the current directory, and the history is built without any path.
class HistoryFile : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        QDir().mkpath("Tmp");
        // The lambda reads the member on each call, so a test can move the time by assigning now,
        // without setting the clock again.
        history.setClock([this] { return now; });
    }
    static void writeFile(const QByteArray& bytes)
    {
        QFile f("Tmp/imTemp.txt");
        // An ASSERT needs a function returning void and leaves only this helper, not the calling
        // test. The QFile closes on return, so the bytes are written out before the test opens the
        // history.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray fileBytes()
    {
        QFile f("Tmp/imTemp.txt");
        // A missing file and an empty one both give an empty array; a comparison with a header
        // fails for either.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList texts()
    {
        QStringList out;
        for (int i = 0; i < history.msgCount(); ++i) {
            QString t;
            // EXPECT rather than ASSERT, because this function returns a value. The string is new
            // for each record, so a failed read cannot repeat the text before it.
            EXPECT_TRUE(history.readMsg(i, t));
            out << t;
        }
        return out;
    }

    uint32_t now = kNow;
    // Declared after now and therefore destroyed before it, so the clock lambda does not outlive
    // the value it reads.
    IMHistoryFile history;
};

TEST_F(HistoryFile, MissingFileIsCreatedWithHeaderAndRecordsAppendInOrder)
{
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(fileBytes(), header(3, 77));
    ASSERT_TRUE(history.writeMsg(5, 9, "hi"));
    ASSERT_TRUE(history.writeMsg(6, 2, QString::fromUtf8("\xc3\xa4 [x]")));
    // The length counts UTF-8 bytes, not characters: the second text has 5 characters but 6 bytes,
    // so its record takes 18. The file is 8 + 14 + 18 = 40 bytes.
    EXPECT_EQ(fileBytes(), header(3, 77) + record(5, 9, kNow, "hi") + record(6, 2, kNow, "\xc3\xa4 [x]"));
    EXPECT_EQ(texts(), QStringList({"hi", QString::fromUtf8("\xc3\xa4 [x]")}));
    EXPECT_EQ(history.lastMsgIndex(), 6);
    // findMsg turns a message index into a position counted from 0; an index above the last one
    // gives -1.
    EXPECT_EQ(history.findMsg(6), 1);
    EXPECT_EQ(history.findMsg(7), -1);
}

TEST_F(HistoryFile, ForeignOrDamagedFilesStartAfresh)
{
    const QByteArray good = record(1, 3, kNow, "kept");
    // Most cases carry an intact record beside the damage, to show that nothing is salvaged: one
    // bad head discards the whole file. A length of 4 is less than the head itself, and 300 claims
    // far more than the 15 bytes present. The five-byte case passes its size because the literal
    // contains zero bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"another meeting", header(3, 12) + good},
        {"another version", header(2, 77) + good},
        {"five bytes", QByteArray("\x03\0\0\0\x4d", 5)},
        {"torn head", header(3, 77) + good + QByteArray(5, 'x')},
        {"length below the head", header(3, 77) + record(2, 3, kNow, "", 4) + good},
        {"length past the end", header(3, 77) + record(2, 3, kNow, "abc", 300)},
        {"negative length", header(3, 77) + record(2, 3, kNow, "abc", -200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first makes openFile load the newly written bytes. On the first pass nothing is
        // open yet, so close must also cope with that.
        history.close();
        writeFile(c.bytes);
        ASSERT_TRUE(history.openFile(77, 10));
        EXPECT_EQ(history.msgCount(), 0);
        EXPECT_EQ(fileBytes(), header(3, 77));
    }
}

TEST_F(HistoryFile, KeepTimeDropsOldAndFutureRecordsAndCompactsFromTwo)
{
    // Exactly ten days is too old; a record from the future counts as expired.
    const QByteArray young = record(3, 1, kNow - 10 * kDay + 1, "young");
    // Its age is 864000 seconds, exactly the limit, while the young record is one second below it.
    const QByteArray old1 = record(1, 1, kNow - 10 * kDay, "old");
    const QByteArray future = record(2, 1, kNow + 60, "future");
    writeFile(header(3, 77) + old1 + future + young);
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(texts(), QStringList({"young"}));
    // Two expired records are enough for a rewrite: 58 bytes shrink to 25, and the young record
    // moves up to directly behind the header.
    EXPECT_EQ(fileBytes(), header(3, 77) + young);

    // One expired record stays in the file, unlisted.
    history.close();
    writeFile(header(3, 77) + young + old1);
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(texts(), QStringList({"young"}));
    // With a single expired record the file keeps its 8 + 17 + 15 = 40 bytes, so the list in
    // memory and the file's contents may differ after opening.
    EXPECT_EQ(fileBytes().size(), 8 + young.size() + old1.size());
}

// The history keeps a bounded number of records and bytes: the oldest go at opening and
// before an append that would pass a bound; a larger file was not written here.
TEST_F(HistoryFile, HistoryStaysWithinItsBoundsDroppingTheOldest)
{
    const int n = IMHistoryFile::kMaxRecords + 5;
    QByteArray bytes = header(3, 77);
    for (int i = 0; i < n; ++i)
        bytes += record(i, 1, kNow, "m");
    writeFile(bytes);
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(history.msgCount(), IMHistoryFile::kMaxRecords);
    // Record 0 is gone, yet the expected answer is position 0, where record 5 now stands, and not
    // -1.
    EXPECT_EQ(history.findMsg(0), 0);
    EXPECT_EQ(history.findMsg(6), 1) << "records 0 to 4 went";
    ASSERT_TRUE(history.writeMsg(n, 2, "newest"));
    // An append to a full history first cuts it to three quarters, not by one record, so the
    // appends that follow have room before the next cut.
    const int kept = IMHistoryFile::kMaxRecords * 3 / 4;
    EXPECT_EQ(history.msgCount(), kept + 1);
    EXPECT_EQ(history.lastMsgIndex(), n);
    // Each "m" record takes 13 bytes and "newest" takes 18. The exact size shows that the dropped
    // records left the file as well as the list.
    EXPECT_EQ(fileBytes().size(), 8 + kept * 13 + 18);
    history.close();
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(history.msgCount(), kept + 1);

    // Records of the longest text up to the byte bound, then one more.
    const QByteArray longText(IMHistoryFile::kMaxTextBytes, 'l');
    const int recordBytes = 12 + longText.size();
    // The division rounds down, so fit is the largest count whose records and header stay within
    // the byte bound. The check below needs fit to be no more than kMaxRecords, or the other bound
    // would act first.
    const int fit = int((IMHistoryFile::kMaxFileBytes - 8) / recordBytes);
    bytes = header(3, 77);
    for (int i = 0; i < fit; ++i)
        bytes += record(i, 1, kNow, longText);
    history.close();
    writeFile(bytes);
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(history.msgCount(), fit);
    ASSERT_TRUE(history.writeMsg(fit, 2, QString::fromLatin1(longText)));
    // The three quarters apply to bytes too, and here the new record is included in them.
    EXPECT_LE(fileBytes().size(), IMHistoryFile::kMaxFileBytes * 3 / 4);
    EXPECT_EQ(history.lastMsgIndex(), fit);

    history.close();
    // One record more puts the file itself above the byte bound. Opening then starts afresh,
    // unlike a surplus of records, which loses only its oldest.
    writeFile(bytes + record(fit, 1, kNow, longText));
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(history.msgCount(), 0);
    EXPECT_EQ(fileBytes(), header(3, 77));
}

TEST_F(HistoryFile, AppendOverAnUnlistedRecordCutsTheFileBehindIt)
{
    // A lone expired record stays in the file, 52 bytes long, but is not listed, so the next
    // append starts right behind the header. The new record covers 15 bytes; without a cut, 37
    // letters would remain, and the next opening would read two of them as a length of 28527, past
    // the end, and discard everything.
    const QByteArray longOld = record(1, 1, kNow - 20 * kDay, QByteArray(40, 'o'));
    writeFile(header(3, 77) + longOld);
    ASSERT_TRUE(history.openFile(77, 10));
    ASSERT_TRUE(history.writeMsg(2, 4, "new"));
    EXPECT_EQ(fileBytes(), header(3, 77) + record(2, 4, kNow, "new"));
    // The file stays parseable for the next opening.
    history.close();
    ASSERT_TRUE(history.openFile(77, 10));
    EXPECT_EQ(texts(), QStringList({"new"}));
}

TEST_F(HistoryFile, LongTextsAreCutAtACharacterAndNulEndsTheText)
{
    ASSERT_TRUE(history.openFile(77, 10));
    // Two letters, then two-byte characters: the limit falls inside one of them.
    const QString longText = "ab" + QString(20000, QChar(0x00E4));
    // The text is 2 + 20000 * 2 = 40002 bytes in UTF-8. writeMsg shortens it and still reports
    // success.
    ASSERT_TRUE(history.writeMsg(1, 1, longText));
    ASSERT_TRUE(history.writeMsg(2, 1, QString("before") + QChar(0) + "after"));
    const QStringList got = texts();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], longText.left(2 + (IMHistoryFile::kMaxTextBytes - 2) / 2));
    // Two letters plus two-byte characters always make an even size, so one byte below the limit
    // is right only while kMaxTextBytes is odd. Changing the constant to an even value needs
    // another text here.
    EXPECT_EQ(got[0].toUtf8().size(), IMHistoryFile::kMaxTextBytes - 1);
    EXPECT_EQ(got[1], "before");
    history.close();
    ASSERT_TRUE(history.openFile(77, 10));
    // Reopening walks the file by its length fields, so both records survive only if those fields
    // hold the shortened sizes.
    EXPECT_EQ(history.msgCount(), 2);
}

TEST_F(HistoryFile, RemovingMembersRewritesOnlyWhenTheySentSomething)
{
    ASSERT_TRUE(history.openFile(77, 10));
    history.writeMsg(1, 9, "nine-a");
    history.writeMsg(2, 4, "four");
    history.writeMsg(3, 9, "nine-b");
    history.writeMsg(4, 5, "five");
    const QByteArray before = fileBytes();
    // Nothing to remove counts as success, and the file keeps its bytes.
    EXPECT_TRUE(history.removeMsgOfTerms({7, 8}));
    EXPECT_EQ(fileBytes(), before);

    EXPECT_TRUE(history.removeMsgOfTerms({9}));
    EXPECT_EQ(texts(), QStringList({"four", "five"}));
    // The remaining records keep their order and their indexes 2 and 4; they are not renumbered.
    EXPECT_EQ(fileBytes(), header(3, 77) + record(2, 4, kNow, "four") + record(4, 5, kNow, "five"));
    // An append after the rewrite shows that the write position moved back with the shorter file.
    history.writeMsg(5, 9, "after");
    EXPECT_EQ(texts(), QStringList({"four", "five", "after"}));
}

TEST_F(HistoryFile, ClosedFileRefusesWithoutEffect)
{
    QString text = "untouched";
    EXPECT_FALSE(history.writeMsg(1, 1, "x"));
    EXPECT_FALSE(history.readMsg(0, text));
    EXPECT_EQ(text, "untouched");
    // Neither constructing the history nor a refused write creates the file; that is left to
    // openFile.
    EXPECT_FALSE(QFile::exists("Tmp/imTemp.txt"));
}

TEST_F(HistoryFile, ExportWritesOnePageAndCopiesOnlyChatPictures)
{
    ASSERT_TRUE(history.openFile(77, 10));
    QImage(4, 4, QImage::Format_RGB32).save("Tmp/pic.jpg");
    QDir().mkpath("elsewhere");
    QFile secret("elsewhere/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    const QString tmpUrl = QUrl::fromLocalFile(QDir::current().absoluteFilePath("Tmp/pic.jpg")).toString();
    const QString outsideUrl =
        QUrl::fromLocalFile(QDir::current().absoluteFilePath("elsewhere/secret.txt")).toString();
    // The same picture appears twice, so both links must be rewritten although one copy is enough.
    history.writeMsg(1, 2, QString("<p>a<img src=\"%1\"/><img src=\"%1\"/></p>").arg(tmpUrl));
    history.writeMsg(2, 3, QString("<img src=\"%1\"/>b").arg(outsideUrl));

    const QString page = QDir::current().absoluteFilePath("out/Chat Log.html");
    ASSERT_TRUE(history.saveAsHtml(page));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // The picture folder sits beside the page and takes its name without the extension.
    const QString picDir = QDir::current().absoluteFilePath("out/Chat Log") + "/";
    EXPECT_TRUE(html.startsWith(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"><html "
        "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>IM_HISTORY</title></head><body>"));
    EXPECT_TRUE(html.endsWith("</body></html>"));
    EXPECT_EQ(html.count(QString("<img src=\"%1pic.jpg\"/>").arg(picDir)), 2);
    // The link to the outside file is rewritten like the others, but the file is not copied, so
    // the page does not reveal its original path.
    EXPECT_TRUE(html.contains(QString("<img src=\"%1secret.txt\"/>b").arg(picDir)));
    EXPECT_TRUE(QFile::exists(picDir + "pic.jpg"));
    EXPECT_FALSE(QFile::exists(picDir + "secret.txt"));
    EXPECT_EQ(QDir("out").entryList(QDir::Files), QStringList({"Chat Log.html"}));
}

TEST_F(HistoryFile, ExportOfAnEmptyHistoryMakesTheFolderToo)
{
    ASSERT_TRUE(history.openFile(77, 10));
    ASSERT_TRUE(history.saveAsHtml("x/Chat.page.html"));
    // The folder name ends at the first dot, not the last: "Chat.page.html" gives "Chat".
    EXPECT_TRUE(QDir("x/Chat").exists());
    QFile f("x/Chat.page.html");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("<head><title>IM_HISTORY</title></head><body></body></html>"));
}

} // namespace historyfile_test
