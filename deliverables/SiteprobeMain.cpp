// siteprobe: the browser launch control from a shell, on libSiteprobe.so only.
//   siteprobe --version | --start TEXT | --register [launcher] | --unregister
// The exit code is the operation's result.
#include "webcontrol/Siteprobe.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: siteprobe --version | --start TEXT | --register [launcher] | --unregister\n");
    return 87;
}

// The launcher installed beside this command.
std::string launcherBesideUs()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string path(self, static_cast<size_t>(n));
    path.erase(path.rfind('/') + 1);
    return path + ZT_LAUNCHER_NAME;
}

int clampCode(long code)
{
    return code >= 0 && code <= 255 ? static_cast<int>(code) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const char* command = argv[1];
    if (std::strcmp(command, "--version") == 0 && argc == 2) {
        SiteprobeCtrl* ctrl = Siteprobe_Create();
        std::printf("%s\n", Siteprobe_GetVer(ctrl));
        Siteprobe_Free(ctrl);
        return 0;
    }
    if (std::strcmp(command, "--start") == 0 && argc == 3) {
        SiteprobeCtrl* ctrl = Siteprobe_Create();
        Siteprobe_SetCmdInfo(ctrl, argv[2]);
        const long rc = Siteprobe_StartMeeting(ctrl);
        Siteprobe_Free(ctrl);
        if (rc != 0)
            std::fprintf(stderr, "siteprobe: start failed (%ld)\n", rc);
        return clampCode(rc);
    }
    if (std::strcmp(command, "--register") == 0 && argc <= 3) {
        const std::string launcher = argc == 3 ? std::string(argv[2]) : launcherBesideUs();
        const long rc = Siteprobe_Register(launcher.c_str());
        if (rc != 0)
            std::fprintf(stderr, "siteprobe: cannot register %s (%s)\n", launcher.c_str(),
                         std::strerror(static_cast<int>(rc)));
        return clampCode(rc);
    }
    if (std::strcmp(command, "--unregister") == 0 && argc == 2)
        return clampCode(Siteprobe_Unregister());
    return usage();
}
