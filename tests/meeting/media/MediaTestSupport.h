// Film pictures and packets for the media tests.
#pragma once

#include "Tessel.h"
#include "external/tessel/TestPictures.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/FilmPacket.h"

#include <QByteArray>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace mediatest {

// H.264 frames of a moving picture; frame i is a key frame when listed in keyAt.
inline std::vector<QByteArray> h264Frames(int count, const std::vector<int>& keyAt, int w = 160, int h = 96)
{
    std::vector<QByteArray> out;
    void* enc = openEncH264(w, h, 1, 26, 0, 15, 16000, "superfast", "zerolatency", "high444");
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bgra = pictest::bgraPicture(w, h, i);
        std::vector<uint8_t> buf(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, w, h)) + 4096);
        int type = 3;
        for (int k : keyAt)
            if (k == i)
                type = 1;
        const int n = enc ? encodeH264(enc, AV_PIX_FMT_BGRA, bgra.data(), w, h, &type, buf.data(),
                                       static_cast<int>(buf.size()))
                          : 0;
        out.emplace_back(reinterpret_cast<const char*>(buf.data()), n > 0 ? n : 0);
    }
    if (enc)
        closeEncH264(enc);
    return out;
}

inline QByteArray filmPacket(uint16_t sn, bool key, const QByteArray& h264, int crf = 28)
{
    FilmHeader h;
    h.sn = sn;
    h.key = key;
    h.crf = crf;
    QByteArray p(FilmHeader::kBytes, '\0');
    h.write(reinterpret_cast<uint8_t*>(p.data()));
    return p + h264;
}

// A YUV 4:2:0 picture of the given size as the file decoder hands it out.
inline MediaFrame yuvFrame(int w, int h, int phase = 0)
{
    std::vector<uint8_t> bgra = pictest::bgraPicture(w, h, phase);
    MediaFrame f;
    f.format = AV_PIX_FMT_YUV420P;
    f.width = uint32_t(w);
    f.height = uint32_t(h);
    f.data = QByteArray(getPicSize(AV_PIX_FMT_YUV420P, w, h), '\0');
    fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUV420P, reinterpret_cast<uint8_t*>(f.data.data()), w, h,
           false);
    return f;
}

} // namespace mediatest
