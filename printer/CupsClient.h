// The print service as the printer manager uses it: the CUPS server that libcups
// finds (CUPS_SERVER, client.conf or the local socket), spoken to in IPP over one
// connection per object. Every call reports the IPP status (or the transport error
// that libcups maps to one) through lastError().
#pragma once

#include <cups/cups.h>
#include <memory>
#include <string>
#include <vector>

namespace printer {

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpConnection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// One queue as the server lists it.
struct QueueEntry {
    std::string name;
    std::string info;         // "printer-info", the comment that carries the version
    std::string makeAndModel; // the NickName of the queue's PPD
    int queuedJobs = 0;
};

// What a queue is set up with.
struct QueueSettings {
    std::string name;
    std::string deviceUri;
    std::string info;
    std::string errorPolicy;
};

class CupsClient {
  public:
    CupsClient();

    // True when the server answers a request.
    bool answers();
    // Every queue with its name, comment, make and model and job count.
    bool listQueues(std::vector<QueueEntry>& queues);
    // The device URIs that the server's backends of the scheme report.
    bool listDevices(const std::string& scheme, std::vector<std::string>& uris);
    // Adds or modifies the queue: enabled, accepting, not shared, with the PPD read
    // from ppdFd.
    bool addQueue(const QueueSettings& settings, int ppdFd);
    // Cancels and removes every job of the queue.
    bool purgeJobs(const std::string& queue);
    bool deleteQueue(const std::string& queue);

    // Prints the file of the MIME type on the queue under the title; the job id, or 0 with
    // lastError() (not found or not accepting: the queue; document-format-not-supported:
    // nothing can filter it).
    int printFile(const std::string& queue, const std::string& path, const std::string& format,
                  const std::string& title);
    struct JobStatus {
        int state = 0; // ipp_jstate_t
        // Pages the printer reported done so far.
        int pages = 0;
    };
    bool jobStatus(int jobId, JobStatus& status);
    // purge: the service keeps nothing of the job (its document leaves the spool).
    bool cancelJob(int jobId, bool purge = false);

    int lastError() const { return m_lastError; }

  private:
    bool connect();
    IppMessage newRequest(ipp_op_t op, const std::string& queue);
    IppMessage send(IppMessage request, const char* resource, int inputFd = -1);
    // True when the list request was answered; response is null for an empty list.
    bool sendListRequest(IppMessage request, IppMessage& response);

    HttpConnection m_http;
    int m_lastError = 0;
};

} // namespace printer
