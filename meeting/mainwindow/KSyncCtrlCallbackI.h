// The servant of the server's view-synchronisation announcements. It runs on Ice server
// threads, reads and changes no module state: it logs and re-emits each call, and the
// module takes it up queued on the GUI thread.
#pragma once

#include "meeting/core/modules/SyncMgr.h"

#include <ice/Control/Sync.h>

#include <QObject>

class KSyncCtrlCallbackI : public QObject, public Conference::SyncCtrlCallback {
    Q_OBJECT
  public:
    KSyncCtrlCallbackI();

    void notifySetCurrentTab(const Conference::TabID& mainId, const Conference::TabID& subId, Ice::Short opId,
                             const Ice::Current&) override;
    void notifySetFullScreen(bool bFull, Ice::Short opId, const Ice::Current&) override;
    void notifySetSyncMode(Conference::SYNCMODE sm, Ice::Short opId, const Ice::Current&) override;

  signals:
    void s_currentTabChanged(Conference::TabID mainId, Conference::TabID subId, short opId);
    void s_setSyncMode(Conference::SYNCMODE sm, short opId);
    void s_setFullScreen(bool bFull, short opId);
};
typedef IceUtil::Handle<KSyncCtrlCallbackI> KSyncCtrlCallbackIPtr;
