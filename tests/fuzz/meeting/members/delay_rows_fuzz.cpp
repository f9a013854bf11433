// The delay list of a member's status report, as another member's client sends it.
#include "meeting/members/ui/DelayRows.h"

#include "fuzz/FuzzQtApp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    (void)delayRowsOf(text);
    return 0;
}
