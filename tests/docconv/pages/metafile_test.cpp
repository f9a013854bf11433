// Metafile pages: recognition, resolution and size arithmetic, drawing, and the
// post-processing of metafile pages into pictures.
#include "docconv/pages/EmfDeal.h"
#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/pages/MetafilePicture.h"
#include "docconv/support/DocconvFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks metafile pages from the bare numbers up to finished pictures. Headers are filled in by
// hand for the size arithmetic, whole EMF and WMF files are built in memory for recognition and
// drawing, and the last tests send them through the post-processing. Damaged files are made from
// good ones by overwriting single fields, so a refusal can be traced to that field. Drawing is
// judged by sample pixels with a tolerance, since JPEG and scaling shift colours.
EmfHeader headerWith(QSize device, QSize microns, int frameW, int frameH)
{
    EmfHeader header;
    header.device = device;
    header.micrometers = microns;
    header.frame[2] = frameW;
    header.frame[3] = frameH;
    return header;
}

TEST(MetafileArithmetic, ResolutionAndSizes)
{
    const EmfHeader printer = headerWith(QSize(4960, 7016), QSize(209973, 297014), 21000, 29700);
    // Pixels times 25400 over micrometres: 4960 * 25400 / 209973 = 600.0 across and 7016 * 25400 /
    // 297014 = 600.0 down.
    const QSize dpi = emfHeaderResolution(printer);
    EXPECT_EQ(dpi, QSize(600, 600));
    const QSize natural = emfFrameSize(printer, dpi);
    // The frame is in hundredths of a millimetre: 210 mm at 600 dpi are 4960.6 pixels, rounded to
    // 4961, and one more gives 4962. The extra pixel comes up again in the 1001 pixel pages below.
    EXPECT_EQ(natural, QSize(4962, 7017));
    // Derived from the natural size, not from the frame at 120 dpi (993 x 1404).
    EXPECT_EQ(scaleSizeByResolution(natural, dpi, QSize(120, 120)), QSize(992, 1403));
    EXPECT_EQ(emfFrameSize(printer, QSize(120, 120)), QSize(993, 1404));

    struct Case {
        const char* name;
        QSize device;
        QSize microns;
    };
    // A header that cannot be measured gives a resolution of 0 x 0 instead of a division by zero
    // or a negative size.
    const Case noResolution[] = {
        {"zero micrometres across", QSize(100, 100), QSize(0, 1000)},
        {"zero micrometres down", QSize(100, 100), QSize(1000, 0)},
        {"negative micrometres", QSize(100, 100), QSize(-5, 1000)},
        {"zero device", QSize(0, 100), QSize(1000, 1000)},
    };
    for (const Case& c : noResolution)
        EXPECT_EQ(emfHeaderResolution(headerWith(c.device, c.microns, 100, 100)), QSize(0, 0)) << c.name;
    EXPECT_EQ(emfFrameSize(headerWith(QSize(1, 1), QSize(1, 1), -10, 100), QSize(120, 120)), QSize(0, 0));
    // An unknown resolution carries on as an empty size, so callers have one value to test for.
    EXPECT_EQ(scaleSizeByResolution(QSize(100, 100), QSize(0, 0), QSize(120, 120)), QSize(0, 0));
    // The longer side is cut to 8192 and the other follows by the same factor: 10000 * 8192 /
    // 20000 = 4096.
    EXPECT_EQ(capPageSize(QSize(20000, 10000)), QSize(8192, 4096));
    EXPECT_EQ(capPageSize(QSize(992, 1403)), QSize(992, 1403));
}

// Builds the 22-byte placeable header for a box of 960 x 480 units and puts an empty WMF behind
// it. A checksumFlip other than 0 spoils the checksum and leaves everything else valid.
QByteArray placeable(quint16 unitsPerInch, quint16 checksumFlip = 0)
{
    QByteArray head;
    fixtures::appendU32(head, 0x9AC6CDD7);
    fixtures::appendU16(head, 0);
    for (quint16 v : {quint16(0), quint16(0), quint16(960), quint16(480)})
        fixtures::appendU16(head, v);
    fixtures::appendU16(head, unitsPerInch);
    fixtures::appendU32(head, 0);
    quint16 checksum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, so it has to be worked out after
    // all other fields are written.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(head.constData() + 2 * i);
    fixtures::appendU16(head, quint16(checksum ^ checksumFlip));
    // A plain WMF: header of 9 words and one end record of 3 words.
    QByteArray wmf;
    // The sizes are counted in words and have to agree: 9 for the header and 3 for the end record
    // make 12, and the largest record is 3.
    for (quint16 v : {quint16(1), quint16(9), quint16(0x0300), quint16(12), quint16(0), quint16(0),
                      quint16(3), quint16(0), quint16(0), quint16(3), quint16(0), quint16(0)})
        fixtures::appendU16(wmf, v);
    return head + wmf;
}

TEST(MetafileRecognition, PlaceableHeaders)
{
    EXPECT_TRUE(isPlaceableWmf(placeable(96).constData()));
    // Units per inch are a divisor, so 0 is refused; 2541 lies above the accepted range.
    EXPECT_FALSE(isPlaceableWmf(placeable(0).constData()));
    EXPECT_FALSE(isPlaceableWmf(placeable(2541).constData()));
    EXPECT_FALSE(isPlaceableWmf(placeable(96, 1).constData()));
    // A checksum word with its top bit set still compares as unsigned.
    for (quint16 upi = 1; upi < 2541; ++upi) {
        const QByteArray bytes = placeable(upi);
        if (qFromLittleEndian<quint16>(bytes.constData() + 20) & 0x8000) {
            EXPECT_TRUE(isPlaceableWmf(bytes.constData())) << upi;
            break;
        }
    }
    MetafilePicture picture;
    ASSERT_TRUE(picture.setData(placeable(96).constData(), placeable(96).size()));
    // 960 units at 96 an inch are 10 inches, which at 96 dpi are 960 pixels again.
    EXPECT_EQ(picture.naturalSize(), QSize(960, 480));
    QImage image;
    picture.EmfCover2PixMap(image, true, Qt::white); // recognised, drawn blank
    EXPECT_EQ(image.size(), QSize(960, 480));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
}

TEST(MetafileRecognition, RefusedData)
{
    fixtures::EmfBuilder emf;
    emf.rectangle(1, 1, 5, 5, 0xFF);
    const QByteArray good = emf.build();
    EXPECT_TRUE(isMetafileData(good.constData(), good.size()));
    // 22 bytes of a good EMF are too few to hold its header.
    EXPECT_FALSE(isMetafileData(good.constData(), 22));
    EXPECT_FALSE(isMetafileData(QByteArray(23, '\0').constData(), 23));

    struct Case {
        const char* name;
        int at;
        quint32 value;
    };
    // Each case overwrites one 32-bit field of the good file at a byte offset. The header takes
    // 108 bytes, so the first record starts at 108 and its size stands 4 bytes further on.
    const Case cases[] = {
        {"nBytes beyond the data", 48, 0x100000},         {"header size beyond the data", 4, 0x100000},
        {"header size below the minimum", 4, 80},         {"wrong signature", 40, 0x464D4521},
        {"description beyond the header", 60, 500},       {"record size past the end", 108 + 4, 0x7FFFFFF0},
        {"record size not a multiple of 4", 108 + 4, 18},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        fixtures::putU32(bad, c.at, c.value);
        // The description is given by a length and an offset. With the offset at 100, 500
        // characters run past the 108-byte header.
        if (c.at == 60)
            fixtures::putU32(bad, 64, 100);
        EXPECT_FALSE(isMetafileData(bad.constData(), bad.size())) << c.name;
    }
    // A WMF whose largest record lies beyond its own size would have its drawing set
    // gigabytes aside for one record: refused, plain or behind a placeable header.
    fixtures::WmfBuilder wmf;
    wmf.rectangle(100, 100, 400, 400, qRgb(255, 0, 0));
    const std::pair<QByteArray, int> wmfs[] = {{wmf.plain(), 0}, {wmf.placeable(1440), 22}};
    // The pair is copied in each round, so the damage below does not touch the list. The second
    // value is the length of the placeable header in front of the WMF.
    for (auto [bytes, header] : wmfs) {
        MetafilePicture accepted;
        EXPECT_TRUE(accepted.setData(bytes.constData(), bytes.size())) << header;
        const quint32 sizeWords = qFromLittleEndian<quint32>(bytes.constData() + header + 6);
        // One word more than the whole file is the smallest value that must be refused, which
        // tests the limit itself.
        fixtures::putU32(bytes, header + 12, sizeWords + 1);
        MetafilePicture refused;
        EXPECT_FALSE(refused.setData(bytes.constData(), bytes.size())) << header;
        // A very large value is refused too, and by an object that has already refused data once.
        fixtures::putU32(bytes, header + 12, 0x59F3597A);
        EXPECT_FALSE(refused.setData(bytes.constData(), bytes.size())) << header;
    }

    // A zero physical size refuses the page: nothing could be measured.
    QByteArray flat = good;
    // Overwrites the width in micrometres, by which the resolution is divided.
    fixtures::putU32(flat, 100, 0);
    MetafilePicture picture;
    EXPECT_FALSE(picture.setData(flat.constData(), flat.size()));
    EXPECT_EQ(picture.naturalSize(), QSize(0, 0));
}

// A page 1000 x 1000 px at 120 dpi: a red rectangle on the left and a green JPEG bitmap
// on the right.
QByteArray pageWithRectangleAndJpeg()
{
    fixtures::EmfBuilder emf;
    // Colours in the records are stored as 0x00BBGGRR, so 0x000000FF is red.
    emf.rectangle(100, 100, 400, 400, 0x000000FF);
    const QByteArray jpeg =
        fixtures::pictureBytes(fixtures::filledImage(QSize(32, 32), QColor(0, 200, 0)), "JPG", 95);
    // The bitmap covers 600 to 900 in both directions, so (750, 750) is its middle and (950, 950)
    // is bare background again.
    emf.stretchDiBits(600, 600, 300, 300, jpeg, 100, 32, 32);
    return emf.build();
}

// Allows a difference below 40 in each channel, enough for JPEG loss and smoothing but not for
// another of the test colours.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

TEST(MetafileDrawing, RectangleAndJpegBitmapLandInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page_0");
    ASSERT_TRUE(WrtEmfDealRsltFile(path, pageWithRectangleAndJpeg(), EmfDealRsltFile::FormatEmfJpeg));
    QByteArray data;
    // Whatever metafile format number the file was stored with, the loader reports a metafile
    // page.
    ASSERT_EQ(loadEmfDealRslt(path, data), PageKind::Metafile);
    MetafilePicture picture;
    ASSERT_TRUE(picture.setData(data.constData(), data.size()));
    EXPECT_EQ(picture.resolution(), QSize(120, 120));
    EXPECT_EQ(picture.naturalSize(), QSize(1001, 1001));

    struct Size {
        QSize render;
        double scale;
    };
    // The same page is drawn at full and at half size. The sample points are given in full-size
    // pixels and scaled: (250, 250) becomes (125, 125) at half size.
    for (const Size& s : {Size{QSize(1001, 1001), 1.0}, Size{QSize(500, 500), 0.5}}) {
        picture.setRenderSize(s.render);
        QImage image;
        picture.EmfCover2PixMap(image, true, QColor(238, 244, 246));
        ASSERT_EQ(image.size(), s.render);
        auto at = [&](int x, int y) { return image.pixelColor(int(x * s.scale), int(y * s.scale)); };
        EXPECT_TRUE(near(at(250, 250), Qt::red)) << at(250, 250).name().toStdString();
        EXPECT_TRUE(near(at(750, 750), QColor(0, 200, 0))) << at(750, 750).name().toStdString();
        EXPECT_EQ(at(50, 50), QColor(238, 244, 246));
        EXPECT_EQ(at(500, 500), QColor(238, 244, 246));
        EXPECT_EQ(at(950, 950), QColor(238, 244, 246));
    }
    // A rectangle of the page: its top-left quarter.
    picture.setRenderSize(QSize(1001, 1001));
    QImage part;
    // The rectangle is measured in pixels of the render size and is not scaled, so (250, 250) of
    // the part is (250, 250) of the page.
    picture.renderRect(part, QRect(0, 0, 500, 500), true, Qt::white);
    ASSERT_EQ(part.size(), QSize(500, 500));
    EXPECT_TRUE(near(part.pixelColor(250, 250), Qt::red));
}

// Pixels near the colour, out of all.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), color) ? 1 : 0;
    return count;
}

TEST(MetafileDrawing, WmfPagesAreDrawnPlainAndPlaceable)
{
    // Two rectangles in a 1000 x 1000 window: red over the top-left quarter's middle,
    // blue over the bottom-right one's.
    fixtures::WmfBuilder wmf;
    // 300 x 300 of 1000 x 1000 units, 9 % of the page. The two colours in opposite corners also
    // reveal a mirrored or swapped drawing.
    wmf.rectangle(100, 100, 400, 400, qRgb(255, 0, 0));
    wmf.rectangle(600, 600, 900, 900, qRgb(0, 0, 255));
    struct Case {
        const char* name;
        QByteArray data;
        QSize natural;
    };
    const Case cases[] = {
        // 1000 units at 500 an inch: two inches, 192 pixels at 96 dpi.
        {"placeable", wmf.placeable(500), QSize(192, 192)},
        // No frame of its own: measured as an A4 page.
        {"plain", wmf.plain(), QSize(794, 1123)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafilePicture picture;
        ASSERT_TRUE(picture.setData(c.data.constData(), c.data.size()));
        EXPECT_EQ(picture.naturalSize(), c.natural);
        QImage image;
        picture.EmfCover2PixMap(image, true, Qt::white);
        ASSERT_EQ(image.size(), c.natural);
        // About 9 % of the page each; a blank page has none.
        const int pixels = c.natural.width() * c.natural.height();
        // 5 % is well below the expected 9 %, so soft edges pass and a blank or badly scaled page
        // does not.
        EXPECT_GT(pixelsNear(image, Qt::red), pixels / 20);
        EXPECT_GT(pixelsNear(image, Qt::blue), pixels / 20);
        // Takes positions as fractions of the page, because the two cases have different sizes.
        auto at = [&](double fx, double fy) {
            return image.pixelColor(int(fx * image.width()), int(fy * image.height()));
        };
        EXPECT_TRUE(near(at(0.25, 0.25), Qt::red)) << at(0.25, 0.25).name().toStdString();
        EXPECT_TRUE(near(at(0.75, 0.75), Qt::blue)) << at(0.75, 0.75).name().toStdString();
        EXPECT_EQ(at(0.75, 0.25), QColor(Qt::white));
        // Half the render size: the whole page at half size; a rectangle of it cuts.
        picture.setRenderSize(c.natural / 2);
        QImage half;
        picture.EmfCover2PixMap(half, false, Qt::white);
        ASSERT_EQ(half.size(), c.natural / 2);
        EXPECT_TRUE(near(half.pixelColor(half.width() / 4, half.height() / 4), Qt::red));
        picture.setRenderSize(c.natural);
        QImage part;
        // The bottom-right quarter. The corner is cut down to (397, 561) while the size is rounded
        // up to 397 x 562, so the rectangle ends exactly at the page's edge.
        picture.renderRect(part, QRect(QPoint(c.natural.width() / 2, c.natural.height() / 2), c.natural / 2),
                           true, Qt::white);
        EXPECT_TRUE(near(part.pixelColor(part.width() / 2, part.height() / 2), Qt::blue));
        // The red rectangle ends at 40 % of the page, so none of it may show in this quarter.
        EXPECT_EQ(pixelsNear(part, Qt::red), 0);
    }
}

TEST(MetafileDrawing, PostProcessingDrawsAt120Dpi)
{
    // The same page described by a 600-dpi reference device: drawn at 360 and scaled.
    fixtures::EmfBuilder emf;
    // The physical size stays as the builder sets it, so five times the pixels mean five times the
    // resolution, 600 instead of 120 dpi.
    emf.deviceW = 5000;
    emf.deviceH = 5000;
    emf.bounds = QRect(0, 0, 5000, 5000);
    // All coordinates are five times those of the plain page: 500 to 2000 lands on 100 to 400 at
    // 120 dpi, so one set of sample points serves both pages.
    emf.rectangle(500, 500, 2000, 2000, 0x000000FF);
    const QByteArray page600 = emf.build();
    fixtures::EmfBuilder plain;
    plain.rectangle(100, 100, 400, 400, 0x000000FF);
    const QByteArray page120 = plain.build();
    struct Case {
        QByteArray page;
        QSize size; // 5001 x 5001 at 600 dpi gives 1000 at 120 dpi
    };
    // 5001 * 120 / 600 = 1000.2 loses the extra pixel in scaling, while the 120 dpi page keeps its
    // 1001.
    for (const Case& c : {Case{page600, QSize(1000, 1000)}, Case{page120, QSize(1001, 1001)}}) {
        QByteArray out;
        ASSERT_TRUE(EmfDeal::CovEmf2Pic(c.page, out, "PNG", -1));
        const QImage image = QImage::fromData(out, "PNG");
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(near(image.pixelColor(250, 250), Qt::red));
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    }

    QTemporaryDir dir;
    const QString src = dir.filePath("1_1.emf");
    QFile file(src);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page120);
    // Closed before encoding, so all bytes are on disk when the file is read by its path.
    file.close();
    ASSERT_TRUE(EmfDeal::encodeEmf(src, dir.filePath("r_0")));
    QByteArray data;
    // The metafile went in and a picture is stored: unlike pictures and animation pages, metafile
    // pages are converted and not copied.
    EXPECT_EQ(getPicDataFromFile(dir.filePath("r_0"), data), EmfDealRsltFile::FormatPicture);
    EXPECT_EQ(QImage::fromData(data).size(), QSize(1001, 1001));
    // Without its last 4 bytes the file is shorter than its header says.
    EXPECT_FALSE(EmfDeal::checkEmfData(page120.left(page120.size() - 4)));
}

TEST(MetafileDrawing, HugeFramesAreHeldToThePageLimit)
{
    fixtures::EmfBuilder emf;
    emf.rectangle(1, 1, 5, 5, 0xFF);
    // At 120 dpi 100 m would be about 472000 pixels across. The larger frame is close to the limit
    // of a 32-bit int, so multiplying it by a resolution needs wider arithmetic.
    for (int frame : {10000000, 2000000000}) { // 100 m and 20 km across
        emf.frameW = frame;
        emf.frameH = frame / 2;
        const QByteArray page = emf.build();
        QByteArray out;
        ASSERT_TRUE(EmfDeal::CovEmf2Pic(page, out, "JPG", 85)) << frame;
        const QImage image = QImage::fromData(out);
        // The frame is twice as wide as high, and this shape has to survive the limit.
        EXPECT_EQ(image.size(), QSize(kMaxPageSidePx, kMaxPageSidePx / 2)) << frame;
    }
}

} // namespace
