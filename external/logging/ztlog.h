// ztlog: the program's logging library. Every operation may be called from any
// thread at any time; lines from concurrent writers never interleave.
//
// The meeting libraries reach it through a table of ordinals (see ztLogByOrdinal);
// each ordinal also has a named entry point so that C++ callers link directly.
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
enum { ZTLOG_MAIN_LOG = 0, ZTLOG_ERROR_LOG = 1 };

// 1: opens (creates) both logs; nonzero on success.
ZTLOG_EXPORT unsigned char ztLogOpen(const ZtLogOpenRecord* record);
// 2: closes both logs; writes after this are dropped.
ZTLOG_EXPORT void ztLogClose(void);
// 5 / 6: one line at a level with a module tag.
ZTLOG_EXPORT void ztLogWrite(int level, const char* tag, const char* format, ...) ZTLOG_PRINTF(3, 4);
ZTLOG_EXPORT void ztLogWriteV(int level, const char* tag, const char* format, va_list args);
// 7: writes an "Assert" record naming file and line when condition is 0.
ZTLOG_EXPORT void ztLogAssert(int condition, const char* tag, const char* file, int line);
// 8: up to size bytes from the end of the main log; returns the byte count.
ZTLOG_EXPORT int ztLogReadTail(char* buffer, int size);
// 9: error-log text not handed out before, up to size bytes; 0 when nothing is new.
ZTLOG_EXPORT int ztLogReadErrorLog(char* buffer, int size, int consume);
// 10: size limit in bytes of the main log (0) or the error log (1).
ZTLOG_EXPORT void ztLogSetSizeLimit(int which, int bytes);
// 11: detail-log text not handed out before, allocated with new[]; the caller frees it.
ZTLOG_EXPORT char* ztLogReadDetail(int* size);
// 12: everything written so far reaches the files.
ZTLOG_EXPORT void ztLogFlush(void);

// The ordinal table: returns the entry point for ordinals 1, 2, 5-12, else null.
ZTLOG_EXPORT void* ztLogByOrdinal(int ordinal);

#ifdef __cplusplus
}
#endif
