/*
 * Converts one document at a time on a worker thread and reports a list of page files or an error
 * code. An item arrives through a queued signal, is copied or unzipped into the print folder under
 * a unique job name, and goes to the route for its kind. Word, workbook and plain presentation
 * routes have the office store a PDF and then share renderPdfPages with the PDF route; animated
 * presentations write one file per slide, and kinds without a route are printed. Job state such as
 * the copy path and the temporary file list belongs to the worker thread, while the cancel flag is
 * shared under m_lock. finishJob must follow each item, since it hands the working copy to the
 * sweep.
 */
#include "docconv/service/CovDoc2EmfThread.h"

#include "docconv/office/CExcelCtrl.h"
#include "docconv/office/CPPtCtrl.h"
#include "docconv/office/CWordCtrl.h"
#include "docconv/office/OfficeArchive.h"
#include "docconv/office/OfficeInstance.h"
#include "docconv/pdf/CPdfCtrl.h"
#include "docconv/pptanim/PPTAnimExport.h"
#include "docconv/service/CMonitorThread.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/FileHelpers.h"
#include "platform/pagelayout/TextDecoding.h"
#include "platform/pagelayout/TextPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Shared by all workers of the process, so two jobs never take the same number until it wraps
// after 2^32 jobs.
std::atomic<quint32> g_jobCounter{0};

constexpr int kSweepIntervalMs = 2000;
constexpr int kPictureQuality = 90;

QByteArray local8(const QString& text)
{
    return QFile::encodeName(text);
}

} // namespace

CovDoc2EmfThread::CovDoc2EmfThread(QObject* parent) : QThread(parent)
{
    qRegisterMetaType<PagemillItem>("PagemillItem");
    qRegisterMetaType<CovDoc2EmfThread::CovRslt>("CovDoc2EmfThread::CovRslt");
    qRegisterMetaType<PagemillRslt::COVER_ERR_DEF>("PagemillRslt::COVER_ERR_DEF");
    // Makes queued slots and timers aimed at this object run in the event loop of run() instead of
    // on the thread that created it.
    moveToThread(this);
    // Queued explicitly, so startItem returns at once whichever thread calls it, and items wait
    // their turn in the event loop.
    connect(this, &CovDoc2EmfThread::s_CovFile, this, &CovDoc2EmfThread::slot_CovFile, Qt::QueuedConnection);
}

CovDoc2EmfThread::~CovDoc2EmfThread() = default;

QString CovDoc2EmfThread::printFolder()
{
    return getAppDataDir() + "Tmp/Prt/";
}

void CovDoc2EmfThread::run()
{
    // Created here and not in the constructor, so that the timer belongs to the worker thread and
    // its lambda runs there, between jobs, like the other calls on the office instance.
    m_officeIdle = new QTimer;
    m_officeIdle->setSingleShot(true);
    m_officeIdle->setInterval(kOfficeIdleMs);
    connect(m_officeIdle, &QTimer::timeout, [] {
        zlog::VPrnt.info("office instance idle, ending it");
        OfficeInstance::instance().stop();
    });
    exec();
    delete m_officeIdle;
    // officeUsed tests this pointer, so a late call does nothing instead of touching a deleted
    // timer.
    m_officeIdle = nullptr;
    // Files the sweep still waited for go now, not at the next start.
    for (const QString& path : qAsConst(m_tmpFiles))
        QFile::remove(path);
    m_tmpFiles.clear();
    // The instance lives on this thread's calls; it ends with the worker.
    OfficeInstance::instance().stop();
}

void CovDoc2EmfThread::officeUsed()
{
    // Starting a running timer begins its interval anew. Routes call this before and after their
    // office work, so the idle time counts from the last use and a long conversion does not use it
    // up.
    if (m_officeIdle)
        m_officeIdle->start();
}

void CovDoc2EmfThread::startItem(const PagemillItem& item)
{
    {
        QMutexLocker locker(&m_lock);
        // Cleared before the item is queued, not when the worker picks it up; otherwise a cancel()
        // made in between would be lost. There is one flag for the worker, not one per item.
        m_cancel = 0;
    }
    emit s_CovFile(item);
}

void CovDoc2EmfThread::cancel()
{
    QMutexLocker locker(&m_lock);
    m_cancel = 1;
}

// Polled between pages and slides, so a cancel takes effect at the next poll; a call already under
// way is not interrupted.
bool CovDoc2EmfThread::isCanceled()
{
    QMutexLocker locker(&m_lock);
    return m_cancel != 0;
}

int CovDoc2EmfThread::pendingTmpFileCount()
{
    int count = 0;
    // Reads the list on the thread that owns it and blocks until that is done, which is why
    // capturing a local by reference works. It must not be called from the worker itself, which
    // would wait for itself, and it needs the worker's event loop to be running.
    QMetaObject::invokeMethod(
        this, [this, &count] { count = m_tmpFiles.size(); }, Qt::BlockingQueuedConnection);
    return count;
}

void CovDoc2EmfThread::setStrictWatchdog(bool strict)
{
    // Read when an office route sets up its watchdog, so a change counts from the next such route
    // on.
    m_strictWatchdog = strict;
}

void CovDoc2EmfThread::slot_CovFile(const PagemillItem& item)
{
    // Routes add a page to rslt once its file is complete and remove a broken page themselves, so
    // on failure the list names exactly the files still to be deleted.
    CovRslt rslt;
    const int code = CovDoc2Emf(item, rslt);
    zlog::VPrnt.info("CovDoc2Emf(%s), return code: %d", local8(item.filePath).constData(), code);
    if (code == PagemillRslt::ERR_OK) {
        emit s_covSuccess(item.filePath, rslt);
    } else {
        // A route that failed part way leaves no pages behind.
        for (const QString& page : rslt.pageFiles)
            QFile::remove(page);
        emit s_covFails(item.filePath, PagemillRslt::COVER_ERR_DEF(code));
    }
    // Comes after the result signals because it clears the job's state. It runs for failures too,
    // or the working copy would stay in the print folder.
    finishJob();
}

int CovDoc2EmfThread::CovDoc2Emf(const PagemillItem& item, CovRslt& rslt)
{
    m_item = item;
    zlog::VPrnt.info("CovDoc2Emf(ziped:%d, file:%s)", item.zipped ? 1 : 0, local8(item.filePath).constData());
    const int prepared = prepareJob();
    if (prepared != PagemillRslt::ERR_OK)
        return prepared;
    // The kind comes from the original path, not from the working copy.
    rslt.docKind = docType(item.filePath);
    try {
        switch (rslt.docKind) {
        case DocWord:
            return CovDOC(rslt, false);
        case DocOtherOffice:
            return CovDOC(rslt, true);
        case DocPresentation: {
            bool number = false;
            const int anim = m_item.params.value("PPTANIM").toInt(&number, 10);
            // "1" takes the animation route; "0", an empty value or text that is no number takes
            // the PDF route.
            return number && anim != 0 ? CovPPTWithAinm(rslt) : CovPPTNoAinm(rslt);
        }
        case DocWorkbook:
            return CovExcel(rslt);
        case DocText:
            return CovText(rslt);
        case DocPdf:
            return CovPDF(rslt);
        case DocPicture:
            return CovPic(rslt);
        default:
            // Kinds without a converter of their own go to the virtual printer.
            return doPrint(rslt);
        }
    } catch (const std::exception& e) {
        // Turned into a code here so that slot_CovFile still reports a result and cleans up after
        // the job.
        zlog::VPrnt.error("Cov failed! (exception:%s)", e.what());
        return PagemillRslt::ERR_CONVERT;
    }
}

int CovDoc2EmfThread::prepareJob()
{
    // Emptied first: if the folder cannot be made, finishJob then finds an empty copy path, which
    // the sweep skips, and not the path of an earlier job.
    m_copyPath.clear();
    m_jobName.clear();
    const QString folder = printFolder();
    if (!m_printFolder.prepare(getAppDataDir(), folder)) {
        zlog::VPrnt.error("CreatOutPutPath failed!");
        return PagemillRslt::ERR_PRINT_FOLDER;
    }
    const quint32 job = g_jobCounter.fetch_add(1);
    // Thread id and job number in hex: thread 4660 with job 10 gives "{1234-a}". All files of the
    // job carry this name, and the print route uses it for its job file and semaphore.
    m_jobName = QString("{%1-%2}").arg(qulonglong(syscall(SYS_gettid)), 0, 16).arg(job, 0, 16);
    const QString name = QFileInfo(m_item.filePath).fileName();
    // Takes what follows the last dot: "a.tar.gz" gives "gz". A name without a dot gives an empty
    // suffix, and the copy's name then ends in a dot.
    const int dot = name.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    m_copyPath = QString("%1%2.%3").arg(folder, m_jobName, suffix);
    if (m_item.zipped) {
        zlog::VPrnt.info("unzip file: %s --> %s", local8(m_item.filePath).constData(),
                         local8(m_copyPath).constData());
        const int result = uncompressFile(m_item.filePath, m_copyPath);
        // Called before the result is looked at, so that what a failed unzip left behind is
        // covered as well.
        PrintFolder::makePrivate(m_copyPath);
        if (result != 0) {
            zlog::VPrnt.error("unzip file failed! err:%d", result);
            return PagemillRslt::ERR_PREPARE;
        }
    } else {
        zlog::VPrnt.info("Bak up file: %s --> %s", local8(m_item.filePath).constData(),
                         local8(m_copyPath).constData());
        // QFile::copy does not overwrite, so a leftover of the same name would make it fail.
        QFile::remove(m_copyPath);
        QFile source(m_item.filePath);
        const bool copied = source.copy(m_copyPath);
        PrintFolder::makePrivate(m_copyPath);
        if (!copied) {
            zlog::VPrnt.error("Bak up file failed! err:%d", int(source.error()));
            return PagemillRslt::ERR_PREPARE;
        }
    }
    return PagemillRslt::ERR_OK;
}

void CovDoc2EmfThread::finishJob()
{
    // For jobs that never reached the printer route this does little more than close the semaphore
    // object.
    finishPrintJob();
    m_tmpFiles.append(m_copyPath);
    // The suite's lock file of the working copy, when an ended instance left it.
    m_tmpFiles.append(printFolder() + ".~lock." + QFileInfo(m_copyPath).fileName() + "#");
    // The path is on the sweep list by now, so clearing the member loses nothing.
    m_copyPath.clear();
    slot_clearTmpFile();
    m_item.filePath.clear();
}

void CovDoc2EmfThread::slot_clearTmpFile()
{
    m_sweepPending = false;
    QStringList remaining;
    for (const QString& path : qAsConst(m_tmpFiles)) {
        // Nothing to wait for when the file is already gone.
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        // A file that cannot be removed yet stays listed and is tried again after
        // kSweepIntervalMs, until it is gone or run() ends. Paths that were never written, such as
        // the PDF of a failed export, drop out above.
        if (!QFile::remove(path))
            remaining.append(path);
    }
    m_tmpFiles = remaining;
    if (!m_tmpFiles.isEmpty() && !m_sweepPending) {
        m_sweepPending = true;
        QTimer::singleShot(kSweepIntervalMs, this, &CovDoc2EmfThread::slot_clearTmpFile);
    }
}

void CovDoc2EmfThread::slot_covProgress(int iExported, int nPages)
{
    // The print route passes 0 as the total, since it learns the number of printed pages just as
    // they come; the text then shows the count alone.
    const QString info =
        nPages <= 0
            ? QCoreApplication::translate("CovDoc2EmfThread", "Converting document ... (Converted:%1)")
                  .arg(iExported)
            : QCoreApplication::translate("CovDoc2EmfThread", "Converting document ... (Converted:%1/%2)")
                  .arg(iExported)
                  .arg(nPages);
    emit s_covProgress(m_item.filePath, info);
}

void CovDoc2EmfThread::ensurePrintFolder()
{
    // Another program's clean-up or the user may have removed it since the job began.
    if (!m_printFolder.prepare(getAppDataDir(), printFolder()))
        zlog::VPrnt.warning("print folder could not be made again");
}

QString CovDoc2EmfThread::pagePath(int page, const char* suffix)
{
    // Checked for each path handed out, so a folder removed in mid-job costs the pages already
    // written but does not make the next write fail for want of a folder.
    ensurePrintFolder();
    // Page 3 of job "{1234-a}" becomes "{1234-a}_3.jpg". Number 0 serves the single picture, the
    // intermediate PDF and the first animated slide.
    return QString("%1%2_%3.%4").arg(printFolder(), m_jobName).arg(page).arg(QLatin1String(suffix));
}

int CovDoc2EmfThread::CovPic(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPic...");
    const QString target = pagePath(0, "jpg");
    // The reader refuses pictures beyond its allocation limit rather than decoding them.
    QImageReader reader(m_copyPath);
    QImage image = reader.read();
    bool saved = false;
    if (!image.isNull()) {
        // Shrinks so that the longer side meets the limit and keeps the proportions: a picture
        // twice the limit wide and exactly the limit tall ends at the limit by half the limit.
        // Smaller pictures are never enlarged.
        if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
            image =
                image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        saved = image.save(target, "jpg", kPictureQuality);
        PrintFolder::makePrivate(target);
    }
    if (!saved) {
        // A failed save can leave a partial file; it is not in rslt yet, so slot_CovFile would not
        // remove it.
        QFile::remove(target);
        zlog::VPrnt.warning("save pic to jpg failed! (%s)", local8(m_jobName).constData());
        return PagemillRslt::ERR_CONVERT;
    }
    rslt.pageFormat = PagePicture;
    rslt.pageFiles = QStringList{target};
    // Read back from the stored file, so it is the size after any scaling.
    rslt.pageSize = QImageReader(target).size();
    return PagemillRslt::ERR_OK;
}

int CovDoc2EmfThread::CovPDF(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPDF...");
    // Here the PDF is the user's own document, so failing to open it is ERR_OPEN_DOC; the office
    // routes pass ERR_CONVERT because theirs is an intermediate file. The size reported is that of
    // the last page, where the office routes report the first.
    return renderPdfPages(m_copyPath, rslt, PagemillRslt::ERR_OPEN_DOC, SizeFrom::LastPage);
}

int CovDoc2EmfThread::renderPdfPages(const QString& pdfPath, CovRslt& rslt, int openFailCode,
                                     SizeFrom sizeFrom, int officePages)
{
    CPdfCtrl pdf;
    if (!pdf.open(pdfPath)) {
        zlog::VPrnt.warning("pdf open file failed! (%s)", pdf.lastError().toLocal8Bit().constData());
        return openFailCode;
    }
    // Longer documents are cut at kMaxPages without an error. The office's count is capped the
    // same way below, so a capped export is not taken for lost pages, while 10 stored pages
    // against a smaller cap-free count of 12 are refused.
    const int pages = std::min(pdf.pageCount(), kMaxPages);
    // Pages the office laid out but did not store were never drawn: no result without them.
    if (officePages > 0 && pages < std::min(officePages, kMaxPages)) {
        zlog::VPrnt.error("the office stored %d of the document's %d page(s)!", pages,
                          std::min(officePages, kMaxPages));
        return PagemillRslt::ERR_CONVERT;
    }
    rslt.pageFormat = PagePicture;
    for (int page = 1; page <= pages; ++page) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        const QString path = pagePath(page, "jpg");
        QSize size;
        const bool rendered = pdf.renderPage(page, path, &size);
        // With LastPage each page overwrites the size, so the final one stands.
        if (page == 1 || sizeFrom == SizeFrom::LastPage)
            rslt.pageSize = size;
        PrintFolder::makePrivate(path);
        if (!rendered) {
            QFile::remove(path);
            zlog::VPrnt.error("pdf page:%d to jpg failed! (%s)", page,
                              pdf.lastError().toLocal8Bit().constData());
            return PagemillRslt::ERR_CONVERT;
        }
        // Added after the page is complete; a cancel or failure on a later page leaves this one
        // for slot_CovFile to delete.
        rslt.pageFiles.append(path);
        slot_covProgress(page, pages);
    }
    return PagemillRslt::ERR_OK;
}

namespace {

// Arms and disarms one route's watchdog; the step time-outs come from the watchdog's table.
class RouteWatch {
  public:
    // QTimer intervals are ints.
    static constexpr qint64 kMaxArmedMs = 0x7fffffff;

    // Building the monitor also starts its thread, so each office route has a watchdog of its own
    // that ends with the route.
    explicit RouteWatch(bool strict)
        : m_mode(strict ? CMonitorThread::Mode::Strict : CMonitorThread::Mode::Normal)
    {
    }
    bool strict() const { return m_mode == CMonitorThread::Mode::Strict; }
    void guard(MONITORTIMEOUTFUNC callBack, const QString& param)
    {
        // Must come before arm(): the monitor handles these signals in the order they were sent,
        // so the timer never runs with the call-back of an earlier step.
        emit m_monitor.s_setCallBack(callBack);
        emit m_monitor.s_setParam(param);
    }
    // Arms the step for units pieces of work (sheets) at the step's time-out each. Any
    // thread: the export re-arms from the connection's thread as pages come.
    void arm(const char* step, int units = 1)
    {
        // Three sheets at the 30000 ms of "MSExcelPrint" in normal mode give 90000 ms. The product
        // is 64-bit and capped below, so many units cannot wrap to a short time. A time-out of 0
        // stops the timer instead, or the previous step's time would run on into this one.
        const qint64 ms = qint64(CMonitorThread::stepTimeoutMs(step, m_mode)) * std::max(units, 1);
        if (ms > 0)
            emit m_monitor.s_startMonitor(DWORD(std::min<qint64>(ms, kMaxArmedMs)),
                                          QString::fromLatin1(step));
        else
            emit m_monitor.s_stopMonitor();
    }
    void disarm() { emit m_monitor.s_stopMonitor(); }
    bool fired() const { return m_monitor.fired(); }
    // The code of a failed guarded step: the time-out when the watchdog ended it,
    // otherwise the step's own failure code.
    int failure(const char* step, int ownCode) const
    {
        // Ending the instance makes the blocked call fail like any other error; the flag is what
        // tells the two apart.
        if (!fired())
            return ownCode;
        zlog::VPrnt.error("step %s timed out, the office instance was ended", step);
        return PagemillRslt::ERR_TIMEOUT;
    }

  private:
    CMonitorThread::Mode m_mode;
    CMonitorThread m_monitor;
};

// One set of names and messages per application, which lets the three share the open and export
// code below. The step names must match the keys of the watchdog's table letter for letter
// ("stopMSWord" but "StopMSPPT"), because an unknown step has no time-out and would run unguarded.
struct RouteTexts {
    const char* image;
    const char* startStep;
    const char* openStep;
    const char* workStep;
    const char* quitStep;
    // Log lines of the failures: one with "%s" takes the controller's last error, one
    // without it stands as it is and the last error follows on a line of its own.
    const char* startFailed;
    const char* openFailed;
    const char* exportFailed;
    // Logged with the process id and the version; one without "%d" takes only the
    // version, and the process id follows on a line of its own.
    const char* started;
};

const RouteTexts kWordTexts{"winword.exe",
                            "startMSWord",
                            "MSWordOpenFile",
                            "MSWordPrint",
                            "stopMSWord",
                            "word start failed! (%s)",
                            "word open file failed!",
                            "word print failed!",
                            "msword pid=%d, ver=%s"};
const RouteTexts kPptTexts{"powerpnt.exe",
                           "startMSPPT",
                           "MSPPTOpenFile",
                           "MSPPTExport",
                           "StopMSPPT",
                           "start ppt failed! (%s)",
                           "ppt open file failed! (%s)",
                           "export pages failed! (%s)",
                           "PPT pid=%d, ver=%s"};
const RouteTexts kExcelTexts{
    "excel.exe",    "startMSExcel",        "MSExcelOpenfile",         "MSExcelPrint",
    "StopMSExcel",  "start excel failed!", "excel open file failed!", "excel print failed! (%s)",
    "Excel ver: %s"};

QByteArray lastErrorOf(const CBaseCtrl& ctrl)
{
    return ctrl.lastError().toLocal8Bit();
}

void logFailure(const char* text, const QByteArray& error)
{
    // The text itself serves as the format, so it may hold one "%s" at most and no other
    // conversion.
    if (std::strstr(text, "%s")) {
        zlog::VPrnt.warning(text, error.constData());
        return;
    }
    zlog::VPrnt.warning("%s", text);
    zlog::VPrnt.warning("reason: %s", error.constData());
}

void logFailure(const char* text, const CBaseCtrl& ctrl)
{
    logFailure(text, lastErrorOf(ctrl));
}

void logStarted(const char* text, const CBaseCtrl& ctrl)
{
    const QByteArray version = ctrl.version().toLocal8Bit();
    const int pid = int(ctrl.processId());
    // A text with "%d" must have it before "%s", since the process id is passed first.
    if (std::strstr(text, "%d")) {
        zlog::VPrnt.detail(text, pid, version.constData());
        return;
    }
    zlog::VPrnt.detail(text, version.constData());
    zlog::VPrnt.detail("pid=%d", pid);
}

// Reads the document's package before the office sees it: one that inflates past the
// bound (or whose directory cannot be read) is refused as a document that cannot be opened.
int surveyPackage(const RouteTexts& texts, const QString& path, OfficeArchive::Survey* package)
{
    *package = OfficeArchive::surveyFile(path);
    // The survey is stored through package in either case; the presentation routes compare it
    // later with what the office read.
    if (package->acceptable)
        return PagemillRslt::ERR_OK;
    logFailure(texts.openFailed, package->refusal.toLocal8Bit());
    return PagemillRslt::ERR_OPEN_DOC;
}

// Surveys the package, starts the application (strict mode guards the start too) and opens
// path under the open step; 0, or the route's code. Both modes end only our instance. An
// open that times out on an instance kept warm from earlier requests (one that hung while
// idle) is tried once more on a fresh instance.
int openUnderWatch(RouteWatch& watch, const RouteTexts& texts, CBaseCtrl& ctrl, const QString& path,
                   OfficeArchive::Survey* package, bool mayRetry = true)
{
    // The second attempt skips this, as the file and its survey have not changed.
    if (mayRetry) {
        const int surveyed = surveyPackage(texts, path, package);
        if (surveyed != PagemillRslt::ERR_OK)
            return surveyed;
    }
    // Taken before startApp, which may start a new instance; comparing it later shows whether the
    // open ran on an old one.
    const pid_t warm = OfficeInstance::instance().processId();
    if (watch.strict()) {
        // No process id is known before the start, so the strict guard goes by the image name. It
        // stays in place for the steps that follow, while normal mode sets its guard once the id
        // is known.
        watch.guard(&CMonitorThread::killAllByImage, QString::fromLatin1(texts.image));
        watch.arm(texts.startStep);
    }
    if (!ctrl.startApp()) {
        logFailure(texts.startFailed, ctrl);
        // An instance that never answered timed out as surely as one the watchdog ended.
        if (OfficeInstance::instance().startTimedOut()) {
            zlog::VPrnt.error("step %s timed out, the office instance did not answer", texts.startStep);
            return PagemillRslt::ERR_TIMEOUT;
        }
        return watch.failure(texts.startStep, PagemillRslt::ERR_OFFICE_START);
    }
    logStarted(texts.started, ctrl);
    if (!watch.strict())
        watch.guard(&CMonitorThread::killJobProcess, QString::number(ctrl.processId()));
    watch.arm(texts.openStep);
    if (!ctrl.openDoc(path)) {
        logFailure(texts.openFailed, ctrl);
        // A retry needs all of this: the instance ran before this route, it is still the same
        // process, and the watchdog ended the call. A document that simply fails to open is not
        // tried twice.
        const bool reused = warm > 0 && pid_t(ctrl.processId()) == warm;
        if (mayRetry && reused && watch.fired()) {
            zlog::VPrnt.warning("step %s timed out on a reused office instance, trying a fresh one",
                                texts.openStep);
            // Stops the timer before the instance is replaced, so that no old deadline falls on
            // the new one.
            watch.disarm();
            OfficeInstance::instance().discard();
            // Passing false for mayRetry limits the recursion to this one extra attempt.
            return openUnderWatch(watch, texts, ctrl, path, package, false);
        }
        return watch.failure(texts.openStep, PagemillRslt::ERR_OPEN_DOC);
    }
    watch.disarm();
    return PagemillRslt::ERR_OK;
}

// A presentation of fewer slides in the office than its package lists, or with a slide
// empty in the office whose part draws shapes, lost what the office could not read (its
// memory ran out, say): no result of the rest alone. Empty slides of the document stay.
// The calls are guarded as the open is.
int checkListedSlides(RouteWatch& watch, const RouteTexts& texts, CPPtCtrl& ppt,
                      const OfficeArchive::Survey& package)
{
    // The checks below call into the office for its slide and shape counts, and those calls can
    // hang as the open can.
    watch.arm(texts.openStep);
    const int slides = ppt.slideCount();
    QString lost;
    // With 12 slides listed and 9 read the document is refused. A negative listedSlides skips the
    // test, and more slides than listed are accepted.
    if (package.listedSlides >= 0 && slides < package.listedSlides)
        lost = QString("the office read %1 of the %2 slides the presentation lists")
                   .arg(slides)
                   .arg(package.listedSlides);
    // Stops at the first loss and stays within both lists, as the office and the package may
    // disagree on the number of slides.
    for (int i = 0; lost.isEmpty() && i < std::min<int>(slides, package.slideShapes.size()); ++i) {
        if (package.slideShapes.at(i) > 0 && ppt.shapeCount(i) == 0)
            lost = QString("the office read none of the %1 shape(s) of slide %2")
                       .arg(package.slideShapes.at(i))
                       .arg(i + 1);
    }
    if (lost.isEmpty()) {
        watch.disarm();
        return PagemillRslt::ERR_OK;
    }
    logFailure(texts.openFailed, lost.toLocal8Bit());
    // An instance ended during these calls can also show up as missing slides; failure() then
    // reports the time-out instead of a document that cannot be opened.
    return watch.failure(texts.openStep, PagemillRslt::ERR_OPEN_DOC);
}

// Stores the open document as PDF under the work step and closes it under the quit step;
// officePages gets the pages of the office's own layout (-1 without a count). The step is
// armed for one page and armed again as each page is exported, so a hung instance is ended
// within one page's time-out whatever the document's length.
int exportUnderWatch(RouteWatch& watch, const RouteTexts& texts, CBaseCtrl& ctrl, const QString& pdfPath,
                     int* officePages)
{
    // Armed before the page count is asked, so that this call is guarded too.
    watch.arm(texts.workStep);
    *officePages = ctrl.pageCount();
    // Holds references to the caller's objects, so exportPdf must not keep it after it returns. In
    // normal mode each Word page has 30000 ms from the page before it, and not the document as a
    // whole.
    const auto pageDone = [&watch, &texts](int page) {
        watch.arm(texts.workStep);
        zlog::VPrnt.detail("export page:%d to pdf", page);
    };
    if (!ctrl.exportPdf(pdfPath, CovDoc2EmfThread::kMaxPages, pageDone)) {
        logFailure(texts.exportFailed, ctrl);
        return watch.failure(texts.workStep, PagemillRslt::ERR_CONVERT);
    }
    PrintFolder::makePrivate(pdfPath);
    // Closing gets the shorter time of its own step; if it hangs, the watchdog ends the instance.
    // The PDF is complete by now, so the route still succeeds.
    watch.arm(texts.quitStep);
    ctrl.quit();
    watch.disarm();
    return PagemillRslt::ERR_OK;
}

} // namespace

int CovDoc2EmfThread::CovDOC(CovRslt& rslt, bool otherOffice)
{
    // otherOffice changes just this log line; both kinds take the same path through the Word
    // controller.
    zlog::VPrnt.info(otherOffice ? "CovOtherOffice..." : "CovDOC use msword...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CWordCtrl word; // destroyed first, still guarded by the last armed step
    const QString pdfPath = pagePath(0, "pdf");
    // Listed before the file exists, so the sweep removes the PDF whether the route succeeds or
    // fails at any later point.
    m_tmpFiles.append(pdfPath);
    OfficeArchive::Survey package;
    int officePages = -1;
    int code = openUnderWatch(watch, kWordTexts, word, m_copyPath, &package);
    if (code == PagemillRslt::ERR_OK) {
        // Opening can take long; the folder is checked again right before the office writes into
        // it.
        ensurePrintFolder();
        code = exportUnderWatch(watch, kWordTexts, word, pdfPath, &officePages);
    }
    officeUsed();
    // The office has already closed the document here; drawing the pages works from the PDF alone.
    return code != PagemillRslt::ERR_OK
               ? code
               : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT, SizeFrom::FirstPage, officePages);
}

int CovDoc2EmfThread::CovExcel(CovRslt& rslt)
{
    zlog::VPrnt.info("CovExcel...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CExcelCtrl excel;
    const QString pdfPath = pagePath(0, "pdf");
    m_tmpFiles.append(pdfPath);
    OfficeArchive::Survey package;
    int officePages = -1;
    int code = openUnderWatch(watch, kExcelTexts, excel, m_copyPath, &package);
    if (code != PagemillRslt::ERR_OK)
        return code;
    // One unit is enough to ask for the number of sheets; the time for all sheets is set once that
    // number is known.
    watch.arm(kExcelTexts.workStep);
    const int count = excel.sheetCount();
    // A workbook without sheets ends as a success with an empty page list, so receivers of
    // s_covSuccess must cope with no pages.
    if (count <= 0) {
        zlog::VPrnt.error("excel no sheet!");
        rslt.pageFiles.clear();
        return PagemillRslt::ERR_OK;
    }
    // Setting up the sheets is one call without progress reports, so its time grows with their
    // number: five sheets get 5 x 30000 = 150000 ms in normal mode. The export afterwards goes
    // back to one unit per page.
    watch.arm(kExcelTexts.workStep, std::min(count, kMaxPages));
    if (!excel.setupSheets()) {
        zlog::VPrnt.warning("excel print(%d) failed!", count);
        zlog::VPrnt.warning("reason: %s", lastErrorOf(excel).constData());
        return watch.failure(kExcelTexts.workStep, PagemillRslt::ERR_CONVERT);
    }
    ensurePrintFolder();
    code = exportUnderWatch(watch, kExcelTexts, excel, pdfPath, &officePages);
    officeUsed();
    return code != PagemillRslt::ERR_OK
               ? code
               : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT, SizeFrom::FirstPage, officePages);
}

int CovDoc2EmfThread::CovPPTNoAinm(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPPTNoAinm...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CPPtCtrl ppt;
    const QString pdfPath = pagePath(0, "pdf");
    m_tmpFiles.append(pdfPath);
    OfficeArchive::Survey package;
    int officePages = -1;
    int code = openUnderWatch(watch, kPptTexts, ppt, m_copyPath, &package);
    // Runs between open and export, so a presentation the office read just in part never becomes a
    // PDF that looks complete.
    if (code == PagemillRslt::ERR_OK)
        code = checkListedSlides(watch, kPptTexts, ppt, package);
    if (code == PagemillRslt::ERR_OK) {
        zlog::VPrnt.detail("PPT openFile success!");
        ensurePrintFolder();
        code = exportUnderWatch(watch, kPptTexts, ppt, pdfPath, &officePages);
    }
    officeUsed();
    return code != PagemillRslt::ERR_OK
               ? code
               : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT, SizeFrom::FirstPage, officePages);
}

int CovDoc2EmfThread::CovPPTWithAinm(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPPTWithAinm...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CPPtCtrl ppt;
    OfficeArchive::Survey package;
    // This route makes no PDF: the exporter reads the slides from the open document, which has to
    // stay open until the last slide is done.
    int opened = openUnderWatch(watch, kPptTexts, ppt, m_copyPath, &package);
    if (opened == PagemillRslt::ERR_OK)
        opened = checkListedSlides(watch, kPptTexts, ppt, package);
    if (opened != PagemillRslt::ERR_OK)
        return opened;
    zlog::VPrnt.detail("PPT openFile success!");
    if (isCanceled()) {
        zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
        return PagemillRslt::ERR_CANCELED;
    }
    rslt.pageFormat = PageAnim;
    rslt.pageSize = ppt.slideSize(120);
    // Slides beyond kMaxPages are left out without an error, as pages are in the other routes.
    const int slides = std::min(ppt.slideCount(), kMaxPages);
    // Declared after ppt, so it is destroyed before the controller whose document it was given.
    std::unique_ptr<PPTAnimExportBase> exporter(CreatePPTAnimExportor());
    if (!exporter) {
        zlog::VPrnt.error("CreatePPTAnimExportor failed!");
        return PagemillRslt::ERR_CONVERT;
    }
    const QString tmpFolder = getExeDir() + "Tmp/";
    for (int i = 0; i < slides; ++i) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        // Repeated for each slide so that a folder removed in between is made again; mkpath
        // succeeds when it already exists.
        QDir().mkpath(tmpFolder);
        // Each slide is guarded: a slide the instance hangs on must not stall the queue.
        watch.arm(kPptTexts.workStep);
        // Initialised anew for each slide, inside the guard, so init and ExportSlide share the
        // time of one work step.
        if (!exporter->init(ppt.document(), tmpFolder, 96)) {
            zlog::VPrnt.warning("PPTAnimFileDeal init failed!");
            return watch.failure(kPptTexts.workStep, PagemillRslt::ERR_CONVERT);
        }
        if (!exporter->ExportSlide(i)) {
            zlog::VPrnt.info("ExportSlide(%d) failed! (%s)!", i, local8(m_jobName).constData());
            return watch.failure(kPptTexts.workStep, PagemillRslt::ERR_CONVERT);
        }
        // The slide's data is out of the office by now, so writing the file does not count against
        // the step's time.
        watch.disarm();
        // Files are numbered from 0 here, while the progress below counts from 1: the first slide
        // is "_0.pta" and is reported as 1.
        const QString path = pagePath(i, "pta");
        const bool saved = exporter->saveToFile(path);
        PrintFolder::makePrivate(path);
        if (!saved) {
            QFile::remove(path);
            zlog::VPrnt.info("Save Slide(%d) to file failed!", i);
            return PagemillRslt::ERR_CONVERT;
        }
        rslt.pageFiles.append(path);
        slot_covProgress(i + 1, slides);
    }
    // The slides are already saved, so a hang while closing costs the instance but not the result.
    watch.arm(kPptTexts.quitStep);
    ppt.quit();
    watch.disarm();
    officeUsed();
    return PagemillRslt::ERR_OK;
}

int CovDoc2EmfThread::CovText(CovRslt& rslt)
{
    zlog::VPrnt.info("CovText...");
    QFile file(m_copyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        zlog::VPrnt.error("txt open failed! (%s)", local8(m_copyPath).constData());
        return PagemillRslt::ERR_OPEN_DOC;
    }
    // Reads up to kMaxTextBytes; text beyond that is not converted.
    const QByteArray bytes = file.read(TextPages::kMaxTextBytes);
    file.close();
    const TextPages document(decodePlainText(bytes));
    // Pages past the limit are dropped without an error.
    const int pages = std::min(document.pageCount(), kMaxPages);
    rslt.pageFormat = PagePicture;
    // The page size is fixed, so it is the same for all pages and known before the first is drawn.
    rslt.pageSize = QSize(kTextPageWidth, kTextPageHeight);
    for (int page = 1; page <= pages; ++page) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        QImage image(kTextPageWidth, kTextPageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved, so that painting is
            // finished when the file is written.
            QPainter painter(&image);
            document.paintPage(&painter, page);
        }
        const QString path = pagePath(page, "jpg");
        const bool saved = image.save(path, "jpg", kPictureQuality);
        PrintFolder::makePrivate(path);
        if (!saved) {
            // The broken page is not in rslt yet, so it is removed here; the pages before it are
            // left to slot_CovFile.
            QFile::remove(path);
            zlog::VPrnt.error("txt page:%d to jpg failed!", page);
            return PagemillRslt::ERR_CONVERT;
        }
        rslt.pageFiles.append(path);
        slot_covProgress(page, pages);
    }
    return PagemillRslt::ERR_OK;
}
