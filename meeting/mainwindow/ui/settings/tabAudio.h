// The audio tab: microphone and loudspeaker choice, gain, boost and echo switches, the
// loudspeaker volume, and the two device tests. Every change reaches the audio module at
// once; Cancel puts back the configuration loaded with the tab.
#pragma once

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/mainwindow/ui/settings/tabBase.h"
#include "meeting/mainwindow/ui/settings/timerCounter.h"

#include <QStringList>
#include <QTimer>
#include <functional>

class AudioDeviceNotifier;
class CVoiceEng;

class tabAudio : public tabBase {
    Q_OBJECT

  public:
    // What the tab reaches outside the dialog; the defaults are the audio module, the voice
    // engine and the system's device control.
    struct Services {
        std::function<AudioMgr*()> audio;
        std::function<CVoiceEng*()> engine;
        std::function<bool(const QString& device)> isMuted;
        std::function<void(bool mute, const QString& device)> setMuted;
        std::function<int(const QString& device)> volume;
        std::function<void(int level, const QString& device)> setVolume;
        std::function<bool()> showGuideLink;
        std::function<void()> openVoiceHelp;
        // Tells device changes (volume, mute, devices); without one, or while it tells
        // nothing, the tab polls.
        std::function<AudioDeviceNotifier*(QObject* parent)> deviceNotifier;
    };
    static Services defaultServices();
    static void setServices(const Services& services);

    explicit tabAudio(systemSettingDlg* host);
    ~tabAudio() override;

    int apply() override;
    void cancel() override;
    void load() override;
    void connectUi() override;

    // Clears the default-device name, cuts the "(pulled out)" mark.
    static void cleanDevName(QString& name);
    static QString pulledOutSuffix();
    // The speaker test's ring, shipped beside the program.
    static QString ringFile();
    // Whether the volume and the device lists are polled (no change notices).
    bool isPollingDevices() const { return m_volumeTimer.isActive() || m_deviceTimer.isActive(); }

  protected slots:
    void updateInState(int index);
    void updateOutState(int index);
    void audioCfgByUI();
    void clickedPlaySlot();
    void clickedMicPlay();
    void speakerValueSetSlot(int value);
    void showTips();
    void showTipsMic();
    void showMicRecordPlay();
    void showInTips();
    void updateDevVol();
    void ckMicState();
    void slot_deviveLstReset();
    void slot_SSElClick(const QString& link);

  private:
    void initUi();
    void showAudioCfg();
    void readAudioCfg(UserAudioCfg& cfg);
    void applyAudioCfg(const UserAudioCfg& cfg);
    void stopTests();
    QString selectedSpeaker() const;
    bool devicesTold() const;
    void devicesChanged();

    QTimer m_volumeTimer;
    QTimer m_micTestTimer;
    QTimer m_deviceTimer;
    AudioDeviceNotifier* m_devices = nullptr;
    bool m_inputSeen = false;
    int m_elapsedMs = 0;
    UserAudioCfg m_loaded;
    QStringList m_inputs;
    QStringList m_outputs;
    timerCounter m_counter;
};
