// The capture task on its own thread with a scripted device: capture size, definition
// limit, frame rate, start results, outputs and the restart after a size change.
#include "meeting/video/KCapTask.h"
#include "meeting/video/KVideoInputDevice.h"
#include "meeting/video/VideoTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QMetaObject>
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace {

struct DeviceScript {
    Capabilities caps;
    std::atomic<bool> startAccepted{true};
    std::atomic<bool> startSucceeds{true};
    std::atomic<bool> hasControls{false};
    std::atomic<int> alive{0};
    std::atomic<int> created{0};
    std::atomic<int> reads{0};
    std::mutex mutex;
    FrameInfo lastFormat;
    int scaleType = -1;
    QSize netSizeAtRead{-2, -2};
};

class FakeDevice : public KVideoInputDevice {
  public:
    explicit FakeDevice(DeviceScript& s) : m_s(s)
    {
        ++m_s.alive;
        ++m_s.created;
    }
    ~FakeDevice() override { --m_s.alive; }
    const Capabilities& capabilities() const override { return m_s.caps; }
    bool StartCap(const FrameInfo& f) override
    {
        {
            std::lock_guard<std::mutex> lock(m_s.mutex);
            m_s.lastFormat = f;
            m_s.scaleType = m_scaleType;
        }
        if (!m_s.startAccepted)
            return false;
        m_capturing = true;
        bool ok = m_s.startSucceeds;
        // As a real device: the result comes later, from the start check.
        QMetaObject::invokeMethod(
            this, [this, ok] { emit s_StartFinished(ok); }, Qt::QueuedConnection);
        return true;
    }
    void StopCap() override { m_capturing = false; }
    CameraControls controls() override
    {
        if (!m_s.hasControls)
            return {};
        CameraControl brightness;
        brightness.id = 1;
        brightness.name = QStringLiteral("Brightness");
        return {brightness};
    }
    bool isCapturing() const override { return m_capturing; }
    int GetFrameDataNoDelay(int& format, QByteArray& data, QSize& size) override
    {
        ++m_s.reads;
        {
            std::lock_guard<std::mutex> lock(m_s.mutex);
            m_s.netSizeAtRead = netSize();
        }
        format = AV_PIX_FMT_YUV420P;
        size = QSize(64, 36);
        data = QByteArray(getPicSize(format, 64, 36), '\x50');
        return 1;
    }
    void Close() override {}

  private:
    DeviceScript& m_s;
    bool m_capturing = false;
};

FrameInfo format(int w, int h, int fps, int cap)
{
    FrameInfo f;
    f.width = w;
    f.height = h;
    f.fps = fps;
    f.capIndex = cap;
    f.tableIndex = 5;
    f.pixelFormat = AV_PIX_FMT_YUYV422;
    return f;
}

class CapTaskTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        initCoder();
        script.caps.formats = {format(640, 480, 30, 0), format(1280, 720, 15, 1)};
        script.caps.finish();
    }

    std::unique_ptr<KCapTask> make(bool localFromEncoder = false, bool withDevice = true)
    {
        CapTaskEnv env;
        env.settings = &settings;
        env.createDevice = [this, withDevice](const QString&) -> KVideoInputDevice* {
            return withDevice ? new FakeDevice(script) : nullptr;
        };
        auto task = std::make_unique<KCapTask>("cam", 1, localFromEncoder, env);
        QObject::connect(task.get(), &KCapTask::s_startDevRslt, &ctx,
                         [this](bool ok) { results.push_back(ok); });
        QObject::connect(task.get(), &KCapTask::s_capLocalFrame, &ctx,
                         [this](qint8 id) { localIds.push_back(id); });
        return task;
    }

    CAppDataSaveFileI settings{programDir.path()};
    DeviceScript script;
    QObject ctx;
    std::vector<bool> results;
    std::vector<int> localIds;
};

TEST_F(CapTaskTest, CaptureSizeFromDefinitionAndLock)
{
    struct Case {
        const char* lock;
        int definition;
        QSize size;
    } cases[] = {
        {"", 0, {640, 480}},         {"", 1, {1280, 720}},        {"", 2, {1920, 1080}},
        {"", 5, {1920, 1080}},       {"", -1, {640, 480}},        {"1280*720", 0, {1280, 720}},
        {"800*600", 2, {800, 600}},  {"1280x720", 0, {640, 480}}, {"1280*720*1", 2, {1920, 1080}},
        {"abc*def", 1, {1280, 720}},
    };
    for (const Case& c : cases) {
        settings.setString(AppData::LOCKVIDEOCAPSIZE, c.lock);
        EXPECT_EQ(KCapTask::chooseCaptureSize(c.definition, &settings), c.size)
            << c.lock << " " << c.definition;
    }
}

// A camera whose largest format is 1280x720 asked for full HD at 30 fps: it captures
// 1280x720 at its 15 fps (timer every 66 ms), and its frames say definition 1.
TEST_F(CapTaskTest, StartsWithinTheCamerasLimits)
{
    auto task = make();
    emit task->s_setUiID(5);
    emit task->s_setCapSize(VDEF_FULLHD, 30);
    emit task->s_setNetOut(true);
    emit task->s_startCap();
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(task->captureState(), 2);
    EXPECT_EQ(task->definition(), 1);
    EXPECT_EQ(task->captureSize(), QSize(1280, 720));
    EXPECT_EQ(task->frameIntervalMs(), 66);
    {
        std::lock_guard<std::mutex> lock(script.mutex);
        EXPECT_EQ(script.lastFormat.capIndex, 1);
        EXPECT_EQ(script.scaleType, 0);
    }
    VideoFrameData net;
    ASSERT_TRUE(waitUntil([&] { return task->takeNetFrame(net); }));
    EXPECT_EQ(net.format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(net.width, 64);
    EXPECT_EQ(net.definition, 1);
    ASSERT_TRUE(waitUntil([&] { return !localIds.empty(); }));
    EXPECT_EQ(localIds[0], 5);
    VideoFrameData local;
    ASSERT_TRUE(waitUntil([&] { return task->takeLocalFrame(local); }));
    EXPECT_EQ(local.format, AV_PIX_FMT_BGRA);
    EXPECT_EQ(local.data.size(), 64 * 36 * 4);

    // The owner repeats its settings at every refresh: full HD asked for again is no
    // change, so the camera runs on (the new UI id on its pictures shows the request was
    // handled, as the task takes its requests in order).
    emit task->s_setCapSize(VDEF_FULLHD, 30);
    emit task->s_setUiID(6);
    ASSERT_TRUE(waitUntil([&] { return std::find(localIds.begin(), localIds.end(), 6) != localIds.end(); }));
    EXPECT_EQ(script.created, 1) << "the camera was not opened again";
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(task->definition(), 1);

    task->stopCapture();
    ASSERT_TRUE(waitUntil([&] { return task->captureState() == 0 && script.alive == 0; }));
}

TEST_F(CapTaskTest, FailedStartsReleaseTheDevice)
{
    struct Case {
        const char* name;
        bool withDevice, accepted, succeeds;
    } cases[] = {
        {"no such camera", false, true, true},
        {"the device refuses the format", true, false, true},
        {"the device never runs", true, true, false},
    };
    for (const Case& c : cases) {
        results.clear();
        script.startAccepted = c.accepted;
        script.startSucceeds = c.succeeds;
        auto task = make(false, c.withDevice);
        emit task->s_startCap();
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; })) << c.name;
        EXPECT_FALSE(results[0]) << c.name;
        EXPECT_TRUE(waitUntil([&] { return script.alive == 0; })) << c.name;
        EXPECT_EQ(task->captureState(), 0) << c.name;
    }
}

// A new size restarts the device; a restart that fails is reported and leaves no device
// behind, so the owner does not wait for a result that never comes.
TEST_F(CapTaskTest, RestartAfterASizeChange)
{
    auto task = make();
    emit task->s_startCap();
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    emit task->s_setCapSize(VDEF_HD, 12);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(script.created, 2);
    EXPECT_EQ(task->frameIntervalMs(), 83);
    // The same size again changes nothing.
    emit task->s_setCapSize(VDEF_HD, 12);
    script.startAccepted = false;
    emit task->s_setCapSize(VDEF_NORMAL, 12);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 3; }));
    EXPECT_FALSE(results[2]);
    EXPECT_EQ(script.created, 3);
    EXPECT_TRUE(waitUntil([&] { return script.alive == 0; }));
    EXPECT_EQ(task->captureState(), 0);
}

// The owner asks when the camera's open result arrives: the answer is known by then, and
// ends with the capture.
TEST_F(CapTaskTest, SettingsWindowOfferedWhileACameraWithSettingsRuns)
{
    for (bool withControls : {false, true}) {
        results.clear();
        script.hasControls = withControls;
        auto task = make();
        EXPECT_FALSE(task->hasConfigWnd());
        emit task->s_startCap();
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
        EXPECT_EQ(task->hasConfigWnd(), withControls);
        task->stopCapture();
        ASSERT_TRUE(waitUntil([&] { return task->captureState() == 0; }));
        EXPECT_FALSE(task->hasConfigWnd());
    }
}

TEST_F(CapTaskTest, OutputsAndPreviewFromTheEncoder)
{
    auto task = make(true);
    emit task->s_setLocOut(false);
    emit task->s_startCap();
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    // Both outputs off: the device is not read.
    int readsBefore = script.reads;
    VideoFrameData f;
    EXPECT_FALSE(task->takeNetFrame(f));
    // Switching an output on reads a picture at once.
    emit task->s_setNetOut(true);
    ASSERT_TRUE(waitUntil([&] { return task->takeNetFrame(f); }));
    EXPECT_GT(script.reads, readsBefore);
    emit task->s_setLocOut(true);
    ASSERT_TRUE(waitUntil([&] { return script.reads > readsBefore + 5; }));
    // The preview comes from the encoder's packets: no local pictures.
    EXPECT_TRUE(localIds.empty());
    EXPECT_FALSE(task->takeLocalFrame(f));
}

// The device learns the size sent while pictures are sent, and forgets it when only the
// preview remains.
TEST_F(CapTaskTest, PicturesComeAtTheSizeSentWhileSending)
{
    auto task = make();
    task->setNetPictureSize(QSize(1024, 576));
    emit task->s_startCap();
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    const auto seenAfter = [&](int reads) {
        EXPECT_TRUE(waitUntil([&] { return script.reads > reads + 1; }));
        std::lock_guard<std::mutex> lock(script.mutex);
        return script.netSizeAtRead;
    };
    EXPECT_EQ(seenAfter(script.reads), QSize()); // the preview alone
    emit task->s_setNetOut(true);
    EXPECT_EQ(seenAfter(script.reads), QSize(1024, 576));
    task->setNetPictureSize(QSize(640, 360));
    EXPECT_EQ(seenAfter(script.reads), QSize(640, 360));
    emit task->s_setNetOut(false);
    EXPECT_EQ(seenAfter(script.reads), QSize());
}

} // namespace
