/*
 * Writes timestamped one-line records to a main log and copies some of them to an error log or a
 * detail log, chosen by level. The extern "C" functions are the way in, and ztLogByOrdinal hands
 * out the same functions by number. A write formats its text first, then takes the one mutex, adds
 * the header and appends to the files. Opening, closing, reading, limits and flushing take the
 * same mutex on the one shared Logger. Writes made before a successful ztLogOpen are dropped.
 */
#include "ztlog.h"

#include "LogFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using ztlog::LogFile;

// The mutex guards every other member; each entry point holds it for as long as it touches the
// files.
struct Logger {
    std::mutex mutex;
    // True only while both the main and the error log are open; the detail log may still be closed
    // then.
    bool open = false;
    LogFile mainLog;
    LogFile errorLog;
    LogFile detailLog;

    Logger()
    {
        mainLog.setLimit(ZTLOG_DEFAULT_MAIN_LIMIT);
        errorLog.setLimit(ZTLOG_DEFAULT_ERROR_LIMIT);
        detailLog.setLimit(ZTLOG_DEFAULT_DETAIL_LIMIT);
    }
};

// Never destroyed: threads and static destructors of other libraries may still log
// while the process ends.
Logger& logger()
{
    static Logger* instance = new Logger;
    return *instance;
}

const char* levelName(int level)
{
    // Indexed by level, so the order must match the ZTLOG_ level values. Out-of-range levels take
    // the nearest name: -1 gives DTL, 9 gives KEY.
    static const char* const names[] = {"DTL", "INF", "WRN", "ERR", "KEY"};
    return names[std::clamp(level, int(ZTLOG_DETAIL), int(ZTLOG_KEY))];
}

long threadId()
{
    // Cached per thread, so the system call is made once for each thread and not for each line.
    thread_local const long id = static_cast<long>(::syscall(SYS_gettid));
    return id;
}

std::string formatText(const char* format, va_list args)
{
    char stackBuffer[1024];
    va_list copy;
    // The first pass uses up its va_list, so it runs on a copy and leaves args intact for a
    // possible second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    std::string text;
    // vsnprintf returns the length without the NUL: 1023 characters still fit the stack buffer,
    // 1024 need the second pass.
    if (static_cast<std::size_t>(length) < sizeof stackBuffer) {
        text.assign(stackBuffer, static_cast<std::size_t>(length));
    } else {
        // One extra byte for the NUL that vsnprintf writes; the second resize drops it again.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    // One record, one line: the rotation and every reader split the files at '\n'.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string lineHeader(int level, const char* tag)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char header[128];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. Microseconds are
    // cut to milliseconds, 45999 giving 045.
    std::snprintf(header, sizeof header, "%04d-%02d-%02d %02d:%02d:%02d.%03d %ld %s [%s] ",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(now.tv_usec / 1000), threadId(), levelName(level),
                  tag ? tag : "");
    return header;
}

void writeLine(int level, const char* tag, const std::string& text)
{
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!log.open)
        return;
    // The time is taken under the lock so that the lines of a file are in time order.
    std::string line = lineHeader(level, tag);
    line += text;
    line += '\n';
    log.mainLog.appendLine(line);
    // Level 4 (KEY) also lands in the error log, and a negative level in the detail log; levels 1
    // and 2 go to the main log alone.
    if (level >= ZTLOG_ERROR)
        log.errorLog.appendLine(line);
    if (level <= ZTLOG_DETAIL)
        log.detailLog.appendLine(line);
}

std::string fieldText(const char* field, std::size_t size)
{
    // The length is bounded by the field, so a path that fills all its bytes without a NUL is not
    // read past its end.
    return std::string(field, strnlen(field, size));
}

// Caller holds log.mutex.
void closeAll(Logger& log)
{
    log.open = false;
    log.mainLog.close();
    log.errorLog.close();
    log.detailLog.close();
}

} // namespace

extern "C" {

unsigned char ztLogOpen(const ZtLogOpenRecord* record)
{
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    // Runs before the record is checked, so a null record or a failed open leaves logging closed,
    // not on the previous files.
    closeAll(log);
    if (!record)
        return 0;
    const std::string mainPath = fieldText(record->mainLogPath, sizeof record->mainLogPath);
    const std::string errorPath = fieldText(record->errorLogPath, sizeof record->errorLogPath);
    // Both logs are required: if the error log fails, the main log just opened is closed again.
    if (!log.mainLog.open(mainPath) || !log.errorLog.open(errorPath)) {
        log.mainLog.close();
        log.errorLog.close();
        return 0;
    }
    // Without a detail file the logs still work; ordinal 11 then reports null.
    log.detailLog.open(mainPath + ".detail");
    log.open = true;
    return 1;
}

void ztLogClose(void)
{
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    closeAll(log);
}

void ztLogWriteV(int level, const char* tag, const char* format, va_list args)
{
    if (!format)
        return;
    // The text is formatted before writeLine takes the mutex, so slow formatting does not hold up
    // other threads.
    writeLine(level, tag, formatText(format, args));
}

void ztLogWrite(int level, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ztLogWriteV(level, tag, format, args);
    va_end(args);
}

void ztLogAssert(int condition, const char* tag, const char* file, int line)
{
    if (condition != 0)
        return;
    // Only logs; the program carries on after a failed assertion.
    ztLogWrite(ZTLOG_ERROR, tag ? tag : "Assert", "assertion failed: %s(%d)", file ? file : "?", line);
}

int ztLogReadTail(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    // No NUL is added here, so the caller must go by the returned count.
    return static_cast<int>(log.mainLog.readTail(buffer, static_cast<std::size_t>(size)));
}

int ztLogReadErrorLog(char* buffer, int size, int consume)
{
    if (!buffer || size <= 0)
        return 0;
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    const std::string text = log.errorLog.readUnread(static_cast<std::size_t>(size), consume != 0);
    // Relies on readUnread returning no more than the size bytes it was given.
    std::memcpy(buffer, text.data(), text.size());
    if (text.size() < static_cast<std::size_t>(size))
        buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
}

void ztLogSetSizeLimit(int which, int bytes)
{
    if (bytes <= 0)
        return;
    const std::size_t limit = static_cast<std::size_t>(std::max(bytes, int(ZTLOG_MIN_LIMIT)));
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    switch (which) {
    case ZTLOG_MAIN_LOG:
        log.mainLog.setLimit(limit);
        break;
    case ZTLOG_ERROR_LOG:
        log.errorLog.setLimit(limit);
        break;
    case ZTLOG_DETAIL_LOG:
        log.detailLog.setLimit(limit);
        break;
    default:
        break;
    }
}

char* ztLogReadDetail(int* size)
{
    if (size)
        *size = 0;
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!log.detailLog.isOpen())
        return nullptr;
    // No size cap, and the text is consumed, so the next call returns only what was logged since.
    const std::string text = log.detailLog.readUnread(SIZE_MAX, true);
    char* buffer = new char[text.size() + 1];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    if (size)
        *size = static_cast<int>(text.size());
    return buffer;
}

void ztLogFlush(void)
{
    Logger& log = logger();
    std::lock_guard<std::mutex> lock(log.mutex);
    // The mutex is held through all three syncs, so writers wait until they finish.
    log.mainLog.sync();
    log.errorLog.sync();
    log.detailLog.sync();
}

void* ztLogByOrdinal(int ordinal)
{
    struct Entry {
        int ordinal;
        void* function;
    };
    // Ordinals 3 and 4 have no entry and give null. The pointers are untyped, so a caller must
    // cast each back to its exact signature.
    static const Entry table[] = {
        {1, reinterpret_cast<void*>(&ztLogOpen)},         {2, reinterpret_cast<void*>(&ztLogClose)},
        {5, reinterpret_cast<void*>(&ztLogWrite)},        {6, reinterpret_cast<void*>(&ztLogWriteV)},
        {7, reinterpret_cast<void*>(&ztLogAssert)},       {8, reinterpret_cast<void*>(&ztLogReadTail)},
        {9, reinterpret_cast<void*>(&ztLogReadErrorLog)}, {10, reinterpret_cast<void*>(&ztLogSetSizeLimit)},
        {11, reinterpret_cast<void*>(&ztLogReadDetail)},  {12, reinterpret_cast<void*>(&ztLogFlush)},
    };
    for (const Entry& entry : table) {
        if (entry.ordinal == ordinal)
            return entry.function;
    }
    return nullptr;
}

} // extern "C"
