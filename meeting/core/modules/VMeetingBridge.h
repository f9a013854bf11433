// The meeting-bridge module's interface (module 6 "BRIDGE"): the bridge terminals in the
// meeting with their output type and hidden floating main video, the bridges online
// and invited, and whether the local client may follow the presenter's view. GUI
// thread only: requests return at once and report through the signals below.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/MeetBridge.h>

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <vector>

// One online bridge as the module keeps it.
struct OnlineBridgeRecord {
    Conference::OnlineBridgeInfo info;
    // The name's bytes; the list sorts by them.
    QByteArray sortKey;
};
using OnlineBridgeList = std::vector<OnlineBridgeRecord*>;

class VMeetingBridge : public CModelBase {
    Q_OBJECT
  public:
    // Output types the module acts on; the others are stored and passed on.
    enum OutputType : int { OutputMeeting = 0, OutputInput = 4, OutputScreenShare = 5 };

    virtual void setBridgeOutType(short termID, int type) = 0;
    virtual void hideFloatMainVideo(short termID, bool bHide) = 0;
    // The terminal's entry; null when it is no bridge. Valid until the entry goes.
    virtual Conference::BridgeInfo* getBridgeInfo(short termID) = 0;
    virtual QMap<short, Conference::BridgeInfo*> getAllBridges() = 0;
    virtual bool isInvitedBridge(int bridgeID) = 0;
    // Sorted by name bytes; valid until the next online list arrives.
    virtual const OnlineBridgeList& onlineBridges() = 0;
    // The record of that id received last; null when absent.
    virtual OnlineBridgeRecord* findBridgeState(int bridgeID) = 0;
    virtual void InviteBridge(int bridgeID) = 0;
    // Asks for the invited bridges, then the online ones.
    virtual void getOnlineBridge() = 0;
    // True when the local client may follow the presenter's view.
    virtual bool checkSelfBridgeState() = 0;

  signals:
    void s_notifyBridgeOutType(short termID, int brigeOutType, short operId);
    void s_notifyHideFloatMainVideo(short termId, bool bHide, short operId);
    void s_setBridgeOutTypeRslt(short termId, bool bSuccess, QString errInfo);
    void s_hideFloatMainVideo(short termId, bool bSuccess, QString errInfo);
    void s_inviteRslt(int bridgeID, bool bSuccess, QString errInfo);
    void s_getOnlineBridgeRslt(bool bSuccess, QString errInfo);
    void s_bridgeEntered(int bridgeID);
    void s_bridgeLeft(int bridgeID);
};

Q_DECLARE_METATYPE(Conference::BridgeInfo)
Q_DECLARE_METATYPE(Conference::OnlineBridgeInfo)
