// Frame header, Opus wrappers, jitter buffers and mixing, WAV parsing: the receiving
// side of the engine without threads or devices.
#include "EngineTestSupport.h"
#include "FrameHeader.h"
#include "OpusCodec.h"
#include "ReceiveMixer.h"
#include "SignalChecks.h"
#include "WavFile.h"
#include "support/WavBytes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace framemixer_test {

using namespace hushwell;

// Codes a tone into frames of one sender, sequence numbers from first on.
class ToneSender {
  public:
    ToneSender(uint32_t streamId, double hz, double amplitude = 0.3)
        : m_streamId(streamId), m_hz(hz), m_amplitude(amplitude)
    {
    }
    std::vector<uint8_t> frame(uint16_t sequence)
    {
        std::vector<short> pcm = toneSamples(m_hz, m_amplitude, kFrameSamples * 2);
        std::vector<uint8_t> packet(kMaxOpusPacketBytes);
        const int bytes = m_encoder.encode(pcm.data(), packet.data(), int(packet.size()));
        std::vector<uint8_t> out;
        writeFrame(FrameHeader{m_streamId, sequence, uint32_t(sequence) * kFrameSamples}, packet.data(),
                   size_t(bytes), out);
        return out;
    }

  private:
    uint32_t m_streamId;
    double m_hz;
    double m_amplitude;
    OpusFrameEncoder m_encoder;
};

bool push(ReceiveMixer& mixer, const std::vector<uint8_t>& frame)
{
    return mixer.push(frame.data(), frame.size());
}

using namespace wavbytes;

double mixLevel(ReceiveMixer& mixer, bool* played = nullptr)
{
    std::vector<short> out(kFrameSamples);
    const bool any = mixer.mix(out.data());
    if (played)
        *played = any;
    return rmsDbfs(out);
}

TEST(FrameHeader, WrittenFrameReadsBackAndMalformedFramesAreRefused)
{
    const uint8_t packet[] = {1, 2, 3};
    std::vector<uint8_t> frame;
    writeFrame(FrameHeader{0x01020304u, 0xBEEF, 0xA0B0C0D0u}, packet, sizeof packet, frame);
    ASSERT_EQ(frame.size(), kFrameHeaderBytes + 3);
    EXPECT_EQ(frame[2], 0x04) << "stream id is little-endian";
    EXPECT_EQ(frame[6], 0xEF) << "sequence is little-endian";

    FrameHeader header;
    const uint8_t* body = nullptr;
    size_t bodyBytes = 0;
    ASSERT_TRUE(parseFrame(frame.data(), frame.size(), header, body, bodyBytes));
    EXPECT_EQ(header.streamId, 0x01020304u);
    EXPECT_EQ(header.sequence, 0xBEEF);
    EXPECT_EQ(header.timestamp, 0xA0B0C0D0u);
    EXPECT_EQ(bodyBytes, 3u);
    EXPECT_EQ(body[2], 3);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongMagic = frame;
    wrongMagic[0] = 0;
    std::vector<uint8_t> wrongVersion = frame;
    wrongVersion[1] = 2;
    std::vector<uint8_t> headerOnly(frame.begin(), frame.begin() + kFrameHeaderBytes);
    std::vector<uint8_t> tooLong = frame;
    tooLong.resize(kFrameHeaderBytes + kMaxOpusPacketBytes + 1, 0);
    const Case cases[] = {{"empty", {}},
                          {"shorter than the header", {0xA7, 1, 0, 0}},
                          {"header without packet", headerOnly},
                          {"other magic", wrongMagic},
                          {"other version", wrongVersion},
                          {"packet past the Opus limit", tooLong}};
    for (const Case& c : cases)
        EXPECT_FALSE(parseFrame(c.bytes.data(), c.bytes.size(), header, body, bodyBytes)) << c.what;
}

TEST(OpusCodec, PacketOfAnotherDurationIsRefusedNotOverrun)
{
    // A 40 ms packet would decode into twice the frame buffer.
    int error = 0;
    OpusEncoder* raw = opus_encoder_create(48000, 1, OPUS_APPLICATION_VOIP, &error);
    ASSERT_EQ(error, OPUS_OK);
    std::vector<short> pcm = toneSamples(440, 0.3, 1920);
    std::vector<uint8_t> packet(1275);
    const int bytes = opus_encode(raw, pcm.data(), 1920, packet.data(), int(packet.size()));
    opus_encoder_destroy(raw);
    ASSERT_GT(bytes, 0);

    OpusFrameDecoder decoder;
    std::vector<short> out(kFrameSamples, 1);
    EXPECT_FALSE(decoder.decode(packet.data(), size_t(bytes), out.data()));
    EXPECT_EQ(rmsDbfs(out), -120) << "a refused packet leaves silence";
}

TEST(ReceiveMixer, SenderStartsOnItsFirstFrameAndPlaysInOrderDespiteReordering)
{
    ReceiveMixer mixer;
    ToneSender sender(7, 440);
    bool played = false;
    EXPECT_EQ(mixLevel(mixer, &played), -120);
    EXPECT_FALSE(played) << "nothing heard yet";
    ASSERT_TRUE(push(mixer, sender.frame(100)));
    EXPECT_EQ(mixer.cushion(7), ReceiveMixer::kMinCushion);
    EXPECT_GT(mixLevel(mixer, &played), -30) << "one frame is the first cushion";
    EXPECT_TRUE(played);

    ASSERT_TRUE(push(mixer, sender.frame(102)));
    ASSERT_TRUE(push(mixer, sender.frame(101)));
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_GT(mixLevel(mixer, &played), -30) << "tick " << tick;
        EXPECT_TRUE(played);
    }
    EXPECT_FALSE(push(mixer, sender.frame(101))) << "a frame after its turn is late";
}

// Frames later than the cushion deepen it for the next talk spurt, one frame per spurt
// up to its limit; half a minute of play on time takes one frame off again.
TEST(ReceiveMixer, LateFramesDeepenTheCushionAndCalmPlayShrinksIt)
{
    ReceiveMixer mixer;
    ToneSender sender(5, 440);
    uint16_t seq = 0;
    bool played = false;
    for (int spurt = 1; spurt <= ReceiveMixer::kMaxCushion + 1; ++spurt) {
        const int cushion = mixer.cushion(5) == 0 ? ReceiveMixer::kMinCushion : mixer.cushion(5);
        EXPECT_EQ(cushion, std::min(spurt, ReceiveMixer::kMaxCushion)) << "spurt " << spurt;
        // The spurt starts only once its cushion is buffered.
        for (int i = 0; i < cushion; ++i) {
            mixLevel(mixer, &played);
            EXPECT_FALSE(played) << "spurt " << spurt << " primed with " << i << " frames";
            ASSERT_TRUE(push(mixer, sender.frame(seq++)));
        }
        mixLevel(mixer, &played);
        EXPECT_TRUE(played) << "spurt " << spurt;
        // The rest of the cushion plays; then two frames come after their turn.
        for (int i = 1; i < cushion; ++i)
            mixLevel(mixer);
        mixLevel(mixer); // concealed: the frame due is late
        EXPECT_FALSE(push(mixer, sender.frame(seq++)));
        mixLevel(mixer);
        EXPECT_FALSE(push(mixer, sender.frame(seq++)));
        // The sender falls quiet and is primed again.
        for (int tick = 0; tick < ReceiveMixer::kMaxConcealed + 1; ++tick)
            mixLevel(mixer);
        seq += 20;
    }
    EXPECT_EQ(mixer.cushion(5), ReceiveMixer::kMaxCushion);

    // Half a minute on time: one frame less for the next spurt.
    for (int i = 0; i < ReceiveMixer::kMaxCushion; ++i)
        push(mixer, sender.frame(seq++));
    for (int tick = 0; tick < ReceiveMixer::kCalmTicks; ++tick) {
        ASSERT_TRUE(push(mixer, sender.frame(seq++)));
        mixLevel(mixer, &played);
        ASSERT_TRUE(played) << "tick " << tick;
    }
    EXPECT_EQ(mixer.cushion(5), ReceiveMixer::kMaxCushion - 1);
}

TEST(ReceiveMixer, LostFramesAreConcealedThenTheSenderGoesQuiet)
{
    ReceiveMixer mixer;
    ToneSender sender(9, 440);
    for (uint16_t seq = 0; seq < 6; ++seq)
        push(mixer, sender.frame(seq));
    for (int tick = 0; tick < 6; ++tick)
        mixLevel(mixer);
    // Nothing more arrives: five concealed frames, then silence.
    bool played = false;
    for (int tick = 0; tick < ReceiveMixer::kMaxConcealed; ++tick) {
        mixLevel(mixer, &played);
        EXPECT_TRUE(played) << "concealed tick " << tick;
    }
    EXPECT_EQ(mixLevel(mixer, &played), -120);
    EXPECT_FALSE(played);

    // After a gap the sender is primed again, like after silence under DTX.
    push(mixer, sender.frame(40));
    push(mixer, sender.frame(41));
    EXPECT_GT(mixLevel(mixer, &played), -30);
    EXPECT_TRUE(played);
}

TEST(ReceiveMixer, BufferCutBackAndJumpsAheadResynchronise)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> pushed;
        int ticksUntilSound; // within
    };
    const Case cases[] = {
        // Twenty frames at once: cut back to the newest two, which play at once.
        {"burst", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 1},
        // Sequence numbers wrap at 65535.
        {"wrap", {65534, 65535, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        ReceiveMixer mixer;
        ToneSender sender(3, 440);
        for (uint16_t seq : c.pushed)
            push(mixer, sender.frame(seq));
        bool played = false;
        for (int tick = 0; tick < int(c.pushed.size()) && tick < 4; ++tick) {
            EXPECT_GT(mixLevel(mixer, &played), -30) << c.what << " tick " << tick;
            EXPECT_TRUE(played) << c.what;
        }
    }

    // A sender playing at 10 that jumps to 5000 is followed at once, not concealed
    // for minutes.
    ReceiveMixer mixer;
    ToneSender sender(4, 440);
    push(mixer, sender.frame(10));
    push(mixer, sender.frame(11));
    mixLevel(mixer);
    mixLevel(mixer);
    push(mixer, sender.frame(5000));
    push(mixer, sender.frame(5001));
    bool played = false;
    EXPECT_GT(mixLevel(mixer, &played), -30);
    EXPECT_TRUE(played);
}

TEST(ReceiveMixer, TwoSendersAreMixedAndTellApartByStream)
{
    ReceiveMixer mixer;
    ToneSender low(1, 300);
    ToneSender high(2, 3000);
    for (uint16_t seq = 0; seq < 4; ++seq) {
        push(mixer, low.frame(seq));
        push(mixer, high.frame(seq));
    }
    EXPECT_EQ(mixer.senderCount(), 2u);
    std::vector<short> out(kFrameSamples);
    mixer.mix(out.data());
    mixer.mix(out.data());
    const FrameSpectrum spectrum = analyseFrame(out.data(), kFrameSamples);
    // Both tones are present: the frame is neither one tone nor silence.
    EXPECT_GT(spectrum.levelDb, -15);
    const double binHz = 48000.0 / 512;
    const int lowBin = int(300 / binHz + 0.5);
    const int highBin = int(3000 / binHz + 0.5);
    EXPECT_TRUE(std::abs(spectrum.peakBin - lowBin) <= 1 || std::abs(spectrum.peakBin - highBin) <= 1)
        << spectrum.peakBin;
}

// Two loud talkers at once (-3 dBFS each) would sum past full scale: the mix stays below
// it, with the tones still there; one talker alone comes through exactly as decoded.
TEST(ReceiveMixer, LoudTalkersTogetherStayBelowFullScale)
{
    ReceiveMixer mixer;
    ToneSender first(1, 440, 0.7);
    ToneSender second(2, 660, 0.7);
    std::vector<short> mixed;
    std::vector<short> out(kFrameSamples);
    for (uint16_t seq = 0; seq < 30; ++seq) {
        push(mixer, first.frame(seq));
        push(mixer, second.frame(seq));
        if (seq >= 1) {
            mixer.mix(out.data());
            mixed.insert(mixed.end(), out.begin(), out.end());
        }
    }
    int loudest = 0;
    for (short s : mixed)
        loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_LT(loudest, 32767 * 0.9) << "the sum is limited below full scale";
    EXPECT_GT(rmsDbfs(mixed), -9) << "and still loud";

    ReceiveMixer alone;
    ToneSender quiet(3, 500, 0.3);
    OpusFrameDecoder decoder;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<short> direct(kFrameSamples);
    for (uint16_t seq = 0; seq < 10; ++seq) {
        frames.push_back(quiet.frame(seq));
        push(alone, frames.back());
        if (seq == 0)
            continue;
        // The mixer plays the frame before the newest one.
        FrameHeader header;
        const uint8_t* packet = nullptr;
        size_t bytes = 0;
        const std::vector<uint8_t>& due = frames[seq - 1u];
        ASSERT_TRUE(parseFrame(due.data(), due.size(), header, packet, bytes));
        ASSERT_TRUE(decoder.decode(packet, bytes, direct.data()));
        alone.mix(out.data());
        EXPECT_EQ(out, direct) << "frame " << seq - 1;
    }
}

TEST(SignalChecks, EnergyScaleKeepsSilenceAtMostOneAndSpeechAboveTwo)
{
    struct Case {
        double amplitude;
        int minLevel;
        int maxLevel;
    };
    const Case cases[] = {{0.0, 0, 0}, {0.0005, 0, 1}, {0.02, 3, 6}, {0.3, 8, 10}, {1.0, 10, 10}};
    for (const Case& c : cases) {
        std::vector<short> frame = toneSamples(1000, c.amplitude, kFrameSamples);
        const int level = energyLevel(frame.data(), kFrameSamples);
        EXPECT_GE(level, c.minLevel) << c.amplitude;
        EXPECT_LE(level, c.maxLevel) << c.amplitude;
    }
}

// Half-second pieces of 25 frames each, each piece's frames read at once, the first at
// 1000 ms: read ten times a second, the levels come a piece late, each as its frame was
// captured, not the newest frame over and over; after a pause in the sound the frames
// are at most a piece old, and the ring keeps its last 64 frames. Frame k has the
// level k % 10 and is taken as captured at 500 + 20 k ms.
TEST(SignalChecks, LevelTimelineHandsOutAPiecesFramesAtTheirPace)
{
    LevelTimeline levels(20, 500);
    EXPECT_EQ(levels.at(1000), -1) << "nothing held";
    auto piece = [&](int first, int64_t readMs) {
        for (int k = first; k < first + 25; ++k)
            levels.add(readMs, k % 10);
    };
    piece(0, 1000);
    piece(25, 1500);
    const struct {
        int64_t nowMs;
        int level;
    } reads[] = {{999, -1}, {1000, 0}, {1100, 5}, {1200, 0}, {1480, 4},
                 {1499, 4}, {1500, 5}, {1600, 0}, {1780, 9}, {5000, 9}};
    for (const auto& r : reads)
        EXPECT_EQ(levels.at(r.nowMs), r.level) << "at " << r.nowMs << " ms";

    piece(50, 2000);
    piece(75, 2500);
    EXPECT_EQ(levels.at(500 + 20 * 36 + 500), 6) << "frame 36, the oldest held";
    EXPECT_EQ(levels.at(500 + 20 * 35 + 500), -1) << "frame 35 is gone";

    // Sound again after a pause: the frame read at 10,000 ms was captured at 9,500 at the
    // earliest.
    levels.add(10000, 7);
    EXPECT_EQ(levels.at(9999), 9) << "frame 99 still";
    EXPECT_EQ(levels.at(10000), 7);
    levels.clear();
    EXPECT_EQ(levels.at(100000), -1);
}

TEST(WavFile, ParsesPcmAtOtherRatesAndRefusesBrokenFiles)
{
    std::vector<short> tone = toneSamples(1000, 0.5, 16000, 16000);
    const QString path = QDir::tempPath() + "/hushwell_wav_test.wav";
    ASSERT_TRUE(writeWav(path.toStdString(), std::vector<int16_t>(tone.begin(), tone.end()), 16000));
    std::vector<int16_t> samples;
    ASSERT_TRUE(readWav(path.toStdString(), samples));
    QFile::remove(path);
    EXPECT_NEAR(double(samples.size()), 48000.0, 3.0) << "one second at 48 kHz";
    EXPECT_NEAR(toneFrequency(std::vector<short>(samples.begin(), samples.end())), 1000.0, 10.0);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string pcm48k = fmtChunk(1, 1, 48000, 16);
    const Case cases[] = {
        {"not RIFF", "RIFX0000WAVE"},
        {"8-bit samples", riff(fmtChunk(1, 1, 48000, 8) + chunk("data", "\x01\x02"))},
        {"no channels", riff(fmtChunk(1, 0, 48000, 16) + chunk("data", "\x01\x02"))},
        {"compressed", riff(fmtChunk(2, 1, 48000, 16) + chunk("data", "\x01\x02"))},
        {"data before format", riff(chunk("data", "\x01\x02") + pcm48k)},
        {"format chunk cut short", riff(pcm48k.substr(0, 14))},
        {"chunk size past the end", riff("LIST" + le32(0x7fffffff) + "xx")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseWav(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), samples))
            << c.what;
    // A data chunk that claims more than the file holds yields what is there.
    const std::string truncated = riff(pcm48k + "data" + le32(0xffff) + le16(0x10) + le16(0x20));
    ASSERT_TRUE(parseWav(reinterpret_cast<const uint8_t*>(truncated.data()), truncated.size(), samples));
    EXPECT_EQ(samples.size(), 2u);
}

} // namespace framemixer_test
