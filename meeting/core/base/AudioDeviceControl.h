// The system-state restorer and the audio device control used by the voice and
// audio-settings modules. Device names are the ones shown to the user; the
// "default device" entry selects the system default.
#pragma once

#include <QMutex>
#include <QString>
#include <cstdint>
#include <functional>

class SysStateRestorer {
  public:
    static SysStateRestorer* instance();
    void setDesktopCleared(bool cleared);
    // Puts the desktop picture back when it was cleared; the flag stays as it is.
    void restore();
    // Set by whoever clears the desktop picture: how to load the saved one again.
    void setDesktopPictureReloader(std::function<bool()> reload);

  private:
    void restoreDesktopPicture();
    bool m_desktopCleared = false;
    std::function<bool()> m_reload;
    QMutex m_mutex;
};

// Result codes of the device look-ups, as the audio log lines print them.
constexpr uint32_t kAudclntEDeviceInvalidated = 0x88890004u;
constexpr uint32_t kEFail = 0x80004005u;

bool setMicBoostLevel(const QString& device, uint16_t level);
bool getMicBoostLevel(const QString& device, uint16_t* minimum, uint16_t* maximum, uint16_t* step,
                      uint16_t* level);
void setAudioDevMute(bool mute, const QString& device);
bool getAudioDevMute(const QString& device);
void getAudioDevVolume(int* level, const QString& device);
void setAudioDevVolume(int level, const QString& device);
const QString& defaultAudioDevName();
QString realAudioDevName(const QString& name);
