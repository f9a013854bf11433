// The quality of the own cameras' streams (table row, frame rate, the user's settings,
// the test overrides) and the advice to close HD video.
#include "meeting/video/KVideoMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/VideoQualityTable.h"

namespace videorun {
// Process-wide: fewer than 17 members, and the network advices given in this run.
bool smallMeeting = false;
int networkAdvices = 0;
uint32_t lastAdviceTick = 0;
extern bool firstInit;
} // namespace videorun

// These values belong to the process and would otherwise carry over into the next run. With the
// advice count back at 0, the next network advice also needs no time gap.
void KVideoMgr::resetRunState()
{
    videorun::firstInit = true;
    videorun::smallMeeting = false;
    videorun::networkAdvices = 0;
    videorun::lastAdviceTick = 0;
}

bool KVideoMgr::smallMeeting()
{
    CMemberMgr* m = members();
    // Without a member module the meeting does not count as small.
    return m && m->getMembers(false).size() < kSmallMeetingMembers;
}

int KVideoMgr::selectLevel(const QString& devId)
{
    // Without permission for the wall, the layout counts as 0 whatever m_layout says.
    const int layout = m_wallAllowed ? static_cast<int>(m_layout) : 0;
    // Only the current camera of a member in focus can be the big tile. The layouts left out (2,
    // 3, 6 and 8) have the same level in both tables.
    const bool bigTile = isSelfInFocus() && devId == m_currentDev &&
                         (layout == 0 || layout == 1 || layout == 4 || layout == 5 || layout == 7);
    // Indexed by layout: in layout 4 the big tile gets level 5 and any other camera level 1. A
    // layout outside 0 to 8 keeps level 0.
    static const int kBig[] = {4, 6, 4, 4, 5, 5, 2, 4, 1};
    static const int kSmall[] = {0, 6, 4, 4, 1, 2, 2, 1, 1};
    int level = 0;
    if (layout >= 0 && layout <= 8)
        level = bigTile ? kBig[layout] : kSmall[layout];
    // Business type 1 sets a floor: level 1 becomes 4, level 6 stays.
    if (m_peers.businessType && m_peers.businessType() == 1 && level < 4)
        level = 4;
    return level;
}

void KVideoMgr::qualityFor(const QString& devId, VideoQualityDef& row, int& fps)
{
    // The group is chosen per camera: one without 720p support stays in group 0 even when HD is on
    // for the others.
    int group = m_watch->support720P(devId) ? m_hdLevel : 0;
    if (group >= 3 || group < 0)
        group = 0;
    row = videoQualityRow(group, selectLevel(devId));
    fps = 12;
    // The user's frame rate type counts only with HD on: type -1 gives 8, type 1 gives 20,
    // anything else 12. With HD off it stays 12.
    if (m_hdLevel > 0)
        fps = m_fpsType == -1 ? 8 : (m_fpsType == 1 ? 20 : 12);
    if (smallMeeting())
        row.crfMin -= 1;
    // The overrides come last so that they win over the table and the user's settings. Zero or an
    // empty text means not set.
    CAppDataSaveFile* store = settings();
    if (const int lockFps = store->getInt(AppData::lockVFPS, 0); lockFps > 0)
        fps = lockFps;
    if (const int lockCrf = store->getInt(AppData::lockVCRF, 0); lockCrf > 0)
        row.crfMin = row.crfMax = row.crf = lockCrf;
    if (const QString preset = store->getString(AppData::lockVPRESET); !preset.isEmpty())
        row.preset = row.preset2 = preset;
    if (const int maxBps = store->getInt(AppData::lockMaxbps, 0); maxBps > 0)
        row.bitrate = maxBps;
    // Checked after lockMaxbps, so it wins when both are set.
    if (store->getInt(AppData::ignoreMaxbps, 0) > 0)
        row.bitrate = 0;
}

// Unlike the other setters this one does not return early on an unchanged value, so setting the
// same type again also rearms the CPU check.
void KVideoMgr::setFPSType(int type)
{
    settings()->setInt(AppData::videoFPS, type);
    m_fpsType = type;
    m_cpuCheckArmed = true;
    zlog::Video.detail("setFPSType: %d", type);
    delayRefresh();
}

void KVideoMgr::setHdMode(int level)
{
    if (level == m_hdLevel)
        return;
    m_hdLevel = level;
    m_cpuCheckArmed = true;
    settings()->setInt(AppData::EnableHD, level);
    zlog::Video.detail("setHdMode: %d", level);
    delayRefresh();
}

void KVideoMgr::setDeNoise(bool on)
{
    if (on == m_deNoise)
        return;
    m_deNoise = on;
    // The setting is stored inverted: denoising on is written as 0.
    settings()->setInt(AppData::VNoDenoise, on ? 0 : 1);
    zlog::Video.detail("setDeNoise: %d", on ? 1 : 0);
    delayRefresh();
}

void KVideoMgr::setDeinterlace(bool on)
{
    if (on == m_deinterlace)
        return;
    m_deinterlace = on;
    settings()->setInt(AppData::VDeinterlace, on ? 1 : 0);
    zlog::Video.detail("setDeinterlace: %d", on ? 1 : 0);
    delayRefresh();
}

int KVideoMgr::getDevsMaxHdLevel(const QStringList& devIds)
{
    int best = 0;
    for (const QString& id : devIds) {
        Capabilities caps;
        // The watcher's capabilities are preferred, and the system enumerator is asked only when
        // it has none. A camera known to neither is skipped.
        if (!m_watch->getDevCaps(id) && !systemCameraEnumerator().cameraCaps(id, caps))
            continue;
        const int height = m_watch->getDevCaps(id) ? m_watch->getDevCaps(id)->maxHeight : caps.maxHeight;
        // The best camera decides: heights 480 and 720 give levels 0 and 1, so the result is 1. An
        // empty list gives 0.
        const int level = height >= 1080 ? 2 : (height >= 720 ? 1 : 0);
        best = level > best ? level : best;
    }
    return best;
}

void KVideoMgr::ss_entered(short termID, bool)
{
    if (CMemberMgr* m = members())
        m_decoders->setSender(termID, m->getNickname(termID));
    const bool small = smallMeeting();
    // Only crossing the limit matters, since qualityFor() lowers crfMin for small meetings: growth
    // from 16 to 17 members triggers a refresh, from 17 to 18 does not.
    if (small == videorun::smallMeeting)
        return;
    videorun::smallMeeting = small;
    delayRefresh();
}

void KVideoMgr::ss_needDownVLevel(VIDEO_LV_TYPE lv)
{
    if (lv < VLV_4 || m_hdLevel == 0)
        return;
    if (videorun::networkAdvices >= kMaxNetworkAdvices)
        return;
    const uint32_t now = m_peers.tickMs ? m_peers.tickMs() : 0;
    // The first advice needs no gap: a machine started less than 15 minutes ago may need it.
    if (videorun::networkAdvices > 0 && now - videorun::lastAdviceTick <= kNetworkAdviceGapMs)
        return;
    videorun::lastAdviceTick = now;
    ++videorun::networkAdvices;
    emit s_needToCloseHD(CLOSEHD_NETWORK);
}

void KVideoMgr::ss_checkCPUFull()
{
    const int previous = m_lastCpuSample;
    const int now = m_peers.sysCpuUsage ? m_peers.sysCpuUsage() : -1;
    // Stored before any return, so that the next call compares with the sample directly before it.
    m_lastCpuSample = now;
    // Two samples in a row must exceed 90, so a lone peak of 95 followed by 40 gives no advice. A
    // missing probe yields -1 and never passes.
    if (!(previous > 90 && now > 90 && m_hdLevel > 0 && m_cpuCheckArmed))
        return;
    // One advice per arming: setHdMode() or setFPSType() has to arm the check again.
    m_cpuCheckArmed = false;
    const int own = m_peers.appCpuUsage ? m_peers.appCpuUsage() : -1;
    emit s_needToCloseHD(own > 65 ? CLOSEHD_CPU_SELF : CLOSEHD_CPU_SYSTEM);
}

// Gives one line per running camera, headed by its camera number and UI id. A camera whose encoder
// has no figures yet still gets a line saying so.
QString KVideoMgr::getVideoQualityInfo()
{
    if (m_items.isEmpty())
        return QStringLiteral("no camera opened!");
    QString text;
    for (const CaptureItem& item : m_items) {
        text += QString::asprintf("camera(%d-%d):", item.camNumber, item.uiId);
        int fps = 0, bps = 0;
        float pps = 0;
        VideoQualityDef q;
        if (item.encoder->getEncodeInfo(fps, pps, bps, q))
            text += QStringLiteral("level:%1, sz:%2x%3, fps:%4(%5), crf:%6(%7-%8)")
                        .arg(q.level)
                        .arg(q.width)
                        .arg(q.height)
                        .arg(pps, 0, 'g')
                        .arg(fps)
                        .arg(q.crf)
                        .arg(q.crfMin)
                        .arg(q.crfMax);
        else
            text += QStringLiteral("quality static-info is not ready!");
        text += QLatin1Char('\n');
    }
    return text;
}
