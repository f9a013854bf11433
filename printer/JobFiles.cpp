#include "printer/JobFiles.h"

#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/random.h>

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

} // namespace printer
