#include "docconv/service/CovDoc2EmfThread.h"

#include "docconv/pdf/CPdfCtrl.h"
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
    exec();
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
        case DocPresentation:
        case DocWorkbook:
            zlog::VPrnt.warning("no Office application to convert kind %d", rslt.docKind);
            return PagemillRslt::ERR_OFFICE_START;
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
    CPdfCtrl pdf;
    if (!pdf.open(m_copyPath)) {
        zlog::VPrnt.warning("pdf open file failed! (%s)", pdf.lastError().toLocal8Bit().constData());
        return PagemillRslt::ERR_OPEN_DOC;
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
