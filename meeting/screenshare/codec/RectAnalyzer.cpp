/*
 * Keeps the area to be sent as a list of rectangles and refines it by one step per Run call.
 * AnalysStart must come first: it stores views of both pictures and begins with one rectangle over
 * the whole new one. The rectangles lie in one array and are linked twice, by nextX in row order
 * and by nextY in order of their left edge, the second list being built on demand. A removed
 * rectangle is only marked invalid and must still be unlinked from both lists. The merging steps
 * need the colour sets that StaticRectColors attaches.
 */
#include "meeting/screenshare/codec/RectAnalyzer.h"

#include <algorithm>
#include <functional>

namespace {
int absDiff(int a, int b)
{
    return a > b ? a - b : b - a;
}
// Two overflowed sets count as equal, so touching areas with too many colours to track are merged
// whatever they show. A rectangle without a set equals nothing.
bool colorsEqual(const RectInfo* p, const RectInfo* q)
{
    if (!p->colors || !q->colors)
        return false;
    if (p->colors->overflowed() && q->colors->overflowed())
        return true;
    if (p->colors->overflowed() || q->colors->overflowed())
        return false;
    return p->colors->Equals(*q->colors);
}
uint16_t classOf(const std::vector<ColorEntry>& classes, const RectInfo* r)
{
    return r->colors ? findNearColor(classes, *r->colors) : 0xFFFF;
}
} // namespace

bool RectAnalyzer::AnalysStart(const RGBData* oldPicture, const RGBData* newPicture)
{
    const ScreenRect& nr = newPicture->rect;
    if (nr.IsEmpty()) {
        logScreenShrError("AnalysStart: newData:%d,%d,%d,%d", nr.left, nr.top, nr.right, nr.bottom);
        return false;
    }
    // Only pointers and views are kept, so both pictures must outlive the steps. The old one is
    // read at the new one's coordinates and must be no smaller.
    m_old = oldPicture;
    m_new = newPicture;
    m_a = oldPicture->view();
    m_b = newPicture->view();
    if (!m_rects.InitBuf(1)) {
        logScreenShrError("AnalysStart: malloc RectArry failed!");
        return false;
    }
    RectInfo* r = m_rects.Append();
    *r = RectInfo();
    r->Set(0, 0, nr.Width(), nr.Height());
    m_firstX = r;
    m_firstY = nullptr;
    m_yBuilt = false;
    m_count = 1;
    return true;
}

void RectAnalyzer::Release()
{
    // The arrays keep their storage for the next frame: made afresh, every frame paid
    // their page faults again.
    m_firstX = m_firstY = nullptr;
    m_yBuilt = false;
    m_count = 0;
}

int RectAnalyzer::Run(int stepId, const AnalyzeStepDef* step)
{
    switch (stepId) {
    case StepGetDiffRects:
        return GetDiffRects();
    case StepSplitRects:
        return SplitRects(step);
    case StepClearNoChangeRect:
        return ClearNoChangeRect();
    case StepStaticRectColors:
        return StaticRectColors(step);
    case StepUnionSameRectX:
        return UnionSame(false);
    case StepUnionSameRectY:
        return UnionSame(true);
    case StepUnionNearRectX:
        return UnionNear(false, step);
    case StepUnionNearRectY:
        return UnionNear(true, step);
    case StepUnionSmallRect:
        return UnionSmallRects(step);
    case StepClearRectEdge:
        return ClearRectEdge(step);
    default:
        logScreenShrError("Analys, unknow step:%d", stepId);
        return 1;
    }
}

// Marks and uncounts r but leaves it linked. Its nextX and nextY stay intact, so the callers can
// still step over it and unlink it.
void RectAnalyzer::remove(RectInfo* r)
{
    r->Invalidate();
    --m_count;
}

// Builds the column order at first use. A failed build leaves m_yBuilt false, so the next call
// tries again.
RectInfo* RectAnalyzer::firstY()
{
    if (!m_yBuilt)
        SortRectInfosYOrder();
    return m_firstY;
}

// A stable bucket sort by left edge: within a column the order of the X list is kept. Blocks at
// (0,0), (16,0), (0,16), (16,16) come out as (0,0), (0,16), (16,0), (16,16), which lets UnionAlong
// find the block below as the direct successor.
void RectAnalyzer::SortRectInfosYOrder()
{
    m_yBuilt = true;
    m_firstY = nullptr;
    // One bucket per column of the picture: every valid left lies below its width.
    size_t columns = size_t(std::max(1, m_b.width));
    if (!m_yHeads.InitBuf(columns) || !m_yTails.InitBuf(columns)) {
        logScreenShrError("SortRectInfosYOrder: lBucket.InitBuf(%d) err!", int(columns));
        m_yBuilt = false;
        return;
    }
    std::fill(m_yHeads.Data(), m_yHeads.Data() + columns, nullptr);
    std::fill(m_yTails.Data(), m_yTails.Data() + columns, nullptr);
    for (RectInfo* r = m_firstX; r; r = r->nextX) {
        // A negative left becomes a huge size_t and is rejected here too.
        if (!r->IsValied() || size_t(r->left) >= columns) {
            logScreenShrError("SortRectInfosYOrder: but rect invalied!");
            continue;
        }
        r->nextY = nullptr;
        if (m_yTails[r->left])
            m_yTails[r->left]->nextY = r;
        else
            m_yHeads[r->left] = r;
        m_yTails[r->left] = r;
    }
    RectInfo* tail = nullptr;
    for (size_t c = 0; c < columns; ++c) {
        if (!m_yHeads[c])
            continue;
        if (tail)
            tail->nextY = m_yHeads[c];
        else
            m_firstY = m_yHeads[c];
        tail = m_yTails[c];
    }
    if (!m_firstY)
        logScreenShrError("SortRectInfosYOrder: m_pFirstYOrderRect==NULL");
}

// Unlinks the invalid rectangles from one order. A Y order not built yet is made from the X list
// instead, so that list should be cleaned first.
void RectAnalyzer::cleanOrder(bool yOrder)
{
    if (yOrder) {
        if (!m_yBuilt) {
            SortRectInfosYOrder();
            return;
        }
        while (m_firstY && !m_firstY->IsValied())
            m_firstY = m_firstY->nextY;
        for (RectInfo* r = m_firstY; r; r = r->nextY)
            while (r->nextY && !r->nextY->IsValied())
                r->nextY = r->nextY->nextY;
    } else {
        while (m_firstX && !m_firstX->IsValied())
            m_firstX = m_firstX->nextX;
        for (RectInfo* r = m_firstX; r; r = r->nextX)
            while (r->nextX && !r->nextX->IsValied())
                r->nextX = r->nextX->nextX;
    }
}

int RectAnalyzer::GetDiffRects()
{
    int width = m_b.width, height = m_b.height;
    m_lines.InitBuf(size_t(height) + 1);
    if (!m_lines.Data())
        logScreenShrError("CmpByLines: lineDataArry.InitBuf(%d) failed!", height + 1);
    for (int y = 0; y < height && m_lines.Data(); ++y) {
        LineDiff d;
        d.first = 0;
        d.last = width - 1;
        d.y = y;
        const uint32_t* ra = m_a.row(y);
        const uint32_t* rb = m_b.row(y);
        while (d.first < width && ra[d.first] == rb[d.first])
            ++d.first;
        if (d.first >= width - 1)
            continue;
        while (d.last > d.first && ra[d.last] == rb[d.last])
            --d.last;
        if (d.first < d.last) {
            LineDiff* slot = m_lines.Append();
            slot->first = d.first;
            slot->last = d.last + 1; // exclusive end
            slot->y = y;
        }
    }
    // At most one rectangle per row of the picture.
    size_t room = size_t(height) + 1;
    if (!m_rects.InitBuf(room)) {
        logScreenShrError("GetRectesFromLine: RectArry.InitBuf(%d) failed!", int(room));
        return -1;
    }
    m_firstX = nullptr;
    m_firstY = nullptr;
    m_yBuilt = false;
    m_count = 0;
    RectInfo* prev = nullptr;
    RectInfo* current = nullptr;
    for (size_t i = 0; i < m_lines.Count(); ++i) {
        const LineDiff& l = m_lines[i];
        // A span joins across a gap of up to 4 rows if both side edges lie within 16 pixels. With
        // bottom at 10, a span in row 14 still joins, while one in row 15 starts a new rectangle.
        // The edges compared are those already widened by earlier spans.
        if (current && l.y - current->bottom <= 4 && absDiff(l.first, current->left) <= 16 &&
            absDiff(l.last, current->right) <= 16) {
            current->left = std::min(current->left, l.first);
            current->right = std::max(current->right, l.last);
            current->bottom = l.y + 1;
            continue;
        }
        current = m_rects.Append();
        *current = RectInfo();
        current->Set(l.first, l.y, l.last, l.y + 1);
        if (prev)
            prev->nextX = current;
        else
            m_firstX = current;
        prev = current;
        ++m_count;
    }
    current = m_firstX;
    while (current) {
        RectInfo* next = current->nextX;
        // This pass allows 64 pixels at the sides but only 3 rows between. current stays put after
        // a merge, so it can take in several successors.
        if (next && next->top - current->bottom < 4 && absDiff(next->left, current->left) <= 64 &&
            absDiff(next->right, current->right) <= 64) {
            current->left = std::min(current->left, next->left);
            current->right = std::max(current->right, next->right);
            current->bottom = next->bottom;
            current->nextX = next->nextX;
            remove(next);
            continue;
        }
        current = next;
    }
    return m_count;
}

int RectAnalyzer::SplitRects(const AnalyzeStepDef* step)
{
    // The id tells the type of the step object, so it must be checked before the cast.
    if (!step || step->id() != StepSplitRects) {
        logScreenShrError("SplitRectsInXOrder: param err!");
        return -1;
    }
    const auto* s = static_cast<const AnalyzeStepSplitRects*>(step);
    if (m_count <= 0 || !m_firstX)
        return 0;
    int blkW = std::max(1, s->blkW), blkH = std::max(1, s->blkH), minH = s->minH;
    // Room is reserved up front, as the links are raw pointers into the array. A 40x20 rectangle
    // in 16x16 blocks counts 55 * 35 / 256 = 7, enough for 3 columns of at most 2 bands.
    size_t room = 0;
    for (RectInfo* r = m_firstX; r; r = r->nextX)
        if (r->IsValied())
            room += size_t(r->Width() + blkW - 1) * size_t(r->Height() + blkH - 1) / size_t(blkW * blkH);
    if (!m_spare.InitBuf(std::max<size_t>(room, 1))) {
        logScreenShrError("SplitRectsInXOrder: RectArry.InitBuf(%d) failed!", int(room));
        return -1;
    }
    RectInfo* prev = nullptr;
    RectInfo* first = nullptr;
    int count = 0;
    for (RectInfo* r = m_firstX; r; r = r->nextX) {
        if (!r->IsValied() || r->IsEmpty())
            continue;
        int y = r->top;
        while (y < r->bottom) {
            // A short rest is added to the last band instead of being cut off. With blkH 16 and
            // minH 8, a height of 40 gives bands of 16 and 24, and 41 gives 16, 16 and 9.
            int bandEnd = y < r->bottom - (blkH + minH) ? y + blkH : r->bottom;
            for (int x = r->left; x < r->right; x += blkW) {
                RectInfo* b = m_spare.Append();
                if (!b)
                    break;
                *b = RectInfo();
                b->Set(x, y, std::min(x + blkW, r->right), bandEnd);
                if (prev)
                    prev->nextX = b;
                else
                    first = b;
                prev = b;
                ++count;
            }
            y = bandEnd;
        }
    }
    // The old rectangles were read from m_rects until here, so the new ones had to grow in
    // m_spare. These have no colour sets until StaticRectColors runs.
    m_rects.Swap(m_spare);
    m_firstX = first;
    m_firstY = nullptr;
    m_yBuilt = false;
    m_count = count;
    return m_count;
}

int RectAnalyzer::ClearNoChangeRect()
{
    // prev stays on the last rectangle kept, so a run of unchanged ones is bridged by its single
    // link.
    RectInfo* prev = nullptr;
    for (RectInfo* r = m_firstX; r; r = r->nextX) {
        if (r->IsValied() && FirstDiffRow(m_a, m_b, *r) < 0) {
            remove(r);
            if (prev)
                prev->nextX = r->nextX;
            else
                m_firstX = r->nextX;
            continue;
        }
        prev = r;
    }
    if (m_yBuilt)
        cleanOrder(true);
    return m_count;
}

// Gives each rectangle a fresh set counted from the new picture, replacing any earlier one. All
// sets share three arrays, each using its own slice: with n = 32, the third rectangle owns entries
// 64 to 95.
int RectAnalyzer::StaticRectColors(const AnalyzeStepDef* step)
{
    if (!step || step->id() != StepStaticRectColors) {
        logScreenShrError("StaticRectColorsInXOrder: param err!");
        return -1;
    }
    uint32_t n = uint32_t(std::max(1, static_cast<const AnalyzeStaticColors*>(step)->maxColors));
    uint32_t buckets = ColorSet::BucketsFor(n);
    size_t rects = size_t(std::max(1, m_count));
    if (!m_sets.InitBuf(rects)) {
        logScreenShrError("StaticRectColorsInXOrder: StaticArry.InitBuf(%d) err!", int(rects));
        return -1;
    }
    if (!m_entries.InitBuf(rects * n)) {
        logScreenShrError("StaticRectColorsInXOrder: ColorArry.InitBuf(%d) err!", int(rects * n));
        return -1;
    }
    if (!m_buckets.InitBuf(rects * buckets)) {
        logScreenShrError("StaticRectColorsInXOrder: hashBucketArry.InitBuf(%d) err!", int(rects * buckets));
        return -1;
    }
    size_t i = 0;
    for (RectInfo* r = m_firstX; r && i < rects; r = r->nextX) {
        if (!r->IsValied())
            continue;
        ColorSet* set = m_sets.Append();
        set->Init(n, m_entries.Data() + i * n, m_buckets.Data() + i * buckets);
        ++i;
        r->colors = set;
        CountRectColors(m_b, *r, *set);
    }
    return m_count;
}

// p takes in its successor while the two share a full edge and merge agrees: equal blocks 0-16,
// 16-32 and 32-48 of one row become 0-48. Only p's right or bottom edge moves, so the order by
// left edge still holds. When merge accepts, it must leave p->colors valid for the joined area.
int RectAnalyzer::UnionAlong(bool yOrder, const char* invalidMessage,
                             const std::function<bool(RectInfo*, RectInfo*)>& merge)
{
    RectInfo* p = yOrder ? firstY() : m_firstX;
    if (!p)
        return yOrder ? 0 : m_count;
    if (m_count <= 1)
        return m_count;
    while (p) {
        // A reference to p's own link field, so assigning it unlinks q.
        RectInfo*& link = yOrder ? p->nextY : p->nextX;
        RectInfo* q = link;
        if (!q)
            break;
        if (!q->IsValied()) {
            logScreenShrError("%s", invalidMessage);
            link = yOrder ? q->nextY : q->nextX;
            continue;
        }
        bool touch = yOrder ? (p->left == q->left && p->right == q->right && p->bottom == q->top)
                            : (p->right == q->left && p->top == q->top && p->bottom == q->bottom);
        if (touch && merge(p, q)) {
            if (yOrder)
                p->bottom = q->bottom;
            else
                p->right = q->right;
            link = yOrder ? q->nextY : q->nextX;
            remove(q);
            continue;
        }
        p = q;
    }
    // The walk unlinked the merged rectangles from its own order only.
    cleanOrder(!yOrder);
    return m_count;
}

int RectAnalyzer::UnionSame(bool yOrder)
{
    return UnionAlong(yOrder,
                      yOrder ? "UnionRectsWithSameColorYorder: but rect invalied!"
                             : "UnionRectsWithSameColorXorder: but rect invalied!",
                      colorsEqual);
}

int RectAnalyzer::UnionNear(bool yOrder, const AnalyzeStepDef* step)
{
    static const std::vector<ColorEntry> none;
    // Without a matching step the class list is empty, so every set gets 0xFFFF and all touching
    // pairs with sets are merged.
    const std::vector<ColorEntry>& classes =
        step && (step->id() == StepUnionNearRectX || step->id() == StepUnionNearRectY)
            ? static_cast<const AnalyzeUnionNearBlk*>(step)->classes
            : none;
    // Holds the trial union, so a refused pair keeps both sets unchanged.
    OwnedColorSet merged(256);
    return UnionAlong(yOrder,
                      yOrder ? "UnionRectsWithNearColorYorder: but rect invalied!"
                             : "UnionRectsWithNearColorXorder: but rect invalied!",
                      [&](RectInfo* p, RectInfo* q) {
                          if (!p->colors || !q->colors)
                              return false;
                          uint16_t cp = classOf(classes, p), cq = classOf(classes, q);
                          if (cp != cq)
                              return false;
                          // The union must stay in the class too. With limits 1, 2 and 16, a red
                          // and a blue block are both class 0, but their union has two colours and
                          // is class 1, so they stay apart. Two sets without a class skip this
                          // test.
                          if (cp != 0xFFFF) {
                              merged.Clear();
                              merged.UnionWith(*p->colors);
                              merged.UnionWith(*q->colors);
                              if (findNearColor(classes, merged) != cp)
                                  return false;
                          }
                          p->colors->UnionWith(*q->colors);
                          return true;
                      });
}

// Tries to join each rectangle of at most 256 pixels, such as one 16x16 block, to the left or
// right neighbour with the nearest class number. A neighbour counts only if it shares the full
// edge and has a set.
int RectAnalyzer::UnionSmallRects(const AnalyzeStepDef* step)
{
    static const std::vector<ColorEntry> none;
    const std::vector<ColorEntry>& classes = step && step->id() == StepUnionSmallRect
                                                 ? static_cast<const AnalyzeUnionSmallBlk*>(step)->classes
                                                 : none;
    if (m_count <= 1)
        return m_count;
    RectInfo* prev = nullptr;
    RectInfo* q = m_firstX;
    while (q) {
        if (!q->IsValied()) {
            logScreenShrError("UnionSmallRects: but rect invalied!");
            q = q->nextX;
            continue;
        }
        if (int64_t(q->Width()) * q->Height() > 256 || !q->colors) {
            prev = q;
            q = q->nextX;
            continue;
        }
        long cq = classOf(classes, q);
        RectInfo* L =
            prev && prev->right == q->left && prev->top == q->top && prev->bottom == q->bottom && prev->colors
                ? prev
                : nullptr;
        RectInfo* R = q->nextX;
        if (R && !(R->IsValied() && q->right == R->left && q->top == R->top && q->bottom == R->bottom &&
                   R->colors))
            R = nullptr;
        // 0xFFFFFF marks a missing neighbour, 0xFFFF one without a class. The distance from q to a
        // missing one is at least 0xFF0000, so an existing neighbour always wins.
        long cL = L ? long(classOf(classes, L)) : 0xFFFFFF;
        long cR = R ? long(classOf(classes, R)) : 0xFFFFFF;
        long d;
        if (cL == cR) {
            // Between two neighbours of one class q goes left, unless it has no class itself while
            // they do; then it stays alone. With no neighbours, the null tests below leave it as
            // it is.
            d = (cq != 0xFFFF || cL == 0xFFFF) ? -1 : 0;
        } else {
            long dl = std::labs(cq - cL), dr = std::labs(cq - cR);
            // For q of class 0 with class 1 on the left and class 0 on the right, dl = 1 and dr =
            // 0 give d = 1, so q takes in R. On a tie the higher class number wins.
            d = dl < dr ? -1 : dr < dl ? 1 : cR - cL;
        }
        if (d < 0 && L) {
            L->colors->UnionWith(*q->colors);
            L->right = q->right;
            L->nextX = q->nextX;
            remove(q);
            q = L->nextX;
        } else if (d > 0 && R) {
            q->colors->UnionWith(*R->colors);
            q->right = R->right;
            q->nextX = R->nextX;
            remove(R);
            prev = q;
            q = q->nextX;
        } else {
            prev = q;
            q = q->nextX;
        }
    }
    cleanOrder(true);
    return m_count;
}

void RectAnalyzer::ReduceRect(RectInfo* r, int flags)
{
    if (r->IsEmpty())
        logScreenShrError("%s", "ReduceRect: pRect->IsEmpty");
    if (!r->IsValied()) {
        logScreenShrError("%s", "ReduceRect: pRect->IsValied");
        return;
    }
    ScreenRect in = *r;
    if (flags & 0x30) {
        int left = r->left, width = r->Width();
        if (flags & 0x10)
            while (r->top < r->bottom && RowsEqual(m_a, m_b, left, width, r->top))
                ++r->top;
        if (flags & 0x20)
            while (r->top < r->bottom && RowsEqual(m_a, m_b, left, width, r->bottom - 1))
                --r->bottom;
    }
    if (flags & 0x03) {
        // Columns are compared only over the height left after the row cut.
        int top = r->top, height = r->Height();
        if (flags & 0x01)
            while (r->left < r->right && ColumnsEqual(m_a, m_b, top, height, r->left))
                ++r->left;
        if (flags & 0x02)
            while (r->left < r->right && ColumnsEqual(m_a, m_b, top, height, r->right - 1))
                --r->right;
    }
    if (r->IsEmpty())
        logScreenShrError("%s", "ReduceRect: pRect IsEmpty");
    // The strips must not overlap, or corner pixels would be taken out twice: top and bottom
    // strips span the old width, side strips only the new height. Cutting 3 rows and 2 columns off
    // a 16x16 block drops 48 and 26 pixels, leaving 14 * 13 = 182.
    if (r->colors && !r->colors->overflowed()) {
        if (in.top < r->top)
            RemoveStripColors(m_b, *r->colors, ScreenRect(in.left, in.top, in.right, r->top));
        if (r->bottom < in.bottom)
            RemoveStripColors(m_b, *r->colors, ScreenRect(in.left, r->bottom, in.right, in.bottom));
        if (in.left < r->left)
            RemoveStripColors(m_b, *r->colors, ScreenRect(in.left, r->top, r->left, r->bottom));
        if (r->right < in.right)
            RemoveStripColors(m_b, *r->colors, ScreenRect(r->right, r->top, in.right, r->bottom));
    }
}

// Trims rows along the Y order, then columns along the X order, without changing the count. A
// missing or different step gives flags 0 and trims nothing.
int RectAnalyzer::ClearRectEdge(const AnalyzeStepDef* step)
{
    int flags =
        step && step->id() == StepClearRectEdge ? static_cast<const AnalyzeReduceBlk*>(step)->flags : 0;
    bool keepShared = flags & AnalyzeReduceBlk::ReduceWhenNoNeighbor;
    if (flags & AnalyzeReduceBlk::ReduceY) {
        RectInfo* p = firstY();
        if (p) {
            // The first top is trimmed here and the last bottom after the loop; the loop handles
            // the edges where p and q follow each other.
            ReduceRect(p, 0x10);
            for (RectInfo* q = p->nextY; q; p = q, q = q->nextY) {
                if (q->IsEmpty())
                    logScreenShrError("ReduceRectx: pRect->IsEmpty");
                // Both edges stay where p ends at q's top, so no gap opens between them: stacked
                // blocks 0-16 and 16-32 are trimmed at 0 and 32, not at 16. The continue still
                // moves p and q on.
                if (keepShared && p->bottom == q->top)
                    continue;
                ReduceRect(p, 0x20);
                ReduceRect(q, 0x10);
            }
            ReduceRect(p, 0x20);
        }
    }
    if (flags & AnalyzeReduceBlk::ReduceX) {
        RectInfo* p = m_firstX;
        while (p && !p->IsValied())
            p = p->nextX;
        if (p) {
            ReduceRect(p, 0x01);
            for (RectInfo* q = p->nextX; q; p = q, q = q->nextX) {
                if (q->IsEmpty())
                    logScreenShrError("ReduceRecty: pRect->IsEmpty");
                if (keepShared && p->right == q->left)
                    continue;
                ReduceRect(p, 0x02);
                ReduceRect(q, 0x01);
            }
            ReduceRect(p, 0x02);
        }
    }
    return m_count;
}
