// The launcher's log writer set up on one folder of a test: "ZTMeeting.log" and
// "errlogs", with the limits the launcher uses.
#pragma once

#include "launcher/LauncherLog.h"

#include <cstdio>
#include <string>

inline TraceConfig launcherTraceConfig(const std::string& logFolder)
{
    TraceConfig config{};
    std::snprintf(config.mainLogPath, sizeof config.mainLogPath, "%s/ZTMeeting.log", logFolder.c_str());
    config.mainLogLimit = 10485760;
    std::snprintf(config.errorLogPath, sizeof config.errorLogPath, "%s/errlogs", logFolder.c_str());
    config.errorLogLimit = 20480;
    return config;
}
