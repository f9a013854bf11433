// The one office instance of the process: started at the first Office request, kept warm
// between requests, ended when idle or with the conversion service. It runs in a process
// group of its own with a profile of its own (mode 0700, made for this instance only,
// which also holds its temporary files) and answers only on a pipe with a random name.
// The profile folder is locked while its host runs; a start removes the profiles, and
// the pipe sockets named in them, of hosts that ended without cleaning up. Used on the
// conversion worker's thread; killGroup may be called from any thread (the watchdog's).
#pragma once

#include "docconv/office/OfficeBackend.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <sys/types.h>

class QLibrary;

class OfficeInstance {
  public:
    // How long a start may take before it counts as failed: a first start with cold caches
    // on a slow or busy two-core machine takes half a minute and more without hanging.
    static constexpr int kStartTimeoutMs = 60000;
    // The instance's address space is capped at this (a lower cap of the host stands): a
    // document that needs more fails, and the instance with it, instead of taking the
    // machine's memory. An idle instance takes about 0.8 GiB; a deck of 120 slides of 100
    // shapes each takes it to 4 GiB, and a warm instance keeps some of what its earlier
    // documents took.
    static constexpr quint64 kAddressSpaceBytes = quint64(8) << 30;

    static OfficeInstance& instance();

    // The instance up and answering, started when needed; false with the reason.
    bool ensureRunning(QString* error);
    // True when the last failed start was an instance that did not answer in time (rather
    // than a suite that is missing or cannot run).
    bool startTimedOut() const { return m_startTimedOut; }
    // Null until ensureRunning succeeded.
    OfficeBackend* backend() { return m_backend.get(); }
    // The suite's version text, read once when the instance came up.
    QString version() const { return m_version; }
    // The instance's process id, which is also its process group; 0 when none runs.
    pid_t processId() const { return m_pid.load(); }
    // Asks the instance to end, then ends its whole group; deletes its profile.
    void stop();
    // Ends the instance's process group at once. Safe from any thread.
    void killGroup();
    // On the worker's thread: ends the instance's group, waits for its end and forgets it,
    // so that the next ensureRunning starts a fresh one.
    void discard();
    // True when pid is the running instance's process (and so its group).
    bool isInstance(pid_t pid) const { return pid > 0 && pid == m_pid.load(); }

    // The folder holding the suite's programs; PAGEMILL_OFFICE_PROGRAM overrides it.
    static QString programFolder();
    // The temporary folder's profile folders whose host has ended, with their pipe
    // sockets, removed; returns how many folders went.
    static int sweepOrphanProfiles();
    // The prefix of profile folder names in the temporary folder.
    static constexpr const char* kProfilePrefix = "pagemill-office-";
    // The paths of the unix sockets that pid listens on. An office that ends on a signal
    // leaves its pipe sockets in the temporary folder.
    static QStringList listeningSockets(pid_t pid);
    // Removes those of the paths that are the suite's pipe sockets and this user's;
    // anything else at them stays.
    static void removePipeSockets(const QStringList& paths);

  private:
    OfficeInstance() = default;
    bool loadModule(QString* error);
    bool start(QString* error);
    bool primeProfile(const QString& profileUrl, QString* error);
    // Reaps the instance when it has ended; true while it runs.
    bool alive();
    void forget();
    void removeProfile();
    // Notes the unix sockets the instance listens on in its profile folder, so they go
    // with it even when this host ends first.
    void recordSockets(pid_t pid);

    std::unique_ptr<QLibrary> m_module;
    std::unique_ptr<OfficeBackend> m_backend;
    std::atomic<pid_t> m_pid{0};
    QString m_profileFolder;
    // Holds the profile folder's lock while the folder is in use.
    int m_profileLock = -1;
    QStringList m_sockets;
    QString m_version;
    bool m_startTimedOut = false;
};
