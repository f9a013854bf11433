// The part of the desktop that belongs to a program or window share on X11: the visible
// parts of the chosen top-level windows, with every other window lying over them cut out.
#pragma once

#include <QRegion>

#include <set>
#include <stdint.h>

struct _XDisplay;

struct ShareWindowFilter {
    int captureMode = 0;
    std::set<int64_t> processIds;
    std::set<unsigned long> windows;
};

// Desktop coordinates. Walks the mapped top-level windows from the bottom of the stacking
// order up: a chosen window adds its shape, any other window takes its shape away.
QRegion buildShareRegion(_XDisplay* display, const ShareWindowFilter& filter);
