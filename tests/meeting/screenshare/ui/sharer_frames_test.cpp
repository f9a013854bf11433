// The sharer's helpers: the area frame's geometry and zones, the program watch's frames
// around real X windows of a process, the resolution dialog with a fake display, and the
// tool bar's control menu and marking.
#include "ViewTestSupport.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/screenshare/ui/CEnumWndDlg.h"
#include "meeting/screenshare/ui/CShareAreaDlg.h"
#include "meeting/screenshare/ui/CShareWindowDlg.h"
#include "meeting/screenshare/ui/ResolutionSetting.h"
#include "meeting/screenshare/ui/ScreenMarkDlg.h"
#include "meeting/screenshare/ui/ScreenSharerToolBar.h"
#include "meeting/screenshare/ui/ShareManager.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"
#include "platform/FileHelpers.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/stat.h>

namespace {

// These helpers are static and work on plain rectangles, so no frame is shown. Conversions, zones,
// drags and border all use the same 408 x 318 frame, which lets the numbers be checked against
// each other.
TEST(ShareAreaFrame, GeometryZonesAndDrags)
{
    // The border takes 4 pixels at the left, right and bottom and 14 at the top, where the tab
    // sits: 100 + 4, 100 + 14, 408 - 8, 318 - 18. The two conversions must stay exact inverses, or
    // the area handed over would not be the one framed.
    EXPECT_EQ(CShareAreaDlg::dialogToAreaRect(QRect(100, 100, 408, 318)), QRect(104, 114, 400, 300));
    EXPECT_EQ(CShareAreaDlg::areaToDialogRect(QRect(104, 114, 400, 300)), QRect(100, 100, 408, 318));
    const QSize s(408, 318);
    // Corners win over edges: (5, 5) is near both the left and the top and counts as TopLeft. The
    // tab is found around the middle of the top, x = 204 of 408, while x = 50 at the same height
    // is plain Top. At x = 5 the Left zone still answers, so the zones reach further in than the
    // 4-pixel border.
    const struct {
        QPoint p;
        int zone;
    } zones[] = {
        {{5, 5}, CShareAreaDlg::TopLeft},         {{5, 315}, CShareAreaDlg::BottomLeft},
        {{5, 100}, CShareAreaDlg::Left},          {{405, 5}, CShareAreaDlg::TopRight},
        {{405, 315}, CShareAreaDlg::BottomRight}, {{405, 100}, CShareAreaDlg::Right},
        {{204, 5}, CShareAreaDlg::Tab},           {{50, 5}, CShareAreaDlg::Top},
        {{100, 312}, CShareAreaDlg::Bottom},      {{200, 150}, CShareAreaDlg::Inside},
    };
    for (const auto& z : zones)
        EXPECT_EQ(CShareAreaDlg::hitTest(z.p, s), z.zone) << z.p.x() << "," << z.p.y();
    const QRect start(100, 100, 408, 318);
    // The tab moves the frame and keeps its size; a corner keeps the opposite corner in place and
    // adds the movement to the size, 408 + 10 by 318 + 20.
    EXPECT_EQ(CShareAreaDlg::dragged(start, CShareAreaDlg::Tab, {30, -20}), QRect(130, 80, 408, 318));
    EXPECT_EQ(CShareAreaDlg::dragged(start, CShareAreaDlg::BottomRight, {10, 20}), QRect(100, 100, 418, 338));
    // Past the minimum width by the left edge: the left side moves, the width stays 260.
    EXPECT_EQ(CShareAreaDlg::dragged(start, CShareAreaDlg::Left, {300, 0}), QRect(400, 100, 260, 318));

    // Only the border is the window: a press inside reaches what lies below.
    const QRegion border = CShareAreaDlg::borderRegion(s);
    EXPECT_FALSE(border.contains(QPoint(200, 150)));
    EXPECT_TRUE(border.contains(QPoint(3, 150)));
    EXPECT_TRUE(border.contains(QPoint(204, 5)));
    // For this frame the area is (4, 14, 400, 300). The check leaves out its topmost and
    // bottommost row, so the border may touch those two but nothing between them.
    for (const QRect& area : {CShareAreaDlg::dialogToAreaRect(QRect(QPoint(0, 0), s))})
        EXPECT_FALSE(border.intersects(area.adjusted(0, 1, 0, -1)))
            << "the border lies outside the shared area";
}

// The hint beside the tab shows while the frame shows, until the sharer first resizes the
// frame; moving it by the tab keeps the hint.
TEST(ShareAreaFrame, TheResizeHintShowsUntilTheFirstResize)
{
    // The setting is shared by all frames of the process and decides whether a new frame has a
    // hint at all, so it must be 0 before the frame is built.
    getAppDataSaveFile()->setInt(AppData::showShareInfo, 0);
    CShareAreaDlg frame;
    frame.setGeometry(100, 100, 408, 318);
    frame.show();
    ASSERT_NE(frame.resizeHint(), nullptr);
    CToolTip* hint = frame.resizeHint();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->label()->text(), "Here resizable.");
    frame.hide();
    EXPECT_FALSE(hint->isVisible()) << "the hint goes with the frame";
    frame.show();
    // The drags below compute global points from the frame's position, so the window must be back
    // at (100, 100) before they start.
    ASSERT_TRUE(waitUntil([&] { return frame.isVisible() && frame.pos() == QPoint(100, 100); }));
    EXPECT_TRUE(hint->isVisible());

    // A press at a point of the frame, a move by delta with the button down, the release.
    const auto drag = [&](const QPoint& local, const QPoint& delta) {
        // Taken once, before the frame moves. The move and the release add delta to this fixed
        // point, so the end point stays right even when the frame has already followed the move.
        const QPoint from = frame.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &press);
        // A move has no button that caused it, so the held button is passed separately as the
        // fifth argument. In the release it is the other way round: the left button is the cause
        // and none is held any more.
        QMouseEvent move(QEvent::MouseMove, QPointF(local + delta), QPointF(from + delta), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + delta), QPointF(from + delta),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &release);
    };
    drag(QPoint(204, 5), QPoint(30, 0));
    EXPECT_TRUE(hint->isVisible()) << "a move by the tab keeps the hint";
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showShareInfo, 0), 0);
    // Three pixels in from the right edge is x = 405 of 408, inside the Right zone, so this drag
    // resizes where the one by the tab only moved.
    drag(QPoint(frame.width() - 3, 150), QPoint(40, 0));
    EXPECT_FALSE(hint->isVisible()) << "the first resize ends the hint";
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showShareInfo, 0), 1);

    frame.hide();
    frame.show();
    // The hint is still read through the pointer taken at the start, so a resize may hide it but
    // must not delete it while the frame lives.
    EXPECT_FALSE(hint->isVisible()) << "never again once the frame was resized";
    CShareAreaDlg another;
    another.show();
    EXPECT_EQ(another.resizeHint(), nullptr);
    // Put back to 0, since the stored value would otherwise keep the hint from later frames.
    getAppDataSaveFile()->setInt(AppData::showShareInfo, 0);
}

// Top-level windows of a pretended process on the test's X server.
class ProgramWatchTest : public ::testing::Test {
  protected:
    // The windows are made over the fixture's own X connection, so every change to them must be
    // synced before the watch or the picker looks. When no display can be opened the test body is
    // skipped, but TearDown still runs, hence its check for a null display.
    void SetUp() override
    {
        dpy = XOpenDisplay(nullptr);
        if (!dpy)
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override
    {
        if (!dpy)
            return;
        // Whatever a test has not destroyed itself is removed here, so that its windows cannot
        // turn up in the next test.
        for (Window w : made)
            XDestroyWindow(dpy, w);
        XCloseDisplay(dpy);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Window make(QRect r, unsigned long pid)
    {
        Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), r.x(), r.y(), unsigned(r.width()),
                                       unsigned(r.height()), 0, 0, 0xffffff);
        XStoreName(dpy, w, "program window");
        // With format 32 Xlib reads the data as an array of long, which has 64 bits on 64-bit
        // Linux. The pid is therefore an unsigned long; a pointer to an int would make Xlib read
        // beyond it.
        XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        XMapWindow(dpy, w);
        // Waits until the server has carried out the requests, so that a reader on another
        // connection sees the window mapped and with its pid.
        XSync(dpy, False);
        made.push_back(w);
        return w;
    }
    void destroy(Window w)
    {
        XDestroyWindow(dpy, w);
        XSync(dpy, False);
        // The window must leave the list, or TearDown would destroy it a second time. That raises
        // BadWindow, on which Xlib's default handler ends the process.
        made.erase(std::remove(made.begin(), made.end(), w), made.end());
    }
    Display* dpy = nullptr;
    std::vector<Window> made;
};

TEST_F(ProgramWatchTest, FramesFollowTheProgramsWindowsAndTheLastOneClosedEndsTheShare)
{
    const unsigned long pid = 3999999;
    const Window first = make(QRect(100, 100, 800, 600), pid);
    make(QRect(50, 50, 100, 100), pid + 1); // another program's
    ViewWorld world;
    QStringList tips;
    ScreenViewServices s = world.services();
    s.tip = [&](QWidget*, const QString& text, int seconds) {
        tips << QString("%1s %2").arg(seconds).arg(text);
    };
    ShareManager watch(nullptr, s);
    QSignalSpy ended(&watch, &ShareManager::s_AppShareStoped);
    watch.startMonitor(int64_t(pid));
    // The tick is called by hand here and below, so the test runs no event loop and does not
    // depend on the timer.
    watch.slot_MonitorShare();
    ASSERT_EQ(watch.frameCount(), 1u);
    ASSERT_TRUE(watch.hasFrame(first));
    // The frame adds 2 pixels on each side: 100 - 2 and 800 + 4. The mask cuts the program's own
    // 800 x 600 out of it, so the frame neither covers the program nor takes its clicks.
    EXPECT_EQ(watch.frame(first)->geometry(), QRect(98, 98, 804, 604));
    EXPECT_EQ(watch.frame(first)->mask(), QRegion(0, 0, 804, 604) - QRegion(2, 2, 800, 600));

    // A window the program opens gets its frame at the next tick (every 200 ms).
    const Window second = make(QRect(300, 200, 200, 100), pid);
    watch.slot_MonitorShare();
    EXPECT_TRUE(watch.hasFrame(second));
    XMoveWindow(dpy, second, 320, 220);
    // Unmapping and destroying are told apart: an unmapped window keeps its frame, only hidden, as
    // it may be mapped again, while a destroyed one loses its frame at the next tick.
    XUnmapWindow(dpy, first);
    XSync(dpy, False);
    watch.slot_MonitorShare();
    EXPECT_EQ(watch.frame(second)->geometry(), QRect(318, 218, 204, 104));
    EXPECT_FALSE(watch.frame(first)->isVisible()) << "an unmapped window's frame hides";

    // The share goes on as long as one window of the program is left. Only the tick that finds
    // none reports the end, once, and stops the watch.
    destroy(first);
    watch.slot_MonitorShare();
    EXPECT_FALSE(watch.hasFrame(first));
    EXPECT_EQ(ended.count(), 0);
    destroy(second);
    watch.slot_MonitorShare();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(watch.isWatching());
    EXPECT_EQ(tips,
              QStringList({"5s the program you are sharing has been closed, program sharing will over!"}));
}

TEST_F(ProgramWatchTest, AWindowThatDoesNotSayItsProcessIsFramedAlone)
{
    // Made directly and not through make(), which would set _NET_WM_PID. Without that property
    // there is no process to follow, so the watch is given the window itself.
    const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 200, 150, 300, 200, 0, 0, 0xffffff);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    made.push_back(w);
    ViewWorld world;
    ShareManager watch(nullptr, world.services());
    QSignalSpy ended(&watch, &ShareManager::s_AppShareStoped);
    watch.startMonitorWindows({w});
    watch.slot_MonitorShare();
    ASSERT_TRUE(watch.hasFrame(w));
    EXPECT_EQ(watch.frame(w)->geometry(), QRect(198, 148, 304, 204));
    destroy(w);
    watch.slot_MonitorShare();
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ProgramWatchTest, ThePickerListsTheProgramAndADoubleClickChoosesIt)
{
    const unsigned long pid = 3999990;
    const Window w = make(QRect(10, 10, 100, 100), pid);
    // The title has to be set and synced before the picker is built, and it differs from the name
    // make() gives, so the row found can only be this window.
    XStoreName(dpy, w, "zt picker target");
    XSync(dpy, False);
    ViewWorld world;
    CEnumWndDlg picker(nullptr, world.services());
    QModelIndex row;
    for (int i = 0; i < picker.model()->rowCount(); ++i)
        if (picker.model()->item(i)->text() == "zt picker target")
            row = picker.model()->index(i, 0);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.data(CEnumWndDlg::kHandleRole).toULongLong(), qulonglong(w));

    // Nothing is selected yet, so the user gets a box and the dialog stays. Rejected is also the
    // result of a QDialog that has not been closed, so the check below shows that it was not
    // accepted.
    picker.StartShare();
    EXPECT_EQ(world.boxes, QStringList({"info Tip: Please select a program you want to share!"}));
    EXPECT_EQ(picker.result(), int(QDialog::Rejected)) << "the picker stays open";
    picker.slot_doubleClicked(row);
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));
    EXPECT_EQ(picker.chosenWindow(), w);
    EXPECT_EQ(picker.chosenTitle(), "zt picker target");
    // The process comes from the window's property and not from a running program, so a made-up
    // pid is reported as it stands.
    EXPECT_EQ(picker.chosenProcess(), int64_t(pid));
}

// The display's state lives in the test fixture and is reached through pointers. The switch
// belongs to whoever asked the factory for it and may be destroyed and built anew during a test,
// while the current size and the list of switches must last.
class FakeModes : public DisplayModeSwitch {
  public:
    explicit FakeModes(QSize* current, QList<QSize>* switches) : m_current(current), m_switches(switches) {}
    std::vector<Mode> modes() override
    {
        // The list is built to reach every filter. 1680 x 1050 comes twice in a row and is offered
        // once; 1600 x 1200 follows itself with 16 bits and is dropped. The last 1600 x 1200 is
        // offered again, because the entry before it is 1280 x 1024 and only neighbours are
        // compared.
        return {{{2560, 1440}, 32}, {{1680, 1050}, 32}, {{1680, 1050}, 32},
                {{1600, 1200}, 32}, {{1600, 1200}, 16}, {{1920, 1080}, 32},
                {{800, 600}, 32},   {{1280, 1024}, 32}, {{1600, 1200}, 32}};
    }
    QSize currentSize() override { return *m_current; }
    bool setSize(const QSize& size) override
    {
        *m_current = size;
        *m_switches << size;
        return true;
    }

  private:
    QSize* m_current;
    QList<QSize>* m_switches;
};

class ResolutionTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Must be set before the first instance() or restoreAfterCrash(), so that no real display
        // is switched.
        ResolutionSetting::setModeSwitchFactory(
            [this] { return std::make_unique<FakeModes>(&current, &switches); });
        // A record left on disk by a run that broke off would be taken for a crash to recover
        // from.
        QFile::remove(ResolutionSetting::recordPath());
    }
    void TearDown() override
    {
        // The dialog goes first, because destroying it may switch the mode back through the
        // factory's object. The factory is cleared afterwards, as its lambda points into this
        // fixture.
        ResolutionSetting::destroyInstance();
        ResolutionSetting::setModeSwitchFactory(nullptr);
        QFile::remove(ResolutionSetting::recordPath());
    }
    QSize current{2560, 1440};
    QList<QSize> switches;
};

TEST_F(ResolutionTest, OffersModesInRangeSwitchesAndGivesTheEarlierModeBack)
{
    ResolutionSetting* dlg = ResolutionSetting::instance(nullptr);
    QStringList offered;
    for (int i = 0; i < dlg->comboBox()->count(); ++i)
        offered << dlg->comboBox()->itemText(i);
    // 1920 and 800 wide lie outside; a size next to itself once; 16 bits left out.
    EXPECT_EQ(offered, QStringList({"1680 x 1050", "1600 x 1200", "1280 x 1024", "1600 x 1200"}));

    // Tells the dialog which mode to return to. It must come before the switch, while current is
    // still 2560 x 1440.
    dlg->setCurrentSize(current);
    dlg->comboBox()->setCurrentIndex(1);
    dlg->buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(current, QSize(1600, 1200));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(ResolutionSetting::recordPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the record is the owner's alone";

    // Destroying the instance is what gives the earlier mode back.
    ResolutionSetting::destroyInstance();
    EXPECT_EQ(current, QSize(2560, 1440));
    EXPECT_FALSE(QFile::exists(ResolutionSetting::recordPath())) << "the restore clears the record";
}

TEST_F(ResolutionTest, ARunAfterACrashGivesTheRecordedModeBack)
{
    // With no record on disk there is nothing to restore, which is reported as false.
    EXPECT_FALSE(ResolutionSetting::restoreAfterCrash());
    ResolutionSetting* dlg = ResolutionSetting::instance(nullptr);
    dlg->setCurrentSize(current);
    dlg->comboBox()->setCurrentIndex(0);
    dlg->slot_proveApply();
    ASSERT_EQ(current, QSize(1680, 1050));
    // The crash: the dialog never gets to restore.
    dlg->setCurrentSize(current);
    // The line above named the already switched 1680 x 1050 as the mode to return to, so
    // destroying the dialog gives nothing back. The record still holds 2560 x 1440, which is the
    // state a crash leaves behind.
    ResolutionSetting::destroyInstance();
    ASSERT_EQ(current, QSize(1680, 1050));

    EXPECT_TRUE(ResolutionSetting::restoreAfterCrash());
    EXPECT_EQ(current, QSize(2560, 1440));
    EXPECT_FALSE(QFile::exists(ResolutionSetting::recordPath()));

    // Each text breaks the "width x height" form in its own way: empty, no numbers, a negative or
    // far too large width, a third part. WriteOnly truncates the file, so each one is read alone.
    for (const char* junk : {"", "x", "-5x100", "99999999x1", "1920x1080x3", "abc"}) {
        QFile f(ResolutionSetting::recordPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
        f.close();
        EXPECT_FALSE(ResolutionSetting::restoreAfterCrash()) << junk;
    }
}

TEST(SharerToolBar, ControlMenuHandsOverAndTakesBackAndMarkingOpensTheMarkDialog)
{
    ViewWorld world;
    // The ids run against the names, bob being 2 and Alice 3, so the menu's order cannot come from
    // the ids. The phone is a member too and has to be filtered out by its terminal type.
    Conference::Member self = membertest::member(1, "me", Conference::DEMO_AT);
    Conference::LoginResponse rsp = membertest::loginResponse(
        1, {self, membertest::member(2, "bob"), membertest::member(3, "Alice"), membertest::member(4, "zed"),
            membertest::member(5, "phone", 0, Conference::TERM_PHONE)});
    ASSERT_TRUE(world.members.reInit(rsp));
    world.share.started(1);
    QList<short> mics;
    ScreenViewServices s = world.services();
    s.openMic = [&](short id) { mics << id; };
    ScreenSharerToolBar bar(nullptr, s);
    EXPECT_TRUE(bar.button("ctrlBtn")->isEnabled());

    // Reads the menu as the user would see it, leaving out hidden entries and separators and
    // marking the checked one with " *". The bar refreshes the menu in slot_ctrlPress, so call
    // that first after any change.
    auto entries = [&] {
        QStringList out;
        for (QAction* a : bar.ctrlMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                out << QString("%1%2").arg(a->text(), a->isChecked() ? " *" : "");
        return out;
    };
    bar.slot_ctrlPress();
    // Neither the phone nor the own member; names by their bytes, case folded.
    EXPECT_EQ(entries(), QStringList({"me(Sharer) *", "Alice", "bob", "zed"}));
    bar.memberAction(2)->trigger();
    EXPECT_EQ(world.share.calls.last(), "giveCtrl 2");

    // The new controller is put into the module's info before the notice goes out, because the bar
    // reads it there when it fills the menu.
    world.share.info.controller = 2;
    emit world.share.s_notifyGiveCtrlRight(1, 2);
    EXPECT_FALSE(mics.isEmpty()) << "the grantee's microphone is opened";
    bar.slot_ctrlPress();
    EXPECT_EQ(entries(), QStringList({"Withdraw permission", "Alice", "bob *", "zed"}));
    // The same entry gives or takes depending on who controls: it sent giveCtrl 2 while the sharer
    // had control and sends releaseCtrl 2 now.
    bar.memberAction(2)->trigger();
    EXPECT_EQ(world.share.calls.last(), "releaseCtrl 2") << "the controller's entry takes control back";
    bar.withdrawAction()->trigger();
    EXPECT_EQ(world.share.calls.last(), "releaseCtrl 2");

    bar.button("startMarkBtn")->click();
    // The call does not come within the click, so the test runs the event loop until it does.
    ASSERT_TRUE(waitUntil([&] { return world.share.calls.last() == "startMark"; }, 10000));
    emit world.share.s_notifyStartMark(1);
    ASSERT_NE(bar.markDialog(), nullptr);
    // Marking needs three steps: the startMark notice creates the dialog, the bar then asks for
    // the sharer's picture, and the answer shows the dialog with it.
    EXPECT_EQ(world.share.calls.last(), "getSharerSrcPic");
    // The bar itself is never shown here, so isVisible() would be false for every button.
    // isVisibleTo tells whether the button would show along with the bar.
    EXPECT_FALSE(bar.button("startMarkBtn")->isVisibleTo(&bar));
    EXPECT_TRUE(bar.button("stopMarkBtn")->isVisibleTo(&bar));
    // 4 x 4 pixels of 4 bytes each, 64 bytes, so the data matches the size given with it.
    emit world.share.s_GetSharerSrcPicRsp(QByteArray(4 * 4 * 4, '\x40'), QSize(4, 4));
    EXPECT_TRUE(bar.markDialog()->isVisible()) << "the dialog shows with the frozen picture";
    emit world.share.s_notifyStopMark(1);
    EXPECT_EQ(bar.markDialog(), nullptr);
    EXPECT_TRUE(bar.button("startMarkBtn")->isVisibleTo(&bar));
}

TEST(SharerToolBar, MarkingAloneShowsATipAndStartsNothing)
{
    ViewWorld world;
    // The member list holds only the user, which leaves nobody to hand control to or to mark for.
    ASSERT_TRUE(world.members.reInit(
        membertest::loginResponse(1, {membertest::member(1, "me", Conference::DEMO_AT)})));
    ScreenSharerToolBar bar(nullptr, world.services());
    EXPECT_FALSE(bar.button("ctrlBtn")->isEnabled());
    bar.button("startMarkBtn")->click();
    EXPECT_EQ(world.boxes, QStringList({"info Tip: When only one person that you can not start mark."}));
    EXPECT_FALSE(world.share.calls.contains("startMark"));
}

} // namespace
