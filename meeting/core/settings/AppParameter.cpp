#include "meeting/core/settings/AppParameter.h"

#include "meeting/core/settings/MeetParamList.h"

#include <QByteArrayList>
#include <QMutex>
#include <QMutexLocker>

namespace {

const char kDefaultOemKey[] = "ZENTOR";

// Numbers that are not decimal text count as 0.
int decimalOf(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

uint16_t portNumberOf(const QByteArray& text)
{
    bool ok = false;
    const ushort value = text.toUShort(&ok, 10);
    return ok ? value : 0;
}

// Field n (from 1) of a ";"-separated value; empty when the value has fewer fields.
QByteArray fieldOf(const QByteArrayList& fields, int n)
{
    return n <= fields.size() ? fields.at(n - 1) : QByteArray();
}

QByteArray valueOf(const MeetParamList& params, const char* key)
{
    QByteArray value;
    params.getValue(key, value);
    return value;
}

QMutex& languageMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& appLanguage()
{
    static QString language;
    return language;
}

} // namespace

CAppParameterI::CAppParameterI(const MeetParamList& params)
{
    m_domain = params.getIntValue("-DOMAIN");

    const QByteArrayList meet = valueOf(params, "-MEET").split(';');
    m_meetId = decimalOf(fieldOf(meet, 1));
    m_meetKey = QString::fromUtf8(fieldOf(meet, 2));
    m_oemKey = QString::fromUtf8(fieldOf(meet, 3));
    if (m_oemKey.isEmpty())
        m_oemKey = QString::fromLatin1(kDefaultOemKey);

    const QByteArrayList account = valueOf(params, "-ACNT").split(';');
    m_loginId = decimalOf(fieldOf(account, 1));
    m_loginType = static_cast<uint8_t>(decimalOf(fieldOf(account, 2)));
    m_account = QString::fromUtf8(fieldOf(account, 3));
    // Hexadecimal keeps any script intact through the 8-bit blob.
    m_nickName = QString::fromUtf8(QByteArray::fromHex(fieldOf(account, 4)));

    const QByteArrayList servers = valueOf(params, "-ACSSVR").split(';');
    for (const QByteArray& server : servers) {
        const QByteArrayList fields = server.split(':');
        if (fields.size() < 2)
            continue;
        AccessServerEntry entry;
        entry.id = decimalOf(fields.at(0));
        entry.host = fields.at(1).toStdString();
        if (fields.size() > 2)
            entry.firstNumber = portNumberOf(fields.at(2));
        if (fields.size() > 3)
            entry.secondNumber = portNumberOf(fields.at(3));
        m_accessServers.append(entry);
    }

    const QByteArrayList logCfg = valueOf(params, "-LOGCFG").split(';');
    m_logReportEnabled = decimalOf(logCfg.first()) != 0;
    for (int i = 1; i < logCfg.size(); ++i)
        m_logReportSettings.append(QString::fromUtf8(logCfg.at(i)));

    m_phoneBook = QString::fromUtf8(valueOf(params, "-PHONBK"));
}

QList<AccessServerEntry>& CAppParameterI::getAccessSvrList()
{
    return m_accessServers;
}

int CAppParameterI::getClientType()
{
    return 0;
}

QString CAppParameterI::getLanguage()
{
    QMutexLocker lock(&languageMutex());
    return appLanguage();
}

int CAppParameterI::getMeetID()
{
    return m_meetId;
}

int CAppParameterI::getDomain()
{
    return m_domain;
}

int CAppParameterI::getLoginID()
{
    return m_loginId;
}

uint8_t CAppParameterI::getLoginType()
{
    return m_loginType;
}

QString CAppParameterI::getAccount()
{
    return m_account;
}

QString CAppParameterI::getMeetKey()
{
    return m_meetKey;
}

QString CAppParameterI::getNickName()
{
    return m_nickName;
}

QString CAppParameterI::getPhoneBook()
{
    return m_phoneBook;
}

QStringList CAppParameterI::getLogCfg(bool& enabled)
{
    enabled = m_logReportEnabled;
    return m_logReportSettings;
}

QString CAppParameterI::getOEMKey()
{
    return m_oemKey;
}

void CAppParameterI::setNickName(const QString& name)
{
    m_nickName = name;
}

void CAppParameterI::setLogin(int loginId, int loginType, const QString& account)
{
    m_loginId = loginId;
    m_loginType = static_cast<uint8_t>(loginType & 0xFF);
    m_account = account;
}

CAppParameter* getAppParameter()
{
    static CAppParameterI instance(MeetParamList::instance());
    return &instance;
}

void setAppLanguage(const QString& language)
{
    QMutexLocker lock(&languageMutex());
    appLanguage() = language;
}
