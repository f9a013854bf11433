// Marks what the Pagemill library exports; everything else in the library stays hidden.
#pragma once

#define PAGEMILL_EXPORT __attribute__((visibility("default")))
