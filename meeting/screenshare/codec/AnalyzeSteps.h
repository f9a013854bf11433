// The step objects of the rectangle analysis pipeline and their parameters.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class ColorSet;

enum AnalyzeStepId {
    StepGetDiffRects = 0,
    StepSplitRects = 1,
    StepClearNoChangeRect = 2,
    StepStaticRectColors = 3,
    StepUnionSameRectX = 4,
    StepUnionSameRectY = 5,
    StepUnionNearRectX = 6,
    StepUnionNearRectY = 7,
    StepUnionSmallRect = 8,
    StepClearRectEdge = 9,
};

const char* analyzeStepName(int id);

// One colour class of a union step.
struct ColorEntry {
    uint16_t id;
    uint16_t maxColors;
};

// The id of the first class whose maxColors is not below the set's count; 0xFFFF for an
// overflowed set or when none fits.
uint16_t findNearColor(const std::vector<ColorEntry>& classes, const ColorSet& set);

class AnalyzeStepDef {
  public:
    explicit AnalyzeStepDef(int id) : m_id(id) {}
    virtual ~AnalyzeStepDef() = default;
    virtual void describe(std::string& out) const { out = "NULL"; }
    int id() const { return m_id; }

  private:
    int m_id;
};

class AnalyzeStepSplitRects : public AnalyzeStepDef {
  public:
    AnalyzeStepSplitRects(int blockW, int blockH, int minSize)
        : AnalyzeStepDef(StepSplitRects), blkW(blockW), blkH(blockH), minW(minSize), minH(minSize)
    {
    }
    void describe(std::string& out) const override;
    int blkW, blkH, minW, minH;
};

class AnalyzeStaticColors : public AnalyzeStepDef {
  public:
    explicit AnalyzeStaticColors(int max) : AnalyzeStepDef(StepStaticRectColors), maxColors(max) {}
    void describe(std::string& out) const override;
    int maxColors;
};

class AnalyzeUnionNearBlk : public AnalyzeStepDef {
  public:
    AnalyzeUnionNearBlk(int id, std::vector<ColorEntry> list) : AnalyzeStepDef(id), classes(std::move(list))
    {
    }
    void describe(std::string& out) const override;
    std::vector<ColorEntry> classes;
};

class AnalyzeUnionSmallBlk : public AnalyzeStepDef {
  public:
    explicit AnalyzeUnionSmallBlk(std::vector<ColorEntry> list)
        : AnalyzeStepDef(StepUnionSmallRect), classes(std::move(list))
    {
    }
    void describe(std::string& out) const override;
    std::vector<ColorEntry> classes;
};

class AnalyzeReduceBlk : public AnalyzeStepDef {
  public:
    enum Flags { ReduceX = 1, ReduceY = 2, ReduceWhenNoNeighbor = 0x100 };
    explicit AnalyzeReduceBlk(int reduceFlags) : AnalyzeStepDef(StepClearRectEdge), flags(reduceFlags) {}
    void describe(std::string& out) const override;
    int flags;
};

// The pipeline the capture thread installs; the caller owns the objects.
std::vector<AnalyzeStepDef*> makeScreenAnalysisPipeline();
