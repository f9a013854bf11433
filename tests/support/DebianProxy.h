// Debian's tinyproxy or squid as a user runs it: the package's own configuration file
// (/etc/tinyproxy/tinyproxy.conf, /etc/squid/squid.conf) copied into a folder of the
// test's, with only what a user changes: a free loopback port in place of the shipped
// one, the process id and log files in that folder, and the lines the test adds (a rule
// such as "ConnectPort 443"). The machine's own proxy service and files are never
// touched. Ended with the object.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "support/LoopbackPort.h"

#include <sys/stat.h>
#include <unistd.h>

class DebianProxy {
  public:
    enum Kind { Tinyproxy, Squid };

    DebianProxy(Kind kind, const QStringList& userLines = QStringList()) : m_kind(kind)
    {
        // The proxy leaves root for its own user ("tinyproxy", "proxy"), which writes its
        // logs here.
        ::chmod(m_dir.path().toLocal8Bit().constData(), 0777);
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt)
            start(userLines);
    }
    ~DebianProxy() { stop(); }
    DebianProxy(const DebianProxy&) = delete;
    DebianProxy& operator=(const DebianProxy&) = delete;

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString name() const
    {
        return m_kind == Tinyproxy ? QStringLiteral("tinyproxy") : QStringLiteral("squid");
    }
    // What went wrong when the proxy did not start.
    QString output() const { return m_output; }

    static QString shippedConfig(Kind kind)
    {
        return kind == Tinyproxy ? QStringLiteral("/etc/tinyproxy/tinyproxy.conf")
                                 : QStringLiteral("/etc/squid/squid.conf");
    }

  private:
    // The shipped file with the user's changes.
    QByteArray configText(int port, const QStringList& userLines) const
    {
        QFile shipped(shippedConfig(m_kind));
        if (!shipped.open(QIODevice::ReadOnly))
            return QByteArray();
        QString text = QString::fromUtf8(shipped.readAll());
        const QString dir = m_dir.path();
        QStringList added;
        if (m_kind == Tinyproxy) {
            text.replace(
                QRegularExpression(QStringLiteral("^Port [0-9]+$"), QRegularExpression::MultilineOption),
                QStringLiteral("Port %1").arg(port));
            text.replace(
                QRegularExpression(QStringLiteral("^LogFile .*$"), QRegularExpression::MultilineOption),
                QStringLiteral("LogFile \"%1/tinyproxy.log\"").arg(dir));
            text.replace(
                QRegularExpression(QStringLiteral("^PidFile .*$"), QRegularExpression::MultilineOption),
                QStringLiteral("PidFile \"%1/tinyproxy.pid\"").arg(dir));
            added << QStringLiteral("Listen 127.0.0.1");
        } else {
            text.replace(
                QRegularExpression(QStringLiteral("^http_port [0-9]+$"), QRegularExpression::MultilineOption),
                QStringLiteral("http_port 127.0.0.1:%1").arg(port));
            added << QStringLiteral("pid_filename %1/squid.pid").arg(dir)
                  << QStringLiteral("access_log %1/access.log").arg(dir)
                  << QStringLiteral("cache_log %1/cache.log").arg(dir);
        }
        added << userLines;
        return (text + QLatin1Char('\n') + added.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    }

    void start(const QStringList& userLines)
    {
        stop();
        const int port = loopback::freePort();
        QFile config(m_dir.filePath(name() + ".conf"));
        const QByteArray text = configText(port, userLines);
        if (port == 0 || text.isEmpty() || !config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_output = QStringLiteral("no %1 to copy").arg(shippedConfig(m_kind));
            return;
        }
        config.write(text);
        config.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (m_kind == Tinyproxy)
            m_process.start(QStringLiteral("tinyproxy"),
                            {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        else
            m_process.start(QStringLiteral("/usr/sbin/squid"),
                            {QStringLiteral("-N"), QStringLiteral("-f"), config.fileName()});
        if (!m_process.waitForStarted(10000)) {
            m_output = m_process.errorString();
            return;
        }
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (loopback::answers(port)) {
                m_port = port;
                return;
            }
            QThread::msleep(20);
        }
        m_output = QString::fromUtf8(m_process.readAll());
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // squid waits half a minute for open connections after a TERM: a test's
            // proxy has nothing to finish.
            m_process.terminate();
            if (!m_process.waitForFinished(m_kind == Squid ? 500 : 5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        m_port = 0;
    }

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};
