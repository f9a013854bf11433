#include "meeting/mainwindow/ui/CExtenModuleMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include <sys/stat.h>

namespace {

constexpr int kVirtualPrinter = 0;

const char* logNameOf(int type)
{
    return type == kVirtualPrinter ? "ZTPRINT" : "";
}

// Safe to run as root: owned by root, writable by nobody else.
QString rootOnlyRefusal(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 is missing").arg(path);
    if (st.st_uid != 0)
        return QStringLiteral("%1 does not belong to root").arg(path);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 is writable by others").arg(path);
    return QString();
}

} // namespace

CExtenModuleMgr* CExtenModuleMgr::instance()
{
    static CExtenModuleMgr* manager = [] {
        auto* created = new CExtenModuleMgr;
        ExtenModuleMgr::setInstance(created);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [created] {
            created->m_thread.quit();
            created->m_thread.wait();
        });
        return created;
    }();
    return manager;
}

CExtenModuleMgr::CExtenModuleMgr(const QString& printerManager)
    : m_program(printerManager.isEmpty() ? getExeDir() + QStringLiteral("Spoolhand") : printerManager)
{
    qRegisterMetaType<EX_MODULE_DEF>("EX_MODULE_DEF");
    moveToThread(&m_thread);
    connect(this, &CExtenModuleMgr::s_StartInstallModule, this, &CExtenModuleMgr::slot_StartInstallModule);
}

CExtenModuleMgr::~CExtenModuleMgr()
{
    m_thread.quit();
    m_thread.wait();
    if (ExtenModuleMgr::instance() == this)
        ExtenModuleMgr::setInstance(nullptr);
}

QString CExtenModuleMgr::elevationRefusal(const QString& program)
{
    const QString file = rootOnlyRefusal(program);
    if (!file.isEmpty())
        return file;
    return rootOnlyRefusal(QFileInfo(program).absolutePath());
}

bool CExtenModuleMgr::CheckModuleUsable(int type)
{
    if (type != kVirtualPrinter) {
        zlog::Main.error("Unknow checkModule(%d)!", type);
        return false;
    }
    zlog::Main.detail("CheckModuleUsable(%d:%s)!", type, logNameOf(type));
    return runCheckCmd();
}

void CExtenModuleMgr::InstallModule(int type, const QString& jobDesc)
{
    if (m_thread.isRunning()) {
        const QString text = tr("currently doing %1, Please operate later!").arg(m_jobDesc);
        zlog::Main.info("InstallModule(%s), already installModule(%s)!", logNameOf(type), logNameOf(m_type));
        emit s_installModuleRslt(type, false, text);
        return;
    }
    zlog::Main.detail("StartInstallModule(%d:%s)!", type, logNameOf(type));
    m_type = type;
    m_jobDesc = jobDesc;

    fullMeetUi* ui = getFullMeetUi();
    auto* progress = new QProgressDialog(jobDesc + "...", QString(), 0, 0, ui ? ui->getMainWidget() : nullptr,
                                         Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    progress->setWindowTitle(jobDesc);
    progress->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowModality(Qt::NonModal);
    progress->setCancelButton(nullptr);
    progress->setObjectName("ExtenModuleProgress");
    connect(this, &CExtenModuleMgr::s_InstallModuleFinished, progress, &QProgressDialog::close);
    progress->show();

    m_thread.start(QThread::InheritPriority);
    emit s_StartInstallModule(type, jobDesc);
}

void CExtenModuleMgr::slot_StartInstallModule(EX_MODULE_DEF type, QString jobDesc)
{
    const QString text = jobDesc + tr(" failed!");
    const bool ok = type == kVirtualPrinter && runSetupCmd();
    emit s_InstallModuleFinished();
    emit s_installModuleRslt(type, ok, text);
    m_thread.quit();
}

bool CExtenModuleMgr::runSetupCmd()
{
    // Run as root only what root alone could have put there.
    const QString refusal = elevationRefusal(m_program);
    if (!refusal.isEmpty()) {
        zlog::Main.error("runSetupCmd refused: %s (cmd:\"%s\" -setup)", refusal.toLocal8Bit().constData(),
                         m_program.toLocal8Bit().constData());
        return false;
    }
    return runPrinterManager("-setup", true, "runSetupCmd");
}

bool CExtenModuleMgr::runCheckCmd()
{
    return runPrinterManager("-check", false, "runCheckCmd");
}

bool CExtenModuleMgr::runPrinterManager(const char* option, bool elevated, const char* what)
{
    const QByteArray cmd = QStringLiteral("\"%1\" %2").arg(m_program, QLatin1String(option)).toLocal8Bit();
    uint32_t exitCode = 0;
    const uint32_t err = runProcessAndWait(&exitCode, cmd.constData(), 0, elevated);
    if (err != 0) {
        zlog::Main.error("%s failed! (err:%u)(cmd:%s)", what, err, cmd.constData());
        return false;
    }
    if (exitCode != 0) {
        zlog::Main.info("%s return:%u! (cmd:%s)", what, exitCode, cmd.constData());
        return false;
    }
    return true;
}
