// The entry of the conversion library: one process-wide service that tells document
// kinds, queues conversion requests and reports, for every request, progress texts and
// exactly one outcome. It belongs to the thread that first obtained it.
#pragma once

#include "docconv/service/PagemillExport.h"
#include "docconv/service/PagemillTypes.h"

#include <QObject>

class PAGEMILL_EXPORT PagemillCtrl : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  public slots:
    // Queued requests run one at a time in the order they were added.
    virtual void addItem(const PagemillItem& item) = 0;
    // Drops the first request with this path; the one in progress is cancelled. No
    // signal follows for a removed request.
    virtual void removeItem(const QString& filePath) = 0;
    // Queued requests, the one in progress included.
    virtual int itemCount() = 0;
    // Deletes the result files of the conversion whose first result file is path.
    virtual void deleteResult(const QString& path) = 0;
    virtual void setStrictWatchdog(bool strict) = 0;
    virtual bool isSupported(const QString& path) = 0;
    virtual int docType(const QString& path) = 0;

  signals:
    void s_covDoc2EmfProgress(const PagemillItem& item, const QString& info);
    void s_covDoc2Finished(const PagemillItem& item, const PagemillRslt& rslt);
    void s_covDocCanceled(const PagemillItem& item);
};

// The process-wide service, made by the first call; never deleted by the caller.
PAGEMILL_EXPORT PagemillCtrl* GetPagemillCtrl();
