#include "meeting/members/ui/MemberUiPeers.h"

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/widgets/CToolTip.h"

namespace {
CMemberMgr* g_uiOverride = nullptr;
AudioMgr* g_audio = nullptr;
} // namespace

namespace memberui {

CMemberMgr* members()
{
    if (g_uiOverride)
        return g_uiOverride;
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

void setMembersForTest(CMemberMgr* members)
{
    g_uiOverride = members;
}

AudioMgr* audio()
{
    if (g_audio)
        return g_audio;
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

void setAudioForTest(AudioMgr* audio)
{
    g_audio = audio;
}

void showShortTip(CToolTip& tip, QWidget* anchor, const QString& text)
{
    if (!anchor)
        return;
    ToolTipParam style = tip.styleInfo();
    style.showTime = 2500;
    style.arrowSize = QSize(20, 10);
    tip.setStyleInfo(style);
    tip.showNear(anchor, text);
}

} // namespace memberui
