/* The browser launch control's C interface (libSiteprobe.so). */
#ifndef ZT_SITEPROBE_H
#define ZT_SITEPROBE_H

#ifdef __cplusplus
extern "C" {
#endif

#define SITEPROBE_API __attribute__((visibility("default")))

typedef struct SiteprobeCtrl SiteprobeCtrl;

SITEPROBE_API SiteprobeCtrl* Siteprobe_Create(void);
SITEPROBE_API void Siteprobe_Free(SiteprobeCtrl* ctrl);
/* "1.2.0.0"; valid while ctrl lives. */
SITEPROBE_API const char* Siteprobe_GetVer(SiteprobeCtrl* ctrl);
/* 0, or 87 when the text is empty. */
SITEPROBE_API long Siteprobe_SetCmdInfo(SiteprobeCtrl* ctrl, const char* cmdinfo);
/* 0; 3 when no launcher is registered; 87 for a text that is not a meeting blob;
   otherwise the errno of the failed start (2: no such file). */
SITEPROBE_API long Siteprobe_StartMeeting(SiteprobeCtrl* ctrl);
/* Registers launcherPath as the desktop's handler of "ztmt:" links for this user.
   0 or an errno value. */
SITEPROBE_API long Siteprobe_Register(const char* launcherPath);
/* Removes that registration; 0 or an errno value. */
SITEPROBE_API long Siteprobe_Unregister(void);

#ifdef __cplusplus
}
#endif

#endif
