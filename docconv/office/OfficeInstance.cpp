#include "docconv/office/OfficeInstance.h"

#include "meeting/core/base/ModuleLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char kDefaultProgramFolder[] = "/usr/lib/libreoffice/program";
const char kModuleName[] = "libPagemillUno.so";
constexpr int kPrimeTimeoutMs = 30000;
constexpr int kConnectRetryMs = 100;
constexpr int kStopWaitMs = 5000;

// The folder of the binary this code is linked into: the module lies beside it.
QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString randomName()
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
        return QString();
    return "pagemill_" + QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}

// Starts args in a new process group with a private umask, no output, its address space
// capped and its temporary files in tmpFolder; the child ends with the thread that started it, so no instance
// outlives a crashed program.
pid_t spawnInGroup(const QStringList& args, const QString& tmpFolder)
{
    std::vector<QByteArray> storage;
    for (const QString& arg : args)
        storage.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", tmpFolder);
    std::vector<QByteArray> envStorage;
    for (const QString& entry : environment.toStringList())
        envStorage.push_back(QFile::encodeName(entry));
    std::vector<char*> envp;
    for (QByteArray& entry : envStorage)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    struct rlimit memory {};
    if (getrlimit(RLIMIT_AS, &memory) != 0)
        memory.rlim_cur = memory.rlim_max = RLIM_INFINITY;
    const rlim_t cap = rlim_t(OfficeInstance::kAddressSpaceBytes);
    if (memory.rlim_cur == RLIM_INFINITY || memory.rlim_cur > cap)
        memory.rlim_cur = cap;
    if (memory.rlim_max == RLIM_INFINITY || memory.rlim_max > cap)
        memory.rlim_max = cap;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        setpgid(0, 0);
        umask(077);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setrlimit(RLIMIT_AS, &memory);
        // The office program gets the default broken-pipe signal whatever its host ignores.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &fallback, nullptr);
        if (getppid() != parent)
            _exit(127);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (devNull >= 0)
        ::close(devNull);
    if (pid > 0)
        setpgid(pid, pid); // also from here, so the group exists before anyone signals it
    return pid < 0 ? 0 : pid;
}

const char kLockFile[] = "owner.lock";
const char kSocketsFile[] = "sockets";
const char kTmpFolder[] = "tmp";
const char kSocketPrefix[] = "OSL_PIPE_";
// A profile folder this old without its lock file was left by a host that ended while
// making it (the lock comes right after the folder).
constexpr qint64 kUnlockedProfileAgeS = 120;

// Removes a pipe socket of ours; anything else at the path stays.
void removeSocket(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (!QFileInfo(path).fileName().startsWith(kSocketPrefix) || lstat(local.constData(), &st) != 0 ||
        !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        return;
    ::unlink(local.constData());
}

// Removes a profile folder with the sockets it names.
void removeProfileFolder(const QString& folder, const QStringList& sockets)
{
    OfficeInstance::removePipeSockets(sockets);
    QDir(folder).removeRecursively();
}

// The command lines of every process this one may read, joined: a profile folder named in
// one is in use, whatever its lock says (an instance of an older program has no lock).
QByteArray allCommandLines()
{
    QByteArray all;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly))
            all += cmdline.readAll() + '\n';
    }
    return all;
}

QStringList readSocketList(const QString& folder)
{
    QFile file(QDir(folder).filePath(kSocketsFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Waits for a child up to timeoutMs; true with its status when it ended.
bool waitChild(pid_t pid, int timeoutMs, int* status)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

} // namespace

QStringList OfficeInstance::listeningSockets(pid_t pid)
{
    QSet<QByteArray> inodes;
    const QString fdFolder = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fdFolder + "/" + fd);
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        const QByteArray text(target, n > 0 ? int(n) : 0);
        if (text.startsWith("socket:[") && text.endsWith("]"))
            inodes.insert(text.mid(8, text.size() - 9));
    }
    QStringList paths;
    QFile table("/proc/net/unix");
    if (inodes.isEmpty() || !table.open(QIODevice::ReadOnly))
        return paths;
    // Num RefCount Protocol Flags Type St Inode [Path]
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && inodes.contains(fields.at(6)) && fields.at(7).startsWith('/'))
            paths.append(QFile::decodeName(fields.at(7)));
    }
    return paths;
}

void OfficeInstance::removePipeSockets(const QStringList& paths)
{
    for (const QString& path : paths)
        removeSocket(path);
}

OfficeInstance& OfficeInstance::instance()
{
    // Never destroyed: the service's worker stops it on its way out, after statics of
    // this file could be gone.
    static OfficeInstance* office = new OfficeInstance;
    return *office;
}

QString OfficeInstance::programFolder()
{
    const QString set = qEnvironmentVariable("PAGEMILL_OFFICE_PROGRAM");
    return set.isEmpty() ? QString(kDefaultProgramFolder) : set;
}

bool OfficeInstance::loadModule(QString* error)
{
    if (m_backend)
        return true;
    const QString path = QDir(ownFolder()).filePath(kModuleName);
    auto module = std::make_unique<QLibrary>(path);
    if (!module->load()) {
        *error = "office module not loaded: " + module->errorString();
        return false;
    }
    auto create =
        reinterpret_cast<PagemillOfficeBackendFactory>(module->resolve(PAGEMILL_OFFICE_BACKEND_ENTRY));
    OfficeBackend* backend = create ? create() : nullptr;
    if (!backend) {
        *error = "office module has no backend";
        return false;
    }
    m_module = std::move(module);
    m_backend.reset(backend);
    return true;
}

bool OfficeInstance::alive()
{
    const pid_t pid = m_pid.load();
    if (pid <= 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0)
        return true;
    zlog::VPrnt.warning("office instance (pid=%d) has ended", int(pid));
    // The rest of its group (helpers it started) goes with it.
    kill(-pid, SIGKILL);
    forget();
    return false;
}

void OfficeInstance::forget()
{
    if (m_backend)
        m_backend->drop();
    m_pid.store(0);
    removeProfile();
}

void OfficeInstance::removeProfile()
{
    if (!m_profileFolder.isEmpty())
        removeProfileFolder(m_profileFolder, m_sockets);
    m_profileFolder.clear();
    m_sockets.clear();
    if (m_profileLock >= 0)
        ::close(m_profileLock);
    m_profileLock = -1;
}

int OfficeInstance::sweepOrphanProfiles()
{
    int removed = 0;
    const QDir tmp(QDir::tempPath());
    const QStringList names = tmp.entryList(
        {QString(kProfilePrefix) + "*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QByteArray commandLines = names.isEmpty() ? QByteArray() : allCommandLines();
    for (const QString& name : names) {
        const QString folder = tmp.filePath(name);
        if (commandLines.contains(QFile::encodeName(name)))
            continue;
        struct stat st {};
        if (lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != geteuid())
            continue;
        const QByteArray lockPath = QFile::encodeName(QDir(folder).filePath(kLockFile));
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        bool orphan = false;
        if (fd >= 0) {
            // The host holds the lock as long as it runs.
            orphan = flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
        } else {
            orphan = errno == ENOENT && time(nullptr) - st.st_mtime > kUnlockedProfileAgeS;
        }
        if (!orphan)
            continue;
        removeProfileFolder(folder, readSocketList(folder));
        ++removed;
    }
    if (removed > 0)
        zlog::VPrnt.info("removed %d office profile(s) of ended programs", removed);
    return removed;
}

void OfficeInstance::recordSockets(pid_t pid)
{
    m_sockets = listeningSockets(pid);
    m_sockets.removeDuplicates();
    QFile file(QDir(m_profileFolder).filePath(kSocketsFile));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        file.write(m_sockets.join('\n').toUtf8() + "\n");
}

bool OfficeInstance::ensureRunning(QString* error)
{
    QString reason;
    if (!loadModule(&reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // A warm instance that runs is taken as it is: a hung one is the watchdog's to end,
    // and a call here could hang with it.
    if (alive())
        return true;
    m_startTimedOut = false;
    if (start(&reason))
        return true;
    zlog::VPrnt.warning("office instance not started: %s", reason.toLocal8Bit().constData());
    if (error)
        *error = reason;
    return false;
}

bool OfficeInstance::primeProfile(const QString& profileUrl, QString* error)
{
    // A new profile makes the instance itself ask for a restart; the wrapper settles it once.
    const QString wrapper = QDir(programFolder()).filePath("soffice");
    const pid_t pid =
        spawnInGroup({wrapper, "-env:UserInstallation=" + profileUrl, "--headless", "--terminate_after_init"},
                     QDir(m_profileFolder).filePath(kTmpFolder));
    if (pid <= 0) {
        *error = "profile not primed: cannot start " + wrapper;
        return false;
    }
    int status = 0;
    if (!waitChild(pid, kPrimeTimeoutMs, &status)) {
        kill(-pid, SIGKILL);
        waitChild(pid, kStopWaitMs, &status);
        *error = "profile not primed in time";
        return false;
    }
    kill(-pid, SIGKILL); // anything the wrapper left behind
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = QString("profile not primed: %1 ended with %2").arg(wrapper).arg(status);
        return false;
    }
    return true;
}

bool OfficeInstance::start(QString* error)
{
    // The bridge writes to the instance over a pipe; when the watchdog ends the instance
    // in the middle of a call, that write must fail with EPIPE, not end the host program
    // with SIGPIPE. A host that chose its own handling keeps it.
    struct sigaction pipeAction {};
    if (sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
    const QString binary = QDir(programFolder()).filePath("soffice.bin");
    if (!QFileInfo(binary).isExecutable()) {
        *error = "no office program at " + binary;
        return false;
    }
    sweepOrphanProfiles();
    QByteArray folder = QFile::encodeName(QDir::tempPath() + "/" + kProfilePrefix + "XXXXXX");
    if (!mkdtemp(folder.data())) {
        *error = "no profile folder";
        return false;
    }
    m_profileFolder = QFile::decodeName(folder);
    m_profileLock = ::open(QFile::encodeName(QDir(m_profileFolder).filePath(kLockFile)).constData(),
                           O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_profileLock < 0 || flock(m_profileLock, LOCK_EX | LOCK_NB) != 0 ||
        ::mkdir(QFile::encodeName(QDir(m_profileFolder).filePath(kTmpFolder)).constData(), 0700) != 0) {
        *error = "profile folder not usable";
        forget();
        return false;
    }
    const QString profileUrl = QUrl::fromLocalFile(m_profileFolder + "/profile").toString(QUrl::FullyEncoded);
    if (!primeProfile(profileUrl, error)) {
        forget();
        return false;
    }
    const QString pipe = randomName();
    if (pipe.isEmpty()) {
        *error = "no random pipe name";
        forget();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const pid_t pid =
        spawnInGroup({binary, "-env:UserInstallation=" + profileUrl, "--headless", "--invisible", "--nologo",
                      "--norestore", "--nodefault", "--nolockcheck",
                      QString("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)},
                     QDir(m_profileFolder).filePath(kTmpFolder));
    if (pid <= 0) {
        *error = "cannot start " + binary;
        forget();
        return false;
    }
    m_pid.store(pid);
    zlog::VPrnt.info("office instance starting (pid=%d)", int(pid));
    QString lastError;
    for (;;) {
        if (!alive()) {
            *error = "office instance ended while starting";
            return false;
        }
        if (m_backend->connect(pipe, &lastError) && m_backend->answering())
            break;
        if (clock.elapsed() >= kStartTimeoutMs) {
            m_startTimedOut = true;
            *error = "office instance not answering: " + lastError;
            killGroup();
            alive();
            forget();
            return false;
        }
        QThread::msleep(kConnectRetryMs);
    }
    recordSockets(pid);
    m_version = m_backend->version();
    zlog::VPrnt.info("office instance up (pid=%d, version %s) in %lld ms", int(pid),
                     m_version.toLocal8Bit().constData(), clock.elapsed());
    return true;
}

void OfficeInstance::stop()
{
    const pid_t pid = m_pid.load();
    if (pid <= 0) {
        forget();
        return;
    }
    // When the program is on its way out the suite's runtime may be torn down already:
    // no calls into it, the group just ends.
    const bool exiting = QCoreApplication::instance() == nullptr;
    if (exiting) {
        kill(-pid, SIGKILL);
        int status = 0;
        waitChild(pid, kStopWaitMs, &status);
        m_pid.store(0);
        removeProfile();
        return;
    }
    if (m_backend)
        m_backend->terminate();
    int status = 0;
    if (!waitChild(pid, kStopWaitMs, &status))
        zlog::VPrnt.warning("office instance (pid=%d) did not end by itself", int(pid));
    kill(-pid, SIGKILL);
    waitChild(pid, kStopWaitMs, &status);
    forget();
}

void OfficeInstance::discard()
{
    const pid_t pid = m_pid.load();
    if (pid <= 0)
        return;
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    zlog::VPrnt.warning("office instance (pid=%d) discarded", int(pid));
    forget();
}

void OfficeInstance::killGroup()
{
    const pid_t pid = m_pid.load();
    if (pid > 0)
        kill(-pid, SIGKILL);
}
