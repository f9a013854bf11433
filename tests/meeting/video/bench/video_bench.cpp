// Cost of the camera path: the synthetic camera at 1280x720 and 30 fps through the
// capture task (scaled to the size sent, then denoised, as by default), the encoder (HD
// table row 6: 1024x576) and the media transport, through the media relay to a receiver
// process that decodes; beside ffmpeg doing the same chain in the same order in the same
// run (the same test pattern and sample format, read in real time, scaled to the
// encoder's size, hqdn3d, libx264 with the same preset, tune and crf, one thread, its
// stream sent over UDP by ffmpeg's RTP muxer to a receiving thread that stands for the far
// end, as ours goes to the relay). Each side runs --repeats times (at least 5),
// alternating; CPU seconds per second of video, the cameras' own cost (our synthetic
// camera's thread, ffmpeg's source alone) taken off and printed apart, and neither side's
// far end counted. Checks that the pictures were sent, received and decoded at the
// encoder's size and that ffmpeg's receiver heard the end of its pictures; exits 1 when a
// check fails or ours costs more than 0.75 times ffmpeg's chain.
//   video_bench [--seconds S] [--repeats N] [--fps N] [--png FILE]
//   video_bench --receive N [--seconds S] [--repeats N]   the receiving side with N streams
// The receiver process (started by the bench itself): video_bench --receiver PORT [--png FILE]
#include "Tessel.h"
#include "bench/receive_bench.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/video/KCapTask.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoEncoderH264.h"
#include "meeting/video/KVideoInputDeviceSynthetic.h"
#include "meeting/video/NetFrameSource.h"
#include "meeting/video/VideoQualityTable.h"
#include "meeting/video/VideoSendPort.h"

#include "TransportTestSupport.h"
#include "meeting/video/DecoderTerminal.h"
#include "platform/Allocator.h"
#include "support/BenchSupport.h"
#include "support/RtpSink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

extern char** environ;

using videotest::cameraStream;
using videotest::ToDecoder;

namespace {

constexpr int kMeet = 7331;
constexpr int kCameraWidth = 1280;
constexpr int kCameraHeight = 720;
// Ours against ffmpeg's chain in the same order: at most this.
constexpr double kGoalRatio = 0.75;

// ---- receiver process ----

std::atomic<bool> g_stop{false};

int runReceiver(int argc, char** argv, unsigned short port, const QString& png)
{
    // The receiver stands for another member's computer: on cores of its own when the
    // machine has them. Its threads, started later, inherit them.
    bench::moveToPeerCpus(getpid(), true);
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { g_stop = true; });
    QTemporaryDir dir;
    CAppDataSaveFileI settings(dir.path());
    initCoder();
    KVideoDecoderH264 decoder(1, 0, &settings);
    std::mutex mutex;
    VideoFrameData last;
    std::atomic<int> pictures{0};
    QObject::connect(
        &decoder, &KVideoDecoderH264::s_decoded, &decoder,
        [&](short, qint8) {
            VideoFrameData f;
            if (decoder.takeDecodedFrame(f)) {
                std::lock_guard<std::mutex> lock(mutex);
                last = f;
                ++pictures;
            }
        },
        Qt::DirectConnection);
    decoder.start();
    ToDecoder cb(decoder);
    DLL::FLKInstance inst;
    inst.SetVideoCallback(&cb);
    if (!flktest::join(inst, port, kMeet, 2, DLL::FLK_PROTO_UDP) ||
        inst.GetStreamService()->VideoAllocRaw(cameraStream(DLL::FLK_IO_RECV), false) <= 0) {
        std::printf("FAILED\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (g_stop)
            app.quit();
    });
    poll.start(50);
    app.exec();
    inst.SetVideoCallback(nullptr);
    decoder.quitAndWait();
    inst.Clean();
    std::lock_guard<std::mutex> lock(mutex);
    bool saved = false;
    if (!png.isEmpty() && !last.data.isEmpty()) {
        // BGRA bytes are Qt's 32-bit ARGB on a little-endian machine.
        QImage img(reinterpret_cast<const uchar*>(last.data.constData()), last.width, last.height,
                   QImage::Format_ARGB32);
        saved = img.copy().save(png, "PNG");
    }
    std::printf("DECODED %d %dx%d RECEIVED %d DROPPED %llu png:%s\n", pictures.load(), last.width,
                last.height, cb.received.load(), static_cast<unsigned long long>(decoder.backlog().dropped()),
                saved ? "saved" : "none");
    std::fflush(stdout);
    return 0;
}

// ---- sender ----

class ReceiverProcess {
  public:
    ReceiverProcess(unsigned short port, const std::string& png)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::string self = "/proc/self/exe", portText = std::to_string(port);
        std::vector<std::string> args{"video_bench", "--receiver", portText};
        if (!png.empty()) {
            args.push_back("--png");
            args.push_back(png);
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, self.c_str(), &fa, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        m_out = fds[0];
    }
    ~ReceiverProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    // The next line of the receiver's output, waiting up to `ms`.
    std::string line(int ms)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (m_buffer.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[256];
                ssize_t n = read(m_out, buf, sizeof buf);
                if (n <= 0)
                    break;
                m_buffer.append(buf, static_cast<size_t>(n));
            }
        }
        size_t nl = m_buffer.find('\n');
        if (nl == std::string::npos)
            return {};
        std::string out = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        return out;
    }
    std::string finish()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        std::string last = line(15000);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return last;
    }
    bool ok() const { return m_pid > 0; }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

class CountingPort : public VideoSendPort {
  public:
    bool sendVideo(unsigned char* data, unsigned size, bool isKey, bool isFocus) override
    {
        bool ok = flkVideoSendPort().sendVideo(data, size, isKey, isFocus);
        (ok ? sent : refused)++;
        bytes += ok ? size : 0;
        return ok;
    }
    void setMaxSendRate(unsigned rate) override { flkVideoSendPort().setMaxSendRate(rate); }
    unsigned sendingSize() override { return flkVideoSendPort().sendingSize(); }
    unsigned sendDelayMs() override { return flkVideoSendPort().sendDelayMs(); }
    unsigned confirmLatencyMs() override { return flkVideoSendPort().confirmLatencyMs(); }
    std::atomic<int> sent{0}, refused{0};
    std::atomic<uint64_t> bytes{0};
};

// The same chain in ffmpeg: the same test pattern and camera sample format at the camera's
// size and rate, read in real time, denoised, scaled to the encoder's size and coded by
// libx264 with the same preset, tune and crf on one thread, the stream sent by the RTP
// muxer to `sinkUrl`. With chain false, the source alone (its cost is taken off, as the
// synthetic camera's is off ours); with scaleFirst, scaled before it is denoised, in our
// order. CPU seconds of the child through wait4; negative when it failed.
double ffmpegSeconds(bool chain, double seconds, int fps, int w, int h, const QString& preset, int crf,
                     const std::string& sinkUrl, std::string& commandLine, bool scaleFirst = false)
{
    char source[160];
    std::snprintf(source, sizeof source, "testsrc2=size=%dx%d:rate=%d,format=yuyv422", kCameraWidth,
                  kCameraHeight, fps);
    std::vector<std::string> args{
        "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-filter_threads",      "1", "-re",
        "-f",     "lavfi",        "-i",       source,      "-t",    std::to_string(seconds)};
    if (chain) {
        const std::vector<std::string> rest{
            "-vf",
            scaleFirst ? "format=yuv420p,scale=" + std::to_string(w) + ":" + std::to_string(h) + ",hqdn3d"
                       : "format=yuv420p,hqdn3d,scale=" + std::to_string(w) + ":" + std::to_string(h),
            "-c:v",
            "libx264",
            "-preset",
            preset.toStdString(),
            "-tune",
            "zerolatency",
            "-crf",
            std::to_string(crf),
            "-threads",
            "1",
            "-f",
            "rtp",
            sinkUrl};
        args.insert(args.end(), rest.begin(), rest.end());
    } else {
        args.insert(args.end(), {"-f", "null", "-"});
    }
    commandLine.clear();
    for (const auto& a : args)
        commandLine += (commandLine.empty() ? "" : " ") + a;
    bench::ChildRun run = bench::runChild(args);
    return run.ok() ? run.cpuSeconds : -1;
}

int runSender(int argc, char** argv, double seconds, int fps, int repeats, const std::string& png)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppDataSaveFileI settings(dir.path());
    settings.setInt(AppData::syntheticCamera, 1);
    initCoder();
    bench::Verdict verdict;
    if (!bench::haveProgram("ffmpeg")) {
        std::fprintf(stderr, "video_bench: ffmpeg is missing (scripts/install-deps.sh)\n");
        return 1;
    }

    flktest::RelayProcess relay;
    if (!relay.ok()) {
        std::fprintf(stderr, "video_bench: the media relay did not start (%s)\n", MEDIA_RELAY_PATH);
        return 1;
    }
    bench::moveToPeerCpus(relay.pid(), true); // the operator's server, as the receiver
    FLKSetClientReportProxy(MS::ClientReportPrx(), 1);
    ::FLKSetTransProtocol(DLL::FLK_PROTO_UDP);
    MediaAccessAddress access;
    access.id = 1;
    access.host = "127.0.0.1";
    access.port = relay.port();
    if (!::FLKInit(true)) {
        std::fprintf(stderr, "video_bench: the transport did not initialise\n");
        return 1;
    }
    ::FLKInitAccess(access, kMeet, "bench1");
    if (!::FLKStart() || !flktest::waitUntil([] { return DLL::FLKDefaultInstance().IsLinked(); }, 8000) ||
        DLL::FLKGetStreamService()->VideoAllocRaw(cameraStream(DLL::FLK_IO_SEND), true) <= 0) {
        std::fprintf(stderr, "video_bench: the sender could not join through the relay\n");
        return 1;
    }
    ReceiverProcess receiver(relay.port(), png);
    if (!receiver.ok() || receiver.line(15000) != "READY" || !flktest::waitUntil([&] {
            return relay.command("STREAMS " + std::to_string(kMeet) + " 2") == "OK 1";
        })) {
        std::fprintf(stderr, "video_bench: the receiver process did not join\n");
        return 1;
    }

    // ffmpeg's far end, on the peer cores as our receiver and the relay are.
    bench::RtpSink sink;
    if (!sink.ok()) {
        std::fprintf(stderr, "video_bench: ffmpeg's receiver could not start\n");
        return 1;
    }
    bench::moveToPeerCpus(sink.threadId(), false);

    CapTaskEnv capEnv;
    capEnv.settings = &settings;
    KCapTask task("synthetic:camera", 0, false, capEnv);
    std::atomic<int> started{-1};
    QObject::connect(&task, &KCapTask::s_startDevRslt, &app, [&](bool ok) { started = ok ? 1 : 0; });
    CountingPort port;
    VideoEncoderEnv encEnv;
    encEnv.port = &port;
    encEnv.settings = &settings;
    encEnv.ownTermId = 1;
    KVideoEncoderH264 encoder(&task, "synthetic:camera", 0, false, encEnv);
    const VideoQualityDef& row = videoQualityRow(1, 6);
    emit task.s_setCapSize(VDEF_HD, fps);
    emit encoder.s_setQuality(row, fps);
    emit task.s_setNetOut(true);
    emit task.s_setLocOut(false);
    emit task.s_startCap();
    // Runs the event loop (sleeping between events) for up to `s` seconds or until `done`.
    // Without `done` one timer ends it: the measured stretches count this process's CPU as
    // ours, and a check every 20 ms would wake its main thread 50 times a second for
    // nothing the camera path does.
    auto spin = [&](double s, const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer check;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        if (!done) {
            check.setSingleShot(true);
            check.setTimerType(Qt::PreciseTimer);
            QObject::connect(&check, &QTimer::timeout, &loop, &QEventLoop::quit);
            check.start(static_cast<int>(s * 1000 + 0.5));
            loop.exec();
            return;
        }
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (std::chrono::steady_clock::now() >= end || done())
                loop.quit();
        });
        check.start(20);
        loop.exec();
    };
    spin(15, [&] { return started.load() >= 0; });
    if (started.load() != 1) {
        std::fprintf(stderr, "video_bench: the synthetic camera did not start\n");
        return 1;
    }
    emit encoder.s_startEncode();
    spin(1.0, nullptr); // warm-up: the first key frame, the codec's first allocations

    int fpsDone = 0;
    float pps = 0;
    int bps = 0;
    VideoQualityDef q;
    encoder.getEncodeInfo(fpsDone, pps, bps, q);
    const QString preset = row.preset2;
    std::string chainLine, sourceLine, scaleFirstLine;
    std::vector<double> cameraSamples, ffmpegSourceSamples, frameSamples, denoiseFirstSamples;
    int sentInWindows = 0;
    uint64_t bytesInWindows = 0;
    double measuredWall = 0;
    // The encoder lowers its crf while the link keeps up (to the row's least): each ffmpeg
    // run codes at the crf ours had at the end of the stretch before it.
    int crf = q.crf;
    std::vector<int> crfs;
    // Per ffmpeg chain run: the pictures its receiver heard to their end.
    std::vector<int> heardPerChain;
    // Ours: the process's CPU over a stretch of sending, less the synthetic camera's own
    // thread. Theirs: the ffmpeg chain less its source alone.
    bench::Paired paired = bench::repeatPaired(
        repeats,
        [&] {
            const int sentBefore = port.sent;
            const uint64_t bytesBefore = port.bytes;
            const double camBefore = bench::namedThreadsCpuSeconds(KVideoInputDeviceSynthetic::kThreadName);
            const double sinkBefore = bench::threadsCpuSeconds({sink.threadId()});
            const double cpuBefore = bench::processCpuSeconds();
            const double wallBefore = bench::wallSeconds();
            spin(seconds, nullptr);
            const double wall = bench::wallSeconds() - wallBefore;
            // ffmpeg's receiver lives in this process; it is nobody's side.
            const double cpu = bench::processCpuSeconds() - cpuBefore -
                               (bench::threadsCpuSeconds({sink.threadId()}) - sinkBefore);
            const double cam =
                bench::namedThreadsCpuSeconds(KVideoInputDeviceSynthetic::kThreadName) - camBefore;
            const int sent = port.sent - sentBefore;
            bytesInWindows += port.bytes - bytesBefore;
            crf = encoder.currentCrf();
            crfs.push_back(crf);
            sentInWindows += sent;
            measuredWall += wall;
            cameraSamples.push_back(cam / wall);
            if (sent > 0)
                frameSamples.push_back((cpu - cam) / sent);
            return (cpu - cam) / wall;
        },
        [&] {
            // Our camera path rests while ffmpeg runs, as ffmpeg rests while ours is counted.
            emit task.s_setNetOut(false);
            spin(0.2, nullptr);
            const std::string url = sink.url();
            const double source =
                ffmpegSeconds(false, seconds, fps, q.width, q.height, preset, crf, url, sourceLine);
            // What is still on its way reaches the receiver before the next run is counted.
            auto heardAfter = [&](int endsBefore) {
                const int wanted = static_cast<int>(seconds * fps);
                const double until = bench::wallSeconds() + 2;
                while (sink.pictureEnds() - endsBefore < wanted && bench::wallSeconds() < until)
                    spin(0.02, nullptr);
                heardPerChain.push_back(sink.pictureEnds() - endsBefore);
            };
            int ends = sink.pictureEnds();
            const double chain =
                ffmpegSeconds(true, seconds, fps, q.width, q.height, preset, crf, url, chainLine);
            heardAfter(ends);
            ends = sink.pictureEnds();
            const double scaleFirst =
                ffmpegSeconds(true, seconds, fps, q.width, q.height, preset, crf, url, scaleFirstLine, true);
            heardAfter(ends);
            emit task.s_setNetOut(true);
            spin(1.0, nullptr); // the pictures flow again before ours is counted
            if (source < 0 || chain < 0 || scaleFirst < 0)
                return -1.0;
            ffmpegSourceSamples.push_back(source / seconds);
            denoiseFirstSamples.push_back((chain - source) / seconds);
            return (scaleFirst - source) / seconds;
        });
    emit encoder.s_stopEncode();
    task.stopCapture();
    spin(0.5, nullptr);
    const std::string received = receiver.finish();
    ::FLKClean();

    const bench::Stats ours = bench::summarize(paired.ours);
    const bench::Stats theirs = bench::summarize(paired.theirs);
    std::string crfText;
    for (int c : crfs)
        crfText += (crfText.empty() ? "" : ",") + std::to_string(c);
    std::printf(
        "video_bench: synthetic 1280x720 camera at %d fps, denoise on, encoded %dx%d (%s, crf %d at the "
        "start, %s at the end of each run, ffmpeg at the same); %d runs of %.0f s each side\n",
        fps, q.width, q.height, preset.toUtf8().constData(), q.crf, crfText.c_str(), repeats, seconds);
    std::printf("  ours (capture task scaling to the size sent, denoise, encoder, transport), without the "
                "camera: %s\n",
                bench::describe(ours, "cpu-s/s").c_str());
    std::printf("    per frame sent: %s\n",
                bench::describe(bench::summarize(frameSamples), "ms", 1000).c_str());
    std::printf("    the synthetic camera's own thread, apart: %s\n",
                bench::describe(bench::summarize(cameraSamples), "cpu-s/s").c_str());
    std::printf("  ffmpeg chain in our order (scaling to the size sent, then denoise) less its source: %s\n",
                bench::describe(theirs, "cpu-s/s").c_str());
    std::printf("    its source alone, apart: %s\n",
                bench::describe(bench::summarize(ffmpegSourceSamples), "cpu-s/s").c_str());
    std::printf("    chain: %s\n    source: %s\n", scaleFirstLine.c_str(), sourceLine.c_str());
    std::string heardText;
    for (int heard : heardPerChain)
        heardText += (heardText.empty() ? "" : ",") + std::to_string(heard);
    std::printf("    its receiver (not counted) heard the end of %s pictures a run\n", heardText.c_str());
    // Apart, not the goal: ffmpeg denoising the camera's larger picture before scaling,
    // which costs it more than our order does.
    const bench::Stats denoisedFirst = bench::summarize(denoiseFirstSamples);
    std::printf("  apart: ffmpeg denoising before scaling, less its source: %s; ours against it %.3f\n    "
                "chain: %s\n",
                bench::describe(denoisedFirst, "cpu-s/s").c_str(),
                denoisedFirst.median > 0 ? ours.median / denoisedFirst.median : 0, chainLine.c_str());
    std::printf("  sent %d packets (%d refused, %.0f kB/s while counted); receiver: %s\n", port.sent.load(),
                port.refused.load(), bytesInWindows / 1024.0 / std::max(1.0, measuredWall),
                received.empty() ? "no answer" : received.c_str());

    verdict.check(!paired.failed, "every ffmpeg run finished");
    // ffmpeg reads `seconds` of the source and codes every picture of it.
    const int wantedPerChain = static_cast<int>(seconds * fps);
    for (int heard : heardPerChain)
        verdict.check(heard >= wantedPerChain * 98 / 100 && heard <= wantedPerChain,
                      "ffmpeg's receiver heard " + std::to_string(heard) + " of its " +
                          std::to_string(wantedPerChain) + " pictures");
    // Frames: nearly every camera picture of the measured stretches was sent, and every sent
    // packet reached the receiving process and was decoded there.
    const int offered = static_cast<int>(measuredWall * fps);
    verdict.check(sentInWindows >= offered * 9 / 10, "frames sent " + std::to_string(sentInWindows) + " of " +
                                                         std::to_string(offered) + " offered");
    int decoded = -1, w = 0, h = 0;
    int got = -1;
    unsigned long long dropped = 0;
    std::sscanf(received.c_str(), "DECODED %d %dx%d RECEIVED %d DROPPED %llu", &decoded, &w, &h, &got,
                &dropped);
    const int sentAll = port.sent.load();
    verdict.check(got >= sentAll * 98 / 100 && got <= sentAll,
                  "frames received " + std::to_string(got) + " of " + std::to_string(sentAll) + " sent");
    // A receiver that falls behind drops frames until a key frame, by design; the rest decode.
    verdict.check(decoded >= got * 9 / 10 && decoded + static_cast<long long>(dropped) <= got,
                  "frames decoded " + std::to_string(decoded) + " of " + std::to_string(got) + " received (" +
                      std::to_string(dropped) + " dropped behind)");
    verdict.check(w == q.width && h == q.height,
                  "decoded picture size " + std::to_string(w) + "x" + std::to_string(h));
    const double ratio = theirs.median > 0 ? ours.median / theirs.median : 0;
    verdict.line("video", bench::figure(theirs.median, "cpu-s/s"), ratio, bench::Goal::atMost(kGoalRatio));
    return verdict.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    double seconds = 6;
    int fps = 30;
    int repeats = bench::kRepeats;
    std::string png;
    int receiverPort = 0;
    int receiveStreams = 0;
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seconds") {
            seconds = std::atof(next());
            secondsGiven = true;
        } else if (a == "--receive")
            receiveStreams = std::atoi(next());
        else if (a == "--repeats")
            repeats = std::atoi(next());
        else if (a == "--fps")
            fps = std::atoi(next());
        else if (a == "--png")
            png = next();
        else if (a == "--receiver")
            receiverPort = std::atoi(next());
        else {
            std::fprintf(stderr, "usage: video_bench [--seconds S] [--repeats N] [--fps N] [--png FILE] | "
                                 "--receive N [--seconds S] [--repeats N]\n");
            return 2;
        }
    }
    if (receiverPort > 0)
        return runReceiver(argc, argv, static_cast<unsigned short>(receiverPort),
                           QString::fromStdString(png));
    // Twenty seconds a run by default: ffmpeg's start-up, taken off its side, costs about
    // as much as ten seconds of its decoding, and the start-up's noise went into the row.
    if (receiveStreams > 0)
        return runReceiveBench(argc, argv, receiveStreams, secondsGiven && seconds > 0 ? seconds : 20,
                               std::max(bench::kRepeats, repeats));
    if (seconds <= 0 || fps <= 0 || fps > 30 || repeats < bench::kRepeats) {
        std::fprintf(stderr,
                     "video_bench: --seconds must be positive, --fps 1 to 30, --repeats at least %d\n",
                     bench::kRepeats);
        return 2;
    }
    return runSender(argc, argv, seconds, fps, repeats, png);
}
