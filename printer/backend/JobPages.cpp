#include "printer/backend/JobPages.h"

#include "printer/JobFiles.h"
#include "printer/backend/BackendJob.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace printer {

namespace {
// Read by the signal handler: the prefix does not change while it is installed, and the
// count of pages begun only grows.
std::atomic<const char*> g_prefix{nullptr};
std::atomic<int> g_begun{0};

// prefix + page + ".png" into out, with only what a signal handler may call; false when it
// does not fit.
bool pagePath(const char* prefix, int page, char* out, size_t size)
{
    const size_t length = std::strlen(prefix);
    char digits[16];
    int count = 0;
    do {
        digits[count++] = char('0' + page % 10);
        page /= 10;
    } while (page > 0 && count < int(sizeof digits));
    if (length + size_t(count) + 5 > size)
        return false;
    std::memcpy(out, prefix, length);
    for (int i = 0; i < count; ++i)
        out[length + size_t(i)] = digits[count - 1 - i];
    std::memcpy(out + length + size_t(count), ".png", 5);
    return true;
}

void removeAndEnd(int)
{
    const char* prefix = g_prefix.load();
    const int begun = g_begun.load();
    char path[PATH_MAX];
    for (int page = 1; prefix && page <= begun; ++page) {
        if (pagePath(prefix, page, path, sizeof path))
            ::unlink(path);
    }
    _exit(kBackendFailed);
}
} // namespace

JobPages::JobPages(const std::string& dataDir, int jobId)
    : m_prefix(printFolder(dataDir) + std::to_string(jobId) + "_")
{
}

JobPages::~JobPages()
{
    if (g_prefix.load() == m_prefix.c_str()) {
        std::signal(SIGTERM, SIG_DFL);
        g_prefix.store(nullptr);
    }
    if (!m_handedOver)
        removeBegun();
}

std::string JobPages::begin(int page)
{
    if (page < 1)
        return std::string();
    m_begun = std::max(m_begun, page);
    g_begun.store(m_begun);
    return m_prefix + std::to_string(page) + ".png";
}

void JobPages::handOver()
{
    m_handedOver = true;
    if (g_prefix.load() == m_prefix.c_str()) {
        // Handed over: a late cancel ends the backend but leaves the conversion its pages.
        std::signal(SIGTERM, SIG_DFL);
        g_prefix.store(nullptr);
    }
}

void JobPages::removeOnTerminate()
{
    g_begun.store(m_begun);
    g_prefix.store(m_prefix.c_str());
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void JobPages::removeBegun()
{
    char path[PATH_MAX];
    for (int page = 1; page <= m_begun; ++page) {
        if (pagePath(m_prefix.c_str(), page, path, sizeof path))
            ::unlink(path);
    }
    m_begun = 0;
}

} // namespace printer
