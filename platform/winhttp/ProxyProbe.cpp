/*
 * Tests a proxy by having libcurl open a CONNECT tunnel through it and stop there. The call blocks
 * while libcurl polls the caller's cancel flag through the progress call-back. Afterwards the
 * flag, the curl result and the proxy's CONNECT status are weighed in that order to fill either
 * the error or the status.
 */
#include "platform/winhttp/ProxyProbe.h"

#include "platform/winhttp/WinHttpState.h"

namespace {

int onProbeProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A non-zero return makes libcurl abort the transfer; without a flag the probe runs to its end
    // or its time-out.
    return cancel && cancel->load() ? 1 : 0;
}

QByteArray bracketed(const QString& host)
{
    // An IPv6 address needs brackets to keep its colons apart from the port's: "::1" with port
    // 8080 gives "[::1]:8080".
    return (host.contains(':') ? QLatin1Char('[') + host + QLatin1Char(']') : host).toUtf8();
}

} // namespace

ProxyProbeResult probeProxyTunnel(const QString& proxyHost, quint16 proxyPort, const QString& user,
                                  const QString& password, const QString& targetHost, quint16 targetPort,
                                  int timeoutMs, const std::atomic<bool>* cancel)
{
    ProxyProbeResult result;
    winhttp::initCurlOnce();
    winhttp::CurlEasy easy(curl_easy_init());
    if (!easy) {
        result.error = ERROR_WINHTTP_INTERNAL_ERROR;
        return result;
    }
    CURL* handle = easy.get();
    const QByteArray url = "http://" + bracketed(targetHost) + ":" + QByteArray::number(targetPort) + "/";
    const QByteArray proxy = "http://" + bracketed(proxyHost) + ":" + QByteArray::number(proxyPort);
    const QByteArray userText = user.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());
    // An http URL would otherwise go to the proxy as an ordinary request; this forces CONNECT, and
    // the next option ends the exchange once the tunnel stands.
    curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "ZTMeetingClient");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    if (!userText.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, userText.constData());
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, passwordText.constData());
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    // libcurl leaves the progress call-back uncalled unless this is switched off, and cancelling
    // depends on it.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProbeProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &status);
    // The flag comes first: a cancel set late still wins over an answer that has arrived. A
    // refusal such as 407 makes curl report a failure, yet its status is above 0, so it counts as
    // an answer with error 0.
    if (cancel && cancel->load()) {
        result.error = ERROR_WINHTTP_OPERATION_CANCELLED;
    } else if (code == CURLE_OK || status > 0) {
        // An answer of the proxy, granted or not.
        result.status = status;
    } else {
        result.error = winHttpErrorFromCurl(code);
    }
    return result;
}
