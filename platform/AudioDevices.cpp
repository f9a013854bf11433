/*
 * Each operation opens a PulseSession; those on a device let findDevice turn the caller's text
 * into a DeviceState, then read that state or send a change under the server name found.
 * findDevice asks for the whole list of sinks or sources, and the list callbacks hand each entry
 * to takeDevice, which keeps the first match. The callbacks write through a data pointer to locals
 * of the waiting function, so those must live until the wait ends. Boost goes one step further, to
 * the mixer of the ALSA card recorded in the state.
 */
#include "platform/AudioDevices.h"
#include "platform/PulseSession.h"

#include "platform/MicBoostMixer.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct DeviceState {
    std::string name;
    bool found = false;
    bool mute = false;
    pa_cvolume volume{};
    uint32_t card = PA_INVALID_INDEX;
    // The ALSA card behind the device, -1 for devices of other kinds.
    int alsaCard = -1;
    // Stays empty when the device reports no active port.
    std::string activePort;
};

struct Lookup {
    std::string wanted;
    DeviceState state;
};

// Compares the wanted text with the server name and the description, and copies what is needed,
// since the library's info is valid only during the callback. Two devices may share a description;
// the first one listed is taken.
template <typename Info> void takeDevice(Lookup* lookup, const Info* info)
{
    if (!info || lookup->state.found)
        return;
    if (lookup->wanted == info->name || (info->description && lookup->wanted == info->description)) {
        lookup->state.found = true;
        lookup->state.name = info->name;
        lookup->state.mute = info->mute != 0;
        lookup->state.volume = info->volume;
        lookup->state.card = info->card;
        const char* alsaCard = info->proplist ? pa_proplist_gets(info->proplist, "alsa.card") : nullptr;
        if (alsaCard && *alsaCard) {
            char* end = nullptr;
            const long number = std::strtol(alsaCard, &end, 10);
            // The whole text must be a number: "2" gives card 2, while "2x" stops at the x and
            // leaves alsaCard at -1.
            if (*end == 0 && number >= 0 && number < 1024)
                lookup->state.alsaCard = static_cast<int>(number);
        }
        if (info->active_port && info->active_port->name)
            lookup->state.activePort = info->active_port->name;
    }
}

void onSink(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    // A nonzero eol marks the end of the list or an error and brings no entry.
    if (eol == 0)
        takeDevice(static_cast<Lookup*>(data), info);
}

void onSource(pa_context*, const pa_source_info* info, int eol, void* data)
{
    if (eol == 0)
        takeDevice(static_cast<Lookup*>(data), info);
}

void onServer(pa_context*, const pa_server_info* info, void* data)
{
    // The first name is the default sink, the second the default source; findDevice relies on this
    // order.
    auto* names = static_cast<std::pair<std::string, std::string>*>(data);
    if (info) {
        names->first = info->default_sink_name ? info->default_sink_name : "";
        names->second = info->default_source_name ? info->default_source_name : "";
    }
}

void onSuccess(pa_context*, int success, void* data)
{
    *static_cast<bool*>(data) = success != 0;
}

// Writes state only when it returns Ok. A list query that fails gives Failed, a complete list
// without a match gives NoDevice.
AudioResult findDevice(PulseSession& session, bool capture, const std::string& device, DeviceState& state)
{
    if (!session.ready())
        return AudioResult::NoServer;
    Lookup lookup;
    lookup.wanted = device;
    // An empty name is replaced by the default device's server name and then looked up like any
    // other. If no default is known, the result is NoDevice.
    if (device.empty()) {
        std::pair<std::string, std::string> defaults;
        session.wait(pa_context_get_server_info(session.context(), onServer, &defaults));
        lookup.wanted = capture ? defaults.second : defaults.first;
        if (lookup.wanted.empty())
            return AudioResult::NoDevice;
    }
    const bool listed =
        capture ? session.wait(pa_context_get_source_info_list(session.context(), onSource, &lookup))
                : session.wait(pa_context_get_sink_info_list(session.context(), onSink, &lookup));
    if (!listed)
        return AudioResult::Failed;
    if (!lookup.state.found)
        return AudioResult::NoDevice;
    state = lookup.state;
    return AudioResult::Ok;
}

} // namespace

AudioResult AudioDevices::probe(std::string* reason)
{
    PulseSession session;
    if (!session.ready()) {
        // The text is written only on failure; on success reason keeps what it held.
        if (reason)
            *reason = "no sound server answers: " + session.error();
        return AudioResult::NoServer;
    }
    return AudioResult::Ok;
}

AudioResult AudioDevices::setPlaybackMute(const std::string& device, bool mute)
{
    PulseSession session;
    DeviceState state;
    const AudioResult found = findDevice(session, false, device, state);
    if (found != AudioResult::Ok)
        return found;
    bool ok = false;
    // onSuccess sets ok from the server's answer, so a request that was answered but refused is
    // also Failed.
    if (!session.wait(
            pa_context_set_sink_mute_by_name(session.context(), state.name.c_str(), mute, onSuccess, &ok)) ||
        !ok)
        return AudioResult::Failed;
    return AudioResult::Ok;
}

AudioResult AudioDevices::playbackMute(const std::string& device, bool& mute)
{
    PulseSession session;
    DeviceState state;
    const AudioResult found = findDevice(session, false, device, state);
    if (found == AudioResult::Ok)
        mute = state.mute;
    return found;
}

AudioResult AudioDevices::playbackVolume(const std::string& device, float& scalar)
{
    PulseSession session;
    DeviceState state;
    const AudioResult found = findDevice(session, false, device, state);
    if (found != AudioResult::Ok)
        return found;
    if (!pa_cvolume_valid(&state.volume))
        return AudioResult::Failed;
    // The loudest channel stands for the device: channels at 32768 and 16384 give 32768 / 65536 =
    // 0.5.
    scalar = static_cast<float>(pa_cvolume_max(&state.volume)) / static_cast<float>(PA_VOLUME_NORM);
    return AudioResult::Ok;
}

AudioResult AudioDevices::setPlaybackVolume(const std::string& device, float scalar)
{
    PulseSession session;
    DeviceState state;
    const AudioResult found = findDevice(session, false, device, state);
    if (found != AudioResult::Ok)
        return found;
    if (scalar < 0.0f)
        scalar = 0.0f;
    if (scalar > 1.0f)
        scalar = 1.0f;
    pa_cvolume volume = state.volume;
    // The device's own channel count is kept; two channels are assumed only when it reported no
    // valid volume.
    const unsigned channels = pa_cvolume_valid(&volume) ? volume.channels : 2;
    // Every channel gets the same value, so a difference between left and right is not kept.
    // Adding 0.5 rounds to the nearest step: 0.3 * 65536 = 19660.8 becomes 19661.
    pa_cvolume_set(&volume, channels,
                   static_cast<pa_volume_t>(scalar * static_cast<float>(PA_VOLUME_NORM) + 0.5f));
    bool ok = false;
    if (!session.wait(pa_context_set_sink_volume_by_name(session.context(), state.name.c_str(), &volume,
                                                         onSuccess, &ok)) ||
        !ok)
        return AudioResult::Failed;
    return AudioResult::Ok;
}

// The sound server has no boost stage of its own; the boost is the mixer control of
// the card behind the source, so only sources on an ALSA card can have one.
AudioResult AudioDevices::micBoost(const std::string& device, AudioBoostRange& range)
{
    DeviceState state;
    {
        // The inner block ends the session before the mixer is used; the copied state outlives it.
        PulseSession session;
        const AudioResult found = findDevice(session, true, device, state);
        if (found != AudioResult::Ok)
            return found;
    }
    return micBoostOnCard(*alsaBoostMixer(), state.alsaCard, state.activePort, range);
}

// Finds the card the way micBoost does and passes levelDb on as given. The card number is -1 when
// no ALSA card is known for the source.
AudioResult AudioDevices::setMicBoost(const std::string& device, float levelDb)
{
    DeviceState state;
    {
        PulseSession session;
        const AudioResult found = findDevice(session, true, device, state);
        if (found != AudioResult::Ok)
            return found;
    }
    return setMicBoostOnCard(*alsaBoostMixer(), state.alsaCard, state.activePort, levelDb);
}

} // namespace platform
