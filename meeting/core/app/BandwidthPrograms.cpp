/*
 * Looks for running programs from a fixed table of download, video and music software and can end
 * one of them. runningProcesses takes a snapshot of /proc, findPrograms matches it against the
 * table and sorts the hits by kind, and endProgram kills a hit after reading its names again. The
 * snapshot may be out of date by the time the user decides, which is why the names are checked
 * twice.
 */
#include "meeting/core/app/BandwidthPrograms.h"

#include "meeting/core/base/ModuleLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>

namespace {

// The kind identifies an entry in descriptionOfKind and is also the sort key of the results. The
// description is source text, translated at each use under the context "processDection"; that
// spelling is part of the catalogue key.
struct TableEntry {
    const char* fileName;
    int kind;
    const char* description;
};

// Kinds must be unique, as the lookup returns the first hit, but they need not be contiguous: 7
// does not occur. If a process carries two names that match different rows, the earlier row wins.
const TableEntry kTable[] = {
    {"Thunder.exe", 0, QT_TRANSLATE_NOOP("processDection", "Thunder download")},
    {"YoukuDesktop.exe", 1, QT_TRANSLATE_NOOP("processDection", "Youku client")},
    {"Funshion.exe", 2, QT_TRANSLATE_NOOP("processDection", "Fengxing network video")},
    {"funshionService.exe", 3, QT_TRANSLATE_NOOP("processDection", "funshion network transfer service")},
    {"BaiduPlayer.exe", 4, QT_TRANSLATE_NOOP("processDection", "Baidu video player")},
    {"BaiduP2PService.exe", 5, QT_TRANSLATE_NOOP("processDection", "Baidu p2p service")},
    {"QvodPlayer.exe", 6, QT_TRANSLATE_NOOP("processDection", "Qvod video player")},
    {"uutran.exe", 8, QT_TRANSLATE_NOOP("processDection", "UUSEE network television")},
    {"PPLive.exe", 9, QT_TRANSLATE_NOOP("processDection", "PPTV network television")},
    {"QQDownload.exe", 10, QT_TRANSLATE_NOOP("processDection", "QQ download")},
    {"PPStream.exe", 11, QT_TRANSLATE_NOOP("processDection", "PPS network television")},
    {"XMP.exe", 12, QT_TRANSLATE_NOOP("processDection", "Thunder video plaer")},
    {"KuGou.exe", 13, QT_TRANSLATE_NOOP("processDection", "KuGou music")},
    {"QQLive.exe", 14, QT_TRANSLATE_NOOP("processDection", "QQLive")},
    {"PPVod.exe", 15, QT_TRANSLATE_NOOP("processDection", "PPVod")},
    {"PPGou.exe", 16, QT_TRANSLATE_NOOP("processDection", "PPGou")},
    {"SHPlayer.exe", 17, QT_TRANSLATE_NOOP("processDection", "SHPlayer")},
    {"KU6_Speed.exe", 18, QT_TRANSLATE_NOOP("processDection", "KU6_Speed")},
    {"6VirtualCamera.exe", 19, QT_TRANSLATE_NOOP("processDection", "6VirtualCamera")},
    {"PIPIPlayer.exe", 20, QT_TRANSLATE_NOOP("processDection", "PIPIPlayer")},
    {"SopCast.exe", 21, QT_TRANSLATE_NOOP("processDection", "SopCast")},
    {"QQMusic.exe", 22, QT_TRANSLATE_NOOP("processDection", "QQMusic")},
    {"ppmate.exe", 23, QT_TRANSLATE_NOOP("processDection", "ppmate")},
    {"BaofengPlatform.exe", 24, QT_TRANSLATE_NOOP("processDection", "BaofengPlatform")},
    {"StormPlayer.exe", 25, QT_TRANSLATE_NOOP("processDection", "StormPlayer")},
    {"TTlive Player.EXE", 26, QT_TRANSLATE_NOOP("processDection", "TTlive Player")},
};

// The names in the table are all shorter than this, so the limit cuts only long process names and
// a match still means the whole name is equal.
constexpr int kCompareChars = 30;

// The last path component of a Unix or a Windows path.
QString baseName(const QString& path)
{
    // Both separators count, because a Windows program run through Wine can have a path with
    // backslashes. "C:\KuGou\KuGou.exe" is cut at index 8 and gives "KuGou.exe". Without a
    // separator both searches give -1, and mid(0) returns the whole string.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

namespace bandwidth {

// An unknown kind gives an empty string.
QString descriptionOfKind(int kind)
{
    for (const TableEntry& entry : kTable)
        if (entry.kind == kind)
            return QCoreApplication::translate("processDection", entry.description);
    return QString();
}

bool sameProgram(const QString& name, const QString& tableName)
{
    return name.left(kCompareChars).compare(tableName.left(kCompareChars), Qt::CaseInsensitive) == 0;
}

// Collects up to two names, since one alone may mislead: for an interpreter or loader the exe link
// names that loader, while the first argument may name the program itself. Either source can be
// missing, for instance when the link of another user's process is not readable.
QStringList namesOfProcess(uint32_t pid)
{
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    QStringList names;
    const QString exe = QFileInfo(dir + "exe").symLinkTarget();
    if (!exe.isEmpty())
        names << baseName(exe);
    QFile cmdline(dir + "cmdline");
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray args = cmdline.readAll();
        // The arguments are separated by NUL bytes; only the first one holds the program.
        const QString first = QString::fromLocal8Bit(args.left(args.indexOf('\0')));
        if (!first.isEmpty() && !names.contains(baseName(first)))
            names << baseName(first);
    }
    return names;
}

// Takes the numeric directories of /proc as process ids; entries such as "sys" fail the conversion
// and are skipped.
QList<RunningProcess> runningProcesses()
{
    QList<RunningProcess> list;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const uint32_t pid = entry.toUInt(&ok);
        if (!ok)
            continue;
        RunningProcess process{pid, namesOfProcess(pid)};
        // A process can end between the listing and the reading, and kernel threads offer no
        // names; neither could match.
        if (!process.names.isEmpty())
            list << process;
    }
    return list;
}

// Gives at most one hit per process, but one for each process of the same program, so that each
// can be ended by its own pid.
QList<BandwidthProgram> findPrograms(const QList<RunningProcess>& processes)
{
    QList<BandwidthProgram> found;
    for (const RunningProcess& process : processes) {
        const TableEntry* match = nullptr;
        for (const TableEntry& entry : kTable) {
            for (const QString& name : process.names) {
                if (sameProgram(name, QLatin1String(entry.fileName))) {
                    match = &entry;
                    break;
                }
            }
            if (match)
                break;
        }
        if (match)
            found << BandwidthProgram{QLatin1String(match->fileName),
                                      QCoreApplication::translate("processDection", match->description),
                                      process.pid, match->kind};
    }
    // The stable sort keeps processes of the same kind in the order of the snapshot.
    std::stable_sort(found.begin(), found.end(),
                     [](const BandwidthProgram& a, const BandwidthProgram& b) { return a.kind < b.kind; });
    return found;
}

// Returns true when the kill signal was sent, not when the process is already gone. The names come
// through namesOf, so the caller decides how they are read; an empty list means no match and
// nothing is ended.
bool endProgram(const BandwidthProgram& program, const std::function<QStringList(uint32_t)>& namesOf)
{
    // The id may have been reused since the check: end it only while it still names the program.
    const QStringList names = namesOf(program.pid);
    const bool same = std::any_of(names.begin(), names.end(),
                                  [&](const QString& name) { return sameProgram(name, program.fileName); });
    // Pid 0 has to be refused, because kill() would then signal the whole process group of the
    // caller.
    if (!same || program.pid == 0)
        return false;
    // SIGKILL cannot be caught, so the program gets no chance to save its data. The call fails if
    // the process has just ended or belongs to another user.
    if (::kill(static_cast<pid_t>(program.pid), SIGKILL) != 0) {
        zlog::Main.warning("TerminateProcess process failed!");
        return false;
    }
    return true;
}

} // namespace bandwidth
