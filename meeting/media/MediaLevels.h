// The definition levels of the film that the sharer sends: picture width limit, crf range
// and x264 presets of each level.
#pragma once

#include <string>

struct MediaLevelInfo {
    int level = 0;
    int width = 0;
    int height = 0;
    int crfMin = 25;
    int crfMax = 30;
    int crf = 28;
    std::string preset;  // a machine with one processor
    std::string preset2; // two or more
};

// The row of a level; a level outside 0..3 (negative too) gives the row of level 1.
const MediaLevelInfo& mediaLevelRow(int level);
// A level outside 0..3 becomes 1.
int normalizedMediaLevel(int level);
// Frame rate sent at a level: 12 for levels 0 and 1, 16 for 2 and 3.
int mediaLevelFps(int level);
// Size a picture is encoded at: no wider than maxWidth (height following the aspect,
// rounded up), then width rounded up to a multiple of 4 and height to a multiple of 2.
void mediaTargetSize(int maxWidth, int& width, int& height);
