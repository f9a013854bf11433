// The element, item and clipboard records and the board file: the bytes other clients and
// stored files hold, round trips, and the readers' refusal of what does not fit.
#include "meeting/whiteboard/BoardFile.h"
#include "meeting/whiteboard/WbPaintRecords.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

namespace records_test {

QByteArray hex(const Ice::ByteSeq& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toHex();
}

QByteArray doubles(std::initializer_list<double> values)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    for (double v : values)
        s << v;
    return out.toHex();
}

WbElementPaintInfo lineRecord()
{
    WbElementPaintInfo info;
    info.kind = WB_EK_ARROW;
    info.pen = QPen(QColor(Qt::red), 4);
    info.line = QLineF(1, 2, 3, 4);
    return info;
}

WbElementPaintInfo strokeRecord()
{
    WbElementPaintInfo info;
    info.kind = WB_EK_PENCIL;
    info.pen = QPen(QColor(Qt::blue), 2);
    info.path.moveTo(0, 0);
    info.path.lineTo(10, 5);
    info.path.cubicTo(12, 6, 14, 7, 20, 20);
    return info;
}

WbElementPaintInfo textRecord()
{
    WbElementPaintInfo info;
    info.kind = WB_EK_TEXT;
    info.font = QFont("Arial");
    info.font.setPixelSize(19);
    info.text = QStringLiteral("Hi");
    info.textColor = Qt::darkGreen;
    return info;
}

WbElementPaintInfo shapeRecord()
{
    WbElementPaintInfo info;
    info.kind = WB_EK_SOLID_ELLIPSE;
    info.rect = QRectF(0, 0, 40.5, 30);
    info.pen = QPen(QColor(Qt::black), 1, Qt::DotLine);
    info.brush = QBrush(QColor(0, 0, 255, 200));
    info.text = QStringLiteral("name");
    return info;
}

WbElementPaintInfo pictureRecord()
{
    WbElementPaintInfo info;
    info.kind = WB_EK_PICTURE;
    info.rect = QRectF(0, 0, 64, 48);
    info.pictureName = QStringLiteral("{0b1e}.jpg");
    return info;
}

// The element record is a fixed sequence of fields: format, kind, then rectangle, pen,
// brush, font, text, text colour, picture name, line, path. Each kind puts its content in
// its own fields; the other fields keep their defaults.
TEST(WbRecords, ElementRecordFieldsSitWhereEveryClientReadsThem)
{
    const struct {
        const char* name;
        WbElementPaintInfo info;
        QByteArray prefix;  // format, kind, rectangle
        QByteArray tailHex; // line and path
    } cases[] = {
        {"arrow", lineRecord(), "0007" + doubles({0, 0, 0, 0}), doubles({1, 2, 3, 4}) + "00000000"},
        {"pencil", strokeRecord(), "0004" + doubles({0, 0, 0, 0}),
         doubles({0, 0, 0, 0}) + "00000005" + "00000000" + doubles({0, 0}) + "00000001" + doubles({10, 5}) +
             "00000002" + doubles({12, 6}) + "00000003" + doubles({14, 7}) + "00000003" + doubles({20, 20}) +
             "00000000" + "00000000"},
        {"ellipse", shapeRecord(), "000e" + doubles({0, 0, 40.5, 30}), doubles({0, 0, 0, 0}) + "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ice::ByteSeq bytes;
        writeElementPaintInfo(c.info, bytes);
        const QByteArray h = hex(bytes);
        EXPECT_TRUE(h.startsWith(c.prefix)) << h.constData();
        EXPECT_TRUE(h.endsWith(c.tailHex)) << h.constData();
    }
    // A text carries its string as UTF-16 and its colour right after it; a picture only
    // its name.
    Ice::ByteSeq text;
    writeElementPaintInfo(textRecord(), text);
    EXPECT_TRUE(hex(text).contains("00000004"
                                   "00480069"
                                   "01ffff0000808000000000"
                                   "ffffffff"))
        << hex(text).constData();
    Ice::ByteSeq picture;
    writeElementPaintInfo(pictureRecord(), picture);
    QByteArray name = "00000014";
    for (QChar c : QStringLiteral("{0b1e}.jpg"))
        name += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    EXPECT_TRUE(hex(picture).contains(name + doubles({0, 0, 0, 0}) + "00000000"));
}

TEST(WbRecords, ElementRecordsOfEveryKindComeBackAsWritten)
{
    for (const WbElementPaintInfo& info :
         {lineRecord(), strokeRecord(), textRecord(), shapeRecord(), pictureRecord()}) {
        SCOPED_TRACE(int(info.kind));
        Ice::ByteSeq bytes{0x55}; // the writer appends
        writeElementPaintInfo(info, bytes);
        bytes.erase(bytes.begin());
        WbElementPaintInfo back;
        ASSERT_TRUE(readElementPaintInfo(bytes, back));
        EXPECT_EQ(back.kind, info.kind);
        EXPECT_EQ(back.rect, info.rect);
        EXPECT_EQ(back.pen, info.pen);
        EXPECT_EQ(back.brush, info.brush);
        EXPECT_EQ(back.font.family(), info.font.family());
        EXPECT_EQ(back.font.pixelSize(), info.font.pixelSize());
        EXPECT_EQ(back.text, info.text);
        EXPECT_EQ(back.textColor, info.textColor);
        EXPECT_EQ(back.pictureName, info.pictureName);
        EXPECT_EQ(back.line, info.line);
        EXPECT_EQ(back.path, info.path);
    }
}

// Byte offsets inside a written stroke record, to corrupt single fields.
struct StrokeLayout {
    Ice::ByteSeq bytes;
    size_t penBrushStyle;
    size_t penDashCount;
    size_t pathCount;
    size_t textLength;
};

StrokeLayout strokeLayout()
{
    StrokeLayout l;
    writeElementPaintInfo(strokeRecord(), l.bytes);
    l.penBrushStyle = 2 + 32 + 11;
    l.penDashCount = 2 + 32 + 11 + 84 + 8;
    // Path: five elements of 20 bytes and the 8-byte tail end the record.
    l.pathCount = l.bytes.size() - (4 + 5 * 20 + 8);
    // Text length: after the font of the default family (which varies): find it from the end.
    l.textLength = l.pathCount - 32 - 4 - 11 - 4;
    return l;
}

void putU32(Ice::ByteSeq& b, size_t at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<Ice::Byte>(v >> (24 - 8 * i));
}

TEST(WbRecords, ElementReaderRefusesWhatDoesNotFitBeforeAllocating)
{
    const StrokeLayout base = strokeLayout();
    {
        WbElementPaintInfo sane;
        ASSERT_TRUE(readElementPaintInfo(base.bytes, sane));
        ASSERT_EQ(sane.path.elementCount(), 5);
    }
    const struct {
        const char* name;
        std::function<void(Ice::ByteSeq&)> corrupt;
    } cases[] = {
        {"another format", [](Ice::ByteSeq& b) { b[0] = 1; }},
        {"empty", [](Ice::ByteSeq& b) { b.clear(); }},
        {"cut in the path", [](Ice::ByteSeq& b) { b.resize(b.size() - 10); }},
        {"path of 2^31 elements", [&](Ice::ByteSeq& b) { putU32(b, base.pathCount, 0x7FFFFFFFu); }},
        {"negative path count", [&](Ice::ByteSeq& b) { putU32(b, base.pathCount, 0xFFFFFFF0u); }},
        {"path beginning with a curve point", [&](Ice::ByteSeq& b) { putU32(b, base.pathCount + 4, 3); }},
        {"path element of no kind", [&](Ice::ByteSeq& b) { putU32(b, base.pathCount + 24, 9); }},
        {"4G dashes", [&](Ice::ByteSeq& b) { putU32(b, base.penDashCount, 0xFFFFFFFFu); }},
        {"gradient pen", [&](Ice::ByteSeq& b) { b[base.penBrushStyle] = Qt::LinearGradientPattern; }},
        {"texture pen", [&](Ice::ByteSeq& b) { b[base.penBrushStyle] = Qt::TexturePattern; }},
        {"gradient fill", [&](Ice::ByteSeq& b) { b[base.penDashCount + 4 + 8] = Qt::RadialGradientPattern; }},
        {"string past the record", [&](Ice::ByteSeq& b) { putU32(b, base.textLength, 0x7FFFFFF0u); }},
        {"odd string", [&](Ice::ByteSeq& b) { putU32(b, base.textLength, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ice::ByteSeq bytes = base.bytes;
        c.corrupt(bytes);
        WbElementPaintInfo info = textRecord();
        EXPECT_FALSE(readElementPaintInfo(bytes, info));
        // A refused record leaves the target as it was.
        EXPECT_EQ(info.text, "Hi");
    }
}

TEST(WbRecords, ItemRecordKeepsFractionsPictureAndTextWidth)
{
    WbItemPaintInfo info;
    info.kind = WB_EK_PICTURE;
    info.pos = QPointF(10.9, -0.5);
    info.rect = QRectF(0, 0, 30, 20);
    info.textWidth = -1;
    info.picture = QImage(30, 20, QImage::Format_RGB32);
    info.picture.fill(Qt::magenta);
    info.line = QLineF(5, 6, 7, 8);
    info.path.moveTo(1, 1);
    info.path.lineTo(2, 1);
    const QByteArray bytes = writeItemPaintInfo(info);
    EXPECT_EQ(bytes.left(2).toHex(), "0010");
    EXPECT_EQ(bytes.mid(2, 16).toHex(), doubles({10.9, -0.5}));

    WbItemPaintInfo back;
    ASSERT_TRUE(readItemPaintInfo(bytes, back));
    EXPECT_EQ(back.pos, info.pos);
    EXPECT_EQ(back.textWidth, -1);
    EXPECT_EQ(back.picture.size(), QSize(30, 20));
    EXPECT_EQ(back.picture.pixelColor(3, 3), QColor(Qt::magenta));
    // The fields after the picture are read from where the picture ends.
    EXPECT_EQ(back.line, info.line);
    EXPECT_EQ(back.path, info.path);

    // A stroke without picture reads back with a null one.
    WbItemPaintInfo stroke;
    stroke.kind = WB_EK_HIGHLIGHTER;
    stroke.path.moveTo(0, 0);
    stroke.path.lineTo(3, 3);
    ASSERT_TRUE(readItemPaintInfo(writeItemPaintInfo(stroke), back));
    EXPECT_TRUE(back.picture.isNull());
    EXPECT_EQ(back.path, stroke.path);
}

TEST(WbRecords, ItemReaderCapsThePictureSize)
{
    const struct {
        QSize size;
        bool accepted;
    } cases[] = {{{1960, 500}, true}, {{8193, 1}, false}, {{8192, 4097}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        WbItemPaintInfo info;
        info.kind = WB_EK_PICTURE;
        info.picture = QImage(c.size, QImage::Format_Mono);
        info.picture.fill(0);
        WbItemPaintInfo back;
        EXPECT_EQ(readItemPaintInfo(writeItemPaintInfo(info), back), c.accepted);
    }
}

TEST(WbRecords, ClipboardSequenceBytesPutSerialBeforeTerminal)
{
    EXPECT_EQ(writeMimeDataSeq({}).toHex(), "0000");
    WbMimeDataPaintInfo e;
    e.paintInfo = "ab";
    e.boardId = Conference::TabID{1, 2};
    e.serial = 3;
    e.termId = 4;
    e.pageIndex = 5;
    const QByteArray bytes = writeMimeDataSeq({e});
    EXPECT_EQ(bytes.toHex(), "0001"
                             "000000026162"
                             "00010002"
                             "00000003"
                             "00000004"
                             "00000005");
    WbMimeDataPaintInfoSeq back;
    ASSERT_TRUE(readMimeDataSeq(bytes, back));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].serial, 3);
    EXPECT_EQ(back[0].termId, 4);
    EXPECT_EQ(back[0].pageIndex, 5);
    EXPECT_EQ(back[0].boardId.index, 2);

    const QByteArray refused[] = {QByteArray::fromHex("7fff"), QByteArray::fromHex("ffff"),
                                  QByteArray::fromHex("0001"
                                                      "7fffffff"
                                                      "00010002000000030000000400000005"),
                                  bytes.left(bytes.size() - 1)};
    for (const QByteArray& r : refused) {
        SCOPED_TRACE(r.toHex().constData());
        WbMimeDataPaintInfoSeq seq{e};
        EXPECT_FALSE(readMimeDataSeq(r, seq));
        EXPECT_TRUE(seq.isEmpty());
    }
}

BoardFileContent documentFile()
{
    BoardFileContent c;
    c.header.type = 1;
    c.header.pageCount = 2;
    c.header.width = 1280;
    c.header.height = 720;
    c.pictures = {{0, 1, "{a}.jpg", "JPEG0"}, {1, 1, "{b}.png", QByteArray()}};
    c.pageElements = {{"e1", "e2"}, {}};
    return c;
}

TEST(WbBoardFile, HeaderBytesAndRoundTrip)
{
    const QByteArray bytes = writeBoardFile(documentFile());
    // "ZTBoard" as UTF-16, version 1, document, format 0, 2 pages, 1280 x 720.
    EXPECT_EQ(bytes.left(18 + 24).toHex(),
              "0000000e005a00540042006f00610072006400000001000000010000000000000002"
              "00000500000002d0");
    BoardFileHeader header;
    ASSERT_TRUE(readBoardHeader(bytes, header));
    EXPECT_EQ(header.pageCount, 2u);

    BoardFileContent back;
    ASSERT_TRUE(readBoardFile(bytes, back));
    ASSERT_EQ(back.pictures.size(), 2);
    EXPECT_EQ(back.pictures[0].data, "JPEG0");
    EXPECT_TRUE(back.pictures[1].data.isEmpty());
    EXPECT_EQ(back.pageElements, documentFile().pageElements);

    // A whiteboard has no page pictures; a save cancelled after the first page leaves
    // the second page empty.
    BoardFileContent board;
    board.header.pageCount = 2;
    board.header.width = 800;
    board.header.height = 600;
    board.pageElements = {{"x"}};
    ASSERT_TRUE(readBoardFile(writeBoardFile(board), back));
    EXPECT_EQ(back.pageElements, (QList<QList<QByteArray>>{{"x"}, {}}));
}

TEST(WbBoardFile, ReaderRefusesVersionsBoundsAndCounts)
{
    const struct {
        const char* name;
        std::function<void(BoardFileContent&)> change;
    } cases[] = {
        {"version 2", [](BoardFileContent& c) { c.header.version = 2; }},
        {"another magic", [](BoardFileContent& c) { c.header.magic = "ZTBoarD"; }},
        {"no pages", [](BoardFileContent& c) { c.header.pageCount = 0; }},
        {"1001 pages", [](BoardFileContent& c) { c.header.pageCount = 1001; }},
        {"width 8193", [](BoardFileContent& c) { c.header.width = 8193; }},
        {"height 0", [](BoardFileContent& c) { c.header.height = 0; }},
        {"board type 2", [](BoardFileContent& c) { c.header.type = 2; }},
        {"document missing a picture", [](BoardFileContent& c) { c.pictures.removeLast(); }},
        {"pictures out of order", [](BoardFileContent& c) { c.pictures[1].page = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFileContent content = documentFile();
        c.change(content);
        BoardFileContent back;
        QString why;
        EXPECT_FALSE(readBoardFile(writeBoardFile(content), back, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // Counts and lengths that cannot fit the bytes left.
    QByteArray bytes = writeBoardFile(documentFile());
    const int firstList = bytes.size() - (4 + 4 + 2 + 4 + 2) - 4;
    QByteArray hugeList = bytes;
    hugeList.replace(firstList, 4, QByteArray::fromHex("7fffffff"));
    QByteArray hugeRecord = bytes;
    hugeRecord.replace(firstList + 4, 4, QByteArray::fromHex("7ffffff0"));
    for (const QByteArray& b : {hugeList, hugeRecord}) {
        BoardFileContent back;
        EXPECT_FALSE(readBoardFile(b, back));
    }
}

TEST(WbBoardFile, StoredSuffixOnlyWhenShortAndPlain)
{
    const struct {
        const char* stored;
        const char* suffix;
    } cases[] = {{"{a}.JPG", "jpg"},    {"{a}.jpeg", "jpeg"}, {"{a}.tiff5", ""},
                 {"{a}", ""},           {"{a}.", ""},         {"{a}.j/g", ""},
                 {"{a}.p\xc3\xa9", ""}, {"x.tar.gz", "gz"},   {"../../.bashrc", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(pictureSuffix(QString::fromUtf8(c.stored)), c.suffix) << c.stored;
}

} // namespace records_test
