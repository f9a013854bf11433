#include "meeting/core/settings/AppDataSaveFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/RunFacts.h"
#include "platform/FileHelpers.h"
#include "platform/IniFile.h"
#include "platform/TextHelpers.h"

#include <QFile>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace AppData {

const char* keyOf(int id)
{
    switch (id) {
#define ZT_APP_DATA_KEY(id, name, type)                                                                      \
    case id:                                                                                                 \
        return #name;
        ZT_APP_DATA_SETTINGS(ZT_APP_DATA_KEY)
#undef ZT_APP_DATA_KEY
    default:
        return nullptr;
    }
}

Type typeOf(int id)
{
    switch (id) {
#define ZT_APP_DATA_TYPE(id, name, type)                                                                     \
    case id:                                                                                                 \
        return Type::type;
        ZT_APP_DATA_SETTINGS(ZT_APP_DATA_TYPE)
#undef ZT_APP_DATA_TYPE
    default:
        return Type::Text;
    }
}

int settingCount()
{
#define ZT_APP_DATA_ONE(id, name, type) +1
    return 0 ZT_APP_DATA_SETTINGS(ZT_APP_DATA_ONE);
#undef ZT_APP_DATA_ONE
}

} // namespace AppData

namespace {

constexpr const char* kCfgSection = "CFG";
// Values are read through a buffer of this size: longer ones are cut to 2,047 bytes.
constexpr size_t kValueBufferBytes = 2048;

bool isMeetingId(int id)
{
    return id >= 10 && id <= 999;
}

std::vector<std::string> splitItems(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string joinItems(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += item + ";";
    return list;
}

} // namespace

CAppDataSaveFileI::CAppDataSaveFileI() : CAppDataSaveFileI(getExeDir()) {}

CAppDataSaveFileI::CAppDataSaveFileI(const QString& folder)
{
    QString dir = folder;
    addPathSeparator(dir);
    const std::string base = QFile::encodeName(dir).toStdString();
    m_lastInfoPath = base + "LastInfo.ini";
    m_userCfgPath = base + "UserCfg.ini";
    m_testCfgPath = base + "TestCfg.ini";
}

int64_t CAppDataSaveFileI::nowSeconds() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

const std::string& CAppDataSaveFileI::fileOf(int id) const
{
    if (id < 1000)
        return m_lastInfoPath;
    if (id < 2000)
        return m_userCfgPath;
    return m_testCfgPath;
}

std::string CAppDataSaveFileI::sectionOf(int meetId, int id) const
{
    return isMeetingId(id) ? std::to_string(meetId) : std::string(kCfgSection);
}

std::string CAppDataSaveFileI::readValue(const std::string& section, int id) const
{
    const char* key = AppData::keyOf(id);
    if (!key)
        return {};
    char buffer[kValueBufferBytes];
    const size_t n = platform::IniFile(fileOf(id)).readString(section, key, "", buffer, sizeof buffer);
    return std::string(buffer, n);
}

QString CAppDataSaveFileI::getWholeString(int id)
{
    const char* key = AppData::keyOf(id);
    if (!key || isMeetingId(id))
        return getString(id);
    const std::optional<std::string> value = platform::IniFile(fileOf(id)).value(kCfgSection, key);
    return value ? QString::fromStdString(*value) : QString();
}

namespace {

std::mutex g_writeFailureMutex;
std::function<void()> g_writeFailureHandler;
bool g_writeFailureReported = false;

void reportWriteFailure(const std::string& file)
{
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(g_writeFailureMutex);
        if (g_writeFailureReported)
            return;
        g_writeFailureReported = true;
        handler = g_writeFailureHandler;
    }
    zlog::Main.error("settings cannot be saved! (%s cannot be written)", file.c_str());
    if (handler)
        handler();
}

void keepPrivate(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 07777) == 0600)
        return;
    if (::chmod(file.c_str(), 0600) != 0)
        zlog::Main.warning("settings file %s stays readable by others (chmod failed, errno %d)", file.c_str(),
                           errno);
}

} // namespace

void setSettingsWriteFailureHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(g_writeFailureMutex);
    g_writeFailureHandler = std::move(handler);
}

void CAppDataSaveFileI::writeValue(int id, const char* value)
{
    // A failed write leaves the old value; the user is told once that nothing is kept.
    if (const char* key = AppData::keyOf(id)) {
        const std::string& file = fileOf(id);
        if (!platform::IniFile(file).writeString(sectionOf(m_currentMeetId, id), key, value))
            reportWriteFailure(file);
        // The user's settings hold the proxy password: whoever created the file, and with
        // whatever mode, it is the user's alone once the settings are written.
        else if (file == m_userCfgPath)
            keepPrivate(file);
    }
}

void CAppDataSaveFileI::setString(int id, const QString& value)
{
    writeValue(id, value.toUtf8().constData());
}

void CAppDataSaveFileI::setCString(int id, const char* value)
{
    writeValue(id, value);
}

void CAppDataSaveFileI::setInt(int id, int value)
{
    writeValue(id, std::to_string(value).c_str());
}

QString CAppDataSaveFileI::getMeetString(int meetId, int id)
{
    return QString::fromStdString(readValue(sectionOf(meetId, id), id));
}

QString CAppDataSaveFileI::getString(int id)
{
    return getMeetString(m_currentMeetId, id);
}

QString CAppDataSaveFileI::getStringOr(int id, const QString& def)
{
    const char* key = AppData::keyOf(id);
    if (!key)
        return def;
    // A default no written value can hold tells an absent key from an empty one.
    static const char kAbsent[] = "\x01";
    char buffer[kValueBufferBytes];
    const size_t n = platform::IniFile(fileOf(id))
                         .readString(sectionOf(m_currentMeetId, id), key, kAbsent, buffer, sizeof buffer);
    const std::string value(buffer, n);
    return value == kAbsent ? def : QString::fromStdString(value);
}

int CAppDataSaveFileI::getMeetInt(int meetId, int id, int def)
{
    return strToInt(getMeetString(meetId, id), def);
}

int CAppDataSaveFileI::getInt(int id, int def)
{
    return getMeetInt(m_currentMeetId, id, def);
}

void CAppDataSaveFileI::setCurrentMeeting(int meetId)
{
    m_currentMeetId = meetId;
    const std::string entry = std::to_string(meetId);
    std::vector<std::string> items = splitItems(readValue(kCfgSection, AppData::meetList));
    setCString(AppData::meetTime, std::to_string(nowSeconds()).c_str());

    bool known = false;
    for (auto it = items.begin(); it != items.end();) {
        if (*it == entry) {
            known = true;
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    items.insert(items.begin(), entry);
    setCString(AppData::meetList, joinItems(items).c_str());
    if (!known)
        clearOldMeetings();
}

void CAppDataSaveFileI::clearOldMeetings()
{
    const std::string stored = readValue(kCfgSection, AppData::meetList);
    const int64_t now = nowSeconds();
    platform::IniFile lastInfo(m_lastInfoPath);

    std::vector<std::string> kept;
    std::string oldest;
    bool haveOldest = false;
    int64_t oldestTime = now;
    for (const std::string& item : splitItems(stored)) {
        const QString text = QString::fromStdString(readValue(item, AppData::meetTime));
        const int64_t stamp = text.isEmpty() ? 0 : text.toLongLong();
        if (now - stamp <= kMeetingKeepSeconds) {
            kept.push_back(item);
            // Strictly older than all before it: among equal times the first counts,
            // and the meeting stamped this second is never the oldest.
            if (stamp < oldestTime) {
                oldest = item;
                oldestTime = stamp;
                haveOldest = true;
            }
        } else {
            lastInfo.deleteSection(item);
        }
    }
    if (kept.size() > static_cast<size_t>(kMaxMeetings) && haveOldest) {
        lastInfo.deleteSection(oldest);
        for (auto it = kept.begin(); it != kept.end();) {
            it = (*it == oldest) ? kept.erase(it) : it + 1;
        }
    }
    const std::string list = joinItems(kept);
    if (list != stored)
        platform::IniFile(m_lastInfoPath)
            .writeString(kCfgSection, AppData::keyOf(AppData::meetList), list.c_str());
}

CAppDataSaveFile* getAppDataSaveFile()
{
    // Never destroyed: the crash path may still use it while the process ends.
    static CAppDataSaveFileI* const store = new CAppDataSaveFileI();
    return store;
}

QString getUsrID(CAppDataSaveFile& store)
{
    QString id = store.getString(AppData::UsrID);
    if (id.isEmpty()) {
        id = newUuidString();
        store.setString(AppData::UsrID, id);
    }
    return id;
}

QString getUsrID()
{
    return getUsrID(*getAppDataSaveFile());
}

void getLastLoginInfo(const RunFacts& facts, LastLoginInfo& out)
{
    getLastLoginInfo(facts, *getAppDataSaveFile(), out);
}

void getLastLoginInfo(const RunFacts& params, CAppDataSaveFile& store, LastLoginInfo& out)
{
    out.meetId = params.getMeetID();
    out.memberId = params.getLoginID();
    out.memberType = params.getLoginType();
    out.termId = 0;
    if (out.meetId == 0)
        return;
    const QString loginId = store.getString(AppData::loginID);
    const QString loginType = store.getString(AppData::loginType);
    if (loginId.isEmpty() || loginType.isEmpty())
        return;
    if (strToInt(loginId, 0) != params.getLoginID() || strToInt(loginType, 0) != params.getLoginType())
        return;
    out.memberId = store.getInt(AppData::memberID, 0);
    out.memberType = static_cast<uint8_t>(store.getInt(AppData::memberType, 0));
    out.termId = static_cast<uint16_t>(store.getInt(AppData::termID, 0));
}
