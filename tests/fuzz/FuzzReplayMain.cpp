// Without libFuzzer (GCC builds, the "ci" preset) the harnesses of a folder share this
// program: `<program> <harness> <folder or file>...` runs the named harness once over each
// file of the folders or files it is given, so the seed corpora stay valid inputs and the
// harnesses keep building and running.
#include "FuzzReplay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, fuzzreplay::Entry>& harnesses()
{
    // Filled by the harnesses' initialisers, which may run before this file's own.
    static std::map<std::string, fuzzreplay::Entry> registered;
    return registered;
}

bool runFile(fuzzreplay::Entry entry, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

bool fuzzreplay::registerHarness(const char* name, Entry entry)
{
    harnesses()[name] = entry;
    return true;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? harnesses().find(argv[1]) : harnesses().end();
    if (found == harnesses().end()) {
        std::fprintf(stderr, "usage: %s <harness> <folder or file>...; harnesses:", argv[0]);
        for (const auto& [name, entry] : harnesses())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 1;
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                count += entry.is_regular_file() && runFile(found->second, entry.path()) ? 1 : 0;
        } else if (runFile(found->second, path)) {
            ++count;
        } else {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
    }
    // An empty corpus would make this test pass without running anything.
    std::printf("%d inputs\n", count);
    return count > 0 ? 0 : 1;
}
