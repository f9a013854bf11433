// A share of scrolling text from terminal A to terminal B through the media relay, next to
// ffmpeg's x11grab into libx264 (superfast, zerolatency, 8 fps) of the same region in the
// same run; with --record, the recorder next to ffmpeg writing the same kind of MP4.
// Built with everything, run by hand or by scripts/bench-all.sh under the test X server,
// never by ctest:
//   bash scripts/with-test-env.sh build/ci/bin/share_bench [--seconds S] [--repeats N] [--record]
// Each side runs N times (default 5) for S seconds (default 5), the two sides taking turns.
// Prints frames per second at B, grab-to-decode latency p50/p99, the capture thread's CPU
// (median and spread) and per frame, B's decode ms, and the CPU ratio against ffmpeg's
// (goals: the share's ratio at most 0.6, the recorder's at most 1.0, latency p50 under
// 150 ms). B's picture is checked against the screen by PSNR once the text stops; the
// recording by ffprobe. Exit status 1 when a goal is missed or a check fails.
#include "RecordingCtrlPorts.h"
#include "RelayShareSupport.h"
#include "meeting/screenshare/ScreenShareLib.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/record/MeetRecordImpl.h"
#include "platform/Allocator.h"
#include "platform/input/RecordingInjector.h"
#include "support/BenchSupport.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pthread.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMeet = 615;
constexpr int kWidth = 1024, kHeight = 700;
// The codec's lossy regions keep B's picture about 30 dB from the screen; a lost, shifted or
// garbled region costs far more (white against black text is 10 dB or less).
constexpr double kMinPsnr = 25;
// The scrolling text's own thread, whose drawing is no part of either side's cost.
constexpr const char* kTextThread = "ScrollText";

// Scrolling text in a window of its own display connection, redrawn every 50 ms.
class ScrollingText {
  public:
    ScrollingText() : m_thread([this] { run(); }) {}
    ~ScrollingText()
    {
        m_stop = true;
        m_thread.join();
    }
    // Stops the scrolling once the lines on the screen are whole; false when the drawing
    // thread did not answer.
    bool pause()
    {
        m_pause = true;
        return waitUntil([this] { return m_paused.load(); }, 10000, 5);
    }

  private:
    void run()
    {
        pthread_setname_np(pthread_self(), kTextThread);
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return;
        XSetWindowAttributes attr{};
        attr.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
        attr.override_redirect = True;
        const Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attr);
        XMapRaised(dpy, w);
        GC gc = XCreateGC(dpy, w, 0, nullptr);
        XSetForeground(dpy, gc, BlackPixel(dpy, DefaultScreen(dpy)));
        int line = 0;
        while (!m_stop) {
            if (m_pause) {
                m_paused = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            XClearWindow(dpy, w);
            for (int row = 0; row < kHeight / 14; ++row) {
                const std::string text = "line " + std::to_string(line + row) +
                                         ": the quick brown fox jumps over the lazy dog, again and again " +
                                         std::to_string((line + row) * 7919 % 100000);
                XDrawString(dpy, w, gc, 8, 14 + row * 14, text.c_str(), int(text.size()));
            }
            XSync(dpy, False);
            ++line;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XFreeGC(dpy, gc);
        XDestroyWindow(dpy, w);
        XCloseDisplay(dpy);
    }
    std::atomic<bool> m_stop{false}, m_pause{false}, m_paused{false};
    std::thread m_thread;
};

// The encoder of both ffmpeg runs, as the share's and the recorder's: libx264, superfast,
// zerolatency.
const QStringList kX264{"-c:v", "libx264", "-preset", "superfast", "-tune", "zerolatency"};

// CPU seconds of an ffmpeg run (user and system of the child, through wait4); -1 when it
// failed.
double ffmpegCpuSeconds(const QStringList& args)
{
    std::vector<std::string> argv{"ffmpeg"};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    const bench::ChildRun run = bench::runChild(argv);
    return run.ok() ? run.cpuSeconds : -1;
}

// ffmpeg's start-up: the same command for one picture's time (-t 0.125 at 8 fps in place of
// the run's length), run `repeats` times apart; the median, which each timed ffmpeg run is
// counted less, as ours is counted in a process already running. `args` holds "-t" and
// the run's length.
bench::Stats ffmpegStartup(QStringList args, int repeats, bool* failed)
{
    const qsizetype t = args.indexOf("-t");
    if (t >= 0 && t + 1 < args.size())
        args[t + 1] = "0.125";
    return bench::summarize(bench::repeat(
        repeats, [&] { return ffmpegCpuSeconds(args); }, failed));
}

// The region of the screen as the X server holds it, as 32-bit pixels.
QImage screenRegion(int width, int height)
{
    QImage out;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return out;
    if (XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), 0, 0, unsigned(width), unsigned(height),
                                AllPlanes, ZPixmap)) {
        if (img->bits_per_pixel == 32)
            out = QImage(reinterpret_cast<const uchar*>(img->data), width, height, img->bytes_per_line,
                         QImage::Format_RGB32)
                      .copy();
        XDestroyImage(img);
    }
    XCloseDisplay(dpy);
    return out;
}

double psnr(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    return bench::psnrRgb32(x.constBits(), int(x.bytesPerLine()), y.constBits(), int(y.bytesPerLine()),
                            x.width(), x.height());
}

std::unique_ptr<ScreenShareLib> module(short termId, ScreenTransport transport, ScreenShareLocCtrl* executor)
{
    ScreenSharePeers peers;
    peers.ownTermId = [termId] { return termId; };
    peers.isHost = [] { return false; };
    peers.loginState = [] { return 2; };
    peers.shareProxy = [] { return Ice::ObjectPrx(); };
    return std::make_unique<ScreenShareLib>(peers, transport, executor);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Runs the event loop, sleeping between events, for the given time.
void runFor(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

int shareBench(int seconds, int repeats)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    flktest::RelayProcess relay;
    DLL::FLKInstance linkA, linkB;
    if (!relay.ok() || !joinWithScreen(relay, kMeet, linkA, linkB)) {
        fprintf(stderr, "share_bench: the relay or the transports did not start\n");
        return 1;
    }
    ScrollingText text;
    auto shared = std::make_shared<RecordingInjector::Shared>();
    ScreenShareLocCtrl executor(
        recordingCtrlPorts(shared, QRect(0, 0, kWidth, kHeight), [] { return platform::steadyClockMs(); }));
    auto a = module(1, instanceTransport(linkA), &executor);
    auto b = module(2, instanceTransport(linkB), nullptr);
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(0, 0, kWidth, kHeight);
    a->setShareCfg(cfg);

    std::map<uint32_t, int64_t> asked;
    QObject::connect(
        &a->localCatch().catchThread(), &CatchThread::s_Docatch, a.get(),
        [&](SCDoCatch job) { asked[job.sn] = platform::steadyClockMs(); }, Qt::DirectConnection);
    bool measuring = false;
    std::vector<double> latencies, decodeMs;
    size_t frames = 0, received = 0;
    VDecode_imp ownDecoder;
    ownDecoder.init();
    // Connected after the module's own connection: the module has decoded the frame when
    // this runs.
    QObject::connect(&b->receiver(), &ScreenShareMsCallBack::s_RecivedFrameData, b.get(),
                     [&](const QByteArray& frame) {
                         screenframe::FrameHeader h;
                         if (!screenframe::readHeader(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                      uint32_t(frame.size()), h))
                             return;
                         QElapsedTimer decode;
                         decode.start();
                         ownDecoder.DecodeAFrame(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                 uint32_t(frame.size()));
                         ++received;
                         if (!measuring)
                             return;
                         ++frames;
                         decodeMs.push_back(double(decode.nsecsElapsed()) / 1e6);
                         auto it = asked.find(h.sn);
                         if (it != asked.end())
                             latencies.push_back(double(platform::steadyClockMs() - it->second));
                     });

    const Conference::ScreenShareInfo info{"", "", true, Conference::SSST_SHARING, 1, 0, false};
    auto start = [&] {
        b->slot_notifyStartScreenShare(info);
        a->slot_notifyStartScreenShare(info);
    };
    auto stop = [&] {
        a->slot_notifyStopScreenShare(1);
        b->slot_notifyStopScreenShare(1);
    };
    std::vector<double> framesPerRun;
    // x264 on one thread, as the share's encoder runs.
    const QStringList ffmpegArgs = QStringList{"-hide_banner",
                                               "-loglevel",
                                               "error",
                                               "-f",
                                               "x11grab",
                                               "-framerate",
                                               "8",
                                               "-video_size",
                                               QString("%1x%2").arg(kWidth).arg(kHeight),
                                               "-i",
                                               display + "+0,0",
                                               "-t",
                                               QString::number(seconds)} +
                                   kX264 + QStringList{"-threads", "1", "-f", "null", "-"};
    const bench::Paired cpu = bench::repeatPaired(
        repeats,
        [&] {
            // Counted as ffmpeg's whole run is: from the share's start, its first key frame
            // included, to its end.
            // The capture thread lives from the share's start to its end: its clock is read
            // before the end takes it.
            const size_t framesBefore = frames;
            const double cpuBefore = bench::namedThreadsCpuSeconds("ScreenCatch");
            measuring = true;
            start();
            runFor(seconds);
            const double used = bench::namedThreadsCpuSeconds("ScreenCatch") - cpuBefore;
            stop();
            measuring = false;
            framesPerRun.push_back(double(frames - framesBefore));
            return used;
        },
        [&] { return ffmpegCpuSeconds(ffmpegArgs); });
    bool startupFailed = false;
    const bench::Stats startup = ffmpegStartup(ffmpegArgs, repeats, &startupFailed);

    // B's picture against the screen: once the text stands still, B must show what is there.
    start();
    const bool paused = text.pause();
    const QImage source = screenRegion(kWidth, kHeight);
    double lastPsnr = 0;
    QSize seen;
    waitUntil(
        [&] {
            // B keeps the whole monitor's picture; the share is its top left corner.
            const QImage picture = b->getScreenImage();
            seen = picture.size();
            lastPsnr = psnr(picture.copy(0, 0, kWidth, kHeight), source);
            return lastPsnr >= kMinPsnr;
        },
        20000, 50);
    stop();

    const bench::Stats ours = bench::summarize(cpu.ours),
                       theirs = bench::summarize(bench::lessEach(cpu.theirs, startup.median)),
                       fps = bench::summarize(framesPerRun);
    double decodeMean = 0;
    for (double d : decodeMs)
        decodeMean += d;
    decodeMean = decodeMs.empty() ? 0 : decodeMean / double(decodeMs.size());
    const double perSecond = 1.0 / seconds, ffmpegFrames = 8.0 * seconds;
    printf("share: %d runs of %d s each side, start and end included: CPU of A's capture thread (grab and "
           "encode) against the whole ffmpeg process less its start-up\n",
           repeats, seconds);
    printf("share: frames at B per run %s (%.1f fps)\n", bench::describe(fps, "").c_str(),
           fps.median / seconds);
    printf("share: grab-to-decode latency p50 %.0f ms, p99 %.0f ms (goal p50 < 150 ms)\n",
           percentile(latencies, 0.5), percentile(latencies, 0.99));
    printf("share: capture thread CPU %s of a core, %.2f ms per frame; B's decode %.2f ms per frame\n",
           bench::describe(ours, "%", 100 * perSecond).c_str(),
           fps.median > 0 ? 1000 * ours.median / fps.median : 0.0, decodeMean);
    printf("baseline: ffmpeg x11grab -> libx264 superfast zerolatency 8 fps, one thread, less its start-up: "
           "CPU %s of a core, %.2f ms per frame\n",
           bench::describe(theirs, "%", 100 * perSecond).c_str(), 1000 * theirs.median / ffmpegFrames);
    printf("baseline: ffmpeg's start-up (the same command for one picture's time), apart: %s\n",
           bench::describe(startup, "cpu-s").c_str());
    const double ratio = theirs.median > 0 ? ours.median / theirs.median : -1.0;
    printf("ratio: share CPU / baseline CPU = %.2f (goal <= 0.6)\n", ratio);
    printf(
        "picture: B's %dx%d, its top left %dx%d against the screen once the text stood still: PSNR %.1f dB\n",
        seen.width(), seen.height(), source.width(), source.height(), lastPsnr);

    bench::Verdict verdict;
    verdict.check(!cpu.failed && !startupFailed, "ffmpeg ran every time");
    verdict.check(fps.min > 0, "frames reach B in every run");
    verdict.check(paused, "the scrolling text stopped");
    verdict.check(lastPsnr >= kMinPsnr, "B's picture within 25 dB of the screen");
    verdict.line("share_bench.cpu", bench::figure(theirs.median * perSecond, "cpu-s/s(ffmpeg)"), ratio,
                 bench::Goal::atMost(0.6));
    verdict.figureLine("share_bench.latency_p50", "-", percentile(latencies, 0.5), "ms",
                       bench::Goal::atMost(150));
    flktest::detach(linkA);
    flktest::detach(linkB);
    linkA.Clean();
    linkB.Clean();
    return verdict.exitCode();
}

// Video frames and codec of a recording, by ffprobe ("h264,40"); empty when unreadable.
std::string probeVideo(const QString& file, const QString& scratch)
{
    const std::string out = (scratch + "/probe.txt").toStdString();
    bench::ChildOptions options;
    options.stdoutPath = out;
    const bench::ChildRun run = bench::runChild(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
         "stream=codec_name,nb_read_packets", "-of", "csv=p=0", file.toStdString()},
        options);
    if (!run.ok())
        return {};
    QFile f(QString::fromStdString(out));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string();
}

int recordBench(int seconds, int repeats)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    QTemporaryDir dir;
    ScrollingText text;
    int ourRun = 0, theirRun = 0;
    std::vector<std::string> ourProbes, theirProbes;
    // ffmpeg recording the same screen with silent audio into an MP4 file.
    const auto recordArgs = [&](const QString& file) {
        return QStringList{"-hide_banner", "-loglevel",
                           "error",        "-y",
                           "-f",           "x11grab",
                           "-draw_mouse",  "1",
                           "-framerate",   "8",
                           "-i",           display,
                           "-f",           "lavfi",
                           "-i",           "anullsrc=r=16000:cl=mono",
                           "-t",           QString::number(seconds),
                           "-map",         "0:v",
                           "-map",         "1:a",
                           "-s",           "1280x720",
                           "-pix_fmt",     "yuv420p",
                           "-c:a",         "aac",
                           "-b:a",         "32k"} +
               kX264 + QStringList{file};
    };
    const bench::Paired cpu = bench::repeatPaired(
        repeats,
        [&]() -> double {
            // The whole process from before the recorder exists to after its file is
            // finished, as ffmpeg's whole run is counted, less the thread drawing the text.
            const double before = bench::processCpuSeconds() - bench::namedThreadsCpuSeconds(kTextThread);
            MeetRecordImpl recorder;
            MeetRecordParam p;
            p.path = dir.path() + QString("/ours%1").arg(ourRun++);
            p.frameRate = 8;
            p.bitRate = 1000000;
            p.resolution = QSize(1280, 720);
            if (!recorder.initRecord(p) || !recorder.startRecord())
                return -1;
            // 16 kHz audio in real time, as the voice bridge hands it on, from a timer: the
            // thread sleeps between blocks.
            std::vector<short> silence(320, 0);
            QElapsedTimer t;
            t.start();
            int64_t fed = 0;
            QEventLoop loop;
            QTimer feed;
            QObject::connect(&feed, &QTimer::timeout, &loop, [&] {
                while (fed * 20 < t.elapsed()) {
                    recorder.appendMicAudio(silence.data(), int(silence.size() * 2));
                    ++fed;
                }
                if (t.elapsed() >= seconds * 1000)
                    loop.quit();
            });
            feed.start(20);
            loop.exec();
            recorder.stopRecord(false);
            recorder.waitRecordEnd(60000);
            const double used =
                bench::processCpuSeconds() - bench::namedThreadsCpuSeconds(kTextThread) - before;
            ourProbes.push_back(probeVideo(p.path + ".mp4", dir.path()));
            return used;
        },
        [&]() -> double {
            const QString file = dir.path() + QString("/base%1.mp4").arg(theirRun++);
            const double used = ffmpegCpuSeconds(recordArgs(file));
            theirProbes.push_back(probeVideo(file, dir.path()));
            return used;
        });
    bool startupFailed = false;
    const bench::Stats startup =
        ffmpegStartup(recordArgs(dir.path() + "/startup.mp4"), repeats, &startupFailed);
    const bench::Stats ours = bench::summarize(cpu.ours),
                       theirs = bench::summarize(bench::lessEach(cpu.theirs, startup.median));
    const double perSecond = 1.0 / seconds, frames = 8.0 * seconds;
    printf("record: %d runs of %d s each side (8 fps, 1280x720)\n", repeats, seconds);
    printf("record: recorder CPU (the process less the text's thread) %s of a core, %.2f ms per frame\n",
           bench::describe(ours, "%", 100 * perSecond).c_str(), 1000 * ours.median / frames);
    printf("baseline: ffmpeg x11grab -> libx264 + aac MP4, less its start-up: CPU %s of a core, %.2f ms per "
           "frame\n",
           bench::describe(theirs, "%", 100 * perSecond).c_str(), 1000 * theirs.median / frames);
    printf("baseline: ffmpeg's start-up (the same command for one picture's time), apart: %s\n",
           bench::describe(startup, "cpu-s").c_str());
    const double ratio = theirs.median > 0 ? ours.median / theirs.median : -1.0;
    printf("ratio: recorder CPU / baseline CPU = %.2f (goal <= 1.0)\n", ratio);

    bench::Verdict verdict;
    verdict.check(!cpu.failed && !startupFailed, "the recorder and ffmpeg ran every time");
    // A recording holds H.264 at about the frame rate asked (half of it on a starved machine).
    auto playable = [&](const std::string& probe) {
        const size_t comma = probe.find(',');
        return probe.compare(0, comma, "h264") == 0 && comma != std::string::npos &&
               atoi(probe.c_str() + comma + 1) >= int(frames / 2);
    };
    for (const std::string& probe : ourProbes)
        verdict.check(playable(probe),
                      "the recording holds H.264 frames at the frame rate (ffprobe: " + probe + ")");
    for (const std::string& probe : theirProbes)
        verdict.check(playable(probe), "ffmpeg's recording holds H.264 frames (ffprobe: " + probe + ")");
    verdict.line("share_bench.record_cpu", bench::figure(theirs.median * perSecond, "cpu-s/s(ffmpeg)"), ratio,
                 bench::Goal::atMost(1.0));
    return verdict.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 5, repeats = bench::kRepeats;
    bool record = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--repeats") && i + 1 < argc)
            repeats = std::max(bench::kRepeats, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--record"))
            record = true;
        else {
            fprintf(stderr, "usage: share_bench [--seconds S] [--repeats N] [--record]\n");
            return 2;
        }
    }
    return record ? recordBench(seconds, repeats) : shareBench(seconds, repeats);
}
