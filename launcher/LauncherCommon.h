// Small helpers shared by the launcher's parts: one INI string, and the named mutex
// that serialises work across every launcher process of this user.
#pragma once

#include "platform/NamedMutex.h"

#include <string>

std::string GetIniString(const std::string& section, const std::string& key, const std::string& def, int size,
                         const std::string& file);
