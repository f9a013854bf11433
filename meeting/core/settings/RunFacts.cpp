#include "meeting/core/settings/RunFacts.h"

#include "meeting/core/settings/MeetParamList.h"
#include "platform/TextHelpers.h"

#include <QByteArrayList>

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

} // namespace

RunFacts RunFacts::fromStartParameters(const MeetParamList& params, const QString& language)
{
    RunFacts f;
    f.m_language = language;
    f.m_domain = params.getIntValue("-DOMAIN");

    const QByteArrayList meet = valueOf(params, "-MEET").split(';');
    f.m_meetId = decimalOf(fieldOf(meet, 1));
    f.m_meetKey = QString::fromUtf8(fieldOf(meet, 2));
    f.m_oemKey = QString::fromUtf8(fieldOf(meet, 3));
    if (f.m_oemKey.isEmpty())
        f.m_oemKey = QString::fromLatin1(kDefaultOemKey);

    const QByteArrayList account = valueOf(params, "-ACNT").split(';');
    f.m_loginId = decimalOf(fieldOf(account, 1));
    f.m_loginType = static_cast<uint8_t>(decimalOf(fieldOf(account, 2)));
    f.m_account = QString::fromUtf8(fieldOf(account, 3));
    // Hexadecimal keeps any script intact through the 8-bit blob.
    f.m_nickName = QString::fromUtf8(QByteArray::fromHex(fieldOf(account, 4)));

    f.m_accessServerText = valueOf(params, "-ACSSVR");
    for (const QByteArray& server : f.m_accessServerText.split(';')) {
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
        f.m_accessServers.append(entry);
    }

    const QByteArrayList logCfg = valueOf(params, "-LOGCFG").split(';');
    f.m_logReportEnabled = decimalOf(logCfg.first()) != 0;
    for (int i = 1; i < logCfg.size(); ++i)
        f.m_logReportSettings.append(QString::fromUtf8(logCfg.at(i)));

    f.m_phoneBook = QString::fromUtf8(valueOf(params, "-PHONBK"));
    f.m_tunnel = params.getIntValue("-TUNNEL");
    f.m_webServers = valueOf(params, "-WEBSVR");
    return f;
}

void RunFacts::setLogin(int loginId, int loginType, const QString& account)
{
    m_loginId = loginId;
    m_loginType = static_cast<uint8_t>(loginType & 0xFF);
    m_account = account;
}

QByteArray RunFacts::toLogText() const
{
    return "meeting:" + QByteArray::number(m_meetId) + ", key:" + redactSecret(m_meetKey.toUtf8()) +
           ", domain:" + QByteArray::number(m_domain) + ", oem:" + m_oemKey.toUtf8() +
           ", login:" + QByteArray::number(m_loginId) + "/" + QByteArray::number(m_loginType) +
           ", access servers:" + QByteArray::number(m_accessServers.size()) +
           ", tunnel:" + QByteArray::number(m_tunnel) + ", language:" + m_language.toUtf8();
}

bool RunFacts::operator==(const RunFacts& o) const
{
    return m_domain == o.m_domain && m_meetId == o.m_meetId && m_meetKey == o.m_meetKey &&
           m_oemKey == o.m_oemKey && m_loginId == o.m_loginId && m_loginType == o.m_loginType &&
           m_nickName == o.m_nickName && m_account == o.m_account && m_phoneBook == o.m_phoneBook &&
           m_logReportEnabled == o.m_logReportEnabled && m_logReportSettings == o.m_logReportSettings &&
           m_accessServers == o.m_accessServers && m_accessServerText == o.m_accessServerText &&
           m_tunnel == o.m_tunnel && m_webServers == o.m_webServers && m_language == o.m_language;
}
