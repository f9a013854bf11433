// Received camera packets: arbitrary bytes cut into packets (the first byte of each
// piece gives its length) into one stream decoder, as the transport delivers them.
#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoderH264.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (initCoder(), true);
    (void)once;
    // No settings files: every setting at its default.
    static CAppDataSaveFileI settings(QStringLiteral("/nonexistent-zt-fuzz"));
    KVideoDecoderH264 decoder(1, 0, &settings);
    if (!decoder.openCodec())
        return 0;
    size_t pos = 0;
    while (pos < size) {
        size_t n = data[pos] * 8u;
        ++pos;
        if (n > size - pos)
            n = size - pos;
        decoder.slot_recvData(QByteArray(reinterpret_cast<const char*>(data + pos), static_cast<int>(n)));
        pos += n;
    }
    VideoFrameData frame;
    decoder.takeDecodedFrame(frame);
    return 0;
}
