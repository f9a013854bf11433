// Typed start parameters of the run, parsed once from the process-wide parameter list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

struct AccessServerEntry {
    std::string host;
    uint16_t firstNumber = 0;
    uint16_t secondNumber = 4063;
    int32_t id = 0;
};

class CAppParameter {
  public:
    virtual ~CAppParameter() = default;
    virtual QList<AccessServerEntry>& getAccessSvrList() = 0;
    virtual int getClientType() = 0;
    virtual QString getLanguage() = 0;
    virtual int getMeetID() = 0;
    virtual int getDomain() = 0;
    virtual int getLoginID() = 0;
    virtual uint8_t getLoginType() = 0;
    virtual QString getAccount() = 0;
    virtual QString getMeetKey() = 0;
    virtual QString getNickName() = 0;
    virtual QString getPhoneBook() = 0;
    virtual QStringList getLogCfg(bool& enabled) = 0;
    virtual QString getOEMKey() = 0;
    virtual void setNickName(const QString& name) = 0;
    virtual void setLogin(int loginId, int loginType, const QString& account) = 0;
};

class MeetParamList;

class CAppParameterI : public CAppParameter {
  public:
    // Parses the given list (the process-wide one for getAppParameter()).
    explicit CAppParameterI(const MeetParamList& params);
    QList<AccessServerEntry>& getAccessSvrList() override;
    int getClientType() override;
    QString getLanguage() override;
    int getMeetID() override;
    int getDomain() override;
    int getLoginID() override;
    uint8_t getLoginType() override;
    QString getAccount() override;
    QString getMeetKey() override;
    QString getNickName() override;
    QString getPhoneBook() override;
    QStringList getLogCfg(bool& enabled) override;
    QString getOEMKey() override;
    void setNickName(const QString& name) override;
    void setLogin(int loginId, int loginType, const QString& account) override;

  private:
    int32_t m_domain = 0;
    int32_t m_meetId = 0;
    QString m_meetKey;
    QString m_oemKey;
    int32_t m_loginId = 0;
    uint8_t m_loginType = 0;
    QString m_nickName;
    QString m_account;
    QString m_phoneBook;
    bool m_logReportEnabled = false;
    QStringList m_logReportSettings;
    QList<AccessServerEntry> m_accessServers;
};

// The process-wide instance, built on first call from the process-wide parameter list.
CAppParameter* getAppParameter();

// The user-interface language the run holds; the application object sets it.
void setAppLanguage(const QString& language);
