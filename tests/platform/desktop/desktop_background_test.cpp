// The desktop background while sharing, on private back ends: the GNOME family's
// settings in a key file of the test's own, XFCE's xfconf on a session bus of its own,
// and the root window of the test's X server.
#include <gio/gio.h>

#include "platform/desktop/DesktopBackground.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using platform::DesktopKind;

namespace {

// Checks how a session's name maps to a kind of desktop, then takes each back end through the same
// path: read the background into a saved state, clear with that state, restore from it. The saved
// bytes are all that a test carries between the three calls. Each fixture first points the process
// at a private back end, through environment variables or an X connection, and sets and reads the
// values there by its own means, so the results do not rest on the code under test.
TEST(DesktopKind, TheFirstKnownNameOfTheSessionWins)
{
    // The value is a list split at colons and matched without regard to case. "Budgie:GNOME" gives
    // Gnome because the first name is not known, and "i3:XFCE" gives Xfce likewise. KDE and LXQt
    // are known names of kind Other, while "openbox" falls through to the root window.
    const struct {
        const char* value;
        DesktopKind kind;
    } cases[] = {
        {"", DesktopKind::RootWindow},        {"openbox", DesktopKind::RootWindow},
        {"GNOME", DesktopKind::Gnome},        {"ubuntu:GNOME", DesktopKind::Gnome},
        {"Budgie:GNOME", DesktopKind::Gnome}, {"X-Cinnamon", DesktopKind::Cinnamon},
        {"MATE", DesktopKind::Mate},          {"xfce", DesktopKind::Xfce},
        {"KDE", DesktopKind::Other},          {"LXQt", DesktopKind::Other},
        {"i3:XFCE", DesktopKind::Xfce},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopKindOf(c.value), c.kind) << c.value;
}

TEST(DesktopKind, ADesktopThatDrawsItsOwnBackgroundIsLeftAlone)
{
    QString why;
    EXPECT_TRUE(platform::readDesktopBackground(DesktopKind::Other, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    // Text that no read produced is refused with false.
    EXPECT_FALSE(platform::clearDesktopBackground("no state"));
    EXPECT_FALSE(platform::restoreDesktopBackground(""));
}

// GSettings on a key file in a folder of the test's own, for the whole process: GIO
// picks its back end once.
class GSettingsDesktop : public ::testing::Test {
  protected:
    // Runs once for the suite, not per test, since a second folder would come too late for GIO.
    // The tests therefore share one key file, and each sets the values it starts from.
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("XDG_CONFIG_HOME", home->path().toUtf8().constData(), 1);
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    // Looks the schema up first because g_settings_new ends the whole process when a schema is not
    // installed; here the caller gets null instead. A non-null result belongs to the caller, who
    // must unref it.
    static GSettings* settings(const char* schema)
    {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* found = source ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
        if (!found)
            return nullptr;
        GSettings* s = g_settings_new_full(found, nullptr, nullptr);
        g_settings_schema_unref(found);
        return s;
    }
    // Returns the value in GVariant text form, so a string keeps its quotes: zoom comes back as
    // 'zoom' with the quotes included. The schema must be installed.
    static QByteArray get(const char* schema, const char* key)
    {
        GSettings* s = settings(schema);
        GVariant* v = g_settings_get_value(s, key);
        gchar* text = g_variant_print(v, FALSE);
        QByteArray out(text);
        g_free(text);
        g_variant_unref(v);
        g_object_unref(s);
        return out;
    }
    static void set(const char* schema, const char* key, const char* text)
    {
        GSettings* s = settings(schema);
        GVariant* current = g_settings_get_value(s, key);
        // Parsed as the type the key holds now, so text that does not fit gives null and fails
        // here, before anything is written.
        GVariant* v = g_variant_parse(g_variant_get_type(current), text, nullptr, nullptr, nullptr);
        ASSERT_NE(v, nullptr) << text;
        g_settings_set_value(s, key, v);
        // Waits until the write has reached the back end, so that other GSettings objects read the
        // new value.
        g_settings_sync();
        g_variant_unref(v);
        g_variant_unref(current);
        g_object_unref(s);
    }

    static QTemporaryDir* home;
};
QTemporaryDir* GSettingsDesktop::home = nullptr;

// The values are GVariant text, as get() returns and set() takes them. MATE is switched by its
// picture's file name and the others by an option, so the key and its cleared value are given per
// desktop.
struct SchemaCase {
    DesktopKind kind;
    const char* schema;
    const char* pictureKey;
    const char* userPicture;
    const char* noPicture;
    const char* userShading;
};
const SchemaCase kSchemaCases[] = {
    {DesktopKind::Gnome, "org.gnome.desktop.background", "picture-options", "'zoom'", "'none'", "'vertical'"},
    {DesktopKind::Cinnamon, "org.cinnamon.desktop.background", "picture-options", "'stretched'", "'none'",
     "'horizontal'"},
    {DesktopKind::Mate, "org.mate.background", "picture-filename", "'/home/ann/beach.png'", "''",
     "'vertical-gradient'"},
};

TEST_F(GSettingsDesktop, TheShareShowsThePlainColourAndTheUsersPictureComesBack)
{
    for (const SchemaCase& c : kSchemaCases) {
        SCOPED_TRACE(c.schema);
        // Only asks whether the schema is there, so that a missing one fails with a message before
        // set() and get() use it.
        GSettings* probe = settings(c.schema);
        ASSERT_NE(probe, nullptr) << "schema missing: scripts/install-deps.sh installs it";
        g_object_unref(probe);
        set(c.schema, c.pictureKey, c.userPicture);
        set(c.schema, "color-shading-type", c.userShading);
        set(c.schema, "primary-color", "'#102030'");

        QString why;
        const QByteArray saved = platform::readDesktopBackground(c.kind, &why);
        ASSERT_FALSE(saved.isEmpty()) << why.toStdString();
        ASSERT_TRUE(platform::clearDesktopBackground(saved));
        EXPECT_EQ(get(c.schema, c.pictureKey), c.noPicture);
        EXPECT_EQ(get(c.schema, "color-shading-type"), "'solid'");
        EXPECT_EQ(get(c.schema, "primary-color"), "'#102030'") << "the user's own colour shows";

        ASSERT_TRUE(platform::restoreDesktopBackground(saved));
        EXPECT_EQ(get(c.schema, c.pictureKey), c.userPicture);
        EXPECT_EQ(get(c.schema, "color-shading-type"), c.userShading);
    }
}

TEST_F(GSettingsDesktop, WhatTheUserChangedDuringTheShareStays)
{
    const char* schema = "org.gnome.desktop.background";
    set(schema, "picture-options", "'zoom'");
    set(schema, "color-shading-type", "'horizontal'");
    const QByteArray saved = platform::readDesktopBackground(DesktopKind::Gnome, nullptr);
    ASSERT_TRUE(platform::clearDesktopBackground(saved));
    set(schema, "picture-options", "'centered'");
    // Each key is judged by itself. picture-options no longer holds what the clear wrote, so
    // 'centered' stays; color-shading-type was not touched since the clear, so 'horizontal' comes
    // back.
    ASSERT_TRUE(platform::restoreDesktopBackground(saved));
    EXPECT_EQ(get(schema, "picture-options"), "'centered'");
    EXPECT_EQ(get(schema, "color-shading-type"), "'horizontal'");
}

// xfconf on a session bus of the test's own: the bus starts xfconfd when xfconf-query
// first asks, and xfconfd keeps the channel in the test's configuration folder.
class XfconfDesktop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Must be set before the bus starts: the daemon inherits it and hands it on to the xfconfd
        // it launches.
        setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
        // Without forking, the daemon stays the child that TearDown can end. It prints its address
        // on standard output, descriptor 1.
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted(10000)) << "dbus-daemon: scripts/install-deps.sh installs it";
        QByteArray address;
        // The address may arrive in pieces, so reading goes on to the line's end, or until ten
        // seconds pass without output.
        while (!address.contains('\n') && bus.waitForReadyRead(10000))
            address += bus.readAllStandardOutput();
        address = address.trimmed();
        ASSERT_FALSE(address.isEmpty());
        setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    }
    void TearDown() override
    {
        bus.terminate();
        bus.waitForFinished(10000);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    static QByteArray query(const QStringList& args)
    {
        QProcess tool;
        tool.start("xfconf-query", QStringList{"-c", "xfce4-desktop"} + args);
        // Also taken when the tool could not be started. The text matches no expected value, so
        // the comparison fails.
        if (!tool.waitForFinished(20000))
            return "(no answer)";
        return tool.readAllStandardOutput().trimmed();
    }
    static void create(const QString& property, int value)
    {
        query({"-p", property, "-n", "-t", "int", "-s", QString::number(value)});
    }

    QTemporaryDir home;
    QProcess bus;
};

TEST_F(XfconfDesktop, EveryBackdropShowsItsColourAndItsStyleComesBack)
{
    const QString monitor = "/backdrop/screen0/monitorVirtual-1/";
    create(monitor + "workspace0/image-style", 5);
    create(monitor + "workspace0/color-style", 1);
    create(monitor + "workspace1/image-style", 3);
    ASSERT_EQ(query({"-p", monitor + "workspace0/image-style"}), "5")
        << "xfconf-query: scripts/install-deps.sh";

    QString why;
    const QByteArray saved = platform::readDesktopBackground(DesktopKind::Xfce, &why);
    ASSERT_FALSE(saved.isEmpty()) << why.toStdString();
    ASSERT_TRUE(platform::clearDesktopBackground(saved));
    EXPECT_EQ(query({"-p", monitor + "workspace0/image-style"}), "0");
    EXPECT_EQ(query({"-p", monitor + "workspace0/color-style"}), "0");
    EXPECT_EQ(query({"-p", monitor + "workspace1/image-style"}), "0");

    // 2 is neither the saved 3 nor the 0 that the clear wrote, so the last check can tell a kept
    // choice from a restored or still cleared one.
    query({"-p", monitor + "workspace1/image-style", "-s", "2"}); // the user's own choice meanwhile
    ASSERT_TRUE(platform::restoreDesktopBackground(saved));
    EXPECT_EQ(query({"-p", monitor + "workspace0/image-style"}), "5");
    EXPECT_EQ(query({"-p", monitor + "workspace0/color-style"}), "1");
    EXPECT_EQ(query({"-p", monitor + "workspace1/image-style"}), "2");
}

TEST_F(XfconfDesktop, AChannelWithoutBackdropsIsNothingToClear)
{
    QString why;
    EXPECT_TRUE(platform::readDesktopBackground(DesktopKind::Xfce, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

// The root window of the test's own X server.
class RootWindowDesktop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        root = DefaultRootWindow(dpy);
    }
    void TearDown() override
    {
        if (!dpy)
            return;
        // The root window outlives the test's connection, so the announcement and background are
        // taken back for the next test. The property goes before the pixmaps are freed, as it
        // would otherwise name a pixmap that is gone.
        XDeleteProperty(dpy, root, XInternAtom(dpy, "_XROOTPMAP_ID", False));
        XSetWindowBackgroundPixmap(dpy, root, None);
        XClearWindow(dpy, root);
        for (Pixmap p : pixmaps)
            XFreePixmap(dpy, p);
        XCloseDisplay(dpy);
    }

    // XSync makes the server finish earlier drawing first. The mask keeps the 24 colour bits, so
    // the failure value 0xFFFFFFFF can never equal a real pixel.
    unsigned pixelAt(int x, int y)
    {
        XSync(dpy, False);
        XImage* image = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        const unsigned pixel = unsigned(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    unsigned middle() { return pixelAt(DisplayWidth(dpy, 0) / 2, DisplayHeight(dpy, 0) / 2); }
    void paintRoot(unsigned rgb)
    {
        // This only sets the background for later painting; XClearWindow puts it on the screen.
        XSetWindowBackground(dpy, root, rgb);
        XClearWindow(dpy, root);
        XSync(dpy, False);
    }
    // A wallpaper as feh or hsetroot set it: the root's pixmap, announced in _XROOTPMAP_ID.
    void setWallpaper(unsigned rgb)
    {
        const Pixmap p = XCreatePixmap(dpy, root, 64, 64, unsigned(DefaultDepth(dpy, 0)));
        // Kept until TearDown, because the announced id must stay valid while the code under test
        // may use it.
        pixmaps.push_back(p);
        GC gc = XCreateGC(dpy, p, 0, nullptr);
        XSetForeground(dpy, gc, rgb);
        XFillRectangle(dpy, p, gc, 0, 0, 64, 64);
        XFreeGC(dpy, gc);
        // Xlib takes format 32 data as an array of longs, which a Pixmap id is, even where a long
        // has 64 bits.
        XChangeProperty(dpy, root, XInternAtom(dpy, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&p), 1);
        XSetWindowBackgroundPixmap(dpy, root, p);
        XClearWindow(dpy, root);
        XSync(dpy, False);
    }

    Display* dpy = nullptr;
    Window root = None;
    std::vector<Pixmap> pixmaps;
};

TEST_F(RootWindowDesktop, APlainRootComesBackInItsOwnColour)
{
    paintRoot(0xC03020);
    QString why;
    const QByteArray saved = platform::readDesktopBackground(DesktopKind::RootWindow, &why);
    ASSERT_FALSE(saved.isEmpty()) << why.toStdString();
    ASSERT_TRUE(platform::clearDesktopBackground(saved));
    EXPECT_EQ(middle(), platform::kPlainDesktopRgb);
    ASSERT_TRUE(platform::restoreDesktopBackground(saved));
    EXPECT_EQ(middle(), 0xC03020u);
}

TEST_F(RootWindowDesktop, AnAnnouncedWallpaperComesBackAndOneSetDuringTheShareStays)
{
    setWallpaper(0x20A040);
    const QByteArray saved = platform::readDesktopBackground(DesktopKind::RootWindow, nullptr);
    ASSERT_TRUE(platform::clearDesktopBackground(saved));
    EXPECT_EQ(middle(), platform::kPlainDesktopRgb);
    ASSERT_TRUE(platform::restoreDesktopBackground(saved));
    EXPECT_EQ(middle(), 0x20A040u);

    const QByteArray again = platform::readDesktopBackground(DesktopKind::RootWindow, nullptr);
    ASSERT_TRUE(platform::clearDesktopBackground(again));
    setWallpaper(0x4060E0);
    // Leaving the newer wallpaper in place still counts as success, so the answer is true.
    ASSERT_TRUE(platform::restoreDesktopBackground(again));
    EXPECT_EQ(middle(), 0x4060E0u) << "the wallpaper chosen during the share stays";
}

// A maximised window over the whole screen, as a sharer's main window often is, does not
// hide the root's colour from the clear.
TEST_F(RootWindowDesktop, TheRootsColourIsReadUnderAWindowThatCoversTheScreen)
{
    paintRoot(0x7050A0);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the window, so it covers the root exactly.
    attributes.override_redirect = True;
    attributes.background_pixel = 0x000000;
    const Window cover = XCreateWindow(dpy, root, 0, 0, unsigned(DisplayWidth(dpy, 0)),
                                       unsigned(DisplayHeight(dpy, 0)), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(dpy, cover);
    XSync(dpy, False);
    // A colour taken from the screen's pixels would be the cover's 0x000000 here, and the last
    // check would then miss 0x7050A0.
    const QByteArray saved = platform::readDesktopBackground(DesktopKind::RootWindow, nullptr);
    ASSERT_TRUE(platform::clearDesktopBackground(saved));
    // Has to go before middle(), since XGetImage on the root also returns the windows lying over
    // it. The server repaints the uncovered area with the root's current background.
    XDestroyWindow(dpy, cover);
    EXPECT_EQ(middle(), platform::kPlainDesktopRgb);
    ASSERT_TRUE(platform::restoreDesktopBackground(saved));
    EXPECT_EQ(middle(), 0x7050A0u);
}

} // namespace
