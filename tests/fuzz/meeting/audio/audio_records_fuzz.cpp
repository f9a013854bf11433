// The audio records the control server sends a meeting run: the members' voice energies,
// the order of a host that sets this terminal's audio devices and volume, and the music
// list. Input: steps as an encoding 1.0 stream, each a byte (which record) and the record,
// handed through the call-back servant (or, for the music list, the answer) to the audio
// module over a voice engine that records what it is told. Whatever arrives, the module
// keeps the last energy reported for each member, the loudest member is one of them, a
// volume reaches the device only within 0..255, and the music list is kept as sent.
#include "tests/meeting/audio/AudioTestSupport.h"

#include "fuzz/FuzzQtApp.h"
#include "fuzz/ice/IceFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct AudioRecordsRig {
    AudioRecordsRig()
    {
        clearAudioSettings();
        members.add(1, 2);
        AudioPeers peers;
        peers.members = [this] { return &members; };
        peers.loginState = [] { return 2; };
        peers.audioProxy = [] { return Ice::ObjectPrx(); };
        peers.tickMs = [] { return 100000u; };
        peers.getAudioDevMute = [this](const QString&) { return muted; };
        peers.setAudioDevMute = [this](bool mute, const QString&) { muted = mute; };
        peers.getAudioDevVolume = [this](int* level, const QString&) { *level = volume; };
        peers.setAudioDevVolume = [this](int level, const QString&) {
            if (level < 0 || level > 255)
                std::abort();
            volume = level;
        };
        peers.defaultDeviceName = [] { return QStringLiteral("System default device"); };
        AudioTransport transport;
        transport.send = [](const char*, int) {};
        transport.setReceiver = [](FLKAudioCallback*) {};
        module = std::make_unique<VoiceCtlLib>(&engine, peers, transport);
    }

    FakeEngine engine;
    FakeMembers members;
    bool muted = false;
    int volume = 100;
    std::unique_ptr<VoiceCtlLib> module;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    programDir();
    static AudioRecordsRig rig;
    auto* servant = dynamic_cast<VoiceCallbackI*>(rig.module->getCallbackServant().get());
    if (!servant)
        std::abort();
    const std::vector<Ice::Byte> bytes(data, data + size);
    Ice::InputStream in(icefuzz::communicator(), Ice::Encoding_1_0, bytes);
    std::map<short, int> reported;
    try {
        while (in.pos() < bytes.size()) {
            Ice::Byte step = 0;
            in.read(step);
            switch (step % 4) {
            case 0: {
                Conference::TerminalEnergy energies;
                in.read(energies);
                servant->updateVoiceEnergy(energies, Ice::emptyCurrent);
                for (const auto& [term, energy] : energies)
                    reported[term] = energy;
                break;
            }
            case 1: {
                Ice::Short term = 0;
                Conference::remoteAudio order{};
                in.read(term);
                in.read(order);
                servant->remoteAudioSetNotify(term, order, Ice::emptyCurrent);
                break;
            }
            case 2: {
                Conference::MusicList music;
                in.read(music);
                rig.module->On_getPlayMusicLst(music);
                if (rig.module->getMusicList() != music)
                    std::abort();
                break;
            }
            default: {
                // What a far host reads of this terminal, as the answer carries it.
                Conference::remoteAudioInf info{};
                in.read(info);
                static VoiceCallRsp rsp;
                rsp.getRemoteAudioInfResp(info, new BaseCallBackCookie(1, "getRAudioInf", 0));
                break;
            }
            }
            QCoreApplication::sendPostedEvents();
            for (const auto& [term, energy] : reported)
                if (rig.module->getMemberEnergy(term) != energy)
                    std::abort();
            const short loudest = rig.module->getLoudestMember();
            if (loudest != 0 && rig.module->getMemberEnergy(loudest) <= 2)
                std::abort();
        }
    } catch (const Ice::Exception&) {
    }
    // The next input starts from silence.
    for (const auto& [term, energy] : reported)
        servant->updateVoiceEnergy({{term, 0}}, Ice::emptyCurrent);
    QCoreApplication::sendPostedEvents();
    return 0;
}
