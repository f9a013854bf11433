/*
 * Keeps the encoding settings of the levels in one table and does the arithmetic that fits a
 * picture to a width limit.
 */
#include "meeting/media/MediaLevels.h"

#include <array>
#include <cstdint>

namespace {

const std::array<MediaLevelInfo, 4>& levelTable()
{
    static const std::array<MediaLevelInfo, 4> table{{
        {0, 480, 270, 25, 30, 28, "fast", "medium"},
        {1, 640, 360, 25, 30, 28, "faster", "fast"},
        {2, 960, 540, 25, 30, 28, "faster", "fast"},
        {3, 1280, 720, 25, 30, 28, "faster", "fast"},
    }};
    return table;
}

} // namespace

int normalizedMediaLevel(int level)
{
    return level < 0 || level > 3 ? 1 : level;
}

const MediaLevelInfo& mediaLevelRow(int level)
{
    return levelTable()[size_t(normalizedMediaLevel(level))];
}

int mediaLevelFps(int level)
{
    return normalizedMediaLevel(level) >= 2 ? 16 : 12;
}

// 853 x 480 with limit 640 gives height 361 and ends as 640 x 362. The height comes first because
// it needs the old width; a narrower picture is not enlarged.
void mediaTargetSize(int maxWidth, int& width, int& height)
{
    if (width > maxWidth && width > 0) {
        height = int((int64_t(height) * maxWidth + width - 1) / width);
        width = maxWidth;
    }
    width = (width + 3) / 4 * 4;
    height = (height + 1) / 2 * 2;
}
