// The head of an HTTP answer reaches the portal's client (and the update run) from the
// portal, a proxy or whatever stands between: its status lines and header lines, one call
// a line as libcurl hands them over. Input: one byte of the request's side (bit 0 through a
// proxy, bit 1 with a proxy login, bit 2 a secure request), then the answer's head, split
// into lines after each "\n". Every line is taken without fault; what is kept is the last
// answer's own (nothing of an interim answer, a redirect or a challenge before it); its
// header queries read back as kept; and the proxy login status is the answer's status or,
// for a 401 through a proxy, 407, never anything else.
#include "platform/winhttp/WinHttpState.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The status libcurl reads from a status line: the three digits after the version.
long statusOfLine(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    if (space < 0)
        return 0;
    bool ok = false;
    const long status = line.mid(space + 1, 3).toLong(&ok);
    return ok && status >= 100 && status <= 999 ? status : 0;
}

void checkQueries(const winhttp::RequestState& request)
{
    for (const auto& header : request.responseHeaders) {
        if (header.first.isEmpty() || header.first.contains(':'))
            std::abort();
        const QByteArray* found = request.responseHeader(header.first.toLower());
        // The first header of a name answers for it, whatever its spelling.
        const QByteArray* first = nullptr;
        for (const auto& other : request.responseHeaders)
            if (!first && other.first.compare(header.first, Qt::CaseInsensitive) == 0)
                first = &other.second;
        if (!found || found != first)
            std::abort();
        char small[4];
        DWORD size = sizeof small;
        const DWORD error = winhttp::copyText(*found, small, &size);
        if (found->size() + 1 > int(sizeof small)) {
            if (error != ERROR_INSUFFICIENT_BUFFER || size != DWORD(found->size() + 1))
                std::abort();
        } else if (error != 0 || size != DWORD(found->size()) || QByteArray(small, int(size)) != *found) {
            std::abort();
        }
    }
    if (const QByteArray* length = request.responseHeader("Content-Length")) {
        DWORD value = 0;
        if (winhttp::parseNumber(*length, &value) == 0) {
            bool ok = false;
            if (length->trimmed().toULongLong(&ok) != value || !ok)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t side = data[0];
    const QByteArray head(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    auto session = std::make_shared<winhttp::SessionState>();
    if (side & 1)
        session->proxyUrl = "http://127.0.0.1:3128";
    if (side & 2)
        session->proxyUser = "ann";
    auto connection = std::make_shared<winhttp::ConnectionState>();
    connection->session = session;
    winhttp::RequestState request;
    request.connection = connection;
    request.secure = (side & 4) != 0;
    request.responseBody = "an earlier answer's body";

    long status = 0;
    int linesSinceStatus = 0;
    qsizetype at = 0;
    while (at < head.size()) {
        qsizetype end = head.indexOf('\n', at);
        end = end < 0 ? head.size() : end + 1;
        QByteArray line = head.mid(at, end - at);
        at = end;
        const size_t taken = winhttp::onHeaderLine(line.data(), 1, size_t(line.size()), &request);
        if (taken != size_t(line.size()))
            std::abort();
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("HTTP/")) {
            status = statusOfLine(trimmed);
            linesSinceStatus = 0;
            if (!request.responseHeaders.empty() || !request.responseBody.isEmpty())
                std::abort();
        } else if (!trimmed.isEmpty()) {
            ++linesSinceStatus;
        }
    }
    if (int(request.responseHeaders.size()) > linesSinceStatus)
        std::abort();
    checkQueries(request);

    const long answered = winhttp::proxyLoginStatus(request, status);
    const bool proxyAnswer = status == 401 && !request.secure && !session->proxyUrl.isEmpty();
    if (!proxyAnswer && answered != status)
        std::abort();
    if (proxyAnswer && answered != status && answered != 407)
        std::abort();
    // A login sent to the proxy, or the proxy's own challenge: its 401 is the proxy's refusal.
    if (proxyAnswer && (!session->proxyUser.isEmpty() || request.responseHeader("proxy-authenticate")) &&
        answered != 407)
        std::abort();
    return 0;
}
