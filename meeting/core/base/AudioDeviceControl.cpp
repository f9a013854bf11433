/*
 * Turns the device names shown to the user into keys for platform::AudioDevices, and its results
 * into plain values. The functions that reach a device go through deviceKey(), where
 * realAudioDevName() maps the default entry to an empty key. Only the name texts are kept between
 * calls, so levels and mute states are asked for afresh. A failure shows as false, 0, an unchanged
 * output or nothing, depending on the function.
 */
#include "meeting/core/base/AudioDeviceControl.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/AudioDevices.h"

#include <QCoreApplication>

using platform::AudioDevices;
using platform::AudioResult;

namespace {

uint32_t hresultOf(AudioResult result)
{
    return result == AudioResult::NoDevice || result == AudioResult::NoServer ? kAudclntEDeviceInvalidated
                                                                              : kEFail;
}

std::string deviceKey(const QString& device)
{
    return realAudioDevName(device).toStdString();
}

} // namespace

bool setMicBoostLevel(const QString& device, uint16_t level)
{
    return AudioDevices::setMicBoost(deviceKey(device), static_cast<float>(level)) == AudioResult::Ok;
}

// The outputs are written only on success, and a null pointer skips that value. The casts drop
// fractions: 12.5 becomes 12.
bool getMicBoostLevel(const QString& device, uint16_t* minimum, uint16_t* maximum, uint16_t* step,
                      uint16_t* level)
{
    platform::AudioBoostRange range;
    const AudioResult rc = AudioDevices::micBoost(deviceKey(device), range);
    if (rc == AudioResult::NoDevice || rc == AudioResult::NoServer) {
        zlog::Audio.detail("GetDeviceByName failed! (0x%x)", hresultOf(rc));
        return false;
    }
    if (rc == AudioResult::NoControl) {
        zlog::Audio.detail("GetMicrophoneBoostVolumeLevel failed! (0x%x)", kEFail);
        return false;
    }
    if (rc != AudioResult::Ok) {
        zlog::Audio.detail("GetLevelRange failed! (0x%x)", kEFail);
        return false;
    }
    if (minimum)
        *minimum = static_cast<uint16_t>(range.minDb);
    if (maximum)
        *maximum = static_cast<uint16_t>(range.maxDb);
    if (step)
        *step = static_cast<uint16_t>(range.stepDb);
    if (level)
        *level = static_cast<uint16_t>(range.levelDb);
    return true;
}

void setAudioDevMute(bool mute, const QString& device)
{
    AudioDevices::setPlaybackMute(deviceKey(device), mute);
}

// False means either unmuted or unreadable; the two cannot be told apart here.
bool getAudioDevMute(const QString& device)
{
    bool mute = false;
    return AudioDevices::playbackMute(deviceKey(device), mute) == AudioResult::Ok && mute;
}

// Without a device or server *level keeps the caller's value, so it must be set beforehand; other
// failures give 0. A scalar of 0.5 gives 127, as 127.5 is truncated.
void getAudioDevVolume(int* level, const QString& device)
{
    if (!level)
        return;
    float scalar = 0;
    const AudioResult rc = AudioDevices::playbackVolume(deviceKey(device), scalar);
    if (rc == AudioResult::NoDevice || rc == AudioResult::NoServer)
        return;
    *level = rc == AudioResult::Ok ? static_cast<int>(scalar * 255.0f) : 0;
}

void setAudioDevVolume(int level, const QString& device)
{
    AudioDevices::setPlaybackVolume(deviceKey(device), static_cast<float>(level) / 255.0f);
}

// Translated at the first call and then fixed, so a translator installed later does not change it.
const QString& defaultAudioDevName()
{
    static const QString name = QCoreApplication::translate("AudioDevice", "System default device");
    return name;
}

QString realAudioDevName(const QString& name)
{
    // Earlier versions showed the entry, and could store it, as "Windows default device"
    // (in Chinese, the text the entry still has).
    static const QString earlier[] = {QStringLiteral("Windows default device"),
                                      QString::fromUtf8("\u7cfb\u7edf\u9ed8\u8ba4\u8bbe\u5907")};
    if (name == defaultAudioDevName() || name == earlier[0] || name == earlier[1])
        return QString();
    return name;
}
