#include "meeting/core/report/ReportStoreFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileDescriptor.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kDaySecs = 86400;
// Lock bytes lie far beyond any store size, so they never cover data.
constexpr off_t kWriteLockByte = 0x7FFFFFF0;
constexpr off_t kSenderLockByte = 0x7FFFFFF1;

void putBE(char* at, int32_t value)
{
    qToBigEndian<qint32>(value, at);
}

int32_t getBE(const char* at)
{
    return qFromBigEndian<qint32>(at);
}

} // namespace

ReportStoreFile::ReportStoreFile(const QString& path, qint64 maxBytes, int32_t maxPending)
    : m_path(path), m_maxBytes(maxBytes), m_maxPending(maxPending), m_file(path)
{
}

ReportStoreFile::~ReportStoreFile()
{
    releaseSender();
    m_file.close();
}

bool ReportStoreFile::open()
{
    QDir().mkpath(QFileInfo(m_path).path());
    // Reports carry log text and crash dumps: the owner's alone, whoever made the file.
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    if (!m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    Locker locker(*this);
    loadHeaderLocked();
    return true;
}

qint64 ReportStoreFile::fileSize() const
{
    return m_file.isOpen() ? m_file.size() : 0;
}

void ReportStoreFile::lock()
{
    if (m_lockDepth++ == 0 && m_file.isOpen())
        platform::lockFileByte(m_file.handle(), kWriteLockByte, F_WRLCK, true);
}

void ReportStoreFile::unlock()
{
    if (m_lockDepth > 0 && --m_lockDepth == 0 && m_file.isOpen())
        platform::lockFileByte(m_file.handle(), kWriteLockByte, F_UNLCK, false);
}

bool ReportStoreFile::tryAcquireSender()
{
    if (m_sender)
        return true;
    if (!m_file.isOpen())
        return false;
    m_sender = platform::lockFileByte(m_file.handle(), kSenderLockByte, F_WRLCK, false) == 0;
    return m_sender;
}

void ReportStoreFile::releaseSender()
{
    if (m_sender && m_file.isOpen())
        platform::lockFileByte(m_file.handle(), kSenderLockByte, F_UNLCK, false);
    m_sender = false;
}

bool ReportStoreFile::readAt(qint64 pos, char* data, qint64 size)
{
    return m_file.seek(pos) && m_file.read(data, size) == size;
}

void ReportStoreFile::loadHeaderLocked()
{
    const qint64 size = fileSize();
    char raw[logRsp::kHeaderSize];
    if (size >= logRsp::kHeaderSize && readAt(0, raw, sizeof raw)) {
        logRsp::logHeader h;
        h.version = getBE(raw);
        h.segCount = getBE(raw + 4);
        h.sentCount = getBE(raw + 8);
        h.readPos = getBE(raw + 12);
        h.endPos = getBE(raw + 16);
        // A writer that died between its segment and its header leaves bytes past
        // endPos: cut them rather than discard every segment before them.
        if (h.version == logRsp::kStoreVersion && h.endPos >= logRsp::kHeaderSize && h.endPos < size)
            m_file.resize(h.endPos);
        if (h.version == logRsp::kStoreVersion && h.endPos == fileSize() && h.segCount >= 0 &&
            h.sentCount >= 0 && h.readPos >= 0) {
            m_header = h;
            return;
        }
    }
    resetLocked();
}

void ReportStoreFile::resetLocked()
{
    m_header = logRsp::logHeader();
    if (!m_file.isOpen())
        return;
    m_file.resize(0);
    writeHeaderLocked();
}

void ReportStoreFile::writeHeaderLocked()
{
    if (!m_file.isOpen())
        return;
    char raw[logRsp::kHeaderSize];
    putBE(raw, m_header.version);
    putBE(raw + 4, m_header.segCount);
    putBE(raw + 8, m_header.sentCount);
    putBE(raw + 12, m_header.readPos);
    putBE(raw + 16, m_header.endPos);
    if (m_file.seek(0))
        m_file.write(raw, sizeof raw);
    m_file.flush();
}

void ReportStoreFile::reset()
{
    Locker locker(*this);
    resetLocked();
}

qint64 ReportStoreFile::append(int32_t type, const streamObj& record, qint64 timeSecs)
{
    if (!m_file.isOpen())
        return -1;
    QByteArray bytes(logRsp::kSegmentHeaderSize, '\0');
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        reportstream::pinVersion(out);
        record.write(out);
    }
    Locker locker(*this);
    loadHeaderLocked();
    const qint64 start = fileSize();
    const int32_t pending = m_header.segCount - m_header.sentCount;
    if (start + bytes.size() > m_maxBytes || pending >= m_maxPending) {
        if (!m_fullSaid)
            zlog::LogReport.warning(
                "save_logSegment: store full, type %d of %lld bytes dropped (size=%lld, pending=%d)", type,
                static_cast<long long>(bytes.size()), static_cast<long long>(start), pending);
        m_fullSaid = true;
        return -1;
    }
    m_fullSaid = false;
    // The whole segment goes out in one write, its length already in place.
    putBE(bytes.data(), static_cast<int32_t>(bytes.size()));
    putBE(bytes.data() + 4, m_header.segCount);
    putBE(bytes.data() + 8, type);
    putBE(bytes.data() + 12, static_cast<int32_t>(static_cast<uint32_t>(timeSecs)));
    if (!m_file.seek(start) || m_file.write(bytes) != bytes.size()) {
        m_file.resize(start);
        return -1;
    }
    ++m_header.segCount;
    m_header.endPos = static_cast<int32_t>(fileSize());
    writeHeaderLocked();
    zlog::LogReport.detail("save_logSegment(type=%d, index=%d, total=%d, position=%d)", type,
                           m_header.sentCount, m_header.segCount, static_cast<int>(start));
    return start;
}

qint64 ReportStoreFile::maxAgeSecs(int32_t type)
{
    return (type == logRsp::DetailLog ? 7 : 30) * kDaySecs;
}

ReportStoreFile::NextStatus ReportStoreFile::next(qint64 nowSecs, Pending& out,
                                                  const OutOfDateFn& onOutOfDate)
{
    Locker locker(*this);
    loadHeaderLocked();
    if (fileSize() <= logRsp::kHeaderSize) {
        resetLocked();
        return NextStatus::Drained;
    }
    if (m_header.readPos == 0)
        m_header.readPos = logRsp::kHeaderSize;
    while (m_header.sentCount < m_header.segCount && m_header.readPos < m_header.endPos) {
        const qint64 pos = m_header.readPos;
        char raw[logRsp::kSegmentHeaderSize];
        logRsp::logSegment seg;
        const bool readable = pos >= logRsp::kHeaderSize && readAt(pos, raw, sizeof raw);
        if (readable) {
            seg.length = getBE(raw);
            seg.index = getBE(raw + 4);
            seg.type = getBE(raw + 8);
            seg.time = static_cast<uint32_t>(getBE(raw + 12));
        }
        if (!readable || seg.length < logRsp::kSegmentHeaderSize || pos + seg.length > m_header.endPos) {
            zlog::LogReport.error("slot_runReport: logSegment length err: pos: %d, len: %d",
                                  static_cast<int>(pos), seg.length);
            resetLocked();
            return NextStatus::Corrupt;
        }
        if (seg.type < logRsp::ErrLog || seg.type > logRsp::FatalLog) {
            zlog::LogReport.error("slot_runReport: logSegment type err: type: %d", seg.type);
            resetLocked();
            return NextStatus::Corrupt;
        }
        const qint64 time = seg.time;
        const bool current = time >= nowSecs - maxAgeSecs(seg.type) && time <= nowSecs + kDaySecs;
        if (current) {
            out.pos = pos;
            out.segment = seg;
            out.record.resize(seg.length - logRsp::kSegmentHeaderSize);
            if (!readAt(pos + logRsp::kSegmentHeaderSize, out.record.data(), out.record.size())) {
                resetLocked();
                return NextStatus::Corrupt;
            }
            return NextStatus::Segment;
        }
        m_header.readPos = static_cast<int32_t>(pos + seg.length);
        ++m_header.sentCount;
        writeHeaderLocked();
        if (onOutOfDate)
            onOutOfDate(seg);
    }
    resetLocked();
    return NextStatus::Drained;
}

bool ReportStoreFile::advance(const Pending& sent)
{
    Locker locker(*this);
    loadHeaderLocked();
    const qint64 readPos = m_header.readPos == 0 ? logRsp::kHeaderSize : m_header.readPos;
    char raw[logRsp::kSegmentHeaderSize];
    // The same segment, byte for byte, must still sit at the read position: after a
    // reset and new appends by another process, stepping would skip a segment never sent.
    if (readPos != sent.pos || sent.pos + sent.segment.length > m_header.endPos ||
        !readAt(sent.pos, raw, sizeof raw) || getBE(raw) != sent.segment.length ||
        getBE(raw + 4) != sent.segment.index || getBE(raw + 8) != sent.segment.type ||
        static_cast<uint32_t>(getBE(raw + 12)) != sent.segment.time)
        return false;
    QByteArray record(sent.record.size(), Qt::Uninitialized);
    if (!readAt(sent.pos + logRsp::kSegmentHeaderSize, record.data(), record.size()) || record != sent.record)
        return false;
    m_header.readPos = static_cast<int32_t>(sent.pos + sent.segment.length);
    ++m_header.sentCount;
    writeHeaderLocked();
    return true;
}
