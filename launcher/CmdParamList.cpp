#include "launcher/CmdParamList.h"

#include "launcher/LauncherLog.h"
#include "platform/MeetParamKeys.h"
#include "platform/MeetParamText.h"
#include "platform/TextHelpers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

bool decodeCmdString(const std::string& command, std::string& prefix, std::string& text)
{
    QByteArray blobPrefix;
    QByteArray blobText;
    const bool ok = decodeMeetParamText(QByteArray::fromStdString(command), blobPrefix, blobText);
    prefix = blobPrefix.toStdString();
    text = blobText.toStdString();
    if (!ok)
        logDownLoadError(prefix.empty() ? "unknow cmd prefix!" : "unknow decode cmdstr!");
    return ok;
}

void encodeCmdString(std::string& command, const std::string& prefix, const std::string& text)
{
    command =
        encodeMeetParamText(QByteArray::fromStdString(prefix), QByteArray::fromStdString(text)).toStdString();
}

CCmdParamList& CCmdParamList::instance()
{
    static CCmdParamList list;
    return list;
}

int CCmdParamList::keyClass(const std::string& key)
{
    return meetParamKeyClass(QByteArray::fromStdString(key));
}

const CmdParamEntry* CCmdParamList::findLocked(const std::string& key) const
{
    for (const CmdParamEntry& entry : m_entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

bool CCmdParamList::find(const std::string& key, CmdParamEntry* entry) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const CmdParamEntry* found = findLocked(key);
    if (found && entry)
        *entry = *found;
    return found != nullptr;
}

bool CCmdParamList::getValue(const std::string& key, std::string& value) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const CmdParamEntry* found = findLocked(key);
    value = found ? found->value : std::string();
    return found != nullptr;
}

int CCmdParamList::getIntValue(const std::string& key) const
{
    std::string value;
    if (!getValue(key, value))
        return 0;
    // Leading decimal digits with an optional sign, as the system's text-to-integer reads.
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long n = 0;
    while (*p >= '0' && *p <= '9' && n < 0x80000000LL)
        n = n * 10 + (*p++ - '0');
    if (n >= 0x80000000LL)
        return 0;
    return static_cast<int>(negative ? -n : n);
}

bool CCmdParamList::setValueLocked(const std::string& key, const std::string& value)
{
    for (CmdParamEntry& entry : m_entries) {
        if (entry.key == key) {
            entry.value = value;
            return true;
        }
    }
    m_entries.push_back(CmdParamEntry{keyClass(key), key, value});
    return true;
}

bool CCmdParamList::setValue(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return setValueLocked(key, value);
}

void CCmdParamList::setIntValue(const std::string& key, int value)
{
    setValue(key, std::to_string(value));
}

bool CCmdParamList::parseLines(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return readMeetParamLines(QByteArray::fromStdString(text),
                              [this](const QByteArray& key, const QByteArray& value) {
                                  setValueLocked(key.toStdString(), value.toStdString());
                              });
}

bool CCmdParamList::load(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        setValueLocked("-PRODUCT", "win32_net");
        setValueLocked("-UPTP", "0");
        setValueLocked("-SLIC", "0");
        setValueLocked("-DIR", "0");
        setValueLocked("-MTDMP", "0");
    }
    return parseLines(text);
}

std::string CCmdParamList::toText(int mask) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string text;
    for (const CmdParamEntry& entry : m_entries) {
        if ((mask & entry.keyClass) == entry.keyClass)
            text += entry.key + "=" + entry.value + "\n";
    }
    return text;
}

std::string CCmdParamList::toLogText(int mask) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string text;
    for (const CmdParamEntry& entry : m_entries) {
        if ((mask & entry.keyClass) != entry.keyClass)
            continue;
        if (!text.empty())
            text += ' ';
        text += entry.key + "=" + redactSecret(QByteArray::fromStdString(entry.value)).toStdString();
    }
    return text;
}

void CCmdParamList::getTopSpVer(std::string& version) const
{
    std::string list;
    getValue("-SPVER", list);
    const std::string item = list.substr(0, list.find(';'));
    const size_t dash = item.find('-');
    version = dash == std::string::npos ? item : item.substr(dash + 1);
}

std::vector<CmdParamEntry> CCmdParamList::entries() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries;
}

void CCmdParamList::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
}

void CVersion::read(const std::string& text)
{
    m_text = text;
    unsigned parts[4] = {0, 0, 0, 0};
    const char* p = text.c_str();
    // Up to four dotted decimal numbers; reading stops at the first part that is not one.
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
            break;
        parts[i] = static_cast<unsigned>(value) & 0xFF;
        if (*end != '.')
            break;
        p = end + 1;
    }
    m_number = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
}

int CVersion::compare(const CVersion& other) const
{
    const int32_t diff = static_cast<int32_t>(m_number - other.m_number);
    return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
}

bool isVersionListed(const std::string& version, const std::string& list)
{
    const CVersion v(version);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        if (item.empty())
            break;
        const size_t dash = item.find('-');
        if (dash == std::string::npos || dash == 0) {
            const CVersion one(item);
            if (v > one)
                return false;
            if (v == one)
                return true;
        } else {
            const CVersion low(item.substr(0, dash));
            const CVersion high(item.substr(dash + 1));
            if (v > high)
                return false;
            if (!(v < low))
                return true;
        }
        start = end + 1;
    }
    return false;
}
