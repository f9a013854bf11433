// The saved desktop state is read back from the program folder by a later run: whatever
// bytes the file holds, a parsed state names a desktop and holds only whole changes, and
// writing it again and reading that gives the same state.
#include "platform/desktop/DesktopBackends.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::desktop;
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    SavedState state;
    if (!parseState(text, state))
        return 0;
    if (state.kind == platform::DesktopKind::Other || state.changes.empty())
        std::abort();
    for (const Change& c : state.changes)
        if (c.key.isEmpty() || c.key.contains('\t') || c.before.contains('\t') || c.cleared.contains('\t') ||
            c.key.contains('\n') || c.before.contains('\n') || c.cleared.contains('\n'))
            std::abort();
    SavedState again;
    if (!parseState(writeState(state), again) || again.kind != state.kind || again.where != state.where ||
        again.changes.size() != state.changes.size())
        std::abort();
    return 0;
}
