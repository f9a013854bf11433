// The hosts an update run may talk to. A meeting link comes from any web page, and the
// web server's answer names the servers whose files then run: only the edition's own
// portal and update hosts, and those the user added to "TrustedServers" ([CFG] of
// "UserCfg.ini", ';'-separated), are contacted.
#pragma once

#include <string>
#include <vector>

class CTrustedServers {
  public:
    // Reads the edition's hosts and programDir's "UserCfg.ini".
    static CTrustedServers forProgram(const std::string& programDir);

    void addHost(const std::string& host);
    // Host names compare without regard to case; scheme, port and path play no part.
    bool isTrustedHost(const std::string& host) const;
    // Each ';'-separated endpoint ("[scheme://]host[:port][/path]") of list; the first
    // untrusted host goes to badHost.
    bool areTrustedEndpoints(const std::string& list, std::string* badHost) const;

  private:
    std::vector<std::string> m_hosts;
};

// The host of an endpoint text.
std::string endpointHost(const std::string& endpoint);
