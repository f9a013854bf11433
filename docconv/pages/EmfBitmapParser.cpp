#include "docconv/pages/EmfBitmapParser.h"

#include "meeting/core/base/ModuleLog.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr quint32 kEmrStretchBlt = 77;
constexpr quint32 kEmrStretchDiBits = 81;
constexpr quint32 kStretchBltBytes = 108;
constexpr quint32 kStretchDiBitsBytes = 80;
// Where offBmiSrc sits; cbBmiSrc, offBitsSrc and cbBitsSrc follow it.
constexpr quint32 kStretchBltOffBmi = 84;
constexpr quint32 kStretchDiBitsOffBmi = 48;
constexpr quint32 kLastRecordType = 122;
constexpr quint32 kBitmapInfoHeaderBytes = 40;
constexpr quint16 kJpegBitCount = 100;
constexpr int kBitmapFileHeaderBytes = 14;

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

void putU32(char* p, quint32 value)
{
    qToLittleEndian<quint32>(value, p);
}

bool inside(quint32 offset, quint32 count, quint32 size)
{
    return offset <= size && count <= size - offset;
}

} // namespace

QByteArray EmfBitmapParser::parse(const QByteArray& emf)
{
    m_out.clear();
    m_record = 0;
    const char* data = emf.constData();
    const quint32 length = quint32(emf.size());
    quint32 offset = 0;
    while (length - offset >= 8) {
        const char* record = data + offset;
        const quint32 type = u32(record);
        const quint32 size = u32(record + 4);
        if (type == 0 || type > kLastRecordType)
            break;
        if (size < 8 || size > length - offset) {
            zlog::VPrnt.error("EmfBitmapParser, record %d size %u outside the data", m_record + 1, size);
            m_out.clear();
            return m_out;
        }
        ++m_record;
        if (type == kEmrStretchBlt || type == kEmrStretchDiBits) {
            const bool blt = type == kEmrStretchBlt;
            const quint32 fixed = blt ? kStretchBltBytes : kStretchDiBitsBytes;
            const quint32 offBmiAt = blt ? kStretchBltOffBmi : kStretchDiBitsOffBmi;
            if (size < fixed) {
                zlog::VPrnt.error("EmfBitmapParser, record %d shorter than its fixed part", m_record);
                m_out.clear();
                return m_out;
            }
            if (u32(record + offBmiAt + 4) == 0) {
                // A blit without a source bitmap stays as it is.
                m_out.append(record, int(size));
            } else {
                if (!parseBitmap(record, size, fixed, offBmiAt, blt)) {
                    m_out.clear();
                    return m_out;
                }
                appendRebuilt(record, fixed, offBmiAt,
                              blt ? "parseSetEMRSTRETCHBLT" : "parseSetEMRSTRETCHDIBITS");
            }
        } else {
            m_out.append(record, int(size));
        }
        offset += size;
    }
    if (m_out.size() >= 52)
        putU32(m_out.data() + 48, quint32(m_out.size()));
    return m_out;
}

bool EmfBitmapParser::parseBitmap(const char* record, quint32 size, quint32 fixedBytes, quint32 offBmiAt,
                                  bool logIndex)
{
    m_bmpByte.clear();
    const quint32 offBmi = u32(record + offBmiAt);
    const quint32 cbBmi = u32(record + offBmiAt + 4);
    const quint32 offBits = u32(record + offBmiAt + 8);
    const quint32 cbBits = u32(record + offBmiAt + 12);
    if (offBmi < fixedBytes || cbBmi < kBitmapInfoHeaderBytes || !inside(offBmi, cbBmi, size) ||
        offBits < fixedBytes || !inside(offBits, cbBits, size)) {
        zlog::VPrnt.error("EmfBitmapParser, record %d bitmap outside the record", m_record);
        return false;
    }
    const quint16 bitCount = qFromLittleEndian<quint16>(record + offBmi + 14);
    if (bitCount == kJpegBitCount) {
        QByteArray jpeg = QByteArray::fromRawData(record + offBits, int(cbBits));
        QBuffer source(&jpeg);
        QImageReader reader(&source);
        const QImage image = reader.read();
        if (!image.isNull()) {
            QBuffer target(&m_bmpByte);
            target.open(QIODevice::WriteOnly);
            if (!image.convertToFormat(QImage::Format_RGB888).save(&target, "BMP"))
                m_bmpByte.clear();
        }
        if (logIndex)
            zlog::VPrnt.detail("parseEMRSTRETCHBLT index is %d, Parse MER", m_record);
        return true;
    }
    m_bmpByte.resize(kBitmapFileHeaderBytes);
    char* header = m_bmpByte.data();
    header[0] = 'B';
    header[1] = 'M';
    putU32(header + 2, kBitmapFileHeaderBytes + cbBmi + cbBits);
    putU32(header + 6, 0);
    putU32(header + 10, kBitmapFileHeaderBytes + cbBmi);
    m_bmpByte.append(record + offBmi, int(cbBmi));
    m_bmpByte.append(record + offBits, int(cbBits));
    if (logIndex)
        zlog::VPrnt.detail("parseEMRSTRETCHBLT index is %d, UnParse MER", m_record);
    return true;
}

void EmfBitmapParser::appendRebuilt(const char* record, quint32 fixedBytes, quint32 offBmiAt,
                                    const char* name)
{
    if (m_bmpByte.size() < kBitmapFileHeaderBytes) {
        zlog::VPrnt.error("%s,index is %d, size of m_bmpByte is zero", name, m_record);
        return;
    }
    const quint32 total = quint32(m_bmpByte.size());
    const quint32 bfSize = u32(m_bmpByte.constData() + 2);
    const quint32 bfOffBits = u32(m_bmpByte.constData() + 10);
    // The encoder's own header must describe its own bytes.
    if (bfOffBits < quint32(kBitmapFileHeaderBytes) || bfOffBits > bfSize || bfSize > total) {
        zlog::VPrnt.error("%s,index is %d, size of m_bmpByte is zero", name, m_record);
        return;
    }
    const quint32 info = bfOffBits - kBitmapFileHeaderBytes;
    const quint32 bits = bfSize - bfOffBits;
    QByteArray fixed(record, int(fixedBytes));
    char* p = fixed.data();
    putU32(p + 4, fixedBytes + info + bits);
    putU32(p + offBmiAt, fixedBytes);
    putU32(p + offBmiAt + 4, info);
    putU32(p + offBmiAt + 8, fixedBytes + info);
    putU32(p + offBmiAt + 12, bits);
    m_out.append(fixed);
    m_out.append(m_bmpByte.constData() + kBitmapFileHeaderBytes, int(info));
    m_out.append(m_bmpByte.constData() + bfOffBits, int(bits));
}
