/*
 * Drives the recording strip without a real recorder: a scripted one takes the calls, and lambdas
 * stand in for the rights, the CPU check, the message boxes, the clock and the folders. A page
 * slot calls the recorder, which changes its state and emits s_recordStateChanged before the call
 * returns, so one slot_Start ends in state 2 with no waiting. The tests then compare what the
 * recorder and the strip have logged with what the page shows. The business type belongs to a
 * shared singleton, so the test that changes it sets 0 again at its end.
 */
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/StatusBar/RecordDescPage.h"
#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A scripted recorder: it takes the strip's calls and moves through the states as told.
class ScriptedRecorder : public MeetRecord {
  public:
    RECORD_STATE getRecordState() override { return state; }
    bool initRecord(const MeetRecordParam& p) override
    {
        // Stored before the initOk check, so a failed initialization still leaves its parameters
        // here. A frameRate still at 0 therefore means that initRecord was not called at all.
        param = p;
        if (!initOk)
            return false;
        setState(RS_INIT);
        return true;
    }
    void SetScreenShare(bool) override {}
    bool startRecord() override
    {
        if (!startOk)
            return false;
        setState(RS_RECORDING);
        return true;
    }
    void stopRecord(bool) override
    {
        ++stops;
        // The script stays in RS_STOPPING; a test that needs the finished recording calls
        // setState(RS_IDLE) itself.
        setState(RS_STOPPING);
    }
    bool waitRecordEnd(int ms) override
    {
        waitedMs = ms;
        return false; // a recorder that does not finish in time
    }
    void SetPause(bool pause) override
    {
        pauses.push_back(pause);
        setState(pause ? RS_PAUSED : RS_RECORDING);
    }
    void appendInsertedSequence(const QImage& image, int seconds) override
    {
        inserted.push_back({image, seconds});
    }
    void appendMicAudio(const short*, int) override {}
    void appendSpeakerAudio(const short*, int) override {}
    int64_t recordFileSize() override { return fileSize; }
    int recordedSeconds() override { return seconds; }

    void setState(RECORD_STATE s)
    {
        // The state is stored before the signal goes out, so a slot that calls getRecordState
        // while handling it reads the new value.
        state = s;
        emit s_recordStateChanged(s);
    }

    RECORD_STATE state = RS_IDLE;
    bool initOk = true;
    bool startOk = true;
    MeetRecordParam param;
    int stops = 0;
    // Starts at a value no test expects, so a wait that was never asked for cannot pass for one.
    int waitedMs = -2;
    std::vector<bool> pauses;
    std::vector<std::pair<QImage, int>> inserted;
    int64_t fileSize = 0;
    int seconds = 0;
};

// A page whose surroundings the test controls. The lambdas capture this, so a change to right,
// cpuOk, answer or nowMs counts from the page's next question on, and the object must stay at its
// address. Quality and region are copied and fixed for the strip's life.
struct Strip {
    explicit Strip(int quality = 2, int region = 0)
    {
        RecordPage::Sources s;
        s.recorder = &recorder;
        s.hasRecordRight = [this] { return right; };
        s.recordQuality = [quality] { return quality; };
        s.recordRegion = [region] { return region; };
        s.recordFolder = [] { return QString("/rec/"); };
        s.cpuIsEnough = [this] { return cpuOk; };
        s.messageBox = [this](int, const QString& title, const QString& text, int) {
            boxes << title + ": " + text;
            return answer;
        };
        s.showSysMsg = [this](const QString& text) { messages << text; };
        s.showInExplorer = [this](const QString& path) { opened << path; };
        s.clock = [this] { return nowMs; };
        page = std::make_unique<RecordPage>(nullptr, Qt::WindowFlags(), s);
    }
    ScriptedRecorder recorder;
    bool right = true;
    bool cpuOk = true;
    int answer = 1;
    // 1024 ms below the wrap of a 32-bit counter: adding 1999 gives 975, while the unsigned
    // difference is still 1999.
    uint32_t nowMs = 0xFFFFFC00u;
    QStringList boxes;
    QStringList messages;
    QStringList opened;
    // Declared last and so destroyed first: the page holds the recorder's address and lambdas that
    // reach the members above.
    std::unique_ptr<RecordPage> page;
};

TEST(RecordPage, QualityAndRegionChooseTheRecording)
{
    // Qualities 0, 5 and -1 give the same 4 frames at 720000, so a value outside the known ones
    // ends up like 0. Regions 2 and 3 limit the recording to this process; 0 and 1 leave processId
    // at 0.
    struct Case {
        int quality;
        int region;
        int fps;
        int bitRate;
        bool ownWindows;
    } cases[] = {{0, 0, 4, 720000, false}, {5, 1, 4, 720000, false},  {-1, 2, 4, 720000, true},
                 {1, 3, 2, 480000, true},  {3, 0, 7, 1200000, false}, {4, 0, 12, 2000000, false}};
    for (const Case& c : cases) {
        Strip s(c.quality, c.region);
        s.page->slot_Start();
        EXPECT_EQ(s.recorder.param.frameRate, c.fps) << c.quality;
        EXPECT_EQ(s.recorder.param.bitRate, c.bitRate) << c.quality;
        EXPECT_EQ(s.recorder.param.processId, c.ownWindows ? int64_t(getpid()) : 0) << c.region;
        EXPECT_TRUE(s.recorder.param.path.startsWith("/rec/"));
        EXPECT_EQ(s.page->lastPath(), s.recorder.param.path);
        ASSERT_EQ(s.recorder.inserted.size(), 1u);
        EXPECT_EQ(s.recorder.inserted[0].second, 5) << "the title card";
        EXPECT_EQ(s.page->state(), 2);
    }
}

TEST(RecordPage, StartRefusals)
{
    Strip noRight;
    noRight.right = false;
    noRight.page->slot_Start();
    EXPECT_TRUE(noRight.boxes.value(0).contains("does not permit record"));
    EXPECT_EQ(noRight.recorder.param.frameRate, 0) << "nothing started";

    Strip weak;
    weak.cpuOk = false;
    weak.answer = 16; // Cancel
    weak.page->slot_Start();
    EXPECT_EQ(weak.page->state(), 0);
    // The same strip starts once the box is answered with 1, so a cancelled start leaves nothing
    // behind that blocks the next one.
    weak.answer = 1;
    weak.page->slot_Start();
    EXPECT_EQ(weak.page->state(), 2);

    Strip failing;
    // The recorder has its parameters by the time it fails, so the refusal shows in the box and in
    // lastPath staying empty, not in param.
    failing.recorder.initOk = false;
    failing.page->slot_Start();
    EXPECT_EQ(failing.boxes, QStringList("Recording err: Initialization recording failed!"));
    EXPECT_TRUE(failing.page->lastPath().isEmpty());
}

TEST(RecordPage, StatesButtonsAndCaptions)
{
    Strip s;
    s.recorder.seconds = 65;
    struct Step {
        MeetRecord::RECORD_STATE state;
        const char* caption;
        bool start, stop, pause, cont, stopEnabled;
    } steps[] = {
        {MeetRecord::RS_IDLE, "Start record", true, false, false, false, true},
        {MeetRecord::RS_INIT, "starting...", false, true, true, false, true},
        {MeetRecord::RS_RECORDING, "Recorded: 01:05", false, true, true, false, true},
        {MeetRecord::RS_PAUSED, " Pausing: 01:05", false, true, false, true, true},
        {MeetRecord::RS_STOPPING, "stopping...", false, true, true, false, false},
    };
    UIBusinessMgr::instance().setBusinessType(0);
    for (const Step& st : steps) {
        // The slot is called directly and the recorder itself stays in RS_IDLE, so the page has to
        // go by the argument.
        s.page->slot_RecordStateChanged(st.state);
        EXPECT_EQ(s.page->captionText(), st.caption);
        QToolButton* captioned =
            st.state == MeetRecord::RS_IDLE ? s.page->startButton() : s.page->stopButton();
        EXPECT_EQ(captioned->text(), st.caption);
        // isHidden is asked because the page is never shown: isVisible would be false for every
        // button, whatever the state.
        EXPECT_EQ(!s.page->startButton()->isHidden(), st.start) << st.caption;
        EXPECT_EQ(!s.page->stopButton()->isHidden(), st.stop) << st.caption;
        EXPECT_EQ(!s.page->pauseButton()->isHidden(), st.pause) << st.caption;
        EXPECT_EQ(!s.page->continueButton()->isHidden(), st.cont) << st.caption;
        EXPECT_EQ(s.page->stopButton()->isEnabled(), st.stopEnabled) << st.caption;
    }
    // The education business type never shows pause or continue.
    UIBusinessMgr::instance().setBusinessType(1);
    for (auto state : {MeetRecord::RS_RECORDING, MeetRecord::RS_PAUSED}) {
        s.page->slot_RecordStateChanged(state);
        EXPECT_TRUE(s.page->pauseButton()->isHidden());
        EXPECT_TRUE(s.page->continueButton()->isHidden());
        EXPECT_FALSE(s.page->stopButton()->isHidden());
    }
    UIBusinessMgr::instance().setBusinessType(0);
}

TEST(RecordPage, PauseCardOnlyAfterMoreThanASecond)
{
    Strip s;
    s.page->slot_Start();
    // Drops the title card that slot_Start inserted, so only pause cards are counted below.
    s.recorder.inserted.clear();
    s.page->slot_Pause();
    s.nowMs += 1999; // one whole second, across the tick counter's wrap
    s.page->slot_Continue();
    EXPECT_TRUE(s.recorder.inserted.empty());
    s.page->slot_Pause();
    s.nowMs += 2000;
    s.page->slot_Continue();
    ASSERT_EQ(s.recorder.inserted.size(), 1u);
    // The 3 is the time the card stays in the recording; the length of the pause, 2 seconds, is
    // what the picture is made for.
    EXPECT_EQ(s.recorder.inserted[0].second, 3);
    EXPECT_EQ(s.recorder.pauses, std::vector<bool>({true, false, true, false}));
    // The card's text: the same picture as a card made for 2 seconds.
    EXPECT_EQ(s.recorder.inserted[0].first, s.page->makePauseImage(2));
    // Shows that the picture depends on the number; otherwise the comparison above would hold for
    // any card.
    EXPECT_NE(s.page->makePauseImage(2), s.page->makePauseImage(3));
}

TEST(RecordPage, LosingTheRightStopsWithAMessage)
{
    Strip idle;
    idle.page->slot_ckTimeOut();
    idle.right = false;
    idle.page->slot_ckTimeOut();
    EXPECT_TRUE(idle.messages.isEmpty()) << "idle: only a refresh";

    Strip s;
    // One check with the right held comes before the one without it, because a loss is a change
    // from held to not held between checks.
    s.page->slot_ckTimeOut();
    s.page->slot_Start();
    s.right = false;
    s.page->slot_ckTimeOut();
    EXPECT_EQ(s.recorder.stops, 1);
    EXPECT_EQ(s.page->state(), 4);
    EXPECT_EQ(s.messages, QStringList("Your lost recording rights, stop recording!"));
    // Losing the right gives only a passing message, while the recorder's error below gives both a
    // message and a box.
    EXPECT_TRUE(s.boxes.isEmpty());

    Strip failing;
    failing.page->slot_Start();
    emit failing.recorder.s_err("Disk full");
    EXPECT_EQ(failing.messages, QStringList("Disk full"));
    EXPECT_EQ(failing.boxes, QStringList("Recording err: Disk full"));
    // The scripted recorder reaches state 4 only through stopRecord, so the error also made the
    // page stop the recording.
    EXPECT_EQ(failing.page->state(), 4);
}

TEST(RecordPage, ChecksOnlyWhileARecordingExists)
{
    Strip s;
    EXPECT_FALSE(s.page->isChecking()) << "idle: nothing to refresh";
    for (auto state :
         {MeetRecord::RS_INIT, MeetRecord::RS_RECORDING, MeetRecord::RS_PAUSED, MeetRecord::RS_STOPPING}) {
        s.page->slot_RecordStateChanged(state);
        EXPECT_TRUE(s.page->isChecking()) << state;
    }
    s.page->slot_RecordStateChanged(MeetRecord::RS_IDLE);
    EXPECT_FALSE(s.page->isChecking());

    // A right lost while idle is not taken for a loss during the next recording.
    s.right = false;
    s.page->slot_RecordStateChanged(MeetRecord::RS_RECORDING);
    s.page->slot_ckTimeOut();
    EXPECT_EQ(s.recorder.stops, 0);
    EXPECT_TRUE(s.messages.isEmpty());
}

TEST(RecordPage, OpenDirTargetsAndInfo)
{
    Strip s;
    // Nothing is recorded yet and lastPath is empty, so the target is the folder plus the bare
    // ending: "/rec/.mp4". During a recording the ending is ".recording", and after it ".mp4".
    s.page->slot_OpenVideoFile();
    s.page->slot_Start();
    const QString base = s.page->lastPath();
    s.page->slot_OpenVideoFile();
    s.page->slot_Stop();
    // Set before the recorder goes idle, since no updateInfo call follows here: 3670016 / 1048576
    // = 3.5.
    s.recorder.fileSize = 3670016; // 3.5 MiB
    s.recorder.setState(MeetRecord::RS_IDLE);
    s.page->slot_OpenVideoFile();
    EXPECT_EQ(s.opened, QStringList({"/rec/.mp4", base + ".recording", base + ".mp4"}));
    EXPECT_EQ(s.page->descPage()->fileSizeLabel()->text(), "3.5MB");
    EXPECT_EQ(s.page->descPage()->statusLabel()->text(), "Stopped");
    // In the idle state the size decides the text: "Stopped" with a file, "Un-recording" with
    // none. Changing the field tells the page nothing, hence the explicit updateInfo.
    s.recorder.fileSize = 0;
    s.page->descPage()->updateInfo();
    EXPECT_EQ(s.page->descPage()->statusLabel()->text(), "Un-recording");
}

// The main window as the strip asks it for the meeting's folders.
class FolderWindow : public fullMeetUi {
  public:
    // Registers itself as the main window, and the destructor clears that again, so the case
    // without a window really finds none.
    explicit FolderWindow(QString folder) : m_folder(std::move(folder)) { fullMeetUi::setInstance(this); }
    ~FolderWindow() override { fullMeetUi::setInstance(nullptr); }
    QWidget* getMainWidget() override { return nullptr; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QString getSavePath(int kind) override
    {
        kinds.push_back(kind);
        return m_folder;
    }
    std::vector<int> kinds;

  private:
    QString m_folder;
};

TEST(RecordPage, RecordsIntoTheMeetingsRecordingFolder)
{
    struct Case {
        const char* what;
        bool window;
        QString folder;
        QString expected;
    } cases[] = {
        {"the main window's recording folder", true, "/tmp/x/20240506_Plan/Recording/",
         "/tmp/x/20240506_Plan/Recording/"},
        {"a window that gives no folder: the save root", true, "", fullMeetUi::getLastSavePath()},
        {"no main window: the save root", false, "", fullMeetUi::getLastSavePath()},
    };
    for (const Case& c : cases) {
        // Declared before the page, so the window is still registered while the page is used and
        // destroyed.
        std::unique_ptr<FolderWindow> window;
        if (c.window)
            window = std::make_unique<FolderWindow>(c.folder);
        ScriptedRecorder recorder;
        QStringList opened;
        // Starts from the sources the program runs with and replaces those that need a recorder, a
        // user or a certain machine. recordFolder is kept, as it is what this test checks.
        RecordPage::Sources s = RecordPage::runSources();
        s.recorder = &recorder;
        s.hasRecordRight = [] { return true; };
        s.cpuIsEnough = [] { return true; };
        s.messageBox = [](int, const QString&, const QString&, int) { return 1; };
        s.showInExplorer = [&opened](const QString& path) { opened << path; };
        RecordPage page(nullptr, Qt::WindowFlags(), s);

        page.slot_OpenVideoFile();
        EXPECT_EQ(opened, QStringList(c.expected + ".mp4")) << c.what << ": \"Open dir\" before a recording";
        page.slot_Start();
        EXPECT_TRUE(recorder.param.path.startsWith(c.expected))
            << c.what << ": " << qPrintable(recorder.param.path);
        // 10 characters of date, 1 underscore and 8 of time make 19, so the path given to the
        // recorder has no file ending.
        EXPECT_EQ(recorder.param.path.size(), c.expected.size() + 19) << "folder and yyyy-MM-dd_hh-mm-ss";
        if (window) {
            // One question comes from opening the folder and one from the start: the folder is
            // asked for anew each time.
            EXPECT_EQ(window->kinds, std::vector<int>({0, 0})) << "the recordings' kind of folder";
        }
    }
}

TEST(RecordPage, QuitWaitsForTheRecorderAtMostFiveSeconds)
{
    Strip idle;
    idle.page->slot_AppStart2Quit();
    EXPECT_EQ(idle.recorder.stops, 0);
    Strip s;
    s.page->slot_Start();
    s.page->slot_AppStart2Quit();
    EXPECT_EQ(s.recorder.stops, 1);
    // The scripted wait returns false at once, so the slot also has to come back when the recorder
    // has not finished.
    EXPECT_EQ(s.recorder.waitedMs, 5000);
}

} // namespace
