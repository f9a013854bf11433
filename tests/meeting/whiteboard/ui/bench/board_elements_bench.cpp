// A board page's cost for a server that offers it many elements: the board's answer of
// 2,000, 10,000 and 20,000 elements (pencil strokes, rectangles and texts; 20,000 of them
// are about 10 MB on the wire, nearly all that one Ice message may carry) handled by a
// fresh board shown offscreen in a meeting of stand-in modules, as a member who opens or
// joins the board meets it: the GUI thread's CPU time and wall time, that time per
// element offered, and the peak memory a process of its own grew by. No outside tool does
// this work: the lines carry our own figures against the bound docs/whiteboard.md states
// (a page takes at most KPaintBoardScene::kPeerElementLimit elements from the server).
#include "../BoardMeeting.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include "platform/Allocator.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QPainterPath>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace C = Conference;

namespace {

// Bob's element number i: a stroke of 20 points, a rectangle or a text, in turn.
C::ElementData element(int i)
{
    WbElementPaintInfo info;
    const int x = i * 37 % 1200, y = i * 53 % 660;
    switch (i % 3) {
    case 0: {
        info.kind = WB_EK_PENCIL;
        info.pen = QPen(Qt::blue, 3);
        QPainterPath path(QPointF(0, 0));
        for (int p = 1; p < 20; ++p)
            path.lineTo(p * 4, (p * 7) % 30);
        info.path = path;
        break;
    }
    case 1:
        info.kind = WB_EK_HOLLOW_RECT;
        info.rect = QRectF(0, 0, 60, 40);
        info.pen = QPen(Qt::red, 2);
        break;
    default:
        info.kind = WB_EK_TEXT;
        info.font = QFont("Arial", 14);
        info.text = QString("note %1").arg(i);
        info.textColor = Qt::black;
        break;
    }
    C::ElementData e{};
    e.id.termId = short(2 + i / 30000);
    e.id.serial = short(i % 30000 + 1);
    e.x = x;
    e.y = y;
    e.zValue = i;
    e.textWidth = -1;
    writeElementPaintInfo(info, e.paintInfo);
    return e;
}

C::PageToDatas answer(int elements, size_t* wireBytes)
{
    C::PageData data{};
    data.iPage = 0;
    data.bakImgType = C::WB_BAKIMG_NONE;
    *wireBytes = 0;
    for (int i = 0; i < elements; ++i) {
        data.esData.push_back(element(i));
        *wireBytes += data.esData.back().paintInfo.size() + 20;
    }
    return C::PageToDatas{{0, data}};
}

struct Run {
    double ms = 0, cpuMs = 0;
    int shown = 0;
};

short g_index = 0;

Run handle(const C::PageToDatas& offered)
{
    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    Run run;
    {
        KBoardController boards;
        boards.setBoardFolder(dir.path());
        C::WhiteBoardDescribe d{};
        d.tid = {2, ++g_index};
        d.type = C::WBBOARD_TYPE(0);
        d.name = "plan";
        d.width = 1280;
        d.height = 720;
        d.pageCount = 1;
        d.scale = C::WBS_STEP1;
        d.allAllow = true;
        meeting.board.s_create(d, 2);
        KBoard* board = boards.board(d.tid);
        if (!board)
            return run;
        board->resize(900, 600);
        board->show();
        QApplication::processEvents();
        const double start = bench::wallSeconds();
        const double cpu = bench::threadCpuSeconds();
        meeting.board.s_queryElementByIDs(d.tid, offered);
        QApplication::processEvents();
        run.ms = (bench::wallSeconds() - start) * 1000;
        run.cpuMs = (bench::threadCpuSeconds() - cpu) * 1000;
        run.shown = board->pageScene(0)->elementCount();
        boards.closeBoard(d.tid, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ActionMgr::instance().initActions();
    boardMeeting().reset(C::DEMO_AT | C::HOST_AT, {boardsvc::kRightCreateBoards}, C::SYNC_MODE_SYNC);
    size_t bytes = 0;
    // Warm the fonts, styles and item kinds a first board loads.
    handle(answer(30, &bytes));
    // "--memory <elements>": one board in this process, which prints how far its peak grew
    // while it took the answer (the answer itself made before).
    if (argc == 3 && std::string(argv[1]) == "--memory") {
        const C::PageToDatas offered = answer(std::stoi(argv[2]), &bytes);
        const long before = bench::peakKiB();
        handle(offered);
        bench::printPeakGrowth(before);
        return 0;
    }
    bench::Verdict verdict;
    for (const int elements : {2000, 10000, 20000}) {
        const C::PageToDatas offered = answer(elements, &bytes);
        std::vector<double> wall, cpu, grown;
        int shown = 0;
        for (int i = 0; i < bench::kRepeats; ++i) {
            const Run run = handle(offered);
            wall.push_back(run.ms);
            cpu.push_back(run.cpuMs);
            shown = run.shown;
            const long kib = bench::childPeakGrowthKiB({argv[0], "--memory", std::to_string(elements)});
            if (kib >= 0)
                grown.push_back(double(kib) / 1024);
            verdict.check(kib >= 0, "the memory run of " + std::to_string(elements) + " elements");
        }
        verdict.check(shown == std::min(elements, KPaintBoardScene::kPeerElementLimit),
                      std::to_string(elements) + " elements offered, " + std::to_string(shown) +
                          " on the page");
        const bench::Stats w = bench::summarize(wall), c = bench::summarize(cpu), g = bench::summarize(grown);
        std::printf("%d elements (%.1f MB on the wire): answer taken in %s (CPU %s, %.2f us per element "
                    "offered), peak grown by %s\n",
                    elements, double(bytes) / 1e6, bench::describe(w, "ms").c_str(),
                    bench::describe(c, "ms").c_str(), c.median * 1000 / elements,
                    bench::describe(g, "MiB").c_str());
        const std::string tag = "board_elements." + std::to_string(elements);
        verdict.figureLine(tag + "_answer", "-", c.median, "cpu-ms", bench::Goal::atMost(1000));
        // A page of its bound is built within a second.
        verdict.figureLine(tag + "_per_element", "-", c.median * 1000 / elements, "cpu-us",
                           bench::Goal::atMost(1000000.0 / KPaintBoardScene::kPeerElementLimit));
        verdict.figureLine(tag + "_memory", "-", g.max, "MiB", bench::Goal::atMost(100));
    }
    return verdict.exitCode();
}
