#include "printer/backend/JobPurge.h"

#include "printer/CupsClient.h"
#include "printer/PrinterNames.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace printer {

namespace {
constexpr int kPollMs = 100;
constexpr int kGiveUpMs = 120000;

std::string jobUri(int jobId)
{
    return "ipp://localhost/jobs/" + std::to_string(jobId);
}

// The job's state when it is a job of the queue; 0 otherwise. Found by its id alone: the
// service shortens a long title and cleans control characters out of it, so the title it
// stores need not be the one the backend was given.
int stateOfOurJob(int jobId, const std::string& queue)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri(jobId).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "job-printer-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return 0;
    ipp_attribute_t* printerUri = ippFindAttribute(response.get(), "job-printer-uri", IPP_TAG_URI);
    ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    const std::string suffix = "/printers/" + queue;
    const char* uri = printerUri ? ippGetString(printerUri, 0, nullptr) : nullptr;
    if (!uri || !state)
        return 0;
    const std::string uriText = uri;
    if (uriText.size() < suffix.size() ||
        uriText.compare(uriText.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    return ippGetInteger(state, 0);
}

bool purge(int jobId)
{
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri(jobId).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "purge-job", 1);
    IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_CONFLICTING;
}

void waitAndPurge(int jobId, const std::string& queue)
{
    for (int waited = 0; waited < kGiveUpMs; waited += kPollMs) {
        const int state = stateOfOurJob(jobId, queue);
        if (state == 0)
            return; // gone, or not the job this backend served
        // Stopped and held jobs (a filter failed, the service holds it) do not go on
        // once the backend is done: they go as ended ones do. A job cancelled in the middle
        // counts as ended while the service still ends its processes, and a purge then
        // leaves it among the ended jobs: it is purged again until it is gone.
        if (state >= IPP_JSTATE_CANCELED || state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_HELD)
            purge(jobId);
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}
} // namespace

JobPurge::~JobPurge()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void JobPurge::start(int jobId)
{
    const char* queue = std::getenv("PRINTER");
    const char* device = std::getenv("DEVICE_URI");
    const std::string scheme = std::string(kBackendScheme) + ":";
    if (!queue || !*queue || !device || std::strncmp(device, scheme.c_str(), scheme.size()) != 0)
        return;
    const std::string queueName = queue;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    std::fflush(stderr);
    const pid_t child = fork();
    if (child != 0) {
        ::close(fds[0]);
        if (child < 0) {
            ::close(fds[1]);
            std::fprintf(stderr, "WARNING: job %d will stay in the spool: no helper to purge it\n", jobId);
            return;
        }
        m_fd = fds[1];
        return;
    }
    // The service reads the backend's pipes until they close: the helper keeps none of
    // them, nor the job's data.
    ::close(fds[1]);
    setsid();
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd)
        dup2(devNull, fd);
    dup2(fds[0], 3);
    closefrom(4);
    // A byte or the end of the pipe: the backend is done, however its job went.
    char go = 0;
    ssize_t n;
    while ((n = ::read(3, &go, 1)) < 0 && errno == EINTR) {
    }
    if (n >= 0)
        waitAndPurge(jobId, queueName);
    _exit(0);
}

void JobPurge::purgeWhenEnded()
{
    if (m_fd < 0)
        return;
    const char go = 'p';
    while (::write(m_fd, &go, 1) < 0 && errno == EINTR) {
    }
    ::close(m_fd);
    m_fd = -1;
}

} // namespace printer
