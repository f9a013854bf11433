// The parameter blob that carries a meeting's start parameters between the programs
// ("ztmt...:" and Base64 of "-KEY=value" lines), and the parameter list it decodes into.
#pragma once

#include "platform/MeetParamKeys.h"
#include "platform/MeetParamText.h"

#include <QByteArray>
#include <QHash>
#include <QList>

struct MeetParamEntry {
    int keyClass = MeetParamClassRun;
    QByteArray key;
    QByteArray value;

    bool operator==(const MeetParamEntry& other) const
    {
        return keyClass == other.keyClass && key == other.key && value == other.value;
    }
    bool operator!=(const MeetParamEntry& other) const { return !(*this == other); }
};

// Keys are unique and keep the order in which they were first added.
class MeetParamList {
  public:
    // The parameters of this run.
    static MeetParamList& instance();

    // Adds the "key=value" lines as readMeetParamLines reads them; stops with false at a
    // line without "=", keeping the entries of the lines before it.
    bool fromText(const QByteArray& text);
    // The lines of the entries whose class lies within classMask.
    QByteArray toText(int classMask) const;
    // Key names only, values redacted: the form that may be logged.
    QByteArray toLogText(int classMask = kMeetParamAllClasses) const;

    void setValue(const QByteArray& key, const QByteArray& value);
    void setIntValue(const QByteArray& key, int value);
    const MeetParamEntry* find(const QByteArray& key) const;
    // False (and value empty) when the key is absent.
    bool getValue(const QByteArray& key, QByteArray& value) const;
    // 0 when absent or not a decimal number.
    int getIntValue(const QByteArray& key) const;

    const QList<MeetParamEntry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    bool operator==(const MeetParamList& other) const { return m_entries == other.m_entries; }
    bool operator!=(const MeetParamList& other) const { return !(*this == other); }

  private:
    QList<MeetParamEntry> m_entries;
    // Position of each key in m_entries: a blob with many keys loads in linear time.
    QHash<QByteArray, qsizetype> m_index;
};

// The start parameters as support staff may see them (the about box): one "key=value"
// line each, every secret replaced by its redacted form: the meeting and edition keys
// of "-MEET", the access key of "-ACNT" and any parameter whose name says key,
// password or token.
QString startParametersText(const MeetParamList& list = MeetParamList::instance());
