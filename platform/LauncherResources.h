/* The launching program's product resources: string resources 1000-1007 and icon 128
 * are compiled into the launcher, so a rebranded launcher carries its own product data.
 * The handle the launcher passes to the meeting library's Init points at one of these
 * tables; the libraries read the resources only through it. Plain C so that any
 * launcher build can provide it. */
#ifndef ZT_LAUNCHER_RESOURCES_H
#define ZT_LAUNCHER_RESOURCES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZT_LAUNCHER_RESOURCES_VERSION = 1 };

typedef struct ZtLauncherResources {
    /* ZT_LAUNCHER_RESOURCES_VERSION; a table of another version is not read. */
    int version;
    /* Copies string resource id as UTF-8 into buffer (NUL-terminated, cut to
     * bufferSize - 1 bytes) and returns the byte count. 0: no such resource;
     * a negative value: the error code, negated. */
    int (*loadString)(const struct ZtLauncherResources* self, unsigned int id, char* buffer, int bufferSize);
    /* Sets *data and *size to the encoded picture (PNG or any format Qt reads) of icon
     * id in the given square size in pixels; the bytes stay owned by the launcher and
     * valid for the process. Returns 0 when that size is not available. */
    int (*loadIcon)(const struct ZtLauncherResources* self, unsigned int id, int sizePx,
                    const unsigned char** data, size_t* size);
    /* The launcher's own data for the two functions. */
    void* context;
} ZtLauncherResources;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The table the libraries read from: set once by Init from the handle it received
 * (null when the launcher passed none). */
void setLauncherResources(const ZtLauncherResources* resources);
const ZtLauncherResources* launcherResources();
#endif

#endif
