#include "platform/MicBoostMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Where on the machine a microphone input sits, as both port names and control
// names spell it.
const char* const kPlaces[] = {"internal", "front", "rear", "headset", "dock", "headphone"};

const char* placeOf(const std::string& loweredText)
{
    for (const char* place : kPlaces) {
        if (contains(loweredText, place))
            return place;
    }
    return nullptr;
}

bool isBoost(const std::string& loweredName)
{
    // The name localised drivers give the boost stage, then the English forms.
    if (loweredName == "\xE9\xBA\xA6\xE5\x85\x8B\xE9\xA3\x8E\xE5\x8A\xA0\xE5\xBC\xBA")
        return true;
    return contains(loweredName, "boost") &&
           (contains(loweredName, "mic") || contains(loweredName, "capture"));
}

struct MixerHandle {
    snd_mixer_t* mixer = nullptr;
    ~MixerHandle()
    {
        if (mixer)
            snd_mixer_close(mixer);
    }
};

// Opens the card's mixer with its simple controls loaded.
bool openCard(int card, MixerHandle& handle)
{
    if (card < 0)
        return false;
    const std::string device = "hw:" + std::to_string(card);
    return snd_mixer_open(&handle.mixer, 0) == 0 && snd_mixer_attach(handle.mixer, device.c_str()) == 0 &&
           snd_mixer_selem_register(handle.mixer, nullptr, nullptr) == 0 && snd_mixer_load(handle.mixer) == 0;
}

// A boost control is a capture volume on some cards and a plain volume on others.
struct Element {
    snd_mixer_elem_t* elem = nullptr;
    bool capture = false;
};

bool dbRange(const Element& e, long& minCentiDb, long& maxCentiDb)
{
    return (e.capture ? snd_mixer_selem_get_capture_dB_range(e.elem, &minCentiDb, &maxCentiDb)
                      : snd_mixer_selem_get_playback_dB_range(e.elem, &minCentiDb, &maxCentiDb)) == 0 &&
           maxCentiDb > minCentiDb;
}

Element elementWithDb(snd_mixer_elem_t* elem)
{
    long minDb = 0, maxDb = 0;
    if (snd_mixer_selem_has_capture_volume(elem)) {
        Element e{elem, true};
        if (dbRange(e, minDb, maxDb))
            return e;
    }
    if (snd_mixer_selem_has_playback_volume(elem) || snd_mixer_selem_has_common_volume(elem)) {
        Element e{elem, false};
        if (dbRange(e, minDb, maxDb))
            return e;
    }
    return {};
}

Element findElement(snd_mixer_t* mixer, const MixerControl& control)
{
    snd_mixer_selem_id_t* id = nullptr;
    if (snd_mixer_selem_id_malloc(&id) != 0)
        return {};
    snd_mixer_selem_id_set_name(id, control.name.c_str());
    snd_mixer_selem_id_set_index(id, control.index);
    snd_mixer_elem_t* elem = snd_mixer_find_selem(mixer, id);
    snd_mixer_selem_id_free(id);
    return elem ? elementWithDb(elem) : Element{};
}

class AlsaBoostMixer : public BoostMixer {
  public:
    bool dbControls(int card, std::vector<MixerControl>& controls) override
    {
        controls.clear();
        MixerHandle handle;
        if (!openCard(card, handle))
            return false;
        for (snd_mixer_elem_t* elem = snd_mixer_first_elem(handle.mixer); elem;
             elem = snd_mixer_elem_next(elem)) {
            if (snd_mixer_selem_is_active(elem) && elementWithDb(elem).elem)
                controls.push_back({snd_mixer_selem_get_name(elem), snd_mixer_selem_get_index(elem)});
        }
        return true;
    }

    bool readLevel(int card, const MixerControl& control, AudioBoostRange& range) override
    {
        MixerHandle handle;
        if (!openCard(card, handle))
            return false;
        const Element e = findElement(handle.mixer, control);
        long minDb = 0, maxDb = 0, levelDb = 0, minRaw = 0, maxRaw = 0;
        if (!e.elem || !dbRange(e, minDb, maxDb))
            return false;
        const snd_mixer_selem_channel_id_t first = SND_MIXER_SCHN_FRONT_LEFT;
        const int rc = e.capture ? snd_mixer_selem_get_capture_dB(e.elem, first, &levelDb)
                                 : snd_mixer_selem_get_playback_dB(e.elem, first, &levelDb);
        if (rc != 0)
            return false;
        if (e.capture)
            snd_mixer_selem_get_capture_volume_range(e.elem, &minRaw, &maxRaw);
        else
            snd_mixer_selem_get_playback_volume_range(e.elem, &minRaw, &maxRaw);
        range.minDb = static_cast<float>(minDb) / 100.0f;
        range.maxDb = static_cast<float>(maxDb) / 100.0f;
        range.levelDb = static_cast<float>(levelDb) / 100.0f;
        range.stepDb =
            maxRaw > minRaw ? (range.maxDb - range.minDb) / static_cast<float>(maxRaw - minRaw) : 0.0f;
        return true;
    }

    bool writeLevel(int card, const MixerControl& control, float levelDb) override
    {
        MixerHandle handle;
        if (!openCard(card, handle))
            return false;
        const Element e = findElement(handle.mixer, control);
        if (!e.elem)
            return false;
        // Every channel alike: a boost on one side only would pull the voice aside.
        // Rounding down never boosts more than was asked.
        const long centiDb = static_cast<long>(levelDb * 100.0f);
        return (e.capture ? snd_mixer_selem_set_capture_dB_all(e.elem, centiDb, -1)
                          : snd_mixer_selem_set_playback_dB_all(e.elem, centiDb, -1)) == 0;
    }
};

} // namespace

std::shared_ptr<BoostMixer> alsaBoostMixer()
{
    static const std::shared_ptr<BoostMixer> mixer = std::make_shared<AlsaBoostMixer>();
    return mixer;
}

int chooseBoostControl(const std::vector<MixerControl>& controls, const std::string& portName)
{
    const char* wantedPlace = placeOf(lowered(portName));
    int placed = -1, plainMic = -1, capture = -1, other = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        const std::string name = lowered(controls[i].name);
        if (!isBoost(name))
            continue;
        const int at = static_cast<int>(i);
        const char* place = placeOf(name);
        if (wantedPlace && place == wantedPlace) {
            if (placed < 0)
                placed = at;
        } else if (!place && contains(name, "mic")) {
            if (plainMic < 0)
                plainMic = at;
        } else if (!place && contains(name, "capture")) {
            if (capture < 0)
                capture = at;
        } else if (other < 0) {
            other = at;
        }
    }
    for (int choice : {placed, plainMic, capture, other}) {
        if (choice >= 0)
            return choice;
    }
    return -1;
}

namespace {

AudioResult findBoost(BoostMixer& mixer, int card, const std::string& portName, MixerControl& control)
{
    std::vector<MixerControl> controls;
    if (card < 0 || !mixer.dbControls(card, controls))
        return AudioResult::NoControl;
    const int chosen = chooseBoostControl(controls, portName);
    if (chosen < 0)
        return AudioResult::NoControl;
    control = controls[static_cast<size_t>(chosen)];
    return AudioResult::Ok;
}

} // namespace

AudioResult micBoostOnCard(BoostMixer& mixer, int card, const std::string& portName, AudioBoostRange& range)
{
    MixerControl control;
    const AudioResult found = findBoost(mixer, card, portName, control);
    if (found != AudioResult::Ok)
        return found;
    AudioBoostRange read;
    if (!mixer.readLevel(card, control, read))
        return AudioResult::Failed;
    range = read;
    return AudioResult::Ok;
}

AudioResult setMicBoostOnCard(BoostMixer& mixer, int card, const std::string& portName, float levelDb)
{
    MixerControl control;
    const AudioResult found = findBoost(mixer, card, portName, control);
    if (found != AudioResult::Ok)
        return found;
    AudioBoostRange range;
    if (!mixer.readLevel(card, control, range))
        return AudioResult::Failed;
    levelDb = std::min(std::max(levelDb, range.minDb), range.maxDb);
    return mixer.writeLevel(card, control, levelDb) ? AudioResult::Ok : AudioResult::Failed;
}

} // namespace platform
