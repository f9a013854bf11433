// Cost of receiving camera video: N streams of 640x360 H.264 (15 fps) through the
// receiving side as the program runs it (routing under the table lock, one decoder
// thread per stream, BGRA pictures fetched as the windows fetch them), beside the stream
// decoder alone on the same packets in one loop on one thread, both taking the pictures
// in real time as a meeting brings them, alternating, each run --repeats times. Prints
// the CPU seconds per second of video of each (median and spread) and their ratio; checks
// that both sides decoded every packet; exits 1 when a check fails or the receiving side
// costs more than 1.3 times the decoder alone.
#include "receive_bench.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoDecoders.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoTestSupport.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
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
constexpr double kGoal = 1.30;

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

// The program's receiving side, every stream its own sender terminal; CPU seconds. Adds
// the pictures fetched to `pictures`.
double routedRun(CAppDataSaveFile& settings, const Packets& packets, int streams, int frameCount,
                 int& pictures)
{
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    env.settings = &settings;
    KVideoDecoders decoders(env);
    for (int s = 0; s < streams; ++s)
        decoders.setSender(static_cast<short>(s + 1), QStringLiteral("bench"));
    std::atomic<int> decoded{0};
    // Connected as the windows' controller is: on the GUI thread, called where the
    // decoders' signal arrives.
    QObject::connect(&decoders, &KVideoDecoders::s_decoded, &decoders, [&](short termId, qint8 camId) {
        VideoFrameData frame;
        if (decoders.getVideoFrame(termId, camId, frame) && frame.width == kWidth && frame.height == kHeight)
            ++pictures;
        ++decoded;
    });
    const double start = processCpuSeconds();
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
        // decoders' signals arrive.
        while (decoded.load() < (i + 1) * streams)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double used = processCpuSeconds() - start;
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
    VideoFrameData frame;
    const Pace pace;
    for (int i = 0; i < frameCount; ++i) {
        pace.waitForPicture(i);
        for (int s = 0; s < streams; ++s) {
            decoders[static_cast<size_t>(s)]->slot_recvData(
                packets[static_cast<size_t>(s)][static_cast<size_t>(i)]);
            if (decoders[static_cast<size_t>(s)]->takeDecodedFrame(frame) && frame.width == kWidth &&
                frame.height == kHeight)
                ++pictures;
        }
    }
    return processCpuSeconds() - start;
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

    int routedPictures = 0, alonePictures = 0;
    const bench::Paired runs = bench::repeatPaired(
        repeats, [&] { return routedRun(settings, packets, streams, frameCount, routedPictures) / seconds; },
        [&] { return aloneRun(settings, packets, streams, frameCount, alonePictures) / seconds; });
    const bench::Stats routed = bench::summarize(runs.ours);
    const bench::Stats alone = bench::summarize(runs.theirs);
    std::printf("receive: %d streams of %dx%d at %d fps for %.0f s, %d runs each side\n", streams, kWidth,
                kHeight, kFps, seconds, repeats);
    std::printf("receiving side: %s\n", bench::describe(routed, "cpu-s/s").c_str());
    std::printf("decoder alone:  %s\n", bench::describe(alone, "cpu-s/s").c_str());
    bench::Verdict verdict;
    const int expected = repeats * streams * frameCount;
    verdict.check(routedPictures == expected, "receiving side pictures " + std::to_string(routedPictures) +
                                                  " of " + std::to_string(expected));
    verdict.check(alonePictures == expected, "decoder alone pictures " + std::to_string(alonePictures) +
                                                 " of " + std::to_string(expected));
    verdict.line("video_receive", bench::figure(alone.median, "cpu-s/s"),
                 alone.median > 0 ? routed.median / alone.median : 0, bench::Goal::atMost(kGoal));
    return verdict.exitCode();
}
