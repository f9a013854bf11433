/*
 * Keeps update progress and installed versions in two ini files. The state functions take the path
 * that GetStateFilePath builds, with one section per update section; the version functions build
 * theirs from the program directory. Each call opens its file by path, so nothing is cached here
 * between calls.
 */
#include "launcher/update/UpdateState.h"

#include "launcher/LauncherLog.h"
#include "launcher/update/UpdateItems.h"
#include "platform/IniFile.h"

#include <cerrno>
#include <cstdlib>

std::string GetStateFilePath(const std::string& programDir, int updateType)
{
    return joinPath(programDir, updateType == 0 ? "UpdateVer/Update.State" : "UpdateModule/Update.State");
}

// A missing or non-numeric entry parses as 0 and reads as StateNone; a number outside 0 to 3, such
// as 7, becomes StateOther. A stored 1 comes back as 1, for which the enum has no name.
int GetState(const std::string& path, const std::string& section)
{
    char buffer[1024] = {};
    platform::IniFile(path).readString(section, "State", "", buffer, sizeof buffer);
    const long long value = std::strtoll(buffer, nullptr, 10);
    return value >= 0 && value <= 3 ? static_cast<int>(value) : StateOther;
}

bool SetState(const std::string& path, const std::string& section, int state)
{
    // On failure errno goes to the log, so no other call may come between the write and that line.
    if (platform::IniFile(path).writeString(section, "State", std::to_string(state).c_str()))
        return true;
    logDownLoadError("Setstate failed! (errCode:%d, file:%s, section:%s, key:%s, state:%d)", errno,
                     path.c_str(), section.c_str(), "State", state);
    return false;
}

bool DeleteStateSection(const std::string& path, const std::string& section)
{
    if (platform::IniFile(path).deleteSection(section))
        return true;
    logDownLoadError("del statesection failed! (errCode:%d, file:%s, section:%s)", errno, path.c_str(),
                     section.c_str());
    return false;
}

std::string moduleStatePath(const std::string& programDir)
{
    return joinPath(programDir, "ModuleState.ini");
}

// Here the section is the key inside "[INSTALLED]"; a section without an entry gives an empty
// string.
std::string GetInstalledVersion(const std::string& programDir, const std::string& section)
{
    char buffer[33] = {};
    platform::IniFile(moduleStatePath(programDir))
        .readString("INSTALLED", section, "", buffer, sizeof buffer);
    return buffer;
}

// Logs nothing on failure, unlike SetState, so the caller has to look at the result.
bool SetInstalledVersion(const std::string& programDir, const std::string& section,
                         const std::string& version)
{
    return platform::IniFile(moduleStatePath(programDir)).writeString("INSTALLED", section, version.c_str());
}
