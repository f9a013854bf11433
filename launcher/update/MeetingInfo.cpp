#include "launcher/CmdParamList.h"
#include "launcher/JobCommand.h"
#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/Zf7z.h"
#include "launcher/ui/LangText.h"
#include "launcher/update/UpdateThread.h"

#include <cctype>
#include <cstdlib>

namespace {

// Larger than any meeting's parameters.
constexpr int64_t kMaxReplyBytes = 1024 * 1024;

// The names of a parameter text's keys with their values redacted: the only form of
// meeting parameters that reaches a log.
std::string paramTextForLog(const std::string& text)
{
    CCmdParamList list;
    list.parseLines(text);
    return list.toLogText();
}

std::string cutAfterScheme(const std::string& url)
{
    size_t from = 0;
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos && url.find('/') == scheme + 1)
        from = scheme + 3;
    const size_t slash = url.find('/', from);
    if (slash == std::string::npos || slash == 0)
        return url;
    return url.substr(0, slash);
}

} // namespace

std::string webServerEndpoint(const std::string& webSvr, bool hasWebSvr, const std::string& meetUrl)
{
    return hasWebSvr ? webSvr : cutAfterScheme(meetUrl);
}

MeetingInfoReply parseMeetingInfoReply(const std::string& text)
{
    MeetingInfoReply reply;
    std::string head = text.substr(0, 5);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == "erro:") {
        const std::string rest = text.substr(5);
        const size_t space = rest.find(' ');
        std::string code;
        reply.message = rest;
        if (space != std::string::npos && space > 0 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            code = rest.substr(0, space);
            reply.message = rest.substr(space + 1);
        }
        reply.result = std::atoi(code.c_str()) == 2 ? URC_SVR_MEET_STOPPED : URC_SVR_ERR;
        return reply;
    }
    reply.result = decodeCmdString(text, reply.prefix, reply.paramText) ? URC_NO_ERR : URC_MEETINFO_ERR;
    return reply;
}

int CUpdateThread::GetMeetingInfo()
{
    CCmdParamList& params = CCmdParamList::instance();
    std::string webSvr;
    std::string meetUrl;
    const bool hasWebSvr = params.getValue("-WEBSVR", webSvr);
    if (!hasWebSvr) {
        logDownLoadWarn("no WEBSVR param!");
        if (!params.getValue("-MEETURL", meetUrl)) {
            logDownLoadError("no MEETURL param!");
            return URC_PARAM_ERR;
        }
    }
    const std::string endpoint = webServerEndpoint(webSvr, hasWebSvr, meetUrl);
    if (endpoint.empty()) {
        logDownLoadError("No meet url!");
        return URC_PARAM_ERR;
    }
    // A meeting link comes from any web page: no request leaves for a server, and no
    // server it names is used later, unless the edition trusts it.
    std::string servers = endpoint;
    for (const char* key : {"-UPDSVR"}) {
        std::string value;
        if (params.getValue(key, value) && !value.empty())
            servers += ";" + value;
    }
    if (!checkTrusted(servers))
        return URC_PARAM_ERR;
    std::string logCfg;
    std::string logEndpoint;
    if (params.getValue("-LOGCFG", logCfg) && logServerEndpoint(logCfg, logEndpoint, nullptr) &&
        !checkTrusted(logEndpoint))
        return URC_PARAM_ERR;

    m_transfer.SetSverInfo(endpoint);
    m_transfer.SetLimits(5, false);
    std::string body;
    encodeCmdString(body, m_prefix, params.toText(1));
    logDownLoadDebug("Get meettinginfo param: %s<%s>", m_prefix.c_str(), params.toLogText(1).c_str());
    SFileTransItem item("meetinfo", false);
    item.remoteName = "/servlet/getClientAccKey";
    item.size = -1;
    item.fileTime = 0;
    item.transferSize = -1;
    item.postBody = body;
    item.privateFile = true;
    if (!DownloadItems({&item}, std::string(), m_programDir + "UpdateVer/")) {
        logDownLoadError("down MEETINFO file failed!");
        return URC_DOWNLOAD_ERR;
    }
    return ReadMeetingInfoReply();
}

int CUpdateThread::ReadMeetingInfoReply()
{
    CCmdParamList& params = CCmdParamList::instance();
    const std::string path = m_programDir + "UpdateVer/meetinfo";
    std::string text;
    if (readWholeFile(path, text, kMaxReplyBytes) != 0) {
        logDownLoadError("read meetInfo data failed! (file:%s)", path.c_str());
        return URC_DOWNLOAD_ERR;
    }
    const MeetingInfoReply reply = parseMeetingInfoReply(text);
    if (reply.result == URC_SVR_MEET_STOPPED || reply.result == URC_SVR_ERR) {
        const int meetId = std::atoi(m_meetId.c_str());
        if (reply.result == URC_SVR_MEET_STOPPED)
            logDownLoadInfo("MeetingInfo(meetid:%d), %s", meetId, text.c_str());
        else
            logDownLoadError("MeetingInfo(meetid:%d), %s", meetId, text.c_str());
        if (m_handle)
            m_handle->SetErrorText(reply.message);
        return reply.result;
    }
    logDownLoadDebug("MeetingInfo: %s<%s>", reply.prefix.c_str(), paramTextForLog(reply.paramText).c_str());
    if (reply.result != URC_NO_ERR) {
        logDownLoadError("invalide meetingInfo!");
        return URC_MEETINFO_ERR;
    }
    std::string paramText = reply.paramText;
    while (!paramText.empty() && paramText.back() == '\n')
        paramText.pop_back();
    paramText += "\n" + params.toText(4);
    if (!params.load(paramText)) {
        logDownLoadError("invalide meetingInfo!");
        return URC_MEETINFO_ERR;
    }
    deleteFileRetry(path);
    return URC_NO_ERR;
}

bool CUpdateThread::StartMeeting()
{
    logDownLoadInfo("Start main exe...");
    setStatusKey(8, std::string());
    const std::string path = m_programDir + "meetinfo";
    std::string content;
    encodeCmdString(content, m_prefix, CCmdParamList::instance().toText(3));
    if (!deleteFileRetry(path)) {
        logDownLoadError("delete meeting info file failed!");
        return false;
    }
    if (!writePrivateFile(path, content))
        logDownLoadError("write meeting info failed! (errCode:%d)", errno);
    const int r = runCmd(m_mainIni, GetUpdateSection(m_mainIni), "StartCmd", true, true);
    if (r != 0) {
        deleteFileRetry(path);
        logDownLoadError("Start main exe failed! (errCode:%d)", r);
        return false;
    }
    return true;
}
