// The INI layer reads files other programs and older versions wrote. Input: three
// lines (section, key, value) and then the file's bytes. Every reader runs over the
// file; then the key is written, and whatever the file held, a write that succeeds must
// read back as written and leave the file's other sections readable.
#include "fuzz/FuzzScratch.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string scratchFile()
{
    static const std::string path = makeFuzzScratchFolder("ini") + "fuzz.ini";
    return path;
}

std::string takeLine(std::string& text)
{
    const size_t end = text.find('\n');
    std::string line = text.substr(0, end);
    text.erase(0, end == std::string::npos ? text.size() : end + 1);
    return line;
}

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n\f\v") - begin + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::string section = takeLine(input);
    const std::string key = takeLine(input);
    const std::string value = takeLine(input);
    const std::string path = scratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    platform::IniFile ini(path);
    const std::vector<std::string> before = ini.sectionNames();
    char small[64];
    for (const std::string& name : before) {
        ini.sectionLines(name);
        ini.readSection(name, small, sizeof small);
        ini.readSection(name, small, 2);
        ini.readString(name, key, "def", small, sizeof small);
    }
    ini.value(section, key);

    const bool plainNames = section.find('\0') == std::string::npos && key.find('\0') == std::string::npos &&
                            value.find('\0') == std::string::npos && value.find('\r') == std::string::npos;
    if (plainNames && ini.writeString(section, key, value.c_str())) {
        const std::optional<std::string> back = ini.value(section, key);
        if (!back || *back != trimmed(value))
            std::abort();
        // The write may add its section, never hide another.
        const std::vector<std::string> after = ini.sectionNames();
        for (const std::string& name : before) {
            bool found = false;
            for (const std::string& other : after)
                found = found || other == name;
            if (!found)
                std::abort();
        }
    }
    return 0;
}
