/*
 * Drives the audio page: widget changes are gathered by audioCfgByUI and sent to the audio module,
 * while volume and mute go to the selected device through the replaceable Services. Device lists
 * and volume are read again on notices from AudioDeviceNotifier, or by two polling timers while it
 * is inactive. The microphone test is a chain of timed steps, from clickedMicPlay to showTipsMic
 * and, if something was heard, to showMicRecordPlay. load has to finish before connectUi, or
 * filling the widgets would write settings back.
 */
#include "meeting/mainwindow/ui/settings/tabAudio.h"

#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/base/AudioDeviceNotifier.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QFile>
#include <QStyleFactory>
#include <VoiceEng.h>

namespace {
constexpr int kVolumePollMs = 100;
constexpr int kMicSampleMs = 100;
constexpr int kDeviceRefreshMs = 1000;
// The prompt in clickedMicPlay and the counter's 5 state the same length in their own way, so they
// have to change together with this value.
constexpr int kRecordMs = 5000;
constexpr int kReplayMs = 5000;
constexpr int kRingMs = 1200;
// A sample must exceed this to count as input: 2 is still silence, 3 is sound.
constexpr int kSilentLevel = 2;
// The brand information's address of the voice-settings help page.
constexpr int kVoiceHelpUrlId = 18;

// The test goes from idle to record to replay and back to idle; a silent recording goes straight
// back to idle.
enum MicTest { MicTestIdle = 0, MicTestRecord = 1, MicTestReplay = 2 };

// The translated mark, filled in by the constructor; until then pulledOutSuffix returns the
// English text.
QString g_pulledOut;

tabAudio::Services& services()
{
    // Shared by all tabs and built from the defaults on first use. An entry may be an empty
    // function, so callers test it before the call.
    static tabAudio::Services s = tabAudio::defaultServices();
    return s;
}

AudioMgr* audioModule()
{
    return services().audio ? services().audio() : nullptr;
}

CVoiceEng* voiceEngine()
{
    return services().engine ? services().engine() : nullptr;
}

void stopFilePlayback()
{
    if (CVoiceEng* engine = voiceEngine())
        engine->stopFile();
}

void setMicTest(int state)
{
    if (AudioMgr* audio = audioModule())
        audio->setMicTestState(state);
}

// Selects `name` in `box`: an empty name is the default entry, a missing one is shown on
// top with the unplugged mark (the selection stays).
void showDevice(QComboBox* box, const QString& name, bool keepDefault)
{
    if (name.isEmpty()) {
        if (keepDefault)
            box->setCurrentIndex(0);
        return;
    }
    const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box->setCurrentIndex(index);
        return;
    }
    // Inserting at 0 moves the selected entry down with its index. With "Default, A" and a missing
    // "C", the box becomes "C(pulled out), Default, A" and Default stays selected, now at index 1.
    // In an empty box the inserted entry becomes the selected one.
    box->insertItem(0, name + tabAudio::pulledOutSuffix(), QVariant());
}

void fillDevices(QComboBox* box, const QStringList& names)
{
    // Without devices the box stays empty, with no default entry either.
    if (!names.isEmpty())
        box->addItem(defaultAudioDevName(), QVariant());
    box->addItems(names);
}
} // namespace

tabAudio::Services tabAudio::defaultServices()
{
    Services s;
    s.audio = [] { return moduleAs<AudioMgr>(MODULE_AUDIO); };
    s.engine = [] { return GetVoiceEng(); };
    s.isMuted = [](const QString& device) { return getAudioDevMute(device); };
    s.setMuted = [](bool mute, const QString& device) { setAudioDevMute(mute, device); };
    s.volume = [](const QString& device) {
        // Starts at 0 so that a read which sets nothing reports silence rather than an undefined
        // number.
        int level = 0;
        getAudioDevVolume(&level, device);
        return level;
    };
    s.setVolume = [](int level, const QString& device) { setAudioDevVolume(level, device); };
    s.showGuideLink = [] { return OemInfo::instance().isOEM(0); };
    s.openVoiceHelp = [] { openUrlInBrowser(OemInfo::instance().getUrl(kVoiceHelpUrlId)); };
    s.deviceNotifier = [](QObject* parent) { return new AudioDeviceNotifier(parent); };
    return s;
}

void tabAudio::setServices(const Services& s)
{
    services() = s;
}

QString tabAudio::pulledOutSuffix()
{
    return g_pulledOut.isEmpty() ? QStringLiteral("(pulled out)") : g_pulledOut;
}

void tabAudio::cleanDevName(QString& name)
{
    if (realAudioDevName(name).isEmpty()) {
        name.clear();
        return;
    }
    const QString suffix = pulledOutSuffix();
    // Cuts at the first occurrence, so a repeated mark goes too: "Mic(pulled out)(pulled out)"
    // becomes "Mic".
    if (name.endsWith(suffix, Qt::CaseSensitive))
        name.truncate(name.indexOf(suffix));
}

// The order matters: load asks the notifier whether polling is needed and uses the translated mark
// to clean and show device names, so both are set before it. connectUi comes last so that filling
// the page triggers no slots.
tabAudio::tabAudio(systemSettingDlg* host) : tabBase(host)
{
    if (services().deviceNotifier)
        m_devices = services().deviceNotifier(this);
    if (m_devices)
        connect(m_devices, &AudioDeviceNotifier::changed, this, &tabAudio::devicesChanged);
    connect(&m_volumeTimer, &QTimer::timeout, this, &tabAudio::updateDevVol);
    connect(&m_micTestTimer, &QTimer::timeout, this, &tabAudio::ckMicState);
    g_pulledOut = tr("(pulled out)");
    load();
    connectUi();
}

tabAudio::~tabAudio()
{
    // The test state lives in the audio module and the playback in the engine, so both would
    // outlast the tab if they were not stopped here.
    m_volumeTimer.stop();
    stopTests();
}

void tabAudio::stopTests()
{
    stopFilePlayback();
    setMicTest(MicTestIdle);
}

void tabAudio::readAudioCfg(UserAudioCfg& cfg)
{
    // Without an audio module, cfg keeps the values the caller passed in.
    if (AudioMgr* audio = audioModule())
        audio->getUserAudioCfg(cfg);
    cleanDevName(cfg.micName);
    cleanDevName(cfg.spkName);
}

void tabAudio::applyAudioCfg(const UserAudioCfg& cfg)
{
    UserAudioCfg clean = cfg;
    cleanDevName(clean.micName);
    cleanDevName(clean.spkName);
    if (AudioMgr* audio = audioModule())
        audio->setUserAudioCfg(clean);
}

void tabAudio::load()
{
    m_inputSeen = false;
    m_elapsedMs = 0;
    readAudioCfg(m_loaded);
    initUi();
    showAudioCfg();
    if (!devicesTold())
        m_volumeTimer.start(kVolumePollMs);
    ui()->l_micTip->hide();
    // The "0" in the link is just a token: QLabel reports the click through linkActivated, and
    // slot_SSElClick ignores the text it receives.
    const QString link = services().showGuideLink && services().showGuideLink()
                             ? tr("<a href=\"0\">operation guide</a>")
                             : QString();
    ui()->l_ssEDetial->setText(
        tr("(only when the other hear echo for a long time, you need to activate it. It is "
           "advised that you try to disable the system sound effect first.%1)")
            .arg(link));
}

void tabAudio::initUi()
{
    ui()->label_mic->setPixmap(QPixmap(QStringLiteral(":/Res/mic.png")));
    ui()->label_vol->setPixmap(QPixmap(QStringLiteral(":/Res/laba.png")));
    for (QComboBox* box : {ui()->audio_in_comboBox, ui()->audio_out_comboBox}) {
        QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style) {
            // setStyle takes no ownership; parenting the style to its box frees the two together.
            style->setParent(box);
            box->setStyle(style);
        }
    }
    ui()->horizontalSlider->setRange(0, 255);
    ui()->horizontalSlider->setTickInterval(25);
    ui()->horizontalSlider->setSingleStep(25);
    ui()->horizontalSlider->setTickPosition(QSlider::TicksBelow);
    // QProgressBar ignores values outside its range, so a level above 9 would leave the bar where
    // it was.
    ui()->progressBar->setRange(0, 9);
    // The echo explanation runs to two lines or more, whatever the font and language make
    // of it: its box grows to hold them, taking the room from the test box below.
    QFont small = ui()->l_ssEDetial->font();
    small.setPointSizeF(7.5);
    ui()->l_ssEDetial->setFont(small);
    ui()->groupBox_3->setMaximumHeight(QWIDGETSIZE_MAX);

    QStringList mics;
    QStringList speakers;
    if (AudioMgr* audio = audioModule())
        audio->getAudioDevices(mics, speakers);
    // Remembered so that slot_deviveLstReset can tell whether the device lists have changed since
    // the boxes were filled.
    m_inputs = mics;
    m_outputs = speakers;
    fillDevices(ui()->audio_in_comboBox, mics);
    fillDevices(ui()->audio_out_comboBox, speakers);
    updateDevVol();
}

void tabAudio::showAudioCfg()
{
    showDevice(ui()->audio_in_comboBox, m_loaded.micName, true);
    showDevice(ui()->audio_out_comboBox, m_loaded.spkName, true);
    ui()->micAgc->setChecked(m_loaded.micAgc);
    // Boost counts only together with gain: a stored boost with gain off is shown unchecked and
    // disabled.
    ui()->micBoost->setChecked(m_loaded.micAgc && m_loaded.micBoost);
    ui()->micBoost->setEnabled(m_loaded.micAgc);
    ui()->cb_sysSoundEffect->setChecked(m_loaded.extroverted);
}

void tabAudio::connectUi()
{
    connect(ui()->audio_in_comboBox, &QComboBox::currentIndexChanged, this, &tabAudio::updateInState);
    connect(ui()->audio_out_comboBox, &QComboBox::currentIndexChanged, this, &tabAudio::updateOutState);
    connect(ui()->micAgc, &QCheckBox::toggled, this, &tabAudio::audioCfgByUI);
    connect(ui()->micBoost, &QCheckBox::toggled, this, &tabAudio::audioCfgByUI);
    connect(ui()->cb_sysSoundEffect, &QCheckBox::toggled, this, &tabAudio::audioCfgByUI);
    connect(ui()->playTest, &QToolButton::clicked, this, &tabAudio::clickedPlaySlot);
    connect(ui()->playMic, &QToolButton::clicked, this, &tabAudio::clickedMicPlay);
    connect(ui()->horizontalSlider, &QSlider::valueChanged, this, &tabAudio::speakerValueSetSlot);
    connect(ui()->l_ssEDetial, &QLabel::linkActivated, this, &tabAudio::slot_SSElClick);
    connect(&m_deviceTimer, &QTimer::timeout, this, &tabAudio::slot_deviveLstReset);
    if (!devicesTold())
        startOnSeconds(m_deviceTimer, kDeviceRefreshMs);
}

bool tabAudio::devicesTold() const
{
    return m_devices && m_devices->active();
}

// The sound server tells every change of volume, mute and devices: the tab reads them
// then instead of asking ten times a second. Should the notices end, polling resumes.
void tabAudio::devicesChanged()
{
    if (!devicesTold()) {
        // Starting a running timer again would restart its interval, so frequent notices could
        // keep postponing the poll.
        if (!m_volumeTimer.isActive())
            m_volumeTimer.start(kVolumePollMs);
        if (!m_deviceTimer.isActive())
            startOnSeconds(m_deviceTimer, kDeviceRefreshMs);
        return;
    }
    // The lists go first, because the volume is read for the speaker selected in the rebuilt box.
    slot_deviveLstReset();
    updateDevVol();
}

void tabAudio::updateInState(int)
{
    // What was heard belongs to the previous microphone. With both values reset, showInTips falls
    // through to its plain hint.
    m_inputSeen = false;
    m_elapsedMs = 0;
    audioCfgByUI();
    showInTips();
}

void tabAudio::updateOutState(int)
{
    audioCfgByUI();
    // The slider still shows the previous speaker's level, so the new one's is read.
    updateDevVol();
}

void tabAudio::audioCfgByUI()
{
    UserAudioCfg cfg;
    // Entry 0 is the default or a marked missing device, and either leaves the name empty. When a
    // marked entry has pushed the default down to index 1, its text is taken here and
    // applyAudioCfg clears it again.
    if (ui()->audio_in_comboBox->currentIndex() > 0)
        cfg.micName = ui()->audio_in_comboBox->currentText();
    if (ui()->audio_out_comboBox->currentIndex() > 0)
        cfg.spkName = ui()->audio_out_comboBox->currentText();
    const bool agc = ui()->micAgc->isChecked();
    const bool boost = agc && ui()->micBoost->isChecked();
    ui()->micBoost->setEnabled(agc);
    {
        // Reflecting the effective boost must not apply the configuration a second time.
        const QSignalBlocker block(ui()->micBoost);
        ui()->micBoost->setChecked(boost);
    }
    cfg.micBoost = boost;
    cfg.extroverted = ui()->cb_sysSoundEffect->isChecked();
    cfg.micAgc = agc;
    applyAudioCfg(cfg);
}

void tabAudio::clickedMicPlay()
{
    // Stays disabled until showTipsMic finds silence or showMicRecordPlay ends the replay, so two
    // tests cannot overlap. Both paths leave m_inputSeen false, which is why it is not reset here.
    ui()->playMic->setEnabled(false);
    ui()->l_micDes->setText(tr("Please speak to the microphone, and record for 5 seconds"));
    QTimer::singleShot(kRecordMs, this, &tabAudio::showTipsMic);
    m_micTestTimer.start(kMicSampleMs);
    m_counter.init(ui()->l_micTip, 5);
    m_counter.setPrefix(tr("Recording..."));
    m_counter.start();
    setMicTest(MicTestRecord);
}

void tabAudio::ckMicState()
{
    AudioMgr* audio = audioModule();
    const int level = audio ? audio->getInputEnergy() : 0;
    ui()->progressBar->setValue(level);
    m_elapsedMs += kVolumePollMs;
    // One loud sample is enough, and the flag then holds for the rest of the recording, even if
    // later samples are silent.
    if (level > kSilentLevel)
        m_inputSeen = true;
}

void tabAudio::showTipsMic()
{
    // Sampling ends before the result is judged; a later tick would overwrite the bar that is set
    // to 0 below.
    m_micTestTimer.stop();
    m_counter.stop();
    if (m_inputSeen) {
        QTimer::singleShot(kReplayMs, this, &tabAudio::showMicRecordPlay);
        m_counter.init(ui()->l_micTip, 5);
        m_counter.setPrefix(tr("Playing..."));
        m_counter.start();
        setMicTest(MicTestReplay);
        ui()->l_micDes->setText(tr("Sound input device is normal"));
        ui()->progressBar->setValue(0);
        return;
    }
    ui()->playMic->setEnabled(true);
    ui()->l_micDes->setText(
        tr("There is no sound, possible problems:\n1.Wrong input device 2. No microphone"));
    setMicTest(MicTestIdle);
}

void tabAudio::showMicRecordPlay()
{
    m_inputSeen = false;
    m_counter.stop();
    setMicTest(MicTestIdle);
    ui()->playMic->setEnabled(true);
    ui()->l_micDes->setText(tr("Please click on \"mic play\", test the record and playback."));
}

void tabAudio::showInTips()
{
    if (m_inputSeen)
        ui()->l_micDes->setText(tr("Sound input device is normal"));
    else if (m_elapsedMs >= kRecordMs)
        ui()->l_micDes->setText(
            tr("If no input sound, possible problems:\n1.Wrong input device 2. No microphone"));
    else
        ui()->l_micDes->setText(tr("Tip: Please close to the microphone and speak loudly, then listen it"));
}

QString tabAudio::ringFile()
{
    // Beside the program, whatever folder it was started from.
    return getExeDir() + QStringLiteral("res/ring.wav");
}

void tabAudio::clickedPlaySlot()
{
    if (CVoiceEng* engine = voiceEngine())
        engine->playFile(QFile::encodeName(ringFile()).constData(), 1);
    QTimer::singleShot(kRingMs, this, &tabAudio::showTips);
    ui()->playTest->setEnabled(false);
    ui()->l_voiceDes->hide();
}

void tabAudio::showTips()
{
    // Ends the ring after kRingMs, whatever the file's length, before the button allows another.
    stopFilePlayback();
    ui()->l_voiceDes->setText(
        tr("If no sound, possible problems:\n1. The speaker or headset does not be inserted "
           "\n2. Choose the wrong voice output device\n3. The speaker did not open or volume "
           "too small"));
    ui()->l_voiceDes->show();
    ui()->playTest->setEnabled(true);
}

QString tabAudio::selectedSpeaker() const
{
    return realAudioDevName(ui()->audio_out_comboBox->currentText());
}

void tabAudio::updateDevVol()
{
    const QString device = selectedSpeaker();
    if (services().isMuted && services().isMuted(device)) {
        // Once connected, a changed slider value comes back through speakerValueSetSlot, which
        // ignores 0 on a muted device. Showing a mute therefore does not overwrite the stored
        // volume.
        ui()->horizontalSlider->setValue(0);
        return;
    }
    // The system mixer carries the device volume here; the engine plays at full scale.
    const int level = services().volume ? services().volume(device) : 0;
    ui()->horizontalSlider->setValue(level);
}

// Runs for the user's moves and for updateDevVol's alike. Moving a muted device's slider from 0 to
// 50 first unmutes it and then sets 50. A level read from the device is written back once with the
// same value; the slider emits nothing while its value stays equal, so this does not loop.
void tabAudio::speakerValueSetSlot(int value)
{
    const QString device = selectedSpeaker();
    const bool muted = services().isMuted && services().isMuted(device);
    if (muted && value != 0 && services().setMuted)
        services().setMuted(false, device);
    if (muted && value == 0)
        return;
    if (CVoiceEng* engine = voiceEngine())
        engine->setPlayVolume(255);
    if (services().setVolume)
        services().setVolume(value, device);
}

void tabAudio::slot_deviveLstReset()
{
    QStringList mics;
    QStringList speakers;
    if (AudioMgr* audio = audioModule())
        audio->getAudioDevices(mics, speakers);

    // The references let one loop serve both boxes; assigning to shown updates m_inputs or
    // m_outputs itself.
    struct Side {
        QComboBox* box;
        const QStringList& fresh;
        QStringList& shown;
    };
    for (Side side : {Side{ui()->audio_in_comboBox, mics, m_inputs},
                      Side{ui()->audio_out_comboBox, speakers, m_outputs}}) {
        // An unchanged list is left alone, so a poll does not disturb a box the user has open.
        if (side.fresh == side.shown)
            continue;
        QString selected = side.box->currentText();
        // Without the mark a returning device can be matched. If the only microphone "USB" is
        // unplugged, the box holds just "USB(pulled out)"; when it is back, the name is cleaned to
        // "USB" and found at index 1, below the default.
        cleanDevName(selected);
        {
            // Rebuilding the list is not a choice of the user's.
            const QSignalBlocker block(side.box);
            // With signals on, clearing and refilling would run updateInState or updateOutState
            // and could store the default over the user's device.
            side.box->clear();
            fillDevices(side.box, side.fresh);
            if (selected.isEmpty())
                side.box->setCurrentIndex(0);
            else
                showDevice(side.box, selected, false);
        }
        side.shown = side.fresh;
    }
}

void tabAudio::slot_SSElClick(const QString&)
{
    if (services().openVoiceHelp)
        services().openVoiceHelp();
}

int tabAudio::apply()
{
    // The module already holds the choices, so they become the new state for cancel to restore.
    // This matters when the folder tab refuses and the dialog stays open: a later Cancel goes back
    // to this OK, not to the opening.
    readAudioCfg(m_loaded);
    stopTests();
    return 0;
}

void tabAudio::cancel()
{
    // The names were cleaned when m_loaded was read, so it can be passed on directly. The slider's
    // volume went straight to the device and is not part of this step.
    if (AudioMgr* audio = audioModule())
        audio->setUserAudioCfg(m_loaded);
    stopTests();
}
