/*
 * Stores one page per file behind a fixed header and reads it back only when magic, version and
 * length agree with the file. loadEmfDealRslt builds on getPicDataFromFile: it takes the stored
 * format, has EmfBitmapParser rebuild format-1 data, and turns the format into the page kind for
 * display.
 */
#include "docconv/pages/EmfDealRsltFile.h"

#include "docconv/pages/EmfBitmapParser.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/FileHelpers.h"

#include <QFile>
#include <QtEndian>
#include <climits>

using namespace EmfDealRsltFile;

bool WrtEmfDealRsltFile(const QString& path, const QByteArray& data, int format)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zlog::VPrnt.error("CreateEmfDealRsltFile! (err:%d, file:%s)", int(file.error()),
                          QFile::encodeName(path).constData());
        return false;
    }
    // The fields sit unpadded at offsets 0, 4, 6 and 10, which the reader repeats. A 5-byte
    // picture gives a 19-byte file with 2 at offset 6 and 5 at offset 10.
    char header[kHeaderBytes];
    qToLittleEndian<quint32>(kMagic, header);
    qToLittleEndian<quint16>(kVersion, header + 4);
    qToLittleEndian<quint32>(quint32(format), header + 6);
    qToLittleEndian<quint32>(quint32(data.size()), header + 10);
    // The flush brings out write errors here that buffering would otherwise hold back until the
    // close.
    if (file.write(header, kHeaderBytes) != kHeaderBytes || file.write(data) != data.size() ||
        !file.flush()) {
        zlog::VPrnt.error("WrtEmfDealRsltFile! (err:%d, file:%s)", int(file.error()),
                          QFile::encodeName(path).constData());
        return false;
    }
    file.close();
    // Pages of a meeting's documents, written into the program's private folders, stay
    // private.
    keepPrivateInFolder(path);
    return true;
}

int getPicDataFromFile(const QString& path, QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        zlog::VPrnt.warning("IsEmfDealRsltFile, open fialed! (err:%d, file:%s)", int(file.error()),
                            QFile::encodeName(path).constData());
        return kReadFailed;
    }
    char header[kHeaderBytes];
    if (file.read(header, kHeaderBytes) != kHeaderBytes) {
        zlog::VPrnt.error("IsEmfDealRsltFile, file too small! (file:%s)",
                          QFile::encodeName(path).constData());
        return kReadFailed;
    }
    const quint32 magic = qFromLittleEndian<quint32>(header);
    const quint16 version = qFromLittleEndian<quint16>(header + 4);
    if (magic != kMagic || version != kVersion) {
        zlog::VPrnt.error("IsEmfDealRsltFile, file format err! (0x%x,0x%x)", magic, version);
        return kReadFailed;
    }
    const int format = int(qFromLittleEndian<quint32>(header + 6));
    const quint32 length = qFromLittleEndian<quint32>(header + 10);
    const qint64 present = file.size() - kHeaderBytes;
    // Data longer than the header's length is accepted and the rest ignored: a 100-byte file holds
    // 86 bytes after the header, so 80 passes and 87 fails. Up to here a failure leaves the
    // caller's data as it was.
    if (qint64(length) > present || length > quint32(INT_MAX)) {
        zlog::VPrnt.error("getPicDataFromFile readSize:%lld != headDatSize:%u", present, length);
        return kReadFailed;
    }
    data = file.read(qint64(length));
    if (data.size() != qint64(length)) {
        zlog::VPrnt.error("getPicDataFromFile readSize:%lld != headDatSize:%u", qint64(data.size()), length);
        data.clear();
        return kReadFailed;
    }
    return format;
}

PageKind loadEmfDealRslt(const QString& path, QByteArray& data)
{
    const int format = getPicDataFromFile(path, data);
    // A stored format above INT_MAX turns negative as an int, and a stored 4 looks the same as a
    // failed read; both end as Failed.
    if (format < 0 || format >= kReadFailed || data.isEmpty())
        return PageKind::Failed;
    if (format == FormatEmfJpeg) {
        EmfBitmapParser parser;
        data = parser.parse(data);
        if (data.isEmpty())
            return PageKind::Failed;
    }
    // Stored formats and page kinds are numbered differently (stored 3 becomes AnimPage, which is
    // 2), so a cast cannot replace this switch.
    switch (format) {
    case FormatEmf:
    case FormatEmfJpeg:
        return PageKind::Metafile;
    case FormatPicture:
        return PageKind::Picture;
    case FormatAnimPage:
        return PageKind::AnimPage;
    default:
        return PageKind::Failed;
    }
}
