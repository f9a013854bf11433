// The sharer's cost: a generated 1280x720 30 fps clip played by the file decoder and sent
// by the film encoder at level 3 through the program's transport and the media relay to a
// second transport instance whose film decoder shows it, in CPU seconds per second of
// the clip (the viewer's decoder and transport threads taken off; both sides decode the
// whole clip and encode the same pictures, and both are divided by its length), beside a plain
// transcode of the same file streamed as `ffmpeg -re -i clip -c:v libx264 -f rtp
// rtp://...` streams it (libavcodec decoding, each decoded picture handed to x264 as it
// is, the same x264 preset, the very pictures of the clip the film encoder sent in the
// playback before, each at the crf it chose and a key frame where it sent one, read in
// real time, each picture sent by libavformat's RTP muxer over UDP to a receiver that
// stands for the far end, its thread taken off as the viewer's are), each --repeats times
// (at least 5), alternating. Checks that the pictures
// were sent, received and decoded at the encoder's size, that each transcode encoded as
// many and its receiver heard the end of each, and that each side's runs lie within 10 %
// of each other; prints beside the ratio where each side's CPU went (encoding, decoding,
// the rest); exits 1 when a check fails or the goal (at most 0.95 of the transcode's cost) is
// missed. The clip lasts 30 s unless --seconds says otherwise: over shorter playbacks the
// host's own swings from one stretch to the next outgrow the 10 %.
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
#include "support/RtpSink.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include "external/ferrylink/TransportTestSupport.h"
#include "platform/Allocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include <time.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// The sharer's CPU over the transcode's, at most; the runs of each side within this spread.
constexpr double kGoal = 0.95;
constexpr double kMostSpread = 0.10;

// What the film encoder chose for one picture it sent: which picture of the clip, its crf
// (it lowers the crf while the network keeps up) and whether it was a key frame.
struct SentChoice {
    int picture = 0;
    int crf = 28;
    bool key = false;
};

// The clip's frame number of a picture the file decoder handed out at play position
// clockMs: its brightness tells the number modulo 25, the newest such frame not after the
// clock the rest.
int pictureOf(const MediaFrame& frame, const AVFrame* decoded, int fps)
{
    const int w = int(frame.width), h = int(frame.height);
    if (w <= 8 || h <= 0 || (!decoded && frame.data.size() < w * h))
        return -1;
    const int luma = decoded ? decoded->data[0][(h / 2) * decoded->linesize[0] + w / 2]
                             : uint8_t(frame.data[(h / 2) * w + w / 2]);
    const int residue = mediatest::frameOfLuma(luma);
    const int newest = int(int64_t(frame.pts) * fps / 1000);
    return newest - ((newest - residue) % 25 + 25) % 25;
}

// The pictures the film encoder takes, told by their clip frame number.
class PictureTracker : public YUVFrameSource {
  public:
    PictureTracker(YUVFrameSource* source, int fps) : m_source(source), m_fps(fps) {}
    bool getYUVFrame(MediaFrame& out) override
    {
        if (!m_source->getYUVFrame(out))
            return false;
        m_last.store(pictureOf(out, nullptr, m_fps));
        return true;
    }
    bool getYUVPicture(MediaFrame& out, std::shared_ptr<const AVFrame>& decoded) override
    {
        if (!m_source->getYUVPicture(out, decoded))
            return false;
        m_last.store(pictureOf(out, decoded.get(), m_fps));
        return true;
    }
    int lastPicture() const { return m_last.load(); }

  private:
    YUVFrameSource* m_source;
    int m_fps;
    std::atomic<int> m_last{-1};
};

// Sends encoded pictures as libavformat's RTP muxer does for `-f rtp rtp://...`.
class RtpStream {
  public:
    RtpStream(int port, int width, int height, int fps) : m_fps(fps)
    {
        const std::string url = "rtp://127.0.0.1:" + std::to_string(port);
        if (avformat_alloc_output_context2(&m_out, nullptr, "rtp", url.c_str()) < 0 || !m_out)
            return;
        AVStream* st = avformat_new_stream(m_out, nullptr);
        if (!st)
            return;
        st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        st->codecpar->codec_id = AV_CODEC_ID_H264;
        st->codecpar->width = width;
        st->codecpar->height = height;
        st->time_base = AVRational{1, fps};
        if (avio_open(&m_out->pb, url.c_str(), AVIO_FLAG_WRITE) < 0)
            return;
        m_ok = avformat_write_header(m_out, nullptr) >= 0;
        m_packet = av_packet_alloc();
        m_ok = m_ok && m_packet;
    }
    ~RtpStream()
    {
        if (m_ok)
            av_write_trailer(m_out);
        av_packet_free(&m_packet);
        if (m_out) {
            avio_closep(&m_out->pb);
            avformat_free_context(m_out);
        }
    }
    bool ok() const { return m_ok; }
    // One encoded picture of the clip, Annex B as the encoder gives it.
    bool send(uint8_t* data, int size, int picture, bool key)
    {
        if (!m_ok)
            return false;
        AVStream* st = m_out->streams[0];
        m_packet->data = data;
        m_packet->size = size;
        // The muxer takes only rising times: a picture told wrong under load (its number
        // read from its brightness) still goes out, just after the one before.
        m_lastPts = std::max(av_rescale_q(picture, AVRational{1, m_fps}, st->time_base), m_lastPts + 1);
        m_packet->pts = m_packet->dts = m_lastPts;
        m_packet->flags = key ? AV_PKT_FLAG_KEY : 0;
        m_packet->stream_index = 0;
        const bool sent = av_write_frame(m_out, m_packet) >= 0;
        m_packet->data = nullptr;
        m_packet->size = 0;
        return sent;
    }

  private:
    int m_fps;
    AVFormatContext* m_out = nullptr;
    AVPacket* m_packet = nullptr;
    int64_t m_lastPts = -1;
    bool m_ok = false;
};

// Where one side's CPU went, in CPU seconds per second of the clip: x264 (the film
// encoder's thread on the sharer's side, the encode calls on the transcode's), decoding the
// file (the file decoder's thread; the decode calls) and the rest.
struct CpuSplit {
    double encoding = 0, decoding = 0, rest = 0;
};

// The calling thread's CPU seconds, to the nanosecond: the rusage figures move in clock
// ticks, too coarse for one call.
double threadCpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What x264 writes of its settings into a stream (its user data message "x264 - core ...
// options: ..."), empty when the stream has none.
std::string x264Settings(const std::vector<uint8_t>& stream)
{
    static const char kMark[] = "x264 - core";
    const auto begin = std::search(stream.begin(), stream.end(), kMark, kMark + sizeof kMark - 1);
    return std::string(begin, std::find(begin, stream.end(), uint8_t(0)));
}

// Decodes the whole clip, encodes the pictures the film encoder sent in its last playback,
// each at the crf and key choice it was sent with, and streams them to the sink; the
// sink's thread is taken off the figure. The encoded pictures are kept in bitstream, as
// the sharer's side keeps what it sent.
double transcodeCpuPerSecond(const QString& path, int fps, double seconds,
                             const std::vector<SentChoice>& choices, bench::RtpSink& sink, int* encoded,
                             int* heard, CpuSplit* split, std::vector<uint8_t>* bitstream)
{
    *encoded = 0;
    bitstream->clear();
    *heard = 0;
    double encoding = 0, decoding = 0;
    const int endsBefore = sink.pictureEnds();
    const double sinkBefore = bench::threadsCpuSeconds({sink.threadId()});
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
    int crf = choices.empty() ? 28 : choices.front().crf;
    // Opening, reconfiguring and closing x264 count as encoding, as on the film encoder's thread.
    double before = threadCpuNow();
    void* enc = openEncH264(1280, 720, 1, float(crf), 0, 16, 16000, "fast", "zerolatency", "high444");
    encoding += threadCpuNow() - before;
    std::vector<uint8_t> out(size_t(getPicSize(0, 1280, 720)) + 9);
    auto stream = std::make_unique<RtpStream>(sink.port(), 1280, 720, fps);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    size_t next = 0;
    // Encodes the choices up to the given picture with the decoded frame.
    auto encodeUpTo = [&](int picture, const AVFrame* f) {
        for (; next < choices.size() && choices[next].picture <= picture; ++next) {
            const SentChoice& choice = choices[next];
            // The decoded picture goes to x264 where it is, as ffmpeg hands it on.
            const double before = threadCpuNow();
            if (choice.crf != crf) {
                crf = choice.crf;
                reconfigEncH264(enc, 1280, 720, 1, float(crf), 0, 16, 16000, "fast", "zerolatency",
                                "high444");
            }
            int type = next == 0 || choice.key ? 1 : 3;
            const int size = encodeFrameH264(enc, f, &type, out.data() + 9, int(out.size()) - 9);
            encoding += threadCpuNow() - before;
            if (size > 0)
                bitstream->insert(bitstream->end(), out.data() + 9, out.data() + 9 + size);
            if (size > 0 && stream->send(out.data() + 9, size, choice.picture, type == 1))
                ++*encoded;
        }
    };
    // Read in real time, as `ffmpeg -re` streams a file: each packet no earlier than its
    // time in the clip. The sharer can only play in real time; work done in a burst,
    // with the caches warm, costs less than the same work spread over the clip's length.
    const auto playStart = std::chrono::steady_clock::now();
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi && pkt->dts != AV_NOPTS_VALUE && pkt->dts >= 0)
            std::this_thread::sleep_until(playStart + std::chrono::microseconds(av_rescale_q(
                                                          pkt->dts, st->time_base, AVRational{1, 1000000})));
        // Decoding counted apart from the encoding it hands pictures to.
        before = threadCpuNow();
        if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                decoding += threadCpuNow() - before;
                encodeUpTo(int(av_rescale_q(frame->pts, st->time_base, AVRational{1, fps})), frame);
                av_frame_unref(frame);
                before = threadCpuNow();
            }
        }
        decoding += threadCpuNow() - before;
        av_packet_unref(pkt);
    }
    const bool streamed = stream->ok();
    stream.reset();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    before = threadCpuNow();
    closeEncH264(enc);
    encoding += threadCpuNow() - before;
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    // Read together: the sink's thread is part of the process's figure.
    const double cpu = bench::processCpuSeconds() - start;
    const double sinkCpu = bench::threadsCpuSeconds({sink.threadId()}) - sinkBefore;
    // What is still on its way reaches the sink.
    waitUntil([&] { return sink.pictureEnds() - endsBefore >= *encoded; }, 2000);
    *heard = sink.pictureEnds() - endsBefore;
    *split =
        CpuSplit{encoding / seconds, decoding / seconds, (cpu - sinkCpu - encoding - decoding) / seconds};
    return streamed ? (cpu - sinkCpu) / seconds : -1;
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
    platform::keepFreedMemory(); // as the launcher does at the program's start
    double seconds = 30;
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
    // The viewer's transport thread, the one that its joining starts, is the viewer's
    // receiving work: taken off the sharer's figure with the viewer's decoder.
    const std::vector<int> enginesBefore = bench::namedThreadIds("flk-engine");
    const bool viewerJoined = flktest::join(viewerLink, relay.port(), 3501, 2, DLL::FLK_PROTO_UDP);
    std::vector<int> viewerThreads;
    for (int id : bench::namedThreadIds("flk-engine"))
        if (std::find(enginesBefore.begin(), enginesBefore.end(), id) == enginesBefore.end())
            viewerThreads.push_back(id);
    // The viewer and the relay stand for another member's computer and the operator's
    // server: on cores of their own when the machine has them, as they would be.
    bench::moveToPeerCpus(relay.pid(), true);
    for (int id : bench::namedThreadIds("FilmDecoder"))
        bench::moveToPeerCpus(id, false);
    for (int id : viewerThreads)
        bench::moveToPeerCpus(id, false);
    if (!viewerJoined || viewerThreads.size() != 1 ||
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
    // The bitstream the film encoder sent in the latest playback and in the one under way.
    std::vector<uint8_t> sentStream, streamOfRun;
    PictureTracker* pictures = nullptr;
    encOptions.port.send = [&](unsigned char* data, unsigned size, bool key) {
        const bool ok = transport.send(data, size, key);
        if (ok) {
            ++sent;
            FilmHeader header;
            if (header.read(data, size)) {
                choicesOfRun.push_back(SentChoice{pictures->lastPicture(), header.crf, key});
                streamOfRun.insert(streamOfRun.end(), data + FilmHeader::kBytes, data + size);
            }
        }
        return ok;
    };
    int encodedW = 0, encodedH = 0;
    std::vector<int> sentPerRun;
    std::vector<CpuSplit> ourSplits, theirSplits;
    std::vector<double> playedSpans;
    bool allClosed = true;
    // One playback of the clip; CPU seconds per playback second, the viewer's decoder off.
    auto share = [&]() -> double {
        const int sentBefore = sent;
        choicesOfRun.clear();
        streamOfRun.clear();
        const auto viewerCpuNow = [&] {
            return bench::namedThreadsCpuSeconds("FilmDecoder") + bench::threadsCpuSeconds(viewerThreads);
        };
        const double viewerBefore = viewerCpuNow();
        const double start = bench::processCpuSeconds();
        const double wallStart = bench::wallSeconds();
        double encoderCpu = 0, decoderCpu = 0;
        {
            KFileDecoders file(fileOptions);
            PictureTracker tracker(&file, spec.fps);
            pictures = &tracker;
            KMediaEncoderH264 encoder(&tracker, encOptions);
            // Read on the encoder's own thread once it has closed x264: its whole work, to
            // the nanosecond (a thread looked up by name was now and then not found).
            QObject::connect(
                &encoder, &KMediaEncoderH264::s_stopFinished, &encoder, [&] { encoderCpu = threadCpuNow(); },
                Qt::DirectConnection);
            encoder.start();
            // Waited for without polling: a thread of the bench waking on a clock would be
            // counted as the sharer's and would take the cores from its threads.
            std::mutex closedMutex;
            std::condition_variable closedChanged;
            bool closed = false;
            // Read on the decoder's own thread as it closes the file: its whole work.
            QObject::connect(
                &file, &KFileDecoders::s_mediaClosed, &file,
                [&] {
                    decoderCpu = threadCpuNow();
                    std::lock_guard<std::mutex> lock(closedMutex);
                    closed = true;
                    closedChanged.notify_all();
                },
                Qt::DirectConnection);
            file.initMediaFileInfo(clip);
            emit encoder.s_setQuality(MediaMgr::VDEF_UD, 16);
            emit encoder.s_SetNetOut(true);
            emit encoder.s_startEncode();
            {
                std::unique_lock<std::mutex> lock(closedMutex);
                allClosed = closedChanged.wait_for(lock, std::chrono::minutes(2), [&] { return closed; }) &&
                            allClosed;
            }
            emit encoder.s_stopEncode();
            encoder.wait();
            encodedW = encoder.encodedWidth();
            encodedH = encoder.encodedHeight();
            file.workerThread()->wait();
            pictures = nullptr;
        }
        playedSpans.push_back(bench::wallSeconds() - wallStart);
        const double viewerCpu = viewerCpuNow() - viewerBefore;
        sentPerRun.push_back(sent - sentBefore);
        // Per second of the clip, as the transcode's: a playback that took longer than the
        // clip (its opening, its end) does not make its work look cheaper.
        const double cpu = (bench::processCpuSeconds() - start - viewerCpu) / seconds;
        // The bench's own keeping, after the figure, as the transcode compares its stream after its own.
        choices = choicesOfRun;
        sentStream = streamOfRun;
        ourSplits.push_back(
            CpuSplit{encoderCpu / seconds, decoderCpu / seconds, cpu - (encoderCpu + decoderCpu) / seconds});
        return cpu;
    };
    // The transcode's far end, on the peer cores as the viewer is.
    bench::RtpSink sink;
    if (!sink.ok()) {
        std::fprintf(stderr, "media_bench: the transcode's receiver could not start\n");
        return 1;
    }
    bench::moveToPeerCpus(sink.threadId(), false);
    // How many pictures each transcode encoded of the playback's it repeated, how many of
    // them its receiver heard to their end, and whether it gave the very bitstream the
    // playback sent: then x264 did the same work on both sides (the same settings, pictures,
    // crf and key frames).
    struct Transcoded {
        int encoded, wanted, heard;
        bool sameStream;
    };
    std::vector<Transcoded> transcoded;
    std::string theirSettings;
    // Kept from run to run, as the sharer's side keeps its own, so that neither grows anew.
    std::vector<uint8_t> bitstream;
    const bench::Paired runs = bench::repeatPaired(repeats, share, [&] {
        int encoded = 0, heard = 0;
        CpuSplit split;
        const double cpu = transcodeCpuPerSecond(clip, spec.fps, spec.seconds, choices, sink, &encoded,
                                                 &heard, &split, &bitstream);
        theirSplits.push_back(split);
        transcoded.push_back(
            {encoded, int(choices.size()), heard, !bitstream.empty() && bitstream == sentStream});
        if (theirSettings.empty())
            theirSettings = x264Settings(bitstream);
        return cpu;
    });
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
    std::printf(
        "sharer (file decoder, film encoder, transport), without the viewer's decoder and transport: %s\n",
        bench::describe(ours, "cpu-s/s").c_str());
    std::printf("transcode alike, streamed over RTP, without its receiver: %s\n",
                bench::describe(theirs, "cpu-s/s").c_str());
    std::string inTurn;
    for (size_t i = 0; i < runs.ours.size() || i < runs.theirs.size(); ++i) {
        char pair[64];
        std::snprintf(pair, sizeof pair, "%s%.4f/%.4f", i ? ", " : "",
                      i < runs.ours.size() ? runs.ours[i] : 0.0,
                      i < runs.theirs.size() ? runs.theirs[i] : 0.0);
        inTurn += pair;
    }
    std::printf("runs in turn, sharer/transcode: %s\n", inTurn.c_str());
    // The same work on both sides (x264 with the same settings on the same pictures, the
    // same decoder on the same file) against what only one side does.
    auto medianOf = [](const std::vector<CpuSplit>& splits, double CpuSplit::*part) {
        std::vector<double> values;
        for (const CpuSplit& split : splits)
            values.push_back(split.*part);
        return bench::summarize(values).median;
    };
    std::printf("medians in cpu-s/s, sharer/transcode: encoding %.4f/%.4f (the film encoder's thread/x264), "
                "decoding %.4f/%.4f (the file decoder's thread/the decoder), the rest %.4f/%.4f\n",
                medianOf(ourSplits, &CpuSplit::encoding), medianOf(theirSplits, &CpuSplit::encoding),
                medianOf(ourSplits, &CpuSplit::decoding), medianOf(theirSplits, &CpuSplit::decoding),
                medianOf(ourSplits, &CpuSplit::rest), medianOf(theirSplits, &CpuSplit::rest));
    // Run by run, in the order they ran: whether a pair's ratio comes from the common work
    // (a stretch where the host ran one side's x264 slower) or from what only one side does.
    std::string splitsInTurn;
    for (size_t i = 0; i < ourSplits.size() && i < theirSplits.size(); ++i) {
        char pair[160];
        std::snprintf(pair, sizeof pair, "%s%.4f/%.4f %.4f/%.4f %.4f/%.4f", i ? ", " : "",
                      ourSplits[i].encoding, theirSplits[i].encoding, ourSplits[i].decoding,
                      theirSplits[i].decoding, ourSplits[i].rest, theirSplits[i].rest);
        splitsInTurn += pair;
    }
    std::printf("encoding, decoding and the rest run by run, sharer/transcode: %s\n", splitsInTurn.c_str());
    std::map<int, int> picturesAtCrf;
    int keys = 0;
    for (const SentChoice& c : choices) {
        ++picturesAtCrf[c.crf];
        keys += c.key ? 1 : 0;
    }
    std::string crfs;
    for (const auto& [crf, count] : picturesAtCrf)
        crfs += (crfs.empty() ? "" : ", ") + std::to_string(count) + " at crf " + std::to_string(crf);
    std::map<int, int> steps;
    for (size_t i = 1; i < choices.size(); ++i)
        ++steps[choices[i].picture - choices[i - 1].picture];
    std::string stepText;
    for (const auto& [step, count] : steps)
        stepText += (stepText.empty() ? "" : ", ") + std::to_string(count) + " by " + std::to_string(step);
    std::printf("the film encoder's choices in the last playback, which the transcode repeats: %s; %d key "
                "frames; the clip's pictures sent, steps between them: %s\n",
                crfs.c_str(), keys, stepText.c_str());
    const int sameStreams = int(std::count_if(transcoded.begin(), transcoded.end(),
                                              [](const Transcoded& t) { return t.sameStream; }));
    std::printf("the transcode's bitstream was byte for byte the one the film encoder sent in %d of %d runs "
                "(the last playback: %zu pictures, %d key frames, %zu bytes)\n",
                sameStreams, int(transcoded.size()), choices.size(), keys, sentStream.size());
    const std::string ourSettings = x264Settings(sentStream);
    if (ourSettings == theirSettings)
        std::printf("x264 on both sides: %s\n", ourSettings.c_str());
    else
        std::printf("x264 on the sharer's side: %s\nx264 in the transcode: %s\n", ourSettings.c_str(),
                    theirSettings.c_str());
    if (!playedSpans.empty())
        std::printf("playbacks took %.2f-%.2f s of wall time for the %.0f s clip\n",
                    *std::min_element(playedSpans.begin(), playedSpans.end()),
                    *std::max_element(playedSpans.begin(), playedSpans.end()), seconds);
    std::printf("pictures: %d sent, %d decoded by the viewer (last %dx%d)\n", sent.load(),
                viewerPictures.load(), viewerSize.load() / 10000, viewerSize.load() % 10000);

    bench::Verdict verdict;
    verdict.check(!runs.failed, "every transcode ran");
    verdict.check(allClosed, "every playback came to its end");
    for (const Transcoded& t : transcoded) {
        verdict.check(t.encoded == t.wanted && t.wanted > 0, "a transcode encoded " +
                                                                 std::to_string(t.encoded) + " of the " +
                                                                 std::to_string(t.wanted) + " pictures sent");
        verdict.check(t.heard >= t.encoded * 98 / 100, "a transcode's receiver heard " +
                                                           std::to_string(t.heard) + " of its " +
                                                           std::to_string(t.encoded) + " pictures");
    }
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
