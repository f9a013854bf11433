// The meeting-bridge module as its users see it: a bridge table the test fills, and the
// requests recorded as "out <term> <type>" and "hide <term> <0|1>".
#pragma once

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VMeetingBridge.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Serves bridge lookups from containers the test fills and logs requests as text in one list, so
// their order across different kinds of request can be checked. Requests never alter the table or
// the online list.
class FakeMeetingBridge : public VMeetingBridge {
  public:
    QMap<short, Conference::BridgeInfo> table;
    QStringList calls;
    OnlineBridgeList online;
    QSet<int> invited;
    int onlineRequests = 0;

    int getModuleId() override { return MODULE_BRIDGE; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void setBridgeOutType(short termID, int type) override
    {
        calls << QString("out %1 %2").arg(termID).arg(type);
    }
    void hideFloatMainVideo(short termID, bool hide) override
    {
        // The cast writes the flag as a digit: termID 3 with hide true gives "hide 3 1".
        calls << QString("hide %1 %2").arg(termID).arg(int(hide));
    }
    Conference::BridgeInfo* getBridgeInfo(short termID) override
    {
        // The pointer leads into table itself, so a caller's edits show up there, and it must not
        // be used after the entry is removed. Checking contains() first keeps a lookup from
        // inserting a default entry.
        return table.contains(termID) ? &table[termID] : nullptr;
    }
    // Empty even when table has entries; only getBridgeInfo() reads the table.
    QMap<short, Conference::BridgeInfo*> getAllBridges() override { return {}; }
    bool isInvitedBridge(int bridgeID) override { return invited.contains(bridgeID); }
    const OnlineBridgeList& onlineBridges() override { return online; }
    OnlineBridgeRecord* findBridgeState(int bridgeID) override
    {
        // The first record with the id wins. The list holds plain pointers that this class never
        // deletes, so whoever fills it must keep them alive.
        for (OnlineBridgeRecord* record : online)
            if (record->info.bridgeID == bridgeID)
                return record;
        return nullptr;
    }
    void InviteBridge(int bridgeID) override { calls << QString("invite %1").arg(bridgeID); }
    void getOnlineBridge() override { ++onlineRequests; }
    bool checkSelfBridgeState() override { return true; }
};
