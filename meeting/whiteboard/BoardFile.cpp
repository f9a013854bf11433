/*
 * Writes board files and parses them back, checking each header field and count before relying on
 * it. Both header readers and the whole-file reader go through readHeader, so a header is accepted
 * on the same terms whichever way it arrives. Parsing fills a local object and hands it to the
 * caller only after success, while the reason for a refusal travels up through a `why` string. The
 * writer and the readers must agree on the field order and on the stream version.
 */
#include "meeting/whiteboard/BoardFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/WbStreamChecks.h"

#include <QBuffer>
#include <QFile>

namespace {

using namespace wbstream;

// The order here is the file layout and must match the header line in writeBoardFile. The chain
// stops at the first failed read, leaving the later fields at their defaults.
bool headerFields(QDataStream& s, BoardFileHeader& h)
{
    return readString(s, h.magic) && readValue(s, h.version) && readValue(s, h.type) &&
           readValue(s, h.format) && readValue(s, h.pageCount) && readValue(s, h.width) &&
           readValue(s, h.height);
}

// The result is taken from `why`, so it must come in empty: text left over from an earlier step
// would refuse a good header.
bool headerValid(const BoardFileHeader& h, QString& why)
{
    if (h.magic != QLatin1String("ZTBoard") || h.version != 1)
        why = "not a board file of version 1";
    else if (h.type > 1)
        why = "unknown board type";
    else if (h.pageCount < 1 || h.pageCount > kBoardFileMaxPages)
        why = "page count out of bounds";
    else if (h.width < 1 || h.width > kBoardFileMaxSide || h.height < 1 || h.height > kBoardFileMaxSide)
        why = "page size out of bounds";
    return why.isEmpty();
}

bool readHeader(QDataStream& s, BoardFileHeader& header, QString& why)
{
    BoardFileHeader h;
    if (!headerFields(s, h)) {
        why = "header cut short";
        return false;
    }
    if (!headerValid(h, why))
        return false;
    // Copied only after both checks, so a refused header leaves the caller's object as it was.
    header = h;
    return true;
}

// Page, kind, name length, data length.
constexpr qint64 kPictureMinBytes = 4 + 4 + 4 + 4;

bool readBody(QDataStream& s, BoardFileContent& c, QString& why)
{
    if (!readHeader(s, c.header, why))
        return false;
    const BoardFileHeader& h = c.header;
    quint32 pictures = 0;
    // Dividing the bytes left by the smallest possible picture bounds the count before the loop
    // starts. With 40 bytes left, 40 / 16 allows 2 pictures and a count of 3 is refused.
    if (!readValue(s, pictures) || pictures > h.pageCount ||
        qint64(pictures) > bytesLeft(s) / kPictureMinBytes) {
        why = "page picture count does not fit";
        return false;
    }
    // A document has one picture per page, in page order.
    if (h.type == 1 && pictures != h.pageCount) {
        why = "page picture count differs from the page count";
        return false;
    }
    for (quint32 i = 0; i < pictures; ++i) {
        BoardPagePicture p;
        if (!readValue(s, p.page) || !readValue(s, p.bgType) || !readString(s, p.fileName) ||
            !readBytes(s, p.data)) {
            why = "page picture cut short";
            return false;
        }
        // In a document the stored number must equal the position: three pages have to arrive as
        // 0, 1, 2.
        if (h.type == 1 && p.page != i) {
            why = "page pictures out of order";
            return false;
        }
        c.pictures.append(p);
    }
    // Adds exactly one list per page, so after success pageElements has pageCount entries. For
    // three pages and a file that ends after the first list, pages 1 and 2 get empty lists.
    for (quint32 page = 0; page < h.pageCount; ++page) {
        QList<QByteArray> elements;
        // A save cancelled between pages ends the file here.
        if (bytesLeft(s) == 0) {
            c.pageElements.append(elements);
            continue;
        }
        quint32 count = 0;
        // Each record takes at least its 4-byte length. With 10 bytes left, 10 / 4 allows 2
        // records, so a count of 3 fails here.
        if (!readValue(s, count) || qint64(count) > bytesLeft(s) / 4) {
            why = "element count does not fit";
            return false;
        }
        for (quint32 i = 0; i < count; ++i) {
            QByteArray record;
            if (!readBytes(s, record)) {
                why = "element record cut short";
                return false;
            }
            elements.append(record);
        }
        c.pageElements.append(elements);
    }
    return true;
}

} // namespace

QByteArray writeBoardFile(const BoardFileContent& c)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(kVersion);
    const BoardFileHeader& h = c.header;
    s << h.magic << h.version << h.type << h.format << h.pageCount << h.width << h.height;
    s << static_cast<quint32>(c.pictures.size());
    for (const BoardPagePicture& p : c.pictures)
        s << p.page << p.bgType << p.fileName << p.data;
    // The number of lists is not stored; the reader takes it from the header's pageCount.
    for (const QList<QByteArray>& elements : c.pageElements) {
        s << static_cast<quint32>(elements.size());
        for (const QByteArray& e : elements)
            s << e;
    }
    return bytes;
}

bool readBoardHeader(const QByteArray& bytes, BoardFileHeader& header)
{
    // QBuffer wants a pointer to a non-const array. The copy shares its data with `bytes`, so it
    // costs little.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(kVersion);
    QString why;
    return readHeader(s, header, why);
}

bool readBoardHeaderFile(const QString& path, BoardFileHeader& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&file);
    s.setVersion(kVersion);
    QString why;
    // Unlike the in-memory variant, this one logs why a header was refused. A file that cannot be
    // opened returns false without a line.
    if (readHeader(s, header, why))
        return true;
    zlog::WhiteBoard.warning("board file header refused: %s", qPrintable(why));
    return false;
}

bool readBoardFile(const QByteArray& bytes, BoardFileContent& content, QString* why)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(kVersion);
    // Filled apart from `content`, so a file that fails halfway leaves the caller's content
    // untouched.
    BoardFileContent read;
    QString reason;
    if (!readBody(s, read, reason)) {
        zlog::WhiteBoard.warning("board file refused: %s", qPrintable(reason));
        if (why)
            *why = reason;
        return false;
    }
    content = read;
    return true;
}

// "photo.PNG" gives "png" and "a.tar.gz" gives "gz"; "name.", "name" and a five-character suffix
// give an empty string.
QString pictureSuffix(const QString& storedName)
{
    const int dot = storedName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString suffix = storedName.mid(dot + 1);
    if (suffix.isEmpty() || suffix.size() > 4)
        return QString();
    // isLetterOrNumber also accepts letters outside ASCII, hence the separate bound of 127.
    // Separators, spaces and other punctuation empty the whole result.
    for (QChar c : suffix)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return QString();
    return suffix.toLower();
}
