// A V4L2 camera's controls as the camera settings window gets them: the driver's list
// read through the system-call layer (types, flags, menus, values, class titles), the
// same list from a driver that can only be asked by number, the way a change reaches
// the driver, and the window's link to the device, which ends with the device.
#include "meeting/video/FakeV4l2Io.h"
#include "meeting/video/KCapTask.h"
#include "meeting/video/KVideoInputDeviceSynthetic.h"
#include "meeting/video/KVideoInputDeviceV4l2.h"
#include "meeting/video/V4l2Controls.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace videotest;
using Type = CameraControl::Type;

namespace {

// Sets only the fields passed in. The step and both menus keep the fake's defaults, so a caller
// that needs them fills them in on the returned value.
FakeControl ctrl(uint32_t id, uint32_t type, const char* name, int32_t min, int32_t max, int32_t def,
                 int32_t value, uint32_t flags = 0)
{
    FakeControl c;
    c.id = id;
    c.type = type;
    c.name = name;
    c.minimum = min;
    c.maximum = max;
    c.defaultValue = def;
    c.value = value;
    c.flags = flags;
    return c;
}

// What a USB camera's driver lists, with a few controls the window has no widget for.
std::vector<FakeControl> deskCamControls()
{
    // The current value 12 differs from the default 0, so a reading that reported the default as
    // the value would fail the comparison.
    FakeControl brightness = ctrl(V4L2_CID_BRIGHTNESS, V4L2_CTRL_TYPE_INTEGER, "Brightness", -64, 64, 0, 12);
    // With a step of 5 over 0 to 100, a request for 62 is stored as 60, which the streaming test
    // relies on.
    FakeControl gain = ctrl(V4L2_CID_GAIN, V4L2_CTRL_TYPE_INTEGER, "Gain", 0, 100, 10, 40);
    gain.step = 5;
    // The value 2 is a menu index, here "60 Hz". The range runs to 3 although only three entries
    // exist, so a query for index 3 has to be survived and skipped.
    FakeControl power =
        ctrl(V4L2_CID_POWER_LINE_FREQUENCY, V4L2_CTRL_TYPE_MENU, "Power Line Frequency", 0, 3, 1, 2);
    power.menu = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}}; // index 3 is a hole
    // An inactive control is still listed and still changeable; expectDeskCam wants inactive true
    // and readOnly false for it.
    FakeControl exposure = ctrl(V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CTRL_TYPE_INTEGER, "Exposure Time, Absolute",
                                3, 2047, 250, 333, V4L2_CTRL_FLAG_INACTIVE);
    // An integer menu holds numbers instead of names. The value 1 is an index that selects
    // 400000000, and the window gets each number as decimal text.
    FakeControl bitrate =
        ctrl(V4L2_CID_CAMERA_CLASS_BASE + 40, V4L2_CTRL_TYPE_INTEGER_MENU, "Link Frequency", 0, 1, 0, 1);
    bitrate.integerMenu = {{0, 200000000}, {1, 400000000}};
    // The range promises two entries but none is given, so the control must be dropped: a menu
    // without entries offers nothing to choose.
    FakeControl emptyMenu = ctrl(V4L2_CID_CAMERA_CLASS_BASE + 41, V4L2_CTRL_TYPE_MENU, "Nothing", 0, 1, 0, 0);
    FakeControl pixelRate =
        ctrl(V4L2_CID_CAMERA_CLASS_BASE + 42, V4L2_CTRL_TYPE_INTEGER64, "Pixel Rate", 0, 1 << 30, 0, 0);
    // Ids rise from entry to entry, the order in which V4L2's next-control query walks. Of these
    // sixteen entries ten are expected back; the disabled ones, the bitmask, the empty menu, the
    // 64-bit integer and the flash title are left out.
    return {
        ctrl(V4L2_CID_USER_CLASS, V4L2_CTRL_TYPE_CTRL_CLASS, "User Controls", 0, 0, 0, 0,
             V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_WRITE_ONLY),
        brightness,
        ctrl(V4L2_CID_CONTRAST, V4L2_CTRL_TYPE_INTEGER, "Contrast", 0, 95, 32, 32, V4L2_CTRL_FLAG_DISABLED),
        ctrl(V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CTRL_TYPE_BOOLEAN, "White Balance, Automatic", 0, 1, 1, 0),
        ctrl(V4L2_CID_DO_WHITE_BALANCE, V4L2_CTRL_TYPE_BUTTON, "Do White Balance", 0, 0, 0, 0,
             V4L2_CTRL_FLAG_WRITE_ONLY),
        gain,
        ctrl(V4L2_CID_HFLIP, V4L2_CTRL_TYPE_BOOLEAN, "Horizontal Flip", 0, 1, 0, 1, V4L2_CTRL_FLAG_GRABBED),
        power,
        ctrl(V4L2_CID_COLORFX, V4L2_CTRL_TYPE_BITMASK, "Effects", 0, 7, 0, 0),
        ctrl(V4L2_CID_CAMERA_CLASS, V4L2_CTRL_TYPE_CTRL_CLASS, "Camera Controls", 0, 0, 0, 0,
             V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_WRITE_ONLY),
        exposure,
        bitrate,
        emptyMenu,
        pixelRate,
        // A class with nothing the window can show keeps no title.
        ctrl(V4L2_CID_FLASH_CLASS, V4L2_CTRL_TYPE_CTRL_CLASS, "Flash Controls", 0, 0, 0, 0,
             V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_WRITE_ONLY),
        ctrl(V4L2_CID_FLASH_STROBE_STATUS, V4L2_CTRL_TYPE_BOOLEAN, "Strobe Status", 0, 1, 0, 0,
             V4L2_CTRL_FLAG_DISABLED),
    };
}

// One row of the expected list, holding what differs between controls. Ranges, steps and menus are
// checked separately for the few entries where they matter.
struct Expected {
    uint32_t id;
    Type type;
    const char* name;
    int32_t value;
    bool readOnly;
    bool inactive;
};

// Gives each test one fake camera node and a settings file in a temporary directory. A test may
// edit io.nodes after opening, because controls() asks the fake driver again on every call.
class CameraControlsTest : public ProgramDirTest {
  protected:
    // Also called by hand between the cases of the endless-reading test, so it assigns the whole
    // node list instead of appending. It does not reset io.answer or the request counts.
    void SetUp() override
    {
        FakeNode cam;
        cam.path = "/dev/video0";
        cam.card = "Desk Cam";
        cam.formats = {{V4L2_PIX_FMT_YUYV, {{640, 480}}, {{1, 30}}}};
        cam.controls = deskCamControls();
        io.nodes = {cam};
    }

    // Takes ownership of the raw pointer from open(), which is null on failure, so callers assert
    // the result before using it.
    std::unique_ptr<KVideoInputDeviceV4l2> openCam()
    {
        return std::unique_ptr<KVideoInputDeviceV4l2>(
            KVideoInputDeviceV4l2::open("/dev/video0", io, &settings));
    }

    FakeV4l2Io io;
    // Built from the base class's directory, which exists by then because bases are constructed
    // before members.
    CAppDataSaveFileI settings{programDir.path()};
};

// Checks a list against deskCamControls(), whether it came from the device directly or through the
// settings window. A failed ASSERT returns from this helper only; the calling test goes on.
void expectDeskCam(const CameraControls& got)
{
    // Order counts, since rows are compared by position and each title must stand before its
    // group. Horizontal Flip is read-only because the driver flags it as grabbed, while the
    // write-only button is not.
    const Expected want[] = {
        {V4L2_CID_USER_CLASS, Type::Group, "User Controls", 0, true, false},
        {V4L2_CID_BRIGHTNESS, Type::Integer, "Brightness", 12, false, false},
        {V4L2_CID_AUTO_WHITE_BALANCE, Type::Boolean, "White Balance, Automatic", 0, false, false},
        {V4L2_CID_DO_WHITE_BALANCE, Type::Button, "Do White Balance", 0, false, false},
        {V4L2_CID_GAIN, Type::Integer, "Gain", 40, false, false},
        {V4L2_CID_HFLIP, Type::Boolean, "Horizontal Flip", 1, true, false},
        {V4L2_CID_POWER_LINE_FREQUENCY, Type::Menu, "Power Line Frequency", 2, false, false},
        {V4L2_CID_CAMERA_CLASS, Type::Group, "Camera Controls", 0, true, false},
        {V4L2_CID_EXPOSURE_ABSOLUTE, Type::Integer, "Exposure Time, Absolute", 333, false, true},
        {V4L2_CID_CAMERA_CLASS_BASE + 40, Type::IntegerMenu, "Link Frequency", 1, false, false},
    };
    // Has to be fatal: the loop and the fixed positions below would index past the end of a
    // shorter list.
    ASSERT_EQ(got.size(), static_cast<qsizetype>(std::size(want)));
    for (size_t i = 0; i < std::size(want); ++i) {
        const CameraControl& c = got[static_cast<qsizetype>(i)];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(c.id, want[i].id);
        EXPECT_EQ(c.type, want[i].type);
        EXPECT_EQ(c.name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(c.value, want[i].value);
        EXPECT_EQ(c.readOnly, want[i].readOnly);
        EXPECT_EQ(c.inactive, want[i].inactive);
    }
    // Position 4 follows the user title, Brightness, automatic white balance and its button. Gain
    // is the entry whose step was set explicitly.
    const CameraControl& gain = got[4];
    EXPECT_EQ(gain.minimum, 0);
    EXPECT_EQ(gain.maximum, 100);
    EXPECT_EQ(gain.step, 5);
    EXPECT_EQ(gain.defaultValue, 10);
    using Entries = QList<QPair<qint32, QString>>;
    EXPECT_EQ(got[6].menu, (Entries{{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}})) << "the hole is left out";
    EXPECT_EQ(got[9].menu, (Entries{{0, "200000000"}, {1, "400000000"}}));
}

TEST_F(CameraControlsTest, DriverListBecomesTheWindowsControls)
{
    auto dev = openCam();
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->cameraName(), QStringLiteral("Desk Cam"));
    expectDeskCam(dev->controls());

    // A driver without the control framework is asked for each standard and private id.
    io.nodes[0].listsControls = false;
    // The same open device is read again, so the change of the fake's behaviour takes effect
    // without reopening.
    CameraControls byNumber = dev->controls();
    // erase() returns the following element, so the iterator moves on only when nothing was
    // removed. With titles gone, the comparison covers ordinary controls alone.
    for (auto it = byNumber.begin(); it != byNumber.end();)
        it = it->type == Type::Group ? byNumber.erase(it) : it + 1;
    std::vector<quint32> ids;
    for (const CameraControl& c : byNumber)
        ids.push_back(c.id);
    // Exposure and Link Frequency are missing because their ids lie in the camera class, outside
    // the numbers tried. Contrast and Effects stay out as before, being disabled and a bitmask.
    EXPECT_EQ(ids, (std::vector<quint32>{V4L2_CID_BRIGHTNESS, V4L2_CID_AUTO_WHITE_BALANCE,
                                         V4L2_CID_DO_WHITE_BALANCE, V4L2_CID_GAIN, V4L2_CID_HFLIP,
                                         V4L2_CID_POWER_LINE_FREQUENCY}))
        << "beyond the user class only the private range is asked for";

    // A driver that can list but has nothing to list must give an empty result, without a leftover
    // title.
    io.nodes[0].controls.clear();
    io.nodes[0].listsControls = true;
    EXPECT_TRUE(dev->controls().isEmpty());
}

// Answers QUERYCTRL as an integer control of that id.
int answerInteger(void* arg, uint32_t id)
{
    auto* q = static_cast<v4l2_queryctrl*>(arg);
    *q = v4l2_queryctrl{};
    q->id = id;
    q->type = V4L2_CTRL_TYPE_INTEGER;
    std::strcpy(reinterpret_cast<char*>(q->name), "Knob");
    q->maximum = 10;
    q->step = 1;
    return 0;
}

// Gives the id the reader wants the successor of, without the two listing flags that share the
// field. The first query of a listing yields 0.
uint32_t askedAfter(void* arg)
{
    return static_cast<v4l2_queryctrl*>(arg)->id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
}

// Each case is a driver whose answers would keep a naive loop going for very long or for ever. The
// reader must stop by itself, and the request counts show how soon.
TEST_F(CameraControlsTest, DriversAnswersCannotMakeTheReadingEndless)
{
    using Answer = std::function<int(unsigned long, void*)>;
    // The number of controls must match exactly, while the two call counts are upper limits, so a
    // reader that asks less still passes.
    struct Case {
        const char* name;
        bool listsControls;
        std::function<void(FakeV4l2Io&)> arrange;
        int controls;       // read, titles and all
        int queryCtrlCalls; // at most
        int queryMenuCalls; // at most
    };
    const Case cases[] = {
        {"a menu announced over every index", true,
         [](FakeV4l2Io& io) {
             // Trying every index up to INT32_MAX would take over two thousand million queries.
             // Entry 300 lies past kMaxCameraMenuIndexes and must not appear, while 0 and 1 must.
             FakeControl menu =
                 ctrl(V4L2_CID_POWER_LINE_FREQUENCY, V4L2_CTRL_TYPE_MENU, "Power", 0, INT32_MAX, 0, 1);
             menu.menu = {{0, "Off"}, {1, "On"}, {300, "Far"}};
             io.nodes[0].controls = {menu};
         },
         1, 2, kMaxCameraMenuIndexes},
        {"the next control is the same again", true,
         [](FakeV4l2Io& io) {
             // The first answer is accepted; the second brings the same id, so the list has not
             // advanced and reading ends with one control after two queries.
             io.answer = Answer([](unsigned long request, void* arg) {
                 return request == VIDIOC_QUERYCTRL ? answerInteger(arg, V4L2_CID_BRIGHTNESS) : -2;
             });
         },
         1, 2, 0},
        {"the next control has a lower id", true,
         [](FakeV4l2Io& io) {
             io.answer = Answer([](unsigned long request, void* arg) {
                 if (request != VIDIOC_QUERYCTRL)
                     return -2;
                 // Asked from 0 the driver names Gain, then asked after Gain it names Brightness,
                 // which has a smaller id. Following it would circle between the two.
                 return answerInteger(arg, askedAfter(arg) == 0 ? V4L2_CID_GAIN : V4L2_CID_BRIGHTNESS);
             });
         },
         1, 2, 0},
        {"the next control's id carries the listing flags", true,
         [](FakeV4l2Io& io) {
             io.answer = Answer([](unsigned long request, void* arg) {
                 if (request != VIDIOC_QUERYCTRL)
                     return -2;
                 // The id returned still has a listing flag set, so it is no control id. Reading
                 // ends at the first query with nothing taken.
                 return answerInteger(arg, askedAfter(arg) | V4L2_CTRL_FLAG_NEXT_CTRL);
             });
         },
         0, 1, 0},
        {"a list without end", true,
         [](FakeV4l2Io& io) {
             io.answer = Answer([](unsigned long request, void* arg) {
                 // Ids go 1, 2, 3 and so on, each above the last, so the check for rising ids
                 // never triggers. Only the cap on the number of controls ends the reading.
                 return request == VIDIOC_QUERYCTRL ? answerInteger(arg, askedAfter(arg) + 1) : -2;
             });
         },
         kMaxCameraControls, kMaxCameraControls + 1, 0},
        {"every private id answered", false,
         [](FakeV4l2Io& io) {
             io.answer = Answer([](unsigned long request, void* arg) {
                 if (request != VIDIOC_QUERYCTRL)
                     return -2;
                 // A listing query has its flag in the top bit and would also compare as larger
                 // than the private base, so the flag is tested separately. Only plain queries by
                 // number are answered.
                 const uint32_t id = static_cast<v4l2_queryctrl*>(arg)->id;
                 const bool privateId = id >= V4L2_CID_PRIVATE_BASE && !(id & V4L2_CTRL_FLAG_NEXT_CTRL);
                 return privateId ? answerInteger(arg, id) : -2;
             });
             // With the node's own list empty, none of the desk camera's controls can add to the
             // count, which must equal the private cap.
             io.nodes[0].controls.clear();
         },
         kMaxCameraPrivateControls, 1 + (V4L2_CID_LASTP1 - V4L2_CID_BASE) + kMaxCameraPrivateControls, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the node that the previous case changed. The answer hook is outside SetUp's
        // reach and is cleared separately, or one case's driver would answer in the next.
        SetUp();
        io.nodes[0].listsControls = c.listsControls;
        io.answer = nullptr;
        // Runs before the camera is opened, so opening must also succeed with the hook installed.
        c.arrange(io);
        auto dev = openCam();
        ASSERT_TRUE(dev);
        // Drops the requests made while opening, so the limits apply to one call of controls()
        // alone.
        io.requests.clear();
        const CameraControls got = dev->controls();
        EXPECT_EQ(got.size(), c.controls);
        EXPECT_LE(io.requests[VIDIOC_QUERYCTRL], c.queryCtrlCalls);
        EXPECT_LE(io.requests[VIDIOC_QUERYMENU], c.queryMenuCalls);
        // Only the menu case allows menu queries, so only there is a menu compared.
        if (c.queryMenuCalls > 0 && !got.isEmpty()) {
            using Entries = QList<QPair<qint32, QString>>;
            EXPECT_EQ(got[0].menu, (Entries{{0, "Off"}, {1, "On"}}))
                << "the indexes past the bound are not asked for";
        }
    }
}

TEST_F(CameraControlsTest, ChangesReachTheDriverWhileItStreams)
{
    auto dev = openCam();
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->StartCap(dev->capabilities().formats.first()));
    ASSERT_TRUE(io.isStreaming());
    // Forgets the calls made by opening and starting, leaving just the changes for the exact
    // comparison below.
    io.calls.clear();
    EXPECT_TRUE(dev->setControl(V4L2_CID_GAIN, 62));
    EXPECT_TRUE(dev->setControl(V4L2_CID_DO_WHITE_BALANCE, 1));
    // The value still reaches the driver, as the call list shows. The device does no range check
    // of its own and passes on the driver's refusal.
    EXPECT_FALSE(dev->setControl(V4L2_CID_GAIN, 101)) << "out of range";
    EXPECT_FALSE(dev->setControl(0x00990fff, 1)) << "no such control";
    EXPECT_EQ(io.calls, (std::vector<std::string>{
                            "S_CTRL " + std::to_string(V4L2_CID_GAIN) + " 62",
                            "S_CTRL " + std::to_string(V4L2_CID_DO_WHITE_BALANCE) + " 1",
                            "S_CTRL " + std::to_string(V4L2_CID_GAIN) + " 101",
                            "S_CTRL " + std::to_string(0x00990fff) + " 1",
                        }));
    EXPECT_TRUE(io.isStreaming()) << "a change does not stop the stream";
    // The 62 set above was rounded by the fake to the nearest lower multiple of 5. A window must
    // therefore show the list read back, not the value it sent.
    EXPECT_EQ(dev->controls()[4].value, 60) << "the driver's rounding to its step is read back";
    // After closing, both calls remain allowed and report failure and an empty list.
    dev->Close();
    EXPECT_FALSE(dev->setControl(V4L2_CID_GAIN, 20));
    EXPECT_TRUE(dev->controls().isEmpty());
}

// Stands for the video windows' camera settings window.
class RecordingWindow : public CameraSettingsWindow {
  public:
    void showCameraSettings(quintptr parent, const QString& name, const CameraControls& controls,
                            std::shared_ptr<CameraControlTarget> target) override
    {
        // The device lives on another thread in the main test, so the call must have been handed
        // over to the application's thread before it arrives here.
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        shownParent = parent;
        shownName = name;
        shown = controls;
        // The parameter hides the member of the same name, hence the explicit this.
        this->target = std::move(target);
    }
    quintptr shownParent = 0;
    QString shownName;
    CameraControls shown;
    std::shared_ptr<CameraControlTarget> target;
};

// Covers the whole round trip: device thread to window, window's change to device thread, and the
// answer back. It ends with a change made after the device is destroyed.
TEST_F(CameraControlsTest, WindowOpensWithTheControlsAndChangesGoThroughTheDevicesThread)
{
    RecordingWindow window;
    CameraSettingsWindow::setInstance(&window);
    auto dev = openCam();
    ASSERT_TRUE(dev);
    QThread cameraThread;
    cameraThread.start();
    // From here on the device belongs to the camera thread, so the test calls and destroys it
    // there through invokeMethod.
    dev->moveToThread(&cameraThread);
    // Blocks until the call has run on the camera thread. The same connection type would deadlock
    // if the device still lived on the calling thread.
    QMetaObject::invokeMethod(
        dev.get(), [&dev] { dev->createConfigWnd(reinterpret_cast<void*>(quintptr(0x4a0001))); },
        Qt::BlockingQueuedConnection);
    // No event loop runs in the test, so events queued for this thread are delivered only by
    // processEvents(). The target turning non-null marks the window as shown.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return window.target != nullptr;
    }));
    EXPECT_EQ(window.shownParent, quintptr(0x4a0001));
    EXPECT_EQ(window.shownName, QStringLiteral("Desk Cam"));
    expectDeskCam(window.shown);

    // The change is made on the camera's thread; the window gets the list read after it.
    CameraControls readBack;
    QThread* answeredOn = nullptr;
    window.target->setControl(V4L2_CID_AUTO_WHITE_BALANCE, 1, [&](const CameraControls& now) {
        readBack = now;
        answeredOn = QThread::currentThread();
    });
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        // A non-empty list serves as the sign of an answer, which works because this camera always
        // has controls.
        return !readBack.isEmpty();
    }));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    // Position 2 is automatic white balance, which started at 0.
    EXPECT_EQ(readBack[2].value, 1);

    // Once the device is gone, the window's changes go nowhere.
    QMetaObject::invokeMethod(
        dev.get(), [&dev] { dev.reset(); }, Qt::BlockingQueuedConnection);
    io.calls.clear();
    bool answered = false;
    // The window still holds the target, so calling it must stay valid without a device: no driver
    // call and no answer.
    window.target->setControl(V4L2_CID_GAIN, 20, [&](const CameraControls&) { answered = true; });
    // Whatever the change posted has run once an object of the camera's thread has gone.
    auto* mark = new QObject;
    mark->moveToThread(&cameraThread);
    QMetaObject::invokeMethod(
        mark, [mark] { delete mark; }, Qt::BlockingQueuedConnection);
    // Gives an answer queued for this thread its chance to arrive; without it the check below
    // would pass even if one were waiting.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(io.calls.empty());
    // The thread must have finished before its QThread object is destroyed at the end of the test.
    cameraThread.quit();
    cameraThread.wait();
    // The window is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    CameraSettingsWindow::setInstance(nullptr);
}

TEST_F(CameraControlsTest, CameraWithoutControlsOpensNoWindow)
{
    RecordingWindow window;
    CameraSettingsWindow::setInstance(&window);
    io.nodes[0].controls.clear();
    auto dev = openCam();
    ASSERT_TRUE(dev);
    dev->createConfigWnd(nullptr);
    // Delivers a show request that might have been queued, so an unset target really means that no
    // window was asked for.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.target);
    CameraSettingsWindow::setInstance(nullptr);
}

// Needs no fixture, as the synthetic device uses neither the fake driver nor a settings file.
TEST(SyntheticCameraControls, OffersAVerticalFlipThatFlipsItsPictures)
{
    KVideoInputDeviceSynthetic dev;
    CameraControls list = dev.controls();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].type, Type::Group);
    EXPECT_EQ(list[1].id, quint32(V4L2_CID_VFLIP));
    EXPECT_EQ(list[1].value, 0);
    // The control and isFlipInvert() must reflect one state: a change made through the control
    // shows in both the flag and the next list.
    EXPECT_TRUE(dev.setControl(V4L2_CID_VFLIP, 1));
    EXPECT_TRUE(dev.isFlipInvert());
    EXPECT_EQ(dev.controls()[1].value, 1);
    // An id that the device does not list is refused, as with a real driver.
    EXPECT_FALSE(dev.setControl(V4L2_CID_BRIGHTNESS, 1));
}

} // namespace
