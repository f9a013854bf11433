#include "platform/X11DisplaySetup.h"

namespace platform {

std::unique_lock<std::recursive_mutex> lockDisplaySetup()
{
    static std::recursive_mutex setup;
    return std::unique_lock<std::recursive_mutex>(setup);
}

} // namespace platform
