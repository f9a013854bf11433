// The launcher's own log writer. Lines are formatted on the caller's thread and
// queued; one writer thread appends them to the main log (and error lines also to the
// error log) in batches, holding the named mutex "ZTLogMutex" so that the writes of
// every launcher process running at once never interleave.
#pragma once

#include "launcher/LauncherCommon.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <stdarg.h>
#include <thread>

#if defined(__GNUC__)
#define ZT_LAUNCHER_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZT_LAUNCHER_PRINTF(fmt, args)
#endif

enum TraceLevel { TraceDebug = 0, TraceInfo = 1, TraceWarn = 2, TraceError = 3 };

struct TraceConfig {
    char mainLogPath[256];
    int mainLogLimit;
    char errorLogPath[256];
    int errorLogLimit;
};

class CTraceManager {
  public:
    CTraceManager();
    virtual ~CTraceManager();
    CTraceManager(const CTraceManager&) = delete;
    CTraceManager& operator=(const CTraceManager&) = delete;

    bool start(const TraceConfig& config);
    void stop();
    bool running();
    void trace(int level, const char* tag, const char* format, va_list args);
    void setLevel(int level);
    int level();
    int readErrorLogTail(char* buffer, int length, bool deleteFile);
    int readMainLogTail(char* buffer, int length);
    // Lines waiting for the writer thread.
    size_t queuedCount();

    static constexpr int kLineCapacity = 2048;
    // The writer thread's name, as the system lists it.
    static constexpr const char* kWriterThreadName = "launcher-log";
    static constexpr size_t kQueueLimit = 2000;

  private:
    struct Item {
        int targets;
        char* text; // null: stop request
        int length;
        int owned;
    };

    bool startLocked();
    void stopLocked();
    void enqueue(const Item& item);
    void writerLoop();
    int readTail(const char* path, char* buffer, int length, bool deleteFile);

    int m_level = 0;
    TraceConfig m_config{};
    std::recursive_mutex m_startLock;
    std::list<Item> m_queue;
    std::mutex m_queueLock;
    std::condition_variable m_queueSignal;
    CNamedMutex m_fileMutex;
    std::thread m_writer;
};

// The process-wide writer.
CTraceManager& traceManager();

bool StartTrace(TraceConfig config);
void StopTrace();
void Trace(int level, const char* tag, const char* format, ...) ZT_LAUNCHER_PRINTF(3, 4);
void TraceV(int level, const char* tag, const char* format, va_list args);
void SetTraceLevel(int level);
int GetTraceLevel();
int ReadErrorLogTail(char* buffer, int length, bool deleteFile);
int ReadMainLogTail(char* buffer, int length);
// Writes "ASSERT! file:%s, line:%d" at error level when condition is true.
void TraceAssert(bool condition, const char* tag, const char* file, int line);

void logDownLoadDebug(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logDownLoadInfo(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logDownLoadWarn(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logDownLoadError(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logAgentMainInfo(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logAgentMainWarn(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
void logAgentMainError(const char* format, ...) ZT_LAUNCHER_PRINTF(1, 2);
