// Items to element records and back: every kind survives the wire and the board clipboard
// on another page, positions travel whole on the wire and with fractions in the item
// record, hostile records make no unbounded item and no file outside the board folder, and
// a peer's picture that leaves the page while it downloads stops its download.
#include "FakeBoardHost.h"

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/WbElementBounds.h"

#include <ice/Control/WhiteBoard.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Fixture with two scenes on one host and one temporary folder. Tests build items in `from`, turn
// them into records and rebuild them in `to`, so a comparison shows what the conversion lost.
// Because the folder is shared, a picture file saved there is on disk for both scenes.
class ConversionsTest : public ::testing::Test {
  protected:
    ConversionsTest() : from(nullptr), to(nullptr)
    {
        host.folder = dir.path();
        // Both scenes get the same rectangle and the same host. The host's folder is set first, so
        // it is already in place when the scenes are given the host.
        for (KPaintBoardScene* s : {&from, &to}) {
            s->setSceneRect(0, 0, 900, 600);
            s->setBoard(&host, 0);
        }
    }

    // Gives a hand-made item the data that the conversions read and puts it into `from`, which
    // owns it from then on. The typed pointer comes back so that the caller can go on with setters
    // of the concrete class.
    template <class T> T* element(T* item, int kind, const QPointF& pos)
    {
        item->setData(WB_DATA_KIND, kind);
        item->setData(WB_DATA_DRAWING, false);
        // Counts up before use, so the first item of a test has serial 1 and no two items made
        // here share one.
        item->setData(WB_DATA_SERIAL, ++serial);
        item->setData(WB_DATA_TERMID, 9);
        // A value far from the default of 0, so a record that dropped the stacking order would
        // show up in the copy.
        item->setZValue(10000000);
        item->setPos(pos);
        from.addItem(item);
        return item;
    }

    // One item of every stored kind, styled so that every field of its record matters.
    QList<QGraphicsItem*> everyKind()
    {
        QList<QGraphicsItem*> out;
        // Width, style and colour all differ from a default pen, so a copy that fell back to
        // defaults would not match.
        QPen pen(QColor(10, 20, 30), 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
        QPainterPath path;
        path.moveTo(0, 0);
        // Qt stores a quadratic curve as a cubic one of three elements. With the moveTo the path
        // has 4 elements, which is the number that describe() prints.
        path.quadTo(10, 20, 30, 5);
        // The three stroke kinds share one class; the constructor flag is true for the highlighter
        // alone.
        for (int kind : {WB_EK_PENCIL, WB_EK_PEN, WB_EK_HIGHLIGHTER}) {
            auto* stroke = element(new KHandPenItem(&from, kind == WB_EK_HIGHLIGHTER), kind, QPointF(10, 20));
            stroke->setPen(pen);
            stroke->setPath(path);
            out << stroke;
        }
        for (int kind : {WB_EK_LINE, WB_EK_ARROW, WB_EK_DOUBLE_ARROW}) {
            auto* line = element(new KLineItem(&from), kind, QPointF(30, 40));
            line->setPen(pen);
            line->setLine(0, 0, 80, 35);
            out << line;
        }
        auto* text = element(new KTextItem(&from, 100), WB_EK_TEXT, QPointF(50, 60));
        QFont font("Arial");
        // Sized in pixels because describe() reads pixelSize(), which is -1 for a font sized in
        // points.
        font.setPixelSize(23);
        font.setBold(true);
        text->setFont(font);
        text->setPlainText("hello board");
        text->setDefaultTextColor(QColor(200, 0, 0));
        out << text;
        // Walks the enum by number, so it relies on the shape kinds being consecutive, with the
        // rectangle kinds first and the ellipse kinds after WB_EK_HOLLOW_ROUNDRECT. A kind
        // inserted in this range gets its class from its place in that order.
        for (int kind = WB_EK_SOLID_RECT; kind <= WB_EK_HOLLOW_ELLIPSE; ++kind) {
            // The two branches yield unrelated pointer types. Casting one of them to the common
            // base gives the conditional expression a single type.
            QGraphicsItem* shape =
                kind <= WB_EK_HOLLOW_ROUNDRECT
                    ? static_cast<QGraphicsItem*>(element(new KRectItem(&from), kind, QPointF(70, 80)))
                    : element(new KEllipseItem(&from), kind, QPointF(70, 80));
            auto* styled = dynamic_cast<QAbstractGraphicsShapeItem*>(shape);
            styled->setPen(pen);
            // Partly transparent on purpose of comparison: describe() prints the brush with its
            // alpha, here #c8006400, so a lost alpha makes the texts differ.
            styled->setBrush(QColor(0, 100, 0, 200));
            // The top left corner is neither the origin nor the item's position, so a record that
            // mixed up the rectangle's offset with pos() would be noticed.
            itemSetRect(shape, QRectF(-20, -10, 140, 90));
            KInsideText* label = shapeLabel(shape);
            label->setPlainText("plan");
            label->setLabelFont(font);
            label->setDefaultTextColor(QColor(0, 0, 200));
            out << shape;
        }
        // The file is 16x8 while the item is drawn at 64x32 below, so the size of the pixels and
        // the size on the board cannot be confused.
        QImage pixels(16, 8, QImage::Format_RGB32);
        pixels.fill(Qt::green);
        const QString name = "cat.png";
        pixels.save(QDir(dir.path()).filePath(name));
        auto* picture = element(new KImageItem(&from), WB_EK_PICTURE, QPointF(90, 100));
        // The item loads from the full path, but its data holds the bare name, which is the form
        // the records in these tests use.
        picture->setPicturePath(QDir(dir.path()).filePath(name));
        picture->setData(WB_DATA_PICTURE, name);
        picture->setRect(0, 0, 64, 32);
        out << picture;
        return out;
    }

    // Qt's rectangle and ellipse items each declare their own setRect(), with none in their common
    // base, so the concrete class has to be found first. An item of another class is left as it
    // is.
    static void itemSetRect(QGraphicsItem* item, const QRectF& r)
    {
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item))
            rect->setRect(r);
        else if (auto* ellipse = dynamic_cast<QGraphicsEllipseItem*>(item))
            ellipse->setRect(r);
    }

    // Everything a record carries, as text, so two items compare at once.
    static QString describe(QGraphicsItem* item)
    {
        // Each block below adds its part if the item has the matching class. Serial, term id,
        // stacking and visibility are not in the text, so a test that cares about them has to
        // check them itself.
        QString d = QString("kind %1 pos %2,%3")
                        .arg(item->data(WB_DATA_KIND).toInt())
                        .arg(item->pos().x())
                        .arg(item->pos().y());
        if (auto* stroke = dynamic_cast<KHandPenItem*>(item))
            d += QString(" pen %1 %2 path %3")
                     .arg(stroke->pen().color().name())
                     .arg(stroke->pen().widthF())
                     .arg(stroke->path().elementCount());
        if (auto* line = dynamic_cast<KLineItem*>(item))
            d += QString(" pen %1 %2 %3 line %4,%5")
                     .arg(line->pen().color().name())
                     .arg(line->pen().widthF())
                     .arg(int(line->pen().style()))
                     .arg(line->line().dx())
                     .arg(line->line().dy());
        if (auto* text = dynamic_cast<KTextItem*>(item))
            d += QString(" text %1 %2 %3 %4 width %5")
                     .arg(text->toPlainText(), text->font().family())
                     .arg(text->font().pixelSize())
                     .arg(text->defaultTextColor().name())
                     .arg(text->textWidth());
        // A null label means the item is not a labelled shape. An item that does have one must
        // also be a QAbstractGraphicsShapeItem, since the cast below is used without a check.
        if (KInsideText* label = shapeLabel(item)) {
            QRectF r;
            itemRect(item, &r);
            auto* styled = dynamic_cast<QAbstractGraphicsShapeItem*>(item);
            d += QString(" rect %1,%2,%3,%4 brush %5 name %6 %7 %8")
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(styled->brush().color().name(QColor::HexArgb), label->toPlainText())
                     .arg(label->font().pixelSize())
                     .arg(label->defaultTextColor().name());
        }
        // Prints both the size on the board and the size of the loaded pixels, 64x32 and 16x8 for
        // the picture from everyKind(). A copy that has its rectangle but never loaded its file
        // would differ.
        if (auto* picture = dynamic_cast<KImageItem*>(item))
            d += QString(" rect %1x%2 picture %3x%4")
                     .arg(picture->rect().width())
                     .arg(picture->rect().height())
                     .arg(picture->picture().width())
                     .arg(picture->picture().height());
        return d;
    }

    // Members are destroyed in reverse order, so the scenes go first, then the host they point to,
    // and last this folder, which is deleted from disk. Keep this order of declaration.
    QTemporaryDir dir;
    FakeBoardHost host;
    KPaintBoardScene from;
    KPaintBoardScene to;
    int serial = 0;
};

// Sends each item through an ElementData and compares the copy's text with the original's. The
// positions in everyKind() are whole numbers, so the wire's loss of fractions does not disturb the
// comparison.
TEST_F(ConversionsTest, EveryKindCrossesTheWireToAnotherPage)
{
    for (QGraphicsItem* item : everyKind()) {
        Conference::ElementData e{};
        from.makeElementData(item, e);
        QGraphicsItem* copy = to.addElementItem(e);
        ASSERT_NE(copy, nullptr) << describe(item).toStdString();
        EXPECT_EQ(describe(copy).toStdString(), describe(item).toStdString());
        // Identity and stacking must arrive with the record; the values are the ones that
        // element() set.
        EXPECT_EQ(copy->data(WB_DATA_SERIAL), item->data(WB_DATA_SERIAL));
        EXPECT_EQ(copy->data(WB_DATA_TERMID).toInt(), 9);
        EXPECT_EQ(copy->zValue(), 10000000);
        EXPECT_FALSE(copy->data(WB_DATA_DRAWING).toBool());
        // Holds for the picture too: its file already lies in the shared folder, so it has no
        // download to wait for.
        EXPECT_TRUE(copy->isVisible());
    }
}

// The clipboard path uses a byte array instead of an ElementData. Position is part of the compared
// text, so the rebuilt item must stand exactly where the original stood.
TEST_F(ConversionsTest, EveryKindCrossesTheBoardClipboard)
{
    for (QGraphicsItem* item : everyKind()) {
        QByteArray bytes;
        from.itemPaintInfo(item, bytes);
        // The three results start as null, so the checks after the call prove that each was filled
        // in.
        QGraphicsItem* copy = nullptr;
        QObject* object = nullptr;
        KItemHelper* helper = nullptr;
        to.itemFromPaintInfo(bytes, &copy, &object, &helper);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(object, nullptr);
        EXPECT_NE(helper, nullptr);
        to.addItem(copy);
        EXPECT_EQ(describe(copy).toStdString(), describe(item).toStdString());
    }
    // A pasted picture becomes a new file of its own.
    EXPECT_EQ(to.uploadNames().size(), 1);
    // The source was cat.png, so the .jpg ending shows that the paste wrote a file under a new
    // name instead of pointing at the old one. The pixel size stays 16x8, which is why the
    // descriptions still match.
    EXPECT_TRUE(to.uploadNames().first().endsWith(".jpg"));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(to.uploadNames().first())));
}

TEST_F(ConversionsTest, PositionsTravelWholeOnTheWireAndWithFractionsInTheItemRecord)
{
    // Chosen to tell the ways of rounding apart. Cutting toward zero gives 10 and 0, rounding to
    // nearest would make 10.9 into 11, and rounding down would make -0.5 into -1.
    auto* line = element(new KLineItem(&from), WB_EK_LINE, QPointF(10.9, -0.5));
    line->setLine(0, 0, 50, 0);
    Conference::ElementData e{};
    from.makeElementData(line, e);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 0);
    QByteArray bytes;
    from.itemPaintInfo(line, bytes);
    WbItemPaintInfo info;
    // The test stops here if the record cannot be read, as the position checked next would mean
    // nothing.
    ASSERT_TRUE(readItemPaintInfo(bytes, info));
    EXPECT_EQ(info.pos, QPointF(10.9, -0.5));

    // Built with 0 in place of a width. Both the record and the rebuilt item must then say -1,
    // Qt's value for text that does not wrap.
    auto* text = element(new KTextItem(&from, 0), WB_EK_TEXT, QPointF(5, 5));
    text->setPlainText("no wrap");
    from.makeElementData(text, e);
    EXPECT_EQ(e.textWidth, -1);
    auto* copy = dynamic_cast<KTextItem*>(to.addElementItem(e));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->textWidth(), -1);

    // A plain Qt item without WB_DATA_KIND, so it is no board element. It must yield next to no
    // paint data on the wire and nothing at all for the clipboard.
    QGraphicsRectItem bare;
    from.makeElementData(&bare, e);
    WbElementPaintInfo none;
    EXPECT_LE(e.paintInfo.size(), 2u);
    from.itemPaintInfo(&bare, bytes);
    // The array still held the line's record from above, so being empty proves that the call
    // clears its output instead of leaving old bytes behind.
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(ConversionsTest, APictureNameFromAPeerStaysABareNameInTheBoardFolder)
{
    // The names cover a step to the parent folder, an absolute path, a subfolder, the parent
    // itself, no name at all and a backslash separator.
    for (const char* name : {"../x.jpg", "/etc/passwd", "a/b.jpg", "..", "", "dir\\x.jpg"}) {
        WbElementPaintInfo info;
        info.kind = WB_EK_PICTURE;
        info.pictureName = QString::fromUtf8(name);
        info.rect = QRectF(0, 0, 10, 10);
        Conference::ElementData e{};
        e.id.termId = 3;
        e.id.serial = 4;
        writeElementPaintInfo(info, e.paintInfo);
        // Counting the scene's items before and after shows that a refused record leaves nothing
        // behind, not even a hidden item.
        const int before = to.items().size();
        EXPECT_EQ(to.addElementItem(e), nullptr) << name;
        EXPECT_EQ(to.items().size(), before) << name;
        EXPECT_TRUE(to.pendingPictureNames().isEmpty()) << name;
    }
    // A bare name whose file is still to come waits hidden for it.
    WbElementPaintInfo info;
    // This record sets neither an id nor a rectangle; a bare name is enough for the item to be
    // made.
    info.kind = WB_EK_PICTURE;
    info.pictureName = "later.jpg";
    Conference::ElementData e{};
    writeElementPaintInfo(info, e.paintInfo);
    QGraphicsItem* waiting = to.addElementItem(e);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(to.pendingPictureNames(), QStringList{"later.jpg"});

    // Its download's end shows it with the file's pixels.
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    // The file has to be on disk before the event is sent, because the item takes its pixels from
    // it when the event arrives.
    ASSERT_TRUE(pixels.save(QDir(dir.path()).filePath("later.jpg"), "JPG"));
    // Owner 0 is the term id of the record above, whose fields were all zeroed. The two numbers
    // after the name are the transfer's kind and direction.
    QFileFinishEvent finished(TransFileID(0, "later.jpg", 1, 1), false, std::string(), 0, 0, 0);
    // sendEvent() delivers before it returns, so the results can be checked at once without
    // running an event loop.
    QCoreApplication::sendEvent(&to, &finished);
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(static_cast<KImageItem*>(waiting)->picture().size(), QSize(8, 8));
    EXPECT_TRUE(to.pendingPictureNames().isEmpty());
}

TEST_F(ConversionsTest, APictureItsOwnerResizesWhileItDownloadsShowsAtItsNewSize)
{
    // Builds a record with the same id, 3 and 8, on each call, so the second record is a change to
    // the element that the first one created.
    const auto picture = [](const QRectF& rect, int x, int y) {
        WbElementPaintInfo info;
        info.kind = WB_EK_PICTURE;
        info.pictureName = "resized.jpg";
        info.rect = rect;
        Conference::ElementData e{};
        e.id.termId = 3;
        e.id.serial = 8;
        e.x = x;
        e.y = y;
        writeElementPaintInfo(info, e.paintInfo);
        return e;
    };
    auto* waiting = static_cast<KImageItem*>(to.addElementItem(picture(QRectF(10, 10, 400, 300), 0, 0)));
    ASSERT_NE(waiting, nullptr);
    ASSERT_FALSE(waiting->isVisible());
    // The owner drags a corner before the file is here: the change comes first.
    to.applyElementData(picture(QRectF(10, 10, 120, 90), 40, 30));
    // The change reaches the item while it is still hidden: 400x300 has become 120x90 before any
    // pixels exist.
    EXPECT_EQ(waiting->rect(), QRectF(10, 10, 120, 90));

    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::green);
    ASSERT_TRUE(pixels.save(QDir(dir.path()).filePath("resized.jpg"), "JPG"));
    QFileFinishEvent finished(TransFileID(3, "resized.jpg", 1, 1), false, std::string(), 0, 0, 0);
    QCoreApplication::sendEvent(&to, &finished);
    EXPECT_TRUE(waiting->isVisible());
    // Neither the 8x8 size of the file nor the first 400x300 may replace the latest rectangle when
    // the pixels arrive.
    EXPECT_EQ(waiting->rect(), QRectF(10, 10, 120, 90));
    EXPECT_EQ(waiting->pos(), QPointF(40, 30));
}

// The page's downloads and their cancellations, as "get|cancel owner name kind direction".
class RecordingTransfers : public CFileTransfer {
  public:
    // Calls in the order they were made, so comparing the whole list also catches an extra or
    // repeated request.
    QStringList calls;
    // Owner 3 asking for later.jpg with kind 1 and direction 1 becomes "get 3 later.jpg 1 1".
    static QString text(const char* what, const TransFileID& id)
    {
        return QString("%1 %2 %3 %4 %5")
            .arg(what)
            .arg(id.ownerId)
            .arg(id.fileName)
            .arg(id.kind)
            .arg(id.direction);
    }
    int getModuleId() override { return 11; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool hasTasks() override { return false; }
    // Recorded as well, so an unexpected upload would also break the list comparison.
    void sendFile(QObject*, const TransFileID& id, const QString&, int) override
    {
        calls << text("send", id);
    }
    // Only notes the request. No file and no finish event follow, so a picture that asked for one
    // keeps waiting.
    void getFile(QObject*, const TransFileID& id, const QString&, int) override { calls << text("get", id); }
    void cancelFile(QObject*, const TransFileID& id) override { calls << text("cancel", id); }
    void delFile(const TransFileID&) override {}
    void setFileTranPause(const TransFileID&, bool) override {}
    void listFile() override {}
    void statFileServer() override {}
    void setFileLevel(const TransFileID&, int) override {}
    FileConnectMgr* connectMgr() override { return nullptr; }
};

// Adds one picture without a file and one whose file is present, then cancels for each. Only the
// waiting one may cause a cancel call, and it must carry the same owner, name, kind and direction
// as its get.
TEST_F(ConversionsTest, APictureThatLeavesThePageWhileItDownloadsStopsTheDownload)
{
    RecordingTransfers transfers;
    host.transfer = &transfers;
    // All records share term id 3, so the serial is what keeps the elements of this test apart.
    const auto picture = [](short serial, const char* name, int kind = WB_EK_PICTURE) {
        WbElementPaintInfo info;
        info.kind = quint8(kind);
        info.pictureName = name;
        info.rect = QRectF(0, 0, 10, 10);
        Conference::ElementData e{};
        e.id.termId = 3;
        e.id.serial = serial;
        writeElementPaintInfo(info, e.paintInfo);
        return e;
    };
    QGraphicsItem* waiting = to.addElementItem(picture(4, "later.jpg"));
    ASSERT_NE(waiting, nullptr);
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    // Saved before its record is added, so the page finds the file and asks for no download.
    ASSERT_TRUE(pixels.save(QDir(dir.path()).filePath("here.jpg"), "JPG"));
    QGraphicsItem* shown = to.addElementItem(picture(5, "here.jpg"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(transfers.calls, QStringList{"get 3 later.jpg 1 1"});

    // A shown picture and an element of another kind have no download to stop.
    to.cancelPictureDownload(shown);
    to.cancelPictureDownload(to.addElementItem(picture(6, "", WB_EK_HOLLOW_RECT)));
    EXPECT_EQ(transfers.calls, QStringList{"get 3 later.jpg 1 1"});

    to.cancelPictureDownload(waiting);
    EXPECT_EQ(transfers.calls, QStringList({"get 3 later.jpg 1 1", "cancel 3 later.jpg 1 1"}));
    EXPECT_TRUE(to.pendingPictureNames().isEmpty());
    // The recorder is a local that ends with this test body, while the host and scenes live on
    // until the fixture is destroyed. Without this line the host would keep a pointer to a dead
    // object.
    host.transfer = nullptr;
}

// Feeds records with extreme numbers and checks that the items still get built, but with bounds,
// fonts, pens and paths inside the wbbounds limits. The values are cut down, not refused: a null
// item fails the test.
TEST_F(ConversionsTest, ValuesThatBecomePixelsAreClampedBeforeAnItemIsBuilt)
{
    struct Case {
        int kind;
        WbElementPaintInfo info;
    };
    WbElementPaintInfo rect;
    rect.kind = WB_EK_SOLID_RECT;
    rect.rect = QRectF(-1e12, -1e12, 4e12, 4e12);
    rect.pen = QPen(Qt::red, 1e9);
    QFont huge("Arial");
    // The same oversized font serves the shape's label and the text items, so both ways of setting
    // a font are checked.
    huge.setPixelSize(50000);
    rect.font = huge;
    rect.text = "big";
    WbElementPaintInfo text;
    text.kind = WB_EK_TEXT;
    text.font = huge;
    text.text = "x";
    // Many lines, each as tall as the largest font, and a label that wraps at every letter.
    WbElementPaintInfo tall;
    tall.kind = WB_EK_TEXT;
    tall.font = huge;
    tall.text = QString(3000, QChar('\n'));
    // Keeps the huge pen and font of the first record but shrinks the rectangle to 100x100, so the
    // label's height comes from wrapping and not from the shape.
    WbElementPaintInfo wrapped = rect;
    wrapped.rect = QRectF(0, 0, 100, 100);
    wrapped.text = QString(3000, QChar('w'));
    WbElementPaintInfo stroke;
    stroke.kind = WB_EK_PENCIL;
    stroke.pen = QPen(Qt::red, 1e9);
    stroke.path.moveTo(0, 0);
    // With the moveTo this makes 10001 elements, and x runs up to about 1e13, so both the number
    // of points and their coordinates are extreme.
    for (int i = 0; i < 10000; ++i)
        stroke.path.lineTo(i * 1e9, i);
    WbElementPaintInfo line;
    line.kind = WB_EK_LINE;
    line.line = QLineF(-1e15, 0, 1e15, 0);
    for (const WbElementPaintInfo& info : {rect, text, tall, wrapped, stroke, line}) {
        Conference::ElementData e{};
        // Still fits a signed 32-bit integer, whose maximum is 2147483647, so the test is about
        // clamping and not about overflow on the way in.
        e.x = 2000000000;
        e.y = -2000000000;
        e.textWidth = 1 << 30;
        writeElementPaintInfo(info, e.paintInfo);
        QGraphicsItem* item = to.addElementItem(e);
        ASSERT_NE(item, nullptr) << int(info.kind);
        const QRectF bounds = item->sceneBoundingRect();
        const double limit = 4 * wbbounds::kMaxCoord;
        EXPECT_LE(bounds.width(), limit) << int(info.kind);
        EXPECT_LE(bounds.height(), limit) << int(info.kind);
        EXPECT_LE(std::abs(item->pos().x()), wbbounds::kMaxCoord);
        if (auto* t = dynamic_cast<KTextItem*>(item)) {
            EXPECT_LE(t->font().pixelSize(), wbbounds::kMaxFontPixelSize);
            EXPECT_LE(t->textWidth(), wbbounds::kMaxTextWidth);
            // A text too tall keeps its first lines.
            EXPECT_FALSE(t->toPlainText().isEmpty());
            // Text may be shortened only from its end: what remains must be an unchanged beginning
            // of what was sent.
            EXPECT_TRUE(info.text.startsWith(t->toPlainText()));
        }
        if (KInsideText* label = shapeLabel(item)) {
            EXPECT_LE(label->font().pixelSize(), wbbounds::kMaxFontPixelSize);
            EXPECT_LE(label->sceneBoundingRect().height(), limit) << int(info.kind);
            EXPECT_FALSE(label->toPlainText().isEmpty());
            EXPECT_TRUE(info.text.startsWith(label->toPlainText()));
        }
        if (auto* s = dynamic_cast<KHandPenItem*>(item)) {
            EXPECT_LE(s->pen().widthF(), wbbounds::kMaxPenWidth);
            EXPECT_LE(s->path().elementCount(), wbbounds::kMaxPathElements);
        }
    }
    // One line of letters wrapped at a width of one unit (each letter on a line of its own)
    // or at the page's width, where an unwrapped text wider than the page wraps.
    WbElementPaintInfo letters = text;
    // Copies the oversized font from the text record, so the 3000 letters are limited by font size
    // and by height together.
    letters.text = QString(3000, QChar('w'));
    for (const int width : {1, -1}) {
        Conference::ElementData e{};
        e.textWidth = width;
        writeElementPaintInfo(letters, e.paintInfo);
        auto* item = dynamic_cast<KTextItem*>(to.addElementItem(e));
        ASSERT_NE(item, nullptr);
        EXPECT_LE(item->sceneBoundingRect().height(), 4 * wbbounds::kMaxCoord) << width;
        EXPECT_LE(item->sceneBoundingRect().width(), 4 * wbbounds::kMaxCoord) << width;
        // Guards the other side of the limit: cutting must not reduce the text to a few letters
        // just to satisfy the height.
        EXPECT_GT(item->toPlainText().size(), 10) << width;
        EXPECT_TRUE(letters.text.startsWith(item->toPlainText())) << width;
    }
}

// A stroke far larger than the page, as a peer may send: rendering the page (for a picture
// or a print, where no view bounds it) once cached the stroke as one pixmap of its whole
// size on the device (here 12000 units square, over half a gigabyte; up to gigabytes).
TEST_F(ConversionsTest, AStrokeFarLargerThanThePageRendersWithoutAPixmapOfItsSize)
{
    WbElementPaintInfo stroke;
    stroke.kind = WB_EK_PENCIL;
    // At 64 units wide, the diagonal covers (300, 300) with plenty of margin, so the pixel checked
    // at the end is not on a smoothed edge.
    stroke.pen = QPen(Qt::red, 64);
    stroke.path.moveTo(0, 0);
    stroke.path.lineTo(12000, 12000);
    Conference::ElementData e{};
    e.id.termId = 2;
    e.id.serial = 3;
    e.x = 0;
    e.y = 0;
    e.zValue = 1;
    e.textWidth = -1;
    writeElementPaintInfo(stroke, e.paintInfo);
    ASSERT_NE(to.addElementItem(e), nullptr);

    // On Linux ru_maxrss is the highest resident memory of the process so far, in kilobytes. It
    // never falls, so even a pixmap freed before the second reading would still count.
    const auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss);
    };
    const qint64 before = peakKb();
    QImage page(900, 600, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read below.
        QPainter painter(&page);
        to.renderPage(&painter);
    }
    // The limit is 200 MB. A pixmap of 12000 by 12000 at 4 bytes a pixel needs 562500 kB, while
    // the page image itself adds only about 2 MB.
    EXPECT_LT(peakKb() - before, 200 * 1024) << "kB more at the peak";
    // The stroke still shows: the diagonal crosses (300, 300).
    EXPECT_EQ(page.pixel(300, 300), QColor(Qt::red).rgb());
}

// Creates a copy, then changes the original's line, position and stacking and sends it again under
// the same id. The copy must follow in geometry but keep its own z value.
TEST_F(ConversionsTest, APeersChangeRewritesGeometryButNeitherIdentityNorStacking)
{
    auto* line = element(new KLineItem(&from), WB_EK_LINE, QPointF(0, 0));
    line->setLine(0, 0, 10, 10);
    Conference::ElementData e{};
    from.makeElementData(line, e);
    QGraphicsItem* copy = to.addElementItem(e);
    line->setLine(0, 0, 99, 1);
    line->setPos(5, 6);
    // The second record is made after this, so it is taken from an item with z value 3; the copy
    // must still stay at 10000000.
    line->setZValue(3);
    from.makeElementData(line, e);
    to.applyElementData(e);
    EXPECT_EQ(static_cast<KLineItem*>(copy)->line(), QLineF(0, 0, 99, 1));
    EXPECT_EQ(copy->pos(), QPointF(5, 6));
    EXPECT_EQ(copy->zValue(), 10000000);
    e.id.serial = 999;
    to.applyElementData(e); // an unknown id changes nothing
    // A change for an id that the page does not hold must not create an element either.
    EXPECT_EQ(to.findItem(e.id), nullptr);
}

} // namespace
