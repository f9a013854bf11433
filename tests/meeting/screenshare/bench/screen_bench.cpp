// The screen codec's cost next to x264 on one desktop-like picture, and a grab of the real
// screen through the capture thread. Built with everything, run by hand or by
// scripts/bench-all.sh, never by ctest:
//   build/ci/bin/screen_bench [--repeats N]   figures of a deterministic 1080p picture
//   build/ci/bin/screen_bench --grab out.png  grab the X screen, encode, decode, save
// Goals: key frame no larger than x264's I-frame of the same picture, text lossless,
// encoded in 50 ms of CPU or less, the frame after scrolling three text lines 20 KB or
// less. Exit status 1 when a goal is missed or a decoded picture is wrong.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <libavutil/pixfmt.h>

#include "BenchDesktop.h"
#include "external/tessel/Tessel.h"
#include "meeting/screenshare/CatchThread.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/codec/VEncode_imp.h"
#include "platform/Allocator.h"
#include "support/BenchSupport.h"

namespace {
using bench::Desktop;
using bench::H;
using bench::W;

// One run of the screen codec over the key picture and the scrolled one: CPU seconds from
// the captured pixels (the colour-depth mask included) to the encoded frame, the frames'
// sizes, and what a fresh decoder draws from them against the sources.
struct CodecRun {
    double keyCpu = 0, scrollCpu = 0;
    unsigned keyBytes = 0, scrollBytes = 0;
    long textMismatches = 0; // text pixels of either frame that differ from the masked source
    double keyPsnr = 0, scrollPsnr = 0;
    bool decoded = false;
};

long textMismatches(const RGBData& picture, const std::vector<uint32_t>& masked, const Desktop& d)
{
    long mismatches = 0;
    for (int y = d.ty0; y < d.ty1; ++y)
        for (int x = d.tx0; x < d.tx1; ++x)
            if ((picture.view().row(y)[x] & 0xFFFFFF) != (masked[size_t(y) * W + x] & 0xFFFFFF))
                ++mismatches;
    return mismatches;
}

double psnrAgainst(const RGBData& picture, const Desktop& source)
{
    if (picture.width() != W || picture.height() != H)
        return 0;
    return bench::psnrRgb32(picture.pixels.data(), picture.stride,
                            reinterpret_cast<const unsigned char*>(source.px.data()), W * 4, W, H);
}

CodecRun runCodec(const Desktop& key, const Desktop& scrolled)
{
    CodecRun run;
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    EncodeCfg cfg;
    cfg.analyzeCfg = steps;
    enc.InitEncode(cfg);
    enc.setImgQuality(16);
    VDecode_imp dec;
    dec.init();

    std::vector<uint32_t> work = key.px;
    RGBData src;
    FrameData fd;
    fd.sn = 1;
    fd.sharer = 1;
    fd.picture = &src;
    CBuffer keyFrame;
    double t0 = bench::processCpuSeconds();
    enc.setSourceImage(src, reinterpret_cast<uint8_t*>(work.data()), W, H);
    enc.EncodeAFrame(keyFrame, fd);
    run.keyCpu = bench::processCpuSeconds() - t0;
    run.keyBytes = keyFrame.length();
    run.decoded = dec.DecodeAFrame(keyFrame.data(), keyFrame.length()) >= 0;
    run.textMismatches += textMismatches(dec.image(), work, key);
    run.keyPsnr = psnrAgainst(dec.image(), key);

    std::vector<uint32_t> work2 = scrolled.px;
    RGBData src2;
    fd.sn = 2;
    fd.picture = &src2;
    CBuffer next;
    t0 = bench::processCpuSeconds();
    enc.setSourceImage(src2, reinterpret_cast<uint8_t*>(work2.data()), W, H);
    enc.EncodeAFrame(next, fd);
    run.scrollCpu = bench::processCpuSeconds() - t0;
    run.scrollBytes = next.length();
    run.decoded = dec.DecodeAFrame(next.data(), next.length()) >= 0 && run.decoded;
    run.textMismatches += textMismatches(dec.image(), work2, scrolled);
    run.scrollPsnr = psnrAgainst(dec.image(), scrolled);

    enc.reset();
    for (auto* s : steps)
        delete s;
    return run;
}

// x264's I-frame of the same picture from the same BGRA pixels (the conversion to YUV
// included), one thread, in a fresh encoder as a key frame is made; -1 when it failed.
double x264KeyCpu(const Desktop& key, int* bytes)
{
    void* x264 = openEncH264(W, H, 1, 23.0f, 0, 8, 3600, "superfast", "zerolatency", "high");
    if (!x264)
        return -1;
    std::vector<uint8_t> yuv(size_t(getPicSize(AV_PIX_FMT_YUV420P, W, H)));
    std::vector<uint8_t> out(8 << 20);
    const double t0 = bench::processCpuSeconds();
    fmtCov(AV_PIX_FMT_BGRA, reinterpret_cast<const uint8_t*>(key.px.data()), AV_PIX_FMT_YUV420P, yuv.data(),
           W, H, false);
    int type = 1;
    *bytes = encodeH264(x264, AV_PIX_FMT_YUV420P, yuv.data(), W, H, &type, out.data(), int(out.size()));
    const double cpu = bench::processCpuSeconds() - t0;
    closeEncH264(x264);
    return *bytes > 0 ? cpu : -1;
}

int figures(int repeats)
{
    Desktop key, scrolled;
    key.fill(0);
    scrolled.fill(3);
    initCoder();

    std::vector<CodecRun> runs;
    int x264Bytes = 0;
    // One run of each side first, not counted: the first touch of their buffers is a
    // cost neither pays per frame.
    runCodec(key, scrolled);
    x264KeyCpu(key, &x264Bytes);
    const bench::Paired cpu = bench::repeatPaired(
        repeats,
        [&] {
            runs.push_back(runCodec(key, scrolled));
            return runs.back().keyCpu;
        },
        [&] { return x264KeyCpu(key, &x264Bytes); });
    std::vector<double> scrollCpu;
    for (const CodecRun& r : runs)
        scrollCpu.push_back(r.scrollCpu);
    const bench::Stats ours = bench::summarize(cpu.ours), theirs = bench::summarize(cpu.theirs),
                       scroll = bench::summarize(scrollCpu);
    const CodecRun& first = runs.front();
    const double raw = double(W) * H * 4;
    const double compression = first.keyBytes ? raw / first.keyBytes : 0;

    printf("screen codec, %dx%d desktop-like picture, CPU of this process, %d runs each (after one not "
           "counted):\n",
           W, H, repeats);
    printf("  key frame: %u bytes, ratio to raw 32-bit %.1f:1, encode %s\n", first.keyBytes, compression,
           bench::describe(ours, "ms", 1000).c_str());
    printf("  scrolled by three lines: %u bytes (%.1f KB), encode %s\n", first.scrollBytes,
           first.scrollBytes / 1024.0, bench::describe(scroll, "ms", 1000).c_str());
    printf("  decoded: key frame PSNR %.1f dB, scrolled frame PSNR %.1f dB, text pixels differing %ld\n",
           first.keyPsnr, first.scrollPsnr, first.textMismatches);
    printf("x264 I-frame (superfast, zerolatency, one thread, BGRA conversion included): %d bytes, %s\n",
           x264Bytes, bench::describe(theirs, "ms", 1000).c_str());
    printf("ratio screen codec / x264: size %.2f, CPU %.2f\n",
           x264Bytes > 0 ? double(first.keyBytes) / x264Bytes : 0,
           theirs.median > 0 ? ours.median / theirs.median : 0);

    bench::Verdict verdict;
    verdict.check(!cpu.failed, "x264 encoded every run");
    bool sameEveryRun = true;
    for (const CodecRun& r : runs) {
        verdict.check(r.decoded, "the decoder took both frames");
        sameEveryRun = sameEveryRun && r.keyBytes == first.keyBytes && r.scrollBytes == first.scrollBytes;
    }
    verdict.check(sameEveryRun, "every run encoded the same bytes");
    verdict.check(first.textMismatches == 0, "text arrives equal to the masked source");
    // The 16-bit colour depth and the photo's JPEG cost about 34 dB on this picture; a lost,
    // misplaced or miscoloured region costs far more.
    verdict.check(first.keyPsnr >= 30 && first.scrollPsnr >= 30,
                  "decoded pictures within 30 dB of the sources");
    const std::string x264Figure = bench::figure(1000 * theirs.median, "ms/frame(x264)");
    // The key frame's size against x264's I-frame of the same picture: ours keeps text
    // lossless and must still be no larger.
    verdict.line("screen_bench.key_size", bench::figure(x264Bytes / 1024.0, "KB(x264)"),
                 x264Bytes > 0 ? double(first.keyBytes) / x264Bytes : -1.0, bench::Goal::atMost(1.0));
    verdict.figureLine("screen_bench.key_encode", x264Figure, 1000 * ours.median, "ms",
                       bench::Goal::atMost(50));
    verdict.figureLine("screen_bench.scroll_size", "-", first.scrollBytes / 1024.0, "KB",
                       bench::Goal::atMost(20));
    return verdict.exitCode();
}

int grab(const char* path)
{
    CatchThread thread;
    VDecode* dec = getScreenDecoder();
    dec->init();
    int frames = 0;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(&thread, &CatchThread::s_CatchRsp, &loop, [&](EncodedScreenFrame frame) {
        const QByteArray& bytes = frame.bytes;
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
    platform::keepFreedMemory(); // as the launcher does at the program's start
    QCoreApplication app(argc, argv);
    if (argc >= 3 && strcmp(argv[1], "--grab") == 0)
        return grab(argv[2]);
    int repeats = bench::kRepeats;
    if (argc >= 3 && strcmp(argv[1], "--repeats") == 0)
        repeats = std::max(bench::kRepeats, atoi(argv[2]));
    return figures(repeats);
}
