// The plain records the media transport takes and gives that the module interfaces name too:
// an access server's address and the results of path detection. No function of the
// transport is declared here.
#pragma once

#include <map>
#include <string>

namespace DLL {

// Protocol found usable by path detection (AccessDetectInfo::protocol).
enum FLKDetectedProtocol { FLK_DETECT_NONE = 0, FLK_DETECT_UDP = 1, FLK_DETECT_TCP = 2 };

struct MediaAccessAddress {
    int id = 0;
    std::string host;
    unsigned short port = 0;
};

struct AccessDetectInfo {
    int lostRate = 100; // percent of probes without answer
    int delay = 0;      // mean round trip of the answered probes, ms
    int protocol = FLK_DETECT_NONE;
    std::string publicIP; // our address as the server saw it
};
// Keyed by the access server's host text.
typedef std::map<std::string, AccessDetectInfo> AccessDetectRsltMap;

} // namespace DLL
