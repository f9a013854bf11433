/*
 * Combines the business type, the own actor bits and the product's business text and edition into
 * the decisions and words the windows ask for. Nothing derived is stored: a query works from the
 * current values, so a window that keeps a text has to ask again on s_BusinessChanged. The free
 * functions at the end don't use that state; they read a member's property map.
 */
#include "meeting/core/settings/UIBusinessMgr.h"

#include "meeting/core/settings/OemInfo.h"

namespace {
constexpr int kClassBusiness = 1;
} // namespace

UIBusinessMgr& UIBusinessMgr::instance()
{
    // Never destroyed: used until the process is terminated.
    static UIBusinessMgr* mgr = new UIBusinessMgr;
    return *mgr;
}

UIBusinessMgr::UIBusinessMgr(const OemInfo* oem) : QObject(nullptr), m_oem(oem) {}

// The choice is made at each call. m_oem is a plain pointer, so an OemInfo given to the
// constructor has to outlive this object.
const OemInfo& UIBusinessMgr::oem() const
{
    return m_oem ? *m_oem : OemInfo::instance();
}

void UIBusinessMgr::setBusinessType(int type)
{
    if (type == m_businessType)
        return;
    // Stored before the signal, as directly connected receivers query the texts while it is being
    // emitted.
    m_businessType = type;
    emit s_BusinessChanged();
}

void UIBusinessMgr::setSelfFlags(uint8_t flags)
{
    // Always signalled, so that receivers refresh after every login.
    m_selfFlags = flags;
    emit s_BusinessChanged();
}

bool UIBusinessMgr::isEducation() const
{
    return m_businessType == kClassBusiness || oem().businessText() == QLatin1String("ForEducation");
}

bool UIBusinessMgr::isConsultingRoom() const
{
    return oem().businessText() == QLatin1String("ForConsultingRoom");
}

// Goes by the edition, not the business text: "ForEducation" alone doesn't give this style.
bool UIBusinessMgr::isEducationStyle() const
{
    return m_businessType == kClassBusiness || oem().isOEM(OEM_PRAXO) || oem().isOEM(OEM_TOMBAX);
}

bool UIBusinessMgr::isFullUi() const
{
    return !(m_businessType == kClassBusiness && m_selfFlags == 0);
}

// Not the opposite of isEducation(): with type 0 and the text "ForEducation" both are true.
bool UIBusinessMgr::isNotEducationType() const
{
    return m_businessType != kClassBusiness;
}

QString UIBusinessMgr::meetingText() const
{
    // Education is tested first, so a class on a consulting room product still reads "Classroom".
    if (isEducation())
        return tr("Classroom");
    if (isConsultingRoom())
        return tr("Consulting room");
    return tr("Meeting");
}

QString UIBusinessMgr::agendaText() const
{
    if (isEducation())
        return tr("Course arrangement");
    if (isConsultingRoom())
        return tr("Consulting room description");
    return tr("Meeting agenda");
}

QString UIBusinessMgr::presenterText() const
{
    return isEducation() ? tr("Teacher") : tr("Presenter");
}

QString UIBusinessMgr::hostText() const
{
    return isEducation() ? tr("Administrator") : tr("Host");
}

QString UIBusinessMgr::assistantText() const
{
    return isEducation() ? tr("Teaching assistant") : tr("Assistant");
}

QString UIBusinessMgr::attendeeText() const
{
    return isEducation() ? tr("Student") : tr("General attendee");
}

std::string memberClientProp(const MemberClientProps& props, const std::string& key, bool* found)
{
    auto it = props.find(key);
    if (found)
        *found = it != props.end();
    return it != props.end() ? it->second : std::string();
}

std::string memberClientProp(const Conference::Member& member, const std::string& key, bool* found)
{
    return memberClientProp(member.properties, key, found);
}

bool memberPdTypeIsBridge(const std::string& pdType)
{
    return pdType == "2" || pdType == "3";
}

// An absent property reads as an empty string, which is no bridge type.
bool memberIsBridge(const MemberClientProps& props)
{
    return memberPdTypeIsBridge(memberClientProp(props, "client_pdType"));
}

bool memberIsBridge(const Conference::Member& member)
{
    return memberIsBridge(member.properties);
}
