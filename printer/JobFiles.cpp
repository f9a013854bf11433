#include "printer/JobFiles.h"

#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printer {

namespace {
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of a job name at the start of text, or 0.
size_t jobNameLength(std::string_view text)
{
    constexpr size_t kMaxDigits = 16;
    if (text.empty() || text[0] != '{')
        return 0;
    size_t i = 1;
    for (int run = 0; run < 2; ++run) {
        const size_t start = i;
        while (i < text.size() && isHex(text[i]) && i - start < kMaxDigits + 1)
            ++i;
        if (i == start || i - start > kMaxDigits)
            return 0;
        const char end = run == 0 ? '-' : '}';
        if (i >= text.size() || text[i] != end)
            return 0;
        ++i;
    }
    return i;
}
} // namespace

bool isJobName(std::string_view name)
{
    return jobNameLength(name) == name.size() && !name.empty();
}

std::string findJobName(std::string_view title)
{
    for (size_t pos = title.find('{'); pos != std::string_view::npos; pos = title.find('{', pos + 1)) {
        if (const size_t length = jobNameLength(title.substr(pos)))
            return std::string(title.substr(pos, length));
    }
    return {};
}

std::string makeJobToken()
{
    unsigned char bytes[kJobTokenLength / 2];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        filled += static_cast<size_t>(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    return token;
}

std::string jobTitle(const std::string& jobName, const std::string& token)
{
    return jobName + "~" + token;
}

std::string findJobToken(std::string_view title, std::string_view jobName)
{
    const size_t at = jobName.empty() ? std::string_view::npos : title.find(jobName);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = title.substr(at + jobName.size());
    if (rest.size() < kJobTokenLength + 1 || rest[0] != '~')
        return {};
    const std::string_view token = rest.substr(1, kJobTokenLength);
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    }
    // A longer run of hex digits is some other text, not our token.
    if (rest.size() > kJobTokenLength + 1 && isHex(rest[kJobTokenLength + 1]))
        return {};
    return std::string(token);
}

bool sameToken(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string spoolDir(const std::string& dataDir)
{
    return dataDir + "ZTSpl/";
}

std::string printerConfigPath(const std::string& dataDir)
{
    return spoolDir(dataDir) + "printer.cfg";
}

std::string printFolder(const std::string& dataDir)
{
    return dataDir + "Tmp/Prt/";
}

std::string jobIniPath(const std::string& dataDir, const std::string& jobName)
{
    return printFolder(dataDir) + jobName + "_docprt.ini";
}

std::string pageFilePath(const std::string& dataDir, int jobId, int page)
{
    char name[64];
    std::snprintf(name, sizeof name, "%d_%d.png", jobId, page);
    return printFolder(dataDir) + name;
}

int parseDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

PrinterConfig readPrinterConfig(const std::string& dataDir)
{
    const platform::IniFile ini(printerConfigPath(dataDir));
    PrinterConfig config;
    if (auto dpi = ini.value(kJobSection, "DPI"); dpi && parseDecimal(*dpi) > 0)
        config.dpi = parseDecimal(*dpi);
    if (auto maxPages = ini.value(kJobSection, "MAXPG"); maxPages && parseDecimal(*maxPages) > 0)
        config.maxPages = parseDecimal(*maxPages);
    config.runExe = ini.value(kJobSection, "RunExe").value_or("");
    return config;
}

namespace {
bool makePrivateDirs(const std::string& path)
{
    std::string partial;
    for (size_t pos = 0; pos != std::string::npos;) {
        const size_t slash = path.find('/', pos + 1);
        partial = path.substr(0, slash);
        pos = slash;
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

bool writePrinterConfig(const std::string& dataDir, const PrinterConfig& config)
{
    if (!makePrivateDirs(spoolDir(dataDir)))
        return false;
    platform::IniFile ini(printerConfigPath(dataDir));
    return ini.replaceAll({{kJobSection,
                            {{"Ver", "1"},
                             {"DPI", std::to_string(config.dpi)},
                             {"RunExe", config.runExe},
                             {"MAXPG", std::to_string(config.maxPages)}}}}) &&
           ::chmod(printerConfigPath(dataDir).c_str(), 0600) == 0;
}

bool writeJobFile(const std::string& dataDir, const std::string& jobName, const std::string& eventName,
                  const std::string& token)
{
    if (!isJobName(jobName) || !makePrivateDirs(printFolder(dataDir)))
        return false;
    const std::string path = jobIniPath(dataDir, jobName);
    platform::IniFile ini(path);
    return ini.replaceAll({{kJobSection,
                            {{"STATE", "1"},
                             {"EvtName", eventName},
                             {"OutPut", printFolder(dataDir)},
                             {"Token", token}}}}) &&
           ::chmod(path.c_str(), 0600) == 0;
}

void removeJobFile(const std::string& dataDir, const std::string& jobName)
{
    if (!isJobName(jobName))
        return;
    const std::string path = jobIniPath(dataDir, jobName);
    ::unlink(path.c_str());
    ::unlink((path + ".lock").c_str());
}

int readJobState(const std::string& dataDir, const std::string& jobName)
{
    if (!isJobName(jobName))
        return 0;
    const platform::IniFile ini(jobIniPath(dataDir, jobName));
    const int state = parseDecimal(ini.value(kJobSection, "STATE").value_or(""));
    return state < 0 || state > 2 ? 0 : state;
}

bool collectJobPages(const std::string& dataDir, const std::string& jobName, int jobId, int maxPages,
                     std::vector<std::string>& pages, std::string* why)
{
    if (!isJobName(jobName)) {
        *why = "not a job name";
        return false;
    }
    const platform::IniFile ini(jobIniPath(dataDir, jobName));
    const int written = parseDecimal(ini.value(kJobSection, "JobID").value_or(""));
    if (jobId <= 0 || written != jobId) {
        *why = "the job file names job " + std::to_string(written) + ", not " + std::to_string(jobId);
        return false;
    }
    const int count = parseDecimal(ini.value(kJobSection, "Count").value_or(""));
    if (count <= 0 || count > maxPages) {
        *why = "page count " + std::to_string(count) + " outside 1.." + std::to_string(maxPages);
        return false;
    }
    std::vector<std::string> found;
    for (int page = 1; page <= count; ++page) {
        const std::string path = pageFilePath(dataDir, jobId, page);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            *why = "page file missing: " + path;
            return false;
        }
        found.push_back(path);
    }
    pages.insert(pages.end(), found.begin(), found.end());
    return true;
}

} // namespace printer
