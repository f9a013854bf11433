// The main of each local server and tool with one source of its own: ZT_PEER_ENTRY names the
// entry it runs (PeerPrograms.h).
#include "tests/peers/PeerPrograms.h"

int main(int argc, char** argv)
{
    return peers::ZT_PEER_ENTRY(argc, argv);
}
