// Screen capture under the test X server: the test draws its own windows and grabs them.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <QSignalSpy>

// The Ice headers behind the module's interface come before Xlib's macros.
#include "meeting/screenshare/CScreenInfo.h"
#include "meeting/screenshare/CatchThread.h"
#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "platform/Allocator.h"
#include "platform/input/InputInjector.h"
#include "support/ResidentMemory.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/X11WindowList.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {
const uint32_t kBackground = (141u << 16) | (180u << 8) | 226u;

// A plain-coloured top-level window of the test's own display connection.
class TestWindow {
  public:
    TestWindow(Display* dpy, int x, int y, int w, int h, uint32_t rgb) : m_dpy(dpy)
    {
        XSetWindowAttributes attr;
        attr.background_pixel = rgb;
        attr.override_redirect = True; // placed exactly where asked, window manager or not
        m_win = XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                              InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attr);
        long pid = long(getpid());
        XChangeProperty(dpy, m_win, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        XMapRaised(dpy, m_win);
        XSync(dpy, False);
    }
    ~TestWindow()
    {
        XDestroyWindow(m_dpy, m_win);
        XSync(m_dpy, False);
    }
    Window id() const { return m_win; }

  private:
    Display* m_dpy;
    Window m_win;
};

uint32_t pixel(CScreenInfo& grab, int x, int y)
{
    const uint32_t* px = reinterpret_cast<const uint32_t*>(grab.GetScreenDIB());
    return px[size_t(y) * grab.GetImageSize().x + x] & 0xFFFFFF;
}

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dpy = XOpenDisplay(nullptr);
        if (!dpy)
            GTEST_SKIP() << "no X display (run under scripts/with-test-env.sh)";
        XSetWindowBackground(dpy, DefaultRootWindow(dpy), 0x000000);
        XClearWindow(dpy, DefaultRootWindow(dpy));
        XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 1900, 1060);
        XSync(dpy, False);
    }
    void TearDown() override
    {
        if (dpy)
            XCloseDisplay(dpy);
    }
    // A share of frameCount changing pictures on a capture thread of its own, stopped
    // after; false when a picture did not come or failed.
    bool shareFrames(TestWindow& win, int frameCount)
    {
        CatchThread thread;
        // The frames are sent and dropped, as the pacing does: none is kept here.
        std::atomic<int> frames{0}, failures{0};
        QObject::connect(
            &thread, &CatchThread::s_CatchRsp, &thread, [&] { ++frames; }, Qt::DirectConnection);
        QObject::connect(
            &thread, &CatchThread::s_CatchFailed, &thread, [&] { ++failures; }, Qt::DirectConnection);
        thread.start();
        emit thread.s_CatchCfg(3, VScreenShare::SSCFG());
        bool came = true;
        for (int sn = 1; sn <= frameCount && came; ++sn) {
            // A changing picture, as a share of a live screen encodes.
            XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 100 + sn * 10, 100);
            XMoveWindow(dpy, win.id(), 200 + sn * 7, 200);
            XSync(dpy, False);
            emit thread.s_Docatch(SCDoCatch{true, uint32_t(sn), sn == 1});
            came = waitUntil([&] { return frames + failures >= sn; }, 60000);
        }
        thread.stop();
        return came && failures == 0;
    }
    // The anonymous resident memory back within 4 MiB of `before`: a 1920x1080 picture is
    // 7.9 MiB, so not one of them stays. Other threads of a loaded test process may hold
    // memory for a moment: the bound must hold once they let go.
    static bool givenBack(size_t before, const char* when)
    {
        const double mib = 1024.0 * 1024.0;
        size_t now = 0;
        const bool back = waitUntil(
            [&] {
                now = zttest::anonymousResidentBytes();
                return double(now) - double(before) < 4 * mib;
            },
            10000, 100);
        std::printf("anonymous resident before %.1f MiB, %s %.1f MiB\n", before / mib, when, now / mib);
        return back;
    }
    // Grabs until the pixel at (x, y) has the colour: the server draws asynchronously.
    bool grabShows(CScreenInfo& grab, int x, int y, uint32_t rgb)
    {
        return waitUntil([&] { return grab.CatchScreenDIB() == 0 && pixel(grab, x, y) == rgb; }, 30000, 20);
    }
    Display* dpy = nullptr;
};
} // namespace

TEST_F(CaptureTest, MonitorGrabShowsAKnownWindow)
{
    TestWindow win(dpy, 100, 80, 200, 150, 0xC03010);
    CScreenInfo grab;
    ASSERT_EQ(grab.GetMonitorIndex(), 0);
    ASSERT_TRUE(grabShows(grab, 150, 100, 0xC03010));
    EXPECT_EQ(grab.GetImageSize(), (ScreenPoint{DisplayWidth(dpy, 0), DisplayHeight(dpy, 0)}));
    EXPECT_EQ(pixel(grab, 299, 229), 0xC03010u);
    EXPECT_EQ(pixel(grab, 300, 230), 0u);
    EXPECT_EQ(pixel(grab, 99, 79), 0u);
    EXPECT_FALSE(grab.SelectMonitor(1)) << "one monitor: index 1 is past the end";
    EXPECT_EQ(grab.CatchScreenDIB(), int(CScreenInfo::NoMonitor));
    EXPECT_TRUE(grab.SelectMonitor(0));
    EXPECT_EQ(grab.CatchScreenDIB(), 0);
}

TEST_F(CaptureTest, ShareTargetsShowOnlyTheirPartsAndCutCoveringWindowsOut)
{
    TestWindow shared(dpy, 100, 100, 300, 200, 0x20A040);
    TestWindow cover(dpy, 300, 150, 200, 100, 0x4040F0);
    // A share frame of ours beside the shared window: our process, yet never shared.
    TestWindow frame(dpy, 420, 320, 60, 60, 0xF00000);
    platform::X11WindowList(dpy).markShareFrame(frame.id());
    CScreenInfo plain;
    ASSERT_TRUE(grabShows(plain, 350, 200, 0x4040F0));

    struct Case {
        const char* name;
        std::function<void(CScreenInfo&)> target;
    } cases[] = {
        {"window", [&](CScreenInfo& g) { g.SetShareWindows({shared.id()}); }},
        {"process", [&](CScreenInfo& g) { g.SetShareProcess(getpid()); }},
    };
    for (const Case& c : cases) {
        CScreenInfo grab;
        c.target(grab);
        ASSERT_EQ(grab.CatchScreenDIB(), 0) << c.name;
        EXPECT_EQ(pixel(grab, 150, 150), 0x20A040u) << c.name;
        if (std::string(c.name) == "window") {
            EXPECT_EQ(pixel(grab, 350, 200), kBackground) << "the covering window is cut out";
            EXPECT_EQ(pixel(grab, 450, 200), kBackground) << "outside the shared window";
        }
        EXPECT_EQ(pixel(grab, 50, 50), kBackground) << c.name;
        EXPECT_EQ(pixel(grab, 450, 350), kBackground) << c.name << ": the share frame is left out";
    }
    // Left in the shared image or copied out of it, the pictures are the same; a grab in
    // place that shares a part paints the rest as a copying one does.
    for (bool inPlace : {false, true}) {
        CScreenInfo area;
        area.SetGrabInPlace(inPlace);
        area.SetShareRects({ScreenRect(320, 160, 340, 180)});
        ASSERT_EQ(area.CatchScreenDIB(), 0);
        EXPECT_EQ(pixel(area, 330, 170), 0x4040F0u) << "an area shows whatever lies there";
        EXPECT_EQ(pixel(area, 340, 170), kBackground) << inPlace;
        area.ClearShareTargets();
        ASSERT_EQ(area.CatchScreenDIB(), 0);
        EXPECT_EQ(pixel(area, 150, 150), 0x20A040u) << inPlace;
        EXPECT_EQ(pixel(area, 350, 200), 0x4040F0u) << inPlace;
        EXPECT_EQ(pixel(area, 50, 50), 0u) << inPlace;
        area.SetShareRects({ScreenRect(320, 160, 340, 180)});
        ASSERT_EQ(area.CatchScreenDIB(), 0);
        EXPECT_EQ(pixel(area, 150, 150), kBackground) << inPlace << ": back to a part";
        // The background outside a part is kept from grab to grab: where the part was and
        // is no longer, the next grab paints it again.
        area.ClearShareTargets();
        area.SetShareRects({ScreenRect(140, 140, 160, 160)});
        ASSERT_EQ(area.CatchScreenDIB(), 0);
        EXPECT_EQ(pixel(area, 150, 150), 0x20A040u) << inPlace;
        EXPECT_EQ(pixel(area, 330, 170), kBackground) << inPlace << ": where the part was";
    }
}

TEST_F(CaptureTest, CursorIsBlendedAtItsHotSpot)
{
    TestWindow win(dpy, 400, 400, 200, 200, 0xFFFFFF);
    CScreenInfo grab;
    ASSERT_TRUE(grabShows(grab, 410, 410, 0xFFFFFF));
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 500, 500);
    XSync(dpy, False);
    ScreenPoint pos;
    ASSERT_TRUE(waitUntil([&] { return grab.CursorPos(pos) && pos == ScreenPoint{500, 500}; }));
    XFixesCursorImage* cursor = XFixesGetCursorImage(dpy);
    ASSERT_TRUE(cursor);
    int left = cursor->x - cursor->xhot, top = cursor->y - cursor->yhot;
    int changedExpected = 0;
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        if ((cursor->pixels[i] >> 24) != 0 && (cursor->pixels[i] & 0xFFFFFF) != 0xFFFFFF)
            ++changedExpected;
    int w = cursor->width, h = cursor->height;
    XFree(cursor);
    ASSERT_GT(changedExpected, 0) << "the server's cursor has dark pixels";
    for (bool inPlace : {false, true}) {
        grab.SetGrabInPlace(inPlace);
        grab.SetDrawCursor(true);
        ASSERT_EQ(grab.CatchScreenDIB(), 0);
        int changed = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (pixel(grab, x, y) != 0xFFFFFF)
                    ++changed;
        EXPECT_EQ(changed, changedExpected) << inPlace;
        EXPECT_EQ(pixel(grab, left + w + 2, top), 0xFFFFFFu) << inPlace;
        // The next grab in place writes over the cursor drawn into the shared image.
        grab.SetDrawCursor(false);
        ASSERT_EQ(grab.CatchScreenDIB(), 0);
        EXPECT_EQ(pixel(grab, 500, 500), 0xFFFFFFu) << inPlace;
    }
    // A cursor drawn outside a shared part is painted over by the next grab's background.
    CScreenInfo part;
    part.SetShareRects({ScreenRect(400, 400, 420, 420)});
    part.SetDrawCursor(true);
    ASSERT_EQ(part.CatchScreenDIB(), 0);
    int onBackground = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            onBackground += pixel(part, x, y) != kBackground;
    EXPECT_GT(onBackground, 0) << "the cursor is drawn over the background";
    part.SetDrawCursor(false);
    ASSERT_EQ(part.CatchScreenDIB(), 0);
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            ASSERT_EQ(pixel(part, x, y), kBackground) << x << "," << y;
}

TEST(CatchThreadCursorTest, PositionIsHeldWithinTheMonitor)
{
    struct Case {
        ScreenPoint desktop;
        ScreenRect monitor;
        ScreenPoint expected;
    } cases[] = {
        {{100, 50}, ScreenRect(0, 0, 1920, 1080), {100, 50}},
        {{100, 50}, ScreenRect(1920, 0, 3200, 1024), {0, 50}},
        {{4000, 2000}, ScreenRect(1920, 0, 3200, 1024), {1279, 1023}},
        {{-5, -5}, ScreenRect(0, 0, 800, 600), {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatchThread::clampCursor(c.desktop, c.monitor), c.expected);
}

TEST_F(CaptureTest, CatchThreadEncodesH264FramesOfTheScreen)
{
    TestWindow win(dpy, 200, 200, 300, 200, 0x30C0C0);
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 640, 360);
    XSync(dpy, False);
    CatchThread thread;
    QSignalSpy frames(&thread, &CatchThread::s_CatchRsp);
    QSignalSpy failures(&thread, &CatchThread::s_CatchFailed);
    thread.start();
    emit thread.s_Docatch(SCDoCatch{true, 1, true}); // before any configuration: dropped
    VScreenShare::SSCFG cfg;
    cfg.imageMode = 1;
    emit thread.s_CatchCfg(3, cfg);
    emit thread.s_Docatch(SCDoCatch{true, 1, true});
    ASSERT_TRUE(waitUntil([&] { return frames.count() + failures.count() >= 1; }, 60000));
    ASSERT_EQ(failures.count(), 0);
    const EncodedScreenFrame encoded = frames.takeFirst().at(0).value<EncodedScreenFrame>();
    QByteArray frame = encoded.bytes;
    screenframe::FrameHeader h;
    ASSERT_TRUE(screenframe::readHeader(reinterpret_cast<const uint8_t*>(frame.constData()),
                                        uint32_t(frame.size()), h));
    // The facts the frame carries are its header's.
    EXPECT_EQ(encoded.sn, 1u);
    EXPECT_TRUE(encoded.iFrame);
    EXPECT_EQ(encoded.payloadBytes, h.payloadBytes);
    EXPECT_GT(encoded.payloadBytes, 0u);
    EXPECT_TRUE(h.iFrame);
    EXPECT_EQ(h.bpp, 32);
    EXPECT_EQ(h.sharer, 3u);
    VDecode_imp dec;
    ASSERT_EQ(dec.DecodeAFrame(reinterpret_cast<const uint8_t*>(frame.constData()), uint32_t(frame.size())),
              VDecode::Decoded);
    EXPECT_EQ(dec.image().width(), DisplayWidth(dpy, 0));
    EXPECT_EQ(dec.mouseInfo(), (ScreenPoint{640, 360}));
    uint32_t p = dec.image().view().row(300)[350];
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0xC0, 16);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x30, 16);

    // The last picture again, as an I-frame with the last serial number.
    QSignalSpy recoded(&thread, &CatchThread::s_ReCodecRsp);
    emit thread.s_ReCodec();
    ASSERT_TRUE(waitUntil([&] { return recoded.count() == 1; }, 60000));
    screenframe::FrameHeader r;
    const EncodedScreenFrame recodedFrame = recoded.takeFirst().at(0).value<EncodedScreenFrame>();
    QByteArray again = recodedFrame.bytes;
    screenframe::readHeader(reinterpret_cast<const uint8_t*>(again.constData()), uint32_t(again.size()), r);
    EXPECT_EQ(r.sn, 1u);
    EXPECT_TRUE(r.iFrame);
    EXPECT_EQ(recodedFrame.sn, 1u);
    EXPECT_TRUE(recodedFrame.iFrame);
    QSignalSpy source(&thread, &CatchThread::s_GetSrcImgRsp);
    emit thread.s_GetSrcImg();
    ASSERT_TRUE(waitUntil([&] { return source.count() == 1; }, 60000));
    EXPECT_EQ(source.first().at(1).toSize(), QSize(DisplayWidth(dpy, 0), DisplayHeight(dpy, 0)));
    thread.stop();
}

TEST_F(CaptureTest, CatchThreadRectangleModeAndReencodingWithoutAPicture)
{
    CatchThread thread;
    QSignalSpy frames(&thread, &CatchThread::s_CatchRsp);
    QSignalSpy failures(&thread, &CatchThread::s_CatchFailed);
    thread.start();
    emit thread.s_CatchCfg(4, VScreenShare::SSCFG());
    emit thread.s_Docatch(SCDoCatch{false, 1, false});
    ASSERT_TRUE(waitUntil([&] { return failures.count() == 1; }, 60000)) << "no picture yet";
    emit thread.s_Docatch(SCDoCatch{true, 1, false});
    emit thread.s_Docatch(SCDoCatch{false, 2, false});
    ASSERT_TRUE(waitUntil([&] { return frames.count() == 2; }, 60000));
    screenframe::FrameHeader h;
    QByteArray first = frames.at(0).at(0).value<EncodedScreenFrame>().bytes;
    screenframe::readHeader(reinterpret_cast<const uint8_t*>(first.constData()), uint32_t(first.size()), h);
    EXPECT_EQ(h.bpp, 16);
    EXPECT_TRUE(h.iFrame);
    const EncodedScreenFrame second = frames.at(1).at(0).value<EncodedScreenFrame>();
    screenframe::readHeader(reinterpret_cast<const uint8_t*>(second.bytes.constData()),
                            uint32_t(second.bytes.size()), h);
    EXPECT_EQ(h.payloadBytes, 0u) << "the same picture again changes nothing";
    EXPECT_EQ(second.payloadBytes, 0u);
    EXPECT_FALSE(second.iFrame);
    EXPECT_EQ(second.sn, 2u);
    thread.stop();
}

// The allocator as the launcher sets it at the program's start (platform::keepFreedMemory()),
// in a process of the test's own, where `statement` runs and exits with 0 when it holds:
// the share must not change it, and its pictures go back under it.
#if defined(__SANITIZE_ADDRESS__)
#define EXPECT_IN_PROGRAMS_ALLOCATOR(statement)                                                              \
    GTEST_SKIP() << "the address sanitizer's own allocator serves memory"
#else
#define EXPECT_IN_PROGRAMS_ALLOCATOR(statement)                                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                                          \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            platform::keepFreedMemory();                                                                     \
            std::_Exit((statement) ? 0 : 1);                                                                 \
        },                                                                                                   \
        ::testing::ExitedWithCode(0), "")
#endif

// A stopped share gives its memory back: the grabbed screen, the encoder's pictures and
// buffers go with the capture thread's share, and the freed pages to the system.
TEST_F(CaptureTest, AStoppedShareGivesItsPicturesBack)
{
    EXPECT_IN_PROGRAMS_ALLOCATOR([&] {
        TestWindow win(dpy, 200, 200, 900, 500, 0x30C0C0);
        // What was freed before is not this share's.
        malloc_trim(0);
        const size_t before = zttest::anonymousResidentBytes();
        return shareFrames(win, 12) && givenBack(before, "after one share") && shareFrames(win, 12) &&
               givenBack(before, "after two");
    }());
}

// After a share, a camera's or a film's pictures (1-8 MiB) still come from memory the
// process kept, not from fresh pages: the share leaves the program's allocator settings.
TEST_F(CaptureTest, AShareLeavesTheProgramsAllocatorSettings)
{
    EXPECT_IN_PROGRAMS_ALLOCATOR([&] {
        TestWindow win(dpy, 200, 200, 900, 500, 0x30C0C0);
        bool ok = shareFrames(win, 12);
        for (const size_t bytes : {size_t(2) << 20, size_t(6) << 20}) {
            zttest::faultsOfOneUse(bytes, RUSAGE_THREAD); // the heap grows once
            long most = 0;
            for (int round = 0; round < 3; ++round)
                most = std::max(most, zttest::faultsOfOneUse(bytes, RUSAGE_THREAD));
            std::fprintf(stderr, "faults: at most %ld of %zu pages for a block of %zu MiB\n", most,
                         bytes / 4096, bytes >> 20);
            ok = ok && most < 64;
        }
        return ok;
    }());
}

// Starting a share sets display connections up on two threads at once: the capture
// thread's grabber and the remote-control thread's input connection and monitor lookup.
// Many such set-ups and tear-downs side by side must neither crash nor lose a monitor.
TEST_F(CaptureTest, DisplaySetUpOnSeveralThreadsAtOnce)
{
    std::atomic<int> failures{0};
    auto grabbers = [&] {
        for (int i = 0; i < 150; ++i) {
            CScreenInfo grab;
            if (!grab.SelectMonitor(0) || grab.MonitorRect().Width() <= 0)
                ++failures;
        }
    };
    auto injectors = [&] {
        for (int i = 0; i < 150; ++i) {
            std::unique_ptr<InputInjector> input = makeXTestInjector();
            if (!input->open())
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(grabbers);
    threads.emplace_back(grabbers);
    threads.emplace_back(injectors);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
}
