// Common base of every feature module interface. The application core and the login
// module drive all modules through these five operations, in this order.
#pragma once

#include <Ice/Object.h>
#include <QMetaType>
#include <QObject>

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
};

// Module signals carry texts as std::string across threads.
Q_DECLARE_METATYPE(std::string)
