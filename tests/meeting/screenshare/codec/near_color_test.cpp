// The colour class a rectangle's colours fall into: the first class, in the table's own
// order, that holds at least as many colours as the rectangle has.
#include "meeting/screenshare/codec/AnalyzeSteps.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FindNearColor, FirstClassInTableOrderThatHoldsTheColours)
{
    const std::vector<ColorEntry> classes = {{7, 2}, {3, 16}, {9, 8}, {4, 64}};
    const struct {
        uint32_t colours;
        uint16_t id;
    } cases[] = {
        {0, 7},  // no colour at all fits the smallest class
        {2, 7},  // a bound equal to the count fits
        {3, 3},  // the first that fits, not the tightest (9 would hold 8)
        {16, 3}, //
        {17, 4}, //
        {64, 4}, //
        {65, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        OwnedColorSet set(100);
        for (uint32_t i = 0; i < c.colours; ++i)
            ASSERT_TRUE(set.Add(i * 0x010203));
        EXPECT_EQ(findNearColor(classes, set), c.id);
    }
}

TEST(FindNearColor, EmptyTableOrOverflowedSetHasNoClass)
{
    OwnedColorSet few(4);
    few.Add(1);
    EXPECT_EQ(findNearColor({}, few), 0xFFFF);

    // More colours than the set can hold: the count says nothing any more.
    OwnedColorSet overflowed(2);
    for (uint32_t c : {1u, 2u, 3u})
        overflowed.Add(c);
    ASSERT_TRUE(overflowed.overflowed());
    EXPECT_EQ(findNearColor({{1, 0xFFFF}}, overflowed), 0xFFFF);
}

} // namespace
