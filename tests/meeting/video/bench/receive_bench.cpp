// Cost of receiving camera video: N streams of 640x360 H.264 (15 fps) through the
// receiving side as the program runs it (routing under the table lock, one decoder
// thread per stream, BGRA pictures fetched as the windows fetch them), beside the stream
// decoder alone on the same packets in one loop on one thread (each the cheapest of three
// interleaved runs). Prints the CPU seconds per second of video of each and their ratio.
#include "receive_bench.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoDecoders.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFps = 15;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kRounds = 3;

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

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

// The program's receiving side, every stream its own sender terminal; CPU seconds.
double routedRun(CAppDataSaveFile& settings, const Packets& packets, int streams, int frameCount)
{
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    env.settings = &settings;
    KVideoDecoders decoders(env);
    for (int s = 0; s < streams; ++s)
        decoders.setSender(static_cast<short>(s + 1), QStringLiteral("bench"));
    std::atomic<int> decoded{0};
    QObject::connect(
        &decoders, &KVideoDecoders::s_decoded, &decoders,
        [&](short termId, qint8 camId) {
            VideoFrameData frame;
            decoders.getVideoFrame(termId, camId, frame);
            ++decoded;
        },
        Qt::QueuedConnection);
    const double start = processCpuSeconds();
    for (int i = 0; i < frameCount; ++i) {
        for (int s = 0; s < streams; ++s) {
            const QByteArray& p = packets[static_cast<size_t>(s)][static_cast<size_t>(i)];
            decoders.OnRecvData(static_cast<unsigned short>(s + 1),
                                reinterpret_cast<const unsigned char*>(p.constData()),
                                static_cast<unsigned>(p.size()));
        }
        // A camera's pace: the next pictures follow once these are shown. The wait
        // sleeps until the decoders' signals arrive.
        while (decoded.load() < (i + 1) * streams)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double used = processCpuSeconds() - start;
    decoders.DeleteAllDecoder();
    return used;
}

// The stream decoder alone, every stream in one loop on this thread; CPU seconds.
double aloneRun(CAppDataSaveFile& settings, const Packets& packets, int streams, int frameCount)
{
    std::vector<std::unique_ptr<KVideoDecoderH264>> decoders;
    for (int s = 0; s < streams; ++s) {
        decoders.push_back(std::make_unique<KVideoDecoderH264>(static_cast<short>(s + 1), s % 8, &settings));
        decoders.back()->openCodec();
    }
    const double start = processCpuSeconds();
    VideoFrameData frame;
    for (int i = 0; i < frameCount; ++i)
        for (int s = 0; s < streams; ++s) {
            decoders[static_cast<size_t>(s)]->slot_recvData(
                packets[static_cast<size_t>(s)][static_cast<size_t>(i)]);
            decoders[static_cast<size_t>(s)]->takeDecodedFrame(frame);
        }
    return processCpuSeconds() - start;
}

} // namespace

int runReceiveBench(int argc, char** argv, int streams, double seconds)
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

    // Each side runs several times, interleaved, and keeps its cheapest run: what the
    // machine's other work adds to one run is not the code's cost.
    double routed = 1e9;
    double alone = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        routed = std::min(routed, routedRun(settings, packets, streams, frameCount));
        alone = std::min(alone, aloneRun(settings, packets, streams, frameCount));
    }
    const double routedPerSecond = routed / seconds;
    const double alonePerSecond = alone / seconds;
    std::printf("receive: %d streams of %dx%d at %d fps for %.0f s\n", streams, kWidth, kHeight, kFps,
                seconds);
    std::printf("receiving side: %.3f CPU s per s of video\n", routedPerSecond);
    std::printf("decoder alone:  %.3f CPU s per s of video\n", alonePerSecond);
    std::printf("ratio: %.2f (goal <= 1.30)\n", alonePerSecond > 0 ? routedPerSecond / alonePerSecond : 0.0);
    return 0;
}
