/*
 * Turns failure kinds into text and error numbers into failure kinds. One table, kRows, holds for
 * each kind the short log name and the window's English and Chinese sentences; logText and
 * userText both look their row up there and fill in subject, cause and detail. writeFailureKind
 * and transferErrorKind go the other way, sorting file system and WinHTTP errors into kinds.
 * storedProxyAddress supplies a subject for proxy failures whose host was not recorded.
 */
#include "launcher/update/UpdateFailure.h"

#include "launcher/ui/LangText.h"
#include "platform/IniFile.h"
#include "platform/ProxyConfigText.h"
#include "platform/winhttp/WinHttpErrors.h"

#include <cerrno>
#include <utility>

namespace {

// One kind with its texts. The pointers refer to string literals, so rows own nothing.
struct FailureRow {
    UpdateFailureKind kind;
    const char* name;
    // "%s" stands for the subject (a file or a host), " (%r)" for the cause (left out
    // when there is none).
    const char* english;
    // The cause slot here uses full-width brackets without a space in front, as userText looks for
    // exactly that form or " (%r)"; any other spelling would stay visible in the text.
    const char* chinese;
};

// Rows are found by kind, so their order does not matter except for the first one, which is also
// the fallback of rowOf. Its empty sentences make userText return an empty string for None.
const FailureRow kRows[] = {
    {UpdateFailureKind::None, "no failure", "", ""},
    {UpdateFailureKind::Network, "no usable answer",
     "Download of %s failed: the update servers did not answer usably. Please check your network is working "
     "and try again.",
     "下载 %s 失败：更新服务器没有可用的应答。请检查您的网络是否正常后重试。"},
    {UpdateFailureKind::NotFound, "not on the server",
     "The update servers do not have the file %s. Please tell the server's operator.",
     "更新服务器上没有文件 %s。请联系服务器管理员。"},
    {UpdateFailureKind::MissingDescription, "update description missing",
     "The update servers have no description of version %s. Please tell the server's operator.",
     "更新服务器上没有版本 %s 的更新描述。请联系服务器管理员。"},
    {UpdateFailureKind::SizeMismatch, "size mismatch",
     "The update server sent %s with another size than its description announces. Please tell the server's "
     "operator.",
     "更新服务器发送的 %s 大小与更新描述不符。请联系服务器管理员。"},
    {UpdateFailureKind::OversizedFile, "announced size above the limit",
     "The update description announces %s larger than 1 GiB; the update was refused. Please tell the "
     "server's "
     "operator.",
     "更新描述中 %s 的大小超过 1 GiB，更新已被拒绝。请联系服务器管理员。"},
    {UpdateFailureKind::BadAnswer, "malformed answer",
     "The update server answered the request for %s with data that does not fit it (%r). Please tell the "
     "server's operator.",
     "更新服务器对 %s 的应答数据不正确（%r）。请联系服务器管理员。"},
    {UpdateFailureKind::CheckValue, "check value mismatch",
     "The downloaded file %s does not match its check value; it was not installed. Please try again later or "
     "tell the server's operator.",
     "下载的文件 %s 校验值不符，未安装。请稍后重试或联系服务器管理员。"},
    {UpdateFailureKind::DamagedPackage, "damaged package",
     "The downloaded package %s is damaged and cannot be unpacked. Please try again later or tell the "
     "server's "
     "operator.",
     "下载的安装包 %s 已损坏，无法解包。请稍后重试或联系服务器管理员。"},
    {UpdateFailureKind::DiskFull, "disk full",
     "The disk is full: %s could not be written. Please free some space and try again.",
     "磁盘已满：无法写入 %s。请释放一些空间后重试。"},
    {UpdateFailureKind::WriteFailed, "file not written",
     "The file %s could not be written. Please check the program folder is writable and try again.",
     "无法写入文件 %s。请检查程序目录是否可写后重试。"},
    {UpdateFailureKind::CertificateRefused, "certificate refused",
     "The certificate of the server %s was refused; nothing was downloaded from it.",
     "服务器 %s 的证书不被信任，未从该服务器下载任何内容。"},
    {UpdateFailureKind::UntrustedHost, "untrusted server",
     "The server %s is not trusted by this installation; nothing was requested from it.",
     "服务器 %s 不受此安装信任，未向其发出任何请求。"},
    {UpdateFailureKind::PlainHttp, "plain http refused",
     "The server %s would be reached over unencrypted http; the update was stopped.",
     "服务器 %s 需要通过未加密的 http 访问，更新已停止。"},
    {UpdateFailureKind::RedirectRefused, "redirect refused",
     "The update server sent the request on to %s; redirects are not followed, the update was stopped.",
     "更新服务器将请求转到了 %s；不会跟随转向，更新已停止。"},
    {UpdateFailureKind::UnsafeName, "unsafe file name",
     "The update description names the file %s outside the program folder; the update was refused. Please "
     "tell the server's operator.",
     "更新描述中的文件 %s 位于程序目录之外，更新已被拒绝。请联系服务器管理员。"},
    {UpdateFailureKind::ProxyLogin, "proxy login refused",
     "The proxy %s requires authentication. Start the program again to open the login window, enter the "
     "proxy's user name and password in its Advanced Settings, then enter the meeting again.",
     "代理服务器 %s 需要身份验证。请重新启动程序打开登录窗口，在其高级设置中输入代理服务器的用户名和密码，"
     "然后重新进入会议。"},
    {UpdateFailureKind::ConnectionRefused, "connection refused",
     "The update server %s could not be reached: connection refused. Please check the server's address and "
     "port, or tell the server's operator.",
     "无法连接更新服务器 %s：连接被拒绝。请检查服务器的地址和端口，或联系服务器管理员。"},
    {UpdateFailureKind::CutShort, "answer cut short",
     "The update servers kept closing the connection before the end of %s; the download was stopped. Please "
     "try again later or tell the server's operator.",
     "更新服务器多次在 %s 传输结束前关闭了连接，下载已停止。请稍后重试或联系服务器管理员。"},
    {UpdateFailureKind::Stalled, "no progress",
     "The download of %s made no progress for a long time and was stopped. Please check your network is "
     "working and try again.",
     "下载 %s 长时间没有进展，已停止。请检查您的网络是否正常后重试。"},
    {UpdateFailureKind::ProxyUnreachable, "proxy unreachable",
     "The proxy %s could not be reached (%r); nothing was downloaded through it. Please check the proxy's "
     "address and port in the login window's Advanced Settings, or ask your network's administrator.",
     "无法连接代理服务器 %s（%r），未通过它下载任何内容。请在登录窗口的高级设置中检查代理服务器的地址和端口，"
     "或联系您的网络管理员。"},
};

// A linear search is enough for a table this short, which is read only when a failure is reported.
const FailureRow& rowOf(UpdateFailureKind kind)
{
    for (const FailureRow& row : kRows) {
        if (row.kind == kind)
            return row;
    }
    // A kind without a row reads as "no failure" and gives the window an empty text, so each new
    // UpdateFailureKind needs a row of its own.
    return kRows[0];
}

} // namespace

// The pointer refers to a literal in kRows and stays good for the whole program run.
const char* updateFailureName(UpdateFailureKind kind)
{
    return rowOf(kind).name;
}

// Cause comes before detail and empty ones are left out. SizeMismatch with subject "a.dll" and
// detail "10 of 12" gives "size mismatch (a.dll; 10 of 12)"; an empty subject shows as "-".
std::string UpdateFailure::logText() const
{
    std::string text = updateFailureName(kind);
    text += " (" + (subject.empty() ? std::string("-") : subject);
    if (!cause.empty())
        text += "; " + cause;
    if (!detail.empty())
        text += "; " + detail;
    return text + ")";
}

std::string UpdateFailure::userText() const
{
    const FailureRow& row = rowOf(kind);
    // Language 1 picks the Chinese text, every other value the English one.
    std::string text = CLangText::instance().language() == 1 ? row.chinese : row.english;
    // Only the first "%s" is replaced, so a sentence may name its subject once.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, subject);
    // The cause in its brackets, or nothing where there is none.
    for (const auto& [open, close] : {std::pair<std::string, std::string>{" (", ")"}, {"（", "）"}}) {
        // The brackets belong to the slot, so an empty cause removes them too. "could not be
        // reached (%r); nothing" becomes "could not be reached; nothing" without a cause, or
        // "could not be reached (timed out); nothing" with the cause "timed out".
        const std::string slot = open + "%r" + close;
        const size_t causeAt = text.find(slot);
        if (causeAt != std::string::npos)
            text.replace(causeAt, slot.size(), cause.empty() ? std::string() : open + cause + close);
    }
    return text;
}

// Gives only host and port, which RunUpdate puts into the text shown to the user and into the log.
std::string storedProxyAddress(const std::string& programDir)
{
    char value[2048] = {};
    platform::IniFile(programDir + "UserCfg.ini").readString("CFG", "cfgProxy", "", value, sizeof value);
    ProxyConfig config;
    // An unset, unreadable or hostless setting all come back as an empty string, so the caller
    // needs no separate error path.
    if (parseProxyConfigText(value, config) != 0 || config.host.empty())
        return "";
    // The port is kept as text and may be missing: host "proxy" with port "8080" gives
    // "proxy:8080", without a port just "proxy".
    return config.port.empty() ? config.host : config.host + ":" + config.port;
}

// Expects the errno of the failed write, so the caller has to take it before another call changes
// it. A used-up quota (EDQUOT) counts as a full disk, because freeing space helps in both cases.
UpdateFailureKind writeFailureKind(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT ? UpdateFailureKind::DiskFull
                                                          : UpdateFailureKind::WriteFailed;
}

UpdateFailureKind transferErrorKind(unsigned long winHttpError)
{
    // Three TLS errors share one kind, since the user is told the same thing for each. Codes not
    // listed, timeouts and name lookups among them, end up as Network, whose advice is to check
    // the connection and try again.
    switch (winHttpError) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return UpdateFailureKind::CertificateRefused;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        return UpdateFailureKind::BadAnswer;
    default:
        return UpdateFailureKind::Network;
    }
}
