// The camera encoder on a scripted transport and a scripted tick clock: pacing, the
// maximum send rate, crf adaptation, key frames and the packets it writes.
#include "meeting/video/KVideoEncoderH264.h"
#include "meeting/video/VideoQualityTable.h"
#include "meeting/video/VideoTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace {

class EncoderTest : public ProgramDirTest {
  protected:
    void SetUp() override { initCoder(); }

    std::unique_ptr<KVideoEncoderH264> make(int devNum = 0, bool localPreview = false)
    {
        VideoEncoderEnv env;
        env.port = &port;
        env.settings = &settings;
        env.tick = clock.source();
        env.isFocus = [this] { return focus; };
        env.ownTermId = 12;
        env.ownThread = false;
        return std::make_unique<KVideoEncoderH264>(&source, "cam0", devNum, localPreview, env);
    }

    // One encode tick, the clock moved on by the interval first.
    void tick(KVideoEncoderH264& enc, uint32_t ms = 40)
    {
        clock.advance(ms);
        enc.slot_time2Encode();
    }

    CAppDataSaveFileI settings{programDir.path()};
    FakeClock clock;
    FakeSendPort port;
    FakeFrameSource source{144, 80};
    bool focus = false;
};

TEST_F(EncoderTest, PacingFollowsTheQueueFigures)
{
    struct Case {
        unsigned size, delay, confirm;
        bool encodes;
    } cases[] = {
        // fps 25: 1000 / 25 + 60 = 100 ms allowed while the confirm latency is lower.
        {5000, 99, 0, true},
        {5000, 100, 0, false},
        {5000, 99, 99, true},
        // A higher confirm latency allows up to itself, at most 500 ms.
        {5000, 150, 200, true},
        {5000, 499, 800, true},
        {5000, 500, 800, false},
        // A short queue may wait up to a second.
        {3000, 900, 0, true},
        {3000, 1000, 0, false},
        {4096, 900, 0, false},
    };
    auto enc = make();
    enc->slot_setQuality(videoQualityRow(0, 0), 25);
    enc->slot_startEncode();
    EXPECT_EQ(enc->encodeIntervalMs(), 40);
    for (const Case& c : cases) {
        port.size = c.size;
        port.delay = c.delay;
        port.confirm = c.confirm;
        int before = source.taken;
        tick(*enc);
        EXPECT_EQ(source.taken > before, c.encodes) << c.size << "/" << c.delay << "/" << c.confirm;
        // Under congestion the encoder polls at twice the frame rate.
        EXPECT_EQ(enc->encodeIntervalMs(), c.encodes ? 40 : 20)
            << c.size << "/" << c.delay << "/" << c.confirm;
    }
    // No picture waiting: poll again at half the interval.
    port.size = port.delay = port.confirm = 0;
    source.available = false;
    tick(*enc);
    EXPECT_EQ(enc->encodeIntervalMs(), 20);
}

TEST_F(EncoderTest, MaximumSendRateFromTheRow)
{
    struct Case {
        int bitrate;
        unsigned rate;
    } cases[] = {{500000, 75}, {40000, 60}, {1000000, 150}, {2000000, 300}, {0, 60}};
    auto enc = make();
    int width = 144;
    for (const Case& c : cases) {
        VideoQualityDef q = videoQualityRow(0, 0);
        q.width = (width += 16); // a new size opens the codec again
        q.bitrate = c.bitrate;
        enc->slot_setQuality(q, 12);
        ASSERT_TRUE(enc->hasCodec());
        EXPECT_EQ(port.rates.back(), c.rate) << c.bitrate;
    }
    // Another preset or bit rate with the same size, crf range and rate changes nothing.
    size_t opened = port.rates.size();
    VideoQualityDef q = videoQualityRow(0, 0);
    q.width = width;
    q.bitrate = 123456;
    q.preset = q.preset2 = "ultrafast";
    enc->slot_setQuality(q, 12);
    EXPECT_EQ(port.rates.size(), opened);
}

TEST_F(EncoderTest, PacketsCarryTheHeaderAndKeyFrames)
{
    source = FakeFrameSource(144, 80, 1);
    auto enc = make(2);
    enc->slot_setUiID(3);
    enc->slot_setQuality(videoQualityRow(0, 0), 25);
    enc->slot_startEncode();
    focus = true;
    for (int i = 0; i < 5; ++i)
        tick(*enc);
    // The transport refuses one packet: the next frame is a demanded key frame.
    port.accept = false;
    tick(*enc);
    port.accept = true;
    tick(*enc);
    tick(*enc);
    // Eight seconds after the last periodic demand comes the next key frame.
    for (int i = 0; i < 200; ++i)
        tick(*enc);
    tick(*enc, 200);

    std::vector<SentPacket> sent = port.takeSent();
    ASSERT_EQ(sent.size(), 209u);
    std::vector<int> keys;
    for (size_t i = 0; i < sent.size(); ++i) {
        VideoPacketHeader h;
        ASSERT_TRUE(videopacket::read(reinterpret_cast<const uint8_t*>(sent[i].data.constData()),
                                      static_cast<size_t>(sent[i].data.size()), h));
        EXPECT_EQ(h.sn, i) << "every produced frame is numbered, accepted or not";
        EXPECT_EQ(h.devID, 2);
        EXPECT_EQ(h.camID, 3);
        EXPECT_EQ(h.definition, 1);
        EXPECT_EQ(h.key, sent[i].key);
        EXPECT_TRUE(sent[i].focus);
        EXPECT_EQ(h.timeMs, 40u * (i + 1) + (i == 208 ? 160 : 0));
        if (h.key)
            keys.push_back(static_cast<int>(i));
    }
    // First frame, after the refusal, and 8 s after the first demand (frame 201 is the
    // first more than 8000 ms after frame 0).
    EXPECT_EQ(keys, (std::vector<int>{0, 6, 201}));
}

TEST_F(EncoderTest, CrfFollowsTheFrameRateThatGetsThrough)
{
    auto enc = make();
    QSignalSpy down(enc.get(), &KVideoEncoderH264::s_needDownVLevel);
    enc->slot_setQuality(videoQualityRow(0, 2), 25); // crf 28 in 25-30
    enc->slot_startEncode();
    EXPECT_EQ(enc->currentCrf(), 28);
    // 25 frames per second get through: the crf falls by one at most every 4 s.
    std::vector<std::pair<int, int>> changes; // (tick index, crf)
    int crf = 28;
    for (int i = 0; i < 400; ++i) {
        tick(*enc);
        if (enc->currentCrf() != crf) {
            crf = enc->currentCrf();
            changes.emplace_back(i, crf);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(99, 27)); // 4000 ms after the open
    EXPECT_EQ(changes[1], std::make_pair(199, 26));
    EXPECT_EQ(changes[2], std::make_pair(299, 25)); // the row's minimum holds
    EXPECT_EQ(down.count(), 0);

    // A new row keeps the adapted crf.
    enc->slot_setQuality(videoQualityRow(0, 3), 25);
    EXPECT_EQ(enc->currentCrf(), 25);

    // Nothing gets through: as the measured rate sinks the crf rises, and once nothing
    // was sent for 8 s it goes straight to the row's maximum; still nothing 4 s later
    // gives the advice to lower the level.
    port.accept = false;
    int ticksToTop = 0;
    int last = enc->currentCrf();
    std::vector<int> steps;
    for (; ticksToTop < 1000 && enc->currentCrf() != 30; ++ticksToTop) {
        tick(*enc);
        if (enc->currentCrf() != last)
            steps.push_back(last = enc->currentCrf());
    }
    EXPECT_EQ(enc->currentCrf(), 30);
    EXPECT_LE(ticksToTop, 400); // within 16 s
    ASSERT_GE(steps.size(), 2u);
    EXPECT_LT(steps[steps.size() - 2] + 1, 30); // the last step was a jump
    EXPECT_EQ(down.count(), 0);
    for (int i = 0; i < 110 && down.count() == 0; ++i)
        tick(*enc);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).value<VIDEO_LV_TYPE>(), VLV_3);
    EXPECT_EQ(enc->currentCrf(), 30);
}

// A reconfiguration between the demand and the encoding must not turn a demanded key
// frame into a P-frame: receivers that lost a packet would wait another 8 s.
TEST_F(EncoderTest, ReconfigurationKeepsADemandedKeyFrame)
{
    auto enc = make();
    enc->slot_setQuality(videoQualityRow(0, 2), 25);
    enc->slot_startEncode();
    for (int i = 0; i < 3; ++i)
        tick(*enc);
    // A stall of 9 s: the periodic key frame is due, and since nothing was sent for 8 s
    // the adaptation reconfigures the codec for the same picture.
    tick(*enc, 9000);
    EXPECT_EQ(enc->currentCrf(), 30);
    std::vector<SentPacket> sent = port.takeSent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(sent[0].key);
    EXPECT_FALSE(sent[1].key);
    EXPECT_TRUE(sent[3].key);
}

TEST_F(EncoderTest, StatisticsAndInfo)
{
    auto enc = make();
    QSignalSpy stats(enc.get(), &KVideoEncoderH264::s_speedStatic);
    int fps;
    float pps;
    int bps;
    VideoQualityDef q;
    EXPECT_FALSE(enc->getEncodeInfo(fps, pps, bps, q));
    enc->slot_setQuality(videoQualityRow(0, 1), 25);
    enc->slot_startEncode();
    for (int i = 0; i < 50; ++i)
        tick(*enc);
    ASSERT_TRUE(enc->getEncodeInfo(fps, pps, bps, q));
    EXPECT_EQ(fps, 25);
    EXPECT_EQ(q.width, 192);
    // With "VStaticDruation" unset the reported window is 0: 0 packets, 0 bytes.
    enc->slot_reportSpeed();
    ASSERT_EQ(stats.count(), 1);
    auto s = stats.at(0).at(0).value<VideoStreamStatic>();
    EXPECT_EQ(s.termID, 12);
    EXPECT_EQ(s.pps, 0.f);
    EXPECT_EQ(s.bps, 0);
    EXPECT_EQ(s.crf, 28);

    settings.setInt(AppData::VStaticDruation, 1000);
    auto counted = make();
    QSignalSpy stats2(counted.get(), &KVideoEncoderH264::s_speedStatic);
    counted->slot_setQuality(videoQualityRow(0, 1), 25);
    counted->slot_startEncode();
    for (int i = 0; i < 30; ++i)
        tick(*counted);
    counted->slot_reportSpeed();
    ASSERT_EQ(stats2.count(), 1);
    EXPECT_FLOAT_EQ(stats2.at(0).at(0).value<VideoStreamStatic>().pps, 25.f);

    QSignalSpy stopped(counted.get(), &KVideoEncoderH264::s_stopFinished);
    counted->slot_stopEncode();
    counted->slot_stopEncode();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(counted->getEncodeInfo(fps, pps, bps, q));
}

// Pictures of another size are scaled to the row's size; the local preview gets every
// packet; the packets decode.
TEST_F(EncoderTest, ScalesToTheRowAndFeedsThePreview)
{
    source = FakeFrameSource(320, 180);
    auto enc = make(0, true);
    QSignalSpy preview(enc.get(), &KVideoEncoderH264::s_localEncodDat);
    enc->slot_setQuality(videoQualityRow(0, 0), 25);
    // The source learns the size sent, to scale its pictures before denoising them.
    EXPECT_EQ(source.netSize, QSize(144, 80));
    enc->slot_startEncode();
    for (int i = 0; i < 3; ++i)
        tick(*enc);
    std::vector<SentPacket> sent = port.takeSent();
    ASSERT_EQ(sent.size(), 3u);
    ASSERT_EQ(preview.count(), 3);
    EXPECT_EQ(preview.at(2).at(0).toByteArray(), sent[2].data);
    void* dec = openDecH264();
    for (const SentPacket& p : sent) {
        int w = 0, h = 0;
        ASSERT_TRUE(decodeH264(dec, reinterpret_cast<const uint8_t*>(p.data.constData()) + 8,
                               p.data.size() - 8, &w, &h));
        EXPECT_EQ(w, 144);
        EXPECT_EQ(h, 80);
    }
    closeDecH264(dec);
}

} // namespace
