// ztlog: the program's logging library. Every operation may be called from any
// thread at any time; lines from concurrent writers never interleave.
//
// The meeting libraries reach it through a table of ordinals (see ztLogByOrdinal);
// each ordinal also has a named entry point so that C++ callers link directly.
//
// Line layout: "YYYY-MM-DD hh:mm:ss.mmm <thread id> <LVL> [<tag>] <text>\n", local time,
// LVL one of DTL, INF, WRN, ERR, KEY. Line breaks inside the text become spaces, so a
// record is always exactly one line.
// Files: the main log holds every line; lines at ZTLOG_ERROR and above also go to the
// error log, ZTLOG_DETAIL lines also to the detail log "<main log>.detail".
// Size limits: when a line would take a file past its limit, the file is cut from the
// front on a line boundary down to at most half the limit, so it keeps the newest lines
// and never grows past the limit. A single line longer than the limit is cut to it.
#pragma once

#include <stdarg.h>

#if defined(__GNUC__)
#define ZTLOG_EXPORT __attribute__((visibility("default")))
#define ZTLOG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZTLOG_EXPORT
#define ZTLOG_PRINTF(fmt, args)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Open record: both paths are NUL-terminated UTF-8 text; flag is always 0.
typedef struct ZtLogOpenRecord {
    char mainLogPath[256];
    char errorLogPath[256];
    unsigned char flag;
} ZtLogOpenRecord;

enum { ZTLOG_DETAIL = 0, ZTLOG_INFO = 1, ZTLOG_WARNING = 2, ZTLOG_ERROR = 3, ZTLOG_KEY = 4 };
enum { ZTLOG_MAIN_LOG = 0, ZTLOG_ERROR_LOG = 1, ZTLOG_DETAIL_LOG = 2 };
enum {
    ZTLOG_DEFAULT_MAIN_LIMIT = 5242880,
    ZTLOG_DEFAULT_ERROR_LIMIT = 20480,
    ZTLOG_DEFAULT_DETAIL_LIMIT = 1048576,
    ZTLOG_MIN_LIMIT = 64
};

// 1: opens (creates) both logs and the detail log, appending to existing files;
// nonzero on success. Opening again closes the logs open before. Text already in the
// files counts as handed out (ordinals 9 and 11 report only what this run writes).
ZTLOG_EXPORT unsigned char ztLogOpen(const ZtLogOpenRecord* record);
// 2: closes both logs; writes after this are dropped.
ZTLOG_EXPORT void ztLogClose(void);
// 5 / 6: one line at a level with a module tag.
ZTLOG_EXPORT void ztLogWrite(int level, const char* tag, const char* format, ...) ZTLOG_PRINTF(3, 4);
ZTLOG_EXPORT void ztLogWriteV(int level, const char* tag, const char* format, va_list args);
// 7: writes an "Assert" record naming file and line when condition is 0, at error
// level so that it also reaches the error log.
ZTLOG_EXPORT void ztLogAssert(int condition, const char* tag, const char* file, int line);
// 8: up to size bytes from the end of the main log; returns the byte count.
ZTLOG_EXPORT int ztLogReadTail(char* buffer, int size);
// 9: error-log text not handed out before, up to size bytes (whole lines where one
// fits); 0 when nothing is new. consume 0 only looks: the same text comes again next
// time. The buffer is NUL-terminated when the text leaves room.
ZTLOG_EXPORT int ztLogReadErrorLog(char* buffer, int size, int consume);
// 10: size limit in bytes of the main log (0), the error log (1) or the detail log (2);
// limits below ZTLOG_MIN_LIMIT are raised to it, limits <= 0 are ignored. Kept across
// open and close.
ZTLOG_EXPORT void ztLogSetSizeLimit(int which, int bytes);
// 11: detail-log text not handed out before, allocated with new[] and NUL-terminated;
// the caller frees it. An empty buffer with *size 0 when nothing is new; null when the
// detail log is not open.
ZTLOG_EXPORT char* ztLogReadDetail(int* size);
// 12: everything written so far reaches the disk (lines are written unbuffered, so a
// crash never loses a finished line; flush also syncs them to the device).
ZTLOG_EXPORT void ztLogFlush(void);

// The ordinal table: returns the entry point for ordinals 1, 2, 5-12, else null.
ZTLOG_EXPORT void* ztLogByOrdinal(int ordinal);

#ifdef __cplusplus
}
#endif
