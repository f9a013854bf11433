// A board page's cost for a server that offers it many elements: the board's answer of
// 2,000, 10,000 and 20,000 elements (pencil strokes, rectangles and texts; 20,000 of them
// are about 10 MB on the wire, nearly all that one Ice message may carry) handled by a
// fresh board shown offscreen in a meeting of stand-in modules, as a member who opens or
// joins the board meets it: the GUI thread's CPU time and wall time, that time per
// element offered, and the peak memory a process of its own grew by. No outside tool does
// this work: the lines carry our own figures against the bound docs/whiteboard.md states
// (a page takes at most KPaintBoardScene::kPeerElementLimit elements from the server).
#include "BoardAnswerBench.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include "support/BenchSupport.h"

#include <QApplication>
#include <QPainterPath>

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
    boardbench::Timing time;
    int shown = 0;
};

Run handle(const C::PageToDatas& offered)
{
    Run run;
    run.time = boardbench::offerAnswer(
        offered, 1, [&](KBoard& board) { run.shown = board.pageScene(0)->elementCount(); });
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    bench::startWidgetProcess();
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
        int shown = 0;
        const boardbench::Samples samples = boardbench::repeatRuns(
            verdict, argv[0], std::to_string(elements), std::to_string(elements) + " elements", [&] {
                const Run run = handle(offered);
                shown = run.shown;
                return run.time;
            });
        verdict.check(shown == std::min(elements, KPaintBoardScene::kPeerElementLimit),
                      std::to_string(elements) + " elements offered, " + std::to_string(shown) +
                          " on the page");
        const bench::Stats w = bench::summarize(samples.wallMs), c = bench::summarize(samples.cpuMs),
                           g = bench::summarize(samples.grownMiB);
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
