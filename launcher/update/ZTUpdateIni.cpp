#include "launcher/update/ZTUpdateIni.h"

#include "launcher/CmdParamList.h"
#include "launcher/LauncherLog.h"
#include "platform/IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

std::mutex g_variableLock;
std::map<std::string, std::string>& variables()
{
    static std::map<std::string, std::string> table;
    return table;
}

} // namespace

std::string CIniFile::GetString(const std::string& section, const std::string& key, const std::string& def,
                                int maxChars) const
{
    if (maxChars <= 0)
        return {};
    std::string buffer(static_cast<size_t>(maxChars), '\0');
    const size_t n =
        platform::IniFile(m_path).readString(section, key, def.c_str(), &buffer[0], buffer.size());
    buffer.resize(n);
    return filter(buffer);
}

int CIniFile::GetInt(const std::string& section, const std::string& key) const
{
    const std::string text = GetString(section, key, "", 32);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool CIniFile::GetSection(const std::string& section,
                          std::vector<std::pair<std::string, std::string>>& pairs) const
{
    pairs.clear();
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    for (const std::string& line : platform::IniFile(m_path).sectionLines(section)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            errno = EILSEQ;
            pairs.clear();
            return false;
        }
        pairs.emplace_back(line.substr(0, eq), filter(line.substr(eq + 1)));
    }
    return true;
}

std::string CZTUpdateIni::filter(const std::string& value) const
{
    return replaceUpdateVariables(value);
}

void setUpdateVariable(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> lock(g_variableLock);
    variables()[name] = value;
}

std::string getUpdateVariable(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_variableLock);
    const auto it = variables().find(name);
    return it == variables().end() ? std::string() : it->second;
}

void clearUpdateVariables()
{
    std::lock_guard<std::mutex> lock(g_variableLock);
    variables().clear();
}

std::string replaceUpdateVariables(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_variableLock);
    std::string result = text;
    for (const auto& [name, value] : variables()) {
        if (name.empty())
            continue;
        size_t pos = 0;
        while ((pos = result.find(name, pos)) != std::string::npos) {
            result.replace(pos, name.size(), value);
            pos += value.size();
        }
    }
    return result;
}

std::string GetUpdateSection(const CIniFile& description)
{
    std::string section;
    CCmdParamList::instance().getValue("-MEETTYPE", section);
    const int iniVer = description.GetInt("VER", "INIVer");
    if (iniVer > 0)
        section += "_V" + std::to_string(iniVer);
    return section;
}

std::string GetUpdaterName(const CIniFile& description)
{
    const int iniVer = description.GetInt("VER", "INIVer");
    if (iniVer == 0 || iniVer == 1)
        return "ZentorPrepair";
    if (iniVer == 2)
        return getUpdateVariable("%OEMID%") + "Meeting";
    logDownLoadError("unknow IniVer: %d", iniVer);
    return {};
}
