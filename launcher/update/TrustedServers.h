// The hosts an update run may talk to. A meeting link comes from any web page, and the
// web server's answer names the servers whose files then run: only the edition's own
// portal and update hosts, and those the user added to "TrustedServers" ([CFG] of
// "UserCfg.ini", ';'-separated "host" or "host:port"; platform/TrustedServerList.h), are
// contacted. Plain http goes only to this computer, to a trusted entry written
// "http://...", or anywhere when "AllowPlainHttp" ([CFG], 1) says so.
#pragma once

#include "launcher/update/UpdateFailure.h"
#include "platform/TrustedServerList.h"

#include <cstdint>
#include <string>
#include <vector>

class CTrustedServers {
  public:
    // Reads the edition's hosts and programDir's "UserCfg.ini".
    static CTrustedServers forProgram(const std::string& programDir);

    // An entry "[scheme://]host[:port][/path]": with a port only that port of the host
    // is trusted, without one every port; written "http://" it also allows plain http.
    void addEntry(const std::string& endpoint);
    void setAllowPlainHttp(bool allow) { m_allowPlainHttp = allow; }
    bool allowPlainHttp() const { return m_allowPlainHttp; }
    // Host names compare without regard to case.
    bool isTrusted(const std::string& host, uint16_t port) const;
    // Each ';'-separated endpoint ("[scheme://]host[:port][/path]") of list: None when
    // every one may be used, else why the first one may not (its "host[:port]" goes to
    // badEndpoint).
    UpdateFailureKind check(const std::string& list, std::string* badEndpoint) const;

  private:
    struct Entry {
        std::string host;
        uint16_t port = 0; // 0: any port
        bool plainHttp = false;
    };
    const Entry* find(const std::string& host, uint16_t port) const;
    std::vector<Entry> m_entries;
    bool m_allowPlainHttp = false;
};

// The host of an endpoint text.
std::string endpointHost(const std::string& endpoint);
