// The members' camera and sound states: video status, the cameras a member offers, the
// microphone status, and the network report of the own terminal while its microphone is
// open. A state told of a member the table does not hold yet waits for its entry.
#include "meeting/members/MemberLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/UIBusinessMgr.h"

void MemberLib::setVideoStatus(short operID, short termID, Conference::VSTATUS status)
{
    // Told before the login's answer, whose member list can be older: it holds once the
    // answer's table is in place.
    if (!loggedIn() && keepEarly([this, operID, termID, status] { setVideoStatus(operID, termID, status); }))
        return;
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.error("setVideoStatus TermId %d not find.", termID);
        if (loggedIn())
            m_toldBeforeEntry[termID].videoStatus = status;
        return;
    }
    const Conference::VSTATUS old = m->member.videoStatus;
    if (old == status)
        return;
    m->member.videoStatus = status;
    emit s_videoStatus(operID, termID, old, status);
}

Conference::VSTATUS MemberLib::getVideoStatus(short termID)
{
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.warning("getVideoStatus TermId %d not find.", termID);
        return Conference::VS_NODEVICE;
    }
    return m->member.videoStatus;
}

void MemberLib::getMembersByVideoStatus(std::vector<short>& out, Conference::VSTATUS status, bool visibleOnly)
{
    out.clear();
    for (MemberInfo* m : std::as_const(m_members))
        if (m->member.videoStatus == status && (!visibleOnly || m->visible))
            out.push_back(m->member.termID);
    sortMembers(out);
}

void MemberLib::setEnableVideo(short termID, bool enabled)
{
    if (MemberInfo* m = m_members.value(termID))
        m->member.enableVideo = enabled;
    else
        zlog::Member.error("setEnableVideo TermId %d not find.", termID);
}

bool MemberLib::getEnableVideo(short termID)
{
    if (MemberInfo* m = m_members.value(termID))
        return m->member.enableVideo;
    zlog::Member.error("getEnableVideo TermId %d not find.", termID);
    return true;
}

void MemberLib::setCameraCount(short count, short termID)
{
    setCameraProperty(termID, Conference::MINFO_CAMERACOUNT, std::to_string(count), "setCameraCount");
}

void MemberLib::setMultiCamera(bool multi, short termID)
{
    setCameraProperty(termID, Conference::MINFO_ISMULTICAMERA, multi ? "1" : "0", "setMultiCamera");
}

void MemberLib::setCameraProperty(short termID, const std::string& key, const std::string& text,
                                  const char* setter)
{
    if (loggingIn()) {
        // Those of a login that ended are stale.
        const std::string category = sessionCategory();
        if (category != m_earlyPropertiesCategory) {
            m_earlyProperties.clear();
            m_earlyPropertiesCategory = category;
        }
        m_earlyProperties[termID][key] = text;
    }
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.warning("%s TermId %d not find.", setter, termID);
        if (loggedIn())
            m_toldBeforeEntry[termID].properties[key] = text;
        return;
    }
    m->member.properties[key] = text;
}

short MemberLib::getCameraCount(short termID)
{
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.warning("getCameraCount TermId %d not find.", termID);
        return 0;
    }
    bool ok = false;
    const short count =
        QString::fromStdString(memberClientProp(m->member, Conference::MINFO_CAMERACOUNT)).toShort(&ok);
    return ok ? count : 0;
}

bool MemberLib::getMultiCamera(short termID)
{
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.warning("getMultiCamera TermId %d not find.", termID);
        return false;
    }
    return QString::fromStdString(memberClientProp(m->member, Conference::MINFO_ISMULTICAMERA)).toInt() != 0;
}

short MemberLib::usableCameraCount(short termID)
{
    const short count = getCameraCount(termID);
    return (getMultiCamera(termID) || count < 2) ? count : 1;
}

void MemberLib::setAudioStatus(short operID, short termID, Conference::ASTATUS status)
{
    if (!loggedIn() && keepEarly([this, operID, termID, status] { setAudioStatus(operID, termID, status); }))
        return;
    MemberInfo* m = m_members.value(termID);
    if (!m) {
        zlog::Member.warning("setAudioStatus TermId %d not find.", termID);
        if (loggedIn())
            m_toldBeforeEntry[termID].audioStatus = status;
        return;
    }
    const Conference::ASTATUS old = m->member.audioStatus;
    if (old != status) {
        m->member.audioStatus = status;
        // A bound computer client speaks through its telephone: its own state is silent.
        if (m->member.termType == Conference::TERM_PHONE || m->member.bindID == 0)
            emit s_audioStatus(operID, termID, old, status, false);
    }
    if (m == m_self) {
        if (status == Conference::AS_OPENED)
            m_netReportTimer.start(kNetReportIntervalMs);
        else
            m_netReportTimer.stop();
        m_lastNetLevel = 10;
    }
}

Conference::ASTATUS MemberLib::getAudioStatus(short termID)
{
    MemberInfo* m = m_members.value(termID);
    return m ? m->member.audioStatus : Conference::AS_NOMIC;
}

void MemberLib::closeAllMemberAudio(short operID)
{
    // This client is client kind 0: nobody is skipped for a telephone-host bit.
    for (MemberInfo* m : std::as_const(m_members)) {
        const Conference::Member& member = m->member;
        const bool close = member.audioStatus > Conference::AS_CLOSED && member.termID != operID &&
                           member.bindID != operID && (member.bindID == 0 || !(member.termType & 1));
        if (!close)
            continue;
        const Conference::ASTATUS old = member.audioStatus;
        m->member.audioStatus = Conference::AS_CLOSED;
        emit s_audioStatus(operID, member.termID, old, Conference::AS_CLOSED, true);
    }
    emit s_allAudioClose(operID);
}
