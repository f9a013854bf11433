// The board benchmarks' common run: a fresh board shown offscreen in the meeting of stand-in
// modules takes the server's answer of elements, timed on the GUI thread, and the runs are
// repeated each with a memory run in a process of its own.
#pragma once

#include "../BoardMeeting.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"

#include "support/BenchSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace boardbench {

struct Timing {
    double ms = 0, cpuMs = 0;
};

// Opens a new board of pageCount pages, hands it offered as the answer of
// s_queryElementByIDs and times that on the GUI thread until its events are handled; read is
// called with the board before it closes. No time and no read when the board did not open.
template <class Read> Timing offerAnswer(const Conference::PageToDatas& offered, int pageCount, Read&& read)
{
    static short index = 0;
    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    Timing run;
    {
        KBoardController boards;
        boards.setBoardFolder(dir.path());
        const Conference::WhiteBoardDescribe d = boardDescribe(2, ++index, "plan", 0, pageCount);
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
        read(*board);
        boards.closeBoard(d.tid, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return run;
}

struct Samples {
    std::vector<double> wallMs, cpuMs, grownMiB;
};

// bench::kRepeats runs of run (which returns its Timing), each followed by the memory run
// "<self> --memory <memoryArg>" in a process of its own; a memory run that printed nothing
// fails the check "the memory run of <what>".
template <class Run>
Samples repeatRuns(bench::Verdict& verdict, const char* self, const std::string& memoryArg,
                   const std::string& what, Run&& run)
{
    Samples samples;
    for (int i = 0; i < bench::kRepeats; ++i) {
        const Timing timing = run();
        samples.wallMs.push_back(timing.ms);
        samples.cpuMs.push_back(timing.cpuMs);
        const long kib = bench::childPeakGrowthKiB({self, "--memory", memoryArg});
        if (kib >= 0)
            samples.grownMiB.push_back(double(kib) / 1024);
        verdict.check(kib >= 0, "the memory run of " + what);
    }
    return samples;
}

} // namespace boardbench
