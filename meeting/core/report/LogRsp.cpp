#include "meeting/core/report/LogRsp.h"

#include <QDataStream>
#include <QIODevice>

namespace reportstream {

namespace {

constexpr quint32 kNullCount = 0xFFFFFFFFu;

qint64 bytesLeft(QDataStream& in)
{
    QIODevice* device = in.device();
    return device ? device->bytesAvailable() : 0;
}

bool readCount(QDataStream& in, quint32& count)
{
    in >> count;
    return in.status() == QDataStream::Ok;
}

} // namespace

void pinVersion(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_4_8);
    stream.setByteOrder(QDataStream::BigEndian);
}

bool readBytes(QDataStream& in, QByteArray& out)
{
    out.clear();
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    if (count == kNullCount) {
        out = QByteArray();
        return true;
    }
    if (count > static_cast<quint64>(bytesLeft(in))) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    out.resize(static_cast<qsizetype>(count));
    if (count && in.readRawData(out.data(), static_cast<int>(count)) != static_cast<int>(count)) {
        out.clear();
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

bool readString(QDataStream& in, QString& out)
{
    out.clear();
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    if (count == kNullCount) {
        out = QString();
        return true;
    }
    if ((count & 1u) || count > static_cast<quint64>(bytesLeft(in))) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    QByteArray raw(static_cast<qsizetype>(count), Qt::Uninitialized);
    if (count && in.readRawData(raw.data(), static_cast<int>(count)) != static_cast<int>(count)) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    out.resize(static_cast<qsizetype>(count / 2));
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(static_cast<char16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]));
    return true;
}

} // namespace reportstream

using reportstream::readBytes;
using reportstream::readString;

void logRsp::errLogInfo::write(QDataStream& out) const
{
    out << data;
}

void logRsp::errLogInfo::read(QDataStream& in)
{
    readBytes(in, data);
}

void logRsp::detailLogInfo::write(QDataStream& out) const
{
    out << qint32(meetId) << fileName << data;
}

void logRsp::detailLogInfo::read(QDataStream& in)
{
    qint32 id = 0;
    in >> id;
    meetId = id;
    if (in.status() == QDataStream::Ok && readString(in, fileName))
        readBytes(in, data);
}

void logRsp::userReport::write(QDataStream& out) const
{
    out << version << qint32(meetId) << qint32(termId) << client << ip << time << contact << description;
    out << quint32(pics.size());
    for (const reportPic& pic : pics)
        out << pic.name << pic.format << pic.data;
}

void logRsp::userReport::read(QDataStream& in)
{
    pics.clear();
    qint32 meet = 0;
    qint32 term = 0;
    if (!readString(in, version))
        return;
    in >> meet >> term;
    meetId = meet;
    termId = term;
    if (in.status() != QDataStream::Ok)
        return;
    for (QString* field : {&client, &ip, &time, &contact, &description}) {
        if (!readString(in, *field))
            return;
    }
    quint32 count = 0;
    in >> count;
    // Elements until the count or the end of the data, never reserving the count itself.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        reportPic pic;
        if (!readString(in, pic.name) || !readString(in, pic.format) || !readBytes(in, pic.data))
            return;
        pics.append(pic);
    }
}

void logRsp::FatalLogInfo::write(QDataStream& out) const
{
    out << meetVer << qint32(meetId) << qint32(memberId) << client << ip << dumpTime << exceptInfo
        << dumpData;
}

void logRsp::FatalLogInfo::read(QDataStream& in)
{
    if (!readString(in, meetVer))
        return;
    qint32 meet = 0;
    qint32 member = 0;
    in >> meet >> member;
    meetId = meet;
    memberId = member;
    if (in.status() != QDataStream::Ok)
        return;
    for (QString* field : {&client, &ip, &dumpTime, &exceptInfo}) {
        if (!readString(in, *field))
            return;
    }
    readBytes(in, dumpData);
}
