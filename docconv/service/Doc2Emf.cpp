#include "docconv/service/Doc2Emf.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr unsigned long kThreadStopWaitMs = 10000;

// The service of this process while it exists, for the application's end.
Doc2Emf* s_liveService = nullptr;

// The threads lay out text and pictures with Qt's per-thread caches, which live in Qt's
// global data: they must end with the application object, before that data is torn down
// at exit (a thread ending later leaves its caches behind, or touches freed data).
void stopServiceAtApplicationEnd()
{
    if (s_liveService)
        s_liveService->stopThreads();
}

void removeFiles(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

} // namespace

PagemillCtrl* GetPagemillCtrl()
{
    static Doc2Emf service;
    return &service;
}

Doc2Emf::Doc2Emf(QObject* parent) : PagemillCtrl(parent)
{
    qRegisterMetaType<PagemillItem>("PagemillItem");
    m_worker.start();
    m_emfDeal.start();
    connect(&m_worker, &CovDoc2EmfThread::s_covProgress, this, &Doc2Emf::slot_covDoc2EmfProgress);
    connect(&m_worker, &CovDoc2EmfThread::s_covFails, this, &Doc2Emf::slot_covDoc2EmfFails);
    connect(&m_worker, &CovDoc2EmfThread::s_covSuccess, this, &Doc2Emf::slot_covDoc2EmfOk);
    connect(&m_emfDeal, &EmfDeal::s_EmfEncodeProcess, this, &Doc2Emf::slot_covDoc2EmfProgress);
    connect(&m_emfDeal, &EmfDeal::s_EmfEncodeFinished, this, &Doc2Emf::slot_EmfEncodeFinished);
    connect(&m_emfDeal, &EmfDeal::s_EmfEncodeFailed, this, &Doc2Emf::slot_EmfEncodeFailed);
    s_liveService = this;
    qAddPostRoutine(stopServiceAtApplicationEnd);
}

Doc2Emf::~Doc2Emf()
{
    qRemovePostRoutine(stopServiceAtApplicationEnd);
    if (s_liveService == this)
        s_liveService = nullptr;
    stopThreads();
}

void Doc2Emf::stopThreads()
{
    // An orderly stop: the running route sees the cancel flag at its next page.
    m_worker.cancel();
    for (QThread* thread : {static_cast<QThread*>(&m_worker), static_cast<QThread*>(&m_emfDeal)}) {
        thread->quit();
        if (!thread->wait(kThreadStopWaitMs)) {
            thread->terminate();
            thread->wait();
        }
    }
}

QString Doc2Emf::resultFolder()
{
    return getExeDir() + "Tmp/";
}

void Doc2Emf::addItem(const PagemillItem& item)
{
    m_queue.append(item);
    startNext();
}

void Doc2Emf::removeItem(const QString& filePath)
{
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).filePath != filePath)
            continue;
        if (i == 0 && m_running && !m_headRemoved) {
            zlog::VPrnt.info("removeItem cancels the request in progress (%s)",
                             QFile::encodeName(filePath).constData());
            m_headRemoved = true;
            m_worker.cancel();
        }
        m_queue.removeAt(i);
        return;
    }
}

int Doc2Emf::itemCount()
{
    return m_queue.size();
}

void Doc2Emf::deleteResult(const QString& path)
{
    if (path.isEmpty() || !path.endsWith("_0"))
        return;
    // Only the pages of one conversion, and only inside the result folder.
    const QFileInfo first(path);
    const QDir folder(resultFolder());
    if (!folder.exists() || first.dir().canonicalPath() != folder.canonicalPath())
        return;
    static const QRegularExpression firstName(
        "^(\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\})_0$");
    const QRegularExpressionMatch match = firstName.match(first.fileName());
    if (!match.hasMatch())
        return;
    const QString prefix = match.captured(1) + "_";
    const QRegularExpression pageName("^" + QRegularExpression::escape(prefix) + "[0-9]+$");
    const QStringList names =
        folder.entryList(QStringList{prefix + "*"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (pageName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void Doc2Emf::setStrictWatchdog(bool strict)
{
    m_worker.setStrictWatchdog(strict);
}

bool Doc2Emf::isSupported(const QString& path)
{
    return docType(path) != DocUnsupported;
}

int Doc2Emf::docType(const QString& path)
{
    return ::docType(path);
}

bool Doc2Emf::isRunning(const QString& fileName) const
{
    return m_running && fileName == m_runningPath;
}

void Doc2Emf::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    m_headRemoved = false;
    m_runningPath = m_queue.first().filePath;
    m_worker.startItem(m_queue.first());
}

void Doc2Emf::endRemovedHead()
{
    m_running = false;
    m_headRemoved = false;
    startNext();
}

void Doc2Emf::slot_covDoc2EmfProgress(const QString& fileName, const QString& info)
{
    if (isRunning(fileName) && !m_headRemoved)
        emit s_covDoc2EmfProgress(m_queue.first(), info);
}

void Doc2Emf::slot_covDoc2EmfFails(const QString& fileName, PagemillRslt::COVER_ERR_DEF err)
{
    if (!isRunning(fileName))
        return;
    if (m_headRemoved) {
        endRemovedHead();
        return;
    }
    const PagemillItem item = m_queue.takeFirst();
    m_running = false;
    if (err == PagemillRslt::ERR_CANCELED) {
        emit s_covDocCanceled(item);
    } else {
        PagemillRslt rslt;
        rslt.err = err;
        emit s_covDoc2Finished(item, rslt);
    }
    startNext();
}

void Doc2Emf::slot_covDoc2EmfOk(const QString& fileName, const CovDoc2EmfThread::CovRslt& emfNames)
{
    if (!isRunning(fileName))
        return;
    if (m_headRemoved) {
        removeFiles(emfNames.pageFiles);
        endRemovedHead();
        return;
    }
    const QString folder = resultFolder();
    QDir().mkpath(folder);
    emit m_emfDeal.s_startEmfEncode(fileName, emfNames, folder);
}

void Doc2Emf::slot_EmfEncodeFailed(const QString& id, PagemillRslt::COVER_ERR_DEF err)
{
    slot_covDoc2EmfFails(id, err == PagemillRslt::ERR_CANCELED ? PagemillRslt::ERR_CONVERT : err);
}

void Doc2Emf::slot_EmfEncodeFinished(const QString& id, const CovDoc2EmfThread::CovRslt& rslt)
{
    if (!isRunning(id))
        return;
    if (m_headRemoved) {
        removeFiles(rslt.pageFiles);
        endRemovedHead();
        return;
    }
    const PagemillItem item = m_queue.takeFirst();
    m_running = false;
    PagemillRslt result;
    if (rslt.pageFiles.isEmpty()) {
        result.err = PagemillRslt::ERR_CONVERT;
    } else {
        result.err = PagemillRslt::ERR_OK;
        result.pptAnim = rslt.pageFormat == CovDoc2EmfThread::PageAnim ? 1 : 0;
        result.pageFiles = rslt.pageFiles;
        result.pageWidth = rslt.pageSize.width();
        result.pageHeight = rslt.pageSize.height();
    }
    emit s_covDoc2Finished(item, result);
    startNext();
}
