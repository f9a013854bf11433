// Zip packages for tests, written here byte by byte: parts deflated or stored, headers
// that lie about their sizes, and parts that inflate far past their size in the file
// (a run of one byte, its deflated block repeated, which costs little to make).
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <zlib.h>

namespace zippkg {

struct Part {
    QByteArray name;
    // The bytes as they stand in the file.
    QByteArray data;
    quint16 method = 8;
    quint32 crc = 0;
    // What the headers claim the part inflates to.
    quint64 size = 0;
};

inline QByteArray rawDeflate(const QByteArray& bytes, int flush)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.resize(int(out.size() - stream.avail_out));
    deflateEnd(&stream);
    return out;
}

inline Part deflated(const QByteArray& name, const QByteArray& bytes)
{
    return Part{name, rawDeflate(bytes, Z_FINISH), 8,
                quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()))),
                quint64(bytes.size())};
}

inline Part stored(const QByteArray& name, const QByteArray& bytes)
{
    Part part = deflated(name, bytes);
    part.data = bytes;
    part.method = 0;
    return part;
}

// head, then mib MiB of fill, then tail, deflated into a few KiB per MiB of fill.
inline Part inflating(const QByteArray& name, const QByteArray& head, char fill, int mib,
                      const QByteArray& tail)
{
    const QByteArray block(1 << 20, fill);
    const QByteArray blockDeflated = rawDeflate(block, Z_FULL_FLUSH);
    QByteArray data = rawDeflate(head, Z_FULL_FLUSH);
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(block.constData()), uInt(block.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    data.reserve(data.size() + blockDeflated.size() * mib + tail.size() + 64);
    for (int i = 0; i < mib; ++i) {
        data += blockDeflated;
        crc = crc32_combine(crc, blockCrc, z_off_t(block.size()));
    }
    data += rawDeflate(tail, Z_FINISH);
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size())),
                        z_off_t(tail.size()));
    return Part{name, data, 8, quint32(crc),
                quint64(head.size()) + (quint64(mib) << 20) + quint64(tail.size())};
}

inline void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void put64(QByteArray& out, quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

// The package of the parts; zip64 writes the 64-bit end records (with the short one
// saturated) as a writer of large packages does.
inline QByteArray package(const QList<Part>& parts, bool zip64 = false)
{
    QByteArray out;
    QByteArray directory;
    for (const Part& part : parts) {
        const quint32 offset = quint32(out.size());
        const quint32 size = quint32(qMin<quint64>(part.size, 0xffffffffu));
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, part.method);
        put32(out, 0);
        put32(out, part.crc);
        put32(out, quint32(part.data.size()));
        put32(out, size);
        put16(out, quint16(part.name.size()));
        put16(out, 0);
        out += part.name + part.data;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, part.method);
        put32(directory, 0);
        put32(directory, part.crc);
        put32(directory, quint32(part.data.size()));
        put32(directory, size);
        put16(directory, quint16(part.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += part.name;
    }
    const quint64 directoryOffset = quint64(out.size());
    out += directory;
    if (zip64) {
        const quint64 end64 = quint64(out.size());
        put32(out, 0x06064b50);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, quint64(parts.size()));
        put64(out, quint64(parts.size()));
        put64(out, quint64(directory.size()));
        put64(out, directoryOffset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, end64);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? 0xffff : quint16(parts.size()));
    put16(out, zip64 ? 0xffff : quint16(parts.size()));
    put32(out, zip64 ? 0xffffffffu : quint32(directory.size()));
    put32(out, zip64 ? 0xffffffffu : quint32(directoryOffset));
    put16(out, 0);
    return out;
}

} // namespace zippkg
