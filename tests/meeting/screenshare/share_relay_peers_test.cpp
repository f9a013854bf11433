// A share between two terminals through the media relay, as the modules wire it: A's
// capture of the test X server is paced onto its transport, B's module decodes what
// arrives, and B's picture shows what A's screen shows.
#include "RecordingCtrlPorts.h"
#include "RelayShareSupport.h"
#include "meeting/screenshare/ScreenShareLib.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "platform/input/RecordingInjector.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

namespace sharerelaypeers_test {

constexpr int kMeet = 614;

// A plain-coloured window placed exactly, on the test's own display connection.
struct ColourWindow {
    ColourWindow(Display* d, int x, int y, int w, int h, unsigned long rgb) : dpy(d)
    {
        XSetWindowAttributes attr{};
        attr.background_pixel = rgb;
        attr.override_redirect = True;
        window = XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attr);
        XMapRaised(dpy, window);
        XSync(dpy, False);
    }
    ~ColourWindow()
    {
        XDestroyWindow(dpy, window);
        XSync(dpy, False);
    }
    void recolour(unsigned long rgb)
    {
        XSetWindowBackground(dpy, window, rgb);
        XClearWindow(dpy, window);
        XSync(dpy, False);
    }
    Display* dpy;
    Window window;
};

struct Side {
    explicit Side(short termId, ScreenTransport transport)
        : input(std::make_shared<RecordingInjector::Shared>())
    {
        executor = std::make_unique<ScreenShareLocCtrl>(
            recordingCtrlPorts(input, QRect(0, 0, 1024, 768), [] { return platform::steadyClockMs(); }));
        ScreenSharePeers peers;
        peers.ownTermId = [termId] { return termId; };
        peers.isHost = [] { return false; };
        peers.loginState = [] { return 2; };
        peers.shareProxy = [] { return Ice::ObjectPrx(); };
        module = std::make_unique<ScreenShareLib>(peers, transport, executor.get());
    }
    ~Side()
    {
        module.reset();
        executor->stop();
    }
    std::shared_ptr<RecordingInjector::Shared> input;
    std::unique_ptr<ScreenShareLocCtrl> executor;
    std::unique_ptr<ScreenShareLib> module;
};

// The pixel of B's picture as 0xRRGGBB.
unsigned long pixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

bool near(unsigned long a, unsigned long b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

TEST(ShareThroughRelay, BSeesWhatAsScreenShowsAndFollowsItsChanges)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* dpy = display.get();
    ASSERT_NE(dpy, nullptr) << "needs the test X server";
    flktest::RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance linkA, linkB;
    ASSERT_TRUE(joinWithScreen(relay, kMeet, linkA, linkB));

    Side a(1, instanceTransport(linkA));
    Side b(2, instanceTransport(linkB));
    ColourWindow window(dpy, 40, 30, 200, 120, 0xC03020);

    Conference::ScreenShareInfo info{"", "", true, Conference::SSST_SHARING, 1, 0, false};
    int changes = 0;
    QObject::connect(b.module.get(), &VScreenShare::s_notifyFameData, [&](short, QRect&) { ++changes; });
    b.module->slot_notifyStartScreenShare(info);
    a.module->slot_notifyStartScreenShare(info);
    ASSERT_EQ(a.module->localCatch().state(), ScreenShareLocCatch::Running);

    auto shows = [&](unsigned long rgb) {
        const QImage picture = b.module->getScreenImage();
        return !picture.isNull() && picture.width() > 200 && near(pixelAt(picture, 140, 90), rgb) &&
               near(pixelAt(picture, 41, 31), rgb);
    };
    ASSERT_TRUE(waitUntil([&] { return shows(0xC03020); }, 60000, 20))
        << "B's picture never showed A's window";
    EXPECT_GT(changes, 0);

    window.recolour(0x2050D0);
    EXPECT_TRUE(waitUntil([&] { return shows(0x2050D0); }, 60000, 20)) << "B's picture did not follow";

    a.module->slot_notifyStopScreenShare(1);
    b.module->slot_notifyStopScreenShare(1);
    EXPECT_EQ(a.module->localCatch().state(), ScreenShareLocCatch::Stopped);
    flktest::detach(linkA);
    flktest::detach(linkB);
    linkA.Clean();
    linkB.Clean();
}

} // namespace sharerelaypeers_test
