#include "meeting/mainwindow/KSyncCtrlCallbackI.h"

#include "meeting/core/base/ModuleLog.h"

KSyncCtrlCallbackI::KSyncCtrlCallbackI()
{
    // A member of its module: the adapter's references must never delete it.
    __setNoDelete(true);
}

void KSyncCtrlCallbackI::notifySetCurrentTab(const Conference::TabID& mainId, const Conference::TabID& subId,
                                             Ice::Short opId, const Ice::Current&)
{
    zlog::Sync.info("notifySetCurrentTab:%d.%d -- %d.%d", mainId.ownerID, mainId.index, subId.ownerID,
                    subId.index);
    emit s_currentTabChanged(mainId, subId, opId);
}

void KSyncCtrlCallbackI::notifySetFullScreen(bool bFull, Ice::Short opId, const Ice::Current&)
{
    zlog::Sync.info("notifySetFullScreen:%d", bFull ? 1 : 0);
    emit s_setFullScreen(bFull, opId);
}

void KSyncCtrlCallbackI::notifySetSyncMode(Conference::SYNCMODE sm, Ice::Short opId, const Ice::Current&)
{
    zlog::Sync.info("notifySync: %d", static_cast<int>(sm));
    emit s_setSyncMode(sm, opId);
}
