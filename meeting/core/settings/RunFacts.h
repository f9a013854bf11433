// What a run knows of itself from its start: the meeting and its key, the own account,
// the access and web servers, the log report's settings and the language. One value,
// built once by the application object from the start parameters and the chosen
// language, then handed to the modules and windows: nothing reads the stores for these
// facts later, so no part of the run sees them otherwise than another, whichever asks
// first.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

class MeetParamList;

struct AccessServerEntry {
    std::string host;
    uint16_t firstNumber = 0;
    uint16_t secondNumber = 4063;
    int32_t id = 0;

    bool operator==(const AccessServerEntry& o) const
    {
        return host == o.host && firstNumber == o.firstNumber && secondNumber == o.secondNumber && id == o.id;
    }
};

class RunFacts {
  public:
    // No meeting: what a run without start parameters knows.
    RunFacts() = default;
    // The builder: reads only its arguments.
    static RunFacts fromStartParameters(const MeetParamList& params, const QString& language);

    const QList<AccessServerEntry>& getAccessSvrList() const { return m_accessServers; }
    // The access servers as the start parameters gave them ("-ACSSVR"), for the log.
    const QByteArray& getAccessSvrText() const { return m_accessServerText; }
    // Tunnel mode ("-TUNNEL" above 0) reaches the meeting through the web servers
    // ("-WEBSVR", ";"-separated) first.
    bool isTunnel() const { return m_tunnel > 0; }
    const QByteArray& getWebServers() const { return m_webServers; }
    const QString& getLanguage() const { return m_language; }
    int getMeetID() const { return m_meetId; }
    int getDomain() const { return m_domain; }
    int getLoginID() const { return m_loginId; }
    uint8_t getLoginType() const { return m_loginType; }
    const QString& getAccount() const { return m_account; }
    // A secret: shown and logged only through toLogText.
    const QString& getMeetKey() const { return m_meetKey; }
    const QString& getNickName() const { return m_nickName; }
    const QString& getPhoneBook() const { return m_phoneBook; }
    QStringList getLogCfg(bool& enabled) const
    {
        enabled = m_logReportEnabled;
        return m_logReportSettings;
    }
    const QString& getOEMKey() const { return m_oemKey; }

    // The login's changes: the own nickname, and the account the server assigns.
    void setNickName(const QString& name) { m_nickName = name; }
    void setLogin(int loginId, int loginType, const QString& account);

    // One line for the log, the meeting key redacted.
    QByteArray toLogText() const;

    bool operator==(const RunFacts& o) const;
    bool operator!=(const RunFacts& o) const { return !(*this == o); }

  private:
    int32_t m_domain = 0;
    int32_t m_meetId = 0;
    QString m_meetKey;
    QString m_oemKey = QStringLiteral("ZENTOR");
    int32_t m_loginId = 0;
    uint8_t m_loginType = 0;
    QString m_nickName;
    QString m_account;
    QString m_phoneBook;
    bool m_logReportEnabled = false;
    QStringList m_logReportSettings;
    QList<AccessServerEntry> m_accessServers;
    QByteArray m_accessServerText;
    int m_tunnel = 0;
    QByteArray m_webServers;
    QString m_language;
};

// The one value of a run's facts as the parts it was handed to share it: each reads the
// same facts and sees the changes the login makes. Any thread.
class SharedRunFacts {
  public:
    explicit SharedRunFacts(RunFacts facts = RunFacts()) : m_facts(std::move(facts)) {}

    RunFacts get() const
    {
        QMutexLocker lock(&m_lock);
        return m_facts;
    }
    void setNickName(const QString& name)
    {
        QMutexLocker lock(&m_lock);
        m_facts.setNickName(name);
    }
    void setLogin(int loginId, int loginType, const QString& account)
    {
        QMutexLocker lock(&m_lock);
        m_facts.setLogin(loginId, loginType, account);
    }

  private:
    mutable QMutex m_lock;
    RunFacts m_facts;
};
