// The play list file is read back from the program folder, where anything may have
// written it. Input: the file's bytes. The entries read are never empty, never longer
// than a value may be and never more than the file has lines; written again and read
// back they come out the same.
#include "fuzz/FuzzScratch.h"
#include "meeting/media/MediaListFile.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

QString scratchFile()
{
    static const QString path = QString::fromStdString(makeFuzzScratchFolder("medialist") + "MediaList.ini");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString file = scratchFile();
    {
        std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    size_t lines = 1;
    for (char c : bytes)
        lines += (c == '\n' || c == '\r') ? 1 : 0;
    const QStringList entries = medialist::load(file);
    if (size_t(entries.size()) > lines)
        std::abort();
    for (const QString& entry : entries)
        if (entry.isEmpty() || size_t(entry.size()) > medialist::kMaxValueBytes)
            std::abort();
    if (medialist::save(file, entries) && medialist::load(file) != entries)
        std::abort();
    return 0;
}
