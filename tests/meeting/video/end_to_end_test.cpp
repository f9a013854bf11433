// The camera path end to end: the synthetic camera through a capture task and an
// encoder into the media transport (the program's facade), through the media relay to a
// second transport instance, into a stream decoder. Pictures must arrive in order and
// close to what the encoder was given.
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/video/DecoderTerminal.h"
#include "meeting/video/KCapTask.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoEncoderH264.h"
#include "meeting/video/VideoQualityTable.h"
#include "meeting/video/VideoTestSupport.h"
#include "support/FacadeTerminal.h"
#include "support/WaitUntil.h"

#include "external/ferrylink/TransportTestSupport.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <map>

using namespace videotest;

namespace {

constexpr int kMeet = 3301;

// Hands the capture task's pictures to the encoder and keeps a copy of each, in the
// order the encoder took them (which is the order of the sequence numbers).
class RecordingSource : public NetFrameSource {
  public:
    explicit RecordingSource(KCapTask& task) : m_task(task) {}
    bool takeNetFrame(VideoFrameData& out) override
    {
        if (!m_task.takeNetFrame(out))
            return false;
        std::lock_guard<std::mutex> lock(mutex);
        taken.push_back(out);
        return true;
    }
    std::mutex mutex;
    std::vector<VideoFrameData> taken;

  private:
    KCapTask& m_task;
};

struct Decoded {
    uint16_t sn;
    VideoFrameData frame;
};

TEST(VideoEndToEnd, CameraToRemoteDecoderThroughTheRelay)
{
    TempProgramDir dir;
    initCoder();
    flktest::RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    CAppDataSaveFileI settings(dir.path());
    settings.setInt(AppData::syntheticCamera, 1);

    // Receiving terminal 2: its own transport instance and the decoder of terminal 1's
    // camera 0.
    KVideoDecoderH264 decoder(1, 0, &settings);
    std::mutex decodedMutex;
    std::vector<Decoded> decoded;
    QObject::connect(
        &decoder, &KVideoDecoderH264::s_decoded, &decoder,
        [&](short, qint8) {
            Decoded d;
            d.sn = decoder.lastSn();
            if (decoder.takeDecodedFrame(d.frame)) {
                std::lock_guard<std::mutex> lock(decodedMutex);
                decoded.push_back(d);
            }
        },
        Qt::DirectConnection);
    decoder.start();
    ToDecoder toDecoder(decoder);
    DLL::FLKInstance receiver;
    receiver.SetVideoCallback(&toDecoder);
    ASSERT_TRUE(flktest::join(receiver, relay.port(), kMeet, 2, DLL::FLK_PROTO_UDP));

    // Sending terminal 1: the program's transport through the facade.
    ASSERT_TRUE(zttest::startFacadeTerminal(relay.port(), kMeet, "sender"));
    ASSERT_GT(DLL::FLKGetStreamService()->VideoAllocRaw(cameraStream(DLL::FLK_IO_SEND), true), 0);
    ASSERT_GT(receiver.GetStreamService()->VideoAllocRaw(cameraStream(DLL::FLK_IO_RECV), false), 0);
    ASSERT_TRUE(
        waitUntil([&] { return relay.command("STREAMS " + std::to_string(kMeet) + " 2") == "OK 1"; }));

    // The camera side: capture task and encoder as the video module drives them.
    CapTaskEnv capEnv;
    capEnv.settings = &settings;
    KCapTask task("synthetic:camera", 0, false, capEnv);
    std::vector<bool> results;
    QObject ctx;
    QObject::connect(&task, &KCapTask::s_startDevRslt, &ctx, [&](bool ok) { results.push_back(ok); });
    RecordingSource source(task);
    VideoEncoderEnv encEnv;
    encEnv.settings = &settings;
    encEnv.ownTermId = 1;
    KVideoEncoderH264 encoder(&source, "synthetic:camera", 0, false, encEnv);
    const VideoQualityDef& row = videoQualityRow(1, 4); // 640x360
    emit encoder.s_setUiID(1);
    emit task.s_setUiID(1);
    emit task.s_setCapSize(VDEF_HD, 15);
    emit encoder.s_setQuality(row, 15);
    emit task.s_setDeNoise(true);
    emit task.s_setNetOut(true);
    emit task.s_setLocOut(false);
    emit task.s_startCap();
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }, 15000));
    ASSERT_TRUE(results[0]);
    emit encoder.s_startEncode();

    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(decodedMutex);
            return decoded.size() >= 25;
        },
        60000));
    emit encoder.s_stopEncode();
    task.stopCapture();

    std::vector<Decoded> got;
    {
        std::lock_guard<std::mutex> lock(decodedMutex);
        got = decoded;
    }
    std::vector<VideoFrameData> sourceFrames;
    {
        std::lock_guard<std::mutex> lock(source.mutex);
        sourceFrames = source.taken;
    }
    EXPECT_EQ(got.front().sn, 0);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GT(got[i].sn, got[i - 1].sn) << "pictures arrive in order";
        }
        const VideoFrameData& pic = got[i].frame;
        ASSERT_EQ(pic.width, 640);
        ASSERT_EQ(pic.height, 360);
        EXPECT_EQ(pic.definition, 1);
        ASSERT_LT(got[i].sn, sourceFrames.size());
        const VideoFrameData& src = sourceFrames[got[i].sn];
        ASSERT_EQ(src.width, 1280);
        // What the encoder coded: the camera picture at the row's size.
        std::vector<uint8_t> scaled(static_cast<size_t>(getPicSize(src.format, 640, 360)));
        ASSERT_TRUE(scaleCov(src.format, reinterpret_cast<const uint8_t*>(src.data.constData()), src.width,
                             src.height, src.format, scaled.data(), 640, 360));
        std::vector<uint8_t> expected(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 640, 360)));
        ASSERT_TRUE(fmtCov(src.format, scaled.data(), AV_PIX_FMT_BGRA, expected.data(), 640, 360, false));
        EXPECT_GE(pictest::psnrBgra(expected.data(), reinterpret_cast<const uint8_t*>(pic.data.constData()),
                                    640, 360),
                  28);
    }

    receiver.SetVideoCallback(nullptr);
    decoder.quitAndWait();
    receiver.Clean();
    ::FLKClean();
}

} // namespace
