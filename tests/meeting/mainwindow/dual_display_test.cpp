// The second-monitor display on a desktop of two screens (the test runs on a screen layout
// of two side-by-side screens) and, in the one-screen run, its refusal.
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/ui/DualDisplayMgr_impl.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace dualdisplay_test {

constexpr int kOpenDualDisplay = 1037;

class FakeMainUi : public fullMeetUi {
  public:
    QWidget window;
    QWidget* getMainWidget() override { return &window; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override {}
    void leaveMeeting() override {}
};

class DualDisplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // The process-wide settings store stays in the folder of its first use.
        static TempProgramDir dir;
        programDir = &dir;
    }

    void SetUp() override
    {
        fullMeetUi::setInstance(&mainUi);
        getAppDataSaveFile()->setString(kOpenDualDisplay, "7");
        manager.registerItem(7, "Media");
        manager.registerItem(8, "Videos");
    }
    void TearDown() override { fullMeetUi::setInstance(nullptr); }

    void putMainWindowOn(int screen)
    {
        mainUi.window.setScreen(QGuiApplication::screens().at(screen));
        mainUi.window.show();
    }

    static QString stored() { return getAppDataSaveFile()->getString(kOpenDualDisplay); }

    static inline TempProgramDir* programDir = nullptr;
    FakeMainUi mainUi;
    DualDisplayMgr_impl manager;
};

TEST_F(DualDisplay, OpensOnTheScreenWithoutTheMainWindow)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    for (int mainScreen : {0, 1}) {
        SCOPED_TRACE(mainScreen);
        putMainWindowOn(mainScreen);
        QList<QPair<int, QWidget*>> started;
        auto link =
            QObject::connect(&manager, &DualDisplayMgr::s_duralDisplayStart, [&](int item, QWidget* w) {
                started.append({item, w});
            });
        ASSERT_TRUE(manager.startDualDisplay(8));
        QObject::disconnect(link);
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.at(0).first, 8);
        QWidget* window = started.at(0).second;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, manager.displayWindow());
        QScreen* other = QGuiApplication::screens().at(1 - mainScreen);
        EXPECT_EQ(window->screen(), other);
        EXPECT_EQ(window->geometry(), other->geometry());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->objectName(), "DualDisplayDlg");
        EXPECT_EQ(stored(), "8");
        EXPECT_EQ(manager.getCurrentItem(), 8);
    }
}

TEST_F(DualDisplay, StoppingGivesTheWindowBackBeforeItGoes)
{
    putMainWindowOn(0);
    ASSERT_TRUE(manager.startDualDisplay(7));
    QPointer<QWidget> window = manager.displayWindow();
    QSignalSpy stopped(&manager, &DualDisplayMgr::s_duralDisplayStop);
    // The receiver still finds the window alive and may take its content back.
    bool aliveAtStop = false;
    QObject::connect(&manager, &DualDisplayMgr::s_duralDisplayStop,
                     [&](int, QWidget* w) { aliveAtStop = w && w->isVisible(); });
    ASSERT_TRUE(manager.startDualDisplay(0));
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 7);
    EXPECT_TRUE(aliveAtStop);
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(manager.shownItem(), 0);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    // Stopping again has nothing to give back.
    ASSERT_TRUE(manager.startDualDisplay(0));
    EXPECT_EQ(stopped.size(), 1);
}

TEST_F(DualDisplay, UnknownItemsAndUnregisteringTheShownItem)
{
    LogCapture log(programDir->path());
    putMainWindowOn(0);
    EXPECT_FALSE(manager.startDualDisplay(42));
    EXPECT_EQ(stored(), "7");
    EXPECT_EQ(log.count("not find DUALDISPLAY_ITEM:42"), 1);

    ASSERT_TRUE(manager.startDualDisplay(8));
    QSignalSpy stopped(&manager, &DualDisplayMgr::s_duralDisplayStop);
    manager.unregisterItem(8);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(manager.getItems(), QList<int>({7}));
    EXPECT_EQ(manager.getItemName(8), "");
    EXPECT_EQ(manager.getItemName(7), "Media");
}

TEST_F(DualDisplay, LosingTheSecondScreenClosesTheDisplayAndKeepsTheChoice)
{
    putMainWindowOn(0);
    ASSERT_TRUE(manager.startDualDisplay(8));
    QPointer<QWidget> window = manager.displayWindow();
    QSignalSpy stopped(&manager, &DualDisplayMgr::s_duralDisplayStop);
    // What the desktop announces when the monitor is unplugged.
    emit qApp->screenRemoved(QGuiApplication::screens().at(1));
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 8);
    EXPECT_EQ(manager.shownItem(), 0);
    EXPECT_EQ(stored(), "8");
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
}

TEST_F(DualDisplay, TheProcessInstanceIsTheManager)
{
    DualDisplayMgr_impl* program = DualDisplayMgr_impl::instance();
    EXPECT_EQ(DualDisplayMgr::instance(), program);
    EXPECT_EQ(DualDisplayMgr_impl::instance(), program);
}

using OneScreen = DualDisplay;

TEST_F(OneScreen, RefusesAndKeepsTheRememberedItem)
{
    if (QGuiApplication::screens().size() != 1)
        GTEST_SKIP() << "runs on a one-screen layout";
    LogCapture log(programDir->path());
    putMainWindowOn(0);
    EXPECT_FALSE(manager.startDualDisplay(8));
    EXPECT_EQ(stored(), "7");
    EXPECT_EQ(manager.displayWindow(), nullptr);
    EXPECT_EQ(log.count("can't start dualDisplay, screenCount:1"), 1);
}

} // namespace dualdisplay_test
