// The transfer engine's cost next to copying and hashing the same file: starts the local
// test servers (three file servers sharing one store) and two headless members in this
// process, uploads a file then downloads it and compares the bytes. Baseline, measured
// in the same run: "cp" followed by "md5sum" of that file, once per leg.
//
//   filetransfer_bench [--size MiB] [--compressible] [--skip-defaults]
//
// Prints baseline time over engine time for blocks of 1 MiB ("lowerLimit" =
// "upperLimit" = 1048576 in TestCfg.ini; goal 0.7) and for the default block sizes, and
// the worker's MD5 throughput beside md5sum's (goal 300 MB/s on one core). Exit status 1
// when the bytes differ or a goal is missed.
#include "tests/meeting/files/FileEngineHarness.h"

#include "meeting/files/ComThread.h"
#include "tests/peers/PeerProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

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

double seconds(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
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

// "cp" then "md5sum" of the file: the baseline of one leg.
double baselineLeg(const QString& src, const QString& dst)
{
    QElapsedTimer t;
    t.start();
    QProcess::execute("cp", {src, dst});
    QProcess md5;
    md5.start("md5sum", {dst});
    md5.waitForFinished(-1);
    const double s = seconds(t);
    QFile::remove(dst);
    return s;
}

struct EngineRun {
    bool ok = false;
    double seconds = 0;
    double uploadSeconds = 0;
};

EngineRun runEngine(const peers::PeerProcesses& peers, const Ice::CommunicatorPtr& ice, const QString& dir,
                    const QString& source, const QString& name, int blockBytes)
{
    {
        QFile cfg(dir + "TestCfg.ini");
        cfg.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (blockBytes > 0)
            cfg.write(QByteArray("[CFG]\nupperLimit=") + QByteArray::number(blockBytes) +
                      "\nlowerLimit=" + QByteArray::number(blockBytes) + "\n");
    }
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
    TransferRecorder sent;
    up.engine().sendFile(&sent, TransFileID(7, name, 0, 0), source, 0);
    if (!runUntilSettled(sent))
        return run;
    run.uploadSeconds = seconds(t);
    TransferRecorder got;
    down.engine().getFile(&got, TransFileID(7, name, 0, 1), dst, 0);
    if (!runUntilSettled(got))
        return run;
    run.seconds = seconds(t);
    run.ok = QProcess::execute("cmp", {"-s", source, dst}) == 0;
    QFile::remove(dst);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 mib = 256;
    if (int i = static_cast<int>(args.indexOf("--size")); i > 0 && i + 1 < args.size())
        mib = args[i + 1].toLongLong();
    const bool compressible = args.contains("--compressible");
    const bool skipDefaults = args.contains("--skip-defaults");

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
    Ice::CommunicatorPtr ice = makeClientCommunicator();

    const QString source = dir + "source.bin";
    if (!writeSource(source, mib << 20, compressible)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    const double baseline = baselineLeg(source, dir + "leg1.bin") + baselineLeg(source, dir + "leg2.bin");

    // MD5 throughput: the worker's hash next to md5sum, both reading the same (cached) file.
    QElapsedTimer t;
    t.start();
    ComThread::md5OfFile(source);
    const double workerMd5 = seconds(t);
    t.restart();
    QProcess::execute("md5sum", {source});
    const double toolMd5 = seconds(t);
    const double mb = static_cast<double>(mib << 20) / 1e6;

    const EngineRun big = runEngine(peers, ice, dir, source, "big.bin", 1048576);
    const EngineRun defaults =
        skipDefaults ? EngineRun{true, 0} : runEngine(peers, ice, dir, source, "defaults.bin", 0);

    std::printf("file: %lld MiB, %s\n", static_cast<long long>(mib),
                compressible ? "compressible" : "incompressible");
    std::printf("baseline cp+md5sum, both legs: %.2f s\n", baseline);
    std::printf("engine, 1 MiB blocks: %.2f s (upload %.2f s), baseline/engine %.2f (goal >= 0.70)%s\n",
                big.seconds, big.uploadSeconds, big.seconds > 0 ? baseline / big.seconds : 0.0,
                big.ok ? "" : " BYTES DIFFER");
    if (!skipDefaults)
        std::printf("engine, default blocks: %.2f s, baseline/engine %.2f%s\n", defaults.seconds,
                    defaults.seconds > 0 ? baseline / defaults.seconds : 0.0,
                    defaults.ok ? "" : " BYTES DIFFER");
    std::printf("worker MD5: %.0f MB/s, md5sum: %.0f MB/s (goal >= 300 MB/s)\n", mb / workerMd5,
                mb / toolMd5);
    ice->destroy();
    const bool goals =
        big.ok && defaults.ok && big.seconds > 0 && baseline / big.seconds >= 0.7 && mb / workerMd5 >= 300;
    return goals ? 0 : 1;
}
