// zt_board_sandbox [--echo] [--picture FILE] [--background DOCUMENT] [--folder DIR]
// [--shot PNG]: one board page with both tool bars. --echo adds a second page that
// rebuilds every element from its element record; --picture is what the picture tool
// inserts; --background converts a document through the conversion library and shows its
// first page behind the elements; --shot writes a picture of the window on SIGUSR1.
#include "SandboxBoard.h"

#include "docconv/service/PagemillCtrl.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onUsr1(int)
{
    const char c = 1;
    (void)!write(g_signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool echo = false;
    QString picture, background, folder, shot;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == "--echo")
            echo = true;
        else if (a == "--picture" && hasValue)
            picture = QFileInfo(args.at(++i)).absoluteFilePath();
        else if (a == "--background" && hasValue)
            background = QFileInfo(args.at(++i)).absoluteFilePath();
        else if (a == "--folder" && hasValue)
            folder = args.at(++i);
        else if (a == "--shot" && hasValue)
            shot = args.at(++i);
        else {
            std::fprintf(stderr, "usage: zt_board_sandbox [--echo] [--picture FILE] [--background DOCUMENT] "
                                 "[--folder DIR] [--shot PNG]\n");
            return 2;
        }
    }
    // Made only when none is given: a sandbox ended by a signal leaves its folder behind.
    std::optional<QTemporaryDir> ownFolder;
    if (folder.isEmpty())
        folder = ownFolder.emplace().path();
    QDir().mkpath(folder);

    SandboxBoard board(folder, QSize(640, 480), echo, picture);
    board.resize(echo ? 1560 : 800, 880);
    board.show();
    // Once the window is on the screen: where a script finds what it clicks.
    auto* placer = new QTimer(&board);
    QObject::connect(placer, &QTimer::timeout, &board, [&board, placer] {
        if (!board.windowHandle() || !board.windowHandle()->isExposed())
            return;
        placer->stop();
        board.printPlaces();
        std::printf("sandbox: shown\n");
        std::fflush(stdout);
    });
    placer->start(50);

    if (!shot.isEmpty() && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&board, shot] {
            char c;
            (void)!read(g_signalPipe[0], &c, 1);
            const bool saved = board.grab().save(shot);
            std::printf("sandbox: shot %s\n", saved ? "written" : "failed");
            std::fflush(stdout);
        });
        std::signal(SIGUSR1, onUsr1);
    }

    if (!background.isEmpty()) {
        PagemillCtrl* ctrl = GetPagemillCtrl();
        QObject::connect(ctrl, &PagemillCtrl::s_covDoc2Finished, &board,
                         [&board](const PagemillItem&, const PagemillRslt& rslt) {
                             if (rslt.err != PagemillRslt::ERR_OK || rslt.pageFiles.isEmpty()) {
                                 std::printf("sandbox: background failed, code %d\n", int(rslt.err));
                             } else {
                                 QSize size(rslt.pageWidth, rslt.pageHeight);
                                 size.scale(560, 100000, Qt::KeepAspectRatio);
                                 board.setPageFiles(rslt.pageFiles, size);
                                 board.layout()->activate();
                                 QCoreApplication::processEvents();
                                 board.printPlaces();
                                 std::printf("sandbox: background shown\n");
                             }
                             std::fflush(stdout);
                         });
        PagemillItem item;
        item.filePath = background;
        ctrl->addItem(item);
    }
    return app.exec();
}
