// The net-disk page's cost for long listings from a file server: a listing of 2,000 and
// one of 20,000 names (0.7 MB on the wire), each handled by a fresh page shown offscreen,
// then the same listing once more (every shown row updated): the GUI thread's CPU time
// and wall time for each, and the peak memory a process of its own grew by for both. No
// outside tool does this work: the lines carry our own figures against the bounds
// docs/net-disk.md states.
#include "meeting/files/ui/FileShareViewLib.h"

#include "support/BenchSupport.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

FileServer::UserFileSeq listing(int names)
{
    FileServer::UserFileSeq groups;
    // Ten owners, as a busy meeting has.
    for (int owner = 0; owner < 10; ++owner) {
        FileServer::UserFiles group{};
        group.ownerId = static_cast<short>(owner + 2);
        groups.push_back(group);
    }
    for (int i = 0; i < names; ++i) {
        FileServer::FileInfo file{};
        char name[64];
        std::snprintf(name, sizeof name, "shared report %05d (final).docx", i);
        file.fileName = name;
        file.md5 = "0123456789abcdef0123456789abcdef";
        file.modifyTime = "2026-12-15 10:00:00";
        file.size = file.srcSize = 1000 + i;
        file.fstatus = FileServer::FILE_FINISHED;
        groups[static_cast<size_t>(i % 10)].files.push_back(file);
    }
    return groups;
}

struct Run {
    double firstMs = 0, againMs = 0;
    double firstCpuMs = 0, againCpuMs = 0;
    int rows = 0;
};

Run handle(int names)
{
    const FileServer::UserFileSeq files = listing(names);
    Run run;
    {
        FileShareViewLib page(nullptr, nullptr, FileShareServices{});
        page.resize(808, 412);
        page.show();
        QApplication::processEvents();
        double start = bench::wallSeconds();
        double cpu = bench::threadCpuSeconds();
        page.res_listFileUpdate(files);
        QApplication::processEvents();
        run.firstMs = (bench::wallSeconds() - start) * 1000;
        run.firstCpuMs = (bench::threadCpuSeconds() - cpu) * 1000;
        start = bench::wallSeconds();
        cpu = bench::threadCpuSeconds();
        page.res_listFileUpdate(files);
        QApplication::processEvents();
        run.againMs = (bench::wallSeconds() - start) * 1000;
        run.againCpuMs = (bench::threadCpuSeconds() - cpu) * 1000;
        run.rows = page.serverTable()->rowCount();
    }
    QApplication::processEvents();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    bench::startWidgetProcess();
    QApplication app(argc, argv);
    // Warm the fonts, styles and icon themes a first page loads.
    handle(10);
    // "--memory <names>": one page in this process, which prints how far its peak grew.
    if (argc == 3 && std::string(argv[1]) == "--memory") {
        const long before = bench::peakKiB();
        handle(std::stoi(argv[2]));
        bench::printPeakGrowth(before);
        return 0;
    }
    bench::Verdict verdict;
    for (const int names : {2000, 20000}) {
        std::vector<double> first, again, firstCpu, againCpu, grown;
        int rows = 0;
        for (int i = 0; i < bench::kRepeats; ++i) {
            const Run run = handle(names);
            first.push_back(run.firstMs);
            again.push_back(run.againMs);
            firstCpu.push_back(run.firstCpuMs);
            againCpu.push_back(run.againCpuMs);
            rows = run.rows;
            const long kib = bench::childPeakGrowthKiB({argv[0], "--memory", std::to_string(names)});
            if (kib >= 0)
                grown.push_back(double(kib) / 1024);
            verdict.check(kib >= 0, "the memory run of " + std::to_string(names) + " names");
        }
        verdict.check(rows == std::min(names, FileShareViewLib::kMaxServerRows),
                      std::to_string(names) + " names show " + std::to_string(rows) + " rows");
        const bench::Stats f = bench::summarize(first), a = bench::summarize(again),
                           fc = bench::summarize(firstCpu), ac = bench::summarize(againCpu),
                           g = bench::summarize(grown);
        std::printf("%d names: first listing %s (CPU %s), again %s (CPU %s), peak grown by %s\n", names,
                    bench::describe(f, "ms").c_str(), bench::describe(fc, "ms").c_str(),
                    bench::describe(a, "ms").c_str(), bench::describe(ac, "ms").c_str(),
                    bench::describe(g, "MiB").c_str());
        const std::string tag = "netdisk_list." + std::to_string(names);
        verdict.figureLine(tag + "_first", "-", fc.median, "cpu-ms", bench::Goal::atMost(500));
        verdict.figureLine(tag + "_again", "-", ac.median, "cpu-ms", bench::Goal::atMost(100));
        verdict.figureLine(tag + "_memory", "-", g.max, "MiB", bench::Goal::atMost(64));
    }
    return verdict.exitCode();
}
