#include "docconv/office/CBaseCtrl.h"

#include "docconv/office/OfficeInstance.h"
#include "meeting/core/base/ModuleLog.h"

#include <QFileInfo>
#include <cstdlib>

CBaseCtrl::~CBaseCtrl()
{
    CBaseCtrl::quit();
}

OfficeBackend* CBaseCtrl::backend() const
{
    return OfficeInstance::instance().backend();
}

int CBaseCtrl::majorVersion(const QString& version)
{
    return std::atoi(version.toLocal8Bit().constData());
}

bool CBaseCtrl::start(const QString& progId)
{
    m_processId = 0;
    m_lastError.clear();
    if (m_started)
        quit();
    QString reason;
    if (!OfficeInstance::instance().ensureRunning(&reason)) {
        m_lastError = QString("start %1 failed!").arg(progId);
        zlog::VPrnt.warning("%s (%s)", m_lastError.toLocal8Bit().constData(),
                            reason.toLocal8Bit().constData());
        return false;
    }
    m_started = true;
    // Read when the instance came up: a hung warm instance must not stall an unguarded step.
    m_version = OfficeInstance::instance().version();
    m_processId = quint32(OfficeInstance::instance().processId());
    return true;
}

bool CBaseCtrl::startChecked(const QString& progId, const QString& refusedText)
{
    if (!start(progId))
        return false;
    if (majorVersion(m_version) < kMinMajorVersion) {
        m_lastError = refusedText.arg(m_version);
        return false;
    }
    return true;
}

bool CBaseCtrl::openHeld(const QString& path, const QString& failedText)
{
    closeDoc();
    OfficeBackend* office = backend();
    QString reason;
    // The suite opens an empty file as a new, empty document of the kind its name tells:
    // a page of nothing that the user would take for the document.
    const bool empty = QFileInfo(path).size() == 0;
    if (empty)
        reason = "the file is empty";
    const int doc = office && m_started && !empty ? office->open(path, &reason) : 0;
    if (doc == 0) {
        m_lastError = failedText;
        zlog::VPrnt.warning("%s (%s)", failedText.toLocal8Bit().constData(),
                            reason.toLocal8Bit().constData());
        return false;
    }
    m_document = doc;
    return true;
}

void CBaseCtrl::closeDoc()
{
    if (m_document == 0)
        return;
    if (OfficeBackend* office = backend())
        office->close(m_document);
    m_document = 0;
}

void CBaseCtrl::quit()
{
    closeDoc();
    m_started = false;
    m_processId = 0;
}

bool CBaseCtrl::exportPdf(const QString& pdfPath, int maxPages, const std::function<void(int)>& pageDone)
{
    if (m_document == 0)
        return false;
    QString reason;
    if (!backend()->exportPdf(m_document, pdfPath, maxPages, pageDone, &reason)) {
        m_lastError = "export pdf failed! (" + reason + ")";
        return false;
    }
    return true;
}

int CBaseCtrl::pageCount()
{
    OfficeBackend* office = backend();
    return m_document == 0 || !office ? -1 : office->pageCount(m_document);
}
