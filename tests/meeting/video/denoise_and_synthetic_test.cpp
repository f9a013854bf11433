// The denoise graph in the camera's picture pipeline, and the synthetic camera.
#include "meeting/video/CAVFilters.h"
#include "meeting/video/CapturePipeline.h"
#include "meeting/video/DenoiseCore.h"
#include "meeting/video/KVideoInputDeviceSynthetic.h"
#include "meeting/video/VideoDevices.h"
#include "meeting/video/VideoTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QMap>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace videotest;

namespace {

class DenoiseTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        initCoder();
        clean = i420(pictest::bgraPicture(kW, kH));
    }
    static constexpr int kW = 320, kH = 180;

    std::vector<uint8_t> i420(const std::vector<uint8_t>& bgra, int w = kW, int h = kH)
    {
        std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
        fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUV420P, out.data(), w, h, false);
        return out;
    }
    std::vector<uint8_t> noisy(unsigned seed)
    {
        std::mt19937 rng(seed);
        std::vector<uint8_t> p = clean;
        for (int i = 0; i < kW * kH; ++i)
            p[static_cast<size_t>(i)] = static_cast<uint8_t>(
                std::clamp(int(p[static_cast<size_t>(i)]) + int(rng() % 25) - 12, 0, 255));
        return p;
    }
    // Flat steps of a few levels, some of them with a sample in sixteen a level off, and
    // below the top third a stripe of random samples that moves from picture to picture.
    static std::vector<uint8_t> flatInParts(int w, int h, unsigned picture, std::mt19937& rng)
    {
        std::vector<uint8_t> p(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        size_t o = 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int pw = plane ? cw : w, ph = plane ? ch : h;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    int v = 60 + x / 23 * 3 + y / 19 * 2 + plane * 40;
                    if ((x / 23 + y / 19) % 3 == 0 && rng() % 16 == 0)
                        v += static_cast<int>(rng() % 3) - 1;
                    if ((x + static_cast<int>(picture) * 7) % 61 < 9 && y > ph / 3)
                        v = static_cast<int>(rng() % 256);
                    p[o++] = static_cast<uint8_t>(std::clamp(v, 0, 255));
                }
        }
        return p;
    }
    double lumaMse(const uint8_t* a)
    {
        double sum = 0;
        for (int i = 0; i < kW * kH; ++i) {
            double d = double(a[i]) - clean[static_cast<size_t>(i)];
            sum += d * d;
        }
        return sum / (kW * kH);
    }
    FrameInfo info(int w = kW, int h = kH)
    {
        FrameInfo f;
        f.width = w;
        f.height = h;
        f.pixelFormat = AV_PIX_FMT_YUV420P;
        f.fps = 30;
        return f;
    }
    QByteArray run(CapturePipeline& p, const std::vector<uint8_t>& picture, const FrameInfo& f,
                   bool deNoise = true, QSize netSize = QSize(), QSize* outSize = nullptr)
    {
        CapturePipeline::Switches sw;
        sw.deNoise = deNoise;
        sw.scaleType = 1; // 320x180 is 16:9 already
        sw.netSize = netSize;
        int format = -1;
        QByteArray data;
        QSize size;
        EXPECT_EQ(p.process(f, picture.data(), static_cast<int>(picture.size()), sw, format, data, size), 1);
        EXPECT_EQ(data.size(), getPicSize(format, size.width(), size.height()));
        if (outSize)
            *outSize = size;
        return data;
    }

    CAppDataSaveFileI settings{programDir.path()};
    std::vector<uint8_t> clean;
};

TEST_F(DenoiseTest, NoiseIsReduced)
{
    settings.setString(AppData::HQDN3D, "8:6:12:9");
    CapturePipeline p(&settings);
    double before = 0, after = 0;
    for (unsigned i = 0; i < 6; ++i) {
        std::vector<uint8_t> in = noisy(i);
        QByteArray out = run(p, in, info());
        before = lumaMse(in.data());
        after = lumaMse(reinterpret_cast<const uint8_t*>(out.constData()));
    }
    EXPECT_LT(after, before * 0.6) << before << " -> " << after;
    EXPECT_EQ(p.denoiseSetups(), 1);
    // An empty setting runs the filter with its own defaults.
    settings.setString(AppData::HQDN3D, "");
    CapturePipeline defaults(&settings);
    std::vector<uint8_t> in = noisy(99);
    QByteArray out = run(defaults, in, info());
    EXPECT_TRUE(defaults.denoiseReady());
    EXPECT_NE(out, QByteArray(reinterpret_cast<const char*>(in.data()), static_cast<int>(in.size())));
}

// A malformed argument text leaves pictures undenoised; the setting is read again when
// the graph is set up again for a new size.
TEST_F(DenoiseTest, MalformedSettingAndSizeChange)
{
    settings.setString(AppData::HQDN3D, "not=a:valid=argument");
    CapturePipeline p(&settings);
    std::vector<uint8_t> in = noisy(1);
    QByteArray out = run(p, in, info());
    EXPECT_EQ(out, QByteArray(reinterpret_cast<const char*>(in.data()), static_cast<int>(in.size())));
    EXPECT_FALSE(p.denoiseReady());

    settings.setString(AppData::HQDN3D, "8:6:12:9");
    run(p, in, info());
    EXPECT_TRUE(p.denoiseReady());
    int setups = p.denoiseSetups();
    run(p, in, info());
    EXPECT_EQ(p.denoiseSetups(), setups); // same size: the same graph

    settings.setString(AppData::HQDN3D, "junk");
    std::vector<uint8_t> small = i420(pictest::bgraPicture(160, 90), 160, 90);
    QByteArray smallOut = run(p, small, info(160, 90));
    EXPECT_EQ(p.denoiseSetups(), setups + 1);
    EXPECT_EQ(smallOut,
              QByteArray(reinterpret_cast<const char*>(small.data()), static_cast<int>(small.size())));
    // Denoise off: untouched.
    QByteArray plain = run(p, in, info(), false);
    EXPECT_EQ(plain, QByteArray(reinterpret_cast<const char*>(in.data()), static_cast<int>(in.size())));
}

// While pictures are sent, a picture larger than the size sent is scaled down to it and
// denoised at that size; any other size sent leaves the picture at its own.
TEST_F(DenoiseTest, ScaledDownToTheSizeSentBeforeDenoising)
{
    settings.setString(AppData::HQDN3D, "8:6:12:9");
    const struct {
        QSize net;
        QSize out;
    } cases[] = {
        {QSize(160, 90), QSize(160, 90)}, {QSize(), QSize(kW, kH)},         {QSize(kW, kH), QSize(kW, kH)},
        {QSize(640, 360), QSize(kW, kH)}, {QSize(320, 90), QSize(320, 90)}, {QSize(161, 91), QSize(kW, kH)},
    };
    for (const auto& c : cases) {
        CapturePipeline p(&settings);
        QSize size;
        const std::vector<uint8_t> in = noisy(3);
        // Without denoising the picture is the plain scaled one.
        QByteArray plain = run(p, in, info(), false, c.net, &size);
        EXPECT_EQ(size, c.out) << c.net.width() << "x" << c.net.height();
        QByteArray scaled(getPicSize(AV_PIX_FMT_YUV420P, c.out.width(), c.out.height()), Qt::Uninitialized);
        ASSERT_TRUE(scaleCov(AV_PIX_FMT_YUV420P, in.data(), kW, kH, AV_PIX_FMT_YUV420P,
                             reinterpret_cast<uint8_t*>(scaled.data()), c.out.width(), c.out.height()));
        EXPECT_EQ(plain, scaled);
        // Denoised: the graph is set up once, at the size that comes out, and changes it.
        for (unsigned i = 0; i < 3; ++i) {
            QByteArray out = run(p, noisy(i), info(), true, c.net, &size);
            EXPECT_EQ(size, c.out);
            EXPECT_NE(out, plain);
        }
        EXPECT_EQ(p.denoiseSetups(), 1);
    }
}

// The denoiser on our own planes makes every picture of a run exactly as libavfilter's
// "hqdn3d" graph does, on both of its paths, for the default and other settings, sizes
// with odd sides, lines shorter than its vector width and planes whose lines do not fill
// its bands of 32 and 8 lines; so does the pipeline (16:9). Pictures flat in parts have
// most differences within a level, where the vector passes look up a small table in
// registers instead of the whole one, with as many just inside its edges as outside, and
// pass from flat to textured and back within lines, across bands and between pictures.
TEST_F(DenoiseTest, SameAsTheFilterGraph)
{
    const struct {
        const char* args;
        int w, h;
        bool flatParts = false;
    } cases[] = {
        {"", kW, kH},
        {"8:6:12:9", kW, kH},
        {"2:7:100:252", 37, 23},
        {"1.5", 7, 5},
        {"", 2, 2},
        {"luma_tmp=0.5:chroma_spatial=20", 66, 9},
        {"8:6:12:9", 90, 14},
        {"8:6:12:9", 101, 75},
        {"2:7:100:252", 9, 70},
        {"", 1283, 66},
        {"", 197, 75, true},
        {"2:7:100:252", 197, 75, true},
        {"8:6:12:9", 330, 99, true},
        {"", 1024, 96, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        CAVFilters graph;
        ASSERT_TRUE(graph.setup(QSize(c.w, c.h), AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV420P));
        ASSERT_TRUE(graph.addFilter("hqdn3d", c.args));
        double st[4];
        ASSERT_TRUE(graph.filterOption("hqdn3d", "luma_spatial", st[0]) &&
                    graph.filterOption("hqdn3d", "chroma_spatial", st[1]) &&
                    graph.filterOption("hqdn3d", "luma_tmp", st[2]) &&
                    graph.filterOption("hqdn3d", "chroma_tmp", st[3]));
        DenoiseCore plain(false), vector;
        plain.setup(st[0], st[1], st[2], st[3]);
        vector.setup(st[0], st[1], st[2], st[3]);
        settings.setString(AppData::HQDN3D, c.args);
        CapturePipeline pipeline(&settings);
        std::mt19937 rng(static_cast<unsigned>(c.w * 1000 + c.h));
        for (unsigned i = 0; i < 5; ++i) {
            std::vector<uint8_t> in;
            if (c.flatParts) {
                in = flatInParts(c.w, c.h, i, rng);
            } else if (c.w == kW && c.h == kH) {
                in = noisy(i);
            } else {
                // A slope that moves from picture to picture, with some pixels far off it.
                in.resize(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, c.w, c.h)));
                for (size_t k = 0; k < in.size(); ++k)
                    in[k] = static_cast<uint8_t>(rng() % 8 == 0 ? rng() : k * 3 + i * 5);
            }
            std::vector<uint8_t> expected = in, a = in, b = in;
            ASSERT_TRUE(graph.filterInPlace(expected.data()));
            ASSERT_TRUE(plain.filterI420(a.data(), c.w, c.h));
            ASSERT_TRUE(vector.filterI420(b.data(), c.w, c.h));
            EXPECT_EQ(a, expected) << "picture " << i;
            EXPECT_EQ(b, expected) << "picture " << i << (vector.vectorPath() ? " (AVX2)" : "");
            if (c.w != kW || c.h != kH)
                continue; // the pipeline would bring other sides to 16:9 first
            QByteArray out = run(pipeline, in, info());
            EXPECT_EQ(out, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                      static_cast<int>(expected.size())))
                << "picture " << i;
        }
    }
}

// A YV12 camera sends the chroma planes the other way round: the picture comes out as
// the I420 picture it is.
TEST_F(DenoiseTest, Yv12ComesOutAsI420)
{
    std::vector<uint8_t> yv12 = clean;
    const size_t luma = kW * kH, chroma = luma / 4;
    std::copy(clean.begin() + luma, clean.begin() + luma + chroma, yv12.begin() + luma + chroma);
    std::copy(clean.begin() + luma + chroma, clean.end(), yv12.begin() + luma);
    FrameInfo f = info();
    f.tableIndex = 2;
    CapturePipeline p(&settings);
    QByteArray out = run(p, yv12, f, false);
    EXPECT_EQ(out, QByteArray(reinterpret_cast<const char*>(clean.data()), static_cast<int>(clean.size())));
    // The camera's own buffer is left as it was.
    EXPECT_NE(yv12, clean);
}

TEST(CapturePipelineSize, TargetsFor16By9)
{
    struct Case {
        QSize in;
        int type;
        QSize out;
    } cases[] = {
        {{640, 480}, 0, {640, 360}},   {{640, 480}, 1, {640, 360}},   {{640, 480}, 2, {853, 480}},
        {{1280, 720}, 0, {1280, 720}}, {{1280, 720}, 2, {1280, 720}}, {{720, 300}, 0, {533, 300}},
        {{720, 300}, 2, {720, 405}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapturePipeline::targetSize(c.in, c.type), c.out) << c.in.width() << "x" << c.in.height();
}

class SyntheticTest : public ProgramDirTest {
  protected:
    void SetUp() override { initCoder(); }
    CAppDataSaveFileI settings{programDir.path()};
};

TEST_F(SyntheticTest, ListedOnlyWhenAskedFor)
{
    QList<QPair<QString, QString>> list;
    listVideoDevices(list, VideoDeviceContext{&settings, nullptr});
    EXPECT_FALSE(list.contains(
        qMakePair(KVideoInputDeviceSynthetic::deviceName(), KVideoInputDeviceSynthetic::devicePath())));
    EXPECT_EQ(createVideoInputDevice("synthetic:camera", VideoDeviceContext{&settings, nullptr}), nullptr);
    settings.setInt(AppData::syntheticCamera, 1);
    list.clear();
    EXPECT_TRUE(listVideoDevices(list, VideoDeviceContext{&settings, nullptr}));
    EXPECT_TRUE(list.contains(qMakePair(QString("Synthetic camera"), QString("synthetic:camera"))));
    Capabilities caps;
    ASSERT_TRUE(queryDeviceCapabilities("Synthetic camera", caps, VideoDeviceContext{&settings, nullptr}));
    EXPECT_EQ(caps.maxHeight, 1080);
    EXPECT_EQ(caps.formats.size(), 8);
}

TEST_F(SyntheticTest, DeliversMovingPicturesInBothFormats)
{
    settings.setInt(AppData::syntheticCamera, 1);
    struct Case {
        int w, h, table;
        QSize out;
    } cases[] = {{640, 480, 5, {640, 360}}, {1280, 720, 15, {1280, 720}}};
    for (const Case& c : cases) {
        std::unique_ptr<KVideoInputDevice> dev(
            createVideoInputDevice("synthetic:camera", {&settings, nullptr}));
        ASSERT_TRUE(dev);
        dev->setDeNoise(false);
        QSignalSpy started(dev.get(), &KVideoInputDevice::s_StartFinished);
        auto f = std::find_if(dev->capabilities().formats.begin(), dev->capabilities().formats.end(),
                              [&](const FrameInfo& x) { return x.width == c.w && x.tableIndex == c.table; });
        ASSERT_NE(f, dev->capabilities().formats.end());
        ASSERT_TRUE(dev->StartCap(*f));
        ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
        EXPECT_TRUE(started.at(0).at(0).toBool());
        int format;
        QByteArray first, later;
        QSize size;
        ASSERT_EQ(dev->GetFrameDataNoDelay(format, first, size), 1);
        EXPECT_EQ(format, AV_PIX_FMT_YUV420P);
        EXPECT_EQ(size, c.out);
        EXPECT_EQ(first.size(), getPicSize(AV_PIX_FMT_YUV420P, c.out.width(), c.out.height()));
        // testsrc2's six colour bars (red, green, yellow, blue, magenta, cyan) across the
        // bottom of the picture, where nothing moves: the picture's layout is right.
        QByteArray shown(getPicSize(AV_PIX_FMT_BGRA, size.width(), size.height()), Qt::Uninitialized);
        ASSERT_TRUE(fmtCov(format, reinterpret_cast<const uint8_t*>(first.constData()), AV_PIX_FMT_BGRA,
                           reinterpret_cast<uint8_t*>(shown.data()), size.width(), size.height(), false));
        // Each bar is judged by the majority of nine samples across it, so a moving detail
        // of the picture that crosses one sample point cannot change the verdict.
        const char* bars[] = {"R", "G", "RG", "B", "RB", "GB"};
        for (int i = 0; i < 6; ++i) {
            QMap<QString, int> votes;
            for (int sx = 0; sx < 3; ++sx) {
                for (int sy = 0; sy < 3; ++sy) {
                    const int x = (12 * i + 3 + 3 * sx) * size.width() / 72;
                    const int y = size.height() * (95 + sy) / 100;
                    const auto* px =
                        reinterpret_cast<const uint8_t*>(shown.constData()) + (y * size.width() + x) * 4;
                    QString on;
                    if (px[2] > 160)
                        on += "R";
                    if (px[1] > 160)
                        on += "G";
                    if (px[0] > 160)
                        on += "B";
                    ++votes[on];
                }
            }
            EXPECT_GE(votes.value(bars[i]), 5)
                << c.w << " bar " << i << ": " << votes.keys().join(',').toStdString();
        }
        // The camera's own clock moves the picture on.
        ASSERT_TRUE(
            waitUntil([&] { return dev->GetFrameDataNoDelay(format, later, size) == 1 && later != first; }));
        dev->StopCap();
        EXPECT_FALSE(dev->isCapturing());
    }
}

} // namespace
