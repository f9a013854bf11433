// Starts the local test servers for a test run and ends them again.
#pragma once

#include <map>
#include <string>

namespace peers {

// The KEY=VALUE lines of a peers folder's env file ("<dir>/peers.env").
std::map<std::string, std::string> readPeersEnv(const std::string& dir);

class PeerProcesses {
  public:
    // The servers beyond the Ice ones (locator, control, log, router), which always run;
    // IceGrid runs the control server as two replicas on an IceGrid node instead.
    enum Extra : unsigned { NoExtras = 0, PortalStub = 1, MediaRelay = 2, AllExtras = 3, IceGrid = 4 };

    // Runs "peers.sh start" in a fresh temporary folder; the peers end with this
    // process even if it dies before stop().
    bool start(const std::string& scenarioFile = std::string(), unsigned extras = AllExtras);
    void stop();
    ~PeerProcesses() { stop(); }

    // One line to the media relay's control port (see tests/peers/media_relay); its answer
    // without the newline, "ERR ..." when the relay cannot be reached.
    std::string relayCommand(const std::string& line) const;

    // A value of the peers' env file, e.g. "ROUTER_PROXY".
    std::string value(const std::string& key) const;
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::map<std::string, std::string> env_;
};

} // namespace peers
