// Business of the run (meeting, class or consulting room) and the own member's actor
// bits: the one place that decides the words for the meeting and its roles and how
// much of the user interface a member sees. GUI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <ice/Control/ConferenceMember.h>
#include <map>
#include <string>

class OemInfo;

class UIBusinessMgr : public QObject {
    Q_OBJECT
  public:
    // The process-wide instance, reading the product information of the process.
    static UIBusinessMgr& instance();
    // Reads the product's business text and edition from oem (the process's when null).
    explicit UIBusinessMgr(const OemInfo* oem = nullptr);

    void setBusinessType(int type);
    void setSelfFlags(uint8_t flags);
    int businessType() const { return m_businessType; }
    uint8_t selfFlags() const { return m_selfFlags; }

    bool isEducation() const;
    bool isConsultingRoom() const;
    bool isEducationStyle() const;
    // False only for a plain attendee of a class.
    bool isFullUi() const;
    bool isNotEducationType() const;

    QString meetingText() const;
    QString agendaText() const;
    QString presenterText() const;
    QString hostText() const;
    QString assistantText() const;
    QString attendeeText() const;

  signals:
    void s_BusinessChanged();

  private:
    const OemInfo& oem() const;

    const OemInfo* m_oem;
    int m_businessType = 0;
    uint8_t m_selfFlags = 0;
};

// A member's client properties (the last field of its record).
using MemberClientProps = Conference::StringStringMap;

// The value under key, or empty; *found tells whether the key was there.
std::string memberClientProp(const MemberClientProps& props, const std::string& key, bool* found = nullptr);
std::string memberClientProp(const Conference::Member& member, const std::string& key, bool* found = nullptr);
// Product types "2" and "3" are meeting bridge terminals.
bool memberPdTypeIsBridge(const std::string& pdType);
bool memberIsBridge(const MemberClientProps& props);
bool memberIsBridge(const Conference::Member& member);
