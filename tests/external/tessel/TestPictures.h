// Test pictures and a picture distance for the codec tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Tessel.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace pictest {

// A smooth BGRA picture with a few sharp edges, different for every `phase`, so coders
// see motion and detail at once.
inline std::vector<uint8_t> bgraPicture(int w, int h, int phase = 0)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
            int bx = (x + phase * w / 80) % w;
            px[0] = static_cast<uint8_t>(bx * 255 / w);
            px[1] = static_cast<uint8_t>(y * 255 / h);
            px[2] = static_cast<uint8_t>(((bx * 16 / w + y * 12 / h) & 1) ? 200 : 60);
            px[3] = 255;
        }
    return p;
}

// Peak signal-to-noise ratio over the first three bytes of each BGRA pixel.
inline double psnrBgra(const uint8_t* a, const uint8_t* b, int w, int h)
{
    double sum = 0;
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            double d = double(a[i * 4 + c]) - double(b[i * 4 + c]);
            sum += d * d;
        }
    double mse = sum / (n * 3.0);
    return mse <= 1e-9 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// A JPEG made by libavcodec's own encoder, as a camera's MJPG frame.
inline std::vector<uint8_t> jpegPicture(const std::vector<uint8_t>& bgra, int w, int h)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = w;
    c->height = h;
    c->pix_fmt = AV_PIX_FMT_YUVJ420P;
    c->time_base = AVRational{1, 30};
    c->qmin = c->qmax = 3;
    std::vector<uint8_t> out;
    if (avcodec_open2(c, codec, nullptr) == 0) {
        AVFrame* f = av_frame_alloc();
        f->format = AV_PIX_FMT_YUVJ420P;
        f->width = w;
        f->height = h;
        av_frame_get_buffer(f, 0);
        std::vector<uint8_t> j(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUVJ420P, w, h)));
        fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUVJ420P, j.data(), w, h, false);
        uint8_t* planes[4];
        int lines[4];
        av_image_fill_arrays(planes, lines, j.data(), AV_PIX_FMT_YUVJ420P, w, h, 1);
        av_image_copy(f->data, f->linesize, const_cast<const uint8_t**>(planes), lines, AV_PIX_FMT_YUVJ420P,
                      w, h);
        AVPacket* p = av_packet_alloc();
        if (avcodec_send_frame(c, f) == 0 && avcodec_receive_packet(c, p) == 0)
            out.assign(p->data, p->data + p->size);
        av_packet_free(&p);
        av_frame_free(&f);
    }
    avcodec_free_context(&c);
    return out;
}

} // namespace pictest
