// The control server's entries for other parties than the meeting client: a telephone
// switch's user (SoftSwitchUser), the accounting service (AAAReport) and the web
// administration (WebAdmin). Each records its calls and answers as the script says
// ("Op.<operation>" scopes), so that tests can play those parties.
#pragma once

#include "ScriptState.h"

#include <Ice/Ice.h>

namespace peers {

// Adds the three servants to the adapter under the identities "SoftSwitchUser",
// "AAAReport" and "WebAdmin".
void addPartyServants(const Ice::ObjectAdapterPtr& adapter, const ScriptStatePtr& script);

} // namespace peers
