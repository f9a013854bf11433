#include "launcher/LauncherInstance.h"

void* launcherInstanceHandle()
{
    return nullptr;
}
