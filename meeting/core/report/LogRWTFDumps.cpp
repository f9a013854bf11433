// Import of crash dumps written by earlier runs: each "*.dmp" in the log folder becomes a
// crash segment of the store and is renamed to "*.dmp.bak"; imported dumps go a week
// after their last change.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/report/LogRWTF.h"
#include "platform/FileHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <climits>

namespace {

constexpr qint64 kKeepImportedSecs = 7 * 86400;
constexpr qsizetype kMaxValueBytes = 128;

// The value after key up to the next line end; empty when either is missing or the
// value is 128 bytes or longer.
QByteArray valueOf(const QByteArray& block, const char* key)
{
    const qsizetype at = block.indexOf(key);
    if (at < 0)
        return QByteArray();
    const qsizetype start = at + qstrlen(key);
    const qsizetype end = block.indexOf('\n', start);
    if (end < 0 || end - start >= kMaxValueBytes)
        return QByteArray();
    return block.mid(start, end - start);
}

// atoi: leading blanks, an optional sign, digits; 0 when there are none.
int32_t leadingNumber(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

bool logRWTF::readDumpFile(const QString& path, logRsp::FatalLogInfo& info)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        zlog::LogReport.error("Open dumpfile failed! err:%d", static_cast<int>(file.error()));
        return false;
    }
    if (file.size() == 0)
        return true;
    const QByteArray data = file.readAll();
    if (data.size() <= 4) {
        zlog::LogReport.error("dumpfile length err! len:%d", static_cast<int>(data.size()));
        return false;
    }
    const quint32 appendLen = qFromLittleEndian<quint32>(data.constData() + data.size() - 4);
    if (static_cast<quint64>(data.size()) < appendLen) {
        zlog::LogReport.error("dumpfile append len err! len:%d", static_cast<int>(appendLen));
        return false;
    }
    QByteArray block = data.mid(data.size() - appendLen);
    const qsizetype zero = block.indexOf('\0');
    if (zero >= 0)
        block.truncate(zero);

    info.meetVer = QString::fromUtf8(valueOf(block, "\nMeetVer:"));
    info.meetId = leadingNumber(valueOf(block, "\nMeetID:"));
    info.memberId = leadingNumber(valueOf(block, "\nMemberID:"));
    info.client = QString::fromUtf8(valueOf(block, "\nClient:"));
    info.ip = QString::fromUtf8(valueOf(block, "\nIP:"));
    info.dumpTime = QString::fromUtf8(valueOf(block, "\nDumpTime:").left(10));
    QByteArray except;
    except += "Exception code:" + valueOf(block, "\nException code:") + "\n";
    except += "Fault address:" + valueOf(block, "\nFault address:") + "\n";
    except += "Module:" + valueOf(block, "\nModule:") + "\n";
    info.exceptInfo = QString::fromUtf8(except);

    const int rc = zlibCompress(data, info.dumpData, 6);
    if (rc != 0) {
        zlog::LogReport.error("compress dump dat failled! err:%d", rc);
        return false;
    }
    return true;
}

void logRWTF::importDumps()
{
    // Under the store lock from listing to renaming, so that two runs starting together
    // import each dump once.
    ReportStoreFile::Locker locker(m_store);
    QDir folder(dumpFolder());
    const qint64 nowSecs = now();
    for (const QString& name : folder.entryList({"*.dmp.bak"}, QDir::Files)) {
        const QString path = folder.filePath(name);
        const qint64 modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
        if (modified + kKeepImportedSecs <= nowSecs)
            QFile::remove(path);
    }
    for (const QString& name : folder.entryList({"*.dmp"}, QDir::Files)) {
        const QString path = folder.filePath(name);
        logRsp::FatalLogInfo info;
        if (!readDumpFile(path, info))
            continue;
        // A full store keeps the dump for a later run instead of losing it.
        if (m_store.append(FatalLog, info, nowSecs) < 0)
            continue;
        QFile::remove(path + ".bak");
        QFile::rename(path, path + ".bak");
    }
}
