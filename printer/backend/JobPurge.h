// Removing a printed job from the print service once the backend is done with it: the
// service keeps the documents of ended jobs in its spool (refused and failed ones too),
// and the documents printed here are the user's or an intruder's, never to be kept. A
// detached helper, started while the backend still has the print service's rights (the
// job owner may not reach the service), waits for the backend to be done (told so, or its
// end closing the pipe), then for the service to count the job ended, whatever its
// outcome (the backend must have exited first), and purges it, again while the service
// still lists it. Only when the backend runs under the print service (PRINTER and
// DEVICE_URI set by it) and only the job of that id in that queue.
#pragma once

#include <string>

namespace printer {

class JobPurge {
  public:
    JobPurge() = default;
    JobPurge(const JobPurge&) = delete;
    JobPurge& operator=(const JobPurge&) = delete;
    // The backend is done: the helper purges the job once it has ended.
    ~JobPurge();

    // Starts the helper; nothing when the backend does not run under the print service.
    void start(int jobId);
    // The backend is done with the job before its own end: the job goes once it has ended.
    void purgeWhenEnded();

  private:
    int m_fd = -1;
};

} // namespace printer
