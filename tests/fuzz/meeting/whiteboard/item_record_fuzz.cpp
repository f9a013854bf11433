// The board clipboard's bytes ("wbmimedata"): a sequence of entries, each holding an item
// paint record with a picture's pixels. Input: the sequence's bytes. Every entry of an
// accepted sequence is read as an item record; what is accepted writes and reads back.
#include "meeting/whiteboard/WbPaintRecords.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    WbMimeDataPaintInfoSeq seq;
    if (!readMimeDataSeq(bytes, seq))
        return 0;
    for (const WbMimeDataPaintInfo& entry : seq) {
        WbItemPaintInfo item;
        if (!readItemPaintInfo(entry.paintInfo, item))
            continue;
        if (item.picture.width() > kWbMaxPictureSide || item.picture.height() > kWbMaxPictureSide)
            std::abort();
        // Compared as written bytes: coordinates may be NaN, which equals nothing.
        WbItemPaintInfo back;
        const auto written = writeItemPaintInfo(item);
        if (!readItemPaintInfo(written, back) || writeItemPaintInfo(back) != written)
            std::abort();
    }
    WbMimeDataPaintInfoSeq again;
    if (!readMimeDataSeq(writeMimeDataSeq(seq), again) || again.size() != seq.size())
        std::abort();
    return 0;
}
