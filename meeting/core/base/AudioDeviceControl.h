// The audio device control used by the voice and audio-settings modules. Device names are
// the ones shown to the user; the "default device" entry selects the system default.
#pragma once

#include <QString>
#include <cstdint>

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
