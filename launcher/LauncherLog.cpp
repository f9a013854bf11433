#include "launcher/LauncherLog.h"

#include "external/logging/LogFileLock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
const char* const kLevelWords[] = {"DBG", "INF", "WAR", "ERR"};
const char kNoMemory[] = "not enough memory!\n";

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The launcher has no debugger channel; slow calls are reported on stderr.
void debugOutput(const char* format, long long ms)
{
    std::fprintf(stderr, format, static_cast<int>(ms));
}

int writeHeader(char* buffer, int capacity, int level, const char* tag)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    const time_t seconds = tv.tv_sec;
    localtime_r(&seconds, &local);
    const int n = std::snprintf(
        buffer, static_cast<size_t>(capacity), "[%04d-%02d-%02d %02d:%02d:%02d.%03d][%s][%s:%d] ",
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(tv.tv_usec / 1000), kLevelWords[level], tag ? tag : "", static_cast<int>(gettid()));
    if (n < 0)
        return 0;
    return n >= capacity ? capacity - 1 : n;
}

// Opens one log for a batch of lines, holding the file's own lock (shared with the
// logging library, which writes the same files from the meeting libraries) until the
// batch's fclose. A full main log becomes "<log>.bak"; a full error log starts over.
FILE* openForBatch(const char* path, int limit, bool rotate)
{
    if (!path || !*path)
        return nullptr;
    int fd = -1;
    ztlog::lockCurrentLogFile(fd, path);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size >= limit) {
        if (rotate) {
            char backup[300];
            std::snprintf(backup, sizeof backup, "%s.bak", path);
            std::remove(backup);
            std::rename(path, backup);
            ::close(fd);
            fd = -1;
            ztlog::lockCurrentLogFile(fd, path);
            if (fd < 0)
                return nullptr;
        } else if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return nullptr;
        }
    }
    FILE* file = ::fdopen(fd, "ab");
    if (!file)
        ::close(fd);
    return file;
}
} // namespace

CTraceManager::CTraceManager()
{
    m_fileMutex.Create("ZTLogMutex");
}

CTraceManager::~CTraceManager()
{
    // The writer thread is not stopped here: at process end it may be blocked, and the
    // process must not wait for it. A still-running thread is left to the system.
    if (m_writer.joinable())
        m_writer.detach();
    m_fileMutex.Close();
}

bool CTraceManager::start(const TraceConfig& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    if (m_writer.joinable())
        return false;
    m_level = 0;
    m_config = config;
    m_config.mainLogPath[sizeof m_config.mainLogPath - 1] = '\0';
    m_config.errorLogPath[sizeof m_config.errorLogPath - 1] = '\0';
    return startLocked();
}

bool CTraceManager::startLocked()
{
    try {
        m_writer = std::thread([this] { writerLoop(); });
    } catch (...) {
        return false;
    }
    return true;
}

void CTraceManager::stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    stopLocked();
}

void CTraceManager::stopLocked()
{
    if (!m_writer.joinable())
        return;
    enqueue(Item{0, nullptr, 0, 0});
    m_writer.join();
}

bool CTraceManager::running()
{
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    return m_writer.joinable();
}

void CTraceManager::setLevel(int level)
{
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    m_level = level;
}

int CTraceManager::level()
{
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    return m_level;
}

size_t CTraceManager::queuedCount()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_queue.size();
}

void CTraceManager::trace(int level, const char* tag, const char* format, va_list args)
{
    const long long begin = nowMs();
    if (level > TraceError)
        level = TraceError;
    if (level < 0)
        level = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_startLock);
        if (level < m_level || !m_writer.joinable())
            return;
    }
    Item item{level == TraceError ? 3 : 1, nullptr, 0, 0};
    char* buffer = static_cast<char*>(std::malloc(kLineCapacity));
    if (nowMs() - begin > 20)
        debugOutput("Trace malloc mem use:%d\n", nowMs() - begin);
    const long long formatBegin = nowMs();
    if (!buffer) {
        item.text = const_cast<char*>(kNoMemory);
        item.length = static_cast<int>(sizeof kNoMemory - 1);
    } else {
        int length = writeHeader(buffer, kLineCapacity, level, tag);
        if (format && *format && length < kLineCapacity - 1) {
            va_list copy;
            va_copy(copy, args);
            const int n =
                std::vsnprintf(buffer + length, static_cast<size_t>(kLineCapacity - length), format, copy);
            va_end(copy);
            if (n < 0) {
                // A format the C library refuses: keep the raw text so the line is not lost.
                length = writeHeader(buffer, kLineCapacity, TraceError, tag);
                std::snprintf(buffer + length, static_cast<size_t>(kLineCapacity - length), "%s", format);
                length = static_cast<int>(std::strlen(buffer));
            } else {
                length += n;
                if (length > kLineCapacity - 1)
                    length = kLineCapacity - 1;
            }
        }
        // Line feeds inside the message would split one record over several lines.
        for (int i = 0; i < length - 1; ++i) {
            if (buffer[i] == '\n')
                buffer[i] = '\r';
        }
        if (length == 0 || buffer[length - 1] != '\n') {
            if (length < kLineCapacity - 1)
                buffer[length++] = '\n';
            else
                buffer[length - 1] = '\n';
        }
        buffer[length] = '\0';
        item.text = buffer;
        item.length = length;
        item.owned = 1;
    }
    if (nowMs() - formatBegin > 20)
        debugOutput("FormatMsg use:%d\n", nowMs() - formatBegin);
    const long long queueBegin = nowMs();
    enqueue(item);
    if (nowMs() - queueBegin > 20)
        debugOutput("AppendLog use:%d\n", nowMs() - queueBegin);
    if (nowMs() - begin > 20)
        debugOutput("CTraceManager::Trace total use:%d\n", nowMs() - begin);
}

void CTraceManager::enqueue(const Item& item)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_queue.size() >= kQueueLimit) {
            if (item.text) {
                if (item.owned)
                    std::free(item.text);
                return;
            }
            // A stop request is never lost: it takes the place of the oldest line.
            Item oldest = m_queue.front();
            m_queue.pop_front();
            if (oldest.owned)
                std::free(oldest.text);
        }
        m_queue.push_back(item);
    }
    m_queueSignal.notify_one();
}

void CTraceManager::writerLoop()
{
    pthread_setname_np(pthread_self(), kWriterThreadName);
    for (;;) {
        std::list<Item> batch;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            batch.swap(m_queue);
        }
        bool stopped = false;
        if (!batch.empty()) {
            CMutexLocker fileLock(m_fileMutex.IsValid() ? &m_fileMutex : nullptr);
            FILE* mainLog = nullptr;
            FILE* errorLog = nullptr;
            bool mainOpened = false;
            bool errorOpened = false;
            for (Item& item : batch) {
                if (!item.text) {
                    stopped = true;
                    continue;
                }
                if (!stopped) {
                    if (item.targets & 1) {
                        if (!mainOpened) {
                            mainLog = openForBatch(m_config.mainLogPath, m_config.mainLogLimit, true);
                            mainOpened = true;
                        }
                        if (mainLog)
                            std::fwrite(item.text, 1, static_cast<size_t>(item.length), mainLog);
                    }
                    if (item.targets & 2) {
                        if (!errorOpened) {
                            errorLog = openForBatch(m_config.errorLogPath, m_config.errorLogLimit, false);
                            errorOpened = true;
                        }
                        if (errorLog)
                            std::fwrite(item.text, 1, static_cast<size_t>(item.length), errorLog);
                    }
                }
                if (item.owned)
                    std::free(item.text);
            }
            if (mainLog)
                std::fclose(mainLog);
            if (errorLog)
                std::fclose(errorLog);
        }
        if (stopped)
            return;
        // Sleeps until a line or the stop request comes: an idle run costs no wake-ups.
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queueSignal.wait(lock, [this] { return !m_queue.empty(); });
    }
}

int CTraceManager::readTail(const char* path, char* buffer, int length, bool deleteFile)
{
    if (!buffer || length <= 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_startLock);
    if (m_writer.joinable()) {
        // Everything queued so far reaches the file before the tail is read.
        stopLocked();
        startLocked();
    }
    CMutexLocker fileLock(m_fileMutex.IsValid() ? &m_fileMutex : nullptr);
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    if (std::fseek(file, -static_cast<long>(length), SEEK_END) != 0)
        std::fseek(file, 0, SEEK_SET);
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (deleteFile)
        std::remove(path);
    return static_cast<int>(n);
}

int CTraceManager::readErrorLogTail(char* buffer, int length, bool deleteFile)
{
    return readTail(m_config.errorLogPath, buffer, length, deleteFile);
}

int CTraceManager::readMainLogTail(char* buffer, int length)
{
    return readTail(m_config.mainLogPath, buffer, length, false);
}

CTraceManager& traceManager()
{
    // Never destroyed: lines may still be traced while static objects go away.
    static CTraceManager* manager = new CTraceManager;
    return *manager;
}

bool StartTrace(TraceConfig config)
{
    return traceManager().start(config);
}

void StopTrace()
{
    traceManager().stop();
}

void TraceV(int level, const char* tag, const char* format, va_list args)
{
    traceManager().trace(level, tag, format, args);
}

void Trace(int level, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceV(level, tag, format, args);
    va_end(args);
}

void SetTraceLevel(int level)
{
    traceManager().setLevel(level);
}

int GetTraceLevel()
{
    return traceManager().level();
}

int ReadErrorLogTail(char* buffer, int length, bool deleteFile)
{
    return traceManager().readErrorLogTail(buffer, length, deleteFile);
}

int ReadMainLogTail(char* buffer, int length)
{
    return traceManager().readMainLogTail(buffer, length);
}

void TraceAssert(bool condition, const char* tag, const char* file, int line)
{
    if (condition)
        Trace(TraceError, tag, "ASSERT! file:%s, line:%d\n", file, line);
}

#define ZT_TAG_LOGGER(name, level, tag)                                                                      \
    void name(const char* format, ...)                                                                       \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        TraceV(level, tag, format, args);                                                                    \
        va_end(args);                                                                                        \
    }

ZT_TAG_LOGGER(logDownLoadDebug, TraceDebug, "DownLoad")
ZT_TAG_LOGGER(logDownLoadInfo, TraceInfo, "DownLoad")
ZT_TAG_LOGGER(logDownLoadWarn, TraceWarn, "DownLoad")
ZT_TAG_LOGGER(logDownLoadError, TraceError, "DownLoad")
ZT_TAG_LOGGER(logAgentMainInfo, TraceInfo, "AgentMain")
ZT_TAG_LOGGER(logAgentMainWarn, TraceWarn, "AgentMain")
ZT_TAG_LOGGER(logAgentMainError, TraceError, "AgentMain")
