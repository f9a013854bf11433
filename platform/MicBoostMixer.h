// Microphone boost through the card's own mixer. The sound server has no boost
// stage, so a capture device's boost is the card's "... Mic Boost" style control,
// found by name among the card's controls. The mixer layer is an interface so that
// the choice of control can be tested without a sound card.
#pragma once

#include "platform/AudioDevices.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MixerControl {
    std::string name;
    unsigned index = 0;
};

class BoostMixer {
  public:
    virtual ~BoostMixer() = default;
    // The card's simple controls that have a volume with a dB scale, in the card's
    // order. False when the card cannot be opened.
    virtual bool dbControls(int card, std::vector<MixerControl>& controls) = 0;
    // Range, step and the level of the first channel, in dB.
    virtual bool readLevel(int card, const MixerControl& control, AudioBoostRange& range) = 0;
    virtual bool writeLevel(int card, const MixerControl& control, float levelDb) = 0;
};

// The mixer of the ALSA cards.
std::shared_ptr<BoostMixer> alsaBoostMixer();

// The boost control among a card's controls for the capture port that is in use
// (the sound server's port name, such as "analog-input-rear-mic"); -1 when the card
// has none.
int chooseBoostControl(const std::vector<MixerControl>& controls, const std::string& portName);

AudioResult micBoostOnCard(BoostMixer& mixer, int card, const std::string& portName, AudioBoostRange& range);
// The level is kept within the control's range.
AudioResult setMicBoostOnCard(BoostMixer& mixer, int card, const std::string& portName, float levelDb);

} // namespace platform
