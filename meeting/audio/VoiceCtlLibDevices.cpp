// The audio module's devices and own configuration: preferred devices at first use,
// the engine's devices with the cap on the microphone boost, gain and echo mode that
// follow from the configuration, the device watch, and settings imposed by others.
#include "meeting/audio/VoiceCtlLib.h"

#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/base/AudioDeviceNotifier.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QRegularExpression>

#include <algorithm>

void VoiceCtlLib::getAudioDevices(QStringList& mics, QStringList& spks)
{
    m_engine->getCaptureDevices(mics);
    m_engine->getPlaybackDevices(spks);
}

// An unset gain-control entry reads as "1", so automatic gain starts switched on, while microphone
// boost and the echo choice default to 0 and start switched off.
UserAudioCfg VoiceCtlLib::loadUserAudioCfg()
{
    CAppDataSaveFile* settings = getAppDataSaveFile();
    UserAudioCfg cfg;
    // A name stored for the default entry, in any of its texts, selects the default.
    cfg.micName = realAudioDevName(settings->getString(AppData::lastMicChoose));
    cfg.spkName = realAudioDevName(settings->getString(AppData::lastVolChoose));
    cfg.micBoost = settings->getInt(AppData::micBoostLevel, 0) != 0;
    cfg.extroverted = settings->getInt(AppData::supperEC, 0) != 0;
    const QString agc = settings->getString(AppData::micagc);
    cfg.micAgc = settingNumber(agc.isEmpty() ? QStringLiteral("1") : agc) != 0;
    return cfg;
}

void VoiceCtlLib::saveUserAudioCfg(const UserAudioCfg& cfg)
{
    CAppDataSaveFile* settings = getAppDataSaveFile();
    settings->setString(AppData::lastMicChoose, cfg.micName);
    settings->setString(AppData::lastVolChoose, cfg.spkName);
    settings->setInt(AppData::micagc, cfg.micAgc ? 1 : 0);
    settings->setInt(AppData::micBoostLevel, cfg.micBoost ? 1 : 0);
    settings->setInt(AppData::supperEC, cfg.extroverted ? 1 : 0);
}

// Compares the wanted configuration with m_cfg and passes the differences to the engine. m_cfg and
// the stored settings are therefore written last: updating them earlier would make every
// comparison below come out equal.
void VoiceCtlLib::setUserAudioCfg(const UserAudioCfg& wanted)
{
    UserAudioCfg cfg = wanted;
    const UserAudioCfg current = m_cfg;
    m_engine->setLogLevel(settingNumber(getAppDataSaveFile()->getString(AppData::logAudioEng)));
    const bool first = ++m_cfgCalls == 1;
    // Taken from the names as wanted, before choosePreferredDevices can replace them. On the first
    // call the `first` flag forces the device reset anyway, so a replacement made there still
    // reaches the engine.
    const bool devChanged = cfg.micName != current.micName || cfg.spkName != current.spkName;
    if (first || cfg.micBoost != current.micBoost || cfg.extroverted != current.extroverted) {
        CMemberMgr* members = this->members();
        const short self = myTermId();
        const QString nickname = members ? members->getNickname(self) : QString();
        zlog::Audio.key("User(%d,%s) audio cfg: micBoost:%d, Extroverted:%d", self,
                        nickname.toUtf8().constData(), cfg.micBoost, cfg.extroverted);
    }
    if (first)
        choosePreferredDevices(cfg);
    if (first || devChanged)
        resetEngDevice(cfg.micName, cfg.spkName);
    if (cfg.micBoost != current.micBoost) {
        AgcConfig agc;
        agc.targetLevel = 3;
        agc.compressionGain = 9;
        agc.limiterEnable = true;
        // Boost fixes the compression gain at 20 and ignores the stored text. Without boost, a
        // text such as "5;12;0" gives target 5, gain 12 and limiter off; an empty text or one with
        // fewer than three parts leaves 3, 9 and on.
        if (cfg.micBoost) {
            agc.compressionGain = 20;
        } else {
            const QString text = getAppDataSaveFile()->getString(AppData::locAgcCfg);
            const QStringList parts = text.split(';');
            if (!text.isEmpty() && parts.size() >= 3) {
                agc.targetLevel = static_cast<short>(settingNumber(parts[0]));
                agc.compressionGain = static_cast<short>(settingNumber(parts[1]));
                agc.limiterEnable = settingNumber(parts[2]) != 0;
            }
        }
        m_engine->setAgcConfig(&agc);
    }
    // Runs on every call, not only on a change. A preferred microphone switches automatic gain off
    // even when the configuration asks for it, but cfg.micAgc itself is stored unchanged.
    if (isPreferredDevice(cfg.micName) || !cfg.micAgc)
        m_engine->setAgcMode(false, 0);
    else
        m_engine->setAgcMode(true, 0);
    if (cfg.extroverted != current.extroverted) {
        const int mode = cfg.extroverted ? 5 : 3;
        zlog::Audio.detail("cfg ecmode: %d", mode);
        m_engine->setEcMode(true, mode);
    }
    m_cfg = cfg;
    saveUserAudioCfg(cfg);
}

// Replaces the configured pair only when neither of its devices is present. The preferred names
// are tried in list order, and one counts only if it matches both a microphone and a speaker, so
// the two always change together.
void VoiceCtlLib::choosePreferredDevices(UserAudioCfg& cfg)
{
    QStringList mics;
    QStringList spks;
    getAudioDevices(mics, spks);
    // One device still present is enough to keep the user's choice. The missing one then gets
    // index -1 in resetEngDevice.
    if (mics.contains(cfg.micName) || spks.contains(cfg.spkName))
        return;
    for (const QString& preferred : m_preferredNames) {
        // The name is taken as a pattern, as it always was: its special characters count.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern("(.*)" + preferred + "(.*)"),
                                         QRegularExpression::CaseInsensitiveOption);
        // A preferred name whose characters do not form a valid pattern is passed over, and the
        // later names still get their turn.
        if (!pattern.isValid())
            continue;
        QString mic;
        QString spk;
        for (const QString& name : mics)
            if (pattern.match(name).hasMatch()) {
                mic = name;
                break;
            }
        for (const QString& name : spks)
            if (pattern.match(name).hasMatch()) {
                spk = name;
                break;
            }
        if (mic.isEmpty() || spk.isEmpty())
            continue;
        zlog::Audio.info("change defualt audio dev, mic:'%s'->'%s', spk:'%s'->'%s'",
                         cfg.micName.toUtf8().constData(), mic.toUtf8().constData(),
                         cfg.spkName.toUtf8().constData(), spk.toUtf8().constData());
        cfg.micName = mic;
        cfg.spkName = spk;
        return;
    }
}

// Looks for the preferred name as plain text inside the device name, whereas
// choosePreferredDevices reads the same names as patterns. An empty list makes this false for each
// device.
bool VoiceCtlLib::isPreferredDevice(const QString& name) const
{
    for (const QString& preferred : m_preferredNames)
        if (name.contains(preferred, Qt::CaseInsensitive))
            return true;
    return false;
}

// Translates names into positions in the engine's current lists, lowers the microphone boost where
// needed and restarts the engine. Positions hold only for the lists just read, which is why
// callers pass names and the lookup is repeated on each reset.
void VoiceCtlLib::resetEngDevice(const QString& micName, const QString& spkName)
{
    QStringList mics;
    QStringList spks;
    getAudioDevices(mics, spks);
    // An empty name gives -1, and so does a name that is no longer listed, because indexOf returns
    // -1 on no match. With the list "A", "B", the name "B" gives 1.
    const int micIndex = micName.isEmpty() ? -1 : static_cast<int>(mics.indexOf(micName));
    const int spkIndex = spkName.isEmpty() ? -1 : static_cast<int>(spks.indexOf(spkName));
    m_engine->setDevices(micIndex, spkIndex);

    const QString device = micIndex >= 0 ? mics[micIndex] : QString();
    short minimum = 0, maximum = 0, step = 0, level = 0;
    if (m_peers.getMicBoostLevel && m_peers.getMicBoostLevel(device, &minimum, &maximum, &step, &level)) {
        zlog::Audio.detail("audio level: rang:%d~%d, step:%d", minimum, maximum, step);
        // Caps the boost at one step above its minimum. With a range of 0 to 30, step 10 and level
        // 30 the target is 10, so the level is lowered; a level of 10 or less is left alone, as
        // the cap never raises it.
        const int target = minimum + step;
        if (target < level && m_peers.setMicBoostLevel && m_peers.setMicBoostLevel(device, target))
            zlog::Audio.detail("Change audio level: %d->%d (rang:%d~%d, step:%d)", level, target, minimum,
                               maximum, step);
    }
    m_engine->stop();
    m_engine->start();
    zlog::Audio.detail("resetEngDevice, mic:%d(%s), spk:%d(%s)", micIndex, micName.toUtf8().constData(),
                       spkIndex, spkName.toUtf8().constData());
}

// Asking the sound server for its devices every 2 s wakes the program for nothing while
// they stay the same; where the server tells its changes, the check runs on them.
void VoiceCtlLib::watchDevices(bool on)
{
    // Set before anything else because the notifier stays connected after the watch is switched
    // off. devicesChanged reads this flag to drop notices that arrive then.
    m_watchingDevices = on;
    if (!on) {
        m_deviceCheckTimer.stop();
        return;
    }
    // The notifier is created and connected once and kept in m_devices. Connecting again at each
    // start of the watch would run the check several times for one change.
    if (!m_devices && m_peers.deviceNotifier) {
        m_devices = m_peers.deviceNotifier(this);
        if (m_devices)
            connect(m_devices, &AudioDeviceNotifier::changed, this, &VoiceCtlLib::devicesChanged);
    }
    if (m_devices && m_devices->active())
        m_deviceCheckTimer.stop();
    else
        m_deviceCheckTimer.start();
}

void VoiceCtlLib::devicesChanged()
{
    if (!m_watchingDevices)
        return;
    // Also reached when the notifier reports its own end, so the timer takes over for the rest of
    // the watch. A timer already running is not restarted, which would put off its next check.
    if (!m_devices || !m_devices->active()) {
        // The notices ended: back to asking.
        if (!m_deviceCheckTimer.isActive())
            m_deviceCheckTimer.start();
        return;
    }
    OnTimeCheckDeviceState();
}

void VoiceCtlLib::OnTimeCheckDeviceState()
{
    QStringList mics;
    QStringList spks;
    getAudioDevices(mics, spks);
    // The lists compare by content and order. They start empty, so the first check that finds any
    // device counts as a change, resets the engine and emits the signal.
    if (mics != m_micNames || spks != m_spkNames) {
        zlog::Audio.detail("oldmicList:%s, oldspkList:%s", m_micNames.join(';').toUtf8().constData(),
                           m_spkNames.join(';').toUtf8().constData());
        zlog::Audio.detail("curmicList:%s, curspkList:%s", mics.join(';').toUtf8().constData(),
                           spks.join(';').toUtf8().constData());
        // Uses the configured names, not the devices in use, so a chosen device that was unplugged
        // is picked up again once it is listed.
        resetEngDevice(m_cfg.micName, m_cfg.spkName);
        m_micNames = mics;
        m_spkNames = spks;
        emit s_audioDevChanged();
    }
    const int hasMic = m_engine->hasCaptureDevice() ? 1 : 0;
    const int hasSpk = m_engine->hasPlaybackDevice() ? 1 : 0;
    // Must come before m_micPresent is updated below. Both presence fields start at -1, which
    // equals neither 0 nor 1, so the first check always reports the microphone's state.
    if (hasMic != m_micPresent)
        setDeviceStatus(hasMic != 0);
    if (hasMic != m_micPresent || hasSpk != m_spkPresent) {
        m_micPresent = hasMic;
        m_spkPresent = hasSpk;
        if (m_engine->isStarted())
            m_engine->start();
    }
}

// Applies settings sent by someone else as if they were the user's own: setUserAudioCfg also saves
// them, so they outlast the meeting. Automatic gain is always switched on here, as the order has
// no field read for it.
void VoiceCtlLib::on_setAudioNotify(short termId, Conference::remoteAudio rAudio)
{
    emit s_setAudioNotify(termId);
    UserAudioCfg cfg;
    cfg.micName = QString::fromStdString(rAudio.inputDevice);
    cfg.spkName = QString::fromStdString(rAudio.outputDevice);
    cfg.micBoost = rAudio.bMicBoost;
    cfg.extroverted = rAudio.outputDType != 0;
    cfg.micAgc = true;
    setUserAudioCfg(cfg);
    m_engine->setEchoDelay(rAudio.echoDelay);
    // The order carries the terminal's volume control: 0..255.
    const int volume = std::clamp<int>(rAudio.volume, 0, 255);
    // Without the mute function the speaker counts as not muted, and the volume is set directly.
    const bool muted = m_peers.getAudioDevMute && m_peers.getAudioDevMute(cfg.spkName);
    if (muted && volume == 0)
        return; // a muted speaker told to be silent stays as it is
    if (muted && m_peers.setAudioDevMute)
        m_peers.setAudioDevMute(false, cfg.spkName);
    // The engine's own volume is set to a fixed 255 and the received figure goes to the device, so
    // loudness follows the device's control alone.
    m_engine->setPlayVolume(255);
    if (m_peers.setAudioDevVolume)
        m_peers.setAudioDevVolume(volume, cfg.spkName);
    zlog::Audio.info(
        "on_setAudioNotify: bMicBoost(%d),inputDevice(%s),outputDevice(%s),outputDType(%d),volume(%d).",
        rAudio.bMicBoost, rAudio.inputDevice.c_str(), rAudio.outputDevice.c_str(), cfg.extroverted ? 1 : 0,
        volume);
}
