// The test of an HTTP proxy the user entered: it is asked for a tunnel (CONNECT) to a
// server, as https through it is, with the proxy's login when one is given. An open
// port that is no proxy does not pass: only the proxy's own answer counts.
#pragma once

#include "platform/winhttp/WinHttpErrors.h"

#include <QString>
#include <atomic>

struct ProxyProbeResult {
    // 0 when the proxy answered; else the WinHTTP number of the failure (no connection,
    // no HTTP answer, time-out, cancelled).
    DWORD error = 0;
    // The proxy's answer to the tunnel request: 200 granted, 407 a login is wanted (or
    // the one given was refused), others refused; 0 when no answer came.
    long status = 0;
};

// Blocking: ends within timeoutMs, or soon after *cancel (when given) becomes true.
ProxyProbeResult probeProxyTunnel(const QString& proxyHost, quint16 proxyPort, const QString& user,
                                  const QString& password, const QString& targetHost, quint16 targetPort,
                                  int timeoutMs, const std::atomic<bool>* cancel);
