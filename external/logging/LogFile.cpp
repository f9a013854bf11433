#include "LogFile.h"

#include "LogFileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ztlog {
namespace {

bool writeAll(int fd, const char* data, std::size_t size, std::size_t* written)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (written)
        *written = done;
    return done == size;
}

std::size_t readAt(int fd, char* buffer, std::size_t size, std::size_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void makeParentFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

} // namespace

bool LogFile::open(const std::string& path)
{
    close();
    if (path.empty())
        return false;
    makeParentFolders(path);
    m_fd = openLogForAppend(path);
    if (m_fd < 0)
        return false;
    m_sizeBytes = currentSize(m_fd);
    m_readPos = m_sizeBytes;
    m_path = path;
    return true;
}

std::size_t LogFile::currentSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

bool LogFile::lockShared()
{
    const std::size_t before = m_fd >= 0 ? currentSize(m_fd) : m_sizeBytes;
    if (lockCurrentLogFile(m_fd, m_path)) {
        // Another writer trimmed the file: the text not yet handed out is the newest,
        // at its end, so the read position keeps its distance from the end.
        const std::size_t unread = before > m_readPos ? before - m_readPos : 0;
        const std::size_t now = m_fd >= 0 ? currentSize(m_fd) : 0;
        m_readPos = now > unread ? now - unread : 0;
    }
    if (m_fd < 0) {
        m_sizeBytes = 0;
        m_readPos = 0;
        return false;
    }
    // Other writers append too: the size is the file's, not what this writer wrote.
    m_sizeBytes = currentSize(m_fd);
    m_readPos = std::min(m_readPos, m_sizeBytes);
    return true;
}

void LogFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_sizeBytes = 0;
    m_readPos = 0;
}

void LogFile::appendLine(const std::string& line)
{
    if (m_path.empty() || line.empty() || !lockShared())
        return;
    std::string cut;
    const std::string* out = &line;
    if (m_limitBytes > 0 && line.size() > m_limitBytes) {
        cut.assign(line, 0, m_limitBytes - 1);
        cut.push_back('\n');
        out = &cut;
    }
    if (m_limitBytes > 0 && m_sizeBytes + out->size() > m_limitBytes)
        trimToNewest(std::min(m_limitBytes / 2, m_limitBytes - out->size()));
    std::size_t written = 0;
    writeAll(m_fd, out->data(), out->size(), &written);
    m_sizeBytes += written;
    unlockLogFile(m_fd);
}

// Rotation keeps one file: its newest whole lines go into a fresh file that replaces
// it by rename, so a reader never sees a half-cut file and the tail stays in one place.
// Cutting to half the limit (not just enough for one line) keeps the copying rare.
void LogFile::trimToNewest(std::size_t keepBytes)
{
    const std::size_t start = m_sizeBytes > keepBytes ? m_sizeBytes - keepBytes : 0;
    std::string kept(m_sizeBytes - start, '\0');
    kept.resize(readAt(m_fd, kept.data(), kept.size(), start));
    if (start > 0) {
        const std::size_t lineEnd = kept.find('\n');
        kept.erase(0, lineEnd == std::string::npos ? kept.size() : lineEnd + 1);
    }

    // The copy's name is this writer's own, and the copy is locked before it takes the
    // path, so no other writer appends to it before this writer's line is in.
    const std::string tmpPath = m_path + ".trim" + std::to_string(::getpid());
    const int fd = ::open(tmpPath.c_str(), O_RDWR | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
    if (fd >= 0 && lockFile(fd, LOCK_EX) && writeAll(fd, kept.data(), kept.size(), nullptr) &&
        ::rename(tmpPath.c_str(), m_path.c_str()) == 0) {
        ::close(m_fd);
        m_fd = fd;
    } else {
        // No room for a copy: dropping the old text still keeps the file under its limit.
        if (fd >= 0) {
            ::close(fd);
            ::unlink(tmpPath.c_str());
        }
        kept.clear();
        if (::ftruncate(m_fd, 0) != 0)
            return;
    }
    const std::size_t dropped = m_sizeBytes - kept.size();
    m_readPos = m_readPos > dropped ? m_readPos - dropped : 0;
    m_sizeBytes = kept.size();
}

std::size_t LogFile::readTail(char* buffer, std::size_t maxBytes)
{
    if (m_path.empty() || !lockShared())
        return 0;
    const std::size_t count = std::min(maxBytes, m_sizeBytes);
    const std::size_t done = readAt(m_fd, buffer, count, m_sizeBytes - count);
    unlockLogFile(m_fd);
    return done;
}

std::string LogFile::readUnread(std::size_t maxBytes, bool consume)
{
    if (m_path.empty() || !lockShared())
        return {};
    const std::string text = readUnreadLocked(maxBytes, consume);
    unlockLogFile(m_fd);
    return text;
}

std::string LogFile::readUnreadLocked(std::size_t maxBytes, bool consume)
{
    if (m_readPos >= m_sizeBytes)
        return {};
    const std::size_t available = m_sizeBytes - m_readPos;
    std::string text(std::min(available, maxBytes), '\0');
    text.resize(readAt(m_fd, text.data(), text.size(), m_readPos));
    if (text.size() < available) {
        const std::size_t lineEnd = text.rfind('\n');
        if (lineEnd != std::string::npos)
            text.resize(lineEnd + 1);
    }
    if (consume)
        m_readPos += text.size();
    return text;
}

void LogFile::sync() const
{
    if (m_fd >= 0)
        ::fdatasync(m_fd);
}

} // namespace ztlog
