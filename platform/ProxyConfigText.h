// The proxy choice as the settings keep it ("cfgProxy"):
//   type 0 (none) or 1 (the system proxy): "<type>;"
//   type 2 and above (a proxy the user gave, of that kind):
//     "<type>;<host>;<port>;<Base64 user>;<Base64 password>;"
// and the system proxy. Shared by the settings store and the launcher, which reads the
// stored text without the settings library.
#pragma once

#include <cstdint>
#include <string>

struct ProxyConfig {
    int32_t type = 0;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

enum : int {
    kProxyOk = 0,
    kProxySystemUnreadable = -2,
    kProxyHostMissing = -3,
    kProxyPortMissing = -4,
    kProxyUserMissing = -5,
    kProxyPasswordMissing = -6,
};

// Reads a stored "cfgProxy" text: 0, or one of the kProxy* codes. Type 0 leaves the
// other fields as they were; type 1 reads the system proxy and clears user and password.
int parseProxyConfigText(const std::string& value, ProxyConfig& out);

// The system proxy. This platform's system setting is the environment: http_proxy,
// https_proxy and all_proxy (or their upper-case forms), as URLs or "host:port". An HTTP
// proxy wins over an HTTPS one, which wins over all_proxy. No proxy set: *found = false,
// host and port cleared, true. Otherwise *found = true, and false when the chosen entry
// has no "host:port".
bool getBrowserProxy(bool* found, std::string& host, std::string& port);

// The walk over a proxy list as the system settings give it ("host:port" pieces and
// "<protocol>=host:port" pieces, separated by spaces): a piece without "=" becomes the
// candidate, an "http=" piece becomes it and ends the walk, others are skipped. The
// candidate splits at its first ":" ("[v6 address]:port" at its brackets).
bool proxyFromList(const std::string& list, std::string& host, std::string& port);
