// The meeting-bridge module (module 6): keeps the bridge terminals of the meeting with
// their output type and hidden floating main video, lets hosts change both, lists and
// invites online bridges, and tells a bridge terminal whether it follows the presenter.
// It reaches the members through module 1 and the view mode through module 5.
#pragma once

#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/invite/MeetingBridgeRsp.h"

#include <ice/Control/ConferenceMember.h>

#include <QSet>
#include <functional>
#include <map>
#include <memory>

class CMemberMgr;

// What the module takes from other modules; the registry's unless a test hands its own.
struct BridgePeers {
    // The "BridgeCallBack" proxy of the login (session type 6); null without a login.
    std::function<Ice::ObjectPrx()> bridgeProxy;
    // Members, roles and the entered and left signals.
    CMemberMgr* members = nullptr;
    // The view-synchronisation mode (0 follows the leader).
    std::function<void(int mode)> setSyncMode;
};

class MeetingBridgeLib : public VMeetingBridge {
    Q_OBJECT
  public:
    // The factory of module id 6: the process-wide module.
    static CModelBase* instance();
    explicit MeetingBridgeLib(const BridgePeers& peers);
    ~MeetingBridgeLib() override;

    int getModuleId() override { return 6; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&m_servant); }

    void setBridgeOutType(short termID, int type) override;
    void hideFloatMainVideo(short termID, bool bHide) override;
    Conference::BridgeInfo* getBridgeInfo(short termID) override;
    QMap<short, Conference::BridgeInfo*> getAllBridges() override;
    bool isInvitedBridge(int bridgeID) override { return m_invited.contains(bridgeID); }
    const OnlineBridgeList& onlineBridges() override { return m_online; }
    OnlineBridgeRecord* findBridgeState(int bridgeID) override;
    void InviteBridge(int bridgeID) override;
    void getOnlineBridge() override;
    bool checkSelfBridgeState() override;

  protected slots:
    void slot_getInvitedBridges(Ice::IntSeq bridges);
    void slot_getBridgeStatus(Conference::BridgeInfoMap bridges);
    void slot_InviteRslt(int bridgeID, bool bSuccess, QString errInfo);
    void slot_getOnlineBridgeSuccess(Conference::OnlineBridgeSeq bridges);
    void slot_getOnlineBridgeFailed(QString errInfo);
    void slot_entered(short termID, bool reEnter);
    void slot_left(short operID, Conference::Member member, std::string reason);
    void slot_notifySetOutPutType(short termId, int brigeOutType, short operId);
    void slot_notifyHideFloatMainVideo(short termId, bool bHide, short operId);

  private:
    Conference::MeetBridgePrx proxy() const;
    void getBridgeInfo_sync();
    void setBridgeOutType_Impl(short termID, int type);
    bool isBridgeMember(short termID) const;
    short myTermID() const;

    BridgePeers m_peers;
    MeetingBridgeRspPtr m_rsp;
    MeetBridgeCallback m_servant;
    QSet<int> m_invited;
    Conference::BridgeInfoMap m_bridges;
    // The entries, output types and hiding told while the table's answer is on its way,
    // made again on that older answer.
    ChangesSinceAsked<Conference::BridgeInfoMap> m_sinceAsked;
    std::vector<std::unique_ptr<OnlineBridgeRecord>> m_records;
    OnlineBridgeList m_online;
    std::map<int, OnlineBridgeRecord*> m_onlineIndex;
};
