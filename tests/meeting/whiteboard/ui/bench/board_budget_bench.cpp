// A board's cost for a server that offers it more than a board takes across its pages:
// the answer of a board of 40 pages with 2,000 rectangles each (80,000 elements), and 100
// texts of 100,000 characters each (20 MB of paint records), each handled by a fresh board
// shown offscreen in a meeting of stand-in modules, as a member who opens or joins the board
// meets it: the GUI thread's CPU time and wall time, and the peak memory a process of its
// own grew by. No outside tool does this work: the lines carry our own figures against the
// board's budget docs/whiteboard.md states (KBoard::kBoardElementLimit elements and
// KBoard::kBoardPaintBytes paint bytes).
#include "BoardAnswerBench.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include "support/BenchSupport.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace C = Conference;

namespace {

constexpr int kPages = 40;

C::ElementData rectangle(int page, int i)
{
    WbElementPaintInfo info;
    info.kind = WB_EK_HOLLOW_RECT;
    info.rect = QRectF(0, 0, 60, 40);
    info.pen = QPen(Qt::red, 2);
    C::ElementData e{};
    e.id.termId = short(2 + page);
    e.id.serial = short(i + 1);
    e.x = i * 37 % 1200;
    e.y = i * 53 % 660;
    e.zValue = i;
    e.textWidth = -1;
    writeElementPaintInfo(info, e.paintInfo);
    return e;
}

C::ElementData text(int i, const QString& words)
{
    WbElementPaintInfo info;
    info.kind = WB_EK_TEXT;
    info.font = QFont("Arial", 12);
    info.text = words;
    info.textColor = Qt::black;
    C::ElementData e{};
    e.id.termId = 2;
    e.id.serial = short(i + 1);
    e.x = i * 37 % 1200;
    e.y = i * 53 % 660;
    e.zValue = i;
    e.textWidth = 400;
    writeElementPaintInfo(info, e.paintInfo);
    return e;
}

C::PageData pageOf(int page)
{
    C::PageData data{};
    data.iPage = page;
    data.bakImgType = C::WB_BAKIMG_NONE;
    return data;
}

// "pages": 40 pages of 2,000 rectangles; "texts": 100 texts of 100,000 characters on the
// first page.
C::PageToDatas answer(const std::string& kind, size_t* wireBytes)
{
    C::PageToDatas out;
    *wireBytes = 0;
    if (kind == "pages") {
        for (int page = 0; page < kPages; ++page) {
            C::PageData data = pageOf(page);
            for (int i = 0; i < KPaintBoardScene::kPeerElementLimit; ++i) {
                data.esData.push_back(rectangle(page, i));
                *wireBytes += data.esData.back().paintInfo.size() + 20;
            }
            out[page] = data;
        }
        return out;
    }
    QString words;
    while (words.size() < 100000)
        words += QStringLiteral("budget ");
    words.truncate(100000);
    C::PageData data = pageOf(0);
    for (int i = 0; i < 100; ++i) {
        data.esData.push_back(text(i, words));
        *wireBytes += data.esData.back().paintInfo.size() + 20;
    }
    out[0] = data;
    return out;
}

struct Run {
    boardbench::Timing time;
    KBoard::PeerUsage taken;
};

Run handle(const C::PageToDatas& offered)
{
    Run run;
    run.time =
        boardbench::offerAnswer(offered, kPages, [&](KBoard& board) { run.taken = board.peerUsage(); });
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
    {
        C::PageToDatas warm;
        C::PageData data = pageOf(0);
        for (int i = 0; i < 30; ++i)
            data.esData.push_back(i % 2 ? rectangle(0, i) : text(i, QStringLiteral("warm")));
        warm[0] = data;
        handle(warm);
    }
    // "--memory <kind>": one board in this process, which prints how far its peak grew
    // while it took the answer (the answer itself made before).
    if (argc == 3 && std::string(argv[1]) == "--memory") {
        const C::PageToDatas offered = answer(argv[2], &bytes);
        const long before = bench::peakKiB();
        handle(offered);
        bench::printPeakGrowth(before);
        return 0;
    }
    bench::Verdict verdict;
    for (const std::string kind : {"pages", "texts"}) {
        const C::PageToDatas offered = answer(kind, &bytes);
        KBoard::PeerUsage taken;
        const boardbench::Samples samples = boardbench::repeatRuns(verdict, argv[0], kind, kind, [&] {
            const Run run = handle(offered);
            taken = run.taken;
            return run.time;
        });
        verdict.check(taken.elements > 0 && taken.elements <= KBoard::kBoardElementLimit &&
                          taken.bytes <= KBoard::kBoardPaintBytes,
                      kind + ": " + std::to_string(taken.elements) + " elements of " +
                          std::to_string(taken.bytes) + " bytes taken");
        const bench::Stats w = bench::summarize(samples.wallMs), c = bench::summarize(samples.cpuMs),
                           g = bench::summarize(samples.grownMiB);
        std::printf(
            "%s (%.1f MB on the wire): %d elements of %.1f MB taken in %s (CPU %s), peak grown by %s\n",
            kind.c_str(), double(bytes) / 1e6, taken.elements, double(taken.bytes) / 1e6,
            bench::describe(w, "ms").c_str(), bench::describe(c, "ms").c_str(),
            bench::describe(g, "MiB").c_str());
        const std::string tag = "board_budget." + kind;
        verdict.figureLine(tag + "_answer", "-", c.median, "cpu-ms", bench::Goal::atMost(1000));
        verdict.figureLine(tag + "_memory", "-", g.max, "MiB", bench::Goal::atMost(200));
    }
    return verdict.exitCode();
}
