// A headless member that uploads or downloads one file through the transfer engine
// against the local test file servers, printing what happens line by line:
//
//   zt_file_transfer <peers dir> <terminal> upload <source> <name>
//   zt_file_transfer <peers dir> <terminal> download <owner> <name> <destination>
//
// Lines: "loggedin <n>", "startpos <bytes>" (where the server let an upload continue),
// "resumed <bytes>" (what a download took up from its state file), "written <bytes>"
// (after each block), "progress <percent>", "finish <md5>", "fail <text>". Exit status
// 0 after a finish. The program directory is ZENTOR_PROGRAM_DIR (or the working folder).
// With ZT_TRANSFER_STOP_AT=<percent> the tool stops itself (SIGSTOP) once it has printed
// a progress of at least that percent, so a test can kill it at a known point however
// fast the rest of the transfer would have gone.
#include "tests/meeting/files/FileEngineHarness.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class Printer : public TransferRecorder {
  public:
    bool event(QEvent* e) override
    {
        const bool handled = TransferRecorder::event(e);
        if (e->type() == kFileProgressEventType) {
            std::printf("progress %d\n", progress.back());
            if (stopAt > 0 && progress.back() >= stopAt) {
                std::fflush(stdout);
                std::raise(SIGSTOP);
            }
        } else if (e->type() == kFileFailEventType) {
            std::printf("fail %s\n", failures.back().toUtf8().constData());
            QCoreApplication::exit(1);
        } else if (e->type() == kFileFinishEventType) {
            std::printf("finish %s\n", finishMd5.empty() ? "-" : finishMd5.c_str());
            QCoreApplication::exit(0);
        }
        std::fflush(stdout);
        return handled;
    }
    int stopAt = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: see the head of FileTransferTool.cpp\n");
        return 2;
    }
    const std::string peersDir = args[1].toStdString();
    Ice::CommunicatorPtr communicator = makeClientCommunicator();
    FileEngineOptions options;
    options.termId = static_cast<short>(args[2].toInt());
    int rc = 1;
    {
        FileEngineHarness harness(communicator, fileServerProxies(peersDir), fileServerKey(peersDir),
                                  options);
        const bool allIn = harness.start();
        std::printf("loggedin %d\n", harness.loggedInCount());
        std::fflush(stdout);
        if (!allIn)
            return 1;
        ShareFile& engine = harness.engine();
        Printer printer;
        if (const char* stopAt = std::getenv("ZT_TRANSFER_STOP_AT"))
            printer.stopAt = std::atoi(stopAt);
        QTimer watch;
        bool toldStart = false;
        if (args[3] == QLatin1String("upload")) {
            const TransFileID id(options.termId, args[5], 0, 0);
            engine.sendFile(&printer, id, args[4], 0);
            // Where the server let the upload go on, once it has said so. A short rest
            // can be pushed between two looks of the watcher: the first block's progress
            // tells it then (the position has moved by at most the ranges in flight).
            auto tellStart = [&engine, &toldStart] {
                const auto& queue = engine.upQueue(0);
                if (!toldStart && !queue.isEmpty() && !queue.first()->pushId.empty()) {
                    toldStart = true;
                    std::printf("startpos %lld\n", static_cast<long long>(queue.first()->pushPos));
                    std::fflush(stdout);
                }
            };
            QObject::connect(&watch, &QTimer::timeout, tellStart);
            printer.onProgress = tellStart;
            watch.start(1);
        } else if (args.size() >= 7) {
            const TransFileID id(static_cast<short>(args[4].toInt()), args[5], 0, 1);
            engine.getFile(&printer, id, args[6], 0);
            const DownTask* task = engine.downQueue(2).isEmpty() ? nullptr : engine.downQueue(2).first();
            std::printf("resumed %lld\n", static_cast<long long>(task ? task->downSize : 0));
            printer.onProgress = [task] {
                std::printf("written %lld\n", static_cast<long long>(task->downSize));
            };
        }
        std::fflush(stdout);
        rc = app.exec();
    }
    communicator->destroy();
    return rc;
}
