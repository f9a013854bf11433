#include "launcher/LauncherInstance.h"

#include "launcher/LauncherStrings.h"

#include <cstring>

extern "C" {
typedef struct {
    int sizePx;
    const unsigned char* data;
    size_t size;
} ZtLauncherIconImage;
extern const ZtLauncherIconImage ztLauncherIcons[];
}

namespace {

constexpr unsigned kProgramIconId = 128;

int loadString(const ZtLauncherResources*, unsigned id, char* buffer, int bufferSize)
{
    const char* text = launcherString(id);
    if (!text || !buffer || bufferSize <= 0)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    const int copied = length < bufferSize - 1 ? length : bufferSize - 1;
    std::memcpy(buffer, text, static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

int loadIcon(const ZtLauncherResources*, unsigned id, int sizePx, const unsigned char** data, size_t* size)
{
    if (id != kProgramIconId || !data || !size)
        return 0;
    for (const ZtLauncherIconImage* image = ztLauncherIcons; image->sizePx != 0; ++image) {
        if (image->sizePx == sizePx) {
            *data = image->data;
            *size = image->size;
            return 1;
        }
    }
    return 0;
}

const ZtLauncherResources g_table = {ZT_LAUNCHER_RESOURCES_VERSION, &loadString, &loadIcon, nullptr};

} // namespace

const ZtLauncherResources* launcherResourceTable()
{
    return &g_table;
}

void* launcherInstanceHandle()
{
    return const_cast<ZtLauncherResources*>(&g_table);
}
