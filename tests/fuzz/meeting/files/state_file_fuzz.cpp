// A download's state file is read back from disk, where anything may have been left:
// whatever it holds, the reader either refuses it or hands back ranges that lie inside
// the file and add up with the downloaded size to the file's size.
#include "fuzz/FuzzScratch.h"
#include "meeting/files/DownTask.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& statePath()
{
    static const QString path = QString::fromStdString(makeFuzzScratchFolder("state") + "x.td.cfg");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(statePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    DownState state;
    if (!readDownStateFile(statePath(), state))
        return 0;
    if (state.fileSize <= 0 || state.downSize < 0 || state.blocks.isEmpty())
        std::abort();
    qint64 left = 0;
    for (const DownBlock& b : state.blocks) {
        if (b.startPos < 0 || b.len <= 0 || b.startPos > state.fileSize - b.len)
            std::abort();
        left += b.len;
    }
    if (state.downSize + left != state.fileSize)
        std::abort();
    return 0;
}
