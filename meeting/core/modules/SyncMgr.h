// The view-synchronisation module's interface (module 5 "SYNC"): the page, sub-page,
// full-screen state and mode that the presenter leads the meeting with, and the
// meeting-wide unique TabIDs for new boards and documents.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/ConferenceShared.h>

#include <QMetaType>

class SyncMgr : public CModelBase {
    Q_OBJECT
  public:
    // True when the local member need not follow the leader's page.
    virtual bool isFreeMode() = 0;
    virtual void getCurrentTab(Conference::TabID& mainId, Conference::TabID& subId) = 0;
    virtual Conference::SYNCMODE getSyncMode() = 0;
    virtual bool isCurrentFullScreen() = 0;
    // Publish the local view; callers without the right to lead are ignored.
    virtual void setCurrentTab(const Conference::TabID& mainId, const Conference::TabID& subId) = 0;
    virtual void setCurrentFullScreen(bool bFull) = 0;
    virtual void setCurrentSyncMode(Conference::SYNCMODE sm) = 0;
    // A TabID no other member hands out: {own terminal id, tab counter}.
    virtual Conference::TabID saveLastTabValue() = 0;
    // The id of a built-in page of the given kind: {-1, kind cut to 16 bits}.
    virtual Conference::TabID getFixedTabId(int kind) = 0;

    // "No tab": both halves 0.
    static Conference::TabID noTabId() { return Conference::TabID{0, 0}; }

  signals:
    void s_currentTabChanged(Conference::TabID mainId, Conference::TabID subId, short opId);
    void s_setSyncMode(Conference::SYNCMODE sm, short opId);
    void s_setFullScreen(bool bFull, short opId);
};

Q_DECLARE_METATYPE(Conference::TabID)
Q_DECLARE_METATYPE(Conference::SYNCMODE)
