// The system-state restorer on the root window of the test's own X server: what a share's
// clear changed is saved in the program folder first, and comes back after the share, and
// after a run that was killed during it.
#include "meeting/core/base/SysStateRestorer.h"
#include "platform/desktop/DesktopBackground.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

class RestorerTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        unsetenv("XDG_CURRENT_DESKTOP");
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        XSetWindowBackground(dpy, DefaultRootWindow(dpy), kUsersColour);
        XClearWindow(dpy, DefaultRootWindow(dpy));
        XSync(dpy, False);
        restorer = SysStateRestorer::instance();
        restorer->setStateFolder(QString());
        restorer->setDesktopCleared(false);
    }
    void TearDown() override
    {
        if (dpy)
            XCloseDisplay(dpy);
    }

    unsigned rootColour()
    {
        XSync(dpy, False);
        XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), DisplayWidth(dpy, 0) / 2,
                                  DisplayHeight(dpy, 0) / 2, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        const unsigned pixel = unsigned(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    static constexpr unsigned kUsersColour = 0xB04080;
    Display* dpy = nullptr;
    SysStateRestorer* restorer = nullptr;
};

TEST_F(RestorerTest, TheStateIsSavedOwnerOnlyBeforeTheClearAndGoesWithTheRestore)
{
    const QString state = restorer->desktopStatePath();
    EXPECT_EQ(state, programDir.file("DesktopBeforeShare"));
    QString why;
    ASSERT_TRUE(restorer->clearDesktopPicture(&why)) << why.toStdString();
    EXPECT_TRUE(restorer->desktopCleared());
    EXPECT_EQ(rootColour(), platform::kPlainDesktopRgb);
    ASSERT_TRUE(QFile::exists(state));
    EXPECT_EQ(QFileInfo(state).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    EXPECT_TRUE(restorer->restoreDesktopPicture());
    EXPECT_FALSE(restorer->desktopCleared());
    EXPECT_EQ(rootColour(), kUsersColour);
    EXPECT_FALSE(QFile::exists(state));
    EXPECT_TRUE(restorer->restoreDesktopPicture()) << "nothing left to put back";
}

// A run killed while it shares leaves the state behind; the next run's restore (at its
// start, or the crash path's) puts the user's background back.
TEST_F(RestorerTest, AKilledRunsClearComesBackWithTheNextRun)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SysStateRestorer::instance()->clearDesktopPicture();
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(rootColour(), platform::kPlainDesktopRgb);
    ASSERT_TRUE(QFile::exists(restorer->desktopStatePath()));

    restorer->restore();
    EXPECT_EQ(rootColour(), kUsersColour);
    EXPECT_FALSE(QFile::exists(restorer->desktopStatePath()));
}

// A clear that finds an earlier run's state puts that back first and saves the user's
// background again, never the plain one over it.
TEST_F(RestorerTest, AnEarlierRunsStateIsNeverSavedOver)
{
    ASSERT_TRUE(restorer->clearDesktopPicture());
    restorer->setDesktopCleared(false); // as a new run finds it
    ASSERT_TRUE(restorer->clearDesktopPicture());
    ASSERT_TRUE(restorer->restoreDesktopPicture());
    EXPECT_EQ(rootColour(), kUsersColour);
}

TEST_F(RestorerTest, ADesktopThatKeepsItsBackgroundIsLeftAloneAndNothingIsSaved)
{
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    QString why;
    EXPECT_FALSE(restorer->clearDesktopPicture(&why));
    EXPECT_TRUE(why.contains("other")) << why.toStdString();
    EXPECT_FALSE(QFile::exists(restorer->desktopStatePath()));
    EXPECT_EQ(rootColour(), kUsersColour);
    unsetenv("XDG_CURRENT_DESKTOP");
}

} // namespace
