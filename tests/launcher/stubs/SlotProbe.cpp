// Stands in for a new updater: takes the instance block ("ZENTOR_INSTANCE_BLOCK") as soon
// as it runs, as an updater claiming its slot does, and writes "<word 0> <own id>" to
// "slot.txt" beside itself.
#include "platform/ShareMemory.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int, char** argv)
{
    const char* name = std::getenv("ZENTOR_INSTANCE_BLOCK");
    CShareMemory block;
    if (!name || block.open(name, 1024) != 0)
        return 2;
    uint32_t holder = 0;
    {
        CShareMemLocker lock(block);
        holder = block.word(0);
    }
    std::string path = argv[0];
    path = path.substr(0, path.find_last_of('/') + 1) + "slot.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return 3;
    std::fprintf(file, "%u %d", holder, static_cast<int>(::getpid()));
    return std::fclose(file) == 0 ? 0 : 3;
}
