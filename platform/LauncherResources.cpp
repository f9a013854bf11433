#include "platform/LauncherResources.h"

#include <atomic>

namespace {
std::atomic<const ZtLauncherResources*> g_resources{nullptr};
}

void setLauncherResources(const ZtLauncherResources* resources)
{
    g_resources = resources;
}

const ZtLauncherResources* launcherResources()
{
    return g_resources;
}
