// The waits and periods of the transfer engine in one table, so that tests can shorten
// them before they build the engine, and the engine's tick count: milliseconds of the
// monotonic clock as a wrapping 32-bit value (differences are taken unsigned).
#pragma once

#include <cstdint>

struct FileTimings {
    int checkConnectMs = 1000;   // connection check period
    int keepAliveMs = 20000;     // refresh period of a logged-in server
    int proxyTimeoutMs = 120000; // time-out given to a new FSWorker proxy
    int monitorMs = 2000;        // upload and download monitor period
    int noAnswerMs = 8000;       // a request without an answer this long closes its server
    int rebindMs = 10000;        // an upload leaves a server failing this long
    int infoDelayMs = 50;        // first query after getFile
    int cycInfoMs = 10000;       // periodic query of waiting downloads
    int speedMs = 3000;          // block growth step
    int diskWarnMs = 20000;      // least time between two disk-full warnings
    int soonMs = 10;             // "run again at once" after a cancel or a failed block
};

// The process-wide table; change it only before the engine is built.
FileTimings& fileTimings();

uint32_t fileTick();
