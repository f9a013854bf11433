// libSiteprobe.so: the browser launch control's C interface; nothing else is exported.
#include "webcontrol/Siteprobe.h"
#include "webcontrol/SiteprobeCtrl.h"

#include "platform/UrlScheme.h"

#include <QString>
#include <new>

struct SiteprobeCtrl {
    CSiteprobeCtrl ctrl;
    std::string version;
};

extern "C" {

SiteprobeCtrl* Siteprobe_Create(void)
{
    return new (std::nothrow) SiteprobeCtrl;
}

void Siteprobe_Free(SiteprobeCtrl* ctrl)
{
    delete ctrl;
}

const char* Siteprobe_GetVer(SiteprobeCtrl* ctrl)
{
    if (!ctrl)
        return "0.0.0.0";
    ctrl->version = ctrl->ctrl.GetVer();
    return ctrl->version.c_str();
}

long Siteprobe_SetCmdInfo(SiteprobeCtrl* ctrl, const char* cmdinfo)
{
    if (!ctrl)
        return CSiteprobeCtrl::kResultBadText;
    return ctrl->ctrl.SetCmdInfo(cmdinfo ? cmdinfo : "");
}

long Siteprobe_StartMeeting(SiteprobeCtrl* ctrl)
{
    if (!ctrl)
        return CSiteprobeCtrl::kResultBadText;
    return ctrl->ctrl.StartMeeting();
}

long Siteprobe_Register(const char* launcherPath)
{
    return platform::registerZtmtHandler(QString::fromUtf8(launcherPath ? launcherPath : ""));
}

long Siteprobe_Unregister(void)
{
    return platform::unregisterZtmtHandler();
}
}
