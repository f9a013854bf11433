// The settings dialog with honest fakes behind it: what OK writes, what Cancel and the
// close button leave, the save folder's refusals, the second monitor, and the audio and
// camera tabs' live changes.
#include "SettingsFakes.h"

#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/base/AudioDeviceNotifier.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/forms/ui_saveFileDlg.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/saveFileDlg.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/mainwindow/ui/settings/tabAudio.h"
#include "meeting/mainwindow/ui/settings/tabVideo.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/AudioDevices.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <VoiceEng.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Every test runs the real dialog and its tabs against the fakes held here. SetUp installs them
// through process-wide setters, open shows the dialog, and TearDown removes both again.
class SettingsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The services must be in place before open, because the tabs take them from there. The
        // lambdas capture the fixture, so they are valid only until TearDown swaps in the
        // defaults.
        tabAudio::Services audioServices;
        audioServices.audio = [this] { return &audio; };
        audioServices.isMuted = [this](const QString& device) { return mutedDevices.contains(device); };
        audioServices.setMuted = [this](bool mute, const QString& device) {
            if (mute)
                mutedDevices.insert(device);
            else
                mutedDevices.remove(device);
        };
        // One level serves every device: the device name is ignored for the volume, while muting
        // is kept per name.
        audioServices.volume = [this](const QString&) { return deviceVolume; };
        audioServices.setVolume = [this](int level, const QString&) { deviceVolume = level; };
        audioServices.showGuideLink = [] { return false; };
        tabAudio::setServices(audioServices);
        tabVideo::Services videoServices;
        videoServices.video = [this] { return &video; };
        videoServices.members = [] { return nullptr; };
        tabVideo::setServices(videoServices);
        DualDisplayMgr::setInstance(&dual);
    }

    void TearDown() override
    {
        // The dialog goes first, while the fakes are still installed, since its tabs call them on
        // the way out (the camera tab stops its preview then). Deleting null does nothing, so a
        // test that already closed the dialog is fine.
        delete systemSettingDlg::current();
        tabAudio::setServices(tabAudio::defaultServices());
        tabVideo::setServices(tabVideo::defaultServices());
        DualDisplayMgr::setInstance(nullptr);
    }

    // When a dialog is already open, showDlg returns that same one, so a test that wants freshly
    // loaded values has to close or delete it first.
    systemSettingDlg* open(int tab = 0, int tip = 0)
    {
        dialog = systemSettingDlg::showDlg(nullptr, tab, tip);
        return dialog;
    }
    Ui_sysSettingForm* ui() const { return dialog->form(); }
    QObject* audioTab() const { return dialog->tab(systemSettingDlg::TabAudio); }
    static CAppDataSaveFile* settings() { return getAppDataSaveFile(); }

    FakeAudio audio;
    FakeVideo video;
    FakeDualDisplay dual;
    QSet<QString> mutedDevices;
    int deviceVolume = 128;
    // Becomes null by itself once the dialog is deleted. Tests wait for that to learn that closing
    // is complete, and ui() must not be called afterwards.
    QPointer<systemSettingDlg> dialog;
};

// Answers the next message box with its default and hands back its text.
void answerNextBox(QString* text)
{
    // A message box blocks its caller in a nested event loop, so the answer has to come from a
    // timer. Call this before the action that opens the box, and keep the string alive until the
    // box has been answered.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
        // No box yet: the repeating timer simply tries again after 10 ms.
        if (!box)
            return;
        *text = box->messageLabel()->text();
        box->done(1);
        // The timer is inside its own timeout handler, so it is deleted later by the event loop
        // and not on the spot.
        timer->deleteLater();
    });
    timer->start(10);
}

TEST_F(SettingsDialogTest, RecordingChoicesReadAndWrittenAtOk)
{
    struct Case {
        int stored;
        const char* checked; // nullptr: no button checked
        int written;
    };
    // Opening and pressing OK without a change can still rewrite the setting: a stored 0 shows as
    // the medium button and is written as 2, and 9 matches no button and is written as 1.
    const Case quality[] = {{0, "radioButton_m", 2}, {1, "radioButton_l", 1},  {2, "radioButton_m", 2},
                            {3, "radioButton_h", 3}, {4, "radioButton_h2", 4}, {9, nullptr, 1}};
    for (const Case& c : quality) {
        SCOPED_TRACE(c.stored);
        settings()->setInt(AppData::recordQuality, c.stored);
        open(2);
        // All four buttons are checked, so a second one left on would show. A null name ends the
        // condition early and never reaches the string comparison.
        for (QRadioButton* b :
             {ui()->radioButton_l, ui()->radioButton_m, ui()->radioButton_h, ui()->radioButton_h2})
            EXPECT_EQ(b->isChecked(), c.checked && b->objectName() == QLatin1String(c.checked));
        ui()->OnOk->click();
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "OK closes and deletes the dialog";
        // The fallback of -1 is not among the written values, so a missing entry cannot pass for a
        // saved one.
        EXPECT_EQ(settings()->getInt(AppData::recordQuality, -1), c.written);
    }
    // The same pattern with two buttons: 0 is shown and saved as 1, and 5 leaves both buttons off
    // and is saved as 1.
    const Case region[] = {
        {0, "radioButton_e", 1}, {1, "radioButton_e", 1}, {2, "radioButton_o", 2}, {5, nullptr, 1}};
    for (const Case& c : region) {
        SCOPED_TRACE(c.stored);
        settings()->setInt(AppData::recordRegion, c.stored);
        open(2);
        EXPECT_EQ(ui()->radioButton_e->isChecked(), c.checked && QLatin1String(c.checked) == "radioButton_e");
        EXPECT_EQ(ui()->radioButton_o->isChecked(), c.checked && QLatin1String(c.checked) == "radioButton_o");
        ui()->OnOk->click();
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(settings()->getInt(AppData::recordRegion, -1), c.written);
    }
}

TEST_F(SettingsDialogTest, CancelAndTheCloseButtonLeaveTheSettingsAlone)
{
    settings()->setInt(AppData::recordQuality, 3);
    open(2);
    ui()->radioButton_l->setChecked(true);
    ui()->OnCancel->click();
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(settings()->getInt(AppData::recordQuality, -1), 3);

    // The gain box must load as checked. Otherwise setChecked(false) would change nothing, emit no
    // signal and apply nothing.
    audio.cfg.micAgc = true;
    open(2);
    ui()->radioButton_l->setChecked(true);
    ui()->micAgc->setChecked(false); // the audio tab applies at once
    // Counted after the live change and before closing, so a difference below could come only from
    // the close itself.
    const int appliedBeforeClose = audio.applied.size();
    dialog->close();
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(settings()->getInt(AppData::recordQuality, -1), 3) << "closing writes nothing";
    EXPECT_EQ(audio.applied.size(), appliedBeforeClose) << "closing puts nothing back";
    // Here the close button differs from Cancel: the change applied live stays in force, whereas
    // Cancel restores the loaded audio settings.
    EXPECT_FALSE(audio.cfg.micAgc);
}

TEST_F(SettingsDialogTest, OneDialogOnTheAskedTab)
{
    systemSettingDlg* first = open(1);
    EXPECT_EQ(ui()->tabWidCon->currentIndex(), 1);
    // This edit sits on a tab that is left again below. It would be lost if the second call
    // rebuilt the dialog or reloaded its values.
    ui()->radioButton_h->setChecked(true);
    systemSettingDlg* second = open(3);
    EXPECT_EQ(first, second) << "an open dialog is shown again with its edits";
    EXPECT_EQ(ui()->tabWidCon->currentIndex(), 3);
    EXPECT_TRUE(ui()->radioButton_h->isChecked());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("system setting"));
}

// The echo explanation is read whole, and the second monitor's choice is a whole combo box.
TEST_F(SettingsDialogTest, HintsAndChoicesGetTheRoomTheyNeed)
{
    open(0);
    dialog->show();
    QLabel* echo = ui()->l_ssEDetial;
    // Until the layout has run the label has no real size, and comparing heights would mean
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return echo->isVisible() && echo->height() > 0; }));
    EXPECT_GE(echo->height(), echo->heightForWidth(echo->width())) << "the explanation is cut";
    // A widget on a tab that is not current is not visible, so the tab is switched before waiting
    // for the combo box.
    ui()->tabWidCon->setCurrentIndex(4);
    QComboBox* choice = ui()->displayCombBox;
    ASSERT_TRUE(waitUntil([&] { return choice->isVisible(); }));
    EXPECT_GE(choice->height(), choice->minimumSizeHint().height()) << "the combo box is squeezed";
    EXPECT_TRUE(ui()->groupBox_6->contentsRect().contains(choice->geometry()));
}

TEST_F(SettingsDialogTest, DeviceHintFollowsTheTipArgument)
{
    open(0, 0);
    // Timers fire in the order they fall due: once this one has, a hint would have shown.
    bool past = false;
    QTimer::singleShot(400, [&] { past = true; });
    ASSERT_TRUE(waitUntil([&] { return past; }));
    EXPECT_EQ(CToolTip::current(), nullptr);
    // Without the delete, the next open would return this same dialog, and the different tip
    // argument would not be tried on a new one.
    delete dialog;

    open(0, 1);
    ASSERT_TRUE(waitUntil([] { return CToolTip::current() != nullptr; }));
    EXPECT_TRUE(CToolTip::current()->label()->text().contains(QStringLiteral("You can select device here.")));
}

TEST_F(SettingsDialogTest, SaveFolderAcceptedCreatedOrRefused)
{
    QTemporaryDir root;
    // Set before open, because the dialog loads the folder when it is built and later compares the
    // typed text with it.
    settings()->setString(AppData::lastSavePath, root.path());
    open(3);
    QSignalSpy changes(dialog.data(), &systemSettingDlg::s_pathChange);

    // Unchanged: nothing is written, the change is still announced.
    settings()->setString(AppData::lastSavePath, QStringLiteral("/elsewhere"));
    // The stored value was changed behind the dialog's back, while its line still shows the loaded
    // folder. If OK wrote regardless, "/elsewhere" would be overwritten.
    ui()->OnOk->click();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(settings()->getString(AppData::lastSavePath), QStringLiteral("/elsewhere"));
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));

    struct Case {
        QString typed;
        bool accepted;
    };
    // The first folder does not exist and OK has to create all three levels. The relative one is
    // refused although it could be created, and the one under /proc because it cannot be. An empty
    // text is accepted.
    const Case cases[] = {
        {root.path() + "/made/by/ok", true},
        {QStringLiteral("relative/folder"), false},
        {QStringLiteral("/proc/no-folder-here"), false},
        {QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // An accepted case leaves its own path in the settings, so each round starts again from
        // the root folder.
        settings()->setString(AppData::lastSavePath, root.path());
        open(3);
        QSignalSpy spy(dialog.data(), &systemSettingDlg::s_pathChange);
        // Leaves the folder tab on purpose: a refusal has to bring tab 3 back to the front, and
        // that would prove nothing if it were already showing.
        ui()->tabWidCon->setCurrentIndex(0);
        ui()->linePath->setText(c.typed);
        ui()->OnOk->click();
        EXPECT_EQ(spy.size(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
            EXPECT_EQ(settings()->getString(AppData::lastSavePath), c.typed);
            // An empty path makes QDir mean the current folder, which exists anyway, so the check
            // is left out for that case.
            if (!c.typed.isEmpty()) {
                EXPECT_TRUE(QDir(c.typed).exists());
            }
        } else {
            EXPECT_FALSE(dialog.isNull()) << "a refused folder keeps the dialog open";
            EXPECT_EQ(ui()->tabWidCon->currentIndex(), 3);
            EXPECT_EQ(dialog->tabResult(systemSettingDlg::TabPath), 1);
            ASSERT_NE(CToolTip::current(), nullptr);
            EXPECT_TRUE(CToolTip::current()->label()->text().contains(
                QStringLiteral("The path you entered is invalid.")));
            EXPECT_EQ(settings()->getString(AppData::lastSavePath), root.path());
            EXPECT_FALSE(QDir(QStringLiteral("relative")).exists())
                << "nothing is made in the working folder";
            // A refused dialog stays open and would be reused with the bad text in it, so it is
            // deleted before the next round.
            delete dialog;
        }
    }
    // An empty folder means the documents folder.
    EXPECT_FALSE(fullMeetUi::getLastSavePath().isEmpty());
}

TEST_F(SettingsDialogTest, SecondMonitorNeedsTwoScreensAndLogsARefusedStart)
{
    dual.items = {{2, QStringLiteral("Videos")}, {6, QStringLiteral("Documents")}};
    // An item is marked as running, which would normally tick the box. With a single screen the
    // box must stay clear all the same.
    dual.current = 6;
    open(4);
    ASSERT_EQ(ui()->displayCombBox->count(), 2);
    EXPECT_EQ(ui()->displayCombBox->itemData(1).toInt(), 6);
    EXPECT_FALSE(ui()->dualDisplayCBox->isChecked()) << "one screen never shows the display as on";

    QString boxText;
    // Has to be set up before the box is ticked: setChecked does not return until the message box
    // has been answered.
    answerNextBox(&boxText);
    ui()->dualDisplayCBox->setChecked(true);
    EXPECT_FALSE(ui()->dualDisplayCBox->isChecked());
    EXPECT_TRUE(boxText.contains(QStringLiteral("you need to have multiple monitors")));

    dual.refuse = true;
    QTemporaryDir logDir;
    // The capture starts just before OK, so the one counted line comes from the refused start.
    LogCapture log(logDir.path() + "/");
    ui()->OnOk->click();
    // Item 0 is the request to stop. It is sent even though nothing was started from this dialog.
    EXPECT_EQ(dual.started, QList<int>{0}) << "OK stops the display when the box is off";
    EXPECT_EQ(log.count(QStringLiteral("showing item 0 failed")), 1);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "a refused start still closes";
}

TEST_F(SettingsDialogTest, NoSecondMonitorManagerLeavesOneBlankEntry)
{
    // Takes away the manager that SetUp installed. The tab must cope with null and still offer an
    // entry, whose item number 0 is the one that stands for stopping.
    DualDisplayMgr::setInstance(nullptr);
    open(4);
    ASSERT_EQ(ui()->displayCombBox->count(), 1);
    EXPECT_EQ(ui()->displayCombBox->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(ui()->displayCombBox->itemData(0).toInt(), 0);
}

TEST_F(SettingsDialogTest, AudioChoicesApplyAtOnceAndCancelRestoresTheLoadedOnes)
{
    audio.mics = {QStringLiteral("Mic A"), QStringLiteral("Mic B")};
    audio.speakers = {QStringLiteral("Spk A")};
    audio.cfg.micName = QStringLiteral("Mic B");
    audio.cfg.micAgc = true;
    audio.cfg.micBoost = true;
    open(0);
    // The default device sits at index 0, in front of the real ones, so Mic A is entry 1 and Mic B
    // is entry 2.
    EXPECT_EQ(ui()->audio_in_comboBox->currentText(), QStringLiteral("Mic B"));
    EXPECT_EQ(ui()->audio_in_comboBox->itemText(0), defaultAudioDevName());
    EXPECT_TRUE(audio.applied.isEmpty()) << "loading applies nothing";

    // One click changes two settings: without gain control the boost box is cleared and disabled,
    // and both values reach the module.
    ui()->micAgc->setChecked(false);
    EXPECT_FALSE(ui()->micBoost->isEnabled());
    EXPECT_FALSE(ui()->micBoost->isChecked());
    ASSERT_FALSE(audio.applied.isEmpty());
    EXPECT_FALSE(audio.cfg.micAgc);
    EXPECT_FALSE(audio.cfg.micBoost) << "no boost without gain control";

    ui()->audio_in_comboBox->setCurrentIndex(0);
    EXPECT_TRUE(audio.cfg.micName.isEmpty()) << "the default entry is stored as no name";

    ui()->OnCancel->click();
    // Checked directly after the click, without waiting for the dialog to go: the loaded settings
    // are put back within Cancel itself.
    EXPECT_EQ(audio.cfg.micName, QStringLiteral("Mic B"));
    EXPECT_TRUE(audio.cfg.micAgc);
    EXPECT_TRUE(audio.cfg.micBoost);
    EXPECT_EQ(audio.testState, 0);
}

TEST_F(SettingsDialogTest, CancelAfterAnEarlierOkRestoresWhatThatOkApplied)
{
    audio.mics = {QStringLiteral("Mic A"), QStringLiteral("Mic B")};
    audio.cfg.micName = QStringLiteral("Mic A");
    open(0);
    // Entry 2 is Mic B, as the default device takes entry 0.
    ui()->audio_in_comboBox->setCurrentIndex(2);
    ui()->OnOk->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(audio.cfg.micName, QStringLiteral("Mic B"));

    // A new dialog loads Mic B, the choice the previous OK left behind, and that becomes the state
    // Cancel returns to. Ending on Mic A would mean Cancel used the older snapshot.
    open(0);
    ui()->audio_in_comboBox->setCurrentIndex(1);
    EXPECT_EQ(audio.cfg.micName, QStringLiteral("Mic A"));
    ui()->OnCancel->click();
    EXPECT_EQ(audio.cfg.micName, QStringLiteral("Mic B"));
}

TEST_F(SettingsDialogTest, UnpluggedDeviceIsMarkedAndTheDefaultStaysSelected)
{
    audio.mics = {QStringLiteral("Mic A")};
    // The stored microphone is not among the plugged ones, so the tab has to show it as an extra,
    // marked entry.
    audio.cfg.micName = QStringLiteral("USB Mic");
    open(0);
    EXPECT_EQ(ui()->audio_in_comboBox->itemText(0), QStringLiteral("USB Mic(pulled out)"));
    EXPECT_EQ(ui()->audio_in_comboBox->currentText(), defaultAudioDevName());

    QString cleaned = QStringLiteral("USB Mic(pulled out)");
    // The mark is part of the shown text, so it has to be cut off before the text can serve as a
    // device name. The string is changed in place.
    tabAudio::cleanDevName(cleaned);
    EXPECT_EQ(cleaned, QStringLiteral("USB Mic"));

    // The device comes back: the next refresh selects it, and the list change applies nothing.
    const int applied = audio.applied.size();
    audio.mics = {QStringLiteral("Mic A"), QStringLiteral("USB Mic")};
    // The slot is called by name and invokeMethod returns false if there is none, so a renamed
    // slot fails here and not silently.
    ASSERT_TRUE(QMetaObject::invokeMethod(audioTab(), "slot_deviveLstReset"));
    // Default, Mic A and USB Mic: the marked entry has been replaced by the real one and does not
    // stand beside it.
    EXPECT_EQ(ui()->audio_in_comboBox->count(), 3);
    EXPECT_EQ(audio.applied.size(), applied);

    // With the default device chosen a changed list keeps the default, with no mark.
    ui()->audio_in_comboBox->setCurrentIndex(0);
    audio.mics = {QStringLiteral("Mic C")};
    ASSERT_TRUE(QMetaObject::invokeMethod(audioTab(), "slot_deviveLstReset"));
    // Only the default and Mic C remain. The two microphones that vanished leave no marked
    // entries, because neither was the chosen one.
    EXPECT_EQ(ui()->audio_in_comboBox->count(), 2);
    EXPECT_EQ(ui()->audio_in_comboBox->currentIndex(), 0);
}

TEST_F(SettingsDialogTest, MicrophoneTestReplaysOnlyAfterALevelAboveTwo)
{
    audio.mics = {QStringLiteral("Mic A")};
    // The two levels lie on either side of the limit: 2 must still count as silence and 3 must
    // lead to the replay.
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        // The fake is shared by both rounds, so the recorded states are cleared; the silent round
        // compares the whole list.
        audio.testStates.clear();
        open(0);
        auto* tab = audioTab();
        ui()->playMic->click();
        EXPECT_FALSE(ui()->playMic->isEnabled());
        EXPECT_EQ(audio.testState, 1);
        EXPECT_EQ(ui()->l_micTip->text(), QStringLiteral("Recording...(5)"));
        audio.energy = level;
        // The slots are called by hand in the order the test runs: repeated level checks, then the
        // end of the recording. This way the countdown does not have to be waited out.
        for (int i = 0; i < 50; ++i)
            QMetaObject::invokeMethod(tab, "ckMicState");
        QMetaObject::invokeMethod(tab, "showTipsMic");
        if (level == 2) {
            EXPECT_EQ(audio.testStates, (QList<int>{1, 0})) << "a level of exactly 2 is silence";
            EXPECT_TRUE(ui()->playMic->isEnabled());
            EXPECT_TRUE(ui()->l_micDes->text().startsWith(QStringLiteral("There is no sound")));
        } else {
            EXPECT_EQ(audio.testState, 2);
            EXPECT_EQ(ui()->l_micDes->text(), QStringLiteral("Sound input device is normal"));
            EXPECT_EQ(ui()->l_micTip->text(), QStringLiteral("Playing...(5)"));
            // Ends the replay. The module must go back from 2 to 0 and the button must be free for
            // another test.
            QMetaObject::invokeMethod(tab, "showMicRecordPlay");
            EXPECT_EQ(audio.testState, 0);
            EXPECT_TRUE(ui()->playMic->isEnabled());
            EXPECT_TRUE(ui()->l_micTip->isHidden());
        }
        delete dialog;
        EXPECT_EQ(audio.testState, 0) << "closing ends any test";
    }
}

// The speaker test rings the file shipped beside the program, from whatever folder the
// program was started.
TEST_F(SettingsDialogTest, SpeakerTestRingsTheRingShippedBesideTheProgram)
{
    const QString shipped = QCoreApplication::applicationDirPath() + "/res/ring.wav";
    ASSERT_TRUE(QFile::exists(shipped)) << "the build puts the ring beside the program";
    // A program folder made for this test receives a copy of the ring, so the sound has to be
    // found through the program's path.
    TempProgramDir program;
    QDir().mkpath(program.path() + "res");
    ASSERT_TRUE(QFile::copy(shipped, program.path() + "res/ring.wav"));
    QTemporaryDir elsewhere;
    const QString startFolder = QDir::currentPath();
    // The working folder now points to an empty directory, where a path relative to it would find
    // no ring.
    QDir::setCurrent(elsewhere.path());

    CVoiceEng* engine = GetVoiceEng();
    tabAudio::Services services = tabAudio::defaultServices();
    services.audio = [this] { return &audio; };
    services.engine = [engine] { return engine; };
    services.showGuideLink = [] { return false; };
    tabAudio::setServices(services);
    open(0);
    ui()->playTest->click();
    EXPECT_TRUE(engine->isFilePlaying());
    EXPECT_FALSE(ui()->playTest->isEnabled());
    // The real engine plays the file to its end, so the wait is longer than usual; the button
    // comes back without a second click.
    ASSERT_TRUE(waitUntil([&] { return ui()->playTest->isEnabled(); }, 10000)) << "the ring ends by itself";
    EXPECT_FALSE(engine->isFilePlaying());
    // The working folder belongs to the whole process, so it is put back before the temporary one
    // is removed and before other tests run.
    QDir::setCurrent(startFolder);
}

TEST_F(SettingsDialogTest, VolumeSliderAndAMutedDevice)
{
    audio.speakers = {QStringLiteral("Spk A")};
    deviceVolume = 100;
    open(0);
    EXPECT_EQ(ui()->horizontalSlider->value(), 100);
    ui()->horizontalSlider->setValue(150);
    EXPECT_EQ(deviceVolume, 150);

    mutedDevices.insert(QString()); // the default device
    // Muting alone does not move the slider; the refresh reads the state. It sets the slider to 0,
    // and that move must not be taken for the user choosing a level and unmuting.
    QMetaObject::invokeMethod(audioTab(), "updateDevVol");
    EXPECT_EQ(ui()->horizontalSlider->value(), 0);
    EXPECT_TRUE(mutedDevices.contains(QString())) << "dragging to 0 keeps it muted";
    ui()->horizontalSlider->setValue(50);
    EXPECT_FALSE(mutedDevices.contains(QString())) << "any other value unmutes";
    EXPECT_EQ(deviceVolume, 50);
}

TEST_F(SettingsDialogTest, DeviceNoticesReplaceThePolling)
{
    QPointer<AudioDeviceNotifier> notifier;
    tabAudio::Services told = tabAudio::defaultServices();
    told.audio = [this] { return &audio; };
    told.engine = [] { return nullptr; };
    told.showGuideLink = [] { return false; };
    told.isMuted = [](const QString&) { return false; };
    told.volume = [this](const QString&) { return deviceVolume; };
    told.setVolume = [this](int level, const QString&) { deviceVolume = level; };
    // The factory hands the tab a notifier that the test can fire. The QPointer keeps hold of it
    // without owning it, as it belongs to the parent passed in.
    told.deviceNotifier = [&](QObject* parent) {
        notifier = new AudioDeviceNotifier(parent, false);
        notifier->setActiveForTest(true);
        return notifier.data();
    };
    tabAudio::setServices(told);
    audio.speakers = {QStringLiteral("Spk A")};
    deviceVolume = 100;
    open(0);
    auto* tab = qobject_cast<tabAudio*>(audioTab());
    ASSERT_TRUE(tab && notifier);
    // As long as the notifier is active the tab must not poll, or the values below could change
    // without any notice.
    EXPECT_FALSE(tab->isPollingDevices());

    deviceVolume = 40;
    audio.speakers = {QStringLiteral("Spk A"), QStringLiteral("Spk B")};
    // The volume and speaker list changed silently above; this one call has to make the tab read
    // both. The default entry and two speakers make three.
    notifier->notifyChanged();
    EXPECT_EQ(ui()->horizontalSlider->value(), 40) << "a notice reads the volume";
    EXPECT_EQ(ui()->audio_out_comboBox->count(), 3) << "and the device lists";

    // Notices that end bring the polling back.
    notifier->setActiveForTest(false);
    notifier->notifyChanged();
    EXPECT_TRUE(tab->isPollingDevices());

    // Without a notifier the tab polls from the start.
    delete systemSettingDlg::current();
    // An empty function means there is no notifier at all, as opposed to one that has stopped.
    told.deviceNotifier = nullptr;
    tabAudio::setServices(told);
    open(0);
    EXPECT_TRUE(qobject_cast<tabAudio*>(audioTab())->isPollingDevices());
}

TEST_F(SettingsDialogTest, CameraTabChoicesAndTheMultiCameraList)
{
    video.devices = {QStringLiteral("v0"), QStringLiteral("v1"), QStringLiteral("v2")};
    video.current = QStringLiteral("v1");
    video.maxLevel = {{QStringLiteral("v1"), 1}};
    video.multi = true;
    video.sorted = {QStringLiteral("v2")};
    open(1);
    EXPECT_EQ(ui()->vis_devs->currentData().toString(), QStringLiteral("v1"));
    ASSERT_EQ(ui()->pd_CameraList->count(), 2) << "the list never holds the chosen camera";
    // v1 is the chosen camera, so the list holds v0 and v2 in device order. v2 starts ticked
    // because it is in the stored multi-camera list.
    EXPECT_EQ(ui()->pd_CameraList->item(0)->data(Qt::UserRole).toString(), QStringLiteral("v0"));
    EXPECT_EQ(ui()->pd_CameraList->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(video.calls.contains(QStringLiteral("startLocalSetting")));
    EXPECT_TRUE(ui()->vFPSMode->isHidden()) << "standard definition hides the frame rate";

    // No selected camera supports ultra definition: refused with the tip.
    QString boxText;
    // Entry 2 needs level 2, but v1 reaches 1 and the others 0. The mode falls back to entry 0 and
    // the module keeps 0.
    answerNextBox(&boxText);
    ui()->vHDMode->setCurrentIndex(2);
    EXPECT_EQ(boxText, QStringLiteral("No device supports 'UD video'"));
    EXPECT_EQ(ui()->vHDMode->currentIndex(), 0);
    EXPECT_EQ(video.hd, 0);

    ui()->vHDMode->setCurrentIndex(1);
    // Entry 1 asks for level 1, which v1 supports, so no box appears and the frame rate choice
    // becomes visible.
    EXPECT_EQ(video.hd, 1);
    EXPECT_FALSE(ui()->vFPSMode->isHidden());
    ui()->vFPSMode->setCurrentIndex(0);
    // The entry's position is not the value sent: entry 0 of the frame rate list stands for -1.
    EXPECT_EQ(video.fps, -1);

    // OK hands over exactly the checked cameras, once each.
    ui()->pd_CameraList->item(0)->setCheckState(Qt::Checked);
    ui()->OnOk->click();
    ASSERT_EQ(video.multiCalls.size(), 1);
    // The chosen camera v1 is not handed over with the others, and the order is that of the list.
    EXPECT_EQ(video.multiCalls.first(), (QStringList{QStringLiteral("v0"), QStringLiteral("v2")}));
}

TEST_F(SettingsDialogTest, CameraCancelPutsBackTheLoadedChoicesInOrder)
{
    video.devices = {QStringLiteral("v0"), QStringLiteral("v1")};
    video.current = QStringLiteral("v0");
    // Both cameras support level 2, so choosing entry 2 below opens no message box that would
    // block the test.
    video.maxLevel = {{QStringLiteral("v0"), 2}, {QStringLiteral("v1"), 2}};
    open(1);
    ui()->vis_devs->setCurrentIndex(1);
    ui()->pd_VDeNoise->click();
    ui()->vHDMode->setCurrentIndex(2);
    ui()->pd_VMultiCamera->setChecked(true);
    // Drops the calls made by loading and editing, leaving only what Cancel itself sends.
    video.calls.clear();
    ui()->OnCancel->click();
    // The exact order counts: the loaded camera is selected again before the definition and frame
    // rate are put back.
    EXPECT_EQ(video.calls, (QStringList{"setDeinterlace 0", "setDeNoise 0", "setCurrentDev v0", "setHdMode 0",
                                        "setFPSType 0"}));
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // The preview stops when the dialog is destroyed, not at the click, so this is checked after
    // the wait.
    EXPECT_EQ(video.calls.last(), QStringLiteral("stopLocalSetting")) << "the preview ends with the dialog";
    EXPECT_TRUE(video.multiCalls.isEmpty()) << "Cancel leaves the multi-camera mode alone";
}

// "Advanced" opens the camera's settings window: it shows only for a camera that has
// one, and never does nothing.
TEST_F(SettingsDialogTest, AdvancedShowsForACameraWithSettings)
{
    video.devices = {QStringLiteral("v0"), QStringLiteral("v1")};
    video.current = QStringLiteral("v0");
    video.withSettings = {QStringLiteral("v0")};
    open(1);
    EXPECT_FALSE(ui()->pb_videoAdv->isHidden());
    ui()->pb_videoAdv->click();
    EXPECT_TRUE(video.calls.contains(QStringLiteral("adv v0")));

    ui()->vis_devs->setCurrentIndex(1);
    EXPECT_TRUE(ui()->pb_videoAdv->isHidden()) << "a camera without settings";
    // The camera offers them once it runs.
    video.withSettings << QStringLiteral("v1");
    // The fake emits nothing on its own. v1 already has its settings window by now, but the button
    // may appear only when the result names the selected camera.
    emit video.s_openDevRslt(QStringLiteral("v0"), true);
    EXPECT_TRUE(ui()->pb_videoAdv->isHidden()) << "another camera's result";
    emit video.s_openDevRslt(QStringLiteral("v1"), true);
    EXPECT_FALSE(ui()->pb_videoAdv->isHidden());

    // Unplugged: no camera left.
    video.devices.clear();
    emit video.s_cammeraNumberChanged(0, 0);
    EXPECT_TRUE(ui()->pb_videoAdv->isHidden());
    video.calls.clear();
    // A hidden button still reacts to click() as long as it is enabled, so the handler itself must
    // do nothing when no camera is left.
    ui()->pb_videoAdv->click();
    EXPECT_TRUE(std::none_of(video.calls.cbegin(), video.calls.cend(),
                             [](const QString& c) { return c.startsWith(QStringLiteral("adv")); }));
}

// Counts the requests to save the meeting's files and does nothing else, so the test can tell that
// OK passed the work on exactly once.
class RecordingMainUi : public fullMeetUi {
  public:
    QWidget* getMainWidget() override { return nullptr; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override {}
    void leaveMeeting() override {}
    void saveMeetingFiles(QWidget*) override { ++saves; }
    int saves = 0;
};

TEST_F(SettingsDialogTest, SaveFilesDialogIsOneDialogThatHidesAndFollowsTheFolder)
{
    QTemporaryDir root;
    settings()->setString(AppData::lastSavePath, root.path());
    RecordingMainUi mainUi;
    fullMeetUi::setInstance(&mainUi);
    QWidget parent;
    saveFileDlg::showDlg(&parent);
    QPointer<saveFileDlg> first = saveFileDlg::current();
    ASSERT_TRUE(first);
    // The dialog shows the folder with a slash added at the end, although the setting is stored
    // without one.
    EXPECT_EQ(first->form()->exitSavePath->text(), root.path() + "/");
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Save"));

    first->form()->cancelBtn->click();
    EXPECT_FALSE(first->isVisible());
    saveFileDlg::showDlg(&parent);
    // Cancel hid the dialog without deleting it, so showing it again must bring back the same
    // object.
    EXPECT_EQ(saveFileDlg::current(), first.data());
    EXPECT_TRUE(first->isVisible());

    // A folder changed elsewhere shows only once the settings dialog reports it.
    settings()->setString(AppData::lastSavePath, root.path() + "/other");
    EXPECT_EQ(first->form()->exitSavePath->text(), root.path() + "/");
    first->form()->setBtn->click();
    // The settings dialog was opened by the button and not through open, so the fixture's pointer
    // is set here for ui() to work.
    dialog = systemSettingDlg::current();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ui()->tabWidCon->currentIndex(), 3);
    ui()->linePath->setText(root.path() + "/chosen");
    ui()->OnOk->click();
    // The open save dialog is brought up to date during the OK click, with no need to show it
    // again.
    EXPECT_EQ(first->form()->exitSavePath->text(), root.path() + "/chosen/");

    first->form()->okBtn->click();
    EXPECT_EQ(mainUi.saves, 1);
    EXPECT_FALSE(first->isVisible());
    // The recorder is a local variable, so it is taken out before it goes out of scope; later code
    // would otherwise hold a dangling pointer.
    fullMeetUi::setInstance(nullptr);
}

} // namespace

namespace {

// The slider against the system mixer: the test environment's null sink "spk".
TEST_F(SettingsDialogTest, VolumeSliderMovesTheSystemMixer)
{
    std::string reason;
    // Without a sound server the test is skipped and not failed, as the cause lies in the
    // environment. The same holds for the missing sink below.
    if (platform::AudioDevices::probe(&reason) != platform::AudioResult::Ok)
        GTEST_SKIP() << "PulseAudio is not reachable (" << reason << "); run under scripts/with-test-env.sh";
    bool muted = false;
    if (platform::AudioDevices::playbackMute("spk", muted) != platform::AudioResult::Ok)
        GTEST_SKIP() << "the test null sink \"spk\" is missing";

    // Starting from the default services keeps the real mute, volume and notice functions; the
    // audio module, engine and guide link are replaced.
    tabAudio::Services real = tabAudio::defaultServices();
    real.audio = [this] { return &audio; };
    real.engine = [] { return nullptr; };
    real.showGuideLink = [] { return false; };
    tabAudio::setServices(real);
    audio.speakers = {QStringLiteral("spk")};
    audio.cfg.spkName = QStringLiteral("spk");
    // The sink keeps its state between runs, and a muted device would show as 0 on the slider, so
    // it is first unmuted and set to full.
    setAudioDevMute(false, QStringLiteral("spk"));
    setAudioDevVolume(255, QStringLiteral("spk"));
    open(0);
    EXPECT_EQ(ui()->audio_out_comboBox->currentText(), QStringLiteral("spk"));
    EXPECT_EQ(ui()->horizontalSlider->value(), 255);
    ui()->horizontalSlider->setValue(100);
    int level = -1;
    getAudioDevVolume(&level, QStringLiteral("spk"));
    // The level is converted to the server's own scale and back, so rounding may shift it by one
    // step.
    EXPECT_NEAR(level, 100, 1);
    // The server tells the tab of a volume set elsewhere; nothing polls.
    EXPECT_FALSE(qobject_cast<tabAudio*>(audioTab())->isPollingDevices());
    setAudioDevVolume(200, QStringLiteral("spk"));
    EXPECT_TRUE(waitUntil([&] { return ui()->horizontalSlider->value() == 200; }, 10000));
    // Leaves the shared sink at full volume for whatever uses it next.
    setAudioDevVolume(255, QStringLiteral("spk"));
}

} // namespace
