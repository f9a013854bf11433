#include "printer/backend/BackendJob.h"

#include "platform/DataDir.h"
#include "platform/FileDescriptor.h"
#include "platform/IniFile.h"
#include "platform/Spawn.h"
#include "printer/JobFiles.h"
#include "printer/PrinterNames.h"
#include "printer/backend/JobPages.h"
#include "printer/backend/JobPurge.h"
#include "printer/backend/PageRenderer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace printer {

namespace {
// Larger jobs are not documents the conversion prints.
constexpr size_t kMaxJobBytes = size_t{1} << 30;

struct UserEntry {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string home;
};

bool lookUpUser(const std::string& name, UserEntry* user)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (name.empty() || getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    *user = UserEntry{found->pw_name, found->pw_uid, found->pw_gid, found->pw_dir ? found->pw_dir : ""};
    return true;
}

bool readAll(int fd, std::vector<char>& data)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (data.size() + static_cast<size_t>(n) > kMaxJobBytes)
            return false;
        data.insert(data.end(), buffer, buffer + n);
    }
}

// The job's input read to its end whatever the backend decides: a filter that writes
// into a backend gone without reading fails ("Broken pipe"), and the print service then
// keeps the job and its document as "Filter failed".
class InputDrain {
  public:
    explicit InputDrain(int fd) : m_fd(fd) {}
    InputDrain(const InputDrain&) = delete;
    InputDrain& operator=(const InputDrain&) = delete;
    ~InputDrain()
    {
        char buffer[65536];
        while (m_fd >= 0) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
    }

  private:
    int m_fd;
};

void setOwnerEnvironment(const UserEntry& user)
{
    setenv("USER", user.name.c_str(), 1);
    setenv("LOGNAME", user.name.c_str(), 1);
    if (!user.home.empty())
        setenv("HOME", user.home.c_str(), 1);
}

// The owner when the backend runs unprivileged: only jobs of this very user.
bool acceptAsSelf(const std::string& user, std::string* why)
{
    UserEntry self;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        *why = "this backend's own user is unknown";
        return false;
    }
    if (user != found->pw_name) {
        *why = "job of user \"" + user + "\" reached a backend running as \"" + found->pw_name + "\"";
        return false;
    }
    return true;
}
// The job file is the owner's alone and holds the token the title carries.
bool jobMatchesTitle(const std::string& jobPath, const platform::IniFile& jobFile, const char* title,
                     const std::string& jobName, std::string* why)
{
    struct stat st {};
    if (lstat(jobPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0) {
        *why = "job file of " + jobName + " is not the owner's private file";
        return false;
    }
    const std::string expected = jobFile.value(kJobSection, "Token").value_or("");
    const std::string given = findJobToken(title, jobName);
    if (expected.size() != kJobTokenLength || given.empty() || !sameToken(given, expected)) {
        *why = "title has no matching token for conversion job " + jobName;
        return false;
    }
    return true;
}
} // namespace

bool becomeJobOwner(const std::string& user, std::string* why)
{
    UserEntry owner;
    if (!lookUpUser(user, &owner)) {
        *why = "unknown user \"" + user + "\"";
        return false;
    }
    if (owner.uid == 0 || owner.gid == 0) {
        *why = "jobs of root are not converted";
        return false;
    }
    if (initgroups(owner.name.c_str(), owner.gid) != 0 || setgid(owner.gid) != 0 || setuid(owner.uid) != 0) {
        *why = std::string("cannot take on the owner's ids: ") + std::strerror(errno);
        return false;
    }
    // The change must be for good: no way back to root.
    if (setuid(0) == 0 || getuid() != owner.uid || geteuid() != owner.uid || getgid() != owner.gid ||
        getegid() != owner.gid) {
        *why = "the owner's ids did not hold";
        return false;
    }
    setOwnerEnvironment(owner);
    return true;
}

int runBackend(int argc, char** argv)
{
    if (argc == 1) {
        std::printf("direct %s \"Zentor %s\" \"%s virtual printer\"\n", kDeviceUri, kPrinterName,
                    kPrinterName);
        return kBackendOk;
    }
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return kBackendFailed;
    }
    const int jobId = parseDecimal(argv[1]);
    if (jobId <= 0) {
        std::fprintf(stderr, "ERROR: bad job id \"%s\"\n", argv[1]);
        return kBackendFailed;
    }
    // Opened while the print service's rights last: its spool file is not the owner's.
    platform::FileDescriptor data(argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : ::dup(0));
    if (data.get() < 0) {
        std::fprintf(stderr, "ERROR: cannot open the job's data: %s\n", std::strerror(errno));
        return kBackendFailed;
    }
    // Started while the print service's rights last: the owner may not reach the service.
    JobPurge purge;
    purge.start(jobId);
    // Declared after the purge: on every return the input is read to its end before the
    // helper hears that the backend is done.
    InputDrain drain(argc == 7 ? -1 : data.get());
    const std::string user = argv[2];
    std::string why;
    const bool owned = geteuid() == 0 ? becomeJobOwner(user, &why) : acceptAsSelf(user, &why);
    if (!owned) {
        std::fprintf(stderr, "ERROR: job %d refused: %s\n", jobId, why.c_str());
        return kBackendFailed;
    }

    const std::string jobName = findJobName(argv[3]);
    if (jobName.empty()) {
        std::fprintf(stderr, "INFO: job %d has no conversion job name in its title; dropped\n", jobId);
        return kBackendOk;
    }
    const std::string dataDir = platform::zentorDataDir(getuid());
    if (dataDir.empty()) {
        std::fprintf(stderr, "ERROR: user \"%s\" has no home folder\n", user.c_str());
        return kBackendFailed;
    }
    const std::string jobPath = jobIniPath(dataDir, jobName);
    const platform::IniFile jobFile(jobPath);
    const auto state = jobFile.value(kJobSection, "STATE");
    if (!state || parseDecimal(*state) != 1) {
        std::fprintf(stderr, "INFO: job %d: no pending conversion job %s; dropped\n", jobId, jobName.c_str());
        return kBackendOk;
    }
    // Anyone may print under any owner's name and guess a job name: only the token kept
    // in the owner's private job file ties this job to the conversion.
    if (!jobMatchesTitle(jobPath, jobFile, argv[3], jobName, &why)) {
        std::fprintf(stderr, "ERROR: job %d refused: %s\n", jobId, why.c_str());
        return kBackendFailed;
    }
    const PrinterConfig config = readPrinterConfig(dataDir);
    if (config.runExe.empty()) {
        std::fprintf(stderr, "ERROR: no RunExe in %s\n", printerConfigPath(dataDir).c_str());
        return kBackendFailed;
    }

    std::vector<char> pdf;
    if (!readAll(data.get(), pdf)) {
        std::fprintf(stderr, "ERROR: cannot read the job's data\n");
        return kBackendFailed;
    }
    // Pages that never reach the conversion go with the job: a failure below, no one to
    // take them, or the print service's cancel in the middle.
    JobPages written(dataDir, jobId);
    written.removeOnTerminate();
    std::string error;
    const int pages = renderPdfPages(
        pdf, config.dpi, config.maxPages, [&](int page) { return written.begin(page); },
        [](const RenderedPage& page) {
            std::fprintf(stderr, "PAGE: %d 1\n", page.number);
            std::fflush(stderr);
        },
        &error);
    if (pages < 0) {
        std::fprintf(stderr, "ERROR: job %d: %s\n", jobId, error.c_str());
        return kBackendFailed;
    }

    uint32_t exitCode = 0;
    const int rc = platform::runArgv(
        {config.runExe, "-prtfin", std::to_string(jobId), std::to_string(pages), jobName}, &exitCode);
    if (rc != 0 || exitCode != 0) {
        std::fprintf(stderr, "ERROR: job %d: %s -prtfin ended with %d\n", jobId, config.runExe.c_str(),
                     rc != 0 ? -rc : static_cast<int>(exitCode));
        return kBackendFailed;
    }
    written.handOver();
    std::fprintf(stderr, "INFO: job %d: %d pages for %s\n", jobId, pages, jobName.c_str());
    // The pages are the conversion's now: the printed document leaves the spool (so does
    // a refused or failed job's, when the backend ends).
    purge.purgeWhenEnded();
    return kBackendOk;
}

} // namespace printer
