// libFuzzer harness of the receiver's held frames: frames that arrive before reception
// starts are read back by their headers to find where the replay begins. The input is a
// run of records: sharer (1 byte), length (2 bytes, little-endian), frame bytes.
#include "meeting/screenshare/ScreenShareMsCallBack.h"

#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScreenShareMsCallBack::Held held;
    size_t at = 0;
    while (at + 3 <= size && held.size() < 200) {
        const short sharer = short(data[at] & 3);
        size_t length = size_t(data[at + 1] | data[at + 2] << 8);
        at += 3;
        if (length > size - at)
            length = size - at;
        held.append(qMakePair(QByteArray(reinterpret_cast<const char*>(data + at), int(length)), sharer));
        at += length;
    }
    for (short sharer = 0; sharer < 4; ++sharer) {
        uint32_t firstSN = 0;
        const QList<QByteArray> replay = ScreenShareMsCallBack::replayFrom(held, sharer, firstSN);
        if (replay.size() > held.size())
            __builtin_trap();
    }
    return 0;
}
