// Cost of receiving camera video: N streams of 640x360 H.264 (15 fps) through the
// receiving side as the program runs it (routing under the table lock, one decoder
// thread per stream, BGRA pictures fetched and held as the windows do), beside ffmpeg
// decoding the same streams into BGRA pictures (one decoding thread each, every stream
// read in real time with -re), alternating, each run --repeats times. Both sides take
// the pictures in real time, as a meeting brings them. Prints the CPU seconds per second
// of video of each (median and spread) and their ratio. Each side is counted less its
// start-up, taken alike: the same work on the first picture of each stream alone,
// measured apart, its median taken off every timed run (ffmpeg's whole process from its
// start; ours from before its decoders are made). Also prints, apart, the stream decoder
// alone on the same packets in one loop on one thread, less its start-up likewise: the
// floor that the threads and hand-overs of the receiving side add to. Checks that every
// side decoded every packet; exits 1 when a check fails or the receiving side costs more
// than 0.9 of ffmpeg.
#include "receive_bench.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoDecoders.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoTestSupport.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kFps = 15;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kGoal = 0.9;

using bench::processCpuSeconds;

// Both sides take the streams' pictures at the camera's pace, as they arrive in a
// meeting: picture i of every stream no earlier than i / kFps seconds after the start.
class Pace {
  public:
    void waitForPicture(int i) const
    {
        std::this_thread::sleep_until(m_start + std::chrono::microseconds(int64_t(i) * 1000000 / kFps));
    }

  private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// One stream's packets: key frames every 8 s as the encoders send them.
std::vector<QByteArray> streamPackets(const std::vector<QByteArray>& frames, int stream)
{
    std::vector<QByteArray> out;
    for (size_t i = 0; i < frames.size(); ++i) {
        VideoPacketHeader h;
        h.sn = static_cast<uint16_t>(i);
        h.devID = stream % 8;
        h.camID = 1;
        h.key = i % (8 * kFps) == 0;
        out.push_back(videotest::packet(h, frames[i]));
    }
    return out;
}

using Packets = std::vector<std::vector<QByteArray>>;

// Where a run of the receiving side spent its time: the CPU seconds of the thread that
// routes the packets and announces the pictures (the windows' thread here), and the
// context switches of the whole process.
struct RoutedSplit {
    double routingThread = 0;
    long switches = 0;
};

long contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The program's receiving side, every stream its own sender terminal; CPU seconds. Adds
// the pictures fetched to `pictures`.
double routedRun(CAppDataSaveFile& settings, const Packets& packets, int streams, int frameCount,
                 int& pictures, RoutedSplit* split = nullptr)
{
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    env.settings = &settings;
    KVideoDecoders decoders(env);
    for (int s = 0; s < streams; ++s)
        decoders.setSender(static_cast<short>(s + 1), QStringLiteral("bench"));
    int decoded = 0;
    int wanted = 0;
    QEventLoop shown;
    // Each window holds the picture it shows until the next one comes.
    std::vector<VideoFrameData> showing(static_cast<size_t>(streams));
    // Connected as the windows' controller is: on the GUI thread, called where the
    // decoders' signal arrives.
    QObject::connect(&decoders, &KVideoDecoders::s_decoded, &decoders, [&](short termId, qint8 camId) {
        VideoFrameData frame;
        if (decoders.getVideoFrame(termId, camId, frame) && frame.width == kWidth &&
            frame.height == kHeight) {
            ++pictures;
            showing[static_cast<size_t>(termId - 1)] = frame;
        }
        if (++decoded == wanted)
            shown.quit();
    });
    const double start = processCpuSeconds();
    const double routingStart = bench::threadCpuSeconds();
    const long switchesStart = contextSwitches();
    const Pace pace;
    for (int i = 0; i < frameCount; ++i) {
        pace.waitForPicture(i);
        for (int s = 0; s < streams; ++s) {
            const QByteArray& p = packets[static_cast<size_t>(s)][static_cast<size_t>(i)];
            decoders.OnRecvData(static_cast<unsigned short>(s + 1),
                                reinterpret_cast<const unsigned char*>(p.constData()),
                                static_cast<unsigned>(p.size()));
        }
        // The pictures are shown before the next ones are due; the wait sleeps until the
        // decoders' signals arrive. An event loop that the last one ends, not a loop of
        // processEvents(WaitForMoreEvents): with Qt's plain dispatcher that call hands out
        // the posted signals first and then waits for more, which never come.
        wanted = (i + 1) * streams;
        if (decoded < wanted)
            shown.exec();
    }
    const double used = processCpuSeconds() - start;
    if (split) {
        split->routingThread = bench::threadCpuSeconds() - routingStart;
        split->switches = contextSwitches() - switchesStart;
    }
    decoders.DeleteAllDecoder();
    return used;
}

// The stream decoder alone, every stream in one loop on this thread; CPU seconds. Adds the
// pictures taken to `pictures`.
double aloneRun(CAppDataSaveFile& settings, const Packets& packets, int streams, int frameCount,
                int& pictures)
{
    // Counted from before the decoders are made and opened, as the receiving side's
    // decoders are made and opened at their first packets within its count.
    const double start = processCpuSeconds();
    std::vector<std::unique_ptr<KVideoDecoderH264>> decoders;
    for (int s = 0; s < streams; ++s) {
        decoders.push_back(std::make_unique<KVideoDecoderH264>(static_cast<short>(s + 1), s % 8, &settings));
        decoders.back()->openCodec();
    }
    // Held until the stream's next picture, as a window holds the one it shows.
    std::vector<VideoFrameData> showing(static_cast<size_t>(streams));
    const Pace pace;
    for (int i = 0; i < frameCount; ++i) {
        pace.waitForPicture(i);
        for (int s = 0; s < streams; ++s) {
            VideoFrameData frame;
            decoders[static_cast<size_t>(s)]->slot_recvData(
                packets[static_cast<size_t>(s)][static_cast<size_t>(i)]);
            if (decoders[static_cast<size_t>(s)]->takeDecodedFrame(frame) && frame.width == kWidth &&
                frame.height == kHeight) {
                ++pictures;
                showing[static_cast<size_t>(s)] = frame;
            }
        }
    }
    return processCpuSeconds() - start;
}

// ffmpeg decoding `streams` copies of the stream file into BGRA pictures, each read in
// real time (paced) or only its first picture (the start-up); CPU seconds of the whole
// process, or -1 when it failed or a stream decoded another number of pictures than
// `pictures`.
double ffmpegRun(const QString& file, const QString& log, int streams, bool paced, int pictures)
{
    const std::string path = QFile::encodeName(file).toStdString();
    std::vector<std::string> args{"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "verbose"};
    for (int s = 0; s < streams; ++s) {
        args.insert(args.end(), {"-threads", "1"});
        if (paced)
            args.push_back("-re");
        args.insert(args.end(), {"-framerate", std::to_string(kFps), "-f", "h264", "-i", path});
    }
    args.insert(args.end(), {"-filter_threads", "1"});
    for (int s = 0; s < streams; ++s) {
        args.insert(args.end(), {"-map", std::to_string(s) + ":v"});
        if (!paced)
            args.insert(args.end(), {"-frames:v", "1"});
        args.insert(args.end(), {"-pix_fmt", "bgra", "-f", "null", "-"});
    }
    bench::ChildOptions options;
    options.stderrPath = QFile::encodeName(log).toStdString();
    const bench::ChildRun run = bench::runChild(args, options);
    if (!run.ok())
        return -1;
    // "Output stream #k:0 (video): N frames encoded" for every output at the verbose level.
    QFile text(log);
    if (!text.open(QIODevice::ReadOnly))
        return -1;
    const QString out = QString::fromUtf8(text.readAll());
    static const QRegularExpression done(
        QStringLiteral(R"(Output stream #(\d+):0 \(video\): (\d+) frames encoded)"));
    int complete = 0;
    for (auto it = done.globalMatch(out); it.hasNext();)
        complete += it.next().captured(2).toInt() == pictures ? 1 : 0;
    return complete == streams ? run.cpuSeconds : -1;
}

} // namespace

int runReceiveBench(int argc, char** argv, int streams, double seconds, int repeats)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppDataSaveFileI settings(dir.path());
    initCoder();
    const int frameCount = static_cast<int>(seconds * kFps);
    std::vector<int> keys;
    for (int i = 0; i < frameCount; i += 8 * kFps)
        keys.push_back(i);
    const std::vector<QByteArray> frames = videotest::h264Frames(frameCount, keys, kWidth, kHeight);
    Packets packets;
    for (int s = 0; s < streams; ++s)
        packets.push_back(streamPackets(frames, s));
    // The same stream as ffmpeg reads it: the encoder's access units one after another.
    const QString streamFile = dir.filePath(QStringLiteral("stream.h264"));
    const QString ffmpegLog = dir.filePath(QStringLiteral("ffmpeg.log"));
    {
        QFile out(streamFile);
        bool written = out.open(QIODevice::WriteOnly);
        for (const QByteArray& f : frames)
            written = written && out.write(f) == f.size();
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(streamFile));
            return 1;
        }
    }

    int routedPictures = 0, alonePictures = 0;
    std::vector<double> routingShare, switchesPerPicture;
    const bench::Paired runs = bench::repeatPaired(
        repeats,
        [&] {
            RoutedSplit split;
            const double used = routedRun(settings, packets, streams, frameCount, routedPictures, &split);
            routingShare.push_back(used > 0 ? split.routingThread / used : 0);
            switchesPerPicture.push_back(static_cast<double>(split.switches) / (streams * frameCount));
            return used / seconds;
        },
        [&] { return ffmpegRun(streamFile, ffmpegLog, streams, true, frameCount) / seconds; });
    bool startupFailed = false;
    const bench::Stats startup = bench::summarize(bench::repeat(
        repeats, [&] { return ffmpegRun(streamFile, ffmpegLog, streams, false, 1); }, &startupFailed));
    const std::vector<double> aloneRuns = bench::repeat(
        repeats, [&] { return aloneRun(settings, packets, streams, frameCount, alonePictures) / seconds; });
    // The start-up of ours, as ffmpeg's: the same work on the first picture of each stream.
    int startupPictures = 0;
    const bench::Stats ownStartup = bench::summarize(
        bench::repeat(repeats, [&] { return routedRun(settings, packets, streams, 1, startupPictures); }));
    const bench::Stats aloneStartup = bench::summarize(
        bench::repeat(repeats, [&] { return aloneRun(settings, packets, streams, 1, startupPictures); }));

    const bench::Stats routed = bench::summarize(bench::lessEach(runs.ours, ownStartup.median / seconds));
    const bench::Stats ffmpeg = bench::summarize(bench::lessEach(runs.theirs, startup.median / seconds));
    const bench::Stats alone = bench::summarize(bench::lessEach(aloneRuns, aloneStartup.median / seconds));
    std::printf("receive: %d streams of %dx%d at %d fps for %.0f s, %d runs each side\n", streams, kWidth,
                kHeight, kFps, seconds, repeats);
    std::printf("receiving side, less its start-up: %s\n", bench::describe(routed, "cpu-s/s").c_str());
    std::printf("  its start-up, apart: %s\n", bench::describe(ownStartup, "cpu-s").c_str());
    const bench::Stats routing = bench::summarize(routingShare);
    const bench::Stats switches = bench::summarize(switchesPerPicture);
    std::printf(
        "  of its timed runs, the thread that routes and announces (the windows' thread here): %.1f %% "
        "(%.1f-%.1f), the decoder threads the rest; %.2f context switches a picture (%.2f-%.2f)\n",
        100 * routing.median, 100 * routing.min, 100 * routing.max, switches.median, switches.min,
        switches.max);
    std::printf("ffmpeg, less its start-up: %s\n", bench::describe(ffmpeg, "cpu-s/s").c_str());
    std::printf("  its start-up, apart: %s\n", bench::describe(startup, "cpu-s").c_str());
    std::printf("  ffmpeg -threads 1 -re -framerate %d -f h264 -i STREAM (x%d) -filter_threads 1 "
                "-map K:v -pix_fmt bgra -f null - (x%d)\n",
                kFps, streams, streams);
    std::printf("apart: the stream decoder alone, one loop on one thread, less its start-up (%.4g cpu-s): "
                "%s; the receiving side against it %.3f\n",
                aloneStartup.median, bench::describe(alone, "cpu-s/s").c_str(),
                alone.median > 0 ? routed.median / alone.median : 0);
    bench::Verdict verdict;
    const int expected = repeats * streams * frameCount;
    verdict.check(routedPictures == expected, "receiving side pictures " + std::to_string(routedPictures) +
                                                  " of " + std::to_string(expected));
    verdict.check(alonePictures == expected, "decoder alone pictures " + std::to_string(alonePictures) +
                                                 " of " + std::to_string(expected));
    verdict.check(startupPictures == 2 * repeats * streams, "start-up pictures " +
                                                                std::to_string(startupPictures) + " of " +
                                                                std::to_string(2 * repeats * streams));
    verdict.check(!runs.failed && !startupFailed,
                  "every ffmpeg run decoded every picture of every stream and exited 0");
    verdict.line("video_receive", bench::figure(ffmpeg.median, "cpu-s/s(ffmpeg)"),
                 ffmpeg.median > 0 ? routed.median / ffmpeg.median : 0, bench::Goal::atMost(kGoal));
    return verdict.exitCode();
}
