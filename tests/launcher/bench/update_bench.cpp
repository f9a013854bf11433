// Figures of the update engine, each against the tool a user would pick, doing the same
// work in the same run, with every output checked:
// - download: the transfer engine against curl, both fetching the same files from the same
//   unthrottled update-server stub over one endpoint into files of their own (the engine's
//   written as the updater writes a finished download); each file's MD5 is checked, wall
//   and CPU time printed for both;
// - ZF7Z decoding of a file into a file, as the updater unpacks a download, against
//   "xz -d" of the same LZMA stream in its .lzma file (CPU from wait4); both outputs
//   must equal the packed data;
// - MD5 of a file: FileMd5Text as the updater runs it, inside its running program (this
//   thread's CPU: the reads and the digest), against md5sum run on the same file (CPU from
//   wait4); both digests must agree.
// Built with the tests, never run by ctest; exit status 1 when a goal is missed or a
// check fails.
#include "UpdateStub.h"
#include "launcher/Zf7z.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/http/Md5.h"
#include "launcher/http/MutilThreadMgr.h"
#include "launcher/update/UpdateItems.h"
#include "platform/Allocator.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 8;
constexpr size_t kFileBytes = 4 * 1024 * 1024;
constexpr size_t kDecodeBytes = 32 * 1024 * 1024;
constexpr size_t kMd5Bytes = 256 * 1024 * 1024;

std::string textLikeData(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* words[] = {"update ", "meeting ", "server ", "zentor ", "module ", "version ",
                           "file ",   "\n",       "0123 ",   "config ", "audio ",  "video "};
    std::string data;
    data.reserve(size + 16);
    while (data.size() < size) {
        data += words[rng() % 12];
        if (rng() % 7 == 0)
            data += static_cast<char>('a' + rng() % 26);
    }
    data.resize(size);
    return data;
}

std::string md5Of(const std::string& bytes)
{
    CMD5 md5;
    md5.add(bytes.data(), bytes.size());
    md5.finish();
    return md5.hexText();
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string fileName(int index)
{
    return "file" + std::to_string(index) + ".bin";
}

// The engine fetches every file over one endpoint, one file after another as an update
// run does, and writes each to its own file as the updater's writer does once a download
// ends (the download's bytes are then let go); wall seconds, with the process's CPU
// seconds in *cpu.
double engineDownload(const UpdateStub& stub, const std::string& folder, const std::vector<std::string>& md5s,
                      bench::Verdict& verdict, double* cpu)
{
    CMutilThreadMgr mgr;
    mgr.SetLimits(5, true);
    mgr.SetSverInfo(stub.endpoints(1));
    const double wallStart = bench::wallSeconds();
    const double cpuStart = bench::processCpuSeconds();
    bool ok = true;
    for (int i = 0; i < kFiles; ++i) {
        SFileTransItem item(fileName(i), false);
        item.remoteName = fileName(i);
        item.transferSize = static_cast<int>(kFileBytes);
        CTransferFile file(i, &item, "", "/");
        ok = mgr.Start(&file, nullptr) && mgr.WaitThread(600000) && mgr.GetExitCode() == 0 && ok;
        ok = writePlainFile(folder + fileName(i), file.content) && ok;
    }
    *cpu = bench::processCpuSeconds() - cpuStart;
    const double wall = bench::wallSeconds() - wallStart;
    // Checked after the clocks stop, as curl's files are.
    for (int i = 0; ok && i < kFiles; ++i)
        ok = md5Of(readAll(folder + fileName(i))) == md5s[static_cast<size_t>(i)];
    return verdict.check(ok, "engine download: every file complete with its MD5") ? wall : -1;
}

// curl fetches the same files from the same endpoint in one run (one kept-alive
// connection); wall seconds, with its CPU seconds in *cpu.
double curlDownload(const UpdateStub& stub, const std::string& folder, const std::vector<std::string>& md5s,
                    bench::Verdict& verdict, double* cpu)
{
    std::vector<std::string> argv{"curl", "-s", "-f"};
    for (int i = 0; i < kFiles; ++i) {
        argv.push_back("http://127.0.0.1:" + std::to_string(stub.ports().at(0)) + "/" + fileName(i));
        argv.push_back("-o");
        argv.push_back(folder + fileName(i));
    }
    const bench::ChildRun run = bench::runChild(argv);
    bool ok = run.ok();
    for (int i = 0; ok && i < kFiles; ++i)
        ok = md5Of(readAll(folder + fileName(i))) == md5s[static_cast<size_t>(i)];
    *cpu = run.cpuSeconds;
    return verdict.check(ok, "curl download: every file complete with its MD5") ? run.wallSeconds : -1;
}

// The .lzma file ("xz --format=lzma") holding the stream a ZF7Z container holds: the
// same properties and the same LZMA data behind that format's own 13-byte header.
std::string lzmaAloneOf(const std::string& container)
{
    std::string alone(container.data() + 12, 5);
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uint64_t>(static_cast<unsigned char>(container[8 + static_cast<size_t>(i)]))
                << (8 * i);
    for (int i = 0; i < 8; ++i)
        alone += static_cast<char>((size >> (8 * i)) & 0xFF);
    alone.append(container, kZf7zHeaderBytes, std::string::npos);
    return alone;
}

void printPair(const char* what, const bench::Stats& ours, const bench::Stats& theirs, const char* unit,
               double scale)
{
    std::printf("%s\n  ours:   %s\n  theirs: %s\n", what, bench::describe(ours, unit, scale).c_str(),
                bench::describe(theirs, unit, scale).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    bench::Verdict verdict;

    // 1. Download: the engine against curl, same files, same unthrottled stub.
    {
        ::mkdir((base + "srv").c_str(), 0755);
        ::mkdir((base + "curl").c_str(), 0755);
        ::mkdir((base + "engine").c_str(), 0755);
        std::vector<std::string> md5s;
        for (int i = 0; i < kFiles; ++i) {
            const std::string data = textLikeData(kFileBytes, 100 + static_cast<unsigned>(i));
            std::ofstream(base + "srv/" + fileName(i), std::ios::binary) << data;
            md5s.push_back(md5Of(data));
        }
        UpdateStub stub(base + "srv", 1);
        verdict.check(stub.isRunning(), "update-server stub started");
        std::vector<double> oursCpu, curlCpu;
        const bench::Paired wall = bench::repeatPaired(
            bench::kRepeats,
            [&] {
                double cpu = 0;
                const double seconds = engineDownload(stub, base + "engine/", md5s, verdict, &cpu);
                oursCpu.push_back(cpu);
                return seconds;
            },
            [&] {
                double cpu = 0;
                const double seconds = curlDownload(stub, base + "curl/", md5s, verdict, &cpu);
                curlCpu.push_back(cpu);
                return seconds;
            });
        verdict.check(!wall.failed, "every download run succeeded");
        const double megabytes = kFiles * kFileBytes / 1048576.0;
        const bench::Stats oursWall = bench::summarize(wall.ours);
        const bench::Stats curlWall = bench::summarize(wall.theirs);
        const bench::Stats oursCpuStats = bench::summarize(oursCpu);
        const bench::Stats curlCpuStats = bench::summarize(curlCpu);
        std::printf("download of %d files of %zu bytes from one unthrottled endpoint (engine vs curl):\n",
                    kFiles, kFileBytes);
        printPair("  wall time", oursWall, curlWall, "s", 1.0);
        printPair("  CPU per MB", oursCpuStats, curlCpuStats, "ms/MB", 1000.0 / megabytes);
        const double wallRatio = curlWall.median > 0 ? oursWall.median / curlWall.median : 0;
        const double cpuRatio = curlCpuStats.median > 0 ? oursCpuStats.median / curlCpuStats.median : 0;
        std::printf("  wall ratio engine/curl %.2f, CPU ratio engine/curl %.2f\n", wallRatio, cpuRatio);
        verdict.line("update_bench.download-wall", bench::figure(curlWall.median, "s"), wallRatio,
                     bench::Goal::atMost(2.0));
        verdict.line("update_bench.download-cpu",
                     bench::figure(curlCpuStats.median * 1000 / megabytes, "cpu-ms/MB"), cpuRatio,
                     bench::Goal::atMost(3.0));
    }

    // 2. ZF7Z decoding of a file into a file against "xz -d" of the same stream.
    {
        const std::string data = textLikeData(kDecodeBytes, 42);
        std::string container;
        verdict.check(zf7zPack(data, container) > 0, "ZF7Z packing");
        const std::string packed = base + "decode.zf7z", lzmaFile = base + "decode.lzma";
        const std::string oursOut = base + "decode.ours", theirsOut = base + "decode.xz-out";
        std::ofstream(packed, std::ios::binary) << container;
        std::ofstream(lzmaFile, std::ios::binary) << lzmaAloneOf(container);
        const bool haveXz = verdict.check(bench::haveProgram("xz"), "xz is installed");
        const bench::Paired cpu = bench::repeatPaired(
            bench::kRepeats,
            [&] {
                ::unlink(oursOut.c_str());
                const double start = bench::threadCpuSeconds();
                const int64_t n = zf7zUnpackFile(packed, oursOut);
                const double seconds = bench::threadCpuSeconds() - start;
                return verdict.check(n == static_cast<int64_t>(data.size()) && readAll(oursOut) == data,
                                     "ZF7Z decode output")
                           ? seconds
                           : -1;
            },
            [&] {
                if (!haveXz)
                    return -1.0;
                ::unlink(theirsOut.c_str());
                bench::ChildOptions options;
                options.stdoutPath = theirsOut;
                const bench::ChildRun run =
                    bench::runChild({"xz", "-d", "--format=lzma", "-c", lzmaFile}, options);
                return verdict.check(run.ok() && readAll(theirsOut) == data, "xz -d output") ? run.cpuSeconds
                                                                                             : -1;
            });
        verdict.check(!cpu.failed, "every decode run succeeded");
        const bench::Stats oursStats = bench::summarize(cpu.ours);
        const bench::Stats theirsStats = bench::summarize(cpu.theirs);
        const double megabytes = data.size() / 1048576.0;
        std::printf("decode of a %zu-byte stream (%zu packed), file to file, CPU per MB (ZF7Z vs xz -d):\n",
                    data.size(), container.size());
        printPair("  CPU per MB", oursStats, theirsStats, "ms/MB", 1000.0 / megabytes);
        const double ratio = theirsStats.median > 0 ? oursStats.median / theirsStats.median : 0;
        verdict.line("update_bench.zf7z-decode",
                     bench::figure(theirsStats.median * 1000 / megabytes, "cpu-ms/MB(xz)"), ratio,
                     bench::Goal::atMost(1.25));
    }

    // 3. MD5 of one file: FileMd5Text where the updater runs it, in its running program
    //    (starting this program would cost more than the digest of many files), against
    //    md5sum's whole run.
    {
        const std::string path = base + "md5.bin";
        {
            std::ofstream file(path, std::ios::binary);
            const std::string chunk = textLikeData(1024 * 1024, 7);
            for (size_t i = 0; i < kMd5Bytes / chunk.size(); ++i)
                file << chunk;
        }
        bench::runChild({"md5sum", path}); // the page cache holds the file for both
        std::string ours;
        std::string theirs;
        const bench::Paired cpu = bench::repeatPaired(
            bench::kRepeats,
            [&] {
                const double start = bench::threadCpuSeconds();
                const bool ok = FileMd5Text(path, ours);
                const double seconds = bench::threadCpuSeconds() - start;
                return ok ? seconds : -1;
            },
            [&] {
                bench::ChildOptions options;
                options.stdoutPath = base + "md5sum.md5";
                const bench::ChildRun run = bench::runChild({"md5sum", path}, options);
                theirs = readAll(base + "md5sum.md5").substr(0, 32);
                return run.ok() ? run.cpuSeconds : -1;
            });
        verdict.check(!cpu.failed, "every MD5 run succeeded");
        verdict.check(ours.size() == 32 && lower(ours) == theirs,
                      "FileMd5Text and md5sum give the same digest");
        const bench::Stats oursStats = bench::summarize(cpu.ours);
        const bench::Stats theirsStats = bench::summarize(cpu.theirs);
        const double megabytes = kMd5Bytes / 1048576.0;
        std::printf("MD5 of a %zu MiB file, CPU per MB (FileMd5Text in process vs md5sum):\n",
                    kMd5Bytes / 1048576);
        printPair("  CPU per MB", oursStats, theirsStats, "ms/MB", 1000.0 / megabytes);
        const double ratio = theirsStats.median > 0 ? oursStats.median / theirsStats.median : 0;
        verdict.line("update_bench.md5", bench::figure(theirsStats.median * 1000 / megabytes, "cpu-ms/MB"),
                     ratio, bench::Goal::atMost(1.5));
    }
    return verdict.exitCode();
}
