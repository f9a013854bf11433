// Feeds arbitrary bytes to the readers of the view-synchronisation announcements' parameters,
// as a client's call-back servant reads them; the first byte picks the operation.
#include "IceFuzzSupport.h"
#include <Ice/Ice.h>

#include <ice/Control/Sync.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return icefuzz::readPicked(data, size, [](Ice::InputStream& in, uint8_t pick) {
        Ice::Short opId = 0;
        switch (pick % 3) {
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
    });
}
