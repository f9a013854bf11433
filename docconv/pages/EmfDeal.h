// Post-processing: packs every page file of a conversion into one result file in the
// result folder, on a thread of its own, and reports progress and the outcome by the
// request's path. Metafile pages are drawn into pictures on the way.
#pragma once

#include "docconv/service/CovDoc2EmfThread.h"

#include <QByteArray>
#include <QColor>
#include <QThread>

class EmfDeal : public QThread {
    Q_OBJECT
  public:
    explicit EmfDeal(QObject* parent = nullptr);

    // A picture or animation page (format 1 or 2) stored unchanged; other formats refused.
    static bool encodeEmf(const QString& src, const QString& dst, int format);
    // A metafile page drawn at 120 dpi and stored as a picture.
    static bool encodeEmf(const QString& src, const QString& dst);
    static bool checkEmfData(const QByteArray& emf);
    static bool CovEmf2Pic(const QByteArray& emf, QByteArray& out, const char* format, int quality);

  signals:
    void s_EmfEncodeProcess(const QString& id, const QString& info);
    void s_EmfEncodeFinished(const QString& id, const CovDoc2EmfThread::CovRslt& files);
    void s_EmfEncodeFailed(const QString& id, PagemillRslt::COVER_ERR_DEF err);
    void s_startEmfEncode(const QString& id, const CovDoc2EmfThread::CovRslt& files,
                          const QString& dealRsltPath);

  protected:
    void run() override;

  protected slots:
    void slot_startEmfEncode(const QString& id, const CovDoc2EmfThread::CovRslt& files,
                             const QString& dealRsltPath);
};
