#include "printer/CupsClient.h"

#include <algorithm>
#include <cstring>

namespace printer {

namespace {
constexpr int kConnectTimeoutMs = 5000;
// Backends get this long to report their devices.
constexpr int kDeviceTimeoutSeconds = 10;

std::string queueUri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    return uri;
}

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}
} // namespace

CupsClient::CupsClient() = default;

bool CupsClient::connect()
{
    if (m_http)
        return true;
    m_http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr));
    if (!m_http) {
        m_lastError = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        return false;
    }
    return true;
}

IppMessage CupsClient::newRequest(ipp_op_t op, const std::string& queue)
{
    IppMessage request(ippNewRequest(op));
    if (!queue.empty())
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(queue).c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

IppMessage CupsClient::send(IppMessage request, const char* resource, int inputFd)
{
    if (!connect())
        return nullptr;
    // libcups takes the request over in both calls.
    ipp_t* raw = request.release();
    IppMessage response(inputFd >= 0 ? cupsDoIORequest(m_http.get(), raw, resource, inputFd, -1)
                                     : cupsDoRequest(m_http.get(), raw, resource));
    m_lastError = cupsLastError();
    if (!response && succeeded(static_cast<ipp_status_t>(m_lastError)))
        m_lastError = IPP_STATUS_ERROR_INTERNAL;
    return response;
}

bool CupsClient::sendListRequest(IppMessage request, IppMessage& response)
{
    response = send(std::move(request), "/");
    if (!response)
        return false;
    // A list with nothing in it comes back as "not found".
    if (m_lastError == IPP_STATUS_ERROR_NOT_FOUND) {
        response.reset();
        return true;
    }
    return succeeded(static_cast<ipp_status_t>(m_lastError));
}

bool CupsClient::answers()
{
    IppMessage response = send(newRequest(IPP_OP_CUPS_GET_DEFAULT, {}), "/");
    return response != nullptr;
}

bool CupsClient::listQueues(std::vector<QueueEntry>& queues)
{
    queues.clear();
    IppMessage request = newRequest(IPP_OP_CUPS_GET_PRINTERS, {});
    static const char* const kAttributes[] = {"printer-name", "printer-info", "printer-make-and-model",
                                              "queued-job-count"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(sizeof kAttributes / sizeof kAttributes[0]), nullptr, kAttributes);
    IppMessage response;
    if (!sendListRequest(std::move(request), response))
        return false;
    QueueEntry current;
    bool inQueue = false;
    for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr;
         attr = ippNextAttribute(response.get())) {
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
            if (inQueue && !current.name.empty())
                queues.push_back(current);
            current = QueueEntry();
            inQueue = false;
            continue;
        }
        inQueue = true;
        const char* name = ippGetName(attr);
        if (!name)
            continue;
        if (!std::strcmp(name, "printer-name"))
            current.name = ippGetString(attr, 0, nullptr) ? ippGetString(attr, 0, nullptr) : "";
        else if (!std::strcmp(name, "printer-info"))
            current.info = ippGetString(attr, 0, nullptr) ? ippGetString(attr, 0, nullptr) : "";
        else if (!std::strcmp(name, "printer-make-and-model"))
            current.makeAndModel = ippGetString(attr, 0, nullptr) ? ippGetString(attr, 0, nullptr) : "";
        else if (!std::strcmp(name, "queued-job-count"))
            current.queuedJobs = ippGetInteger(attr, 0);
    }
    if (inQueue && !current.name.empty())
        queues.push_back(current);
    return true;
}

bool CupsClient::listDevices(const std::string& scheme, std::vector<std::string>& uris)
{
    uris.clear();
    IppMessage request = newRequest(IPP_OP_CUPS_GET_DEVICES, {});
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "include-schemes", nullptr, scheme.c_str());
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "timeout", kDeviceTimeoutSeconds);
    IppMessage response;
    if (!sendListRequest(std::move(request), response))
        return false;
    for (ipp_attribute_t* attr = ippFindAttribute(response.get(), "device-uri", IPP_TAG_URI); attr;
         attr = ippFindNextAttribute(response.get(), "device-uri", IPP_TAG_URI)) {
        if (const char* uri = ippGetString(attr, 0, nullptr))
            uris.emplace_back(uri);
    }
    return true;
}

bool CupsClient::addQueue(const QueueSettings& settings, int ppdFd)
{
    IppMessage request = newRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, settings.name);
    ipp_t* r = request.get();
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, settings.deviceUri.c_str());
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, settings.info.c_str());
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr,
                 settings.errorPolicy.c_str());
    ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-shared", 0);
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    IppMessage response = send(std::move(request), "/admin/", ppdFd);
    return response && succeeded(static_cast<ipp_status_t>(m_lastError));
}

bool CupsClient::purgeJobs(const std::string& queue)
{
    IppMessage response = send(newRequest(IPP_OP_PURGE_JOBS, queue), "/admin/");
    return response && succeeded(static_cast<ipp_status_t>(m_lastError));
}

bool CupsClient::deleteQueue(const std::string& queue)
{
    IppMessage response = send(newRequest(IPP_OP_CUPS_DELETE_PRINTER, queue), "/admin/");
    return response && succeeded(static_cast<ipp_status_t>(m_lastError));
}

int CupsClient::printFile(const std::string& queue, const std::string& path, const std::string& format,
                          const std::string& title)
{
    if (!connect())
        return 0;
    IppMessage request = newRequest(IPP_OP_PRINT_JOB, queue);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 format.c_str());
    const std::string resource = "/printers/" + queue;
    IppMessage response(cupsDoFileRequest(m_http.get(), request.release(), resource.c_str(), path.c_str()));
    m_lastError = cupsLastError();
    if (!response || !succeeded(static_cast<ipp_status_t>(m_lastError))) {
        if (succeeded(static_cast<ipp_status_t>(m_lastError)))
            m_lastError = IPP_STATUS_ERROR_INTERNAL;
        return 0;
    }
    ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
    return id ? ippGetInteger(id, 0) : 0;
}

bool CupsClient::jobStatus(int jobId, JobStatus& status)
{
    IppMessage request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", jobId);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kAttributes[] = {"job-state", "job-impressions-completed",
                                              "job-media-sheets-completed"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(sizeof kAttributes / sizeof kAttributes[0]), nullptr, kAttributes);
    IppMessage response = send(std::move(request), "/");
    if (!response || !succeeded(static_cast<ipp_status_t>(m_lastError)))
        return false;
    status = JobStatus();
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM))
        status.state = ippGetInteger(state, 0);
    for (const char* name : {"job-impressions-completed", "job-media-sheets-completed"}) {
        if (ipp_attribute_t* pages = ippFindAttribute(response.get(), name, IPP_TAG_INTEGER))
            status.pages = std::max(status.pages, ippGetInteger(pages, 0));
    }
    return status.state != 0;
}

bool CupsClient::cancelJob(int jobId, bool purge)
{
    IppMessage request(ippNewRequest(IPP_OP_CANCEL_JOB));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", jobId);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (purge)
        ippAddBoolean(request.get(), IPP_TAG_OPERATION, "purge-job", 1);
    IppMessage response = send(std::move(request), "/jobs/");
    return response && succeeded(static_cast<ipp_status_t>(m_lastError));
}

} // namespace printer
