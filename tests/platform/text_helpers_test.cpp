#include "platform/TextHelpers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string bytes(const char* data, size_t size)
{
    return std::string(data, size);
}

struct Base64Vector {
    std::string plain;
    std::string encoded;
    // Decoding keeps padding as zero bytes, three per group.
    std::string decoded;
};

const Base64Vector kVectors[] = {
    {"", "", ""},
    {"f", "Zg==", bytes("f\0\0", 3)},
    {"fo", "Zm8=", bytes("fo\0", 3)},
    {"foo", "Zm9v", "foo"},
    {"foob", "Zm9vYg==", bytes("foob\0\0", 6)},
    {"fooba", "Zm9vYmE=", bytes("fooba\0", 6)},
    {"foobar", "Zm9vYmFy", "foobar"},
    {"abc", "YWJj", "abc"},
    {"a", "YQ==", bytes("a\0\0", 3)},
    {bytes("\xff\xfe\xfd\x00\x01", 5), "//79AAE=", bytes("\xff\xfe\xfd\x00\x01\0", 6)},
    {"\xfb\xff", "+/8=", bytes("\xfb\xff\0", 3)},
};

} // namespace

TEST(Base64Test, EncodesAndDecodesVectors)
{
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.encoded);
        std::string out;
        EXPECT_TRUE(encodeBase64(v.plain, out));
        EXPECT_EQ(out, v.encoded);
        EXPECT_EQ(base64EncodedLength(static_cast<int>(v.plain.size())), static_cast<int>(v.encoded.size()));

        std::string back = "junk";
        EXPECT_TRUE(decodeBase64(v.encoded, back));
        EXPECT_EQ(back, v.decoded);
        EXPECT_EQ(base64DecodedLength(static_cast<int>(v.encoded.size())), static_cast<int>(back.size()));
    }
}

TEST(Base64Test, RefusesBadLengthAndCharacters)
{
    struct Case {
        std::string in;
        std::string kept; // what out holds after the failure: earlier groups, then zero bytes
    };
    const Case cases[] = {
        {"YWJjY", bytes("\0\0\0", 3)}, // 5 characters: nothing is decoded
        {"YWJ", ""},
        {"YW Jj", bytes("\0\0\0", 3)},
        {"YWJj\n", bytes("\0\0\0", 3)},
        {"YWJjZ GV", bytes("abc\0\0\0", 6)},
        {"YWJjZGVmYW\xc3\xa9", bytes("abcdef\0\0\0", 9)},
        {"YWJj*GVmZ2hp", bytes("abc\0\0\0\0\0\0", 9)}, // later good groups are not decoded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out = "junk";
        EXPECT_FALSE(decodeBase64(c.in, out));
        EXPECT_EQ(out, c.kept);
    }
}

TEST(Base64Test, BufferFunctionsCheckSizes)
{
    char buffer[16] = {};
    EXPECT_EQ(base64EncodeBuffer("abcd", 4, buffer, 7), -1);
    EXPECT_EQ(base64EncodeBuffer("abcd", 4, buffer, 8), 8);
    EXPECT_EQ(std::string(buffer, 8), "YWJjZA==");
    EXPECT_EQ(base64EncodeBuffer("", 0, buffer, 0), 0);

    EXPECT_EQ(base64DecodeBuffer("YWJjZA==", 8, buffer, 5), -1);
    EXPECT_EQ(base64DecodeBuffer("YWJjZA=", 7, buffer, 16), -1);
    EXPECT_EQ(base64DecodeBuffer("YWJjZA!=", 8, buffer, 16), -1);
    EXPECT_EQ(base64DecodeBuffer("YWJjZA==", 8, buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), bytes("abcd\0\0", 6));
}

TEST(Base64Test, BlockCoderRefusesHighCharacters)
{
    unsigned char out[3];
    EXPECT_FALSE(base64DecodeBlock("YW\x80j", out));
    EXPECT_TRUE(base64DecodeBlock("YWJj", out));
    EXPECT_EQ(out[2], 'c');
}

TEST(TextHelpersTest, NumbersAndFlags)
{
    EXPECT_EQ(strToInt("", 7), 7);
    EXPECT_EQ(strToInt("42", 7), 42);
    EXPECT_EQ(strToInt("-3", 7), -3);
    EXPECT_EQ(strToInt("4x", 7), 0);

    struct BoolCase {
        const char* text;
        bool def;
        bool expected;
    };
    const BoolCase cases[] = {{"True", false, true}, {"TRUE", false, true}, {"true", false, true},
                              {"1", true, false},    {"", true, true},      {"", false, false},
                              {"yes", true, false},  {"truex", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToBool(QString::fromLatin1(c.text), c.def), c.expected);
        EXPECT_EQ(stdStrToBool(c.text, c.def), c.expected);
    }
}

TEST(TextHelpersTest, SecondsToTimeText)
{
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},       {65, "01:05"},       {3599, "59:59"},       {3600, "01:00:00"},
        {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {-5, "00:00"}};
    for (const auto& [secs, text] : cases)
        EXPECT_EQ(secondsToTimeText(secs), QString::fromLatin1(text)) << secs;
}

TEST(TextHelpersTest, UtcToLocalTimeText)
{
    const QString expected = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone::utc())
                                 .toLocalTime()
                                 .toString("yyyy-MM-dd hh:mm:ss");
    EXPECT_EQ(utcToLocalTimeText("2024-03-05T07:08:09"), expected);
    EXPECT_EQ(utcToLocalTimeText("2024-03-05 07:08:09"), expected);
    EXPECT_TRUE(utcToLocalTimeText("").isEmpty());
    EXPECT_TRUE(utcToLocalTimeText("2024-13-05 07:08:09").isEmpty());
    EXPECT_TRUE(utcToLocalTimeText("2024-03-05").isEmpty());
    EXPECT_TRUE(utcToLocalTimeText("yesterday at noon").isEmpty());
}

TEST(TextHelpersTest, UuidAndRequestIds)
{
    const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    const QString a = newUuidString();
    EXPECT_TRUE(uuid.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newUuidString());

    const QString first = makeRequestId();
    const QString second = makeRequestId();
    const int cut = first.lastIndexOf('-');
    ASSERT_EQ(cut, 36);
    EXPECT_TRUE(uuid.match(first.left(cut)).hasMatch());
    EXPECT_EQ(first.left(cut + 1), second.left(cut + 1));
    EXPECT_EQ(first.mid(cut + 1), "1"); // the first id of the run
    EXPECT_EQ(second.mid(cut + 1), "2");
}

TEST(TextHelpersTest, CopyStringBoundsAndTerminates)
{
    char dst[8];
    std::memset(dst, 'x', sizeof(dst));
    EXPECT_EQ(copyString(dst, "abcdefghij", 8), 7);
    EXPECT_STREQ(dst, "abcdefg");
    EXPECT_EQ(copyString(dst, "ab", 8), 2);
    EXPECT_STREQ(dst, "ab");
    EXPECT_EQ(copyString(dst, "abc", 1), 0);
    EXPECT_STREQ(dst, "");
    dst[0] = 'x';
    EXPECT_EQ(copyString(dst, "abc", 0), 0);
    EXPECT_EQ(dst[0], 'x');
    EXPECT_EQ(copyString(dst, nullptr, 8), 0);
    EXPECT_STREQ(dst, "");
}

TEST(TextHelpersTest, RedactSecretNeverShowsTheValue)
{
    const QByteArray secret = "s3cr3t-key";
    const QByteArray shown = redactSecret(secret);
    EXPECT_FALSE(shown.contains(secret));
    EXPECT_EQ(shown, "<redacted 10 bytes>");
    EXPECT_EQ(redactSecret(QByteArray()), "<redacted 0 bytes>");
}

TEST(TextHelpersTest, EscapeRichTextLeavesNoMarkupOrLink)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain name", "plain name"},
        {"<a href='http://x'>click</a>", "&lt;a href=&#39;http://x&#39;&gt;click&lt;/a&gt;"},
        {"Tom & \"Jerry\"", "Tom &amp; &quot;Jerry&quot;"},
        {"it's", "it&#39;s"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeRichText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
