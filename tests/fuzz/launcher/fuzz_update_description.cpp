// Update descriptions from the update servers: every section tree they describe loads
// or fails without crashing, and no name it yields leaves the program directory.
#include "fuzz/FuzzScratch.h"
#include "launcher/update/FingerFile.h"
#include "launcher/update/ZTUpdateIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = makeFuzzScratchFolder("description") + "update.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CZTUpdateIni ini(path);
    CFingerFile finger;
    if (finger.InitSection(&ini, "Meet")) {
        for (const SFingerItem* item : finger.allItems()) {
            if (!isSafeRelativeName(item->name))
                std::abort();
        }
    }
    splitJobFields(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
