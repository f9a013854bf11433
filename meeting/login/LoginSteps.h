// Steps of a control-server login that every login module of the program takes the same
// way: the request's servants, network facts and client properties, keeping the login's
// identity, re-initialising the modules from the answer and the summary log line.
#pragma once

#include "meeting/login/AccessTypes.h"

class RunFacts;

#include <map>
#include <string>

namespace Conference {
struct LoginRequest;
struct LoginResponse;
} // namespace Conference

namespace loginsteps {

// Adds every module's servant (by module id) to the router session's call-back adapter
// under the module's call-back name and the router's category. A servant that cannot
// be added gets a null proxy, and so does every one without an adapter.
void addServants(const Ice::ObjectAdapterPtr& adapter, const std::string& category,
                 const std::map<int, Ice::ObjectPtr>& servants, std::map<int, Ice::ObjectPrx>& proxies);
// Servants (by module id), access server, local network facts and client properties.
void fillRequest(Conference::LoginRequest& req, const std::map<int, Ice::ObjectPrx>& servants,
                 const AccessDetectRslt& access, bool wifi, const std::string& pdType);
// After a login answer: the temporary files of another meeting go, the folder for print
// jobs exists, and the identity (the run's meeting and login) is kept for a rejoin.
void keepIdentity(const RunFacts& facts, const Conference::LoginResponse& rsp);
// reInit of every registered module in ascending id order. When one refuses, the modules
// before it (module 0 aside) drop what they took with lineOff(0), newest first. Returns
// the refusing id, -1 when every module took the answer.
int reInitModules(const Conference::LoginResponse& rsp);
// "login success! termid:..." with the own member's nickname (the run's until the member
// module knows it) and the run's language, and the drives' line.
void logSummary(const RunFacts& facts, int serverTime, bool wifi, const std::string& publicIP);

} // namespace loginsteps
