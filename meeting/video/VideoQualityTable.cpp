/*
 * Builds the quality rows on first use and hands out references into that one table. The processor
 * count kept beside it is a separate value that does not affect which row is returned.
 */
#include "meeting/video/VideoQualityTable.h"

#include <array>
#include <atomic>

namespace {

// Atomic, so it can be set and read from different threads without a lock.
std::atomic<int> g_processorCount{1};

using Table = std::array<std::array<VideoQualityDef, 7>, 3>;

// Fills one row; the lower crf bound 25 and the starting crf 28 are the same in all rows.
VideoQualityDef row(int level, int w, int h, int crfMax, int bitrate, const char* preset, const char* preset2)
{
    VideoQualityDef q;
    q.level = level;
    q.width = w;
    q.height = h;
    q.crfMin = 25;
    q.crfMax = crfMax;
    q.crf = 28;
    q.bitrate = bitrate;
    q.preset = QString::fromLatin1(preset);
    q.preset2 = QString::fromLatin1(preset2);
    return q;
}

// Rows are found by position, so each must stand at the index its level names, and the tables must
// stay in definition order.
Table build()
{
    return Table{{
        {{row(0, 144, 80, 30, 40000, "veryslow", "veryslow"),
          row(1, 192, 108, 30, 56000, "veryslow", "veryslow"), row(2, 256, 144, 30, 90000, "slow", "slower"),
          row(3, 288, 162, 30, 150000, "slow", "slow"), row(4, 448, 252, 32, 250000, "fast", "slow"),
          row(5, 512, 288, 32, 320000, "faster", "medium"),
          row(6, 640, 360, 32, 500000, "veryfast", "fast")}},
        {{row(0, 160, 90, 30, 50000, "veryslow", "veryslow"), row(1, 224, 126, 30, 80000, "slower", "slower"),
          row(2, 288, 162, 30, 120000, "slow", "slow"), row(3, 320, 180, 30, 200000, "slow", "slow"),
          row(4, 640, 360, 31, 400000, "fast", "fast"), row(5, 768, 432, 31, 760000, "faster", "faster"),
          row(6, 1024, 576, 31, 1000000, "superfast", "superfast")}},
        {{row(0, 180, 100, 30, 64000, "placebo", "placebo"),
          row(1, 284, 160, 30, 120000, "placebo", "placebo"),
          row(2, 356, 200, 30, 300000, "veryslow", "veryslow"),
          row(3, 356, 200, 30, 300000, "veryslow", "veryslow"), row(4, 768, 432, 31, 860000, "slow", "slow"),
          row(5, 960, 540, 31, 1200000, "medium", "medium"), row(6, 1280, 720, 31, 2000000, "fast", "fast")}},
    }};
}

} // namespace

const VideoQualityDef& videoQualityRow(int definition, int level)
{
    // The static is initialised once even if threads call together, and the returned references
    // stay valid until the program exits.
    static const Table table = build();
    if (definition < 0 || definition > 2 || level < 0 || level > 6)
        return table[0][0];
    return table[static_cast<size_t>(definition)][static_cast<size_t>(level)];
}

int processorCount()
{
    return g_processorCount.load();
}

void setProcessorCount(int count)
{
    g_processorCount.store(count);
}
