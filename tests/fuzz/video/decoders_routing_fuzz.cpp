// Received camera packets of several senders, as the transport delivers them, into the
// routing that makes one decoder thread per sender and camera number. Each piece of the
// input starts with its sender (one byte, of which 0 to 3 are members) and its length.
#include "Tessel.h"
#include "fuzz/FuzzQtApp.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoders.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    static bool once = (initCoder(), true);
    (void)once;
    static CAppDataSaveFileI settings(QStringLiteral("/nonexistent-zt-fuzz"));
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    env.settings = &settings;
    KVideoDecoders decoders(env);
    for (short member = 0; member < 4; ++member)
        decoders.setSender(member, QStringLiteral("m"));
    size_t pos = 0;
    while (pos + 2 <= size) {
        const unsigned short sender = data[pos];
        size_t n = data[pos + 1] * 8u;
        pos += 2;
        if (n > size - pos)
            n = size - pos;
        decoders.OnRecvData(sender, data + pos, static_cast<unsigned>(n));
        pos += n;
    }
    QCoreApplication::processEvents();
    VideoFrameData frame;
    for (short member = 0; member < 4; ++member)
        for (qint8 camId = 0; camId < 8; ++camId)
            decoders.getVideoFrame(member, camId, frame);
    decoders.DeleteAllDecoder();
    return 0;
}
