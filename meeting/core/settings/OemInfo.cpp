#include "meeting/core/settings/OemInfo.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/UiLanguage.h"

#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace {

constexpr const char* kEditionCodes[OEM_EDITION_COUNT] = {
    "ZENTOR", "OMBU", "WELMO", "DRAVIK", "ORSAL", "PRAXO", "TOMBAX",
};

struct UrlPathRow {
    int id;
    const char* path;
};

constexpr UrlPathRow kUrlPaths[] = {
    {2, "/entrance"},
    {3, "/default.action#contact"},
    {4, "/default.action#account"},
    {5, "/alipay.action"},
    {6, "/less_seat"},
    {7, "/meet_mgr"},
    {8, "/account_management"},
    {9, "/help_manual"},
    {10, "/help_questions"},
    {11, "/findPass.action"},
    {12, "/create_duzazuderi"},
    {13, "/create_pstnmeeting"},
    {14, "/regAccount.action"},
    {15, "/servlet/setup_download"},
    {16, "/record_download"},
    {17, "/servlet/unreg_pop"},
    {18, "/readnews_voiceSethelp.action"},
    {19, "/mainvideo_closeAD.action"},
    {20, "/servlet/HistoryMeeting"},
    {21, "/servlet/joinconference"},
    {22, "/servlet/ClientLogin"},
    {23, "/servlet/ClientStartMeet"},
    {24, "/servlet/ClientStartMeet2"},
    {25, "/servlet/ClientCreateNetMeet"},
    {26, "/servlet/ClientCreatePstnMeet"},
    {27, "/servlet/ClientGetMeetKey"},
    {28, "/servlet/GetInvitedMeets"},
    {29, "/servlet/HandShake"},
    {30, "/groups"},
    {31, "/his"},
    {32, "/add"},
    {33, "/servlet/httpping"},
};

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A resource holds at most this many characters, as the launcher's string table does.
constexpr int kResourceChars = 2048;

} // namespace

OemInfo& OemInfo::instance()
{
    // Never destroyed: used until the process is terminated.
    static OemInfo* info = new OemInfo(launcherResources(), defaultOemSettings());
    return *info;
}

OemInfo::OemInfo(const ZtLauncherResources* resources, OemSettings* settings)
    : m_resources(resources), m_settings(settings)
{
    m_productName = loadResString(RES_PRODUCT_NAME);
    m_oemCode = loadResString(RES_OEM_CODE);
    m_company = loadResString(RES_COMPANY);
    m_webHost = loadResString(RES_WEB_HOST);
    m_currentServer = m_webHost;
    m_serverList = loadResString(RES_SERVER_LIST);
    m_serverListInUse = m_serverList;
    m_businessText = loadResString(RES_BUSINESS);
    m_tunnelParams = loadResString(RES_TUNNEL);

    if (m_settings && m_settings->getInt(SET_USE_CFG_MEET_SVR, 0) > 0)
        setCfgServerList(m_settings->getString(SET_CFG_MEET_SVR));

    if (m_resources && m_resources->version == ZT_LAUNCHER_RESOURCES_VERSION && m_resources->loadIcon) {
        for (int size : kIconSizes) {
            const unsigned char* data = nullptr;
            size_t bytes = 0;
            if (!m_resources->loadIcon(m_resources, RES_APP_ICON, size, &data, &bytes) || !data || bytes == 0)
                continue;
            QImage image;
            if (bytes > static_cast<size_t>(INT_MAX) || !image.loadFromData(data, static_cast<int>(bytes)))
                continue;
            m_appIcon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
        }
    }
}

QPixmap OemInfo::appPixmap(int width, int height) const
{
    return m_appIcon.pixmap(QSize(width, height), QIcon::Normal, QIcon::Off);
}

QString OemInfo::loadResString(int id) const
{
    int result = -EINVAL;
    std::vector<char> buffer(kResourceChars * 4, '\0');
    if (m_resources && m_resources->version == ZT_LAUNCHER_RESOURCES_VERSION && m_resources->loadString)
        result = m_resources->loadString(m_resources, static_cast<unsigned int>(id), buffer.data(),
                                         static_cast<int>(buffer.size()));
    if (result <= 0) {
        zlog::Main.error("Get resouce(%d) failed! (err:%d)", id, result == 0 ? ENOENT : -result);
        return QString();
    }
    const int length = std::min(result, static_cast<int>(buffer.size()) - 1);
    QString text = QString::fromUtf8(buffer.data(), length).left(kResourceChars - 1);
    return chooseTranslation(
        text, platform::chooseUiLanguage(m_settings ? m_settings->getString(SET_LANGUAGE) : QString()));
}

QString OemInfo::chooseTranslation(const QString& text, const QString& language)
{
    const QStringList parts = text.split(QStringLiteral("{}"), Qt::KeepEmptyParts);
    const QString prefix = language + QLatin1Char(':');
    for (const QString& part : parts) {
        if (part.startsWith(prefix, Qt::CaseSensitive))
            return part.mid(prefix.size());
    }
    return parts.value(0);
}

bool OemInfo::isOEM(int row) const
{
    if (row < 0 || row >= OEM_EDITION_COUNT)
        return false;
    return m_oemCode == QLatin1String(kEditionCodes[row]);
}

const char* OemInfo::editionCode(int row)
{
    return row >= 0 && row < OEM_EDITION_COUNT ? kEditionCodes[row] : "";
}

QString OemInfo::urlPath(int id)
{
    for (const UrlPathRow& row : kUrlPaths) {
        if (row.id == id)
            return QString::fromLatin1(row.path);
    }
    return QString();
}

QString OemInfo::getUrl(int id) const
{
    if (id == 0)
        return m_serverList;
    if (id == 1)
        return m_serverListInUse;
    return m_currentServer + urlPath(id);
}

void OemInfo::setCfgServerList(const QString& list)
{
    const QStringList servers = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (servers.isEmpty()) {
        m_serverListInUse = m_serverList;
        if (m_settings)
            m_settings->setInt(SET_USE_CFG_MEET_SVR, 0);
        m_currentServer = m_webHost;
        return;
    }
    m_serverListInUse = list;
    if (m_settings) {
        m_settings->setString(SET_CFG_MEET_SVR, list);
        m_settings->setInt(SET_USE_CFG_MEET_SVR, 1);
    }
    m_currentServer = servers.first();
}
