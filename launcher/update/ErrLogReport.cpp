#include "launcher/CmdParamList.h"
#include "launcher/HaulerApp.h"
#include "launcher/LauncherCommon.h"
#include "launcher/LauncherLog.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/update/UpdateThread.h"
#include "platform/IniFile.h"

#include <QUuid>
#include <vector>

namespace {

constexpr int kErrLogTailBytes = 20480;

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return fields;
        start = at + 1;
    }
}

} // namespace

bool logServerEndpoint(const std::string& cfg, std::string& endpoint, int* error)
{
    endpoint.clear();
    const std::vector<std::string> fields = split(cfg, ';');
    if (cfg.empty() || fields.size() < 2) {
        if (error)
            *error = 1;
        return false;
    }
    // "host:iceport:httpport"; a scheme in front of the host is kept whole.
    std::string field = fields[1];
    std::string scheme;
    const size_t schemeEnd = field.find("://");
    if (schemeEnd != std::string::npos) {
        scheme = field.substr(0, schemeEnd + 3);
        field.erase(0, schemeEnd + 3);
    }
    const std::vector<std::string> parts = split(field, ':');
    const std::string host = parts[0];
    if (host.empty()) {
        if (error)
            *error = 2;
        return false;
    }
    const std::string port = parts.size() > 2 && !parts[2].empty() ? parts[2] : "80";
    endpoint = scheme + host + ":" + port + "/logsvr/reporterr";
    return true;
}

void CUpdateThread::ReportErrLog()
{
    std::string cfg;
    if (!CCmdParamList::instance().getValue("-LOGCFG", cfg)) {
        logDownLoadWarn("no LOGCFG param!");
        return;
    }
    std::string endpoint;
    int error = 0;
    if (!logServerEndpoint(cfg, endpoint, &error)) {
        logDownLoadError(error == 1 ? "LOGCFG param err!" : "LOGSvr ip param err!");
        return;
    }
    // The run's failure is already decided: a log server nobody trusts only means the
    // report stays here.
    std::string bad;
    if (m_trusted.check(endpoint, &bad) != UpdateFailureKind::None) {
        logDownLoadError("error report not sent: log server %s is not trusted", bad.c_str());
        return;
    }
    // The report is the one request a failed run still sends.
    m_stopRequested = false;
    m_transfer.SetSverInfo(endpoint);
    m_transfer.SetLimits(1, true);
    m_transfer.SetStallTime(10000);
    std::string body;
    if (!GetErrLogData(body))
        return;
    SFileTransItem item("reporterr", true);
    item.remoteName = std::string();
    item.size = -1;
    item.fileTime = 0;
    item.transferSize = static_cast<int>(body.size());
    item.postBody = body;
    DownloadItems({&item}, std::string(), std::string());
}

std::string CUpdateThread::BuildErrLogHead()
{
    const std::string userCfg = m_programDir + "UserCfg.ini";
    std::string client = GetIniString("CFG", "UsrID", "", 64, userCfg);
    if (client.empty()) {
        // Made once: later uploads of this installation carry the same id.
        client = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        platform::IniFile(userCfg).writeString("CFG", "UsrID", client.c_str());
    }
    std::string ip;
    LocalIpText(ip);
    return "--------------------\nversion:" + m_mainVer + ";client:" + client + ";clientIP:" + ip +
           ";module:update;conferenceID:" + m_meetId + ";termID:;\n";
}

bool CUpdateThread::GetErrLogData(std::string& body)
{
    body.clear();
    const std::string head = BuildErrLogHead();
    std::vector<char> tail(kErrLogTailBytes);
    const int n = ReadErrorLogTail(tail.data(), kErrLogTailBytes, true);
    if (n <= 0) {
        logDownLoadError("Get LastErrLogData failed!");
        return false;
    }
    // Our log and texts are UTF-8 already.
    const std::string plain = head + std::string(tail.data(), static_cast<size_t>(n));
    const int rc = CompressBuffer(plain, body, 6);
    if (rc != 0) {
        logDownLoadError("zip err log failed! (err:%d)", rc);
        return false;
    }
    return true;
}
