// The animation export's rules that need no office instance: which shape ranges get
// pictures, how an effect becomes a record, and which pictures keep their PNG form.
#include "docconv/office/OfficeBackend.h"
#include "docconv/pptanim/PPTAnimExport.h"
#include "docconv/support/DocconvFixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Runs = QList<QPair<int, int>>;

TEST(AnimExportRules, ShapeRuns)
{
    struct Case {
        int shapes;
        QList<int> animated;
        Runs runs;
    };
    // A run is a pair of first and last shape, both included. From the first animated shape on,
    // each animated shape is a run of its own and the still shapes between two of them share one:
    // 1 and 2 out of 6 give 1, 2 and 3 to 5. Shapes before the first animated one are in no run.
    const Case cases[] = {
        {6, {2, 4}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {6, {1, 2}, {{1, 1}, {2, 2}, {3, 5}}},
        {6, {4, 2, 4}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}}, // two effects on one shape, any order
        {6, {5}, {{5, 5}}},
        {6, {}, {}},
        {3, {-1, 7}, {}}, // effects on no top-level shape change nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(PPTAnimExport::shapeRuns(c.shapes, c.animated), c.runs);
}

TEST(AnimExportRules, EffectRecords)
{
    OfficeEffect exit;
    exit.shape = 3;
    exit.triggerType = 3;
    exit.presetClass = 2;
    exit.presetId = "ooo-exit-fade-out";
    exit.durationS = 0.75;
    exit.delayS = 0.5;
    PPT_Effect record;
    // The index is the second argument and not part of the effect. Preset class 2 sets the exit
    // byte to -1, seen as 0xFF when read unsigned.
    ASSERT_TRUE(PPTAnimExport::effectRecord(exit, 4, &record));
    EXPECT_EQ(record.index, 4);
    EXPECT_EQ(record.shape, 3);
    EXPECT_EQ(quint8(record.exit), 0xFF);
    EXPECT_EQ(record.timing.triggerType, 3);
    EXPECT_FLOAT_EQ(record.timing.duration, 0.75f);
    EXPECT_FLOAT_EQ(record.timing.triggerDelayTime, 0.5f);
    EXPECT_EQ(record.effectType, 10);

    // An unknown preset name still gives a record, with effect type 0. The same record is reused,
    // so the -1 and the 10 of the first call must be overwritten.
    OfficeEffect entrance = exit;
    entrance.presetClass = 1;
    entrance.presetId = "ooo-entrance-something-new";
    ASSERT_TRUE(PPTAnimExport::effectRecord(entrance, 0, &record));
    EXPECT_EQ(record.exit, 0);
    EXPECT_EQ(record.effectType, 0);

    // Shape -1 means the effect belongs to no top-level shape, so it gets no record, just as
    // shapeRuns ignores it.
    OfficeEffect groupMember = exit;
    groupMember.shape = -1;
    EXPECT_FALSE(PPTAnimExport::effectRecord(groupMember, 0, &record));
}

TEST(AnimExportRules, TransparencyKeepsThePng)
{
    QImage opaque(400, 300, QImage::Format_ARGB32);
    // The fixed seed gives the same picture on each run, so the size comparison below cannot vary
    // with the noise.
    std::minstd_rand random(7);
    // A photograph-like picture: PNG compresses it badly, JPEG well.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const int noise = int(random() % 24);
            opaque.setPixelColor(x, y, QColor(x / 2 + noise, y / 2 + noise, 120 + noise));
        }
    // A single pixel with alpha 254 in the last corner is the hardest case: the check must reach
    // the final pixel and count anything below 255.
    QImage onePixel = opaque;
    onePixel.setPixelColor(399, 299, QColor(0, 0, 0, 254));
    const QImage rgb = opaque.convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(imageHasTransparency(opaque));
    EXPECT_TRUE(imageHasTransparency(onePixel));
    EXPECT_FALSE(imageHasTransparency(rgb));

    QByteArray kept = fixtures::pictureBytes(onePixel, "PNG");
    const QByteArray before = kept;
    PPTAnimExport::shrinkPicture(kept);
    EXPECT_EQ(kept, before);

    QByteArray shrunk = fixtures::pictureBytes(opaque, "PNG");
    const int pngBytes = shrunk.size();
    PPTAnimExport::shrinkPicture(shrunk);
    // FF D8 are the bytes each JPEG file starts with.
    EXPECT_TRUE(shrunk.startsWith("\xFF\xD8")) << "opaque picture not turned into JPEG";
    EXPECT_LT(shrunk.size(), pngBytes);

    // Bytes that do not decode as a picture must come back unchanged.
    QByteArray notAPicture("not a picture");
    PPTAnimExport::shrinkPicture(notAPicture);
    EXPECT_EQ(notAPicture, QByteArray("not a picture"));
}

} // namespace
