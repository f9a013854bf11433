/*
 * Checks how the rectangle analyzer splits, filters, joins and trims the areas that differ between
 * two pictures. A test paints changes into one of two equal pictures, hands both to AnalysStart()
 * and then runs steps by their id, some with a settings object. Steps work on the rectangles that
 * earlier ones left, so their order matters: splitting comes first, and colours are gathered
 * before a union compares them. Results are read from the count Run() returns and from the
 * analyzer's two linked orders, X and Y.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "meeting/screenshare/codec/RectAnalyzer.h"

namespace {
// Both pictures start with the same fill and paint() touches only b, so they differ just where a
// test painted a colour other than the fill.
struct Pictures {
    RGBData a, b;
    Pictures(int w, int h, uint32_t fill = 0x00101010)
    {
        a.Make(w, h, 32);
        b.Make(w, h, 32);
        a.Fill(fill);
        b.Fill(fill);
    }
    void paint(const ScreenRect& r, uint32_t c)
    {
        PixelView v = b.view();
        FillRect(v, r, c);
    }
};

// Walks the X order and copies out the rectangles still marked valid, so a test can compare them
// by index.
std::vector<ScreenRect> rectsX(const RectAnalyzer& an)
{
    std::vector<ScreenRect> out;
    for (RectInfo* r = an.firstX(); r; r = r->nextX)
        if (r->IsValied())
            out.push_back(*r);
    return out;
}

// The same walk over the nextY links. They are separate from the X links, so a step that drops or
// joins rectangles has to keep both in agreement.
std::vector<ScreenRect> rectsY(RectAnalyzer& an)
{
    std::vector<ScreenRect> out;
    for (RectInfo* r = an.firstY(); r; r = r->nextY)
        if (r->IsValied())
            out.push_back(*r);
    return out;
}
} // namespace

TEST(RectAnalyzerTest, FullHdChangedEverywhereSplitsIntoBlocks)
{
    Pictures p(1920, 1080);
    p.paint(ScreenRect(0, 0, 1920, 1080), 0x00FF0000);
    RectAnalyzer an;
    ASSERT_TRUE(an.AnalysStart(&p.a, &p.b));
    AnalyzeStepSplitRects split(16, 16, 8);
    // 1920 / 16 gives 120 columns. 1080 rows are 66 bands of 16 with 24 left, and those 24 stay
    // one band, which makes 67.
    ASSERT_EQ(an.Run(StepSplitRects, &split), 120 * 67);
    auto rects = rectsX(an);
    EXPECT_EQ(rects.front(), ScreenRect(0, 0, 16, 16));
    EXPECT_EQ(rects.back(), ScreenRect(1904, 1056, 1920, 1080)) << "the last band takes 24 rows";
}

TEST(RectAnalyzerTest, BandHeights)
{
    struct Case {
        int rows;
        // A remainder of up to 8 rows joins the band above, and a larger one stands alone: 24 rows
        // leave 8 and stay whole, while 25 leave 9 and become 16 + 9.
        std::vector<int> bands;
    } cases[] = {{20, {20}}, {25, {16, 9}}, {24, {24}}, {40, {16, 24}}, {41, {16, 16, 9}}};
    for (const Case& c : cases) {
        Pictures p(16, c.rows);
        RectAnalyzer an;
        ASSERT_TRUE(an.AnalysStart(&p.a, &p.b));
        AnalyzeStepSplitRects split(16, 16, 8);
        ASSERT_EQ(an.Run(StepSplitRects, &split), int(c.bands.size()));
        auto rects = rectsX(an);
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_EQ(rects[i].Height(), c.bands[i]) << c.rows;
    }
}

TEST(RectAnalyzerTest, GetDiffRectsFindsChangedAreas)
{
    Pictures p(200, 1600);
    p.paint(ScreenRect(10, 10, 50, 30), 0x00FFFFFF);
    p.paint(ScreenRect(100, 1500, 150, 1590), 0x0000FF00); // below row 1441
    p.paint(ScreenRect(70, 700, 71, 710), 0x00FF0000);     // one column wide: ignored
    RectAnalyzer an;
    ASSERT_TRUE(an.AnalysStart(&p.a, &p.b));
    // This step finds the areas itself, without a split before it, and its bounds are exact to the
    // pixel instead of following a 16-pixel grid.
    ASSERT_EQ(an.Run(StepGetDiffRects, nullptr), 2);
    auto rects = rectsX(an);
    EXPECT_EQ(rects[0], ScreenRect(10, 10, 50, 30));
    EXPECT_EQ(rects[1], ScreenRect(100, 1500, 150, 1590));
}

TEST(RectAnalyzerTest, UnchangedPictureLeavesNothing)
{
    Pictures p(64, 64);
    RectAnalyzer an;
    ASSERT_TRUE(an.AnalysStart(&p.a, &p.b));
    AnalyzeStepSplitRects split(16, 16, 8);
    an.Run(StepSplitRects, &split);
    // The split alone yields 16 blocks whether or not they changed; it is this step that removes
    // the unchanged ones.
    EXPECT_EQ(an.Run(StepClearNoChangeRect, nullptr), 0);
    EXPECT_EQ(an.firstX(), nullptr);
}

TEST(RectAnalyzerTest, UnionsOfTouchingBlocks)
{
    struct Case {
        const char* name;
        uint32_t left, right; // colours of two 16x16 blocks side by side
        int stepId;
        int expected;
    } cases[] = {
        {"same colour, same step", 0x111111, 0x111111, StepUnionSameRectX, 1},
        {"other colour, same step", 0x111111, 0x222222, StepUnionSameRectX, 2},
        {"other colour, near step", 0x111111, 0x222222, StepUnionNearRectX, 2},
        {"same colour, near step", 0x111111, 0x111111, StepUnionNearRectX, 1},
    };
    // The second numbers act as upper bounds on the colour count. Two one-colour blocks of
    // different colours hold 2 together, which leaves the class ending at 1, so the near step
    // keeps them apart.
    const std::vector<ColorEntry> classes = {{0, 1}, {1, 2}, {2, 16}};
    for (const Case& c : cases) {
        Pictures p(32, 16, 0);
        p.paint(ScreenRect(0, 0, 16, 16), c.left);
        p.paint(ScreenRect(16, 0, 32, 16), c.right);
        RectAnalyzer an;
        ASSERT_TRUE(an.AnalysStart(&p.a, &p.b));
        AnalyzeStepSplitRects split(16, 16, 8);
        AnalyzeStaticColors colors(32);
        AnalyzeUnionNearBlk nearX(StepUnionNearRectX, classes);
        an.Run(StepSplitRects, &split);
        // The unions decide by the colours gathered here, so this has to run after the split and
        // before them.
        an.Run(StepStaticRectColors, &colors);
        EXPECT_EQ(an.Run(c.stepId, c.stepId == StepUnionNearRectX ? &nearX : nullptr), c.expected) << c.name;
        EXPECT_EQ(rectsY(an).size(), size_t(c.expected)) << c.name << ": the other order follows";
    }
}

TEST(RectAnalyzerTest, NearUnionJoinsFewColourBlocksAndManyColourBlocks)
{
    const std::vector<ColorEntry> classes = {{0, 1}, {1, 2}, {2, 16}};
    // Paints the two halves of a 32x16 picture, one block each, and returns the rectangle count
    // after the near union: 1 when they joined, 2 when not.
    auto run = [&](auto paintLeft, auto paintRight) {
        Pictures p(32, 16, 0);
        PixelView v = p.b.view();
        paintLeft(v);
        paintRight(v);
        RectAnalyzer an;
        an.AnalysStart(&p.a, &p.b);
        AnalyzeStepSplitRects split(16, 16, 8);
        AnalyzeStaticColors colors(32);
        AnalyzeUnionNearBlk nearX(StepUnionNearRectX, classes);
        an.Run(StepSplitRects, &split);
        an.Run(StepStaticRectColors, &colors);
        return an.Run(StepUnionNearRectX, &nearX);
    };
    // Fills a block with the n colours base + 1 to base + n. The index runs from 0 to 255, so for
    // n up to 256 each colour really occurs. The added 1 keeps colour 0, the fill, out of the
    // block.
    auto stripes = [](int x0, int n, uint32_t base) {
        return [=](PixelView& v) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    v.row(y)[x0 + x] = base + uint32_t((x + y * 16) % n) + 1;
        };
    };
    // With the same base the blocks overlap: 1 to 3 lies within 1 to 5, so the union has 5
    // distinct colours. A base of 100 makes the sets disjoint.
    EXPECT_EQ(run(stripes(0, 3, 0), stripes(16, 5, 0)), 1) << "3 + 5 colours share one class";
    EXPECT_EQ(run(stripes(0, 3, 0), stripes(16, 5, 100)), 1) << "8 distinct colours still fit 16";
    EXPECT_EQ(run(stripes(0, 12, 0), stripes(16, 12, 100)), 2) << "24 colours leave the class";
    EXPECT_EQ(run(stripes(0, 200, 0), stripes(16, 200, 1000)), 1) << "two overflowed sets merge";
}

TEST(RectAnalyzerTest, SmallOneColourBlockJoinsItsManyColourNeighbour)
{
    Pictures p(24, 8, 0);
    PixelView v = p.b.view();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            v.row(y)[x] = uint32_t(x * 8 + y + 1);
    p.paint(ScreenRect(16, 0, 24, 8), 0x00ABCDEF);
    RectAnalyzer an;
    an.AnalysStart(&p.a, &p.b);
    AnalyzeStepSplitRects split(16, 16, 8);
    AnalyzeStaticColors colors(32);
    AnalyzeUnionSmallBlk small({{0, 1}, {1, 16}});
    an.Run(StepSplitRects, &split);
    an.Run(StepStaticRectColors, &colors);
    // 24 columns become two blocks here, whereas 24 rows would stay a single band. The check makes
    // sure there is a pair to join.
    ASSERT_EQ(an.count(), 2);
    EXPECT_EQ(an.Run(StepUnionSmallRect, &small), 1);
    EXPECT_EQ(rectsX(an)[0], ScreenRect(0, 0, 24, 8));
}

TEST(RectAnalyzerTest, EdgeTrimmingKeepsSharedEdgesWhenAsked)
{
    Pictures p(16, 48, 0);
    p.paint(ScreenRect(4, 20, 12, 28), 0x00FFFFFF); // inside the second band only
    // Without the last flag a rectangle shrinks to its change on all sides. With it, an edge
    // shared with another rectangle stays: the middle band keeps rows 16 to 32 although only 20 to
    // 28 changed.
    for (int flags :
         {AnalyzeReduceBlk::ReduceX | AnalyzeReduceBlk::ReduceY,
          AnalyzeReduceBlk::ReduceX | AnalyzeReduceBlk::ReduceY | AnalyzeReduceBlk::ReduceWhenNoNeighbor}) {
        RectAnalyzer an;
        an.AnalysStart(&p.a, &p.b);
        AnalyzeStepSplitRects split(16, 16, 8);
        an.Run(StepSplitRects, &split);
        AnalyzeReduceBlk reduce(flags);
        an.Run(StepClearRectEdge, &reduce);
        auto rects = rectsX(an);
        // The 48 rows make three bands, and a rectangle trimmed to nothing still stays in the
        // list, so the indexes below keep their meaning.
        ASSERT_EQ(rects.size(), 3u);
        if (flags & AnalyzeReduceBlk::ReduceWhenNoNeighbor) {
            EXPECT_TRUE(rects[0].IsEmpty()) << "the top of the first rectangle is trimmed";
            EXPECT_EQ(rects[1].top, 16);
            EXPECT_EQ(rects[1].bottom, 32);
        } else {
            EXPECT_EQ(rects[1], ScreenRect(4, 20, 12, 28));
        }
    }
}

TEST(RectAnalyzerTest, WidePictureKeepsRectanglesBeyondColumn1920InYOrder)
{
    Pictures p(2047, 16);
    // 2000 is 125 * 16, so the change starts on a block boundary and the blocks left of it are
    // dropped as unchanged.
    p.paint(ScreenRect(2000, 0, 2047, 16), 0x00FF00FF);
    RectAnalyzer an;
    an.AnalysStart(&p.a, &p.b);
    AnalyzeStepSplitRects split(16, 16, 8);
    an.Run(StepSplitRects, &split);
    an.Run(StepClearNoChangeRect, nullptr);
    auto y = rectsY(an);
    // If the Y order lost rectangles this far right, the list would be empty and front() could not
    // be read.
    ASSERT_FALSE(y.empty());
    EXPECT_GE(y.front().left, 1920);
}

TEST(RectAnalyzerTest, StepObjectsDescribeThemselves)
{
    auto pipeline = makeScreenAnalysisPipeline();
    ASSERT_EQ(pipeline.size(), 10u);
    std::string text;
    pipeline[0]->describe(text);
    // The one string serves for all the calls, so describe() has to replace its content, not
    // append to it.
    EXPECT_EQ(text, "blkW=16, blkH=16, minW=8, minH=8");
    pipeline[5]->describe(text);
    EXPECT_EQ(text, "1;2;16;");
    pipeline[7]->describe(text);
    EXPECT_EQ(text, "ReduceX;ReduceY;ReduceWhenNoNeighbor;");
    pipeline[1]->describe(text);
    // A step without settings describes itself this way.
    EXPECT_EQ(text, "NULL");
    // The pipeline holds plain pointers, and the caller owns the steps.
    for (auto* s : pipeline)
        delete s;
}
