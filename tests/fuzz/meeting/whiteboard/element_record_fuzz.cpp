// An element's paint record arrives from every other member of a meeting. Input: the
// paintInfo bytes. A record the reader accepts must write and read back the same.
#include "meeting/whiteboard/WbPaintRecords.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzGuiApplication();
    const Ice::ByteSeq bytes(data, data + size);
    WbElementPaintInfo info;
    if (!readElementPaintInfo(bytes, info))
        return 0;
    Ice::ByteSeq again;
    writeElementPaintInfo(info, again);
    // Compared as written bytes: coordinates may be NaN, which equals nothing.
    WbElementPaintInfo back;
    if (!readElementPaintInfo(again, back) || back.kind != info.kind)
        std::abort();
    Ice::ByteSeq third;
    writeElementPaintInfo(back, third);
    if (third != again)
        std::abort();
    return 0;
}
