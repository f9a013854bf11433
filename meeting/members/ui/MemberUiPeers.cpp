/*
 * Finds the member and audio modules for the member widgets, preferring an object set by a test to
 * the registry's, and holds two small helpers for tips and hang-ups. Lookups are repeated on every
 * call, and the hang-up relies on this by fetching module and record again after its question
 * closes.
 */
#include "meeting/members/ui/MemberUiPeers.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/ZTMsgBox.h"

namespace {
// Borrowed pointers: nothing here deletes them, so a test must reset them to null before its
// object goes away.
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
    // Works on a copy of the tip's style, so settings other than time and arrow size are kept.
    ToolTipParam style = tip.styleInfo();
    style.showTime = 2500;
    style.arrowSize = QSize(20, 10);
    tip.setStyleInfo(style);
    tip.showNear(anchor, text);
}

void confirmHangUp(QWidget* parent, const QString& title, const QString& question, short termID)
{
    CMemberMgr* m = members();
    const MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    // The record may be freed while the box is open: keep what the request needs.
    const Conference::ContactIdType contact = info->member.contactId;
    if (ZTMsgBox::information(parent, title, question, ZTMsgBox::Yes | ZTMsgBox::No) == ZTMsgBox::No)
        return;
    m = members();
    info = m ? m->getMemberInfo(termID) : nullptr;
    // Both id and type must match: if terminal 7 held contact 40 at the question and 41 at the
    // answer, no call is cancelled.
    if (!info || info->member.contactId.id != contact.id || info->member.contactId.type != contact.type) {
        zlog::Member.info("hang-up of member %d not sent: it left while the question was open", int(termID));
        return;
    }
    if (CInvite* invite = memberdlg::invite())
        invite->cancelCall(contact);
}

} // namespace memberui
