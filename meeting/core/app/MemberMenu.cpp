#include "meeting/core/app/MemberMenu.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>

namespace {

ScreenSharerQuery g_sharer = nullptr;

CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

bool pdTypeIs2(const MemberInfo& m)
{
    return memberClientProp(m.member, "client_pdType") == "2";
}

QAction* addChecked(QMenu* menu, int id, short termId, bool checked)
{
    QAction* action = ActionMgr::instance().getMemberAction(id, static_cast<uint16_t>(termId));
    if (!action)
        return nullptr;
    action->setCheckable(true);
    action->setChecked(checked);
    menu->addAction(action);
    return action;
}

int addGroup(QMenu* menu, short termId, std::initializer_list<int> ids)
{
    int added = 0;
    for (int id : ids)
        if (ActionMgr::instance().addMemberAction(menu, id, static_cast<uint16_t>(termId), true))
            ++added;
    return added;
}

} // namespace

void setScreenSharerQuery(ScreenSharerQuery query)
{
    g_sharer = query;
}

void buildMemberMenu(QMenu* menu, short termId)
{
    CMemberMgr* m = members();
    MemberInfo* info = m ? m->getMemberInfo(termId) : nullptr;
    if (!menu || !info)
        return;
    if (memberIsBridge(info->member))
        addBridgeMemberActions(menu, *info);
    addMemberActions(menu, *info);
}

void addBridgeMemberActions(QMenu* menu, const MemberInfo& member)
{
    CMemberMgr* m = members();
    if (!m || !m->isHost())
        return;
    auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE);
    const short termId = member.member.termID;
    Conference::BridgeInfo* bridge = bridges ? bridges->getBridgeInfo(termId) : nullptr;
    if (!bridge)
        return;
    bool sharing = g_sharer && g_sharer(termId);
    if (!g_sharer)
        if (auto* screen = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE))
            sharing = screen->isSharing() && screen->getSharerID() == termId;
    addChecked(menu, ACT_BRIDGE_SCREEN_SHARE, termId, bridge->outType == 5 && sharing);
    if (pdTypeIs2(member)) {
        addChecked(menu, ACT_OUTPUT_TO_BRIDGE, termId, bridge->outType == 0);
        addChecked(menu, ACT_WATCH_BRIDGE, termId, bridge->outType == 4);
        menu->addSeparator();
        addChecked(menu, ACT_HIDE_FLOAT_VIDEO, termId, bridge->bHide);
    }
    menu->addSeparator();
}

void addMemberActions(QMenu* menu, const MemberInfo& member)
{
    const short termId = member.member.termID;
    CMemberMgr* m = members();
    const bool own = m && m->getMyTermID() == termId;
    int n = 0;
    if (pdTypeIs2(member))
        n = addGroup(menu, termId,
                     {ACT_BECOME_HOST, ACT_TRANSFER_HOST, ACT_SET_ASSISTANT, ACT_TAKE_BACK_ASSISTANT});
    else if (own)
        n = addGroup(menu, termId,
                     {ACT_BECOME_HOST, ACT_TRANSFER_HOST, ACT_SET_ASSISTANT, ACT_TAKE_BACK_ASSISTANT,
                      ACT_SET_PRESENTER, ACT_TRANSFER_PRESENTER, ACT_TO_BE_PRESENTER});
    else
        n = addGroup(menu, termId,
                     {ACT_BECOME_HOST, ACT_TRANSFER_HOST, ACT_SET_ASSISTANT, ACT_TAKE_BACK_ASSISTANT,
                      ACT_SET_PRESENTER, ACT_TRANSFER_PRESENTER});
    if (n > 0)
        menu->addSeparator();
    n = addGroup(menu, termId,
                 {ACT_SWITCH_TO_PHONE, ACT_HANG_UP, ACT_REQUEST_SPEAK, ACT_CANCEL_REQUEST, ACT_ALLOW_SPEAK,
                  ACT_REFUSE_REQUEST, ACT_STOP_SPEAKING});
    if (member.member.termType == 1) {
        if (n > 0)
            menu->addSeparator();
        n = addGroup(menu, termId,
                     {ACT_OPEN_CAMERA, ACT_CLOSE_CAMERA, ACT_SET_PRIMARY_VIDEO, ACT_REMOTE_AV_SETTING,
                      ACT_MY_SYSTEM_STATUS, ACT_USER_SYSTEM_STATUS});
    }
    if (n > 0)
        menu->addSeparator();
    n = addGroup(menu, termId, {ACT_CHANGE_NICKNAME, ACT_PRIVATE_CHAT, ACT_FORBID_CHAT, ACT_ALLOW_CHAT});
    if (n > 0)
        menu->addSeparator();
    addGroup(menu, termId, {ACT_INVITE_OUT});
}
