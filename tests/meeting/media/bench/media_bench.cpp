// The sharer's cost: a generated 1280x720 30 fps clip played by the file decoder and sent
// by the film encoder at level 3 through the program's transport and the media relay,
// in CPU seconds per second of playback, beside a plain transcode of the same file
// (libavcodec decoding, the same x264 preset and crf, 16 pictures a second) measured in
// the same run. Prints both and their ratio. Built with everything, run by hand.
#include "../ClipWriter.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/media/KFileDecoders.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "support/FacadeTerminal.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include "external/ferrylink/TransportTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Decodes the whole clip and encodes 16 pictures a second of it like the film encoder.
double transcodeCpuPerSecond(const QString& path, double seconds)
{
    const double start = cpuSeconds();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(fmt, nullptr);
    const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* st = fmt->streams[vi];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, st->codecpar);
    avcodec_open2(dec, codec, nullptr);
    void* enc = openEncH264(1280, 720, 1, 28, 0, 16, 16000, "fast", "zerolatency", "high444");
    std::vector<uint8_t> yuv(size_t(getPicSize(0, 1280, 720)));
    std::vector<uint8_t> out(yuv.size() + 9);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t nextMs = 0;
    int type = 1;
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                const int64_t ms = av_rescale_q(frame->pts, st->time_base, AVRational{1, 1000});
                if (ms >= nextMs) {
                    nextMs += 1000 / 16;
                    getDat(frame, 0, yuv.data(), 1280, 720);
                    encodeH264(enc, 0, yuv.data(), 1280, 720, &type, out.data() + 9, int(yuv.size()));
                    type = 3;
                }
                av_frame_unref(frame);
            }
        }
        av_packet_unref(pkt);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    closeEncH264(enc);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return (cpuSeconds() - start) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempProgramDir dir;
    initCoder();
    CAppDataSaveFileI settings(dir.path());
    mediatest::ClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.fps = 30;
    spec.seconds = 20;
    spec.tonesHz.clear(); // the wall clock paces a clip without sound; no voice engine needed
    const QString clip = dir.file("bench.mp4");
    if (!mediatest::ClipWriter::write(clip, spec)) {
        std::fprintf(stderr, "could not write the clip\n");
        return 1;
    }

    flktest::RelayProcess relay;
    if (!relay.ok())
        return 1;
    if (!zttest::startFacadeTerminal(relay.port(), 3501, "bench")) {
        std::fprintf(stderr, "media_bench: the sender could not join through the relay\n");
        return 1;
    }
    DLL::VideoStreamParam film;
    film.contentType = DLL::FLK_VIDEO_FILM;
    film.srcTermID = 1;
    film.ioMode = DLL::FLK_IO_SEND;
    DLL::FLKGetStreamService()->VideoAllocRaw(film, true);

    FileDecoderOptions fileOptions;
    fileOptions.attachAudio = [](MediaStream*) {};
    fileOptions.settings = &settings;
    MediaEncoderOptions encOptions;
    encOptions.settings = &settings;
    encOptions.processorCount = int(std::thread::hardware_concurrency());
    const double start = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    {
        KFileDecoders file(fileOptions);
        KMediaEncoderH264 encoder(&file, encOptions);
        encoder.start();
        std::atomic<bool> closed{false};
        QObject::connect(
            &file, &KFileDecoders::s_mediaClosed, &file, [&] { closed.store(true); }, Qt::DirectConnection);
        file.initMediaFileInfo(clip);
        emit encoder.s_setQuality(MediaMgr::VDEF_UD, 16);
        emit encoder.s_SetNetOut(true);
        emit encoder.s_startEncode();
        waitUntil([&] { return closed.load(); }, 120000, 50);
        emit encoder.s_stopEncode();
        encoder.wait();
        file.workerThread()->wait();
    }
    const double played = wall.elapsed() / 1000.0;
    const double pipeline = (cpuSeconds() - start) / played;
    ::FLKClean();
    const double baseline = transcodeCpuPerSecond(clip, spec.seconds);
    std::printf("sharer: %.3f CPU s per playback s (%.1f s played)\n", pipeline, played);
    std::printf("transcode alike: %.3f CPU s per content s\n", baseline);
    std::printf("ratio: %.2f (goal at most 1.3)\n", baseline > 0 ? pipeline / baseline : 0.0);
    return 0;
}
