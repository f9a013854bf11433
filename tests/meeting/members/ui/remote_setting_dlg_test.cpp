// The remote audio and camera settings: how the target's answer fills the controls and
// what "Ok" sends back, with audio and video modules that record the requests.
#include "MemberDlgFixture.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/members/ui/remoteSettingDlg.h"
#include "tests/meeting/mainwindow/ui/settings/SettingsFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

class RecordingAudio : public FakeAudio {
  public:
    void getRAudioInf(short termId) override { reads.push_back(termId); }
    void RAudioInfSetting(short termId, const Conference::remoteAudio& a) override
    {
        sets.push_back({termId, a});
    }
    std::vector<short> reads;
    std::vector<std::pair<short, Conference::remoteAudio>> sets;
};

class RecordingVideo : public FakeVideo {
  public:
    void getVideoDeviceList(short termId) override { reads.push_back(termId); }
    void setCamera(short termId, const Conference::VideoDeviceInfo& info) override
    {
        cameras.push_back({termId, info});
    }
    std::vector<short> reads;
    std::vector<std::pair<short, Conference::VideoDeviceInfo>> cameras;
};

Conference::remoteAudioInf answer(Conference::deviceLst in, Conference::deviceLst out, std::string inDev,
                                  std::string outDev)
{
    Conference::remoteAudioInf a{};
    a.inputDevices = std::move(in);
    a.outputDevices = std::move(out);
    a.setting.inputDevice = std::move(inDev);
    a.setting.outputDevice = std::move(outDev);
    a.setting.bMicBoost = true;
    a.setting.echoCancel = 1;
    a.setting.outputDType = 5;
    a.setting.echoDelay = 80;
    a.setting.volume = 200;
    a.setting.reserved = 0;
    return a;
}

class RemoteSettingDlgTest : public MemberDlgTest {
  protected:
    RemoteSettingDlgTest()
    {
        modules.audio = &audio;
        modules.video = &video;
        memberdlg::setModulesForTest(modules);
        login(1, {membertest::member(1, "host", Conference::HOST_AT), membertest::member(7, "target")});
    }
    ~RemoteSettingDlgTest() override { ActionMgr::instance().setServiceMode(false); }

    remoteSettingDlg* open()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        remoteSettingDlg* d = remoteSettingDlg::instance(7, &parent);
        d->show();
        return d;
    }
    static void ok(remoteSettingDlg* d) { child<QPushButton>(d, "btn_ok")->click(); }

    RecordingAudio audio;
    RecordingVideo video;
};

TEST_F(RemoteSettingDlgTest, AnswerFillsTheControlsAndOkSendsThemBack)
{
    const struct {
        const char* what;
        Conference::remoteAudioInf answer{};
        QStringList inputs;
        QString currentInput;
        std::string sentInput;
        std::string sentOutput;
    } cases[] = {
        {"defaults",
         answer({"Mic A", "Mic B"}, {"Spk"}, "", ""),
         {"System default device", "Mic A", "Mic B"},
         "System default device",
         "",
         ""},
        {"named",
         answer({"Mic A", "Mic B"}, {"Spk"}, "Mic B", "Spk"),
         {"System default device", "Mic A", "Mic B"},
         "Mic B",
         "Mic B",
         "Spk"},
        {"unknown name selects item 0",
         answer({"Mic A"}, {"Spk"}, "Mic Z", "spk"),
         {"System default device", "Mic A"},
         "System default device",
         "",
         ""},
        {"empty input list", answer({}, {"Spk"}, "Mic A", ""), {}, "", "", ""},
    };
    for (const auto& c : cases) {
        remoteSettingDlg* d = open();
        EXPECT_EQ(audio.reads.back(), 7);
        EXPECT_EQ(video.reads.back(), 7);
        EXPECT_FALSE(child<QPushButton>(d, "btn_ok")->isEnabled()) << c.what;

        emit audio.s_getRAudioInfFinished(7, c.answer);
        EXPECT_TRUE(child<QPushButton>(d, "btn_ok")->isEnabled()) << c.what;
        auto* input = child<QComboBox>(d, "QB_inputDev");
        EXPECT_EQ(items(input), c.inputs) << c.what;
        EXPECT_EQ(input->currentText().toStdString(), c.currentInput.toStdString()) << c.what;
        EXPECT_EQ(input->toolTip(), input->currentText()) << c.what;
        EXPECT_TRUE(child<QCheckBox>(d, "cb_mb")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "rb_et")->isChecked());
        EXPECT_EQ(child<QSlider>(d, "horizontalSlider")->value(), 200);

        audio.sets.clear();
        video.cameras.clear();
        ok(d);
        ASSERT_EQ(audio.sets.size(), 1u) << c.what;
        const Conference::remoteAudio& s = audio.sets[0].second;
        EXPECT_EQ(audio.sets[0].first, 7);
        EXPECT_EQ(s.inputDevice, c.sentInput) << c.what;
        EXPECT_EQ(s.outputDevice, c.sentOutput) << c.what;
        EXPECT_TRUE(s.bMicBoost);
        // Echo cancellation goes out in the second integer; service mode is off.
        EXPECT_EQ(s.outputDType, 1);
        EXPECT_EQ(s.echoDelay, 0);
        EXPECT_EQ(s.volume, 200);
        // No camera was listed: no camera request.
        EXPECT_TRUE(video.cameras.empty());
    }
}

TEST_F(RemoteSettingDlgTest, ServiceModeShowsEchoDelayAndDeviceType)
{
    const struct {
        bool service;
        QString typed;
        int sent;
    } cases[] = {{false, " 120 ", 0}, {true, " 120 ", 120}, {true, "abc", 0}};
    for (const auto& c : cases) {
        ActionMgr::instance().setServiceMode(c.service);
        remoteSettingDlg* d = open();
        EXPECT_EQ(child<QLineEdit>(d, "lineEdit_delay")->isHidden(), !c.service);
        EXPECT_EQ(child<QWidget>(d, "widget_7")->isHidden(), !c.service);
        Conference::remoteAudioInf a = answer({"Mic"}, {"Spk"}, "", "");
        a.setting.outputDType = 3;
        emit audio.s_getRAudioInfFinished(7, a);
        if (c.service) {
            EXPECT_EQ(child<QLineEdit>(d, "lineEdit_delay")->text(), "80");
            EXPECT_TRUE(child<QRadioButton>(d, "rbt_h")->isChecked());
        }
        child<QLineEdit>(d, "lineEdit_delay")->setText(c.typed);
        child<QCheckBox>(d, "rb_et")->setChecked(false);
        audio.sets.clear();
        ok(d);
        ASSERT_EQ(audio.sets.size(), 1u);
        EXPECT_EQ(audio.sets[0].second.echoDelay, c.sent) << c.typed.toStdString();
        EXPECT_EQ(audio.sets[0].second.outputDType, 0);
    }
}

TEST_F(RemoteSettingDlgTest, AnswersForAnotherTerminalAreIgnored)
{
    remoteSettingDlg* d = open();
    emit audio.s_getRAudioInfFinished(8, answer({"Mic"}, {"Spk"}, "", ""));
    Conference::VideoDeviceList cams{{"Cam", "id-1"}};
    emit video.s_getVideoDeviceList(cams, 8);
    EXPECT_FALSE(child<QPushButton>(d, "btn_ok")->isEnabled());
    EXPECT_EQ(child<QComboBox>(d, "QB_inputDev")->count(), 0);
    EXPECT_EQ(child<QComboBox>(d, "QB_CamareDev")->count(), 0);
    EXPECT_FALSE(child<QComboBox>(d, "QB_CamareDev")->isEnabled());
    child<QPushButton>(d, "btn_cancel")->click();
    EXPECT_TRUE(audio.sets.empty());
}

TEST_F(RemoteSettingDlgTest, OkSendsTheChosenCamera)
{
    remoteSettingDlg* d = open();
    emit audio.s_getRAudioInfFinished(7, answer({"Mic"}, {"Spk"}, "", ""));
    Conference::VideoDeviceList cams{{"Front", "dev-front"}, {"Back", "dev-back"}};
    emit video.s_getVideoDeviceList(cams, 7);
    auto* box = child<QComboBox>(d, "QB_CamareDev");
    EXPECT_TRUE(box->isEnabled());
    box->setCurrentIndex(1);
    EXPECT_EQ(box->toolTip(), "Back");
    ok(d);
    ASSERT_EQ(video.cameras.size(), 1u);
    EXPECT_EQ(video.cameras[0].first, 7);
    EXPECT_EQ(video.cameras[0].second.devName, "Back");
    EXPECT_EQ(video.cameras[0].second.devID, "dev-back");
}

TEST_F(RemoteSettingDlgTest, ReadFailureTellsTheUserAndCloses)
{
    QPointer<remoteSettingDlg> d = open();
    const QString shown = answerModal([this] { emit audio.s_getRAudioInfExcep(7); });
    EXPECT_TRUE(shown.contains("Net work exception, get remote information failure!")) << shown.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(audio.sets.empty());
}

} // namespace
