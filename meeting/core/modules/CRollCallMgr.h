// The roll-call module's interface (module 16 "ROLLCALL"): one member leads a roll call
// and the others answer it. The module shows nothing; its listeners are the roll-call
// dialogs and the member panel.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <QString>

class CRollCallMgr : public CModelBase {
    Q_OBJECT
  public:
    // The terminal id of the member whose roll call runs; 0 when none.
    virtual short getRollCallState() = 0;
    virtual void startRollCall() = 0;
    virtual void stopRollCall() = 0;
    // Answers the running roll call (checks in).
    virtual void confirmRollCall() = 0;

  signals:
    // Member operId leads a roll call that has run for passedTime seconds (0: starts now).
    void s_rollCallStart(short operId, int passedTime);
    void s_rollCallStop(short operId);
    void s_rollCallConfirmed(short termId);
    void s_startRollCallFail(QString errInfo);
};
