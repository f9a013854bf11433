// The proxy choice, kept in setting 1028 "cfgProxy" as text of its own:
//   type 0 (none) or 1 (the system proxy): "<type>;"
//   type 2 and above (a proxy the user gave, of that kind):
//     "<type>;<host>;<port>;<Base64 user>;<Base64 password>;"
// The password is only Base64-coded, so the settings file is private (mode 0600).
#pragma once

#include "platform/ProxyConfigText.h"

class CAppDataSaveFile;

// Through the process-wide settings store, or the given one.
void setProxyConfig(const ProxyConfig& cfg);
void setProxyConfig(CAppDataSaveFile& store, const ProxyConfig& cfg);
// 0, or one of the kProxy* codes. Type 0 leaves the other fields as they were; type 1
// reads the system proxy and clears user and password.
int getProxyConfig(ProxyConfig& out);
int getProxyConfig(CAppDataSaveFile& store, ProxyConfig& out);
