// The conversion service: a first-in first-out queue whose head is the request in
// progress, first in the worker, then in post-processing.
#pragma once

#include "docconv/pages/EmfDeal.h"
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/service/PagemillCtrl.h"

#include <QList>

class Doc2Emf : public PagemillCtrl {
    Q_OBJECT
  public:
    explicit Doc2Emf(QObject* parent = nullptr);
    ~Doc2Emf() override;

    void addItem(const PagemillItem& item) override;
    void removeItem(const QString& filePath) override;
    int itemCount() override;
    void deleteResult(const QString& path) override;
    void setStrictWatchdog(bool strict) override;
    bool isSupported(const QString& path) override;
    int docType(const QString& path) override;

    // The folder result files are written to.
    static QString resultFolder();
    // Stops both threads; they are not restarted (at the application's end).
    void stopThreads();

  protected slots:
    void slot_covDoc2EmfProgress(const QString& fileName, const QString& info);
    void slot_covDoc2EmfFails(const QString& fileName, PagemillRslt::COVER_ERR_DEF err);
    void slot_covDoc2EmfOk(const QString& fileName, const CovDoc2EmfThread::CovRslt& emfNames);
    void slot_EmfEncodeFailed(const QString& id, PagemillRslt::COVER_ERR_DEF err);
    void slot_EmfEncodeFinished(const QString& id, const CovDoc2EmfThread::CovRslt& rslt);

  private:
    // Whether a report names the request in progress (removed or not).
    bool isRunning(const QString& fileName) const;
    void startNext();
    // The removed request in progress has ended: the queue moves on.
    void endRemovedHead();

    CovDoc2EmfThread m_worker;
    EmfDeal m_emfDeal;
    QList<PagemillItem> m_queue;
    // The head has been handed to the worker and has not ended yet.
    bool m_running = false;
    QString m_runningPath;
    // The request in progress was removed; its reports are dropped.
    bool m_headRemoved = false;
};
