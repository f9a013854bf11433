// The audio records the control server sends the telephone console: the participants'
// voice energies, through the call-back servant, and the background music list, as the
// answer carries it, to the console's voice control over a login module that is logged
// in. Input: steps as an encoding 1.0 stream, each a byte (which record) and the record.
// Whatever arrives, the table holds each participant's last energy while it is above 0
// and nothing else, the loudest participant is one of them, and the music list is kept
// as sent.
#include "meeting/core/modules/ModuleRegistry.h"
#include "telephone/core/VoiceCtlLib.h"

#include <ice/Control/Conference.h>

#include "fuzz/FuzzQtApp.h"
#include "fuzz/ice/IceFuzzSupport.h"
#include "support/FakeLoginMgr.h"

#include <cstdint>
#include <cstdlib>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    static telcon::VoiceCtlLib& voice = []() -> telcon::VoiceCtlLib& {
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, &FakeLoginMgr::create);
        registry.addFactory(MODULE_AUDIO, &telcon::VoiceCtlLib::instance);
        registry.createAll();
        FakeLoginMgr::instance().state = CLoginMgr::LoggedIn;
        auto& module = *static_cast<telcon::VoiceCtlLib*>(telcon::VoiceCtlLib::instance());
        // A login joins the servant to the module.
        module.reInit(Conference::LoginResponse());
        return module;
    }();
    const std::vector<Ice::Byte> bytes(data, data + size);
    Ice::InputStream in(icefuzz::communicator(), Ice::Encoding_1_0, bytes);
    std::map<short, int> last;
    try {
        while (in.pos() < bytes.size()) {
            Ice::Byte step = 0;
            in.read(step);
            if (step % 2 == 0) {
                Conference::TerminalEnergy energies;
                in.read(energies);
                voice.servant().updateVoiceEnergy(energies, Ice::emptyCurrent);
                for (const auto& [term, energy] : energies)
                    last[term] = energy;
            } else {
                Conference::MusicList music;
                in.read(music);
                voice.rsp().getMusicListRsp(music, new BaseCallBackCookie(1, "getMusicLst", 0));
                QCoreApplication::sendPostedEvents();
                if (voice.getMusicList() != music)
                    std::abort();
            }
            QCoreApplication::sendPostedEvents();
            for (const auto& [term, energy] : last)
                if (voice.getMemberEnergy(term) != (energy > 0 ? energy : 0))
                    std::abort();
            const short loudest = voice.getMaxEnergyMember();
            if (loudest != 0 && voice.getMemberEnergy(loudest) <= 2)
                std::abort();
        }
    } catch (const Ice::Exception&) {
    }
    // The next input starts from silence.
    Conference::TerminalEnergy silence;
    for (const auto& [term, energy] : last)
        silence[term] = 0;
    voice.servant().updateVoiceEnergy(silence, Ice::emptyCurrent);
    QCoreApplication::sendPostedEvents();
    return 0;
}
