/*
 * Sends network reports to the server as asynchronous Ice calls and writes their failures to the
 * logs. A report method wraps its call in a lambda; sendReport fetches the proxy, creates the
 * completion object and runs the lambda. What fails while starting is caught in sendReport, and
 * what fails later arrives in ClientReportBackCall::exception.
 */
#include "meeting/core/transport/ClientReportI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/transport/FlkFacade.h"

#include "external/logging/ztlog.h"

#include <ice/MS/MS.h>

#include <sstream>

namespace {

// The type id comes with leading colons: "::Ice::TimeoutException" is logged as
// "Ice::TimeoutException".
std::string iceName(const Ice::Exception& ex)
{
    std::string id = ex.ice_id();
    if (id.compare(0, 2, "::") == 0)
        id.erase(0, 2);
    return id;
}

// Starts one report; nothing thrown while starting it reaches the library's thread.
template <typename Start> void sendReport(const char* file, int line, Start start)
{
    // Fetched for each report, so a proxy that appears after login serves the next report without
    // any registration here.
    MS::ClientReportPrx proxy = flkClientReportProxy();
    if (!proxy)
        return;
    try {
        // Reference counted: the pending call holds its own handle, which keeps the object alive
        // after this function returns.
        IceUtil::Handle<ClientReportBackCall> backCall = new ClientReportBackCall;
        start(proxy, backCall);
    } catch (const Ice::Exception& ex) {
        flkLogIceException(ex);
    } catch (...) {
        flkLogUnknownException(file, line);
    }
}

} // namespace

void flkLogIceException(const Ice::Exception& ex)
{
    const std::string name = iceName(ex);
    zlog::Ferrylink.warning("Ice::Exception name:%s, what:%s", name.c_str(), ex.what());
    // The library's log may be absent; the warning then goes to the first log alone.
    if (DLL::MSLog* log = DLL::FLKGetLogService())
        log->Print(kFlkLibWarnLevel, "Ice::Exception name:%s, what:%s", name.c_str(), ex.what());
}

void flkLogUnknownException(const char* file, int line)
{
    ztLogAssert(0, zlog::Ferrylink.tag(), file, line);
    if (DLL::MSLog* log = DLL::FLKGetLogService())
        log->Assert(false, file, line);
}

void ClientReportBackCall::exception(const Ice::Exception& ex)
{
    // Streamed into a string first, as the log calls take C strings for their format.
    std::ostringstream text;
    text << ex;
    zlog::Ferrylink.warning("ClientReport Exception: %s", text.str().c_str());
    if (DLL::MSLog* log = DLL::FLKGetLogService())
        log->Print(kFlkLibWarnLevel, "ClientReport Exception: %s", text.str().c_str());
}

void ClientReportI::UpdateClientIP(const std::string& localIP, int lanPort, const std::string& publicIP)
{
    // Capturing by reference works because sendReport runs the lambda before it returns, and Ice
    // marshals the arguments inside the begin_ call. __LINE__ is taken here, so an unknown
    // exception is logged against this method and not against the shared helper.
    sendReport(__FILE__, __LINE__,
               [&](const MS::ClientReportPrx& proxy, const IceUtil::Handle<ClientReportBackCall>& cb) {
                   proxy->begin_UpdateClientIP(
                       localIP, lanPort, publicIP,
                       MS::newCallback_ClientReport_UpdateClientIP(cb, &ClientReportBackCall::response,
                                                                   &ClientReportBackCall::exception));
               });
}

void ClientReportI::ReportLanNeighbor(const std::vector<DLL::LanNeighbor>& neighbors)
{
    // Built before the proxy is looked up. An empty list still goes out, as an empty sequence.
    MS::TermSeq terms;
    terms.reserve(neighbors.size());
    for (const DLL::LanNeighbor& n : neighbors) {
        MS::LanTerm term;
        term.ip = n.ip;
        term.termID = n.termID;
        terms.push_back(term);
    }
    sendReport(__FILE__, __LINE__,
               [&](const MS::ClientReportPrx& proxy, const IceUtil::Handle<ClientReportBackCall>& cb) {
                   proxy->begin_ReportLanNeighbor(
                       terms, MS::newCallback_ClientReport_ReportLanNeighbor(
                                  cb, &ClientReportBackCall::response, &ClientReportBackCall::exception));
               });
}

void ClientReportI::LanMediaStreamFail(int localMSID, int peerMSID, const std::string& peerIP)
{
    sendReport(__FILE__, __LINE__,
               [&](const MS::ClientReportPrx& proxy, const IceUtil::Handle<ClientReportBackCall>& cb) {
                   proxy->begin_LanMediaStreamFail(
                       localMSID, peerMSID, peerIP,
                       MS::newCallback_ClientReport_LanMediaStreamFail(cb, &ClientReportBackCall::response,
                                                                       &ClientReportBackCall::exception));
               });
}
