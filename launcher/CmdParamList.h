// The update run's parameters: the command string ("ztmt...:" + Base64 of "-KEY=value"
// lines), the process-wide parameter list and the dotted versions some values carry.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The command string as the meeting run reads it (platform/MeetParamText.h): splits it
// into its prefix (letters as written, colon included) and the decoded parameter text.
// Logs and returns false for a wrong prefix or a text that does not decode to "-..."
// lines.
bool decodeCmdString(const std::string& command, std::string& prefix, std::string& text);
// prefix + Base64 of text; the prefix alone when the text is empty.
void encodeCmdString(std::string& command, const std::string& prefix, const std::string& text);

struct CmdParamEntry {
    int keyClass = 1;
    std::string key;
    std::string value;
};

// Entries keep the order of their first insertion. Every operation takes the list's
// lock: the update thread changes the list while the window thread reads values.
class CCmdParamList {
  public:
    // The parameters of this process.
    static CCmdParamList& instance();

    bool find(const std::string& key, CmdParamEntry* entry = nullptr) const;
    bool getValue(const std::string& key, std::string& value) const;
    int getIntValue(const std::string& key) const;
    int getUpdateType() const { return getIntValue("-UPTP"); }
    int getDirFlag() const { return getIntValue("-DIR"); }
    bool setValue(const std::string& key, const std::string& value);
    void setIntValue(const std::string& key, int value);
    static int keyClass(const std::string& key);

    // Applies the "key=value" lines as the meeting run reads them (readMeetParamLines):
    // a line without "=" stops with false, the lines before it staying applied.
    bool parseLines(const std::string& text);
    // Sets the five defaults, then parseLines.
    bool load(const std::string& text);
    // Lines of the entries whose class bits lie within mask (-1: all).
    std::string toText(int mask) const;
    // The same entries with every value redacted: the only form that may be logged.
    std::string toLogText(int mask = -1) const;
    void getTopSpVer(std::string& version) const;

    std::vector<CmdParamEntry> entries() const;
    void clear();

  private:
    bool setValueLocked(const std::string& key, const std::string& value);
    const CmdParamEntry* findLocked(const std::string& key) const;

    mutable std::mutex m_lock;
    std::vector<CmdParamEntry> m_entries;
};

// A dotted version a.b.c.d packed into one number, a in the top byte.
class CVersion {
  public:
    CVersion() = default;
    explicit CVersion(const std::string& text) { read(text); }
    void read(const std::string& text);
    uint32_t number() const { return m_number; }
    const std::string& text() const { return m_text; }
    // Signed difference of the numbers: <0, 0, >0.
    int compare(const CVersion& other) const;
    bool operator<(const CVersion& o) const { return compare(o) < 0; }
    bool operator>(const CVersion& o) const { return compare(o) > 0; }
    bool operator==(const CVersion& o) const { return compare(o) == 0; }

  private:
    uint32_t m_number = 0;
    std::string m_text;
};

// Whether version is named by the ';'-separated list of versions and "low-high" ranges,
// read newest first.
bool isVersionListed(const std::string& version, const std::string& list);
