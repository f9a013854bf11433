// Crashes on request with the dump filter installed.
//   zt_crash_child <dump path> <call log> -testdump|-abort|-nocontrol|-threadoverflow
// The call log receives one line per control operation, in call order.
// -threadoverflow runs a recursion without end on a second thread.
#include "platform/ExceptionFilter.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class Control : public CMiniDumpMakeCtrl {
  public:
    Control(const char* dumpPath, const char* logPath) : m_dumpPath(dumpPath)
    {
        m_log = open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    }
    void GetDumpFileName(wchar_t* path) override
    {
        log("GetDumpFileName\n");
        size_t i = 0;
        for (; i < m_dumpPath.size() && i + 1 < kDumpPathChars; ++i)
            path[i] = static_cast<unsigned char>(m_dumpPath[i]);
        path[i] = 0;
    }
    void GetDumpAppendInfo(QByteArray& text) override
    {
        log("GetDumpAppendInfo\n");
        text.clear();
        text.append("Module:zt_crash_child\n");
        text.append("IP:127.0.0.1\n");
    }
    void OnDumpFinished(const wchar_t* path) override
    {
        struct stat st {};
        const bool exists = stat(m_dumpPath.c_str(), &st) == 0 && st.st_size > 0;
        log(exists && path[0] == static_cast<wchar_t>(m_dumpPath[0]) ? "OnDumpFinished complete\n"
                                                                     : "OnDumpFinished missing\n");
    }

  private:
    void log(const char* line) { [[maybe_unused]] ssize_t n = write(m_log, line, std::strlen(line)); }
    std::string m_dumpPath;
    int m_log = -1;
};

volatile bool g_recurse = true;

// Large frames reach the end of the thread's stack after a few thousand calls.
int recurseWithoutEnd(int depth)
{
    if (!g_recurse)
        return 0;
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return recurseWithoutEnd(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    static Control control(argv[1], argv[2]);
    installExceptionFilter(&control);
    if (std::strcmp(argv[3], "-nocontrol") == 0)
        installExceptionFilter(nullptr);
    if (std::strcmp(argv[3], "-abort") == 0)
        std::abort();
    if (std::strcmp(argv[3], "-threadoverflow") == 0) {
        std::thread([] { recurseWithoutEnd(0); }).join();
        return 3;
    }
    platform::raiseProcessorFault();
}
