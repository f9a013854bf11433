#include "platform/MeetParamText.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Entries = QList<std::pair<QByteArray, QByteArray>>;

QByteArray blobOf(const QByteArray& text)
{
    return "ztmt:" + text.toBase64();
}

struct Read {
    bool decoded = false;
    QByteArray prefix;
    bool linesOk = false;
    Entries entries;
};

Read readBlob(const QByteArray& blob)
{
    Read r;
    QByteArray text;
    r.decoded = decodeMeetParamText(blob, r.prefix, text);
    r.linesOk = readMeetParamLines(text, [&r](const QByteArray& key, const QByteArray& value) {
        r.entries.append({key, value});
    });
    return r;
}

} // namespace

// The launcher and the meeting run read every text through these two functions: what
// one accepts, the other does.
TEST(MeetParamText, ReadTable)
{
    const QByteArray body = QByteArray("-MEET=12;key\n-DOMAIN=3\n").toBase64();
    QByteArray damaged = blobOf("-A=1\n-B=2\n-CCC=3\n");
    damaged[5 + 16] = '*'; // the fifth group: "-A=1\n-B=2\n-C" was decoded before it
    QByteArray damagedFirst = blobOf("-A=1\n");
    damagedFirst[5] = '!';
    struct Case {
        const char* name;
        QByteArray blob;
        bool decoded;
        QByteArray prefix;
        bool linesOk;
        Entries entries;
    };
    const Case cases[] = {
        {"plain", "ztmt:" + body, true, "ztmt:", true, {{"-MEET", "12;key"}, {"-DOMAIN", "3"}}},
        {"prefix in capitals with a tail",
         "ZtMt v2_x:" + body,
         true,
         "ZtMt v2_x:",
         true,
         {{"-MEET", "12;key"}, {"-DOMAIN", "3"}}},
        {"colon after three letters", "ztm:" + body, false, "", true, {}},
        {"wrong tag", "zmtt:" + body, false, "", true, {}},
        {"no colon", "ztmt" + body, false, "", true, {}},
        {"empty body", "ztmt:", false, "ztmt:", true, {}},
        {"blank lines skipped", blobOf("-A=1\n\n-B=2\n\n"), true, "ztmt:", true, {{"-A", "1"}, {"-B", "2"}}},
        {"empty values kept", blobOf("-A=\n-B=2"), true, "ztmt:", true, {{"-A", ""}, {"-B", "2"}}},
        {"value ends at a second =", blobOf("-A=x=y;z\n"), true, "ztmt:", true, {{"-A", "x"}}},
        {"carriage returns are data",
         blobOf("-A=1\r\n-B=2\r\n"),
         true,
         "ztmt:",
         true,
         {{"-A", "1\r"}, {"-B", "2\r"}}},
        {"a blank line of CRLF has no =",
         blobOf("-A=1\r\n\r\n-B=2\r\n"),
         true,
         "ztmt:",
         false,
         {{"-A", "1\r"}}},
        {"line break after the blob", "ztmt:" + body + "\n", false, "ztmt:", true, {}},
        {"CRLF after the blob", "ztmt:" + body + "\r\n", false, "ztmt:", true, {}},
        {"length not a multiple of four", "ztmt:" + body.chopped(1), false, "ztmt:", true, {}},
        {"damaged group keeps the text before it", damaged, true, "ztmt:", false, {{"-A", "1"}, {"-B", "2"}}},
        {"damaged first group", damagedFirst, false, "ztmt:", true, {}},
        {"not a dash first", blobOf("MEET=1\n"), false, "ztmt:", true, {}},
        {"zero byte ends the text",
         blobOf(QByteArray("-A=1\n\0-B=2\n", 11)),
         true,
         "ztmt:",
         true,
         {{"-A", "1"}}},
        {"zero byte first", blobOf(QByteArray("\0-A=1\n", 6)), false, "ztmt:", true, {}},
        {"line without = stops", blobOf("-A=1\n-B\n-C=3\n"), true, "ztmt:", false, {{"-A", "1"}}},
        {"the same key twice: both lines handed on",
         blobOf("-A=1\n-A=2\n"),
         true,
         "ztmt:",
         true,
         {{"-A", "1"}, {"-A", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = readBlob(c.blob);
        EXPECT_EQ(r.decoded, c.decoded);
        EXPECT_EQ(r.prefix, c.prefix);
        EXPECT_EQ(r.linesOk, c.linesOk);
        EXPECT_EQ(r.entries, c.entries);
    }
}

// Every length of text round-trips, whatever its padding, up to the size of the
// largest "meetinfo" the meeting run reads.
TEST(MeetParamText, SizesRoundTrip)
{
    QByteArray big;
    for (int i = 0; big.size() < 1024 * 1024; ++i)
        big += "-K" + QByteArray::number(i) + "=" + QByteArray(i % 7, 'v') + "\n";
    for (const QByteArray& text : {QByteArray("-"), QByteArray("-A"), QByteArray("-A="), QByteArray("-A=1"),
                                   QByteArray("-A=12"), big}) {
        SCOPED_TRACE(text.size());
        QByteArray prefix;
        QByteArray back;
        ASSERT_TRUE(decodeMeetParamText(encodeMeetParamText("ztmt:", text), prefix, back));
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(encodeMeetParamText("ztmt:", ""), "ztmt:");
    int lines = 0;
    EXPECT_TRUE(readMeetParamLines(big, [&lines](const QByteArray&, const QByteArray&) { ++lines; }));
    EXPECT_EQ(big.count('\n'), lines);
}
