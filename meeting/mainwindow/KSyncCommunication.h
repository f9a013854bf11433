// Module 5: the meeting's synchronised view (the presenter's page and sub-page, the
// full-screen flag and the synchronisation mode) and the meeting-wide unique TabIDs of
// new boards and documents. Publishes the local view through the member's SyncCtrl and
// passes the server's announcements on as signals. GUI thread only; the servant and the
// response object run on Ice threads and reach the module queued.
#pragma once

#include "meeting/core/modules/SyncMgr.h"
#include "meeting/mainwindow/KSyncCallback.h"
#include "meeting/mainwindow/KSyncCtrlCallbackI.h"

#include <ice/Control/Sync.h>

#include <functional>

class CMemberMgr;

// What the module reads of the rest of the program; the registration fills it from the
// module table and the product information, tests with fakes.
struct SyncPeers {
    std::function<CMemberMgr*()> members;
    std::function<int()> loginState; // 2 while logged in
    std::function<Ice::ObjectPrx()> syncProxy;
    std::function<int()> businessType; // 1 education
    std::function<bool(int row)> isOEM;
};

class KSyncCommunication : public SyncMgr {
    Q_OBJECT
  public:
    explicit KSyncCommunication(SyncPeers peers);
    ~KSyncCommunication() override;

    // The module factory: the program's module on the program's peers.
    static CModelBase* instance();
    static void setProgramPeers(SyncPeers peers);

    int getModuleId() override { return 5; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    bool isFreeMode() override;
    void getCurrentTab(Conference::TabID& mainId, Conference::TabID& subId) override;
    Conference::SYNCMODE getSyncMode() override { return m_syncMode; }
    bool isCurrentFullScreen() override { return m_fullScreen; }
    void setCurrentTab(const Conference::TabID& mainId, const Conference::TabID& subId) override;
    void setCurrentFullScreen(bool bFull) override;
    void setCurrentSyncMode(Conference::SYNCMODE sm) override;
    Conference::TabID saveLastTabValue() override;
    Conference::TabID getFixedTabId(int kind) override;

    short tabCounter() const { return m_tabCounter; }

  private slots:
    void ss_currentTabChanged(Conference::TabID mainId, Conference::TabID subId, short opId);
    void ss_setSyncMode(Conference::SYNCMODE sm, short opId);
    void ss_setFullScreen(bool bFull, short opId);

  private:
    CMemberMgr* members() const;
    short myTermId() const;
    bool loggedIn() const;
    // The member's SyncCtrl, or null (logged under the operation's name).
    Conference::SyncCtrlPrx syncProxy(const char* op) const;
    void storeTabCounter();

    SyncPeers m_peers;
    Conference::TabID m_mainTab;
    Conference::TabID m_subTab;
    bool m_fullScreen = false;
    Conference::SYNCMODE m_syncMode = Conference::SYNC_MODE_SYNC;
    KSyncCtrlCallbackIPtr m_servant;
    KSyncCallbackPtr m_rsp;
    short m_tabCounter = 0;
    // Set by the first login of the run: from then on the counter is this member's own.
    bool m_counterInUse = false;
};
