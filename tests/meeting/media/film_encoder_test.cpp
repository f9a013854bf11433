// The film encoder on a scripted transport and clock: target sizes per level, pacing by the
// film buffer, key frames, crf steps with the down-level hint, and reopening on a new level.
#include "MediaTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

using namespace mediatest;

namespace {

struct ScriptedSource : YUVFrameSource {
    bool getYUVFrame(MediaFrame& out) override
    {
        if (!available)
            return false;
        out = frame;
        ++taken;
        return true;
    }
    bool getYUVPicture(MediaFrame& out, std::shared_ptr<const AVFrame>& picture) override
    {
        if (!decoded)
            return YUVFrameSource::getYUVPicture(out, picture);
        if (!available)
            return false;
        out = frame;
        out.data.clear();
        picture = decoded;
        ++taken;
        return true;
    }
    MediaFrame frame;
    std::shared_ptr<const AVFrame> decoded; // when set, handed by reference instead of frame
    bool available = true;
    int taken = 0;
};

struct SentFilm {
    QByteArray bytes;
    bool key;
    FilmHeader header;
};

// A decoded picture as the file decoder hands it by reference: YUV420P in a frame whose
// lines are wider than the picture.
std::shared_ptr<const AVFrame> decodedFrameOf(const MediaFrame& picture)
{
    const int w = int(picture.width), h = int(picture.height);
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w + 40;
    f->height = h;
    if (av_frame_get_buffer(f, 0) < 0) {
        av_frame_free(&f);
        return nullptr;
    }
    f->width = w;
    const auto* plane = reinterpret_cast<const uint8_t*>(picture.data.constData());
    for (int p = 0; p < 3; ++p) {
        const int pw = p ? (w + 1) / 2 : w, ph = p ? (h + 1) / 2 : h;
        av_image_copy_plane(f->data[p], f->linesize[p], plane, pw, pw, ph);
        plane += pw * ph;
    }
    return std::shared_ptr<const AVFrame>(f, [](const AVFrame* p) {
        AVFrame* owned = const_cast<AVFrame*>(p);
        av_frame_free(&owned);
    });
}

class FilmEncoderTest : public ProgramDirTest {
  protected:
    static void SetUpTestSuite() { initCoder(); }

    std::unique_ptr<KMediaEncoderH264> encoder(int level, int fps = 12)
    {
        MediaEncoderOptions o;
        o.port.isReady = [this] { return ready; };
        o.port.sendingSize = [this] { return sendingSize; };
        o.port.delayMs = [this] { return delayMs; };
        o.port.confirmMs = [this] { return confirmMs; };
        o.port.send = [this](unsigned char* data, unsigned size, bool key) {
            SentFilm s{QByteArray(reinterpret_cast<const char*>(data), int(size)), key, {}};
            s.header.read(data, size);
            sent.push_back(s);
            return accept;
        };
        o.nowMs = [this] { return now.load(); };
        o.processorCount = 2;
        o.ownTermId = 3;
        o.settings = &settings;
        auto e = std::make_unique<KMediaEncoderH264>(&source, o);
        e->slot_setQuality(MediaMgr::VDefinition_TYPE(level), fps);
        e->slot_SetNetOut(true);
        e->slot_startEncode();
        return e;
    }

    // Decodes a sent packet from byte 9 on; the picture's size, or 0x0.
    static QSize decodedSize(const SentFilm& s)
    {
        void* dec = openDecH264();
        int w = 0;
        int h = 0;
        const bool ok =
            decodeH264(dec, reinterpret_cast<const uint8_t*>(s.bytes.constData()) + FilmHeader::kBytes,
                       s.bytes.size() - FilmHeader::kBytes, &w, &h);
        closeDecH264(dec);
        return ok ? QSize(w, h) : QSize();
    }

    // A link always ready and idle that counts what is sent, on the system tick.
    MediaEncoderOptions countingOptions(std::atomic<int>& sends)
    {
        MediaEncoderOptions o;
        o.port.isReady = [] { return true; };
        o.port.sendingSize = [] { return 0u; };
        o.port.delayMs = [] { return 0u; };
        o.port.confirmMs = [] { return 0u; };
        o.port.send = [&sends](unsigned char*, unsigned, bool) {
            ++sends;
            return true;
        };
        o.settings = &settings;
        return o;
    }

    CAppDataSaveFileI settings{programDir.path()};
    ScriptedSource source;
    std::vector<SentFilm> sent;
    bool ready = true;
    unsigned sendingSize = 0;
    unsigned delayMs = 0;
    unsigned confirmMs = 0;
    bool accept = true;
    std::atomic<uint32_t> now{100000};
};

TEST_F(FilmEncoderTest, PicturesAreEncodedAtTheLevelsWidth)
{
    struct Case {
        int w, h, level;
        QSize expected;
    } cases[] = {
        {1920, 1080, 1, {640, 360}},
        {1000, 3000, 1, {640, 1920}},
        {478, 270, 0, {480, 270}},
        {1280, 720, 3, {1280, 720}},
        {1920, 1080, 2, {960, 540}},
        {320, 180, 3, {320, 180}},
        // Levels outside the table are the default level, never an index past it.
        {1920, 1080, 7, {640, 360}},
        {1920, 1080, -1, {640, 360}},
        {1920, 1080, -100, {640, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.level));
        // The picture as a copy, then by reference to a decoded frame with wider lines
        // (scaled from it where the level asks): the same film both ways.
        QByteArray film;
        for (bool byReference : {false, true}) {
            SCOPED_TRACE(byReference ? "by reference" : "copied");
            sent.clear();
            source.frame = yuvFrame(c.w, c.h);
            source.decoded = byReference ? decodedFrameOf(source.frame) : nullptr;
            auto e = encoder(c.level);
            e->time2Encode();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(QSize(e->encodedWidth(), e->encodedHeight()), c.expected);
            EXPECT_EQ(decodedSize(sent[0]), c.expected);
            EXPECT_TRUE(sent[0].key);
            EXPECT_EQ(sent[0].header.sn, 0);
            EXPECT_EQ(sent[0].header.crf, 28);
            if (byReference) {
                EXPECT_EQ(sent[0].bytes, film);
            }
            film = sent[0].bytes;
        }
    }
    source.decoded = nullptr;
}

TEST_F(FilmEncoderTest, TheFilmBufferPacesEncoding)
{
    source.frame = yuvFrame(160, 96);
    struct Case {
        const char* name;
        bool netOut, ready, picture;
        unsigned size, delay, confirm;
        bool sends;
        int nextMs;
    } cases[] = {
        {"idle buffer", true, true, true, 0, 0, 0, true, 83},
        {"delay just below a period plus 60 ms", true, true, true, 10000, 142, 0, true, 83},
        {"delay at the limit", true, true, true, 10000, 143, 0, false, 41},
        {"slow confirmations widen the limit", true, true, true, 10000, 499, 800, true, 83},
        {"but never past 500 ms", true, true, true, 10000, 500, 800, false, 41},
        {"confirmations below the limit change nothing", true, true, true, 10000, 143, 120, false, 41},
        {"little queued within a second", true, true, true, 4095, 999, 0, true, 83},
        {"4,096 bytes queued", true, true, true, 4096, 999, 0, false, 41},
        {"channel not ready", true, false, true, 0, 0, 0, false, 41},
        {"film not wanted", false, true, true, 0, 0, 0, false, 83},
        {"no picture due", true, true, false, 0, 0, 0, false, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        auto e = encoder(1, 12);
        e->slot_SetNetOut(c.netOut);
        ready = c.ready;
        source.available = c.picture;
        sendingSize = c.size;
        delayMs = c.delay;
        confirmMs = c.confirm;
        EXPECT_EQ(e->time2Encode(), c.nextMs);
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
    }
}

// A file playing at its own rate: each hand-out is the newest picture due by the encoder's
// clock, the same one again until a newer one is due.
struct PlayingSource : YUVFrameSource {
    PlayingSource(const std::atomic<uint32_t>& clock, int fps) : clock(clock), start(clock.load()), fps(fps)
    {
    }
    bool getYUVFrame(MediaFrame& out) override
    {
        const uint32_t t = clock.load();
        out = frame;
        handedAt.push_back(t);
        pictures.insert(int64_t(t - start) * fps / 1000);
        return true;
    }
    const std::atomic<uint32_t>& clock;
    const uint32_t start;
    const int fps;
    MediaFrame frame = yuvFrame(64, 36);
    std::vector<uint32_t> handedAt;
    std::set<int64_t> pictures;
};

TEST_F(FilmEncoderTest, TheAskedRateHoldsWhateverTheFilesRateAndTheTimeAnEncodeTakes)
{
    // Eight seconds of ticks, each timer firing when the previous tick asked; every encode
    // and send moves the clock on by encodeMs, one of them (the first at or after stallAtMs)
    // by stallMs instead. A period is 1000 / asked ms, so 16 asked are 16.1 a second.
    struct Case {
        const char* name;
        int fileFps, askedFps, encodeMs;
        int stallAtMs, stallMs;
        size_t sent, kept;
    } cases[] = {
        {"30 to 16, instant encodes", 30, 16, 0, -1, 0, 130, 130},
        {"30 to 16, encodes of 45 ms", 30, 16, 45, -1, 0, 130, 130},
        {"25 to 16", 25, 16, 20, -1, 0, 130, 130},
        {"24 to 16", 24, 16, 20, -1, 0, 130, 130},
        {"60 to 16", 60, 16, 20, -1, 0, 130, 130},
        {"15 to 16 sends each picture once or twice", 15, 16, 20, -1, 0, 130, 120},
        {"30 to 12", 30, 12, 20, -1, 0, 97, 97},
        {"encodes longer than the period follow one another", 30, 16, 80, -1, 0, 100, 100},
        {"after a stall the period goes on without a burst", 30, 16, 20, 2000, 500, 122, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        PlayingSource file(now, c.fileFps);
        MediaEncoderOptions o;
        o.port.isReady = [] { return true; };
        o.port.send = [&](unsigned char*, unsigned, bool) {
            const uint32_t at = now.load() - file.start;
            const bool stall = c.stallAtMs >= 0 && at >= uint32_t(c.stallAtMs) &&
                               at < uint32_t(c.stallAtMs + 1000 / c.askedFps);
            now += uint32_t(stall ? c.stallMs : c.encodeMs);
            sent.push_back({});
            return true;
        };
        o.nowMs = [this] { return now.load(); };
        o.settings = &settings;
        KMediaEncoderH264 e(&file, o);
        e.slot_setQuality(MediaMgr::VDEF_LD, c.askedFps);
        e.slot_SetNetOut(true);
        e.slot_startEncode();
        while (now.load() - file.start < 8000)
            now += uint32_t(e.time2Encode());
        EXPECT_EQ(sent.size(), c.sent);
        EXPECT_EQ(file.pictures.size(), c.kept);
        const uint32_t period = uint32_t(1000 / c.askedFps);
        for (size_t i = 1; i < file.handedAt.size(); ++i)
            ASSERT_GE(file.handedAt[i] - file.handedAt[i - 1], period) << "picture " << i;
    }
}

TEST_F(FilmEncoderTest, KeyFramesAtStartEveryEightSecondsAndAfterARefusal)
{
    source.frame = yuvFrame(160, 96);
    auto e = encoder(1);
    std::vector<bool> keys;
    auto tick = [&](uint32_t advanceMs) {
        now += advanceMs;
        source.frame = yuvFrame(160, 96, int(sent.size()));
        e->time2Encode();
        keys.push_back(sent.back().key);
    };
    tick(0);    // first picture
    tick(83);   // ordinary
    tick(7800); // 7,883 ms since the first: ordinary
    tick(200);  // 8,083: forced key frame
    tick(83);
    accept = false;
    tick(83); // refused
    accept = true;
    tick(83); // key frame after the refusal
    tick(83);
    EXPECT_EQ(keys, (std::vector<bool>{true, false, false, true, false, false, true, false}));
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].header.sn, i) << "refused packets use their number too";
    EXPECT_EQ(sent[1].header.timeMs, 83u);
}

TEST_F(FilmEncoderTest, CrfFollowsWhatGetsThroughAndANewLevelStartsAgain)
{
    source.frame = yuvFrame(160, 96);
    auto e = encoder(1);
    QSignalSpy down(e.get(), &KMediaEncoderH264::s_needDownVLevel);
    auto run = [&](int ms, int stepMs) {
        for (int t = 0; t < ms; t += stepMs) {
            now += uint32_t(stepMs);
            source.frame = yuvFrame(160, 96, t / stepMs);
            e->time2Encode();
        }
    };
    // 10 packets a second get through: the quality improves to the minimum crf.
    run(20000, 100);
    EXPECT_EQ(e->crfInUse(), 25);
    EXPECT_EQ(down.count(), 0);

    // Nothing gets through: straight to the maximum, then the hint to go down a level.
    accept = false;
    run(20000, 100);
    EXPECT_EQ(e->crfInUse(), 30);
    const int hints = down.count();
    run(4100, 100);
    EXPECT_EQ(e->crfInUse(), 30);
    EXPECT_GT(down.count(), hints);
    ASSERT_GE(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).value<MediaMgr::VDefinition_TYPE>(), MediaMgr::VDEF_SD);
    EXPECT_EQ(sent.back().header.crf, 30);

    // A new level reopens the encoder at crf 28 with a key frame.
    accept = true;
    e->slot_setQuality(MediaMgr::VDEF_LD, 12);
    source.frame = yuvFrame(1920, 1080);
    now += 100;
    e->time2Encode();
    EXPECT_EQ(e->crfInUse(), 28);
    EXPECT_TRUE(sent.back().key);
    EXPECT_EQ(sent.back().header.crf, 28);
    EXPECT_EQ(decodedSize(sent.back()), QSize(480, 270));
}

TEST_F(FilmEncoderTest, StartAndStopOnItsOwnThread)
{
    source.frame = yuvFrame(160, 96);
    std::atomic<int> sends{0};
    const MediaEncoderOptions o = countingOptions(sends);
    auto* e = new KMediaEncoderH264(&source, o);
    e->start();
    emit e->s_setQuality(MediaMgr::VDEF_SD, 12);
    emit e->s_SetNetOut(true);
    emit e->s_startEncode();
    EXPECT_TRUE(waitUntil([&] { return sends.load() >= 3; }));
    emit e->s_stopEncode();
    EXPECT_TRUE(e->wait(10000));
    EXPECT_FALSE(e->encoderOpen());
    delete e;
}

// A stop ends the encoder's thread from inside; its owner may delete the encoder as soon as
// it hears the stop finished, while the thread is still finishing (and stopping the
// encoder's timers). The deletion waits for it.
TEST_F(FilmEncoderTest, AnEncoderDeletedAsItsStopEndsItsThreadWaitsForIt)
{
    source.frame = yuvFrame(160, 96);
    std::atomic<int> sends{0};
    const MediaEncoderOptions o = countingOptions(sends);
    for (int i = 0; i < 30; ++i) {
        sends = 0;
        auto e = std::make_unique<KMediaEncoderH264>(&source, o);
        std::atomic<bool> stopped{false};
        QObject::connect(
            e.get(), &KMediaEncoderH264::s_stopFinished, e.get(), [&] { stopped = true; },
            Qt::DirectConnection);
        e->start();
        emit e->s_setQuality(MediaMgr::VDEF_SD, 12);
        emit e->s_SetNetOut(true);
        emit e->s_startEncode();
        ASSERT_TRUE(waitUntil([&] { return sends.load() >= 1; })) << i;
        emit e->s_stopEncode();
        ASSERT_TRUE(waitUntil([&] { return stopped.load(); }, 20000, 0)) << i;
        e.reset();
    }
}

} // namespace
