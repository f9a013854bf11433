#include "meeting/core/settings/MeetParamList.h"

#include <QList>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using Entries = QList<std::pair<QByteArray, QByteArray>>;

Entries entriesOf(const MeetParamList& list)
{
    Entries out;
    for (const MeetParamEntry& e : list.entries())
        out.append({e.key, e.value});
    return out;
}

QByteArray base64(const QByteArray& text)
{
    return text.toBase64();
}

} // namespace

TEST(MeetParamKeyClassTest, ClassesOfKnownKeys)
{
    const std::pair<const char*, int> cases[] = {
        {"-SPVER", 2},  {"-DOMAIN", 2}, {"-UPDSVR", 2}, {"-ACSSVR", 2}, {"-PHONBK", 2}, {"-BZTYPE", 2},
        {"-TUNNEL", 2}, {"-UPTP", 4},   {"-SLIC", 4},   {"-DIR", 4},    {"-MTDMP", 4},  {"-MEET", 1},
        {"-ACNT", 1},   {"-LOGCFG", 1}, {"-WEBSVR", 1}, {"-domain", 1}, {"DOMAIN", 1},  {"", 1},
    };
    for (const auto& [key, keyClass] : cases)
        EXPECT_EQ(meetParamKeyClass(key), keyClass) << key;
}

TEST(MeetParamBlobTest, DecodeTable)
{
    const QByteArray body = base64("-MEET=12;key\n");
    struct Case {
        QByteArray blob;
        bool ok;
        QByteArray prefix;
        QByteArray text;
    };
    const Case cases[] = {
        {"ztmt:" + body, true, "ztmt:", "-MEET=12;key\n"},
        {"ZTMT:" + body, true, "ZTMT:", "-MEET=12;key\n"},
        {"zTmT:" + body, true, "zTmT:", "-MEET=12;key\n"},
        {"ztmt-launch 2:" + body, true, "ztmt-launch 2:", "-MEET=12;key\n"}, // kept in the prefix
        {"ztm:" + body, false, "", ""},                                      // colon after three letters
        {"zmtt:" + body, false, "", ""},
        {"ztmt" + body, false, "", ""}, // no colon at all
        {"", false, "", ""},
        {"ztmt:", false, "ztmt:", ""},
        {"ztmt:" + body + "\n", false, "ztmt:", ""}, // trailing line break: length not a multiple of 4
        {"ztmt:" + body.left(body.size() - 1), false, "ztmt:", ""},
        {"ztmt:" + base64("MEET=1\n"), false, "ztmt:", ""}, // must begin with a dash
        {"ztmt:" + base64(QByteArray("-A=1\n\0-B=2\n", 11)), true,
         "ztmt:", "-A=1\n"}, // zero byte ends the text
        {"ztmt:" + base64(QByteArray("\0-A=1\n", 6)), false, "ztmt:", ""},
        {"ztmt:" + body + ":" + body.left(3), true,
         "ztmt:", "-MEET=12;key\n"}, // a colon in the body is a damaged group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blob.toStdString());
        QByteArray prefix = "old";
        QByteArray text = "old";
        EXPECT_EQ(decodeMeetParamText(c.blob, prefix, text), c.ok);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(text, c.text);
    }
}

TEST(MeetParamBlobTest, DamagedGroupKeepsEarlierText)
{
    // 12 bytes per 16 characters: "-A=1\n-B=2\n-C=" is cut inside its line by the damage.
    const QByteArray text = "-A=1\n-B=2\n-CCC=3\n";
    QByteArray blob = encodeMeetParamText("ztmt:", text);
    blob[5 + 16] = '*'; // first character of the fifth group
    QByteArray prefix;
    QByteArray decoded;
    ASSERT_TRUE(decodeMeetParamText(blob, prefix, decoded));
    EXPECT_EQ(decoded, "-A=1\n-B=2\n-C");

    MeetParamList list;
    EXPECT_FALSE(list.fromText(decoded));
    EXPECT_EQ(entriesOf(list), (Entries{{"-A", "1"}, {"-B", "2"}}));
}

TEST(MeetParamBlobTest, EncodeKeepsPrefixAndCutsAtZero)
{
    EXPECT_EQ(encodeMeetParamText("ZtMt 7:", "-A=1\n"), "ZtMt 7:" + base64("-A=1\n"));
    EXPECT_EQ(encodeMeetParamText("ztmt:", QByteArray("-A=1\n\0-B=2\n", 11)), "ztmt:" + base64("-A=1\n"));
    EXPECT_EQ(encodeMeetParamText("", "-A=1\n"), base64("-A=1\n"));
}

TEST(MeetParamListTest, FromTextTable)
{
    struct Case {
        QByteArray text;
        bool ok;
        Entries entries;
    };
    const Case cases[] = {
        {"", true, {}},
        {"-A=1\n\n-B=2\n", true, {{"-A", "1"}, {"-B", "2"}}},     // empty line skipped
        {"-A=1=2\n", true, {{"-A", "1"}}},                        // value ends at a further "="
        {"-A=1\n-B\n-C=3\n", false, {{"-A", "1"}}},               // stops at the line without "="
        {"-A=1\n-B=2\n-A=3\n", true, {{"-A", "3"}, {"-B", "2"}}}, // first position kept
        {"-A=\n-B=2", true, {{"-A", ""}, {"-B", "2"}}},           // empty value, last line unended
        {"-a=1\n-A=2\n", true, {{"-a", "1"}, {"-A", "2"}}},       // case matters
        {"-A=1\r\n", true, {{"-A", "1\r"}}},                      // carriage returns are data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MeetParamList list;
        EXPECT_EQ(list.fromText(c.text), c.ok);
        EXPECT_EQ(entriesOf(list), c.entries);
    }
}

TEST(MeetParamListTest, ToTextHonoursClassMask)
{
    MeetParamList list;
    list.setValue("-DIR", "/opt/x");
    list.setValue("-MEET", "5;k");
    list.setValue("-DOMAIN", "3");
    const std::pair<int, QByteArray> cases[] = {
        {0, ""},
        {1, "-MEET=5;k\n"},
        {2, "-DOMAIN=3\n"},
        {3, "-MEET=5;k\n-DOMAIN=3\n"},
        {4, "-DIR=/opt/x\n"},
        {5, "-DIR=/opt/x\n-MEET=5;k\n"},
        {7, "-DIR=/opt/x\n-MEET=5;k\n-DOMAIN=3\n"},
        {kMeetParamAllClasses, "-DIR=/opt/x\n-MEET=5;k\n-DOMAIN=3\n"},
    };
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(list.toText(mask), text) << mask;
}

TEST(MeetParamListTest, ValuesAndNumbers)
{
    MeetParamList list;
    list.setIntValue("-DOMAIN", -42);
    list.setValue("-MEET", "12;key");
    list.setValue("-X", "");

    QByteArray value = "stale";
    EXPECT_TRUE(list.getValue("-DOMAIN", value));
    EXPECT_EQ(value, "-42");
    EXPECT_FALSE(list.getValue("-NONE", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(list.getValue("-X", value));

    EXPECT_EQ(list.getIntValue("-DOMAIN"), -42);
    EXPECT_EQ(list.getIntValue("-MEET"), 0);
    EXPECT_EQ(list.getIntValue("-NONE"), 0);
    EXPECT_EQ(list.getIntValue("-X"), 0);

    ASSERT_NE(list.find("-DOMAIN"), nullptr);
    EXPECT_EQ(list.find("-DOMAIN")->keyClass, MeetParamClassLauncher);
    EXPECT_EQ(list.find("-domain"), nullptr);
}

TEST(MeetParamListTest, EveryClassRoundTripsThroughBlob)
{
    MeetParamList list;
    list.setValue("-MEET", "1001;s3cret;OEM");
    list.setValue("-DOMAIN", "7");
    list.setValue("-DIR", "/tmp/zt");
    list.setValue("-ACNT", "5;2;alice;616c696365");
    list.setValue("-ACSSVR", "1:10.0.0.1:7000;2:host");
    list.setValue("-MTDMP", "1");
    list.setValue("-LOGCFG", "");

    const QByteArray blob = encodeMeetParamText("ZTMT:", list.toText(kMeetParamAllClasses));
    QByteArray prefix;
    QByteArray text;
    ASSERT_TRUE(decodeMeetParamText(blob, prefix, text));
    EXPECT_EQ(prefix, "ZTMT:");
    MeetParamList back;
    ASSERT_TRUE(back.fromText(text));
    EXPECT_EQ(back, list);
}

TEST(MeetParamListTest, ManyKeysKeepOrderAndLaterValues)
{
    // Large enough that a list searched from the front for every key takes minutes.
    constexpr int kKeys = 160000;
    QByteArray text;
    for (int i = 0; i < kKeys; ++i)
        text += "-K" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    text += "-K7=again\n";
    MeetParamList list;
    ASSERT_TRUE(list.fromText(text));
    ASSERT_EQ(list.entries().size(), kKeys);
    EXPECT_EQ(list.entries().at(7).value, "again");
    EXPECT_EQ(list.entries().at(kKeys - 1).key, "-K" + QByteArray::number(kKeys - 1));
    EXPECT_EQ(list.getIntValue("-K123456"), 123456);
    MeetParamList copy = list;
    copy.setValue("-K0", "changed");
    EXPECT_EQ(list.getIntValue("-K0"), 0);
    EXPECT_EQ(copy.find("-K0")->value, "changed");
    copy.clear();
    EXPECT_EQ(copy.find("-K0"), nullptr);
}

TEST(MeetParamListTest, LogTextHidesValues)
{
    MeetParamList list;
    list.setValue("-MEET", "1001;s3cret");
    list.setValue("-DIR", "/tmp/zt");
    const QByteArray log = list.toLogText();
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_FALSE(log.contains("1001"));
    EXPECT_EQ(log, "-MEET=<redacted 11 bytes> -DIR=<redacted 7 bytes>");
    EXPECT_EQ(list.toLogText(MeetParamClassRun), "-MEET=<redacted 11 bytes>");
}

TEST(MeetParamListTest, ProcessWideInstanceIsOne)
{
    MeetParamList::instance().setValue("-MEET", "1");
    EXPECT_EQ(&MeetParamList::instance(), &MeetParamList::instance());
    EXPECT_NE(MeetParamList::instance().find("-MEET"), nullptr);
    MeetParamList::instance().clear();
}

TEST(MeetParamListTest, SupportTextShowsEveryParameterButItsSecrets)
{
    MeetParamList list;
    list.setValue("-MEET", "1001;meetk3y;ZENTOR");
    list.setValue("-ACNT", "77;1;acc3ssKey;4e616d65");
    list.setValue("-DOMAIN", "5");
    list.setValue("-HOSTPWD", "h0stpw");
    list.setValue("-ACNT2", "x");
    const QString text = startParametersText(list);
    for (const char* secret : {"meetk3y", "ZENTOR", "acc3ssKey", "h0stpw"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "-MEET=1001;<redacted 7 bytes>;<redacted 6 bytes>");
    // Login id, type and nickname stay: support needs them; the access key does not.
    EXPECT_EQ(lines[1], "-ACNT=77;1;<redacted 9 bytes>;4e616d65");
    EXPECT_EQ(lines[2], "-DOMAIN=5");
    EXPECT_EQ(lines[3], "-HOSTPWD=<redacted 6 bytes>");
    EXPECT_EQ(lines[4], "-ACNT2=x");
    EXPECT_TRUE(startParametersText(MeetParamList()).isEmpty());
}
