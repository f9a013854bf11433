// A print job's document as the backend renders it: any bytes must end in pages or
// a refusal, never in a crash.
#include "fuzz/FuzzScratch.h"
#include "printer/backend/PageRenderer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = makeFuzzScratchFolder("pages");
    const std::vector<char> pdf(reinterpret_cast<const char*>(data),
                                reinterpret_cast<const char*>(data) + size);
    std::string error;
    printer::renderPdfPages(
        pdf, 8, 2, [](int page) { return folder + std::to_string(page) + ".png"; }, nullptr, &error);
    return 0;
}
