#include "docconv/service/CovDoc2EmfThread.h"

#include "docconv/office/CExcelCtrl.h"
#include "docconv/office/CPPtCtrl.h"
#include "docconv/office/CWordCtrl.h"
#include "docconv/office/OfficeInstance.h"
#include "docconv/pdf/CPdfCtrl.h"
#include "docconv/pptanim/PPTAnimExport.h"
#include "docconv/service/CMonitorThread.h"
#include "meeting/core/base/FileHelpers.h"
#include "meeting/core/base/ModuleLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <atomic>
#include <exception>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<quint32> g_jobCounter{0};

constexpr int kSweepIntervalMs = 2000;
constexpr int kPictureQuality = 90;
// Text beyond this is never laid out: 300 pages hold far less.
constexpr qint64 kMaxTextBytes = 8 * 1024 * 1024;
constexpr int kTextMarginPx = 96;
constexpr int kTextFontPx = 18;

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
    moveToThread(this);
    connect(this, &CovDoc2EmfThread::s_CovFile, this, &CovDoc2EmfThread::slot_CovFile, Qt::QueuedConnection);
}

CovDoc2EmfThread::~CovDoc2EmfThread() = default;

QString CovDoc2EmfThread::printFolder()
{
    return getAppDataDir() + "Tmp/Prt/";
}

void CovDoc2EmfThread::run()
{
    m_officeIdle = new QTimer;
    m_officeIdle->setSingleShot(true);
    m_officeIdle->setInterval(kOfficeIdleMs);
    connect(m_officeIdle, &QTimer::timeout, [] {
        zlog::VPrnt.info("office instance idle, ending it");
        OfficeInstance::instance().stop();
    });
    exec();
    delete m_officeIdle;
    m_officeIdle = nullptr;
    // The instance lives on this thread's calls; it ends with the worker.
    OfficeInstance::instance().stop();
}

void CovDoc2EmfThread::officeUsed()
{
    if (m_officeIdle)
        m_officeIdle->start();
}

void CovDoc2EmfThread::startItem(const PagemillItem& item)
{
    {
        QMutexLocker locker(&m_lock);
        m_cancel = 0;
    }
    emit s_CovFile(item);
}

void CovDoc2EmfThread::cancel()
{
    QMutexLocker locker(&m_lock);
    m_cancel = 1;
}

bool CovDoc2EmfThread::isCanceled()
{
    QMutexLocker locker(&m_lock);
    return m_cancel != 0;
}

int CovDoc2EmfThread::pendingTmpFileCount()
{
    int count = 0;
    QMetaObject::invokeMethod(
        this, [this, &count] { count = m_tmpFiles.size(); }, Qt::BlockingQueuedConnection);
    return count;
}

void CovDoc2EmfThread::setStrictWatchdog(bool strict)
{
    m_strictWatchdog = strict;
}

void CovDoc2EmfThread::slot_CovFile(const PagemillItem& item)
{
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
    finishJob();
}

int CovDoc2EmfThread::CovDoc2Emf(const PagemillItem& item, CovRslt& rslt)
{
    m_item = item;
    zlog::VPrnt.info("CovDoc2Emf(ziped:%d, file:%s)", item.zipped ? 1 : 0, local8(item.filePath).constData());
    const int prepared = prepareJob();
    if (prepared != PagemillRslt::ERR_OK)
        return prepared;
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
            // No program is run on documents of other kinds.
            zlog::VPrnt.warning("unsupported document kind %d", rslt.docKind);
            return PagemillRslt::ERR_UNSUPPORTED;
        }
    } catch (const std::exception& e) {
        zlog::VPrnt.error("Cov failed! (exception:%s)", e.what());
        return PagemillRslt::ERR_CONVERT;
    }
}

int CovDoc2EmfThread::prepareJob()
{
    m_copyPath.clear();
    m_jobName.clear();
    const QString folder = printFolder();
    if (!QDir().mkpath(folder)) {
        zlog::VPrnt.error("CreatOutPutPath failed!");
        return PagemillRslt::ERR_PRINT_FOLDER;
    }
    const quint32 job = g_jobCounter.fetch_add(1);
    m_jobName = QString("{%1-%2}").arg(qulonglong(syscall(SYS_gettid)), 0, 16).arg(job, 0, 16);
    const QString name = QFileInfo(m_item.filePath).fileName();
    const int dot = name.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    m_copyPath = QString("%1%2.%3").arg(folder, m_jobName, suffix);
    if (m_item.zipped) {
        zlog::VPrnt.info("unzip file: %s --> %s", local8(m_item.filePath).constData(),
                         local8(m_copyPath).constData());
        const int result = uncompressFile(m_item.filePath, m_copyPath);
        if (result != 0) {
            zlog::VPrnt.error("unzip file failed! err:%d", result);
            return PagemillRslt::ERR_PREPARE;
        }
    } else {
        zlog::VPrnt.info("Bak up file: %s --> %s", local8(m_item.filePath).constData(),
                         local8(m_copyPath).constData());
        QFile::remove(m_copyPath);
        QFile source(m_item.filePath);
        if (!source.copy(m_copyPath)) {
            zlog::VPrnt.error("Bak up file failed! err:%d", int(source.error()));
            return PagemillRslt::ERR_PREPARE;
        }
    }
    return PagemillRslt::ERR_OK;
}

void CovDoc2EmfThread::finishJob()
{
    m_tmpFiles.append(m_copyPath);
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
    const QString info =
        nPages <= 0
            ? QCoreApplication::translate("CovDoc2EmfThread", "Converting document ... (Converted:%1)")
                  .arg(iExported)
            : QCoreApplication::translate("CovDoc2EmfThread", "Converting document ... (Converted:%1/%2)")
                  .arg(iExported)
                  .arg(nPages);
    emit s_covProgress(m_item.filePath, info);
}

QString CovDoc2EmfThread::pagePath(int page, const char* suffix) const
{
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
        if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
            image =
                image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        saved = image.save(target, "jpg", kPictureQuality);
    }
    if (!saved) {
        QFile::remove(target);
        zlog::VPrnt.warning("save pic to jpg failed! (%s)", local8(m_jobName).constData());
        return PagemillRslt::ERR_CONVERT;
    }
    rslt.pageFormat = PagePicture;
    rslt.pageFiles = QStringList{target};
    rslt.pageSize = QImageReader(target).size();
    return PagemillRslt::ERR_OK;
}

int CovDoc2EmfThread::CovPDF(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPDF...");
    return renderPdfPages(m_copyPath, rslt, PagemillRslt::ERR_OPEN_DOC);
}

int CovDoc2EmfThread::renderPdfPages(const QString& pdfPath, CovRslt& rslt, int openFailCode)
{
    CPdfCtrl pdf;
    if (!pdf.open(pdfPath)) {
        zlog::VPrnt.warning("pdf open file failed! (%s)", pdf.lastError().toLocal8Bit().constData());
        return openFailCode;
    }
    const int pages = std::min(pdf.pageCount(), kMaxPages);
    rslt.pageFormat = PagePicture;
    for (int page = 1; page <= pages; ++page) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        const QString path = pagePath(page, "jpg");
        if (!pdf.renderPage(page, path, &rslt.pageSize)) {
            QFile::remove(path);
            zlog::VPrnt.error("pdf page:%d to jpg failed! (%s)", page,
                              pdf.lastError().toLocal8Bit().constData());
            return PagemillRslt::ERR_CONVERT;
        }
        rslt.pageFiles.append(path);
        slot_covProgress(page, pages);
    }
    return PagemillRslt::ERR_OK;
}

namespace {

// Arms and disarms one route's watchdog; the step time-outs come from the watchdog's table.
class RouteWatch {
  public:
    explicit RouteWatch(bool strict)
        : m_mode(strict ? CMonitorThread::Mode::Strict : CMonitorThread::Mode::Normal)
    {
    }
    bool strict() const { return m_mode == CMonitorThread::Mode::Strict; }
    void guard(MONITORTIMEOUTFUNC callBack, const QString& param)
    {
        emit m_monitor.s_setCallBack(callBack);
        emit m_monitor.s_setParam(param);
    }
    void arm(const char* step)
    {
        const DWORD ms = CMonitorThread::stepTimeoutMs(step, m_mode);
        if (ms > 0)
            emit m_monitor.s_startMonitor(ms, QString::fromLatin1(step));
        else
            emit m_monitor.s_stopMonitor();
    }
    void disarm() { emit m_monitor.s_stopMonitor(); }

  private:
    CMonitorThread::Mode m_mode;
    CMonitorThread m_monitor;
};

struct RouteTexts {
    const char* image;
    const char* startStep;
    const char* openStep;
    const char* workStep;
    const char* quitStep;
    // Log lines; each gets the controller's last error.
    const char* startFailed;
    const char* openFailed;
    const char* exportFailed;
    // Logged with the process id and version.
    const char* started;
};

const RouteTexts kWordTexts{"winword.exe",
                            "startMSWord",
                            "MSWordOpenFile",
                            "MSWordPrint",
                            "stopMSWord",
                            "word start failed! (%s)",
                            "word open file failed! (%s)",
                            "word print failed! (%s)",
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
const RouteTexts kExcelTexts{"excel.exe",
                             "startMSExcel",
                             "MSExcelOpenfile",
                             "MSExcelPrint",
                             "StopMSExcel",
                             "start excel failed! (%s)",
                             "excel open file failed! (%s)",
                             "excel print failed! (%s)",
                             "Excel pid=%d, ver: %s"};

QByteArray lastErrorOf(const CBaseCtrl& ctrl)
{
    return ctrl.lastError().toLocal8Bit();
}

// Starts the application (strict mode guards the start too) and opens path under the open
// step; 0, or the route's code. Both modes end only our instance.
int openUnderWatch(RouteWatch& watch, const RouteTexts& texts, CBaseCtrl& ctrl, const QString& path)
{
    if (watch.strict()) {
        watch.guard(&CMonitorThread::killAllByImage, QString::fromLatin1(texts.image));
        watch.arm(texts.startStep);
    }
    if (!ctrl.startApp()) {
        zlog::VPrnt.warning(texts.startFailed, lastErrorOf(ctrl).constData());
        return PagemillRslt::ERR_OFFICE_START;
    }
    zlog::VPrnt.detail(texts.started, int(ctrl.processId()), ctrl.version().toLocal8Bit().constData());
    if (!watch.strict())
        watch.guard(&CMonitorThread::killJobProcess, QString::number(ctrl.processId()));
    watch.arm(texts.openStep);
    if (!ctrl.openDoc(path)) {
        zlog::VPrnt.warning(texts.openFailed, lastErrorOf(ctrl).constData());
        return PagemillRslt::ERR_OPEN_DOC;
    }
    watch.disarm();
    return PagemillRslt::ERR_OK;
}

// Stores the open document as PDF under the work step and closes it under the quit step.
int exportUnderWatch(RouteWatch& watch, const RouteTexts& texts, CBaseCtrl& ctrl, const QString& pdfPath)
{
    watch.arm(texts.workStep);
    if (!ctrl.exportPdf(pdfPath, CovDoc2EmfThread::kMaxPages)) {
        zlog::VPrnt.warning(texts.exportFailed, lastErrorOf(ctrl).constData());
        return PagemillRslt::ERR_CONVERT;
    }
    watch.arm(texts.quitStep);
    ctrl.quit();
    watch.disarm();
    return PagemillRslt::ERR_OK;
}

} // namespace

int CovDoc2EmfThread::CovDOC(CovRslt& rslt, bool otherOffice)
{
    zlog::VPrnt.info(otherOffice ? "CovOtherOffice..." : "CovDOC use msword...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CWordCtrl word; // destroyed first, still guarded by the last armed step
    const QString pdfPath = pagePath(0, "pdf");
    m_tmpFiles.append(pdfPath);
    int code = openUnderWatch(watch, kWordTexts, word, m_copyPath);
    if (code == PagemillRslt::ERR_OK)
        code = exportUnderWatch(watch, kWordTexts, word, pdfPath);
    officeUsed();
    return code != PagemillRslt::ERR_OK ? code : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT);
}

int CovDoc2EmfThread::CovExcel(CovRslt& rslt)
{
    zlog::VPrnt.info("CovExcel...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CExcelCtrl excel;
    const QString pdfPath = pagePath(0, "pdf");
    m_tmpFiles.append(pdfPath);
    int code = openUnderWatch(watch, kExcelTexts, excel, m_copyPath);
    if (code != PagemillRslt::ERR_OK)
        return code;
    const int count = excel.sheetCount();
    if (count <= 0) {
        zlog::VPrnt.error("excel no sheet!");
        rslt.pageFiles.clear();
        return PagemillRslt::ERR_OK;
    }
    watch.arm(kExcelTexts.workStep);
    if (!excel.setupSheets()) {
        zlog::VPrnt.warning("excel print(%d) failed! (%s)", count, lastErrorOf(excel).constData());
        return PagemillRslt::ERR_CONVERT;
    }
    code = exportUnderWatch(watch, kExcelTexts, excel, pdfPath);
    officeUsed();
    return code != PagemillRslt::ERR_OK ? code : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT);
}

int CovDoc2EmfThread::CovPPTNoAinm(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPPTNoAinm...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CPPtCtrl ppt;
    const QString pdfPath = pagePath(0, "pdf");
    m_tmpFiles.append(pdfPath);
    int code = openUnderWatch(watch, kPptTexts, ppt, m_copyPath);
    if (code == PagemillRslt::ERR_OK) {
        zlog::VPrnt.detail("PPT openFile success!");
        code = exportUnderWatch(watch, kPptTexts, ppt, pdfPath);
    }
    officeUsed();
    return code != PagemillRslt::ERR_OK ? code : renderPdfPages(pdfPath, rslt, PagemillRslt::ERR_CONVERT);
}

int CovDoc2EmfThread::CovPPTWithAinm(CovRslt& rslt)
{
    zlog::VPrnt.info("CovPPTWithAinm...");
    officeUsed();
    RouteWatch watch(m_strictWatchdog);
    CPPtCtrl ppt;
    const int opened = openUnderWatch(watch, kPptTexts, ppt, m_copyPath);
    if (opened != PagemillRslt::ERR_OK)
        return opened;
    zlog::VPrnt.detail("PPT openFile success!");
    if (isCanceled()) {
        zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
        return PagemillRslt::ERR_CANCELED;
    }
    rslt.pageFormat = PageAnim;
    rslt.pageSize = ppt.slideSize(120);
    const int slides = std::min(ppt.slideCount(), kMaxPages);
    std::unique_ptr<PPTAnimExportBase> exporter(CreatePPTAnimExportor());
    if (!exporter) {
        zlog::VPrnt.error("CreatePPTAnimExportor failed!");
        return PagemillRslt::ERR_CONVERT;
    }
    const QString tmpFolder = getExeDir() + "Tmp/";
    QDir().mkpath(tmpFolder);
    for (int i = 0; i < slides; ++i) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        // Each slide is guarded: a slide the instance hangs on must not stall the queue.
        watch.arm(kPptTexts.workStep);
        if (!exporter->init(ppt.document(), tmpFolder, 96)) {
            zlog::VPrnt.warning("PPTAnimFileDeal init failed!");
            return PagemillRslt::ERR_CONVERT;
        }
        if (!exporter->ExportSlide(i)) {
            zlog::VPrnt.info("ExportSlide(%d) failed! (%s)!", i, local8(m_jobName).constData());
            return PagemillRslt::ERR_CONVERT;
        }
        watch.disarm();
        const QString path = pagePath(i, "pta");
        if (!exporter->saveToFile(path)) {
            QFile::remove(path);
            zlog::VPrnt.info("Save Slide(%d) to file failed!", i);
            return PagemillRslt::ERR_CONVERT;
        }
        rslt.pageFiles.append(path);
        slot_covProgress(i + 1, slides);
    }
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
    const QByteArray bytes = file.read(kMaxTextBytes);
    file.close();
    // UTF-8 unless a byte-order mark says otherwise; bad sequences become replacement characters.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QSizeF content(kTextPageWidth - 2 * kTextMarginPx, kTextPageHeight - 2 * kTextMarginPx);
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kTextFontPx);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPageSize(content);
    document.setPlainText(text);
    const int pages = std::max(1, std::min(document.pageCount(), kMaxPages));
    rslt.pageFormat = PagePicture;
    rslt.pageSize = QSize(kTextPageWidth, kTextPageHeight);
    for (int page = 1; page <= pages; ++page) {
        if (isCanceled()) {
            zlog::VPrnt.info("cancel prt job (%s)!", local8(m_jobName).constData());
            return PagemillRslt::ERR_CANCELED;
        }
        QImage image(kTextPageWidth, kTextPageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const qreal top = (page - 1) * content.height();
            painter.translate(kTextMarginPx, kTextMarginPx - top);
            document.drawContents(&painter, QRectF(QPointF(0, top), content));
        }
        const QString path = pagePath(page, "jpg");
        if (!image.save(path, "jpg", kPictureQuality)) {
            QFile::remove(path);
            zlog::VPrnt.error("txt page:%d to jpg failed!", page);
            return PagemillRslt::ERR_CONVERT;
        }
        rslt.pageFiles.append(path);
        slot_covProgress(page, pages);
    }
    return PagemillRslt::ERR_OK;
}
