// Feeds arbitrary bytes to the readers of the view-synchronisation announcements' parameters,
// as a client's call-back servant reads them; the first byte picks the operation.
#include "IceFuzzSupport.h"
#include <Ice/Ice.h>

#include <ice/Control/Sync.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
using icefuzz::communicator;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<Ice::Byte> bytes(data + 1, data + size);
    Ice::InputStream in(communicator(), Ice::Encoding_1_0, bytes);
    try {
        Ice::Short opId = 0;
        switch (data[0] % 3) {
        case 0: {
            Conference::TabID mainId, subId;
            in.read(mainId);
            in.read(subId);
            in.read(opId);
            break;
        }
        case 1: {
            bool full = false;
            in.read(full);
            in.read(opId);
            break;
        }
        default: {
            Conference::SYNCMODE mode = Conference::SYNC_MODE_SYNC;
            in.read(mode);
            in.read(opId);
            break;
        }
        }
    } catch (const Ice::Exception&) {
    }
    return 0;
}
