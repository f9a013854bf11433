// Received film: arbitrary bytes cut into packets (the first byte of each piece gives its
// length, the second its sender) into the film receiver and decoder, as the transport
// delivers them.
#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KMediaDecoderH264.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (initCoder(), true);
    (void)once;
    // No settings files: every setting at its default.
    static CAppDataSaveFileI settings(QStringLiteral("/nonexistent-zt-fuzz"));
    KMediaDecoderH264 decoder(&settings);
    decoder.setSharer(2);
    if (!decoder.openCodec())
        return 0;
    KFLKMediaCallbackImpl receiver(false);
    QObject::connect(&receiver, &KFLKMediaCallbackImpl::s_recvData, &receiver,
                     [&decoder](short termId, QByteArray packet) { decoder.slot_recvData(termId, packet); });
    size_t pos = 0;
    while (pos + 2 <= size) {
        size_t n = data[pos] * 8u;
        const unsigned short sender = data[pos + 1] & 3;
        pos += 2;
        if (n > size - pos)
            n = size - pos;
        receiver.OnRecvData(sender, data + pos, static_cast<unsigned>(n));
        pos += n;
    }
    MediaFrame frame;
    decoder.takeFrame(frame);
    return 0;
}
