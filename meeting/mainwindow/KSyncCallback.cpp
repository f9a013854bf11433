#include "meeting/mainwindow/KSyncCallback.h"

#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

KSyncCallback::KSyncCallback()
{
    // A member of its module: pending requests hold counted references to it.
    __setNoDelete(true);
}

void KSyncCallback::exception(const Ice::Exception& ex)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_SYNC, nullptr);
}
