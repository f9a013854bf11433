// Common base of every feature module interface. The application core and the login
// module drive all modules through these five operations, in this order.
#pragma once

#include "meeting/core/settings/RunFacts.h"

#include <Ice/Object.h>
#include <QMetaType>
#include <QObject>

#include <memory>
#include <string>

namespace Conference {
struct LoginResponse;
}

class CModelBase : public QObject {
    Q_OBJECT
  public:
    CModelBase() : QObject(nullptr) {}
    ~CModelBase() override = default;

    // The id of the module's row in the module table; never changes.
    virtual int getModuleId() = 0;
    // After every successful control-server login, on the GUI thread. A module takes
    // its proxies and state from the reply; false aborts the login.
    virtual bool reInit(const Conference::LoginResponse& response) = 0;
    // The meeting connection is gone. Reason: 0 dropped (a re-login follows),
    // 1 the user left, 2 the meeting ended, 3 this user was removed.
    virtual void lineOff(int reason) = 0;
    // Final release before the process exits; the module may free itself here.
    virtual void unInit() = 0;
    // The servant published under the module's call-back identity; empty for none.
    virtual Ice::ObjectPtr getCallbackServant() { return Ice::ObjectPtr(); }

    // The run's facts, handed in by the module registry as it creates the module (a test
    // hands its own): a module never reads the start parameters or settings for them.
    // Until then the module holds empty facts of its own; null changes nothing.
    void setRunFacts(std::shared_ptr<SharedRunFacts> facts)
    {
        if (facts)
            m_runFacts = std::move(facts);
    }
    // The facts as they stand.
    RunFacts runFacts() const { return m_runFacts->get(); }
    // The shared value itself, for the changes the login makes.
    SharedRunFacts& sharedRunFacts() const { return *m_runFacts; }

  private:
    std::shared_ptr<SharedRunFacts> m_runFacts = std::make_shared<SharedRunFacts>();
};

// Module signals carry texts as std::string across threads.
Q_DECLARE_METATYPE(std::string)
