// Debian's tinyproxy, as users run it in front of the portal and the update servers, on a
// free loopback port and demanding the given Basic login (none when user is empty). Its
// configuration and log live in a folder of its own: /etc is never read. Ended with the
// object.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "support/LoopbackPort.h"

#include <unistd.h>

class Tinyproxy {
  public:
    Tinyproxy(const QString& user, const QString& password)
    {
        // A port found free may be taken before the proxy binds it: then another is tried.
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt)
            start(user, password);
    }
    ~Tinyproxy() { stop(); }
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString log() const
    {
        QFile file(m_dir.filePath("tinyproxy.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // How many requests the proxy passed on to a server (each one it let through).
    int forwarded() const { return static_cast<int>(log().count("Established connection to host")); }

  private:
    void start(const QString& user, const QString& password)
    {
        stop();
        const int port = loopback::freePort();
        QFile config(m_dir.filePath("tinyproxy.conf"));
        if (port == 0 || !config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QString text =
            QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nMaxClients 50\nLogLevel Connect\n"
                           "LogFile \"%2\"\n")
                .arg(port)
                .arg(m_dir.filePath("tinyproxy.log"));
        if (!user.isEmpty())
            text += QStringLiteral("BasicAuth %1 %2\n").arg(user, password);
        config.write(text.toUtf8());
        config.close();
        m_process.start(QStringLiteral("tinyproxy"),
                        {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        if (!m_process.waitForStarted(10000))
            return;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (loopback::answers(port)) {
                m_port = port;
                return;
            }
            QThread::msleep(10);
        }
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        m_port = 0;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
