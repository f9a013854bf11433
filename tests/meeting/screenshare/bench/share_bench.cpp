// A share of scrolling text from terminal A to terminal B through the media relay, next to
// ffmpeg's x11grab into libx264 (superfast, zerolatency, 8 fps) of the same region in the
// same run; with --record, the recorder next to ffmpeg writing the same kind of MP4.
// Built with everything, run by hand under the test X server, never by ctest:
//   bash scripts/with-test-env.sh build/ci/bin/share_bench [--seconds 20] [--record]
// Prints frames per second at B, grab-to-decode latency p50/p99, the capture thread's CPU,
// B's decode ms, and the CPU ratios against the baseline (goals: ratios at most 1.0,
// latency p50 under 150 ms).
#include "RelayShareSupport.h"
#include "meeting/screenshare/ScreenShareLib.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/record/MeetRecordImpl.h"
#include "platform/input/RecordingInjector.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMeet = 615;
constexpr int kWidth = 1024, kHeight = 700;

// CPU seconds of the threads of this process whose name starts with prefix.
double threadCpuSeconds(const char* prefix)
{
    double total = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        char name[64] = {};
        if (FILE* f = fopen((base + "/comm").c_str(), "r")) {
            if (!fgets(name, sizeof name, f))
                name[0] = 0;
            fclose(f);
        }
        if (strncmp(name, prefix, strlen(prefix)) != 0)
            continue;
        if (FILE* f = fopen((base + "/stat").c_str(), "r")) {
            char buf[1024] = {};
            const size_t n = fread(buf, 1, sizeof buf - 1, f);
            fclose(f);
            buf[n] = 0;
            const char* p = strrchr(buf, ')');
            unsigned long utime = 0, stime = 0;
            if (p &&
                sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) == 2)
                total += double(utime + stime) / tick;
        }
    }
    closedir(dir);
    return total;
}

// Scrolling text in a window of its own display connection, redrawn every 50 ms.
class ScrollingText {
  public:
    ScrollingText() : m_thread([this] { run(); }) {}
    ~ScrollingText()
    {
        m_stop = true;
        m_thread.join();
    }

  private:
    void run()
    {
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
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// CPU seconds of an ffmpeg run (user and system of the child).
double ffmpegCpuSeconds(const QStringList& args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<QByteArray> keep;
        std::vector<char*> argv;
        keep.push_back("ffmpeg");
        for (const QString& a : args)
            keep.push_back(a.toUtf8());
        for (QByteArray& k : keep)
            argv.push_back(k.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        execvp("ffmpeg", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

void runFor(int seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int shareBench(int seconds)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    flktest::RelayProcess relay;
    DLL::FLKInstance linkA, linkB;
    if (!relay.ok() || !joinWithScreen(relay, kMeet, linkA, linkB)) {
        fprintf(stderr, "share_bench: the relay or the transports did not start\n");
        return 1;
    }
    ScrollingText text;
    ScreenCtrlPorts ports;
    auto shared = std::make_shared<RecordingInjector::Shared>();
    ports.makeInjector = [shared] { return std::make_unique<RecordingInjector>(shared); };
    ports.monitorRect = [](int) { return QRect(0, 0, kWidth, kHeight); };
    ports.tickMs = [] { return platform::steadyClockMs(); };
    ports.doubleClickMs = [] { return 400; };
    ScreenShareLocCtrl executor(ports);
    auto a = module(1, instanceTransport(linkA), &executor);
    auto b = module(2, instanceTransport(linkB), nullptr);
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(0, 0, kWidth, kHeight);
    a->setShareCfg(cfg);

    std::map<uint32_t, int64_t> asked;
    QObject::connect(
        &a->localCatch().catchThread(), &CatchThread::s_Docatch, a.get(),
        [&](SCDoCatch job) { asked[job.sn] = platform::steadyClockMs(); }, Qt::DirectConnection);
    std::vector<double> latencies, decodeMs;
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
                         auto it = asked.find(h.sn);
                         if (it != asked.end())
                             latencies.push_back(double(platform::steadyClockMs() - it->second));
                         QElapsedTimer decode;
                         decode.start();
                         ownDecoder.DecodeAFrame(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                 uint32_t(frame.size()));
                         decodeMs.push_back(double(decode.nsecsElapsed()) / 1e6);
                     });

    Conference::ScreenShareInfo info{"", "", true, Conference::SSST_SHARING, 1, 0, false};
    b->slot_notifyStartScreenShare(info);
    a->slot_notifyStartScreenShare(info);
    runFor(2); // the first I-frame and the scrolling settle
    latencies.clear();
    decodeMs.clear();
    const double cpuBefore = threadCpuSeconds("ScreenCatch");
    runFor(seconds);
    const double shareCpu = threadCpuSeconds("ScreenCatch") - cpuBefore;
    const size_t frames = latencies.size();
    a->slot_notifyStopScreenShare(1);
    b->slot_notifyStopScreenShare(1);

    const double baseCpu = ffmpegCpuSeconds({"-hide_banner",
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
                                             QString::number(seconds),
                                             "-c:v",
                                             "libx264",
                                             "-preset",
                                             "superfast",
                                             "-tune",
                                             "zerolatency",
                                             "-f",
                                             "null",
                                             "-"});
    double decodeMean = 0;
    for (double d : decodeMs)
        decodeMean += d;
    decodeMean = decodeMs.empty() ? 0 : decodeMean / double(decodeMs.size());
    printf("share: %zu frames in %d s at B: %.1f fps\n", frames, seconds, double(frames) / seconds);
    printf("share: grab-to-decode latency p50 %.0f ms, p99 %.0f ms (goal p50 < 150 ms)\n",
           percentile(latencies, 0.5), percentile(latencies, 0.99));
    printf("share: capture thread CPU %.1f%%, B's decode %.2f ms per frame\n", 100 * shareCpu / seconds,
           decodeMean);
    printf("baseline: ffmpeg x11grab -> libx264 superfast zerolatency 8 fps CPU %.1f%%\n",
           100 * baseCpu / seconds);
    printf("ratio: share CPU / baseline CPU = %.2f (goal <= 1.0)\n", baseCpu > 0 ? shareCpu / baseCpu : -1.0);
    flktest::detach(linkA);
    flktest::detach(linkB);
    linkA.Clean();
    linkB.Clean();
    return 0;
}

int recordBench(int seconds)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    QTemporaryDir dir;
    ScrollingText text;
    MeetRecordImpl recorder;
    MeetRecordParam p;
    p.path = dir.path() + "/bench";
    p.frameRate = 8;
    p.bitRate = 1000000;
    p.resolution = QSize(1280, 720);
    if (!recorder.initRecord(p) || !recorder.startRecord()) {
        fprintf(stderr, "share_bench: the recorder did not start\n");
        return 1;
    }
    // 16 kHz audio in real time, as the voice bridge hands it on.
    std::vector<short> silence(320, 0);
    QElapsedTimer t;
    t.start();
    const double before = threadCpuSeconds("MeetRecord");
    int64_t fed = 0;
    while (t.elapsed() < seconds * 1000) {
        while (fed * 20 < t.elapsed()) {
            recorder.appendMicAudio(silence.data(), int(silence.size() * 2));
            ++fed;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const double recordCpu = threadCpuSeconds("MeetRecord") - before;
    recorder.stopRecord(false);
    recorder.waitRecordEnd(60000);
    const double baseCpu = ffmpegCpuSeconds({"-hide_banner",
                                             "-loglevel",
                                             "error",
                                             "-y",
                                             "-f",
                                             "x11grab",
                                             "-draw_mouse",
                                             "1",
                                             "-framerate",
                                             "8",
                                             "-i",
                                             display,
                                             "-f",
                                             "lavfi",
                                             "-i",
                                             "anullsrc=r=16000:cl=mono",
                                             "-t",
                                             QString::number(seconds),
                                             "-map",
                                             "0:v",
                                             "-map",
                                             "1:a",
                                             "-c:v",
                                             "libx264",
                                             "-preset",
                                             "superfast",
                                             "-tune",
                                             "zerolatency",
                                             "-s",
                                             "1280x720",
                                             "-pix_fmt",
                                             "yuv420p",
                                             "-c:a",
                                             "aac",
                                             "-b:a",
                                             "32k",
                                             dir.path() + "/base.mp4"});
    printf("record: recorder thread CPU %.1f%% (8 fps, 1280x720)\n", 100 * recordCpu / seconds);
    printf("baseline: ffmpeg x11grab -> libx264 + aac MP4 CPU %.1f%%\n", 100 * baseCpu / seconds);
    printf("ratio: recorder CPU / baseline CPU = %.2f (goal <= 1.0)\n",
           baseCpu > 0 ? recordCpu / baseCpu : -1.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 20;
    bool record = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--record"))
            record = true;
    }
    return record ? recordBench(seconds) : shareBench(seconds);
}
