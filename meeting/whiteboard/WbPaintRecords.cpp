/*
 * Converts paint records and the clipboard sequence to and from QDataStream bytes. A stream
 * carries no field names, so each writer and its reader must list the same fields in the same
 * order and set the same kVersion; change one only together with the other. Readers fill a local
 * record and hand it over once every field has been read. A clipboard entry holds its item record
 * as plain bytes, which readItemPaintInfo decodes separately.
 */
#include "meeting/whiteboard/WbPaintRecords.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/WbStreamChecks.h"

#include <QBuffer>

namespace {

using namespace wbstream;

// Only format 0 exists; any other describes nothing this client draws.
bool readFormat(QDataStream& s, quint8& format, quint8& kind)
{
    return readValue(s, format) && format == 0 && readValue(s, kind);
}

// The && chain fixes the reading order and stops at the first field that fails, so later fields
// are never read from a wrong position.
bool readElementFields(QDataStream& s, WbElementPaintInfo& info)
{
    return readFormat(s, info.format, info.kind) && readValue(s, info.rect) && readPen(s, info.pen) &&
           readBrush(s, info.brush) && readFont(s, info.font) && readString(s, info.text) &&
           readValue(s, info.textColor) && readString(s, info.pictureName) && readValue(s, info.line) &&
           readPath(s, info.path);
}

// Differs from the element record by pos, textWidth and the picture's pixels in place of its name,
// so the two forms cannot be read by each other's reader.
bool readItemFields(QDataStream& s, WbItemPaintInfo& info)
{
    return readFormat(s, info.format, info.kind) && readValue(s, info.pos) && readValue(s, info.rect) &&
           readPen(s, info.pen) && readBrush(s, info.brush) && readFont(s, info.font) &&
           readString(s, info.text) && readValue(s, info.textWidth) && readValue(s, info.textColor) &&
           readImage(s, info.picture, kWbMaxPictureSide, kWbMaxPicturePixels) && readValue(s, info.line) &&
           readPath(s, info.path);
}

// Entry: paint record, board id halves, serial, terminal id, page.
constexpr qint64 kMimeEntryMinBytes = 4 + 2 + 2 + 4 + 4 + 4;

} // namespace

void writeElementPaintInfo(const WbElementPaintInfo& info, Ice::ByteSeq& out)
{
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(kVersion);
        s << info.format << info.kind << info.rect << info.pen << info.brush << info.font << info.text
          << info.textColor << info.pictureName << info.line << info.path;
    }
    // Appended, so bytes already in out stay in front of the record.
    out.insert(out.end(), bytes.cbegin(), bytes.cend());
}

bool readElementPaintInfo(const Ice::ByteSeq& bytes, WbElementPaintInfo& info)
{
    QByteArray copy(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QDataStream s(copy);
    s.setVersion(kVersion);
    WbElementPaintInfo read;
    if (!readElementFields(s, read)) {
        // The format is the record's first byte, so bytes[0] shows it even when reading stopped
        // there; an empty input has no such byte and logs -1.
        zlog::WhiteBoard.warning("element paint info refused (%d bytes, format %d)",
                                 static_cast<int>(bytes.size()), bytes.empty() ? -1 : int(bytes[0]));
        return false;
    }
    // Reached only after a full read, so a refused record leaves the caller's info as it was.
    info = read;
    return true;
}

QByteArray writeItemPaintInfo(const WbItemPaintInfo& info)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(kVersion);
    s << info.format << info.kind << info.pos << info.rect << info.pen << info.brush << info.font << info.text
      << info.textWidth << info.textColor << info.picture << info.line << info.path;
    return bytes;
}

bool readItemPaintInfo(const QByteArray& bytes, WbItemPaintInfo& info)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(kVersion);
    WbItemPaintInfo read;
    if (!readItemFields(s, read)) {
        zlog::WhiteBoard.warning("item paint info refused (%d bytes)", static_cast<int>(bytes.size()));
        return false;
    }
    info = read;
    return true;
}

QDataStream& operator<<(QDataStream& s, const WbMimeDataPaintInfoSeq& seq)
{
    // The count is a signed 16-bit number, so a sequence may hold at most 32767 entries.
    s << static_cast<qint16>(seq.size());
    for (const WbMimeDataPaintInfo& e : seq)
        s << e.paintInfo << static_cast<qint16>(e.boardId.ownerID) << static_cast<qint16>(e.boardId.index)
          << static_cast<qint32>(e.serial) << static_cast<qint32>(e.termId)
          << static_cast<qint32>(e.pageIndex);
    return s;
}

QDataStream& operator>>(QDataStream& s, WbMimeDataPaintInfoSeq& seq)
{
    seq.clear();
    qint16 count = 0;
    if (!readValue(s, count))
        return s;
    // An entry takes at least 20 bytes, counting just the 4-byte length of an empty paint record.
    // With 50 bytes left, 50 / 20 allows 2 entries, so a count of 3 is refused before the loop
    // starts.
    if (count < 0 || qint64(count) > bytesLeft(s) / kMimeEntryMinBytes) {
        fail(s);
        return s;
    }
    WbMimeDataPaintInfoSeq read;
    for (int i = 0; i < count; ++i) {
        WbMimeDataPaintInfo e;
        qint16 owner = 0, index = 0;
        qint32 serial = 0, termId = 0, page = 0;
        if (!readBytes(s, e.paintInfo) || !readValue(s, owner) || !readValue(s, index) ||
            !readValue(s, serial) || !readValue(s, termId) || !readValue(s, page))
            return s;
        e.boardId = Conference::TabID{owner, index};
        e.serial = serial;
        e.termId = termId;
        e.pageIndex = page;
        read.append(e);
    }
    // An entry that fails returns before this line, so entries read ahead of it are discarded and
    // seq stays cleared.
    seq = read;
    return s;
}

QByteArray writeMimeDataSeq(const WbMimeDataPaintInfoSeq& seq)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(kVersion);
    s << seq;
    return bytes;
}

bool readMimeDataSeq(const QByteArray& bytes, WbMimeDataPaintInfoSeq& seq)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(kVersion);
    s >> seq;
    // operator>> returns the stream and not a verdict, so the status is the only sign of failure.
    if (s.status() != QDataStream::Ok) {
        zlog::WhiteBoard.warning("clipboard sequence refused (%d bytes)", static_cast<int>(bytes.size()));
        seq.clear();
        return false;
    }
    return true;
}

void registerWbMimeDataMetaType()
{
    qRegisterMetaType<WbMimeDataPaintInfoSeq>("WbMimeDataPaintInfoSeq");
}
