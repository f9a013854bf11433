#include "meeting/core/LogUploader.h"

#include "meeting/core/ModuleLog.h"

namespace {

// Stands in until the log server protocol is linked: every upload fails, so the store
// keeps its segments and retries with back-off.
class NoServerUploader : public LogUploader {
  public:
    void setServer(const QByteArray& server) override { m_server = server; }
    void reportLog(const QByteArray&) override { fail("reportLog"); }
    void reportDetail(const logRsp::detailLogInfo&) override { fail("reportDetail"); }
    void usrReport(const logRsp::userReport&) override { fail("usrReport"); }
    void reportDumps(const logRsp::FatalLogInfo&) override { fail("reportDumps"); }

  private:
    void fail(const char* op)
    {
        zlog::LogReport.warning("logPrx is null, %s failed!", op);
        emit s_reportRslt(false);
    }
    QByteArray m_server;
};

} // namespace

LogUploader* createDefaultLogUploader()
{
    return new NoServerUploader();
}
