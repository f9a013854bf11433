// Feeds arbitrary bytes to the readers of the video, screen-share, whiteboard and media
// records that arrive from the network; the first byte picks the record.
#include "IceFuzzSupport.h"
#include <Ice/Ice.h>

#include <ice/Control/Media.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>

#include <cstddef>
#include <cstdint>

namespace {
using icefuzz::readOne;
} // namespace

// Reads one record from the bytes after the first, in a stream readPicked sets up. Empty input
// returns before the lambda runs, and an Ice exception from a bad record ends the read quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return icefuzz::readPicked(data, size, [](Ice::InputStream& in, uint8_t pick) {
        // First byte 23 gives 23 % 10 = 3 and reads an ElementSeq.
        switch (pick % 10) {
        case 0:
            readOne<Conference::VideoDeviceList>(in);
            break;
        case 1:
            readOne<Conference::ScreenShareInfo>(in);
            break;
        case 2:
            readOne<Conference::MarkDataSeq>(in);
            break;
        case 3:
            readOne<Conference::ElementSeq>(in);
            break;
        case 4:
            readOne<Conference::ElementPosSeq>(in);
            break;
        case 5:
            readOne<Conference::PageDataSeq>(in);
            break;
        case 6:
            readOne<Conference::PageToDatas>(in);
            break;
        case 7:
            readOne<Conference::IndicatorDataSeq>(in);
            break;
        case 8:
            readOne<Conference::WhiteBoardDescribeSeq>(in);
            break;
        // Only remainder 9 gets here. A further record needs a larger modulus as well as its case,
        // or the case would never be reached.
        default:
            readOne<Conference::MediaInfo>(in);
            break;
        }
    });
}
