// A window's _NET_WM_ICON is another program's bytes: whatever they say, the pick reads
// only the items it was given and returns a picture whose pixels match its size.
#include "platform/X11WindowList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The property as Xlib hands it over: 32-bit values in longs.
    std::vector<unsigned long> items(size / 4);
    for (size_t i = 0; i < items.size(); ++i) {
        uint32_t v;
        std::memcpy(&v, data + 4 * i, 4);
        items[i] = v;
    }
    const int wanted = size ? data[0] : 32;
    const platform::XWindowIcon icon = platform::pickNetWmIcon(items.data(), items.size(), wanted);
    if (icon.isNull())
        return 0;
    if (icon.width <= 0 || icon.height <= 0 || icon.width > 1024 || icon.height > 1024 ||
        icon.argb.size() != size_t(icon.width) * size_t(icon.height) || icon.argb.size() + 2 > items.size())
        std::abort();
    return 0;
}
