// The completion of every SyncCtrl request. Runs on Ice client threads and touches no
// module state: a failure goes to the program's Ice exception handling, which logs it
// under the module's name; nothing is retried or undone.
#pragma once

#include <Ice/Exception.h>
#include <IceUtil/Shared.h>

#include <QObject>

class KSyncCallback : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    KSyncCallback();

    void response() {}
    void exception(const Ice::Exception& ex);
    void sent(bool) {}
};
typedef IceUtil::Handle<KSyncCallback> KSyncCallbackPtr;
