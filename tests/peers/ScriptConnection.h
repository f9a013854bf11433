// The control server's script as a test reaches it directly: a communicator on encoding
// 1.0, as every peer speaks, and the script's proxy, emptied of what earlier tests scripted.
#pragma once

#include "tests/peers/PeerProcesses.h"

#include <Ice/Ice.h>

#include <tests/peers/slice/PeerScript.h>

#include <string>

namespace peers {

// Makes `ic` (the caller destroys it) and returns the script, reset; a null proxy when
// the object is not a script. invocationTimeoutMs 0 leaves calls without a time-out.
inline ZtPeers::ScriptPrx openScript(const PeerProcesses& peers, Ice::CommunicatorPtr& ic,
                                     int invocationTimeoutMs = 0)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    if (invocationTimeoutMs > 0)
        init.properties->setProperty("Ice.Default.InvocationTimeout", std::to_string(invocationTimeoutMs));
    ic = Ice::initialize(init);
    ZtPeers::ScriptPrx script =
        ZtPeers::ScriptPrx::checkedCast(ic->stringToProxy(peers.value("SCRIPT_PROXY")));
    if (script)
        script->reset();
    return script;
}

} // namespace peers
