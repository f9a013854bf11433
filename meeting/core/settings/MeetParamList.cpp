#include "meeting/core/settings/MeetParamList.h"

#include "platform/TextHelpers.h"

#include <QHash>
#include <QString>

MeetParamList& MeetParamList::instance()
{
    static MeetParamList list;
    return list;
}

bool MeetParamList::fromText(const QByteArray& text)
{
    return readMeetParamLines(
        text, [this](const QByteArray& key, const QByteArray& value) { setValue(key, value); });
}

QByteArray MeetParamList::toText(int classMask) const
{
    QByteArray text;
    for (const MeetParamEntry& entry : m_entries) {
        if ((classMask & entry.keyClass) == entry.keyClass)
            text += entry.key + '=' + entry.value + '\n';
    }
    return text;
}

QByteArray MeetParamList::toLogText(int classMask) const
{
    QByteArray text;
    for (const MeetParamEntry& entry : m_entries) {
        if ((classMask & entry.keyClass) != entry.keyClass)
            continue;
        if (!text.isEmpty())
            text += ' ';
        text += entry.key + '=' + redactSecret(entry.value);
    }
    return text;
}

void MeetParamList::setValue(const QByteArray& key, const QByteArray& value)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        m_entries[found.value()].value = value;
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.append(MeetParamEntry{meetParamKeyClass(key), key, value});
}

void MeetParamList::setIntValue(const QByteArray& key, int value)
{
    setValue(key, QByteArray::number(value));
}

const MeetParamEntry* MeetParamList::find(const QByteArray& key) const
{
    const auto found = m_index.constFind(key);
    return found == m_index.constEnd() ? nullptr : &m_entries.at(found.value());
}

bool MeetParamList::getValue(const QByteArray& key, QByteArray& value) const
{
    value.clear();
    const MeetParamEntry* entry = find(key);
    if (!entry)
        return false;
    value = entry->value;
    return true;
}

int MeetParamList::getIntValue(const QByteArray& key) const
{
    const MeetParamEntry* entry = find(key);
    if (!entry)
        return 0;
    bool ok = false;
    const int value = entry->value.toInt(&ok, 10);
    return ok ? value : 0;
}

namespace {

// Start parameters whose whole value gives access to a meeting or an account.
bool isSecretParamKey(const QByteArray& key)
{
    const QByteArray upper = key.toUpper();
    for (const char* word : {"KEY", "PWD", "PASS", "TOKEN", "SECRET"})
        if (upper.contains(word))
            return true;
    return false;
}

// Redacts the ";"-separated fields of value from index first on, or only that one.
QByteArray redactFields(const QByteArray& value, int first, bool onlyFirst)
{
    QByteArrayList fields = value.split(';');
    for (int i = first; i < fields.size() && (!onlyFirst || i == first); ++i)
        fields[i] = redactSecret(fields[i]);
    return fields.join(';');
}

} // namespace

QString startParametersText(const MeetParamList& list)
{
    QByteArray text;
    for (const MeetParamEntry& entry : list.entries()) {
        QByteArray value = entry.value;
        if (entry.key == "-MEET")
            value = redactFields(value, 1, false); // "id;meeting key;edition key"
        else if (entry.key == "-ACNT")
            value = redactFields(value, 2, true); // "login id;type;access key;nickname"
        else if (isSecretParamKey(entry.key))
            value = redactSecret(value);
        text += entry.key + '=' + value + '\n';
    }
    return QString::fromLocal8Bit(text);
}
