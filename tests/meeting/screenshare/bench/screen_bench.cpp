// The screen codec's cost next to x264 on one desktop-like picture, and a grab of the real
// screen through the capture thread. Built with everything, run by hand, never by ctest:
//   build/ci/bin/screen_bench                 figures of a deterministic 1080p picture
//   build/ci/bin/screen_bench --grab out.png  grab the X screen, encode, decode, save
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <libavutil/pixfmt.h>

#include "external/tessel/Tessel.h"
#include "meeting/screenshare/CatchThread.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/codec/VEncode_imp.h"

namespace {
const int W = 1920, H = 1080;
const int kLine = 16; // text line height

struct Desktop {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(W) * H);
    // Text-window area: [tx0, tx1) x [ty0, ty1).
    int tx0 = 60, tx1 = 900, ty0 = 80, ty1 = 1000;

    void fill(int scrollLines)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t c = 0xFF2B5797 + uint32_t((y * 40) / H); // desktop gradient
                px[size_t(y) * W + x] = c;
            }
        // Text window: white page, black glyph-like strokes, one line every 16 rows.
        for (int y = ty0; y < ty1; ++y)
            for (int x = tx0; x < tx1; ++x) {
                int line = (y - ty0) / kLine + scrollLines, row = (y - ty0) % kLine;
                uint32_t seed = uint32_t(line) * 2654435761u ^ uint32_t((x - tx0) / 7) * 40503u;
                bool ink = row >= 3 && row < 13 && ((seed >> 7) % 3 == 0) && ((x + row) % 3 != 0);
                px[size_t(y) * W + x] = ink ? 0xFF101010 : 0xFFFFFFFF;
            }
        // Title bar.
        for (int y = ty0 - 24; y < ty0; ++y)
            for (int x = tx0; x < tx1; ++x)
                px[size_t(y) * W + x] = 0xFF3C3C3C;
        // Photo: smooth colour field with fine noise.
        uint32_t rnd = 12345;
        for (int y = 120; y < 720; ++y)
            for (int x = 1000; x < 1800; ++x) {
                rnd = rnd * 1103515245 + 12345;
                int n = int((rnd >> 16) & 15) - 8;
                int r = std::min(255, std::max(0, (x - 1000) * 255 / 800 + n));
                int g = std::min(255, std::max(0, (y - 120) * 255 / 600 + n));
                int b = std::min(255, std::max(0, 128 + int(60 * ((x + y) % 97) / 97) + n));
                px[size_t(y) * W + x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
            }
        // Task bar.
        for (int y = H - 40; y < H; ++y)
            for (int x = 0; x < W; ++x)
                px[size_t(y) * W + x] = 0xFF202020;
    }
};

double msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

int figures()
{
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    EncodeCfg cfg;
    cfg.analyzeCfg = steps;
    enc.InitEncode(cfg);
    enc.setImgQuality(16);
    VDecode_imp dec;
    Desktop d;
    d.fill(0);
    std::vector<uint32_t> work = d.px;
    RGBData src;
    enc.setSourceImage(src, reinterpret_cast<uint8_t*>(work.data()), W, H);
    FrameData fd;
    fd.sn = 1;
    fd.sharer = 1;
    fd.picture = &src;
    CBuffer key;
    auto t0 = std::chrono::steady_clock::now();
    enc.EncodeAFrame(key, fd);
    double keyMs = msSince(t0);
    dec.DecodeAFrame(key.data(), key.length());
    // Text must arrive equal to the masked source.
    int textMismatch = 0;
    for (int y = d.ty0; y < d.ty1; ++y)
        for (int x = d.tx0; x < d.tx1; ++x)
            if ((dec.image().view().row(y)[x] & 0xFFFFFF) != (work[size_t(y) * W + x] & 0xFFFFFF))
                ++textMismatch;

    Desktop scrolled;
    scrolled.fill(3);
    std::vector<uint32_t> work2 = scrolled.px;
    RGBData src2;
    enc.setSourceImage(src2, reinterpret_cast<uint8_t*>(work2.data()), W, H);
    fd.sn = 2;
    fd.picture = &src2;
    CBuffer next;
    auto t1 = std::chrono::steady_clock::now();
    enc.EncodeAFrame(next, fd);
    double scrollMs = msSince(t1);

    // Baseline from the same run: x264 I-frame of the same picture.
    initCoder();
    void* x264 = openEncH264(W, H, 1, 23.0f, 0, 8, 3600, "superfast", "zerolatency", "high");
    std::vector<uint8_t> yuv(size_t(getPicSize(AV_PIX_FMT_YUV420P, W, H)));
    std::vector<uint8_t> out(8 << 20);
    auto t2 = std::chrono::steady_clock::now();
    fmtCov(AV_PIX_FMT_BGRA, reinterpret_cast<const uint8_t*>(d.px.data()), AV_PIX_FMT_YUV420P, yuv.data(), W,
           H, false);
    int type = 1;
    int x264Bytes =
        x264 ? encodeH264(x264, AV_PIX_FMT_YUV420P, yuv.data(), W, H, &type, out.data(), int(out.size()))
             : -1;
    double x264Ms = msSince(t2);
    if (x264)
        closeEncH264(x264);

    double raw = double(W) * H * 4;
    printf("key frame: %u bytes, ratio to raw 32-bit %.1f:1, encode %.1f ms, text mismatches %d\n",
           key.length(), raw / key.length(), keyMs, textMismatch);
    printf("scrolled by three lines: %u bytes (%.1f KB), encode %.1f ms\n", next.length(),
           next.length() / 1024.0, scrollMs);
    printf("x264 I-frame (superfast, zerolatency): %d bytes, %.1f ms\n", x264Bytes, x264Ms);
    printf("ratio screen codec / x264: size %.2f, time %.2f\n", double(key.length()) / x264Bytes,
           keyMs / x264Ms);
    enc.reset();
    for (auto* s : steps)
        delete s;
    return 0;
}

int grab(const char* path)
{
    CatchThread thread;
    VDecode* dec = getScreenDecoder();
    dec->init();
    int frames = 0;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(&thread, &CatchThread::s_CatchRsp, &loop, [&](QByteArray bytes) {
        int rc =
            dec->DecodeAFrame(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()));
        printf("frame %d: %d bytes, decode result %d\n", frames + 1, int(bytes.size()), rc);
        if (++frames == 2)
            loop.quit();
    });
    QObject::connect(&thread, &CatchThread::s_CatchFailed, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, [&] {
        failed = true;
        loop.quit();
    });
    thread.start();
    emit thread.s_CatchCfg(1, VScreenShare::SSCFG());
    emit thread.s_Docatch(SCDoCatch{true, 1, true});
    emit thread.s_Docatch(SCDoCatch{true, 2, false});
    loop.exec();
    thread.stop();
    if (failed || frames < 2) {
        fprintf(stderr, "grab failed\n");
        return 1;
    }
    const RGBData& img = dec->image();
    QImage out(img.pixels.data(), img.width(), img.height(), img.stride, QImage::Format_RGB32);
    if (!out.save(QString::fromLocal8Bit(path), "PNG"))
        return 1;
    printf("saved %dx%d to %s, mouse at %d,%d\n", img.width(), img.height(), path, dec->mouseInfo().x,
           dec->mouseInfo().y);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && strcmp(argv[1], "--grab") == 0)
        return grab(argv[2]);
    return figures();
}
