// Reading a camera's formats, the format choice, and the V4L2 camera on a scripted
// device table: capture nodes, the start check, the newest buffer, restart, MJPG, flip.
#include "meeting/video/CameraFormats.h"
#include "meeting/video/FakeV4l2Io.h"
#include "meeting/video/KVideoInputDeviceV4l2.h"
#include "meeting/video/VideoDevices.h"
#include "meeting/video/VideoTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace {

// capIndex serves as a tag here: finish() reorders the formats, and the tag still tells which
// original entry was chosen.
FrameInfo fi(int w, int h, int table, int fps, int cap)
{
    FrameInfo f;
    f.width = w;
    f.height = h;
    f.tableIndex = table;
    f.fps = fps;
    f.capIndex = cap;
    return f;
}

// Positions in the pixel format table, where a lower one is preferred at equal size and sufficient
// rate. V4L2's YUYV is entry 5, as the table test shows; the choice only depends on the order.
constexpr int kYuy2 = 4, kMjpg = 15, kI420 = 0;

TEST(CameraFormats, ChoiceOfTheCaptureFormat)
{
    Capabilities wide;
    // Given out of order on purpose, with MJPG ahead of YUY2 at 1280x720, so the choice cannot
    // simply follow the input.
    wide.formats = {fi(1280, 720, kMjpg, 30, 0), fi(640, 480, kYuy2, 30, 1), fi(1280, 720, kYuy2, 30, 2)};
    wide.finish();
    Capabilities only169;
    // Both sizes are 16:9, so a request for a 4:3 picture finds no candidate of its own shape.
    only169.formats = {fi(640, 360, kYuy2, 30, 0), fi(1280, 720, kYuy2, 30, 1)};
    only169.finish();
    Capabilities slow;
    // At 1280x720 no entry exceeds 15 fps, and only 1920x1080 reaches 30. Requests for 15 and for
    // 30 therefore end at different sizes.
    slow.formats = {fi(1280, 720, kYuy2, 10, 0), fi(1280, 720, kMjpg, 15, 1), fi(1280, 720, kI420, 15, 2),
                    fi(1920, 1080, kMjpg, 30, 3)};
    slow.finish();
    // Examples: a 640x480 request on only169 takes 1280x720, as 640x360 is too low. On slow,
    // 1280x720 at 15 fps skips YUY2 with its 10 fps and takes I420, which precedes MJPG in the
    // table.
    struct Case {
        const char* name;
        const Capabilities* caps;
        int w, h, fps;
        int capIndex; // -1: none
    } cases[] = {
        {"YUY2 comes before MJPG in the table", &wide, 1280, 720, 30, 2},
        {"larger than the camera: its largest size", &wide, 1920, 1080, 30, 2},
        {"no 4:3 candidate: the aspect filter keeps all", &only169, 640, 480, 30, 1},
        {"exact 4:3", &wide, 640, 480, 30, 1},
        {"no format reaches the rate: the first with the highest rate", &wide, 1280, 720, 60, 2},
        {"a larger size of the same aspect that reaches the rate is taken", &slow, 1280, 720, 30, 3},
        {"the right size's first format that reaches the rate", &slow, 1280, 720, 15, 2},
    };
    for (const Case& c : cases) {
        auto got = chooseCaptureFormat(*c.caps, c.w, c.h, c.fps);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->capIndex, c.capIndex) << c.name;
    }
    // Without formats there is no fallback to choose, so the result is empty.
    EXPECT_FALSE(chooseCaptureFormat(Capabilities(), 640, 480, 30));
    EXPECT_EQ(slow.maxHeight, 1080);
    EXPECT_TRUE(slow.supportsFullHd());
    EXPECT_FALSE(only169.supportsFullHd());
    EXPECT_TRUE(only169.supportsHd());
    // Order: width, height, table index, rate.
    EXPECT_EQ(slow.formats[0].tableIndex, kI420);
    EXPECT_EQ(slow.formats[1].tableIndex, kYuy2);
    // The index lists positions in the sorted list, not capIndex values, so it is valid only after
    // finish().
    EXPECT_EQ(slow.sizeIndex.at({1280, 720}), (QList<int>{0, 1, 2}));
}

TEST(CameraFormats, TableAndRates)
{
    // Sixteen entries make 15 the last valid index, which is MJPG.
    EXPECT_EQ(cameraPixelFormats().size(), 16u);
    EXPECT_EQ(cameraPixelFormatIndex(V4L2_PIX_FMT_YUYV), 5);
    EXPECT_EQ(cameraPixelFormatIndex(V4L2_PIX_FMT_MJPEG), 15);
    // Formats outside the table give -1, and the device then leaves them out of its capabilities.
    EXPECT_EQ(cameraPixelFormatIndex(V4L2_PIX_FMT_H264), -1);
    EXPECT_EQ(cameraPixelFormats()[15].pixelFormat, AV_PIX_FMT_YUVJ420P);
    EXPECT_EQ(cameraPixelFormats()[13].pixelFormat, AV_PIX_FMT_BGRA);
    EXPECT_EQ(fourccText(V4L2_PIX_FMT_YUYV), "YUYV");
    // An interval is seconds per frame, so the rate is den/num rounded down: 30000/1001 is 29.97
    // and gives 29, and 1/2 gives 0. A zero on either side gives 10 instead of a division by zero.
    struct Case {
        uint32_t num, den;
        int fps;
    } cases[] = {{1, 30, 30}, {1001, 30000, 29}, {1, 15, 15}, {0, 30, 10}, {1, 0, 10}, {2, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fpsOfInterval(c.num, c.den), c.fps) << c.num << "/" << c.den;
}

// Sets up five nodes, of which two are usable cameras. The start check is driven by direct calls
// instead of a timer, so its timeouts are tested in ticks without waiting.
class V4l2Test : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        initCoder();
        FakeNode cam;
        cam.path = "/dev/video0";
        cam.card = "Desk Cam";
        // Formats count once per size and rate: YUYV gives 2 x 2, MJPG 2 and BGR24 1, seven in all
        // once H.264 is dropped.
        cam.formats = {{V4L2_PIX_FMT_YUYV, {{640, 480}, {1280, 720}}, {{1, 30}, {1, 15}}},
                       {V4L2_PIX_FMT_H264, {{1920, 1080}}, {{1, 30}}},
                       {V4L2_PIX_FMT_MJPEG, {{640, 480}, {1280, 720}}, {{1, 30}}},
                       {V4L2_PIX_FMT_BGR24, {{320, 240}}, {{1, 30}}}};
        // A copy with the same card name and formats, so its capabilities alone can be the reason
        // for leaving it out. The output node below works the same way.
        FakeNode meta = cam;
        meta.path = "/dev/video1";
        meta.caps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
        FakeNode output = cam;
        output.path = "/dev/video2";
        output.caps = V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING;
        FakeNode busy = cam;
        // The node cannot be opened, so listing has to pass over it and go on to the next one.
        busy.path = "/dev/video3";
        busy.openFails = true;
        FakeNode second = cam;
        second.path = "/dev/video4";
        // Without a card name the node must be listed under its path.
        second.card = "";
        io.nodes = {cam, meta, output, busy, second};
        settings.setInt(AppData::HQDN3D, 0); // keep the pictures exact unless a test denoises
    }

    // Opens by card name, which several nodes share, so the search has to settle on one that can
    // capture.
    std::unique_ptr<KVideoInputDeviceV4l2> openCam()
    {
        auto* dev = KVideoInputDeviceV4l2::open("Desk Cam", io, &settings);
        return std::unique_ptr<KVideoInputDeviceV4l2>(dev);
    }

    // Returns a value, so a fatal assertion is not possible here; a missing format is recorded as
    // a failure and an empty FrameInfo is returned.
    FrameInfo formatOf(KVideoInputDeviceV4l2& dev, int w, int h, int tableIndex, int fps)
    {
        for (const FrameInfo& f : dev.capabilities().formats)
            if (f.width == w && f.height == h && f.tableIndex == tableIndex && f.fps == fps)
                return f;
        ADD_FAILURE() << "no format " << w << "x" << h;
        return FrameInfo();
    }

    // Ticks of the 20 ms start check until the device reports, at most `limit`.
    int ticksUntilResult(KVideoInputDeviceV4l2& dev, QSignalSpy& spy, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            dev.OnTime2CheckStartState();
            if (spy.count())
                return i;
        }
        return -1;
    }

    // The phase changes the picture, which lets a test tell which of several delivered buffers it
    // got back.
    std::vector<uint8_t> yuyv(int w, int h, int phase = 0)
    {
        std::vector<uint8_t> bgra = pictest::bgraPicture(w, h, phase);
        std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUYV422, w, h)));
        fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUYV422, out.data(), w, h, false);
        return out;
    }

    FakeV4l2Io io;
    CAppDataSaveFileI settings{programDir.path()};
};

TEST_F(V4l2Test, ListsCaptureNodesAndReadsTheirFormats)
{
    QList<QPair<QString, QString>> list;
    ASSERT_TRUE(listVideoDevices(list, VideoDeviceContext{&settings, &io}));
    // Two of five remain: the metadata and output nodes do not capture video, and the busy one
    // does not open.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], qMakePair(QString("Desk Cam"), QString("/dev/video0")));
    EXPECT_EQ(list[1], qMakePair(QString("/dev/video4"), QString("/dev/video4"))); // no card name
    // Listing has to open nodes to ask them, and must leave none of them open.
    EXPECT_EQ(io.openCount, 0);

    auto dev = openCam();
    ASSERT_TRUE(dev);
    const Capabilities& caps = dev->capabilities();
    // H.264 is no camera format of ours; each YUYV size has two rates.
    ASSERT_EQ(caps.formats.size(), 7);
    EXPECT_EQ(caps.maxHeight, 720);
    // Sorted by width, the 320x240 BGR24 entry comes first although the driver lists it last.
    EXPECT_EQ(caps.formats[0].width, 320);
    EXPECT_EQ(caps.formats[0].name, "RGB24{BGR3}");
    EXPECT_EQ(caps.formats[1].name, "YUYV{YUYV}");
    // Equal size and table index leave the rate to decide, lowest first; MJPG follows with its
    // higher table index.
    EXPECT_EQ(caps.formats[1].fps, 15);
    EXPECT_EQ(caps.formats[2].fps, 30);
    EXPECT_EQ(caps.formats[3].tableIndex, 15);
    EXPECT_EQ(formatOf(*dev, 1280, 720, 5, 30).pixelFormat, AV_PIX_FMT_YUYV422);
    EXPECT_EQ(dev->getVideoFrameByDstSize(1280, 720, 30)->tableIndex, 5);

    Capabilities byPath;
    EXPECT_TRUE(queryDeviceCapabilities("/dev/video0", byPath, VideoDeviceContext{&settings, &io}));
    EXPECT_EQ(byPath.formats.size(), 7);
    // Naming the path outright does not help: a node that does not capture video is refused, as is
    // an unknown name.
    EXPECT_FALSE(KVideoInputDeviceV4l2::open("/dev/video1", io, &settings));
    EXPECT_FALSE(KVideoInputDeviceV4l2::open("Nobody", io, &settings));
}

TEST_F(V4l2Test, StartsAndDeliversTheNewestBuffer)
{
    auto dev = openCam();
    ASSERT_TRUE(dev);
    QSignalSpy started(dev.get(), &KVideoInputDevice::s_StartFinished);
    // Type 0 crops to 16:9, which leaves the remaining pixels unchanged and so allows an exact
    // comparison below.
    dev->SetImgScaleType(0);
    dev->setDeNoise(false);
    // Starting succeeds before any picture exists. State 1 lasts until a tick sees the stream
    // running (2), and the first buffer then makes it 3.
    ASSERT_TRUE(dev->StartCap(formatOf(*dev, 640, 480, 5, 30)));
    EXPECT_EQ(dev->captureState(), 1);
    EXPECT_EQ(io.queuedCount(), 4u);
    // Ten ticks without a buffer are no failure yet, so nothing is reported.
    EXPECT_EQ(ticksUntilResult(*dev, started, 10), -1);
    EXPECT_EQ(dev->captureState(), 2);
    ASSERT_TRUE(io.deliver(yuyv(640, 480, 1)));
    EXPECT_EQ(ticksUntilResult(*dev, started, 1), 1);
    EXPECT_TRUE(started.at(0).at(0).toBool());
    EXPECT_EQ(dev->captureState(), 3);

    // Three pictures wait: the newest is read, the older buffers go back to the driver.
    for (int phase : {2, 3, 4})
        ASSERT_TRUE(io.deliver(yuyv(640, 480, phase)));
    int format = -1;
    QByteArray data;
    QSize size;
    // Returns 1 for a new picture, 0 when there is none, and a negative value on error.
    ASSERT_EQ(dev->GetFrameDataNoDelay(format, data, size), 1);
    EXPECT_EQ(format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(size, QSize(640, 360)); // cropped to 16:9
    EXPECT_EQ(io.queuedCount(), 3u);  // all but the held one
    // Converts the whole uncropped picture; the comparison then starts at the first row the crop
    // keeps.
    std::vector<uint8_t> expected(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, 640, 480)));
    fmtCov(AV_PIX_FMT_YUYV422, yuyv(640, 480, 4).data(), AV_PIX_FMT_YUV420P, expected.data(), 640, 480,
           false);
    // Cropping 480 rows to 360 removes 60 at the top and 60 at the bottom, hence the offset of 60
    // x 640. Only the luma plane is compared.
    EXPECT_EQ(0, std::memcmp(data.constData(), expected.data() + 60 * 640, 640 * 360));
    // Nothing new: no picture, rather than the same one made (and sent) again; the next
    // buffer is one.
    EXPECT_EQ(dev->GetFrameDataNoDelay(format, data, size), 0);
    ASSERT_TRUE(io.deliver(yuyv(640, 480, 7)));
    ASSERT_EQ(dev->GetFrameDataNoDelay(format, data, size), 1);
    fmtCov(AV_PIX_FMT_YUYV422, yuyv(640, 480, 7).data(), AV_PIX_FMT_YUV420P, expected.data(), 640, 480,
           false);
    EXPECT_EQ(0, std::memcmp(data.constData(), expected.data() + 60 * 640, 640 * 360));

    // A failing read restarts the stream: off, every buffer queued again, on.
    io.calls.clear();
    io.dqbufError = EIO;
    EXPECT_LT(dev->GetFrameDataNoDelay(format, data, size), 0);
    EXPECT_EQ(io.calls, (std::vector<std::string>{"STREAMOFF", "STREAMON"}));
    // All four are queued, so the buffer held for the last picture has gone back as well;
    // restarting without it would leave the driver one short.
    EXPECT_EQ(io.queuedCount(), 4u);
    // After a restart the start check begins anew and reports a second time, so the spy is emptied
    // before counting again.
    EXPECT_EQ(dev->captureState(), 1);
    started.clear();
    EXPECT_EQ(ticksUntilResult(*dev, started, 3), -1);
    ASSERT_TRUE(io.deliver(yuyv(640, 480, 5)));
    EXPECT_EQ(ticksUntilResult(*dev, started, 2), 1);
    EXPECT_TRUE(started.at(0).at(0).toBool());

    dev->StopCap();
    EXPECT_FALSE(io.isStreaming());
    // The buffers are released last, after streaming has ended.
    EXPECT_EQ(io.calls.back(), "REQBUFS 0");
}

TEST_F(V4l2Test, StartCheckTimeouts)
{
    {
        // The stream never runs: failure once 6 s have passed (300 ticks of 20 ms).
        auto dev = openCam();
        QSignalSpy started(dev.get(), &KVideoInputDevice::s_StartFinished);
        // More failures than the 300 ticks can use up, so no retry ever succeeds.
        io.streamOnFailures = 1000;
        // Succeeds although the stream did not start: the ticks retry, and only the signal reports
        // the final failure.
        ASSERT_TRUE(dev->StartCap(formatOf(*dev, 640, 480, 5, 30)));
        EXPECT_EQ(ticksUntilResult(*dev, started, 1000), 300);
        EXPECT_FALSE(started.at(0).at(0).toBool());
    }
    {
        // The stream runs at the third tick's retry (the start's own attempt and two
        // retries fail), the fourth tick sees it running, and no buffer comes: failure
        // once more than 30 s have passed since.
        io.streamOnFailures = 3;
        auto dev = openCam();
        QSignalSpy started(dev.get(), &KVideoInputDevice::s_StartFinished);
        ASSERT_TRUE(dev->StartCap(formatOf(*dev, 640, 480, 5, 30)));
        // The limit must be exceeded, not just reached: 1500 ticks of 20 ms are exactly 30 s, so
        // tick 1501 reports, after the 4 ticks it took to see the stream running.
        EXPECT_EQ(ticksUntilResult(*dev, started, 5000), 4 + 1501);
        EXPECT_FALSE(started.at(0).at(0).toBool());
    }
}

TEST_F(V4l2Test, MjpgAndRgbPictures)
{
    auto dev = openCam();
    dev->setDeNoise(false);
    QSignalSpy started(dev.get(), &KVideoInputDevice::s_StartFinished);
    // An MJPG frame: decoded, converted to I420, cropped to 16:9.
    ASSERT_TRUE(dev->StartCap(formatOf(*dev, 640, 480, 15, 30)));
    // Lets the check see the running stream first; the result does not matter here, only the state
    // it leaves.
    ticksUntilResult(*dev, started, 2);
    std::vector<uint8_t> bgra = pictest::bgraPicture(640, 480);
    ASSERT_TRUE(io.deliver(pictest::jpegPicture(bgra, 640, 480)));
    ticksUntilResult(*dev, started, 2);
    {
        int format;
        QByteArray data;
        QSize size;
        ASSERT_EQ(dev->GetFrameDataNoDelay(format, data, size), 1);
        EXPECT_EQ(format, AV_PIX_FMT_YUV420P);
        ASSERT_EQ(size, QSize(640, 360));
        std::vector<uint8_t> shown(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 640, 360)));
        fmtCov(format, reinterpret_cast<const uint8_t*>(data.constData()), AV_PIX_FMT_BGRA, shown.data(), 640,
               360, false);
        // JPEG and the colour conversions lose detail, so a minimum similarity is asked for
        // instead of equal bytes. The source is offset by the 60 cropped rows at 4 bytes per
        // pixel.
        EXPECT_GE(pictest::psnrBgra(bgra.data() + 60 * 640 * 4, shown.data(), 640, 360), 28);
    }
    dev->StopCap();

    // RGB24 from V4L2 is top-down: no flip unless the camera is mounted inverted.
    FrameInfo rgb = formatOf(*dev, 320, 240, 10, 30);
    // Three bytes per pixel and no row padding, 230400 bytes for the full picture.
    std::vector<uint8_t> bgr(320 * 240 * 3);
    fmtCov(AV_PIX_FMT_BGRA, pictest::bgraPicture(320, 240).data(), AV_PIX_FMT_BGR24, bgr.data(), 320, 240,
           false);
    for (bool invert : {false, true}) {
        // Each round starts the stream again, so the previous round's signal must not count as
        // this one's.
        started.clear();
        dev->setFlipInvert(invert);
        // Type 1 scales instead of cropping, so the first and last rows of the source still show
        // at the top and bottom and reveal a flip.
        dev->SetImgScaleType(1);
        ASSERT_TRUE(dev->StartCap(rgb));
        ticksUntilResult(*dev, started, 2);
        ASSERT_TRUE(io.deliver(bgr));
        ticksUntilResult(*dev, started, 2);
        int format;
        QByteArray data;
        QSize size;
        ASSERT_EQ(dev->GetFrameDataNoDelay(format, data, size), 1);
        EXPECT_EQ(size, QSize(320, 180)); // scaled to 16:9
        QByteArray shown(getPicSize(AV_PIX_FMT_BGRA, 320, 180), Qt::Uninitialized);
        fmtCov(format, reinterpret_cast<const uint8_t*>(data.constData()), AV_PIX_FMT_BGRA,
               reinterpret_cast<uint8_t*>(shown.data()), 320, 180, false);
        // The picture's green grows downwards (row index); check top and bottom rows.
        int top = static_cast<uint8_t>(shown[1]);
        // Byte 1 of a BGRA pixel is green, and row 179 is the last of 180. Upright, green is
        // greater at the bottom; inverted, at the top.
        int bottom = static_cast<uint8_t>(shown[(179 * 320) * 4 + 1]);
        EXPECT_EQ(top < bottom, !invert) << invert;
        dev->StopCap();
    }
    // A short buffer is no picture.
    started.clear();
    ASSERT_TRUE(dev->StartCap(rgb));
    ticksUntilResult(*dev, started, 2);
    // Only 1000 of the 230400 bytes arrive. The buffer may count as a sign of life for the stream,
    // but converting it would read past its end.
    ASSERT_TRUE(io.deliver(std::vector<uint8_t>(1000, 1)));
    ticksUntilResult(*dev, started, 2);
    int format;
    QByteArray data;
    QSize size;
    // The result is 0, the same as for no new buffer, not an error that would restart the stream.
    EXPECT_EQ(dev->GetFrameDataNoDelay(format, data, size), 0);
}

} // namespace
