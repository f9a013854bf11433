// libFuzzer harness of the remote-control message parser: whatever a controller sends
// through the server reaches it on the sharer.
#include "meeting/screenshare/ScreenCtrlMsg.h"

#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    ScreenCtrlMsg::Message m;
    switch (ScreenCtrlMsg::parse(bytes, m)) {
    case ScreenCtrlMsg::Parsed::Mouse:
        (void)ScreenCtrlMsg::mouseText(m.action, m.button);
        break;
    case ScreenCtrlMsg::Parsed::Key: {
        const unsigned long keysym = ScreenCtrlMsg::keysymOf(m.virtualKey, m.extended);
        int vk = 0;
        bool extended = false;
        if (keysym && !ScreenCtrlMsg::virtualKeyOf(keysym, vk, extended))
            __builtin_trap();
        break;
    }
    default:
        break;
    }
    return 0;
}
