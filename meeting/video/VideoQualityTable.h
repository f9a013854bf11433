// The camera quality tables: one table per capture definition (0 normal, 1 and 2 the HD
// modes), seven rows each, built once and never changed.
#pragma once

#include "meeting/video/VideoTypes.h"

// Row `level` (0-6) of table `definition` (0-2); out-of-range values give row 0 of
// table 0.
const VideoQualityDef& videoQualityRow(int definition, int level);

// Number of processors the encoders choose their preset by (preset2 above 1); 1 until
// the video module sets it.
int processorCount();
void setProcessorCount(int count);
