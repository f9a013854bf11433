// Who asked for an elevated run. The installation runs as root (pkexec or sudo), but
// the log and the data folder it touches belong to the user who started it, so it
// acts there with that user's ids: files it creates stay the user's, and a link the
// user planted cannot make root delete or write anything the user could not.
#pragma once

#include <sys/types.h>
#include <vector>

namespace printer {

struct Caller {
    uid_t uid = 0;
    gid_t gid = 0;
    // True when this process runs as root on someone else's behalf.
    bool elevated = false;
};

// As root: the user named by PKEXEC_UID, else SUDO_UID (with SUDO_GID, else the
// user's primary group); root itself when neither names another user. Otherwise the
// process's own real ids.
Caller currentCaller();

// Takes the caller's effective ids (and groups) while alive when the run is
// elevated; does nothing otherwise.
class ActAsCaller {
  public:
    explicit ActAsCaller(const Caller& caller);
    ~ActAsCaller();
    ActAsCaller(const ActAsCaller&) = delete;
    ActAsCaller& operator=(const ActAsCaller&) = delete;

    // False when the ids could not be taken (nothing must then be done).
    bool ok() const { return m_ok; }

  private:
    bool m_switched = false;
    bool m_ok = true;
    std::vector<gid_t> m_groups;
};

} // namespace printer
