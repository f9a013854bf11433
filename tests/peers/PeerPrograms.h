// The entries of the local servers and tools that have one source each. Those sources
// compile together in batches as one library; each program's main (PeerProgramMain.cpp,
// built once per program) runs its entry.
#pragma once

namespace peers {

int locatorMain(int argc, char** argv);
int logServerMain(int argc, char** argv);
int fileServerMain(int argc, char** argv);
int scriptQueryMain(int argc, char** argv);
int peerWalkMain(int argc, char** argv);
int syncPresentMain(int argc, char** argv);

} // namespace peers
