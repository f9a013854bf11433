// The right bar's sections and visibility, the exclusive button group, the member
// search's miss and the share region.
#include "meeting/core/app/QFindDlg.h"
#include "meeting/core/app/RightBar.h"
#include "meeting/core/app/ShareRegion.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/QFindEdit.h"

#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>
// After the test framework, whose names the X headers' macros would change.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

TEST(RightBarSections, SizesByWidthHeightAndBusiness)
{
    // A 1,600 pixel screen gives a 384 pixel bar; without a main video view s0 is 240.
    const int w = static_cast<int>(1600 * 0.24);
    ASSERT_EQ(w, 384);
    const QList<int> meeting = RightBar::sectionSizes(w, 900, -1, false);
    // a = 360, t = 188, tile = 119.5, x = 399, rows = 2, s1 = 289.
    EXPECT_EQ(meeting, QList<int>({240, 289, 900 - 240 - 289, 0}));
    EXPECT_EQ(RightBar::sectionSizes(w, 900, -1, true), QList<int>({240, 135, 900 - 240 - 135, 0}));
    EXPECT_EQ(RightBar::sectionSizes(w, 900, 300, true).first(), 300) << "the main video view's own height";
}

TEST(RightBarVisibility, HidesWhenEveryItemFloats)
{
    UIBusinessMgr::instance().setBusinessType(0);
    RightBar bar(nullptr);
    bar.show();
    EXPECT_EQ(RightBar::instance(), &bar);
    for (int id : {0, 1, 2})
        bar.getItem(id)->setFloating(true);
    EXPECT_FALSE(bar.isVisible());
    bar.getItem(1)->setFloating(false);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.splitter()->count(), 4);
    EXPECT_EQ(bar.spacer()->objectName(), "RightBarSpcer");
}

TEST(ButtonGroupEx, OneCurrentButtonAndNoSignalForTheSameOne)
{
    QButtonGrpEx group;
    QToolButton a, b;
    a.setCheckable(true);
    b.setCheckable(true);
    group.addButton(&a);
    group.addButton(&b);
    QSignalSpy changed(&group, &QButtonGrpEx::s_curBtnChanged);
    a.click();
    b.click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    b.click();
    EXPECT_EQ(changed.count(), 2) << "the current button clicked again";
    EXPECT_TRUE(b.isChecked());
    QToolButton stranger;
    QObject::connect(&stranger, &QToolButton::clicked, &group, &QButtonGrpEx::OnBtnClicked);
    stranger.click();
    EXPECT_EQ(group.currentButton(), &b);
}

TEST(MemberSearch, UnknownNicknameSelectsTheText)
{
    QFindDlg dlg(nullptr);
    QSignalSpy found(&dlg, &QFindDlg::s_findtermID);
    dlg.findEdit()->setText("Nobody");
    dlg.findFinishedSlot("Nobody");
    EXPECT_EQ(found.count(), 0);
    EXPECT_EQ(dlg.findEdit()->selectedText(), "Nobody");
}

// A desktop given as a list: window, process, parent and rectangle, bottom first.
class ScriptedWindows : public ShareWindowSource {
  public:
    struct Win {
        int64_t pid;
        ShareWindow parent;
        QRect rect;
    };
    QList<ShareWindow> order;
    std::map<ShareWindow, Win> windows;
    QList<ShareWindow> visibleTopWindows() override { return order; }
    int64_t processOf(ShareWindow w) override { return windows[w].pid; }
    ShareWindow parentOf(ShareWindow w) override { return windows[w].parent; }
    QRegion areaOf(ShareWindow w) override { return QRegion(windows[w].rect); }
};

TEST(ShareRegion, HigherWindowsDecideTheOverlap)
{
    ScriptedWindows desktop;
    desktop.windows[1] = {100, 0, QRect(0, 0, 100, 100)};   // shared program
    desktop.windows[2] = {200, 0, QRect(50, 50, 100, 100)}; // another program
    desktop.windows[3] = {300, 0, QRect(0, 200, 50, 50)};   // shared by window
    desktop.windows[4] = {300, 3, QRect(10, 210, 10, 10)};  // child of a shared window
    ShareWindowFilter filter;
    filter.processIds = {100};
    filter.windows = {3};

    const struct {
        QList<ShareWindow> order;
        QRegion expected;
    } cases[] = {
        // The other program above the shared one cuts the overlap out.
        {{1, 2}, QRegion(0, 0, 100, 100) - QRegion(50, 50, 100, 100)},
        // Below it, the overlap stays.
        {{2, 1}, QRegion(0, 0, 100, 100)},
        {{3, 4}, QRegion(0, 200, 50, 50)},
    };
    for (const auto& c : cases) {
        desktop.order = c.order;
        EXPECT_EQ(buildShareRegion(desktop, filter), c.expected);
    }
    EXPECT_EQ(classifyShareWindow(desktop, ShareWindowFilter(), 1), -1) << "nothing shared";
    EXPECT_EQ(classifyShareWindow(desktop, filter, 4), 1) << "under a shared window";
}

TEST(ShareRegion, RealWindowsOfTheXServer)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "needs an X server";
    const Window root = DefaultRootWindow(display);
    const Window shared = XCreateSimpleWindow(display, root, 40, 40, 200, 200, 0, 0, 0);
    const Window cover = XCreateSimpleWindow(display, root, 140, 140, 200, 200, 0, 0, 0);
    const unsigned long pid = static_cast<unsigned long>(getpid()) + 1000000;
    XChangeProperty(display, shared, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, shared);
    XMapRaised(display, cover);
    XSync(display, False);

    ShareWindowFilter filter;
    filter.processIds = {static_cast<int64_t>(pid)};
    const QRegion region = buildShareRegion(filter);
    EXPECT_FALSE(region.isEmpty());
    EXPECT_TRUE((region - QRegion(40, 40, 200, 200)).isEmpty()) << "only the shared window";
    EXPECT_TRUE((region & QRegion(140, 140, 200, 200)).isEmpty()) << "the window above cuts its part out";

    XDestroyWindow(display, cover);
    XDestroyWindow(display, shared);
    XCloseDisplay(display);
}

} // namespace
