// Test helpers of the portal client: the local portal stub process, a scripted
// resolver and an environment with in-memory INI files.
#pragma once

#include "meeting/core/http/PortalEnvironment.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>

// The portal stub on a free loopback port, ended with the object.
class PortalStub {
  public:
    // extraArguments go to the stub (e.g. "--address-book", <file>).
    explicit PortalStub(const QStringList& extraArguments = QStringList());
    ~PortalStub();
    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" or the same with another host.
    QString url(const QString& host = QStringLiteral("127.0.0.1")) const;

    struct Reply {
        int status = 200;
        QByteArray body = "{\"RspCode\":0,\"RspDesc\":\"success\"}";
        int delayMs = 0;
        QString mode = QStringLiteral("normal");
        int times = 0; // 0: every request
        int gapMs = 0; // pause between the chunks of the chunked modes
    };
    void script(const QString& path, const Reply& reply);
    void script(const QString& path, int status, const QByteArray& body, int times = 0);
    // Requests received so far, in arrival order.
    QJsonArray requests() const;
    QJsonArray requests(const QString& path) const;
    void reset();
    // The address-book paths answer with this HTTP status and "errCode".
    void addressBookAnswer(int status, int errCode);

  private:
    QByteArray control(const QString& path, const QByteArray& body) const;
    QProcess m_process;
    int m_port = 0;
};

// Answers look-ups from a table: a domain absent from it fails with 11001.
class ScriptedResolver : public PortalResolver {
    Q_OBJECT
  public:
    bool explainDomain(const void* requester, const QString& domain) override;
    QMap<QString, quint32> addresses; // network order, as the resolver hands it out
    QStringList asked;
    bool refuse = false;
    // Answers wait until release() when held.
    bool hold = false;
    void release();

  private:
    struct Pending {
        quintptr requester;
        QString domain;
    };
    void answer(const Pending& pending);
    QList<Pending> m_held;
};

// 127.0.0.1 in network order.
quint32 loopbackAddress();
// A loopback port nothing listens on.
int closedLoopbackPort();

class TestPortalEnvironment : public PortalEnvironment {
  public:
    TestPortalEnvironment();
    ~TestPortalEnvironment() override;

    QString exeDir() override { return QStringLiteral("/program/"); }
    QString readIniString(const QString& section, const QString& key, const QString& iniFile) override;
    bool writeIniString(const QString& section, const QString& key, const QString& value,
                        const QString& iniFile) override;
    int getProxyConfig(HttpProxyConfig& out) override;
    QString serverList() override { return servers; }
    QString urlPath(int id) override;
    QString meetingText() override { return meeting; }
    PortalResolver* resolver() override { return &dns; }

    // Keyed "file|section|key", section and key in lower case as INI files compare them.
    QMap<QString, QString> ini;
    HttpProxyConfig proxy;
    int proxyResult = 0;
    QString servers;
    QString meeting = QStringLiteral("Meeting");
    ScriptedResolver dns;
};
