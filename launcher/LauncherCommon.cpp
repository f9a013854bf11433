#include "launcher/LauncherCommon.h"

#include "platform/IniFile.h"

#include <vector>

std::string GetIniString(const std::string& section, const std::string& key, const std::string& def, int size,
                         const std::string& file)
{
    if (size <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    const size_t n =
        platform::IniFile(file).readString(section, key, def.c_str(), buffer.data(), buffer.size());
    return std::string(buffer.data(), n);
}
