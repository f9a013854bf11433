#include "meeting/files/DownTask.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/files/TransferPaths.h"
#include "platform/FileHelpers.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kVersion = "1.1";
// More ranges than any file of the protocol can need; a larger count is not read.
constexpr qint64 kMaxRanges = 1 << 20;

qint64 decimal(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    bool ok = false;
    const qint64 value = QByteArray::fromStdString(*text).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Qt's writer quotes a value holding a comma; the reader takes it with or without.
std::string unquoted(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

bool readDownStateFile(const QString& cfgPath, DownState& out)
{
    const platform::IniFile ini(QFile::encodeName(cfgPath).toStdString());
    if (unquoted(ini.value("HEAD", "fver").value_or(std::string())) != kVersion)
        return false;
    DownState state;
    state.fileSize = decimal(ini.value("HEAD", "fsize"));
    if (state.fileSize <= 0)
        return false;
    state.md5 = QString::fromStdString(unquoted(ini.value("HEAD", "fckva").value_or(std::string())));
    qint64 downSize = decimal(ini.value("HEAD", "downsize"));
    const qint64 count = decimal(ini.value("HEAD", "leftblk"));
    qint64 toFetch = 0;
    if (count <= 0) {
        // A state written after the last range: fetch the first byte again, so the
        // download passes through its completion once more.
        state.blocks.append({0, 1});
        downSize -= 1;
        toFetch = 1;
    } else if (count > kMaxRanges) {
        return false;
    }
    for (qint64 i = 0; i < count; ++i) {
        const std::string text =
            unquoted(ini.value("BLKS", "blk" + std::to_string(i)).value_or(std::string()));
        const QList<QByteArray> parts = QByteArray::fromStdString(text).split(',');
        if (parts.size() < 2)
            return false;
        bool okStart = false, okLen = false;
        const qint64 start = parts[0].trimmed().toLongLong(&okStart);
        const qint64 len = parts[1].trimmed().toLongLong(&okLen);
        // A range outside the file would have blocks written anywhere.
        if (!okStart || !okLen || start < 0 || len <= 0 || start > state.fileSize - len)
            return false;
        state.blocks.append({start, len});
        toFetch += len;
    }
    if (downSize < 0 || downSize + toFetch != state.fileSize || toFetch <= 0 || state.blocks.isEmpty())
        return false;
    state.downSize = downSize;
    out = state;
    return true;
}

DownTask::DownTask(const TransFileID& fileID, const QString& dst) : fileID(fileID), dstFile(dst)
{
    const QString base = transferBaseName(fileID, dstFile);
    tdFile = base + QStringLiteral(".td");
    cfgFile = base + QStringLiteral(".td.cfg");
    reset();
}

quint64 DownTask::newHashSerial()
{
    static quint64 serials = 0;
    return ++serials;
}

void DownTask::reset()
{
    hashSerial = newHashSerial();
    hashPosted = 0;
    restoreJob = 0;
    md5.clear();
    origSize = fileSize = downSize = 0;
    kind = 0;
    downState = New;
    paused = false;
    pendingBlocks.clear();
    leftBlocks.clear();
}

void DownTask::closeFiles()
{
    m_tdFd.reset();
    if (m_state)
        m_state->close();
}

void DownTask::removeStateFiles()
{
    dropStateFile();
    QFile::remove(tdFile);
}

void DownTask::dropStateFile()
{
    closeFiles();
    QFile::remove(cfgFile);
    QFile::remove(cfgFile + QStringLiteral(".lock"));
    QFile::remove(cfgFile + QStringLiteral(".new"));
}

void DownTask::restoreState()
{
    leftBlocks.clear();
    if (QFileInfo::exists(tdFile) && readStateFile())
        return;
    removeStateFiles();
    reset();
}

bool DownTask::readStateFile()
{
    DownState state;
    if (!readDownStateFile(cfgFile, state))
        return false;
    fileSize = state.fileSize;
    md5 = state.md5;
    downSize = state.downSize;
    leftBlocks = state.blocks;
    if (downSize > 0)
        zlog::FileTran.info("already downloaded size:%lld (file:%s)", static_cast<long long>(downSize),
                            fileID.fileName.toUtf8().constData());
    return true;
}

bool DownTask::writeStateFile()
{
    // The ranges in flight are written as still to fetch; in rising order, so that a
    // resumed download fetches from the front whatever windows were open.
    const QList<DownBlock> ranges = rangesToFetch();
    platform::IniSection head{"HEAD", {}};
    head.entries = {{"fver", kVersion},
                    {"fsize", std::to_string(fileSize)},
                    {"fckva", md5.toStdString()},
                    {"downsize", std::to_string(downSize)},
                    {"leftblk", std::to_string(ranges.size())}};
    platform::IniSection blks{"BLKS", {}};
    blks.entries.reserve(static_cast<size_t>(ranges.size()));
    int i = 0;
    for (const DownBlock& b : ranges) {
        std::string range;
        range.reserve(44);
        range.append(1, '"').append(std::to_string(b.startPos)).append(1, ',').append(std::to_string(b.len));
        blks.entries.emplace_back("blk" + std::to_string(i++), std::move(range.append(1, '"')));
    }
    // Rewritten in place after every block, not forced to disk: a lost state only costs a restart.
    if (!m_state)
        m_state = std::make_unique<platform::IniRewriteFile>(QFile::encodeName(cfgFile).toStdString());
    return m_state->replaceAll({head, blks});
}

void DownTask::adoptFileInfo(qint64 newFileSize, qint64 newOrigSize, int newKind, const QString& newMd5)
{
    // A restored state carries neither the source size nor the kind: it is judged by
    // the stored data's size and MD5 alone.
    if (newFileSize == fileSize && newMd5 == md5 && QFileInfo::exists(tdFile) && QFileInfo::exists(cfgFile) &&
        (!leftBlocks.isEmpty() || !pendingBlocks.isEmpty())) {
        origSize = newOrigSize;
        kind = newKind;
        return;
    }
    removeStateFiles();
    reset();
    fileSize = newFileSize;
    origSize = newOrigSize;
    kind = newKind;
    md5 = newMd5;
    if (fileSize > 0)
        leftBlocks.append({0, fileSize});
}

DownBlock DownTask::nextBlock(qint64 maxLen)
{
    if (leftBlocks.isEmpty())
        return {0, -1};
    DownBlock& first = leftBlocks.first();
    DownBlock block;
    if (maxLen < first.len) {
        block = {first.startPos, maxLen};
        first.startPos += maxLen;
        first.len -= maxLen;
    } else {
        block = first;
        leftBlocks.removeFirst();
    }
    pendingBlocks.append(block);
    return block;
}

bool DownTask::writeBlock(const unsigned char* data, qint64 n, qint64 startPos)
{
    // A partial file removed meanwhile is made again, as a fresh open would.
    struct stat st {};
    if (m_tdFd.valid() && (::fstat(m_tdFd.get(), &st) != 0 || st.st_nlink == 0))
        m_tdFd.reset();
    if (!m_tdFd.valid()) {
        m_tdFd.reset(::open(QFile::encodeName(tdFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!m_tdFd.valid()) {
            zlog::FileTran.error("open file(%s) failed! (err:%d)", tdFile.toUtf8().constData(), errno);
            return false;
        }
        keepPrivateInFolder(tdFile);
    }
    qint64 written = 0;
    while (written < n) {
        const ssize_t w = ::pwrite(m_tdFd.get(), data + written, static_cast<size_t>(n - written),
                                   static_cast<off_t>(startPos + written));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            zlog::FileTran.error("write file(%s) failed! (n2Wrt:%lld, wrted:%lld, err:%d)",
                                 tdFile.toUtf8().constData(), static_cast<long long>(n),
                                 static_cast<long long>(written), w < 0 ? errno : 0);
            // A descriptor that failed once is not trusted with the next block.
            m_tdFd.reset();
            return false;
        }
        written += w;
    }
    return true;
}

void DownTask::blockDone(const DownBlock& block, qint64 doneBytes)
{
    if (!pendingBlocks.removeOne(block))
        return;
    doneBytes = std::max<qint64>(0, std::min(doneBytes, block.len));
    downSize += doneBytes;
    if (doneBytes < block.len)
        giveBack({block.startPos + doneBytes, block.len - doneBytes});
}

void DownTask::giveBack(DownBlock rest)
{
    // Ranges are handed out from the front in rising order, so a range given back goes
    // before every range never asked for; keeping the list sorted keeps it so also when
    // a window of ranges comes back in any order.
    int at = 0;
    while (at < leftBlocks.size() && leftBlocks[at].startPos < rest.startPos)
        ++at;
    leftBlocks.insert(at, rest);
}

QList<DownBlock> DownTask::rangesToFetch() const
{
    QList<DownBlock> all = pendingBlocks + leftBlocks;
    std::sort(all.begin(), all.end(),
              [](const DownBlock& a, const DownBlock& b) { return a.startPos < b.startPos; });
    // Ranges that meet are one range: the blocks in flight of a window usually join the
    // rest of the file, so the state stays a few lines long whatever the windows hold.
    QList<DownBlock> joined;
    joined.reserve(all.size());
    for (const DownBlock& b : all) {
        if (!joined.isEmpty() && joined.last().startPos + joined.last().len == b.startPos)
            joined.last().len += b.len;
        else
            joined.append(b);
    }
    return joined;
}

qint64 DownTask::donePrefix() const
{
    qint64 prefix = fileSize;
    for (const QList<DownBlock>* list : {&pendingBlocks, &leftBlocks})
        for (const DownBlock& b : *list)
            prefix = std::min(prefix, b.startPos);
    return prefix;
}
