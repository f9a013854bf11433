// The sharer's cost: a generated 1280x720 30 fps clip played by the file decoder and sent
// by the film encoder at level 3 through the program's transport and the media relay to a
// second transport instance whose film decoder shows it, in CPU seconds per second of
// playback (the viewer's decoder thread taken off), beside a plain transcode of the same
// file (libavcodec decoding, the same x264 preset, 16 pictures a second, each at the crf the
// film encoder chose for its picture of the same place, a key frame where it sent one), each
// --repeats times (at least 5), alternating. Checks that the pictures were sent, received
// and decoded at the encoder's size, and that each side's runs lie within 10 % of each
// other; exits 1 when a check fails or the goal (at most the transcode's cost) is missed.
// Built with everything, run by hand or by scripts/bench-all.sh.
//   media_bench [--seconds S] [--repeats N]
#include "../ClipWriter.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/media/FilmPacket.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KFileDecoders.h"
#include "meeting/media/KMediaDecoderH264.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "support/BenchSupport.h"
#include "support/FacadeTerminal.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include "external/ferrylink/TransportTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <map>
#include <thread>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// The sharer's CPU over the transcode's, at most; the runs of each side within this spread.
constexpr double kGoal = 1.0;
constexpr double kMostSpread = 0.10;

// What the film encoder chose for one picture it sent: its crf (it lowers the crf while the
// network keeps up) and whether it was a key frame.
struct SentChoice {
    int crf = 28;
    bool key = false;
};

// Decodes the whole clip and encodes 16 pictures a second of it like the film encoder: 16
// ticks a second, each encoding the newest picture due; the n-th picture at the crf and key
// choice of the film encoder's n-th (the last one's beyond them).
double transcodeCpuPerSecond(const QString& path, double seconds, const std::vector<SentChoice>& choices)
{
    const double start = bench::processCpuSeconds();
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
    const SentChoice first = choices.empty() ? SentChoice() : choices.front();
    int crf = first.crf;
    void* enc = openEncH264(1280, 720, 1, float(crf), 0, 16, 16000, "fast", "zerolatency", "high444");
    std::vector<uint8_t> yuv(size_t(getPicSize(0, 1280, 720)));
    std::vector<uint8_t> out(yuv.size() + 9);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* newest = av_frame_alloc();
    // The ticks before a picture's time encode the one before it.
    int64_t tick = 0;
    auto encodeTicksBefore = [&](int64_t ms) {
        for (; newest->data[0] && tick * 1000 / 16 < ms; ++tick) {
            const SentChoice choice =
                choices.empty() ? SentChoice() : choices[std::min(size_t(tick), choices.size() - 1)];
            if (choice.crf != crf) {
                crf = choice.crf;
                reconfigEncH264(enc, 1280, 720, 1, float(crf), 0, 16, 16000, "fast", "zerolatency",
                                "high444");
            }
            int type = tick == 0 || choice.key ? 1 : 3;
            getDat(newest, 0, yuv.data(), 1280, 720);
            encodeH264(enc, 0, yuv.data(), 1280, 720, &type, out.data() + 9, int(yuv.size()));
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                encodeTicksBefore(av_rescale_q(frame->pts, st->time_base, AVRational{1, 1000}));
                av_frame_unref(newest);
                av_frame_move_ref(newest, frame);
            }
        }
        av_packet_unref(pkt);
    }
    encodeTicksBefore(int64_t(seconds * 1000));
    av_frame_free(&newest);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    closeEncH264(enc);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return (bench::processCpuSeconds() - start) / seconds;
}

DLL::VideoStreamParam filmStream(int ioMode)
{
    DLL::VideoStreamParam p;
    p.contentType = DLL::FLK_VIDEO_FILM;
    p.srcTermID = 1;
    p.ioMode = ioMode;
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 8;
    int repeats = bench::kRepeats;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--seconds") {
            seconds = std::atof(value);
            ++i;
        } else if (a == "--repeats") {
            repeats = std::atoi(value);
            ++i;
        } else {
            std::fprintf(stderr, "usage: media_bench [--seconds S] [--repeats N]\n");
            return 2;
        }
    }
    if (seconds < 2 || repeats < bench::kRepeats) {
        std::fprintf(stderr, "media_bench: --seconds at least 2, --repeats at least %d\n", bench::kRepeats);
        return 2;
    }
    QCoreApplication app(argc, argv);
    TempProgramDir dir;
    initCoder();
    CAppDataSaveFileI settings(dir.path());
    mediatest::ClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.fps = 30;
    spec.seconds = seconds;
    spec.tonesHz.clear(); // the wall clock paces a clip without sound; no voice engine needed
    const QString clip = dir.file("bench.mp4");
    if (!mediatest::ClipWriter::write(clip, spec)) {
        std::fprintf(stderr, "could not write the clip\n");
        return 1;
    }

    flktest::RelayProcess relay;
    if (!relay.ok())
        return 1;
    // The viewer: its own transport instance, the film receiver and decoder.
    KMediaDecoderH264 viewer(&settings);
    viewer.setSharer(1);
    std::atomic<int> viewerPictures{0}, viewerSize{0};
    QObject::connect(
        &viewer, &KMediaDecoderH264::s_decoded, &viewer,
        [&](short) {
            MediaFrame f;
            if (viewer.takeFrame(f)) {
                ++viewerPictures;
                viewerSize.store(int(f.width * 10000 + f.height));
            }
        },
        Qt::DirectConnection);
    viewer.start();
    KFLKMediaCallbackImpl viewerReceiver(false);
    viewer.listenTo(&viewerReceiver);
    DLL::FLKInstance viewerLink;
    viewerLink.SetFilmCallback(&viewerReceiver);
    if (!flktest::join(viewerLink, relay.port(), 3501, 2, DLL::FLK_PROTO_UDP) ||
        !zttest::startFacadeTerminal(relay.port(), 3501, "bench") ||
        DLL::FLKGetStreamService()->VideoAllocRaw(filmStream(DLL::FLK_IO_SEND), true) <= 0 ||
        viewerLink.GetStreamService()->VideoAllocRaw(filmStream(DLL::FLK_IO_RECV), false) <= 0 ||
        !waitUntil([&] { return relay.command("STREAMS 3501 2") == "OK 1"; })) {
        std::fprintf(stderr, "media_bench: the terminals could not join through the relay\n");
        return 1;
    }

    std::atomic<int> sent{0};
    FileDecoderOptions fileOptions;
    fileOptions.attachAudio = [](MediaStream*) {};
    fileOptions.settings = &settings;
    MediaEncoderOptions encOptions;
    encOptions.settings = &settings;
    encOptions.ownTermId = 1;
    encOptions.processorCount = int(std::thread::hardware_concurrency());
    const FilmSendPort transport = FilmSendPort::transport();
    // The choices of the latest playback, which the transcode after it repeats.
    std::vector<SentChoice> choices, choicesOfRun;
    encOptions.port.send = [&](unsigned char* data, unsigned size, bool key) {
        const bool ok = transport.send(data, size, key);
        if (ok) {
            ++sent;
            FilmHeader header;
            if (header.read(data, size))
                choicesOfRun.push_back(SentChoice{header.crf, key});
        }
        return ok;
    };
    int encodedW = 0, encodedH = 0;
    std::vector<int> sentPerRun;
    bool allClosed = true;
    // One playback of the clip; CPU seconds per playback second, the viewer's decoder off.
    auto share = [&]() -> double {
        const int sentBefore = sent;
        choicesOfRun.clear();
        const double viewerBefore = bench::namedThreadsCpuSeconds("FilmDecoder");
        const double start = bench::processCpuSeconds();
        const double wallStart = bench::wallSeconds();
        {
            KFileDecoders file(fileOptions);
            KMediaEncoderH264 encoder(&file, encOptions);
            encoder.start();
            std::atomic<bool> closed{false};
            QObject::connect(
                &file, &KFileDecoders::s_mediaClosed, &file, [&] { closed.store(true); },
                Qt::DirectConnection);
            file.initMediaFileInfo(clip);
            emit encoder.s_setQuality(MediaMgr::VDEF_UD, 16);
            emit encoder.s_SetNetOut(true);
            emit encoder.s_startEncode();
            allClosed = waitUntil([&] { return closed.load(); }, 120000, 50) && allClosed;
            emit encoder.s_stopEncode();
            encoder.wait();
            encodedW = encoder.encodedWidth();
            encodedH = encoder.encodedHeight();
            file.workerThread()->wait();
        }
        const double played = bench::wallSeconds() - wallStart;
        const double viewerCpu = bench::namedThreadsCpuSeconds("FilmDecoder") - viewerBefore;
        sentPerRun.push_back(sent - sentBefore);
        choices = choicesOfRun;
        return (bench::processCpuSeconds() - start - viewerCpu) / played;
    };
    const bench::Paired runs = bench::repeatPaired(
        repeats, share, [&] { return transcodeCpuPerSecond(clip, spec.seconds, choices); });
    // What is still on its way reaches the viewer.
    waitUntil([&] { return viewerPictures.load() >= sent.load(); }, 5000);
    viewerLink.SetFilmCallback(nullptr);
    viewer.quitAndWait();
    viewerLink.Clean();
    ::FLKClean();

    const bench::Stats ours = bench::summarize(runs.ours);
    const bench::Stats theirs = bench::summarize(runs.theirs);
    std::printf(
        "media_bench: %.0f s clip of 1280x720 at 30 fps, sent at %dx%d and 16 fps; %d runs each side\n",
        seconds, encodedW, encodedH, repeats);
    std::printf("sharer (file decoder, film encoder, transport), without the viewer's decoder: %s\n",
                bench::describe(ours, "cpu-s/s").c_str());
    std::printf("transcode alike: %s\n", bench::describe(theirs, "cpu-s/s").c_str());
    std::map<int, int> picturesAtCrf;
    int keys = 0;
    for (const SentChoice& c : choices) {
        ++picturesAtCrf[c.crf];
        keys += c.key ? 1 : 0;
    }
    std::string crfs;
    for (const auto& [crf, count] : picturesAtCrf)
        crfs += (crfs.empty() ? "" : ", ") + std::to_string(count) + " at crf " + std::to_string(crf);
    std::printf(
        "the film encoder's choices in the last playback, which the transcode repeats: %s; %d key frames\n",
        crfs.c_str(), keys);
    std::printf("pictures: %d sent, %d decoded by the viewer (last %dx%d)\n", sent.load(),
                viewerPictures.load(), viewerSize.load() / 10000, viewerSize.load() % 10000);

    bench::Verdict verdict;
    verdict.check(!runs.failed, "every transcode ran");
    verdict.check(allClosed, "every playback came to its end");
    const int expectedPerRun = int(seconds * 16);
    for (size_t i = 0; i < sentPerRun.size(); ++i)
        verdict.check(sentPerRun[i] >= expectedPerRun * 9 / 10,
                      "run " + std::to_string(i + 1) + " sent " + std::to_string(sentPerRun[i]) + " of " +
                          std::to_string(expectedPerRun) + " pictures");
    verdict.check(viewerPictures.load() >= sent.load() * 98 / 100,
                  "the viewer decoded " + std::to_string(viewerPictures.load()) + " of " +
                      std::to_string(sent.load()) + " pictures sent");
    verdict.check(viewerSize.load() == encodedW * 10000 + encodedH,
                  "the viewer's pictures are of the sent size");
    // A figure that moves by more than a tenth from run to run says more about the machine
    // than about the sharer.
    verdict.check(ours.spread() <= kMostSpread && theirs.spread() <= kMostSpread,
                  "both sides within 10 % from run to run");
    verdict.line("media", bench::figure(theirs.median, "cpu-s/s"),
                 theirs.median > 0 ? ours.median / theirs.median : 0, bench::Goal::atMost(kGoal));
    return verdict.exitCode();
}
