/*
 * Names the analysis steps, describes their parameters as text, matches colour sets to classes and
 * builds the pipeline of step objects. The class lists given to the union steps here are the ones
 * findNearColor searches later.
 */
#include "meeting/screenshare/codec/AnalyzeSteps.h"

#include <stdio.h>

#include "meeting/screenshare/codec/ScreenPrimitives.h"

const char* analyzeStepName(int id)
{
    // Indexed by AnalyzeStepId, so the order must follow the enum.
    static const char* const names[] = {
        "GetDiffRects",   "SplitRects",     "ClearNoChangeRect", "StaticRectColors", "UnionSameRectX",
        "UnionSameRectY", "UnionNearRectX", "UnionNearRectY",    "UnionSmallRect",   "ClearRectEdge"};
    return id >= 0 && id <= 9 ? names[id] : "unknow";
}

uint16_t findNearColor(const std::vector<ColorEntry>& classes, const ColorSet& set)
{
    if (set.overflowed())
        return 0xFFFF;
    // The first fit wins, so the classes must be listed by rising maxColors. With limits 1, 2 and
    // 16, three colours give id 2 and seventeen give 0xFFFF.
    for (const ColorEntry& e : classes)
        if (e.maxColors >= set.count())
            return e.id;
    return 0xFFFF;
}

void AnalyzeStepSplitRects::describe(std::string& out) const
{
    char text[96];
    snprintf(text, sizeof text, "blkW=%d, blkH=%d, minW=%d, minH=%d", blkW, blkH, minW, minH);
    out = text;
}

void AnalyzeStaticColors::describe(std::string& out) const
{
    out = std::to_string(maxColors);
}

// Lists at most 20 limits, in the form "1;2;16;".
static void describeClasses(const std::vector<ColorEntry>& classes, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < classes.size() && i < 20; ++i)
        out += std::to_string(classes[i].maxColors) + ";";
    if (out.empty())
        out = "NULL";
}

void AnalyzeUnionNearBlk::describe(std::string& out) const
{
    describeClasses(classes, out);
}
void AnalyzeUnionSmallBlk::describe(std::string& out) const
{
    describeClasses(classes, out);
}

void AnalyzeReduceBlk::describe(std::string& out) const
{
    out.clear();
    if (flags & ReduceX)
        out += "ReduceX;";
    if (flags & ReduceY)
        out += "ReduceY;";
    if (flags & ReduceWhenNoNeighbor)
        out += "ReduceWhenNoNeighbor;";
}

std::vector<AnalyzeStepDef*> makeScreenAnalysisPipeline()
{
    const std::vector<ColorEntry> nearClasses = {{0, 1}, {1, 2}, {2, 16}};
    // Colours are counted before the unions, which refuse rectangles without a set. The last step
    // counts afresh, with room for 64, after the merging and trimming.
    return {new AnalyzeStepSplitRects(16, 16, 8),
            new AnalyzeStepDef(StepClearNoChangeRect),
            new AnalyzeStaticColors(32),
            new AnalyzeStepDef(StepUnionSameRectX),
            new AnalyzeStepDef(StepUnionSameRectY),
            new AnalyzeUnionNearBlk(StepUnionNearRectX, nearClasses),
            new AnalyzeUnionNearBlk(StepUnionNearRectY, nearClasses),
            new AnalyzeReduceBlk(AnalyzeReduceBlk::ReduceX | AnalyzeReduceBlk::ReduceY |
                                 AnalyzeReduceBlk::ReduceWhenNoNeighbor),
            new AnalyzeUnionSmallBlk({{0, 1}, {1, 16}}),
            new AnalyzeStaticColors(64)};
}
