#include "webcontrol/SiteprobeCtrl.h"

#include "platform/MeetingBlob.h"
#include "platform/Process.h"
#include "platform/UrlScheme.h"

#include <algorithm>

namespace {
const char kVersion[] = "1.2.0.0";
}

std::string CSiteprobeCtrl::GetVer() const
{
    return kVersion;
}

long CSiteprobeCtrl::SetCmdInfo(const std::string& cmdinfo)
{
    m_cmdInfo = cmdinfo;
    return m_cmdInfo.empty() ? kResultBadText : kResultOk;
}

long CSiteprobeCtrl::StartMeeting()
{
    // A page may script any text; only a meeting blob may reach the launcher, so no page
    // can hand it options ("-stop", "-ldtype=...") or anything else.
    if (!m_cmdInfo.empty() && !platform::isMeetingBlob(m_cmdInfo))
        return kResultBadText;
    const std::string launcher = launcherFromCommand(platform::registeredZtmtExec().toStdString());
    if (launcher.empty())
        return kResultNoLauncher;
    QStringList args{QString::fromStdString(launcher)};
    if (!m_cmdInfo.empty())
        args << QString::fromStdString(m_cmdInfo);
    return static_cast<long>(platform::spawnProcess(args, nullptr));
}

std::string CSiteprobeCtrl::launcherFromCommand(const std::string& command)
{
    std::string path = command;
    const size_t placeholder = path.find(" %", 1);
    if (placeholder != std::string::npos)
        path.erase(placeholder);
    while (!path.empty() &&
           (path.back() == ' ' || path.back() == '\t' || path.back() == '\r' || path.back() == '\n'))
        path.pop_back();
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    return path;
}
