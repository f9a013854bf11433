// Cost of the camera path: the synthetic camera at 1280x720 and 30 fps through the
// capture task (denoise on, as by default), the encoder (HD table row 6: 1024x576,
// superfast) and the media transport, through the media relay to a receiver process
// that decodes. Prints the sender's CPU seconds per second of video, and the x264
// command line's CPU seconds per second of video on the same frames (the first ones the
// encoder took, at the encoder's size, same preset, tune and crf), measured in the same
// run, and the ratio of the two.
//   video_bench [--seconds S] [--fps N] [--png FILE]
//   video_bench --receive N [--seconds S]   the receiving side with N streams
// The receiver process (started by the bench itself): video_bench --receiver PORT [--png FILE]
#include "Tessel.h"
#include "bench/receive_bench.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/video/KCapTask.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoEncoderH264.h"
#include "meeting/video/NetFrameSource.h"
#include "meeting/video/VideoQualityTable.h"
#include "meeting/video/VideoSendPort.h"

#include "TransportTestSupport.h"
#include "meeting/video/DecoderTerminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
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
constexpr int kBaselineFrames = 90;

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// ---- receiver process ----

std::atomic<bool> g_stop{false};

int runReceiver(int argc, char** argv, unsigned short port, const QString& png)
{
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
    std::printf("DECODED %d %dx%d png:%s\n", pictures.load(), last.width, last.height,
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

// Keeps references to the first pictures the encoder took (the capture task makes a new
// array per picture, so this costs no copy while measuring).
class KeepingSource : public NetFrameSource {
  public:
    explicit KeepingSource(KCapTask& task) : m_task(task) {}
    bool takeNetFrame(VideoFrameData& out) override
    {
        if (!m_task.takeNetFrame(out))
            return false;
        ++taken;
        std::lock_guard<std::mutex> lock(mutex);
        if (kept.size() < kBaselineFrames)
            kept.push_back(out);
        return true;
    }
    std::atomic<int> taken{0};
    std::mutex mutex;
    std::vector<VideoFrameData> kept;

  private:
    KCapTask& m_task;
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

// x264's own program on the kept pictures at the encoder's size; CPU seconds of the
// child, or a negative value when it could not run.
double x264Seconds(const std::vector<VideoFrameData>& frames, int w, int h, int fps, int crf,
                   const QString& dir, std::string& commandLine)
{
    std::string yuv = (dir + "/frames.yuv").toStdString();
    FILE* f = std::fopen(yuv.c_str(), "wb");
    if (!f)
        return -1;
    std::vector<uint8_t> scaled(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
    for (const VideoFrameData& fr : frames) {
        if (!scaleCov(fr.format, reinterpret_cast<const uint8_t*>(fr.data.constData()), fr.width, fr.height,
                      AV_PIX_FMT_YUV420P, scaled.data(), w, h))
            continue;
        std::fwrite(scaled.data(), 1, scaled.size(), f);
    }
    std::fclose(f);
    std::vector<std::string> args{"x264",
                                  "--preset",
                                  "superfast",
                                  "--tune",
                                  "zerolatency",
                                  "--crf",
                                  std::to_string(crf),
                                  "--threads",
                                  "1",
                                  "--fps",
                                  std::to_string(fps),
                                  "--input-res",
                                  std::to_string(w) + "x" + std::to_string(h),
                                  "--quiet",
                                  "--no-progress",
                                  "-o",
                                  "/dev/null",
                                  yuv};
    commandLine.clear();
    for (const auto& a : args)
        commandLine += (commandLine.empty() ? "" : " ") + a;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    double before = cpuSeconds(RUSAGE_CHILDREN);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, "x264", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

int runSender(int argc, char** argv, double seconds, int fps, const std::string& png)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppDataSaveFileI settings(dir.path());
    settings.setInt(AppData::syntheticCamera, 1);
    initCoder();

    flktest::RelayProcess relay;
    if (!relay.ok()) {
        std::fprintf(stderr, "video_bench: the media relay did not start (%s)\n", MEDIA_RELAY_PATH);
        return 1;
    }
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

    CapTaskEnv capEnv;
    capEnv.settings = &settings;
    KCapTask task("synthetic:camera", 0, false, capEnv);
    std::atomic<int> started{-1};
    QObject::connect(&task, &KCapTask::s_startDevRslt, &app, [&](bool ok) { started = ok ? 1 : 0; });
    KeepingSource source(task);
    CountingPort port;
    VideoEncoderEnv encEnv;
    encEnv.port = &port;
    encEnv.settings = &settings;
    encEnv.ownTermId = 1;
    KVideoEncoderH264 encoder(&source, "synthetic:camera", 0, false, encEnv);
    const VideoQualityDef& row = videoQualityRow(1, 6);
    emit task.s_setCapSize(VDEF_HD, fps);
    emit encoder.s_setQuality(row, fps);
    emit task.s_setNetOut(true);
    emit task.s_setLocOut(false);
    emit task.s_startCap();
    // Runs the event loop (sleeping between events) for up to `s` seconds or until `done`.
    auto spin = [&](double s, const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer check;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (std::chrono::steady_clock::now() >= end || (done && done()))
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
    int takenBefore = source.taken;
    double cpuBefore = cpuSeconds(RUSAGE_SELF);
    auto wallBefore = std::chrono::steady_clock::now();
    spin(seconds, nullptr);
    double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    int encodedFrames = source.taken - takenBefore;
    int fpsDone = 0;
    float pps = 0;
    int bps = 0;
    VideoQualityDef q;
    encoder.getEncodeInfo(fpsDone, pps, bps, q);
    emit encoder.s_stopEncode();
    task.stopCapture();
    spin(0.5, nullptr);
    std::string received = receiver.finish();
    ::FLKClean();

    double ours = cpu / wall;
    std::vector<VideoFrameData> kept;
    {
        std::lock_guard<std::mutex> lock(source.mutex);
        kept = source.kept;
    }
    std::string x264Line;
    double x264Cpu = x264Seconds(kept, row.width, row.height, fps, q.crf, dir.path(), x264Line);
    std::printf(
        "video_bench: %.1f s of synthetic 1280x720 video at %d fps, denoise on, encoded %dx%d (%s, crf %d, "
        "range %d-%d)\n",
        wall, fps, row.width, row.height, row.preset2.toUtf8().constData(), q.crf, row.crfMin, row.crfMax);
    std::printf("  our path (capture task, denoise, encoder, transport): %.3f CPU s per s of video "
                "(%d frames encoded, %d packets sent, %d refused, %.0f kB/s)\n",
                ours, encodedFrames, port.sent.load(), port.refused.load(),
                port.bytes.load() / 1024.0 / wall);
    std::printf("  receiver: %s\n", received.empty() ? "no answer" : received.c_str());
    if (x264Cpu < 0 || kept.empty()) {
        std::printf("  x264 baseline: could not run (%s)\n", x264Line.c_str());
        return 1;
    }
    double baseline = x264Cpu / (kept.size() / double(fps));
    std::printf("  baseline: %s\n", x264Line.c_str());
    std::printf("  baseline (x264 on the same %zu frames): %.3f CPU s per s of video\n", kept.size(),
                baseline);
    std::printf("  ratio ours/x264: %.2f\n", baseline > 0 ? ours / baseline : 0.0);
    std::printf("  goal (at most 0.30 of one core): %s\n", ours <= 0.30 ? "met" : "not met");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 20;
    int fps = 30;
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
        else if (a == "--fps")
            fps = std::atoi(next());
        else if (a == "--png")
            png = next();
        else if (a == "--receiver")
            receiverPort = std::atoi(next());
        else {
            std::fprintf(stderr, "usage: video_bench [--seconds S] [--fps N] [--png FILE] | --receive N\n");
            return 2;
        }
    }
    if (receiverPort > 0)
        return runReceiver(argc, argv, static_cast<unsigned short>(receiverPort),
                           QString::fromStdString(png));
    if (receiveStreams > 0)
        return runReceiveBench(argc, argv, receiveStreams, secondsGiven && seconds > 0 ? seconds : 10);
    if (seconds <= 0 || fps <= 0 || fps > 30) {
        std::fprintf(stderr, "video_bench: --seconds must be positive and --fps 1 to 30\n");
        return 2;
    }
    return runSender(argc, argv, seconds, fps, png);
}
