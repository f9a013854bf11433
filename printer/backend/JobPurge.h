// Removing a printed job from the print service once the backend is done with it: the
// service keeps the documents of finished jobs in its spool, and the conversion's
// documents are the user's. A detached helper, started while the backend still has the
// print service's rights (the job owner may not reach the service), waits to be told that
// the pages were collected, then for the service to count the job finished (the backend
// must have exited first), and purges it. Only when the backend runs under the print
// service (PRINTER and DEVICE_URI set by it) and only the job of that queue with that title.
#pragma once

#include <string>

namespace printer {

class JobPurge {
  public:
    JobPurge() = default;
    JobPurge(const JobPurge&) = delete;
    JobPurge& operator=(const JobPurge&) = delete;
    // Without purgeWhenCompleted the helper ends unused.
    ~JobPurge();

    // Starts the helper; nothing when the backend does not run under the print service.
    void start(int jobId, const std::string& title);
    // The pages are collected: the job goes once it is finished.
    void purgeWhenCompleted();

  private:
    int m_fd = -1;
};

} // namespace printer
