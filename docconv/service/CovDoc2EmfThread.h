// The conversion worker: a thread with its own event loop that turns one request at a
// time into page files by the route of its document kind and reports the outcome to
// the service by path.
#pragma once

#include "docconv/service/PagemillTypes.h"
#include "docconv/service/PrintFolder.h"
#include "platform/NamedSemaphore.h"
#include "platform/pagelayout/TextPages.h"

#include <QMutex>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace printer {
class CupsClient;
}

class CovDoc2EmfThread : public QThread {
    Q_OBJECT
  public:
    enum PageFormat : int { PageMetafile = 0, PagePicture = 1, PageAnim = 2 };

    struct CovRslt {
        int docKind = DocUnsupported;
        int pageFormat = PageMetafile;
        // Pixels; invalid until a route sets it.
        QSize pageSize;
        QStringList pageFiles;
    };

    // Requests beyond these page counts are cut.
    static constexpr int kMaxPages = 300;
    // Pictures larger than this on either side are scaled down to fit.
    static constexpr int kMaxPictureSide = 1960;
    // Text pages: A4 at 120 dpi.
    static constexpr int kTextPageWidth = TextPages::kPageWidthPx;
    static constexpr int kTextPageHeight = TextPages::kPageHeightPx;
    // The office instance ends after this long without a request.
    static constexpr int kOfficeIdleMs = 10 * 60 * 1000;
    // The printer route: a wait slice, and the most a print job may go without progress.
    static constexpr int kPrintSliceMs = 100;
    static constexpr int kPrintStallMs = 30000;
    // The queue the printer route prints into.
    static const char* printerQueue();
    // Shortens the printer route's stall limit (tests); 0 restores it.
    static void setPrintStallMs(int ms);

    explicit CovDoc2EmfThread(QObject* parent = nullptr);
    ~CovDoc2EmfThread() override;

    // Called on the service's thread: clears the cancel flag and posts the request.
    void startItem(const PagemillItem& item);
    // Asks the running request to stop at its next checkpoint (it then reports code 1).
    void cancel();
    bool isCanceled();
    void setStrictWatchdog(bool strict);

    // Temporary files still waiting for deletion, read on the worker's thread.
    int pendingTmpFileCount();

    // The folder that working copies and page files are written to.
    static QString printFolder();

  signals:
    void s_covProgress(const QString& fileName, const QString& info);
    void s_covFails(const QString& fileName, PagemillRslt::COVER_ERR_DEF err);
    void s_covSuccess(const QString& fileName, const CovDoc2EmfThread::CovRslt& emfs);
    void s_CovFile(const PagemillItem& item);

  protected:
    void run() override;

  protected slots:
    void slot_CovFile(const PagemillItem& item);
    void slot_clearTmpFile();
    void slot_covProgress(int iExported, int nPages);

  private:
    int CovDoc2Emf(const PagemillItem& item, CovRslt& rslt);
    int prepareJob();
    void finishJob();
    int CovPic(CovRslt& rslt);
    int CovPDF(CovRslt& rslt);
    int CovDOC(CovRslt& rslt, bool otherOffice);
    int CovExcel(CovRslt& rslt);
    int CovPPTNoAinm(CovRslt& rslt);
    int CovPPTWithAinm(CovRslt& rslt);
    // Which rendered page gives the result its page size: a PDF document's last page, an
    // Office document's first.
    enum class SizeFrom { FirstPage, LastPage };
    // Renders the pages of a PDF as picture pages; openFailCode when it cannot be opened,
    // a conversion failure when it has fewer than the officePages the office laid out.
    int renderPdfPages(const QString& pdfPath, CovRslt& rslt, int openFailCode, SizeFrom sizeFrom,
                       int officePages = -1);
    // The office instance is ended once it has been idle this long.
    void officeUsed();
    int CovText(CovRslt& rslt);
    // Other documents go to the virtual printer, whose backend turns them into pages.
    int doPrint(CovRslt& rslt);
    int preparePrintJob(const std::string& dataDir, std::string& token);
    // Waits for the printer side's signal in slices, watching the print job meanwhile.
    int WaitForFinishedEvent(printer::CupsClient& cups, int jobId);
    bool GetPrintResult(const std::string& dataDir, int jobId, QStringList& files);
    void finishPrintJob();
    // The path of a file of the job in the print folder, which is made again first when
    // it went missing.
    QString pagePath(int page, const char* suffix);
    void ensurePrintFolder();

    bool m_strictWatchdog = false;
    PagemillItem m_item;
    QString m_copyPath;
    QString m_jobName;
    QStringList m_tmpFiles;
    QTimer* m_officeIdle = nullptr;
    bool m_sweepPending = false;
    PrintFolder m_printFolder;
    QMutex m_lock;
    int m_cancel = 0;
    // The printer route's job: its semaphore, its files' folder and the printed pages seen.
    platform::NamedSemaphore m_printFinished;
    std::string m_printDataDir;
    int m_printJobId = 0;
    int m_lastPagesPrinted = 0;
};

Q_DECLARE_METATYPE(CovDoc2EmfThread::CovRslt)
