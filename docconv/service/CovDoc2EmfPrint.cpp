// The printer route of the conversion worker: the document goes to the virtual printer
// through the print service, titled with the job's name and token; the printer's backend
// renders its pages, and the printer manager ("-prtfin") completes the job file and
// releases the job's semaphore.
#include "docconv/service/CovDoc2EmfThread.h"

#include "docconv/service/PrintFolder.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/DataDir.h"
#include "platform/FileHelpers.h"
#include "platform/SteadyClock.h"
#include "printer/CupsClient.h"
#include "printer/JobFiles.h"
#include "printer/PrinterNames.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <atomic>
#include <unistd.h>

namespace {

std::atomic<int> g_printStallMs{CovDoc2EmfThread::kPrintStallMs};

// After the print service counts the job ended, the printer side's signal may still be
// on its way this long.
constexpr int kEndedGraceMs = 3000;

const char* suffixOf(const QString& path)
{
    static thread_local QByteArray suffix;
    suffix = QFileInfo(path).suffix().toLocal8Bit();
    return suffix.constData();
}

} // namespace

const char* CovDoc2EmfThread::printerQueue()
{
    return printer::kPrinterName;
}

void CovDoc2EmfThread::setPrintStallMs(int ms)
{
    g_printStallMs = ms > 0 ? ms : kPrintStallMs;
}

int CovDoc2EmfThread::preparePrintJob(const std::string& dataDir, std::string& token)
{
    printer::PrinterConfig config;
    config.dpi = 120;
    config.maxPages = kMaxPages;
    config.runExe = QFile::encodeName(getExeDir() + "Spoolhand").toStdString();
    if (!printer::writePrinterConfig(dataDir, config)) {
        zlog::VPrnt.error("print cfg failed! (%s)", printer::printerConfigPath(dataDir).c_str());
        return PagemillRslt::ERR_CONVERT;
    }
    const std::string jobName = m_jobName.toStdString();
    token = printer::makeJobToken();
    m_printDataDir = dataDir;
    if (token.empty() || !printer::writeJobFile(dataDir, jobName, jobName, token)) {
        zlog::VPrnt.error("set prtdoccfg failed! (%s)", printer::jobIniPath(dataDir, jobName).c_str());
        return PagemillRslt::ERR_CONVERT;
    }
    m_printFinished.close();
    if (const int err = m_printFinished.create(jobName, 0)) {
        zlog::VPrnt.error("CovDoc2Emf CreateSemaphore filed! (err:%d)", err);
        return PagemillRslt::ERR_CONVERT;
    }
    m_lastPagesPrinted = 0;
    return PagemillRslt::ERR_OK;
}

int CovDoc2EmfThread::doPrint(CovRslt& rslt)
{
    zlog::VPrnt.info("do print...");
    // The printer side runs outside the user's session and finds the user's folder
    // through the password database, whatever the session's data home: the job's files
    // go, and its pages come, where it looks.
    const std::string dataDir = platform::zentorDataDir(geteuid());
    if (dataDir.empty()) {
        zlog::VPrnt.error("CreatOutPutPath failed!");
        return PagemillRslt::ERR_PRINT_FOLDER;
    }
    std::string token;
    const int prepared = preparePrintJob(dataDir, token);
    if (prepared != PagemillRslt::ERR_OK)
        return prepared;
    // Raw bytes would reach the printer unfiltered: what has no type has no program.
    const QString format = QMimeDatabase().mimeTypeForFile(m_copyPath).name();
    if (format == QLatin1String("application/octet-stream")) {
        zlog::VPrnt.warning("print(%s) err,NO_ASSOCIATION! (err:0x%X)", suffixOf(m_copyPath),
                            unsigned(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED));
        return PagemillRslt::ERR_NO_PROGRAM;
    }

    printer::CupsClient cups;
    const std::string title = printer::jobTitle(m_jobName.toStdString(), token);
    m_printJobId = cups.printFile(printerQueue(), QFile::encodeName(m_copyPath).toStdString(),
                                  format.toStdString(), title);
    if (m_printJobId <= 0) {
        const int status = cups.lastError();
        if (status == IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED) {
            zlog::VPrnt.warning("print(%s) err,NO_ASSOCIATION! (err:0x%X)", suffixOf(m_copyPath), status);
            return PagemillRslt::ERR_NO_PROGRAM;
        }
        if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ||
            status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
            zlog::VPrnt.error("print queue %s not available! (err:0x%X)", printerQueue(), status);
            return PagemillRslt::ERR_DEFAULT_PRINTER;
        }
        zlog::VPrnt.error("print(%s) err:0x%X!", suffixOf(m_copyPath), status);
        return PagemillRslt::ERR_PREPARE;
    }
    zlog::VPrnt.info("print job %d of %s", m_printJobId, m_jobName.toLocal8Bit().constData());
    // Pages the backend wrote for a job that fails here are no one's.
    auto dropPages = [&] {
        for (int page = 1; page <= kMaxPages; ++page)
            ::unlink(printer::pageFilePath(dataDir, m_printJobId, page).c_str());
    };
    const int waited = WaitForFinishedEvent(cups, m_printJobId);
    if (waited != PagemillRslt::ERR_OK) {
        zlog::VPrnt.error("print WaitForFinishedEvent failed! (%d)", waited);
        dropPages();
        return waited;
    }
    rslt.pageFormat = PagePicture;
    if (!GetPrintResult(dataDir, m_printJobId, rslt.pageFiles)) {
        zlog::VPrnt.error("print GetPrintResult failed!");
        dropPages();
        return PagemillRslt::ERR_NO_RESULT;
    }
    rslt.pageSize = QImageReader(rslt.pageFiles.first()).size();
    return PagemillRslt::ERR_OK;
}

int CovDoc2EmfThread::WaitForFinishedEvent(printer::CupsClient& cups, int jobId)
{
    zlog::VPrnt.info("WaitForFinishedEvent...");
    int64_t start = platform::steadyClockMs();
    int64_t endedAt = 0;
    int lastState = 0;
    for (;;) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", m_jobName.toLocal8Bit().constData());
            // A job the backend never ran would keep its document in the spool.
            cups.cancelJob(jobId, true);
            return PagemillRslt::ERR_CANCELED;
        }
        if (m_printFinished.wait(kPrintSliceMs)) {
            zlog::VPrnt.info("print finish event on!");
            return PagemillRslt::ERR_OK;
        }
        const int64_t now = platform::steadyClockMs();
        printer::CupsClient::JobStatus status;
        const bool known = cups.jobStatus(jobId, status);
        if (!known && cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            // Gone from the service: the backend purges every job it served once it has
            // ended, and a job it printed signalled before that.
            if (m_printFinished.wait(0)) {
                zlog::VPrnt.info("print finish event on!");
                return PagemillRslt::ERR_OK;
            }
            zlog::VPrnt.error("print job %d is gone without its pages!", jobId);
            return PagemillRslt::ERR_NO_RESULT;
        }
        if (known) {
            if (status.state == IPP_JSTATE_ABORTED) {
                zlog::VPrnt.error("print job %d aborted!", jobId);
                return PagemillRslt::ERR_NO_RESULT;
            }
            if (status.state == IPP_JSTATE_CANCELED || status.state == IPP_JSTATE_COMPLETED) {
                // Ended without waking us: the printer side dropped it.
                if (!endedAt)
                    endedAt = now;
                if (now - endedAt > kEndedGraceMs) {
                    zlog::VPrnt.error("print job %d ended (state:%d) without its pages!", jobId,
                                      status.state);
                    return PagemillRslt::ERR_NO_RESULT;
                }
            }
            if (status.pages != m_lastPagesPrinted || status.state != lastState) {
                if (status.pages != m_lastPagesPrinted) {
                    m_lastPagesPrinted = status.pages;
                    slot_covProgress(status.pages, 0);
                    zlog::VPrnt.detail("Printed page:%d!", status.pages);
                }
                lastState = status.state;
                start = now;
            }
        }
        if (now - start > g_printStallMs) {
            zlog::VPrnt.error("Print time out!");
            cups.cancelJob(jobId, true);
            return PagemillRslt::ERR_TIMEOUT;
        }
    }
}

bool CovDoc2EmfThread::GetPrintResult(const std::string& dataDir, int jobId, QStringList& files)
{
    const QByteArray job = m_jobName.toLocal8Bit();
    zlog::VPrnt.info("GetPrintResult(%s)...", job.constData());
    const std::string jobName = m_jobName.toStdString();
    const int state = printer::readJobState(dataDir, jobName);
    if (state != 2) {
        zlog::VPrnt.error("get prtjob state failed! (state:%d, file:%s)", state, job.constData());
        return false;
    }
    std::vector<std::string> pages;
    std::string why;
    if (!printer::collectJobPages(dataDir, jobName, jobId, kMaxPages, pages, &why)) {
        zlog::VPrnt.error("get prtjob files failed! (file:%s)", job.constData());
        zlog::VPrnt.error("reason: %s", why.c_str());
        return false;
    }
    for (const std::string& page : pages) {
        PrintFolder::makePrivate(QFile::decodeName(page.c_str()));
        files.append(QFile::decodeName(page.c_str()));
    }
    zlog::VPrnt.info("%d=GetPrintResult(%s)", int(files.size()),
                     QFile::encodeName(m_item.filePath).constData());
    if (files.isEmpty()) {
        zlog::VPrnt.error("GetPrintResult is 0!");
        return false;
    }
    return true;
}

void CovDoc2EmfThread::finishPrintJob()
{
    m_printFinished.close();
    if (m_printDataDir.empty())
        return;
    printer::removeJobFile(m_printDataDir, m_jobName.toStdString());
    m_printDataDir.clear();
    m_printJobId = 0;
}
