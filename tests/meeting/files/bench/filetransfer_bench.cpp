// The transfer engine on its default settings next to copying and hashing the same
// file: starts the local test servers (three file servers sharing one store) and two
// headless members in this process, uploads a file, downloads it again and checks the
// download's MD5. Baseline, measured in the same run before each repeat: "cp" followed
// by "md5sum" of that file, the work one leg costs without a network.
//
//   filetransfer_bench [--size MiB] [--repeats N] [--compressible]
//
// Per leg (upload, download) it prints the elapsed time and the CPU time (this process
// and the file servers; the tools' through wait4) as median and spread over the
// repeats, and the ratio baseline time / engine time, median of the repeats' ratios.
// A user waits for the elapsed time, so the goal is on it: >= 0.6 for the upload, >= 0.8
// for the download. Run it pinned to two cores (taskset -c 0,1); the test servers stand
// for the operator's computers and move to the cores BENCH_PEER_CPUS names, when it names
// any (their CPU still counts in the figures, shown apart). The last lines are
// "bench <name> baseline=... ratio=... goal=... pass=yes|no"; the exit status is 1 when
// an MD5 differs or a goal is missed.
#include "tests/meeting/files/FileEngineHarness.h"

#include "platform/Allocator.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/support/BenchSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Baseline time over engine time, at least: an upload must first copy and hash the file
// (the request that opens it carries the MD5) and then send it, a download fetch, write
// and check it.
constexpr double kUploadGoal = 0.6;
constexpr double kDownloadGoal = 0.8;

// Runs the event loop until the recorder hears that its transfer ended, then tells
// whether it finished: the wait ends with the event, not at the next poll.
bool runUntilSettled(TransferRecorder& recorder)
{
    QEventLoop loop;
    recorder.onSettled = [&] { loop.quit(); };
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    if (recorder.finishes == 0 && recorder.failures.empty())
        loop.exec();
    recorder.onSettled = nullptr;
    return recorder.finishes > 0;
}

// The test servers' processes from the peers' pid list: the file servers only, or all.
std::vector<int> serverPids(const std::string& peersDir, bool fileServersOnly)
{
    std::vector<int> pids;
    std::ifstream list(peersDir + "/pids");
    int pid = 0;
    std::string exe;
    while (list >> pid >> exe)
        if (!fileServersOnly || exe.find("fileserver") != std::string::npos)
            pids.push_back(pid);
    return pids;
}

double processCpuSeconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Sample {
    double elapsed = 0;
    double cpu = 0;
    // Of cpu, the file servers' share.
    double serversCpu = 0;
};

// CPU of this process and of the file servers at a point.
struct CpuReading {
    double member = 0;
    double servers = 0;
};

class CpuMeter {
  public:
    explicit CpuMeter(std::vector<int> servers) : m_servers(std::move(servers)) {}
    CpuReading now() const
    {
        CpuReading r;
        r.member = bench::processCpuSeconds();
        for (int pid : m_servers)
            r.servers += processCpuSeconds(pid);
        return r;
    }
    // The sample of a leg from its wall seconds and the readings at its ends.
    static Sample sample(double elapsed, const CpuReading& from, const CpuReading& to)
    {
        Sample s;
        s.elapsed = elapsed;
        s.serversCpu = to.servers - from.servers;
        s.cpu = to.member - from.member + s.serversCpu;
        return s;
    }

  private:
    std::vector<int> m_servers;
};

QByteArray md5OfFile(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

bool writeSource(const QString& path, qint64 size, bool compressible)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, '\0');
    QRandomGenerator gen(11);
    for (qint64 done = 0; done < size; done += chunk.size()) {
        if (compressible) {
            for (int i = 0; i < chunk.size(); ++i)
                chunk[i] = "meeting minutes, shared files and notes\n"[(i + done / 7) % 40];
        } else {
            gen.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        }
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// "cp" then "md5sum" of the file: the baseline of one leg; false when the digest is wrong.
bool baselineLeg(const QString& src, const QString& dst, const QByteArray& md5, Sample& out)
{
    const std::string digest = QFile::encodeName(dst + ".md5").toStdString();
    const bench::ChildRun cp =
        bench::runChild({"cp", QFile::encodeName(src).toStdString(), QFile::encodeName(dst).toStdString()});
    bench::ChildOptions toFile;
    toFile.stdoutPath = digest;
    const bench::ChildRun sum = bench::runChild({"md5sum", QFile::encodeName(dst).toStdString()}, toFile);
    out.elapsed = cp.wallSeconds + sum.wallSeconds;
    out.cpu = cp.cpuSeconds + sum.cpuSeconds;
    QFile text(QString::fromStdString(digest));
    const bool ok = cp.ok() && sum.ok() && text.open(QIODevice::ReadOnly) && text.readAll().left(32) == md5;
    QFile::remove(dst);
    QFile::remove(QString::fromStdString(digest));
    return ok;
}

struct EngineRun {
    bool ok = false;
    Sample upload;
    Sample download;
    // Seconds from the upload's request to its first percent stored: the copy and its
    // hash before the first block can leave.
    double uploadFirstPercent = 0;
};

EngineRun runEngine(const peers::PeerProcesses& peers, const Ice::CommunicatorPtr& ice, const CpuMeter& cpu,
                    const QString& dir, const QString& source, const QByteArray& md5, const QString& name)
{
    EngineRun run;
    const auto servers = fileServerProxies(peers.dir());
    const std::string key = fileServerKey(peers.dir());
    FileEngineOptions alice;
    alice.termId = 7;
    FileEngineOptions bob;
    bob.termId = 8;
    FileEngineHarness up(ice, servers, key, alice);
    FileEngineHarness down(ice, servers, key, bob);
    if (!up.start() || !down.start())
        return run;
    const QString dst = dir + "got-" + name;
    QElapsedTimer t;
    t.start();
    CpuReading cpu0 = cpu.now();
    TransferRecorder sent;
    sent.onProgress = [&] {
        if (run.uploadFirstPercent == 0)
            run.uploadFirstPercent = static_cast<double>(t.nsecsElapsed()) / 1e9;
    };
    up.engine().sendFile(&sent, TransFileID(7, name, 0, 0), source, 0);
    if (!runUntilSettled(sent))
        return run;
    run.upload = CpuMeter::sample(static_cast<double>(t.nsecsElapsed()) / 1e9, cpu0, cpu.now());
    t.restart();
    cpu0 = cpu.now();
    TransferRecorder got;
    down.engine().getFile(&got, TransFileID(7, name, 0, 1), dst, 0);
    const bool fetched = runUntilSettled(got);
    run.download = CpuMeter::sample(static_cast<double>(t.nsecsElapsed()) / 1e9, cpu0, cpu.now());
    run.ok = fetched && md5OfFile(dst) == md5;
    QFile::remove(dst);
    // The stored copy goes, so that the repeats stay within the servers' quota.
    const size_t deleted = up.notifier().deleted.size();
    up.engine().delFile(TransFileID(7, name, 0, 0));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (up.notifier().deleted.size() > deleted)
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 mib = 256;
    int repeats = 5;
    if (int i = static_cast<int>(args.indexOf("--size")); i > 0 && i + 1 < args.size())
        mib = args[i + 1].toLongLong();
    if (int i = static_cast<int>(args.indexOf("--repeats")); i > 0 && i + 1 < args.size())
        repeats = std::max(1, args[i + 1].toInt());
    const bool compressible = args.contains("--compressible");

    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    qputenv("ZENTOR_PROGRAM_DIR", QFile::encodeName(dir));
    qputenv("ZT_PEERS_FILE_SERVERS", "3");
    qputenv("ZT_PEERS_FS_SHARED", "1");
    peers::PeerProcesses peers;
    if (!peers.start(std::string(), peers::PeerProcesses::NoExtras)) {
        std::fprintf(stderr, "the test servers did not start\n");
        return 1;
    }
    // The servers stand for the operator's computers: on the cores named for other
    // computers' work when there are such, so the member's cores carry only its own.
    bool serversMoved = false;
    for (int pid : serverPids(peers.dir(), false))
        serversMoved = bench::moveToPeerCpus(pid, true) || serversMoved;
    std::printf("test servers on %s\n", serversMoved ? "the cores of BENCH_PEER_CPUS" : "the member's cores");
    const CpuMeter cpu(serverPids(peers.dir(), true));
    Ice::CommunicatorPtr ice = makeClientCommunicator();

    const QString source = dir + "source.bin";
    if (!writeSource(source, mib << 20, compressible)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    const QByteArray md5 = md5OfFile(source);

    std::vector<double> baseElapsed, baseCpu, upElapsed, upCpu, downElapsed, downCpu, upRatio, downRatio;
    bool checked = true;
    for (int r = 0; r < repeats; ++r) {
        Sample base;
        if (!baselineLeg(source, dir + "copy.bin", md5, base)) {
            std::fprintf(stderr, "cp + md5sum failed or gave another digest\n");
            checked = false;
            break;
        }
        const EngineRun run =
            runEngine(peers, ice, cpu, dir, source, md5, QStringLiteral("repeat%1.bin").arg(r));
        if (!run.ok) {
            std::fprintf(stderr, "repeat %d: the transfer failed or the download's MD5 differs\n", r + 1);
            checked = false;
            break;
        }
        std::printf(
            "repeat %d: cp+md5sum %.2f s; upload %.2f s (cpu %.2f s, %.2f of it the file servers', first "
            "percent stored after %.2f s); download %.2f s (cpu %.2f s, %.2f of it the file servers')\n",
            r + 1, base.elapsed, run.upload.elapsed, run.upload.cpu, run.upload.serversCpu,
            run.uploadFirstPercent, run.download.elapsed, run.download.cpu, run.download.serversCpu);
        std::fflush(stdout);
        baseElapsed.push_back(base.elapsed);
        baseCpu.push_back(base.cpu);
        upElapsed.push_back(run.upload.elapsed);
        upCpu.push_back(run.upload.cpu);
        downElapsed.push_back(run.download.elapsed);
        downCpu.push_back(run.download.cpu);
        upRatio.push_back(base.elapsed / run.upload.elapsed);
        downRatio.push_back(base.elapsed / run.download.elapsed);
    }
    ice->destroy();

    const double mib1 = static_cast<double>(mib);
    auto print = [&](const char* what, const std::vector<double>& elapsed,
                     const std::vector<double>& cpuTimes) {
        const bench::Stats c = bench::summarize(cpuTimes);
        std::printf("%-20s elapsed %s; cpu %s, %.2f ms per MiB\n", what,
                    bench::describe(bench::summarize(elapsed), "s").c_str(), bench::describe(c, "s").c_str(),
                    c.median * 1000 / mib1);
    };
    std::printf("file: %lld MiB, %s, default block sizes, %d repeats\n", static_cast<long long>(mib),
                compressible ? "compressible" : "incompressible", repeats);
    print("cp+md5sum, one leg", baseElapsed, baseCpu);
    print("engine upload", upElapsed, upCpu);
    print("engine download", downElapsed, downCpu);
    std::printf("baseline/engine, elapsed: upload %s, download %s\n",
                bench::describe(bench::summarize(upRatio), "").c_str(),
                bench::describe(bench::summarize(downRatio), "").c_str());
    bench::Verdict verdict;
    verdict.check(checked, "every download's MD5 equals the source's");
    const std::string base = bench::figure(bench::summarize(baseElapsed).median, "s");
    verdict.line("filetransfer_upload", base, bench::summarize(upRatio).median,
                 bench::Goal::atLeast(kUploadGoal));
    verdict.line("filetransfer_download", base, bench::summarize(downRatio).median,
                 bench::Goal::atLeast(kDownloadGoal));
    return verdict.exitCode();
}
