#include "launcher/http/RepeatLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void CRepeatLog::error(const std::string& key, const char* format, ...)
{
    char line[CTraceManager::kLineCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            ++it->second.count;
            return;
        }
        if (m_entries.size() < kMaxKinds)
            m_entries.emplace(key, Entry{line, 1});
    }
    logDownLoadError("%s", line);
}

void CRepeatLog::flush()
{
    std::vector<Entry> repeated;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& [key, entry] : m_entries) {
            if (entry.count > 1)
                repeated.push_back(entry);
        }
        m_entries.clear();
    }
    for (const Entry& entry : repeated)
        logDownLoadError("%s (repeated %d times in all)", entry.firstLine.c_str(), entry.count);
}

int CRepeatLog::count(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? 0 : it->second.count;
}
