// Parts of the system installed apart from the program files (the virtual printer that
// converts documents): whether one is usable, and installing it on request. The manager
// makes itself the process's instance.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QObject>
#include <QString>

// 0: the virtual printer.
using EX_MODULE_DEF = int;

class ExtenModuleMgr : public QObject, public ProcessInstance<ExtenModuleMgr> {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~ExtenModuleMgr() override = default;

    virtual bool CheckModuleUsable(int type) = 0;
    // Returns at once; the outcome comes with s_installModuleRslt.
    virtual void InstallModule(int type, const QString& jobDesc) = 0;

  signals:
    void s_installModuleRslt(int type, bool bSuccess, QString errInfo);
};
