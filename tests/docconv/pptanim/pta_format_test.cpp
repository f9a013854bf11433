// Byte layout of animation page files and the all-or-nothing reader.
#include "docconv/pptanim/PPT_fileDat.h"
#include "docconv/support/DocconvFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writing and reading both go through preparePtaStream, because a QDataStream stores no settings
// in its bytes and the two sides must agree on them.
QByteArray bytesOf(PPT_OBJ& record)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    preparePtaStream(stream);
    EXPECT_TRUE(record.write(stream));
    return out;
}

bool readBack(const QByteArray& bytes, PPT_fileDat& data)
{
    QDataStream stream(bytes);
    preparePtaStream(stream);
    return data.read(stream);
}

TEST(PtaFormat, RecordSizesOnTheStream)
{
    fixtures::PtaBuilder empty;
    // The 56 bytes are the head (24), the page count (4) and one empty page (28): index 2, null
    // background 4, transition 14, shape count 4 and effect count 4.
    EXPECT_EQ(empty.bytes().size(), 56);

    PPT_Shape shape;
    shape.picture = QByteArray(17, 'x');
    // A shape has a 2-byte id, four reals of 8 bytes and a 4-byte picture length, 38 in all, and
    // then the picture itself. The length is there even without a picture.
    EXPECT_EQ(bytesOf(shape).size(), 38 + 17);
    PPT_Shape noPicture;
    EXPECT_EQ(bytesOf(noPicture).size(), 38);

    PPT_Effect effect;
    // The timing block starts at byte 9 of the effect and fills the rest: 9 + 55 = 64.
    EXPECT_EQ(bytesOf(effect).size(), 64);
    PPT_Timing timing;
    EXPECT_EQ(bytesOf(timing).size(), 55);
    PPT_SlideShowTransition transition;
    EXPECT_EQ(bytesOf(transition).size(), 14);
    PPT_FileHead head;
    EXPECT_EQ(bytesOf(head).size(), 24);
}

TEST(PtaFormat, FieldEncodings)
{
    PPT_FileHead head;
    head.width = 0.5f;
    const QByteArray headBytes = bytesOf(head);
    EXPECT_EQ(headBytes.left(4), QByteArray("PTAM"));
    // A float field is stored as an 8-byte real with the high byte first. 0.5 is exact in both
    // widths, so the expected bytes hold no rounding.
    EXPECT_EQ(headBytes.mid(8, 8), QByteArray::fromHex("3FE0000000000000"));

    PPT_Effect effect;
    effect.index = 0x0102;
    effect.exit = -1;
    // The repeat count has only one byte, so 300 is stored as 300 - 256 = 44.
    effect.timing.repeatCount = qint8(300 & 0xFF);
    const QByteArray effectBytes = bytesOf(effect);
    EXPECT_EQ(effectBytes.left(2), QByteArray::fromHex("0102"));
    EXPECT_EQ(quint8(effectBytes.at(8)), 0xFF);
    // repeatCount follows accelerate, autoReverse, decelerate, duration and speed.
    EXPECT_EQ(quint8(effectBytes.at(9 + 8 + 1 + 8 + 8 + 8)), 44);

    PPT_Shape shape;
    shape.id = 7;
    const QByteArray shapeBytes = bytesOf(shape);
    EXPECT_EQ(shapeBytes.left(2), QByteArray::fromHex("0007"));
    EXPECT_EQ(shapeBytes.right(4), QByteArray::fromHex("FFFFFFFF")); // null picture
}

TEST(PtaFormat, RoundTripKeepsEveryField)
{
    fixtures::PtaBuilder builder(960.5f, 540.25f, 3);
    builder.page->background = QByteArray("background");
    builder.page->transition.entryEffect = 0x1234;
    builder.page->transition.advanceTime = 2.5f;
    builder.shape(2, QRectF(10, 20, 30, 40), QByteArray("pic"));
    PPT_Effect* effect = builder.effect(2, 3, 1.25f, true);
    effect->timing.triggerDelayTime = 0.75f;
    effect->timing.smoothEnd = -1;
    const QByteArray bytes = builder.bytes();

    PPT_fileDat read;
    // Set before reading, so the check below shows that the reader leaves this field alone.
    read.head.dpi = 96;
    ASSERT_TRUE(readBack(bytes, read));
    EXPECT_FLOAT_EQ(read.head.dpi, 96); // not on the stream
    EXPECT_FLOAT_EQ(read.head.width, 960.5f);
    PPT_Page* page = read.findPage(3);
    ASSERT_NE(page, nullptr);
    // Pages are found by their stored index and not by their place in the list: the only page here
    // is number 3, so 0 finds nothing.
    EXPECT_EQ(read.findPage(0), nullptr);
    EXPECT_EQ(page->background, QByteArray("background"));
    EXPECT_EQ(page->transition.entryEffect, 0x1234);
    ASSERT_EQ(page->shapes.size(), 1);
    EXPECT_EQ(page->shapes[0]->id, 2);
    EXPECT_FLOAT_EQ(page->shapes[0]->height, 40);
    EXPECT_EQ(page->shapes[0]->picture, QByteArray("pic"));
    ASSERT_EQ(page->effects.size(), 1);
    EXPECT_EQ(page->effects[0]->exit, -1);
    EXPECT_EQ(page->effects[0]->timing.triggerType, 3);
    EXPECT_FLOAT_EQ(page->effects[0]->timing.triggerDelayTime, 0.75f);
    EXPECT_EQ(page->effects[0]->timing.smoothEnd, -1);
    // Writing again gives the same bytes.
    EXPECT_EQ(bytesOf(read), bytes);
}

TEST(PtaFormat, AnyMagicIsReadAndKept)
{
    fixtures::PtaBuilder builder;
    // The reader does not compare the magic with "PTAM", so a successful read is no proof that the
    // bytes came from an animation page file.
    builder.data.head.magic = 0x12345678;
    PPT_fileDat read;
    ASSERT_TRUE(readBack(builder.bytes(), read));
    EXPECT_EQ(read.head.magic, 0x12345678u);
}

TEST(PtaFormat, DamagedFilesReadAsNothing)
{
    fixtures::PtaBuilder builder;
    builder.shape(1, QRectF(0, 0, 5, 5), QByteArray(100, 'p'));
    builder.effect(1, 1, 1);
    const QByteArray good = builder.bytes();
    // Page count sits after the 24-byte head; the shape count after index, background
    // (4 + 0 bytes: null) and transition.
    const int pageCountAt = 24;
    const int shapeCountAt = 24 + 4 + 2 + 4 + 14;

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray hugeShapes = good;
    // Counts and lengths must be compared with the bytes that are left before they are used;
    // 0x7FFFFFFF shapes cannot fit into a file this small.
    qToBigEndian<qint32>(0x7FFFFFFF, hugeShapes.data() + shapeCountAt);
    QByteArray hugePages = good;
    qToBigEndian<qint32>(0x10000000, hugePages.data() + pageCountAt);
    QByteArray longPicture = good;
    // The first shape's picture length comes after the shape count (4), the id (2) and four reals
    // (32), so at 48 + 38 = 86.
    qToBigEndian<quint32>(0x7FFFFFF0, longPicture.data() + shapeCountAt + 4 + 2 + 32);
    const Case cases[] = {
        {"one byte cut", good.left(good.size() - 1)},  {"head only", good.left(24)},
        {"shape count beyond the data", hugeShapes},   {"page count beyond the data", hugePages},
        {"picture longer than the data", longPicture},
    };
    for (const Case& c : cases) {
        PPT_fileDat read;
        EXPECT_FALSE(readBack(c.bytes, read)) << c.name;
        // When only the last byte is missing, nearly the whole page has been read by the time the
        // reader fails. It must still hand back no pages, so that callers never see half a page.
        EXPECT_TRUE(read.pages.empty()) << c.name;
    }
}

TEST(PtaFormat, NegativeCountsReadAsEmpty)
{
    fixtures::PtaBuilder builder;
    QByteArray bytes = builder.bytes();
    const int shapeCountAt = 24 + 4 + 2 + 4 + 14;
    // A count of -5 is taken as 0. The page has no shapes, so the effect count follows directly
    // and the rest still reads in step.
    qToBigEndian<qint32>(-5, bytes.data() + shapeCountAt);
    PPT_fileDat read;
    ASSERT_TRUE(readBack(bytes, read));
    ASSERT_NE(read.findPage(0), nullptr);
    EXPECT_TRUE(read.findPage(0)->shapes.isEmpty());
}

TEST(PtaFormat, SaveWritesTheFile)
{
    fixtures::PtaBuilder builder;
    QTemporaryDir dir;
    const QString path = dir.filePath("0_0.pta");
    ASSERT_TRUE(savePtaFile(builder.data, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the stream's bytes and nothing else, with no extra header around them.
    EXPECT_EQ(file.readAll(), builder.bytes());
    // A missing parent folder must be reported as false.
    EXPECT_FALSE(savePtaFile(builder.data, dir.filePath("missing/folder.pta")));
}

} // namespace
