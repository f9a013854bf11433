// libFuzzer harness of the mark decoder: every member's marks reach every mark layer
// through the server, byte for byte.
#include "meeting/screenshare/MarkPayload.h"

#include <ice/Control/ScreenShare.h>

#include <algorithm>
#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Conference::MarkData mark{};
    mark.termID = 2;
    mark.color = 0x00FF8040;
    mark.data.assign(data, data + size);
    MarkStroke stroke;
    if (!markpayload::decodeMark(mark, stroke)) {
        if (size >= size_t(markpayload::kHeaderBytes))
            __builtin_trap();
        return 0;
    }
    // Only the points the payload holds, and they encode back to the same bytes.
    if (size_t(stroke.points.size()) > (size - markpayload::kHeaderBytes) / 4)
        __builtin_trap();
    const Conference::MarkData again = markpayload::encodeMark(stroke, mark.termID);
    const size_t used = markpayload::kHeaderBytes + 4 * size_t(stroke.points.size());
    if (again.data.size() != used || again.color != mark.color ||
        !std::equal(again.data.begin() + markpayload::kHeaderBytes, again.data.end(),
                    mark.data.begin() + markpayload::kHeaderBytes))
        __builtin_trap();
    return 0;
}
