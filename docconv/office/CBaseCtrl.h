// The common base of the Office controllers: one document at a time on the process's
// office instance. A controller lives on the conversion worker's stack for one document.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <sys/types.h>

class OfficeBackend;

class CBaseCtrl {
  public:
    // Versions below this major number are refused.
    static constexpr int kMinMajorVersion = 7;

    CBaseCtrl() = default;
    CBaseCtrl(const CBaseCtrl&) = delete;
    CBaseCtrl& operator=(const CBaseCtrl&) = delete;
    virtual ~CBaseCtrl();

    // The instance up and answering; progId only names the application in texts.
    virtual bool start(const QString& progId);
    // start with the application's name, then the version rule.
    virtual bool startApp() = 0;
    virtual bool openDoc(const QString& path) = 0;
    virtual void closeDoc();
    // Closes the held document; the instance stays warm for the next request.
    virtual void quit();

    // Stores the held document as PDF (at most maxPages pages); pageDone, when set, hears
    // of each page exported, on another thread, while the call runs.
    bool exportPdf(const QString& pdfPath, int maxPages, const std::function<void(int)>& pageDone = {});

    // The pages the office's own layout gives the held document; -1 when it has no count.
    int pageCount();

    QString version() const { return m_version; }
    QString lastError() const { return m_lastError; }
    quint32 processId() const { return m_processId; }
    // The held document's handle on the instance; 0 without one.
    int document() const { return m_document; }

    // The leading decimal number of a version text (0 when it has none).
    static int majorVersion(const QString& version);

  protected:
    // start, then the version rule; refusedText gets the version text as %1.
    bool startChecked(const QString& progId, const QString& refusedText);
    // Opens path as the held document; failedText becomes the last error on failure.
    bool openHeld(const QString& path, const QString& failedText);
    OfficeBackend* backend() const;

    QString m_version;
    QString m_lastError;
    int m_document = 0;
    quint32 m_processId = 0;
    bool m_started = false;
};
