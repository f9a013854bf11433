// zt_peer_present: a presenter joins a meeting on the local servers and switches the
// synchronised view, as a presenter's main window does.
//   zt_peer_present "<router proxy>" "<script proxy>" <meeting id> <main owner> <main kind> [full 0|1]
// Prints the presenter's terminal id; exit code 1 when the server refused or cannot be reached.
#include "tests/peers/PeerPrograms.h"
#include "tests/peers/RecordingMember.h"

#include <ice/Control/Sync.h>
#include <tests/peers/slice/PeerScript.h>

#include <iostream>
#include <string>

int peers::syncPresentMain(int argc, char** argv)
{
    if (argc < 6) {
        std::cerr
            << "usage: zt_peer_present <router proxy> <script proxy> <meeting id> <owner> <kind> [full]\n";
        return 2;
    }
    constexpr int kPresenterMemberId = 950;
    try {
        peers::RecordingMember presenter(argv[1], kPresenterMemberId, "Presenter");
        auto script = ZtPeers::ScriptPrx::uncheckedCast(presenter.communicator()->stringToProxy(argv[2]));
        script->configure({{"Login.Actor." + std::to_string(kPresenterMemberId), "1"}});
        presenter.login(std::stoi(argv[3]));
        auto sync = Conference::SyncCtrlPrx::uncheckedCast(presenter.session("SyncCtrl"));
        const Conference::TabID mainId{static_cast<short>(std::stoi(argv[4])),
                                       static_cast<short>(std::stoi(argv[5]))};
        sync->setCurrentTab(mainId, Conference::TabID{0, 0});
        if (argc > 6)
            sync->setFullScreen(std::stoi(argv[6]) != 0);
        std::cout << "presenter " << presenter.termID() << " showed " << mainId.ownerID << "." << mainId.index
                  << "\n";
    } catch (const std::exception& ex) {
        std::cerr << "zt_peer_present: " << ex.what() << "\n";
        return 1;
    }
    return 0;
}
