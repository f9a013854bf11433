// The HTTP proxy of tests/peers/auth_proxy on a free loopback port, demanding the given
// login (none when user is empty); ended with the object. Its requests are read back
// from the log it writes. The including target names ZT_AUTH_PROXY_SCRIPT (zt_build_paths).
#pragma once

#include "support/PortLine.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class AuthProxy {
  public:
    AuthProxy(const QString& user, const QString& password)
    {
        QStringList args{QString::fromUtf8(ZT_AUTH_PROXY_SCRIPT), QStringLiteral("--log"), logPath()};
        if (!user.isEmpty())
            args << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        m_port = readPortLine(m_process);
    }
    ~AuthProxy()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    AuthProxy(const AuthProxy&) = delete;
    AuthProxy& operator=(const AuthProxy&) = delete;

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // One object per request: "method", "target", "auth" ("ok", "missing", "wrong").
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        }
        return out;
    }
    // How many requests were let through with the right login.
    int authorised() const
    {
        int count = 0;
        for (const QJsonObject& request : requests())
            count += request.value(QStringLiteral("auth")).toString() == QLatin1String("ok") ? 1 : 0;
        return count;
    }

  private:
    QString logPath() const { return m_dir.path() + QStringLiteral("/requests.log"); }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
