// A finished download is restored from bytes a server sent: the first four input bytes
// give the reported source size (and the kind), the rest is the transfer copy. Whatever
// they hold, a restore either makes a destination of exactly the reported size or
// leaves no destination and no temporary file behind.
#include "meeting/files/ComThread.h"

#include "fuzz/FuzzQtApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The folder's name outlives the QString below, which is gone before the exit handlers run.
char g_madeDir[64];

void removeWorkDir()
{
    QDir(QString::fromLocal8Bit(g_madeDir)).removeRecursively();
}

const QString& workDir()
{
    static const QString dir = [] {
        // In memory where the machine offers it: each run writes and syncs its files.
        char shm[] = "/dev/shm/zt-fuzz-restore-XXXXXX";
        char tmp[] = "/tmp/zt-fuzz-restore-XXXXXX";
        const char* made = ::mkdtemp(shm);
        if (!made)
            made = ::mkdtemp(tmp);
        if (!made)
            return QStringLiteral("/tmp/");
        // Gone with the process: a folder left in /dev/shm holds its last copy in memory.
        std::snprintf(g_madeDir, sizeof g_madeDir, "%s", made);
        std::atexit(removeWorkDir);
        return QString::fromLocal8Bit(made) + QLatin1Char('/');
    }();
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
