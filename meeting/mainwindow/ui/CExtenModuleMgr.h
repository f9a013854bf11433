// The program's extension module manager: runs the printer manager program to check or
// install the virtual printer, the installation on a worker thread of its own behind a
// small busy window.
#pragma once

#include "meeting/core/modules/ExtenModuleMgr.h"

#include <QThread>

class CExtenModuleMgr : public ExtenModuleMgr {
    Q_OBJECT
  public:
    // Created on first use and registered as the process's manager.
    static CExtenModuleMgr* instance();

    // printerManager: the printer manager program; the program folder's by default.
    explicit CExtenModuleMgr(const QString& printerManager = QString());
    ~CExtenModuleMgr() override;

    bool CheckModuleUsable(int type) override;
    void InstallModule(int type, const QString& jobDesc) override;

    bool runSetupCmd();
    bool runCheckCmd();

    // Why the program may not run with administrator rights; empty when it may: it and
    // its folder belong to root and nobody else may change them.
    static QString elevationRefusal(const QString& program);

  signals:
    void s_StartInstallModule(EX_MODULE_DEF type, QString jobDesc);
    void s_InstallModuleFinished();

  public slots:
    void slot_StartInstallModule(EX_MODULE_DEF type, QString jobDesc);

  private:
    bool runPrinterManager(const char* option, bool elevated, const char* what);

    QThread m_thread;
    QString m_jobDesc;
    int m_type = 0;
    QString m_program;
};
