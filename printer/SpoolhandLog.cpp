#include "printer/SpoolhandLog.h"

#include "printer/CallerIdentity.h"
#include "ztlog.h"

#include <cstdarg>
#include <cstdio>

namespace printer {

namespace {
using OpenFn = unsigned char (*)(const ZtLogOpenRecord*);
using CloseFn = void (*)();
using SizeLimitFn = void (*)(int, int);
using WriteVFn = void (*)(int, const char*, const char*, va_list);

constexpr const char* kTag = "Sphd";
constexpr int kMainLogLimitBytes = 10485760;
constexpr int kErrorLogLimitBytes = 20480;

template <typename Fn> Fn ordinal(int number)
{
    return reinterpret_cast<Fn>(ztLogByOrdinal(number));
}

// The log lies in the caller's program folder, and a write may replace the file (the
// size trim) or open it again: an elevated run writes with the caller's ids, so it
// leaves no file of root's there. A line that cannot be written so is lost.
void writeLine(int level, const char* format, va_list args)
{
    const ActAsCaller as(currentCaller());
    if (!as.ok())
        return;
    if (auto write = ordinal<WriteVFn>(6))
        write(level, kTag, format, args);
}
} // namespace

void openSpoolhandLog()
{
    const ActAsCaller as(currentCaller());
    if (!as.ok())
        return;
    ZtLogOpenRecord record{};
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "./%s%s", "log/", "ZTMeeting.log");
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "./%s%s", "log/", "errlogs");
    if (auto open = ordinal<OpenFn>(1))
        open(&record);
    if (auto limit = ordinal<SizeLimitFn>(10)) {
        limit(ZTLOG_MAIN_LOG, kMainLogLimitBytes);
        limit(ZTLOG_ERROR_LOG, kErrorLogLimitBytes);
    }
}

void closeSpoolhandLog()
{
    if (auto close = ordinal<CloseFn>(2))
        close();
}

void sphdInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(ZTLOG_INFO, format, args);
    va_end(args);
}

void sphdWarn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(ZTLOG_WARNING, format, args);
    va_end(args);
}

void sphdError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(ZTLOG_ERROR, format, args);
    va_end(args);
}

} // namespace printer
