// Figures of the update engine, each against a baseline measured in the same run:
// - a download over 4 endpoints against 1, on the update-server stub's per-connection
//   throttle;
// - ZF7Z decoding against "xz -d" of the same data;
// - FileMd5Text against md5sum on the same file.
// Built with the tests, never run by ctest.
#include "UpdateStub.h"
#include "launcher/Zf7z.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/http/MutilThreadMgr.h"
#include "launcher/update/UpdateItems.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string textLikeData(size_t size)
{
    std::mt19937 rng(42);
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

double downloadSeconds(const UpdateStub& stub, size_t endpoints, size_t expectedBytes)
{
    CMutilThreadMgr mgr;
    mgr.SetLimits(5, true);
    mgr.SetSverInfo(stub.endpoints(endpoints));
    SFileTransItem item("big.bin", false);
    item.remoteName = "big.bin";
    CTransferFile file(1, &item, "", "/");
    const auto start = Clock::now();
    if (!mgr.Start(&file, nullptr) || !mgr.WaitThread(600000) || mgr.GetExitCode() != 0 ||
        file.content.size() != expectedBytes) {
        std::printf("download over %zu endpoint(s) failed\n", endpoints);
        return -1;
    }
    return secondsSince(start);
}

int run(const std::string& command)
{
    return std::system(command.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    bool ok = true;

    // 1. Endpoints.
    {
        const size_t size = 4 * 1024 * 1024;
        const int throttle = 1024 * 1024;
        ::mkdir((base + "srv").c_str(), 0755);
        std::ofstream(base + "srv/big.bin", std::ios::binary) << textLikeData(size);
        UpdateStub stub(base + "srv", 4, throttle);
        const double one = downloadSeconds(stub, 1, size);
        const double four = downloadSeconds(stub, 4, size);
        const double ratio = one > 0 && four > 0 ? one / four : 0;
        std::printf(
            "download %zu bytes, throttle %d B/s per connection: 1 endpoint %.2f s, 4 endpoints %.2f s, "
            "speed-up %.2fx (goal >= 3.5x) %s\n",
            size, throttle, one, four, ratio, ratio >= 3.5 ? "OK" : "BELOW GOAL");
        ok = ok && ratio >= 3.5;
    }

    // 2. ZF7Z against xz -d.
    {
        const std::string data = textLikeData(16 * 1024 * 1024);
        std::string container;
        zf7zPack(data, container);
        std::ofstream(base + "data", std::ios::binary) << data;
        run("xz --format=lzma -k -6 -c '" + base + "data' > '" + base + "data.lzma'");
        // Best of five for each, so that a busy moment of the machine does not decide.
        double xz = 1e9;
        double ours = 1e9;
        std::string out;
        for (int i = 0; i < 5; ++i) {
            auto start = Clock::now();
            run("xz -d -c '" + base + "data.lzma' > /dev/null");
            xz = std::min(xz, secondsSince(start));
            start = Clock::now();
            if (zf7zUnpack(container, out, static_cast<int64_t>(data.size()),
                           static_cast<int64_t>(data.size())) != static_cast<int64_t>(data.size()))
                ok = false;
            ours = std::min(ours, secondsSince(start));
        }
        const double ratio = xz / ours;
        std::printf("decode %zu bytes: xz -d %.3f s, ZF7Z %.3f s, relative speed %.2f (goal >= 0.8) %s\n",
                    data.size(), xz, ours, ratio, ratio >= 0.8 ? "OK" : "BELOW GOAL");
        ok = ok && ratio >= 0.8 && out == data;
    }

    // 3. MD5 against md5sum.
    {
        const size_t size = 256 * 1024 * 1024;
        {
            std::ofstream file(base + "md5.bin", std::ios::binary);
            const std::string chunk = textLikeData(1024 * 1024);
            for (size_t i = 0; i < size / chunk.size(); ++i)
                file << chunk;
        }
        std::string text;
        FileMd5Text(base + "md5.bin", text); // warm the page cache
        auto start = Clock::now();
        run("md5sum '" + base + "md5.bin' > '" + base + "md5sum.txt'");
        const double md5sum = secondsSince(start);
        start = Clock::now();
        FileMd5Text(base + "md5.bin", text);
        const double ours = secondsSince(start);
        std::ifstream expected(base + "md5sum.txt");
        std::string line;
        std::getline(expected, line);
        std::string lower = text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const double mbPerSecond = size / 1048576.0 / ours;
        std::printf(
            "MD5 of %zu MiB: FileMd5Text %.0f MB/s, md5sum %.0f MB/s, ratio %.2f (goal >= 300 MB/s) %s%s\n",
            size / 1048576, mbPerSecond, size / 1048576.0 / md5sum, md5sum / ours,
            mbPerSecond >= 300 ? "OK" : "BELOW GOAL",
            line.compare(0, 32, lower) == 0 ? "" : " DIGEST DIFFERS");
        ok = ok && mbPerSecond >= 300 && line.compare(0, 32, lower) == 0;
    }
    return ok ? 0 : 1;
}
