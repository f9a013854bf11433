// The window list on an X server of its own: what a program picker lists with and without
// a window manager's client list, titles, frames, and icons read from other programs'
// bytes.
#include "platform/X11WindowList.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

using platform::X11WindowList;
using platform::XWindowIcon;
using platform::XWindowId;

namespace {

TEST(NetWmIcon, PicksTheEntryClosestInSizeAndStopsAtBadOnes)
{
    auto entry = [](std::vector<unsigned long>& v, unsigned long w, unsigned long h, unsigned long px) {
        v.push_back(w);
        v.push_back(h);
        for (unsigned long i = 0; i < w * h; ++i)
            v.push_back(px);
    };
    struct Case {
        const char* name;
        std::vector<unsigned long> items;
        int wanted;
        int width;           // 0: no icon
        unsigned long pixel; // the first pixel of the pick
    };
    std::vector<Case> cases;
    {
        Case c{"three sizes, 32 wanted", {}, 32, 32, 0xff000032};
        entry(c.items, 16, 16, 0xff000016);
        entry(c.items, 32, 32, 0xff000032);
        entry(c.items, 48, 48, 0xff000048);
        cases.push_back(c);
    }
    {
        Case c{"the nearest when none fits", {}, 32, 48, 0xff000048};
        entry(c.items, 8, 8, 0xff000008);
        entry(c.items, 48, 48, 0xff000048);
        cases.push_back(c);
    }
    {
        Case c{"a cut second entry leaves the first", {}, 32, 16, 0xff000016};
        entry(c.items, 16, 16, 0xff000016);
        c.items.push_back(32);
        c.items.push_back(32);
        c.items.push_back(0xffffffff);
        cases.push_back(c);
    }
    {
        Case c{"a side over 1024 ends the walk", {}, 2000, 2, 0xff000002};
        entry(c.items, 2, 2, 0xff000002);
        c.items.push_back(2000);
        c.items.push_back(1);
        c.items.resize(c.items.size() + 2000, 0xff0000ff);
        cases.push_back(c);
    }
    {
        Case c{"a huge height that would wrap the product", {4, 0x7fffffff, 1, 2, 3, 4}, 32, 0, 0};
        cases.push_back(c);
    }
    {
        Case c{"a zero side", {0, 5, 1, 2, 3, 4, 5}, 32, 0, 0};
        cases.push_back(c);
    }
    {
        Case c{"the 64-bit carrier's high bits ignored", {}, 32, 1, 0x80402010};
        c.items = {0xdead000000000001UL, 0xbeef000000000001UL, 0xffffffff80402010UL};
        cases.push_back(c);
    }
    cases.push_back({"nothing", {}, 32, 0, 0});
    cases.push_back({"a lone width", {16}, 32, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XWindowIcon icon = platform::pickNetWmIcon(c.items.data(), c.items.size(), c.wanted);
        EXPECT_EQ(icon.width, c.width);
        if (c.width == 0) {
            EXPECT_TRUE(icon.isNull());
            continue;
        }
        ASSERT_EQ(icon.argb.size(), size_t(icon.width) * size_t(icon.height));
        EXPECT_EQ(icon.argb[0], uint32_t(c.pixel));
    }
}

// Windows made by the test on its own display, unmapped and destroyed at the end.
class WindowListTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy)
            GTEST_SKIP() << "no X display";
        m_root = DefaultRootWindow(m_dpy);
    }
    void TearDown() override
    {
        if (!m_dpy)
            return;
        XDeleteProperty(m_dpy, m_root, atom("_NET_SUPPORTING_WM_CHECK"));
        XDeleteProperty(m_dpy, m_root, atom("_NET_CLIENT_LIST_STACKING"));
        for (Window w : m_made)
            XDestroyWindow(m_dpy, w);
        XCloseDisplay(m_dpy);
    }
    Atom atom(const char* name) { return XInternAtom(m_dpy, name, False); }
    Window make(const char* title, bool map = true, QRect geometry = QRect(10, 10, 200, 100))
    {
        XSetWindowAttributes attrs{};
        attrs.override_redirect = False;
        Window w = XCreateWindow(m_dpy, m_root, geometry.x(), geometry.y(), unsigned(geometry.width()),
                                 unsigned(geometry.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect, &attrs);
        if (title)
            XStoreName(m_dpy, w, title);
        if (map)
            XMapWindow(m_dpy, w);
        XSync(m_dpy, False);
        m_made.push_back(w);
        return w;
    }
    void setAtoms(Window w, const char* property, std::vector<const char*> values)
    {
        std::vector<unsigned long> atoms;
        for (const char* v : values)
            atoms.push_back(atom(v));
        XChangeProperty(m_dpy, w, atom(property), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()), int(atoms.size()));
        XSync(m_dpy, False);
    }
    void setWindows(Window w, const char* property, std::vector<Window> values)
    {
        std::vector<unsigned long> ids(values.begin(), values.end());
        XChangeProperty(m_dpy, w, atom(property), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(ids.data()), int(ids.size()));
        XSync(m_dpy, False);
    }
    std::vector<XWindowId> listed(const X11WindowList& list)
    {
        std::vector<XWindowId> out;
        for (const platform::XWindowInfo& info : list.pickableWindows()) {
            // Only the test's own windows: the server may hold others.
            for (Window w : m_made)
                if (w == info.id)
                    out.push_back(info.id);
        }
        return out;
    }

    Display* m_dpy = nullptr;
    Window m_root = 0;
    std::vector<Window> m_made;
};

TEST_F(WindowListTest, ThePickerLeavesOutToolOwnedUnmappedAndUntitledWindows)
{
    const Window normal = make("Editor");
    const Window dialog = make("Find");
    setAtoms(dialog, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    const Window menu = make("Menu");
    setAtoms(menu, "_NET_WM_WINDOW_TYPE",
             {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_NORMAL"});
    const Window skipper = make("Palette");
    setAtoms(skipper, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"});
    const Window owned = make("Properties");
    XSetTransientForHint(m_dpy, owned, normal);
    make("Hidden", false);
    make(nullptr);
    make("");
    XSync(m_dpy, False);

    X11WindowList list;
    ASSERT_TRUE(list.isOpen());
    // Without a window manager: the root's children, bottom first.
    EXPECT_EQ(listed(list), (std::vector<XWindowId>{normal, dialog}));
    EXPECT_TRUE(list.describe(menu).toolWindow);
    EXPECT_TRUE(list.describe(skipper).toolWindow);
    EXPECT_EQ(list.describe(owned).owner, normal);

    // With one: its client list and its order, whatever the root's children say.
    const Window manager = make(nullptr, false);
    setWindows(m_root, "_NET_SUPPORTING_WM_CHECK", {manager});
    setWindows(m_root, "_NET_CLIENT_LIST_STACKING", {dialog, menu, owned, normal});
    EXPECT_EQ(listed(list), (std::vector<XWindowId>{dialog, normal}));
}

TEST_F(WindowListTest, TitlesPreferTheUtf8NameAndPidsComeFromTheWindow)
{
    const Window w = make("plain name");
    X11WindowList list;
    EXPECT_EQ(list.describe(w).title, QString("plain name"));
    EXPECT_EQ(list.pidOf(w), -1);
    const std::string utf8 = "R\xc3\xa9sum\xc3\xa9 \xe6\x96\x87\xe6\xa1\xa3";
    XChangeProperty(m_dpy, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    const unsigned long pid = 4242;
    XChangeProperty(m_dpy, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(m_dpy, False);
    EXPECT_EQ(list.describe(w).title, QString::fromUtf8(utf8.c_str()));
    EXPECT_EQ(list.pidOf(w), 4242);
}

TEST_F(WindowListTest, FramesGrowByTheManagersExtentsAndGoneWindowsAreHarmless)
{
    const Window w = make("Framed", true, QRect(100, 100, 800, 600));
    X11WindowList list;
    EXPECT_EQ(list.frameGeometry(w), QRect(100, 100, 800, 600));
    const unsigned long extents[4] = {3, 5, 20, 4}; // left, right, top, bottom
    XChangeProperty(m_dpy, w, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XSync(m_dpy, False);
    EXPECT_EQ(list.frameGeometry(w), QRect(97, 80, 808, 624));

    std::vector<unsigned long> icon = {2, 1, 0xff112233, 0xff445566};
    XChangeProperty(m_dpy, w, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
    XSync(m_dpy, False);
    const XWindowIcon read = list.icon(w, 32);
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.argb, (std::vector<uint32_t>{0xff112233, 0xff445566}));

    EXPECT_TRUE(list.exists(w));
    EXPECT_FALSE(X11WindowList::isShareFrame(m_dpy, w));
    list.markShareFrame(w);
    EXPECT_TRUE(X11WindowList::isShareFrame(m_dpy, w));

    XDestroyWindow(m_dpy, w);
    XSync(m_dpy, False);
    m_made.pop_back();
    // A window gone between the list and the question: answers, no error ends the program.
    EXPECT_FALSE(list.exists(w));
    EXPECT_TRUE(list.frameGeometry(w).isEmpty());
    EXPECT_TRUE(list.icon(w, 32).isNull());
    EXPECT_TRUE(list.describe(w).title.isEmpty());
}

} // namespace
