// The speak-mode selector and the voice problem reports with a scripted audio module;
// F2 is pressed on the X server with XTest when a display is there.
#include "meeting/members/ui/VoiceProblemReport.h"
#include "meeting/members/ui/comboxModWidget.h"

#include "MemberUiFixture.h"
#include "support/FakeAudio.h"
#include "support/WaitUntil.h"

#include <QApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using membertest::member;

namespace {

class SpeakMode : public MemberUiTest {
  protected:
    void SetUp() override
    {
        memberui::setAudioForTest(&audio);
        login(1, {withAudio(member(1, "Me"), 2), member(2, "Amy")});
    }
    void TearDown() override { memberui::setAudioForTest(nullptr); }

    void setOwnAudio(comboxModWidget& w, int status)
    {
        const auto old = lib.getMemberInfo(1)->member.audioStatus;
        lib.getMemberInfo(1)->member.audioStatus = Conference::ASTATUS(status);
        emit lib.s_audioStatus(1, 1, old, Conference::ASTATUS(status), false);
    }

    static void tick(comboxModWidget& w, int times)
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(&w, "slot_MicLevelTimeout");
    }

    FakeAudio audio;
};

TEST_F(SpeakMode, ChoosingPushToTalk)
{
    struct Case {
        bool confirmed;
        int index;
        bool f2Model;
        size_t opened;
    };
    for (const Case& c : {Case{false, 0, false, 0}, Case{true, 1, true, 1}}) {
        audio.opened.clear();
        comboxModWidget w;
        w.setConfirm([&] { return c.confirmed; });
        w.start();
        w.setCurrentIndex(1);
        EXPECT_EQ(w.currentIndex(), c.index);
        EXPECT_EQ(audio.f2Model, c.f2Model);
        // Confirmed while the microphone is closed: it is opened.
        EXPECT_EQ(audio.opened.size(), c.opened);
    }
}

TEST_F(SpeakMode, F2HeldOnTheXServerTalks)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "needs an X display";
    comboxModWidget w;
    w.setConfirm([] { return true; });
    w.show();
    w.start();
    w.setCurrentIndex(1);
    setOwnAudio(w, 3);
    EXPECT_EQ(w.speakState(), comboxModWidget::F2_MUTED);
    EXPECT_FALSE(w.isLevelBarVisible());
    EXPECT_EQ(w.fieldText(), "Press F2 to talk");

    const KeyCode f2 = XKeysymToKeycode(display, XK_F2);
    XTestFakeKeyEvent(display, f2, True, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(waitUntil([&] { return audio.f2Press; }, 10000));
    EXPECT_EQ(w.speakState(), comboxModWidget::SPEAKING);
    EXPECT_EQ(w.fieldText(), "Please talk");
    EXPECT_TRUE(w.isLevelBarVisible());

    XTestFakeKeyEvent(display, f2, False, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(waitUntil([&] { return !audio.f2Press; }, 10000));
    EXPECT_EQ(w.speakState(), comboxModWidget::F2_MUTED);
    XCloseDisplay(display);
}

TEST_F(SpeakMode, RemindersAreSpacedAndFollowTheState)
{
    qint64 clock = 100000;
    // As the audio module has it while the microphone is closed: its sound is not live,
    // its energy is measured all the same.
    audio.micLive = false;
    comboxModWidget w;
    w.setClock([&] { return clock; });
    w.setConfirm([] { return true; });
    w.start();
    ASSERT_TRUE(audio.inputEnergyKept);
    ASSERT_TRUE(w.isSampling());
    audio.energy = 5;

    // During the microphone test nothing is heard.
    audio.testState = 1;
    tick(w, 24);
    EXPECT_EQ(w.reminderFlags(), 0);
    audio.testState = 0;
    // A new login starts with an empty level window.
    w.stop();
    w.start();

    // Microphone closed and speech heard for 1.2 s: the microphone reminder, once.
    tick(w, 11);
    EXPECT_EQ(w.reminderFlags(), 0);
    tick(w, 1);
    EXPECT_EQ(w.reminderFlags() & comboxModWidget::kMicReminded, comboxModWidget::kMicReminded);

    // Asking to speak, within 3 s of the last check: nothing; after 3 s: the request
    // reminder.
    setOwnAudio(w, 4);
    tick(w, 12);
    EXPECT_EQ(w.reminderFlags() & comboxModWidget::kRequestReminded, 0);
    clock += 3001;
    tick(w, 12);
    EXPECT_EQ(w.reminderFlags() & comboxModWidget::kRequestReminded, comboxModWidget::kRequestReminded);

    setOwnAudio(w, 2);

    // Push-to-talk without F2: the F2 reminder.
    w.setCurrentIndex(1);
    audio.setMicLive(true);
    setOwnAudio(w, 3);
    ASSERT_EQ(w.speakState(), comboxModWidget::F2_MUTED);
    clock += 3001;
    tick(w, 12);
    EXPECT_EQ(w.reminderFlags() & comboxModWidget::kF2Reminded, comboxModWidget::kF2Reminded);
}

// The selector listens for speech from login to logout, the microphone open or closed,
// and keeps the engine measuring the closed microphone meanwhile; the voice checks rest
// while the microphone's sound is not live.
TEST_F(SpeakMode, SelectorListensWhileLoggedInAndVoiceChecksWhileTheMicrophoneIsLive)
{
    audio.micLive = false;
    comboxModWidget w;
    w.setConfirm([] { return true; });
    VoiceProblemReport report;
    EXPECT_FALSE(audio.inputEnergyKept) << "not before the login";
    w.start();
    report.start(&w);
    EXPECT_TRUE(w.isRunning());
    EXPECT_TRUE(w.isSampling());
    EXPECT_TRUE(audio.inputEnergyKept);
    EXPECT_FALSE(report.isChecking());
    EXPECT_FALSE(w.isWatchingF2()) << "free mode: the key is never down";

    audio.setMicLive(true);
    EXPECT_TRUE(w.isSampling());
    EXPECT_TRUE(report.isChecking());
    w.setCurrentIndex(1);
    EXPECT_TRUE(w.isWatchingF2());
    w.stop();
    EXPECT_FALSE(w.isWatchingF2());
    EXPECT_FALSE(audio.inputEnergyKept);
    w.start();
    EXPECT_TRUE(w.isWatchingF2()) << "push-to-talk stays chosen across logins";
    EXPECT_TRUE(audio.inputEnergyKept);

    audio.setMicLive(false);
    EXPECT_TRUE(w.isSampling());
    EXPECT_FALSE(report.isChecking());
    w.stop();
    report.stop();
    EXPECT_FALSE(audio.inputEnergyKept);
    audio.setMicLive(true);
    EXPECT_FALSE(w.isSampling()) << "stopped stays stopped";
    EXPECT_FALSE(report.isChecking());
}

TEST_F(SpeakMode, VoiceProblems)
{
    bool& howling = audio.howling;
    bool& noise = audio.noisy;
    audio.loudspeaker = true;
    comboxModWidget w;
    w.start();
    VoiceProblemReport report;
    report.start(&w);
    howling = true;

    // Not speaking: reported, no box, microphone left alone.
    QMetaObject::invokeMethod(&report, "slot_Timeout2Check");
    EXPECT_EQ(audio.howlingReports, 1);
    EXPECT_TRUE(audio.closed.empty());
    EXPECT_EQ(report.howlingBox(), nullptr);
    EXPECT_EQ(VoiceProblemReport::loudspeakerHints(), 1);

    // Speaking: the microphone closes and one box shows, however many seconds follow.
    setOwnAudio(w, 3);
    ASSERT_EQ(w.speakState(), comboxModWidget::SPEAKING);
    QMetaObject::invokeMethod(&report, "slot_Timeout2Check");
    ZTMsgBox* box = report.howlingBox();
    ASSERT_NE(box, nullptr);
    QMetaObject::invokeMethod(&report, "slot_Timeout2Check");
    EXPECT_EQ(report.howlingBox(), box);
    EXPECT_EQ(audio.howlingReports, 3);
    EXPECT_EQ(audio.closed, (std::vector<short>{1, 1}));
    EXPECT_EQ(VoiceProblemReport::loudspeakerHints(), 1);

    // The noise box ticked "no longer show" stays away.
    howling = false;
    noise = true;
    QMetaObject::invokeMethod(&report, "slot_Timeout2Check");
    ZTMsgBox* noiseBox = report.noiseBox();
    ASSERT_NE(noiseBox, nullptr);
    noiseBox->setCheckBox("x", true);
    QMetaObject::invokeMethod(&report, "slot_DlgClosed", Q_ARG(QWidget*, noiseBox));
    EXPECT_TRUE(report.isNoiseBoxSuppressed());
    QMetaObject::invokeMethod(&report, "slot_Timeout2Check");
    EXPECT_EQ(report.noiseBox(), nullptr);
    EXPECT_EQ(audio.noiseReports, 2);

    report.showMicCrowdDlg();
    ZTMsgBox* first = report.micCrowdBox();
    report.showMicCrowdDlg();
    EXPECT_NE(report.micCrowdBox(), first);
    delete box;
    delete noiseBox;
    delete first;
    delete report.micCrowdBox();
}

} // namespace
