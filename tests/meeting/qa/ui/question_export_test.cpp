// The question export: the exact bytes of a small table (summary, heading, rows in id
// order, a deleted question counted and listed), members' markup escaped, UTF-8, and an
// earlier file replaced whole.
#include "QaUiFixture.h"

#include "meeting/qa/ansExport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qauitest;

namespace {

// Loads two types and two questions through the module's slots, exports them over a file that
// already exists, and compares what is on disk with a byte string written out by hand. The file is
// read raw, so a changed blank, tag or encoding fails the test. A file that cannot be opened reads
// as "(missing)", which shows up in the comparison instead of passing for an empty export.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST_F(QaUi, ExportWritesTheTableEscaped)
{
    // Times print as local clock time, so 200 becomes 00:03:20 only in UTC; tzset() makes the C
    // library take up the changed variable.
    qputenv("TZ", "UTC");
    tzset();
    qa.slot_getQuesTypeFinished({{"k1", "Pr<i>ce", false}, {"k2", "Old", true}});
    // Id 2 stands before id 1 on purpose: the rows are expected as 1, 2, so list order alone would
    // fail.
    C::QuesList list{question(2, C::QS_DELETED, kOther, "gone"),
                     question(1, C::QS_PUBLISHED, kMe, "<script>x()</script> & 'y'\n\xc3\xa9", "ok", 200)};
    // k2 is a deleted type, yet its name "Old" is still expected in the row of the question that
    // uses it.
    list[0].ask.typeID = "k2";
    list[1].ask.typeID = "k1";
    qa.slot_getQuesListFinished(list);
    QTemporaryDir dir;
    const QString path = dir.path() + "/q.html";
    {
        // The inner scope closes the file, and so flushes it, before the export opens the same
        // path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes are more than the export writes, so a file that was not truncated would end
        // in leftover z's.
        old.write(QByteArray(5000, 'z'));
    }
    ASSERT_TRUE(ansExport::exportToHtml(path, ansExport::Sources{&qa, &members}));
    const QByteArray cell = "<td align=center valign=middle>";
    const QByteArray head = "<td align=center valign=middle><font size=4> ";
    const QByteArray expected =
        "<HTML><HEAD><meta charset=\"utf-8\"></HEAD><BODY>"
        "<span style=\" font-family:'\xe5\xae\x8b\xe4\xbd\x93'; color:#000000;\">"
        "The sum of not replyed questions: 1<br/>The sum of replyed questions: 1<br/>"
        "The sum of published questions: 1<br/>The sum of all questions: 2<br/></span>"
        "<TABLE cellspacing=0 cellpadding=10 COLS=8 border=1><tr><td colspan=8  align=center valign=middle>"
        "<font size=8 color=red>Question export</td></tr><tr><td align=center valign=middle><font size=4 > "
        "Type </td>" +
        head + "Ask person </td>" + head + "Ask time </td>" + head + "Ask content </td>" + head +
        "Deal person </td>" + head + "Deal time </td>" + head + "State </td>" + head +
        "Reply content </td></tr>" + "<tr>" + cell + "Pr&lt;i&gt;ce</td>" + cell + "Bob</td>" + cell +
        "00:01:40</td>" + cell + "&lt;script&gt;x()&lt;/script&gt; &amp; &#39;y&#39;\n\xc3\xa9</td>" + cell +
        "Ann &lt;i&gt;host&lt;/i&gt;</td>" + cell +
        "00:03:20</td><td align=center valign=middle >Published</td>" + cell + "ok</td></tr>" + "<tr>" +
        cell + "Old</td>" + cell + "Ann &lt;i&gt;host&lt;/i&gt;</td>" + cell + "00:01:40</td>" + cell +
        "gone</td>" + cell + "Ann &lt;i&gt;host&lt;/i&gt;</td>" + cell +
        "00:00:00</td><td align=center valign=middle >Deleted</td>" + cell + "</td></tr>" +
        "</TABLE></BODY></HTML>";
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());
    qunsetenv("TZ");
    tzset();
    // A folder that is not there: nothing written, the result says so.
    EXPECT_FALSE(ansExport::exportToHtml(dir.path() + "/none/q.html", ansExport::Sources{&qa, &members}));
}

} // namespace
