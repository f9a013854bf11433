// The update-server stub (tests/peers/update_stub) on free loopback ports, ended with
// the object, and a few direct requests to its control paths.
#pragma once

#include "support/WaitUntil.h"

#include <QProcess>
#include <QStringList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Runs the stub server as a Python child process and speaks plain HTTP to its control paths over
// raw sockets. Construction blocks until the child prints its ports and READY, or its attempts are
// used up. A non-empty port list is the one sign of success, so a test checks isRunning() first:
// the control requests take the first port with at(0), which throws on an empty list.
class UpdateStub {
  public:
    UpdateStub(const std::string& root, int ports, int throttleBytesPerSecond = 0,
               const std::string& tlsCert = {}, const std::string& tlsKey = {})
    {
        QStringList args{QString::fromUtf8(ZT_UPDATE_STUB_SCRIPT),
                         QStringLiteral("--root"),
                         QString::fromStdString(root),
                         QStringLiteral("--ports"),
                         QString::number(ports),
                         QStringLiteral("--throttle"),
                         QString::number(throttleBytesPerSecond)};
        // The certificate decides alone: a key passed without one is not handed on.
        if (!tlsCert.empty())
            args << QStringLiteral("--tls-cert") << QString::fromStdString(tlsCert)
                 << QStringLiteral("--tls-key") << QString::fromStdString(tlsKey);
        // A start can fail on a loaded machine (no process to be had for a moment); the stub
        // binds its ports itself, so a stub that did not come up is started once more.
        for (int attempt = 0; attempt < 3 && m_ports.empty(); ++attempt)
            startOnce(args);
    }
    ~UpdateStub()
    {
        // The child sees end of input first and has 10 seconds to exit by itself; kill comes only
        // after that, and the last wait collects the killed process.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool isRunning() const { return !m_ports.empty(); }
    const std::vector<int>& ports() const { return m_ports; }
    int httpsPort() const { return m_httpsPort; }
    // "127.0.0.1:p1;127.0.0.1:p2;..." for the first count ports, with a base path.
    std::string endpoints(size_t count, const std::string& basePath = {}) const
    {
        std::string text;
        for (size_t i = 0; i < count && i < m_ports.size(); ++i)
            text += (i ? ";" : "") + std::string("127.0.0.1:") + std::to_string(m_ports[i]) + basePath;
        return text;
    }
    std::string script(const std::string& json) const { return control("POST", "/__stub/script", json); }
    std::string requests() const { return control("GET", "/__stub/requests", ""); }
    void reset() const { control("POST", "/__stub/reset", ""); }

  private:
    // On failure m_ports stays empty, which the constructor's loop takes as the signal to try
    // again.
    void startOnce(const QStringList& args)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        QByteArray output;
        // Output is gathered across reads because READY may arrive in pieces; a child that exits
        // early ends the wait at once.
        waitUntil([&] {
            m_process.waitForReadyRead(50);
            output += m_process.readAllStandardOutput();
            return output.contains("READY\n") || m_process.state() == QProcess::NotRunning;
        });
        if (!output.contains("READY\n")) {
            if (m_process.state() != QProcess::NotRunning)
                m_process.kill();
            // The process must have ended before the next attempt, as QProcess refuses to start
            // while one is running.
            m_process.waitForFinished(10000);
            qWarning("update stub did not come up: %s (exit %d) %s", qPrintable(m_process.errorString()),
                     m_process.exitCode(), m_process.readAllStandardError().constData());
            return;
        }
        // "PORT 5001" adds 5001, in the order printed.
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("PORT "))
                m_ports.push_back(line.mid(5).toInt());
            else if (line.startsWith("HTTPS "))
                m_httpsPort = line.mid(6).toInt();
        }
    }

    // Opens a new connection for each request. A failed connect and an empty body both return an
    // empty string.
    std::string control(const std::string& method, const std::string& path, const std::string& body) const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_ports.at(0)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // "Connection: close" matters: the read loop below ends when the peer closes, not at a
            // length.
            const std::string request = method + " " + path +
                                        " HTTP/1.1\r\nHost: stub\r\nConnection: close\r\n" +
                                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            char buffer[65536];
            ssize_t n;
            while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        const size_t bodyStart = reply.find("\r\n\r\n");
        // Skips the four bytes of the blank line; the status line is dropped unchecked.
        return bodyStart == std::string::npos ? std::string() : reply.substr(bodyStart + 4);
    }

    QProcess m_process;
    std::vector<int> m_ports;
    // Stays 0 unless the child prints an HTTPS line.
    int m_httpsPort = 0;
};
