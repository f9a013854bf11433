// A finished download is restored from bytes a server sent: the first four input bytes
// give the reported source size (and the kind), the rest is the transfer copy. Whatever
// they hold, a restore either makes a destination of exactly the reported size or
// leaves no destination and no temporary file behind.
#include "meeting/files/ComThread.h"

#include "fuzz/FuzzQtApp.h"
#include "fuzz/FuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& workDir()
{
    // In memory where the machine offers it: each run writes and syncs its files.
    static const QString dir = QString::fromStdString(makeFuzzScratchFolder("restore", "/dev/shm"));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    ensureFuzzQtApplication();
    const uint32_t head =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    // Sizes up to 4 MiB keep one run short; the high bit picks a plain copy.
    const qint64 origSize = static_cast<qint64>(head & 0x3FFFFF);
    const int kind = (head & 0x80000000u) ? 2 : 1;
    const QString src = workDir() + QStringLiteral("copy.td");
    const QString dst = workDir() + QStringLiteral("restored.bin");
    QFile::remove(dst);
    {
        QFile file(src);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 4), static_cast<qint64>(size - 4));
    }
    const bool ok = ComThread::restoreTransferCopy(kind, src, dst, origSize);
    if (ok && kind == 1 && QFileInfo(dst).size() != origSize)
        std::abort();
    if (!ok && QFileInfo::exists(dst))
        std::abort();
    const QStringList left = QDir(workDir()).entryList(QDir::Files);
    for (const QString& name : left)
        if (name != QLatin1String("copy.td") && name != QLatin1String("restored.bin"))
            std::abort();
    return 0;
}
