// "Update.State" (per update type, in the update folder) and "ModuleState.ini" (in the
// program directory): how far an update came and which version each section has.
#pragma once

#include <string>

enum UpdateStateValue { StateNone = 0, StateDownloaded = 2, StateInstalling = 3, StateOther = 4 };

// programDir + "UpdateVer/Update.State" for type 0, "UpdateModule/Update.State" else.
std::string GetStateFilePath(const std::string& programDir, int updateType);
int GetState(const std::string& path, const std::string& section);
bool SetState(const std::string& path, const std::string& section, int state);
bool DeleteStateSection(const std::string& path, const std::string& section);
std::string GetInstalledVersion(const std::string& programDir, const std::string& section);
bool SetInstalledVersion(const std::string& programDir, const std::string& section,
                         const std::string& version);
std::string moduleStatePath(const std::string& programDir);
