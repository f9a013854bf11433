// The one-to-one class bar's own camera and microphone buttons and its photo dialog.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Teach1V1.h"
#include "meeting/mainwindow/ui/takePicUI.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "settings/SettingsFakes.h"
#include "tests/meeting/widgets/FakeMemberPanel.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Without a member module the own terminal is 0.
constexpr short kOwn = 0;

// The bar is never handed the panel. The test writes job numbers into the fake panel, and the bar
// takes them over when onVideo() or onAudio() reports the own terminal.
TEST(ClassBarMedia, ButtonsShowTheOwnJobsAndPressThem)
{
    FakeMemberPanel panel;
    StatusBar_Teach1V1 bar;
    struct Case {
        const char* what;
        int videoJob;
        int audioJob;
        QString videoText;
        bool videoEnabled;
        QString voiceText;
        bool voiceEnabled;
    } cases[] = {
        {"camera open, microphone open", 14, 10, "name 14", true, "name 10", true},
        {"no camera, no microphone job: the opening jobs shown disabled", 15, 15, "name 13", false, "name 9",
         false},
    };
    for (const Case& c : cases) {
        panel.videoJobs[kOwn] = c.videoJob;
        panel.jobs[kOwn] = c.audioJob;
        panel.onVideo(kOwn);
        panel.onAudio(kOwn);
        EXPECT_EQ(bar.videoButton()->text(), c.videoText) << c.what;
        EXPECT_EQ(bar.videoButton()->isEnabled(), c.videoEnabled) << c.what;
        EXPECT_EQ(bar.voiceButton()->text(), c.voiceText) << c.what;
        EXPECT_EQ(bar.voiceButton()->isEnabled(), c.voiceEnabled) << c.what;
        // "name " is five characters, so mid(5) leaves the job number: "name 10" expects the
        // tooltip "job 10", and the disabled "name 9" expects "job 9".
        EXPECT_EQ(bar.voiceButton()->toolTip(), "job " + c.voiceText.mid(5)) << c.what;
    }

    // Another member's buttons leave the bar's alone.
    panel.videoJobs[5] = 14;
    panel.onVideo(5);
    panel.onAudio(5);
    // The loop ended on job 15, shown as "name 13"; had the bar taken over member 5's job 14, the
    // text would be "name 14".
    EXPECT_EQ(bar.videoButton()->text(), "name 13");

    // The last case left both buttons disabled, and click() does nothing on a disabled button, so
    // jobs that enable them are set and reported first.
    panel.videoJobs[kOwn] = 13;
    panel.jobs[kOwn] = 10;
    panel.onVideo(kOwn);
    panel.onAudio(kOwn);
    bar.videoButton()->click();
    bar.voiceButton()->click();
    EXPECT_EQ(panel.videoClicks, std::vector<short>{kOwn});
    EXPECT_EQ(panel.audioClicks, std::vector<short>{kOwn});
    bar.videoClicked();
    EXPECT_EQ(panel.videoClicks.size(), 1u) << "only a button press performs the job";

    ASSERT_FALSE(bar.moreMenu()->actions().isEmpty());
    EXPECT_EQ(bar.moreMenu()->actions().first()->text(), "Take picture");
}

FakeVideo* g_video = nullptr;

// Fills g_video once for the tests here. The factory sets the pointer, so it is usable only after
// createAll(). A later call returns early and keeps the same fake together with the calls it has
// recorded, which is why a test that compares the list clears it first.
void ensureVideoModule()
{
    if (g_video)
        return;
    ModuleRegistry::instance().addFactory(MODULE_VIDEO, []() -> CModelBase* {
        g_video = new FakeVideo;
        return g_video;
    });
    ModuleRegistry::instance().createAll();
}

// current() becomes null once the closed dialog's deferred deletion has run. Qt holds such events
// back while no event loop is running, so they are sent by hand on each try.
bool waitClosed()
{
    return waitUntil(
        [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return takePicUI::current() == nullptr;
        },
        5000);
}

TEST(PhotoDialog, CameraEntryOpensAndClosesOneDialogKeepingTheCameraRunning)
{
    ensureVideoModule();
    g_video->calls.clear();
    StatusBar_Teach1V1 bar;
    QAction* entry = bar.moreMenu()->actions().first();
    entry->trigger();
    QPointer<takePicUI> first = takePicUI::current();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Photo preview");
    EXPECT_EQ(first->pictureSize(), QSize(640, 400));
    EXPECT_EQ(g_video->calls, QStringList({"startLocalSetting"}));

    entry->trigger();
    // The entry works as a toggle: while a dialog is still current, another trigger closes instead
    // of opening, so the deletion must finish before the next one.
    ASSERT_TRUE(waitClosed()) << "a second press closes the dialog";
    EXPECT_EQ(g_video->calls, QStringList({"startLocalSetting", "stopLocalSetting"}));

    entry->trigger();
    ASSERT_NE(takePicUI::current(), nullptr);
    EXPECT_NE(takePicUI::current(), first.data()) << "a new dialog after a close";
    EXPECT_EQ(g_video->calls.count("startLocalSetting"), 2);

    // Enter presses the default button, Close.
    EXPECT_TRUE(takePicUI::current()->closeButton()->isDefault());
    QTest::keyClick(takePicUI::current(), Qt::Key_Return);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(g_video->calls.count("stopLocalSetting"), 2);
}

TEST(PhotoDialog, NoPictureYetIsToldAndNothingIsMade)
{
    ensureVideoModule();
    takePicUI* dialog = takePicUI::instance(nullptr);
    dialog->show();
    for (QPushButton* button : {dialog->createDocButton(), dialog->saveButton()}) {
        QString told;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // click() does not return while the message box is modal, so the timer does the
            // reading from inside the box's own event loop and then rejects it. A tick that finds
            // no box does nothing and the next one tries again.
            if (auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget())) {
                told = box->messageLabel()->text();
                box->reject();
            }
        });
        poll.start(20);
        button->click();
        EXPECT_EQ(told, "There is no video image!") << button->objectName().toStdString();
    }
    dialog->close();
    EXPECT_TRUE(waitClosed());
}

} // namespace
