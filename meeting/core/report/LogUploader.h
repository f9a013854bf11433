// What the report store needs of the uploader: start one upload per record and answer
// each started upload with exactly one s_reportRslt, from any thread (the store takes it
// on its own). The operations copy what they need before returning, so the records may go
// away at once.
#pragma once

#include "meeting/core/report/LogRsp.h"

#include <QObject>

class LogUploader : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual void setServer(const QByteArray& server) = 0;
    // False while no log server is known: the store then sends nothing.
    virtual bool hasServer() const { return true; }
    virtual void reportLog(const QByteArray& data) = 0;
    virtual void reportDetail(const logRsp::detailLogInfo& info) = 0;
    virtual void usrReport(const logRsp::userReport& report) = 0;
    virtual void reportDumps(const logRsp::FatalLogInfo& info) = 0;

  signals:
    void s_reportRslt(bool bSuccess);
};

// The uploader of the process-wide store, created on the calling thread, no parent.
LogUploader* createDefaultLogUploader();
