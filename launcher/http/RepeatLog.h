// Failure lines of a transfer that come again and again: a server that breaks every
// answer the same way would otherwise fill the log with one line per answer. The first
// line of a kind is logged; the ones after it are only counted, and the count is logged
// once, when the transfer ends.
#pragma once

#include "launcher/LauncherLog.h"

#include <map>
#include <mutex>
#include <string>

class CRepeatLog {
  public:
    // Kinds kept apart in one transfer; a kind past them is logged each time.
    static constexpr size_t kMaxKinds = 256;

    // key: what repeats (a connection and a kind of failure, "Conn[0] status"). Logs the
    // line at error level the first time the key comes since the last flush.
    void error(const std::string& key, const char* format, ...) ZT_LAUNCHER_PRINTF(3, 4);
    // "<first line> (repeated N times in all)" at error level for each key that came more
    // than once, then forgets every key.
    void flush();
    // How often key came since the last flush.
    int count(const std::string& key);

  private:
    struct Entry {
        std::string firstLine;
        int count = 0;
    };
    std::mutex m_lock;
    std::map<std::string, Entry> m_entries;
};
