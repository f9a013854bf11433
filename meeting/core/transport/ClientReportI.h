// Forwards the media transport's observations about our network to the meeting server,
// unchanged and asynchronously. Reports before the first login are dropped.
#pragma once

#include "Ferrylink.h"

#include <Ice/Exception.h>
#include <IceUtil/Shared.h>

#include <string>
#include <vector>

class ClientReportI : public DLL::ClientReportCallBack {
  public:
    void UpdateClientIP(const std::string& localIP, int lanPort, const std::string& publicIP) override;
    void ReportLanNeighbor(const std::vector<DLL::LanNeighbor>& neighbors) override;
    void LanMediaStreamFail(int localMSID, int peerMSID, const std::string& peerIP) override;
};

// Completion of one report; a failure is logged once, there is no retry.
class ClientReportBackCall : public IceUtil::Shared {
  public:
    void response() {}
    void exception(const Ice::Exception& ex);
};

// Shared by the report forwarding and the stream servant: an Ice failure as a warning
// in both logs, anything else as an assertion record in both.
void flkLogIceException(const Ice::Exception& ex);
void flkLogUnknownException(const char* file, int line);
