// One log file with a size limit and a read position for handing its text out once.
// Not thread-safe: the library serialises every call with its own mutex. Other
// processes may write the same file (see LogFileLock.h); the size limit holds for
// their lines together.
#pragma once

#include <cstddef>
#include <string>

namespace ztlog {

class LogFile {
  public:
    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens for appending, creating the file and its folder when missing. Text already
    // in the file counts as handed out.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return !m_path.empty(); }

    void setLimit(std::size_t bytes) { m_limitBytes = bytes; }
    std::size_t limit() const { return m_limitBytes; }
    std::size_t size() const { return m_sizeBytes; }

    // Appends one whole line (ending in '\n'), first cutting the file from the front
    // when the line would take it past the limit.
    void appendLine(const std::string& line);
    // Up to maxBytes from the end of the file.
    std::size_t readTail(char* buffer, std::size_t maxBytes);
    // Text after the read position, up to maxBytes (cut back to a line end when a whole
    // line fits); consume moves the read position past it.
    std::string readUnread(std::size_t maxBytes, bool consume);
    void sync() const;

  private:
    static std::size_t currentSize(int fd);
    // Locks the file now at the path (following another writer's trim) and takes its
    // size; false when no file can be opened there.
    bool lockShared();
    std::string readUnreadLocked(std::size_t maxBytes, bool consume);
    void trimToNewest(std::size_t keepBytes);

    int m_fd = -1;
    std::string m_path;
    std::size_t m_limitBytes = 0;
    std::size_t m_sizeBytes = 0;
    std::size_t m_readPos = 0;
};

} // namespace ztlog
