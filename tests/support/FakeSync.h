// The view-synchronisation module without a server: it keeps what it is told (tab, full
// screen, the modes set) and answers the mode the test sets.
#pragma once

#include "meeting/core/modules/SyncMgr.h"

#include <QList>

// Keeps the tab pair as real state, so what setCurrentTab() stores is what getCurrentTab()
// returns. Mode and full-screen requests are only appended to lists and do not feed back into the
// getters.
class FakeSync : public SyncMgr {
  public:
    Conference::SYNCMODE mode = Conference::SYNCMODE(1);
    QList<Conference::SYNCMODE> modesSet;
    bool freeMode = true;
    Conference::TabID mainTab{};
    Conference::TabID subTab{};
    int setTabCalls = 0;
    QList<bool> fullScreen;

    int getModuleId() override { return 5; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isFreeMode() override { return freeMode; }
    void getCurrentTab(Conference::TabID& m, Conference::TabID& s) override
    {
        m = mainTab;
        s = subTab;
    }
    Conference::SYNCMODE getSyncMode() override { return mode; }
    bool isCurrentFullScreen() override { return false; }
    void setCurrentTab(const Conference::TabID& m, const Conference::TabID& s) override
    {
        // Counts each call, even one that repeats the current pair, which the stored tabs alone
        // could not show.
        ++setTabCalls;
        mainTab = m;
        subTab = s;
    }
    void setCurrentFullScreen(bool full) override { fullScreen << full; }
    // After this call getSyncMode() still returns the old mode until the test assigns mode.
    void setCurrentSyncMode(Conference::SYNCMODE sm) override { modesSet << sm; }
    Conference::TabID saveLastTabValue() override { return {}; }
    Conference::TabID getFixedTabId(int kind) override
    {
        // As a 16-bit short 0xFFFF is -1, so kind 3 gives the pair {-1, 3}.
        return {static_cast<short>(0xFFFF), static_cast<short>(kind)};
    }
};
