// Result files: header bytes, the reader's refusals and the rebuilt bitmap records of
// metafile pages that carry JPEG data.
#include "docconv/pages/EmfBitmapParser.h"
#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/support/DocconvFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::appendU32;

// The four fields add up to 14 bytes (4 + 2 + 4 + 4) and are written exactly as given. The length
// is not worked out from any data, so a case can declare a length that disagrees with the bytes it
// appends.
QByteArray header(quint32 magic, quint16 version, quint32 format, quint32 length)
{
    QByteArray out;
    appendU32(out, magic);
    fixtures::appendU16(out, version);
    appendU32(out, format);
    appendU32(out, length);
    return out;
}

class ResultFileTest : public ::testing::Test {
  protected:
    // The counter gives each call its own file name, so a test can write many files without
    // overwriting an earlier one. The local QFile closes on return, which flushes the bytes before
    // the caller opens the path. EXPECT is used because gtest's fatal ASSERT macros need a
    // function that returns void.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString("page_%1").arg(counter++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // gtest builds a new fixture for each test, so the folder starts empty and the counter can
    // begin at 0 again.
    QTemporaryDir dir;
    int counter = 0;
};

TEST_F(ResultFileTest, WritesHeaderThenData)
{
    const QString path = dir.filePath("r_0");
    ASSERT_TRUE(WrtEmfDealRsltFile(path, QByteArray("abc"), 2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Numbers are stored with the low byte first: format 2 becomes 02000000 and length 3 becomes
    // 03000000. The data follows the 14 header bytes directly.
    EXPECT_EQ(file.readAll(), QByteArray::fromHex("88888888"
                                                  "0101"
                                                  "02000000"
                                                  "03000000") +
                                  "abc");
    // The parent folder does not exist, so the file cannot be created and the writer has to report
    // that.
    EXPECT_FALSE(WrtEmfDealRsltFile(dir.filePath("no/such/folder"), QByteArray("abc"), 2));
}

TEST_F(ResultFileTest, ReaderRefusals)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int format;
        QByteArray data;
    };
    // Format 4 is the reader's answer for a refused file, so no good case uses it. Extra bytes are
    // cut to the declared length (2 of "abcdef" gives "ab"), while a length even one byte too long
    // is refused. 0xFFFFFFF0 would be -16 as a signed 32-bit number and would then pass a plain
    // "not larger than" check.
    const Case cases[] = {
        {"good", header(0x88888888, 0x0101, 2, 3) + "abc", 2, "abc"},
        {"extra bytes after the data", header(0x88888888, 0x0101, 3, 2) + "abcdef", 3, "ab"},
        {"old version", header(0x88888888, 0x0100, 2, 3) + "abc", 4, ""},
        {"wrong magic", header(0x88888889, 0x0101, 2, 3) + "abc", 4, ""},
        {"length beyond the data", header(0x88888888, 0x0101, 2, 4) + "abc", 4, ""},
        {"huge length", header(0x88888888, 0x0101, 2, 0xFFFFFFF0) + "abc", 4, ""},
        {"short header", header(0x88888888, 0x0101, 2, 3).left(13), 4, ""},
        {"empty file", QByteArray(), 4, ""},
    };
    for (const Case& c : cases) {
        QByteArray data;
        EXPECT_EQ(getPicDataFromFile(write(c.bytes), data), c.format) << c.name;
        // After a refusal the content of data is left open, so callers must look at the returned
        // format first.
        if (c.format != 4) {
            EXPECT_EQ(data, c.data) << c.name;
        }
    }
    QByteArray data;
    EXPECT_EQ(getPicDataFromFile(dir.filePath("missing"), data), 4);
}

TEST_F(ResultFileTest, PageKindsByFormat)
{
    fixtures::EmfBuilder emf;
    emf.rectangle(10, 10, 20, 20, 0x0000FF);
    const QByteArray page = emf.build();
    struct Case {
        int format;
        QByteArray data;
        PageKind kind;
    };
    const Case cases[] = {
        {0, page, PageKind::Metafile},        {1, page, PageKind::Metafile},
        {2, "jpg", PageKind::Picture},        {3, "pta", PageKind::AnimPage},
        {5, "x", PageKind::Failed},           {2, QByteArray(), PageKind::Failed},
        {1, "not records", PageKind::Failed},
    };
    for (const Case& c : cases) {
        QByteArray data;
        // The declared length matches the data, so a Failed result here comes from the format or
        // the content and not from the length check.
        const QString path =
            write(header(0x88888888, 0x0101, quint32(c.format), quint32(c.data.size())) + c.data);
        EXPECT_EQ(loadEmfDealRslt(path, data), c.kind) << c.format << " " << c.data.size();
    }
    QByteArray data;
    EXPECT_EQ(loadEmfDealRslt(write(header(0x88888888, 0x0100, 2, 3) + "abc"), data), PageKind::Failed);
}

TEST(EmfBitmapParserTest, JpegBitmapBecomesAPlainDib)
{
    const QImage picture = fixtures::filledImage(QSize(16, 8), QColor(0, 200, 0));
    const QByteArray jpeg = fixtures::pictureBytes(picture, "JPG", 95);
    fixtures::EmfBuilder emf;
    emf.rectangle(0, 0, 5, 5, 0x0000FF);
    emf.stretchDiBits(100, 100, 160, 80, jpeg, 100, 16, 8);
    const QByteArray input = emf.build();

    EmfBitmapParser parser;
    const QByteArray out = parser.parse(input);
    ASSERT_FALSE(out.isEmpty());
    // Bytes 48 to 51 of the page header hold the total size. Swapping the JPEG for raw rows
    // changes that size, so the parser must write the field again.
    EXPECT_EQ(qFromLittleEndian<quint32>(out.constData() + 48), quint32(out.size()));
    // Find the rebuilt record: the one before EMR_EOF.
    int offset = 0;
    int dib = -1;
    // Each record starts with a 4-byte type and a 4-byte size, so 8 bytes must be readable before
    // a step, and the size leads to the next record. dib stays at -1 if no bitmap record turns up,
    // which the assertion after the loop catches before dib is used as an offset.
    while (offset + 8 <= out.size()) {
        const quint32 type = qFromLittleEndian<quint32>(out.constData() + offset);
        if (type == 81)
            dib = offset;
        if (type == 14)
            break;
        offset += int(qFromLittleEndian<quint32>(out.constData() + offset + 4));
    }
    ASSERT_GE(dib, 0);
    EXPECT_EQ(offset + 20, out.size()); // EMR_EOF is the last record
    const char* r = out.constData() + dib;
    const quint32 size = qFromLittleEndian<quint32>(r + 4);
    const quint32 offBmi = qFromLittleEndian<quint32>(r + 48);
    const quint32 cbBmi = qFromLittleEndian<quint32>(r + 52);
    const quint32 offBits = qFromLittleEndian<quint32>(r + 56);
    const quint32 cbBits = qFromLittleEndian<quint32>(r + 60);
    // The rebuilt record is packed without gaps: 80 fixed bytes, then the bitmap header, then the
    // pixel rows. The record size is therefore the sum of the three parts.
    EXPECT_EQ(offBmi, 80u);
    EXPECT_EQ(offBits, 80u + cbBmi);
    EXPECT_EQ(size, 80u + cbBmi + cbBits);
    EXPECT_EQ(qFromLittleEndian<qint32>(r + 72), 160); // destination kept
    EXPECT_EQ(qFromLittleEndian<quint16>(r + offBmi + 14), 24);
    EXPECT_EQ(qFromLittleEndian<qint32>(r + offBmi + 4), 16);
    // 16 pixels of 3 bytes make 48, already a multiple of the 4 bytes that DIB rows are padded to,
    // so 8 rows take 384 bytes. A width such as 15 would need padding and this simple product
    // would no longer hold.
    EXPECT_EQ(cbBits, 16u * 3 * 8); // rows of 48 bytes
}

TEST(EmfBitmapParserTest, PlainDibsPassThroughAndBrokenOnesAreDropped)
{
    // 4 x 4 pixels of 4 bytes make 64 bytes, which fits the 32 bits per pixel given below.
    QByteArray bits(4 * 4 * 4, char(0x40));
    fixtures::EmfBuilder emf;
    emf.stretchDiBits(0, 0, 4, 4, bits, 32, 4, 4);
    emf.stretchDiBits(10, 10, 4, 4, QByteArray("not a jpeg at all"), 100, 4, 4);
    const QByteArray input = emf.build();
    EmfBitmapParser parser;
    const QByteArray out = parser.parse(input);
    // The plain DIB keeps its size; the undecodable JPEG record is left out.
    const quint32 firstSize = qFromLittleEndian<quint32>(input.constData() + 108 + 4);
    // The first record starts at byte 108, right after the page header, and its own size leads to
    // the second one.
    const quint32 secondSize = qFromLittleEndian<quint32>(input.constData() + 108 + firstSize + 4);
    // One undecodable picture costs only its own record: the page shrinks by exactly that size and
    // the record before it stays the same byte for byte.
    EXPECT_EQ(out.size(), input.size() - int(secondSize));
    EXPECT_EQ(out.mid(108, int(firstSize)), input.mid(108, int(firstSize)));
}

TEST(EmfBitmapParserTest, FieldsOutsideTheirRecordRefuseThePage)
{
    fixtures::EmfBuilder emf;
    emf.stretchDiBits(0, 0, 4, 4, QByteArray(64, 'b'), 32, 4, 4);
    const QByteArray good = emf.build();
    const int rec = 108;
    struct Case {
        const char* name;
        int at;
        quint32 value;
    };
    // Each case breaks one field of the record at byte 108. The 40 is below the 80 fixed bytes.
    // The bits count 0xFFFFFFF0, added to an offset in 32 bits, wraps to 16 less than that offset
    // and would look in range. Unlike an undecodable JPEG, which drops one record, a broken field
    // makes the whole result empty.
    const Case cases[] = {
        {"record size past the data", rec + 4, 0x10000},
        {"record size below the fixed part", rec + 4, 40},
        {"bitmap header offset past the record", rec + 48, 0x1000},
        {"bitmap header too short", rec + 52, 12},
        {"bits count past the record", rec + 60, 0xFFFFFFF0},
        {"bits offset inside the fixed part", rec + 56, 8},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the changes apart, so a refusal can only come from the
        // field named in that case.
        QByteArray bad = good;
        fixtures::putU32(bad, c.at, c.value);
        EmfBitmapParser parser;
        EXPECT_TRUE(parser.parse(bad).isEmpty()) << c.name;
    }
}

} // namespace
