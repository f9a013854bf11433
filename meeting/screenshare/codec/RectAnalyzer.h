// Finds what changed between the previous and the new picture as a list of rectangles,
// each with a statistic of its colours, through a pipeline of steps.
#pragma once

#include <functional>

#include "meeting/screenshare/codec/AnalyzeSteps.h"
#include "meeting/screenshare/codec/RGBData.h"

struct RectInfo : ScreenRect {
    ColorSet* colors = nullptr;
    RectInfo* nextX = nullptr;
    RectInfo* nextY = nullptr;
};

class RectAnalyzer {
  public:
    RectAnalyzer() = default;
    RectAnalyzer(const RectAnalyzer&) = delete;
    RectAnalyzer& operator=(const RectAnalyzer&) = delete;

    bool AnalysStart(const RGBData* oldPicture, const RGBData* newPicture);
    // The rectangle count after the step, or -1 when it fails.
    int Run(int stepId, const AnalyzeStepDef* step);
    void Release();

    RectInfo* firstX() const { return m_firstX; }
    RectInfo* firstY();
    int count() const { return m_count; }

    // Moves the named edges inwards over unchanged pixels (0x10 top, 0x20 bottom, 0x01 left,
    // 0x02 right) and drops the colours of the cut strips from the rectangle's set.
    void ReduceRect(RectInfo* rect, int flags);

  private:
    int GetDiffRects();
    int SplitRects(const AnalyzeStepDef* step);
    int ClearNoChangeRect();
    int StaticRectColors(const AnalyzeStepDef* step);
    // Walks one order and merges each touching successor that merge accepts.
    int UnionAlong(bool yOrder, const char* invalidMessage,
                   const std::function<bool(RectInfo*, RectInfo*)>& merge);
    int UnionSame(bool yOrder);
    int UnionNear(bool yOrder, const AnalyzeStepDef* step);
    int UnionSmallRects(const AnalyzeStepDef* step);
    int ClearRectEdge(const AnalyzeStepDef* step);
    void SortRectInfosYOrder();
    void remove(RectInfo* r);
    void cleanOrder(bool yOrder);

    const RGBData* m_old = nullptr;
    const RGBData* m_new = nullptr;
    PixelView m_a, m_b;
    BufArray<LineDiff> m_lines;
    BufArray<RectInfo> m_rects;
    BufArray<RectInfo> m_spare;
    BufArray<ColorSet> m_sets;
    BufArray<ColorNode> m_entries;
    BufArray<ColorNode*> m_buckets;
    BufArray<RectInfo*> m_yHeads;
    BufArray<RectInfo*> m_yTails;
    RectInfo* m_firstX = nullptr;
    RectInfo* m_firstY = nullptr;
    bool m_yBuilt = false;
    int m_count = 0;
};
