// The settings store: every setting and remembered state of the client, addressed by
// an id (AppDataIds.h), in three INI files of the program directory: "LastInfo.ini"
// (the recent-meeting list and one section per meeting), "UserCfg.ini" and
// "TestCfg.ini" (section "CFG" each). Values are UTF-8 text; numbers decimal text.
// The files are created with mode 0600: they hold meeting keys and the proxy password.
#pragma once

#include "meeting/core/settings/AppDataIds.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class CAppDataSaveFile {
  public:
    // Makes the meeting current: stamps its "meetTime", moves it to the front of the
    // recent-meeting list (or adds it there and prunes old meetings).
    virtual void setCurrentMeeting(int meetId) = 0;
    virtual void setString(int id, const QString& value) = 0;
    // Writes 8-bit text unchanged; a null value deletes the key.
    virtual void setCString(int id, const char* value) = 0;
    virtual void setInt(int id, int value) = 0;
    // Ids 10 to 999 read the given meeting's section, other ids section "CFG". Values
    // are read up to 2,047 bytes; an absent value is empty.
    virtual QString getMeetString(int meetId, int id) = 0;
    // Ids 10 to 999 read the current meeting's section ("0" before setCurrentMeeting).
    virtual QString getString(int id) = 0;
    // Empty gives def; text that is not a decimal number gives 0.
    virtual int getMeetInt(int meetId, int id, int def) = 0;
    virtual int getInt(int id, int def) = 0;
    // The whole value of a setting outside the meeting sections, for lists that may grow
    // past the usual read limit.
    virtual QString getWholeString(int id) { return getString(id); }
    // Like getString, but def when the key is absent (an empty value stays empty).
    virtual QString getStringOr(int id, const QString& def) = 0;
    virtual ~CAppDataSaveFile() = default;
};

class CAppDataSaveFileI : public CAppDataSaveFile {
  public:
    // The process-wide store works in the program directory.
    CAppDataSaveFileI();
    // A store on the INI files of the given folder.
    explicit CAppDataSaveFileI(const QString& folder);

    void setCurrentMeeting(int meetId) override;
    void setString(int id, const QString& value) override;
    void setCString(int id, const char* value) override;
    void setInt(int id, int value) override;
    QString getMeetString(int meetId, int id) override;
    QString getString(int id) override;
    int getMeetInt(int meetId, int id, int def) override;
    int getInt(int id, int def) override;
    QString getWholeString(int id) override;
    QString getStringOr(int id, const QString& def) override;

    // Removes meetings whose "meetTime" is more than 30 days old, and the oldest one
    // when more than 20 remain, each with its section.
    void clearOldMeetings();

    int currentMeeting() const { return m_currentMeetId; }

    static constexpr int64_t kMeetingKeepSeconds = 2592000;
    static constexpr int kMaxMeetings = 20;

  protected:
    // Seconds since 1970.
    virtual int64_t nowSeconds() const;

  private:
    const std::string& fileOf(int id) const;
    std::string readValue(const std::string& section, int id) const;
    void writeValue(int id, const char* value);
    std::string sectionOf(int meetId, int id) const;

    int m_currentMeetId = 0;
    std::string m_lastInfoPath;
    std::string m_userCfgPath;
    std::string m_testCfgPath;
};

// The process-wide store, made on the first call and kept until the process ends.
CAppDataSaveFile* getAppDataSaveFile();

// The first setting that cannot be written (a program folder the user cannot write)
// is logged once per process and handed to this handler once, on the writing thread,
// so the user learns that changes are lost. Null removes the handler.
void setSettingsWriteFailureHandler(std::function<void()> handler);

// The client id (setting 1014): made once as a new UUID and kept.
QString getUsrID();
QString getUsrID(CAppDataSaveFile& store);

struct LastLoginInfo {
    int32_t meetId = 0;
    int32_t memberId = 0;
    uint8_t memberType = 0;
    uint16_t termId = 0;
};

class RunFacts;

// The member identity to log in with again: the run's meeting and login, and the
// server-given member id, type and terminal of the current meeting when the stored login
// of that meeting is the same login. Without a store: the process-wide one.
void getLastLoginInfo(const RunFacts& facts, LastLoginInfo& out);
void getLastLoginInfo(const RunFacts& facts, CAppDataSaveFile& store, LastLoginInfo& out);
