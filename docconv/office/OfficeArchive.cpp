#include "docconv/office/OfficeArchive.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <vector>
#include <zlib.h>

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kEnd64LocatorSignature = 0x07064b50;
constexpr quint32 kEnd64Signature = 0x06064b50;
constexpr int kEndSize = 22;
constexpr int kEnd64LocatorSize = 20;
constexpr int kEnd64Size = 56;
constexpr int kCentralSize = 46;
constexpr int kLocalSize = 30;
constexpr int kMaxCommentSize = 0xffff;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kEncrypted = 1;
constexpr qint64 kChunk = 64 * 1024;
// Larger than the directory of the most parts allowed with long names.
constexpr qint64 kMaxDirectoryBytes = 64 << 20;

struct Entry {
    QByteArray name;
    quint16 flags = 0;
    quint16 method = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 localOffset = 0;
};

quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint64 u64(const char* p)
{
    return qFromLittleEndian<quint64>(p);
}

bool readAt(QIODevice* device, quint64 offset, qint64 length, QByteArray* out)
{
    if (offset > quint64(device->size()) || length < 0 || qint64(offset) + length > device->size() ||
        !device->seek(qint64(offset)))
        return false;
    *out = device->read(length);
    return out->size() == length;
}

// The directory's place and length, from the end record (and its 64-bit form when the
// short one is saturated).
bool findDirectory(QIODevice* device, quint64* offset, quint64* length, quint64* count, QString* error)
{
    const qint64 size = device->size();
    const qint64 tailSize = std::min<qint64>(size, kEndSize + kMaxCommentSize);
    QByteArray tail;
    if (tailSize < kEndSize || !readAt(device, quint64(size - tailSize), tailSize, &tail)) {
        *error = "no end of the package's directory";
        return false;
    }
    int at = -1;
    for (int i = int(tail.size()) - kEndSize; i >= 0; --i) {
        if (u32(tail.constData() + i) == kEndSignature) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        *error = "no end of the package's directory";
        return false;
    }
    const char* end = tail.constData() + at;
    *count = u16(end + 10);
    *length = u32(end + 12);
    *offset = u32(end + 16);
    const qint64 endOffset = size - tailSize + at;
    const bool saturated = *count == 0xffff || *length == 0xffffffffu || *offset == 0xffffffffu;
    QByteArray locator;
    if (endOffset >= kEnd64LocatorSize &&
        readAt(device, quint64(endOffset - kEnd64LocatorSize), kEnd64LocatorSize, &locator) &&
        u32(locator.constData()) == kEnd64LocatorSignature) {
        QByteArray end64;
        if (!readAt(device, u64(locator.constData() + 8), kEnd64Size, &end64) ||
            u32(end64.constData()) != kEnd64Signature) {
            *error = "damaged 64-bit end of the package's directory";
            return false;
        }
        *count = u64(end64.constData() + 32);
        *length = u64(end64.constData() + 40);
        *offset = u64(end64.constData() + 48);
    } else if (saturated && *count == 0xffff && *length != 0xffffffffu && *offset != 0xffffffffu) {
        // 65535 parts exactly, without the 64-bit record: the short one stands.
    } else if (saturated) {
        *error = "no 64-bit end of the package's directory";
        return false;
    }
    if (*offset > quint64(size) || *length > quint64(size) - *offset) {
        *error = "the package's directory lies outside the file";
        return false;
    }
    return true;
}

// The 64-bit sizes and offset of a directory entry, for those its fixed fields saturate.
bool applyExtra(const char* extra, int length, Entry* entry)
{
    int at = 0;
    while (at + 4 <= length) {
        const quint16 id = u16(extra + at);
        const quint16 size = u16(extra + at + 2);
        if (at + 4 + size > length)
            return false;
        if (id == 0x0001) {
            const char* field = extra + at + 4;
            int left = size;
            for (quint64* value : {&entry->size, &entry->compressedSize, &entry->localOffset}) {
                if (*value != 0xffffffffu)
                    continue;
                if (left < 8)
                    return false;
                *value = u64(field);
                field += 8;
                left -= 8;
            }
            return true;
        }
        at += 4 + size;
    }
    return true;
}

bool readDirectory(QIODevice* device, int maxEntries, std::vector<Entry>* entries, QString* error)
{
    quint64 offset = 0;
    quint64 length = 0;
    quint64 count = 0;
    if (!findDirectory(device, &offset, &length, &count, error))
        return false;
    if (count > quint64(maxEntries)) {
        *error = QString("the package holds %1 parts, more than %2").arg(count).arg(maxEntries);
        return false;
    }
    if (length > quint64(kMaxDirectoryBytes)) {
        *error = "the package's directory is too large";
        return false;
    }
    QByteArray directory;
    if (!readAt(device, offset, qint64(length), &directory)) {
        *error = "the package's directory cannot be read";
        return false;
    }
    int at = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (at + kCentralSize > directory.size() || u32(directory.constData() + at) != kCentralSignature) {
            *error = "damaged entry in the package's directory";
            return false;
        }
        const char* header = directory.constData() + at;
        Entry entry;
        entry.flags = u16(header + 8);
        entry.method = u16(header + 10);
        entry.compressedSize = u32(header + 20);
        entry.size = u32(header + 24);
        const int nameLength = u16(header + 28);
        const int extraLength = u16(header + 30);
        const int commentLength = u16(header + 32);
        entry.localOffset = u32(header + 42);
        const int next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > directory.size() || !applyExtra(header + kCentralSize + nameLength, extraLength, &entry)) {
            *error = "damaged entry in the package's directory";
            return false;
        }
        entry.name = QByteArray(header + kCentralSize, nameLength);
        entries->push_back(entry);
        at = next;
    }
    return true;
}

// Where the entry's data begins, from its local header.
bool dataOffset(QIODevice* device, const Entry& entry, quint64* offset)
{
    QByteArray local;
    if (!readAt(device, entry.localOffset, kLocalSize, &local) || u32(local.constData()) != kLocalSignature)
        return false;
    *offset = entry.localOffset + kLocalSize + u16(local.constData() + 26) + u16(local.constData() + 28);
    return *offset <= quint64(device->size()) && entry.compressedSize <= quint64(device->size()) - *offset;
}

using Sink = std::function<void(const char*, qint64)>;

// Inflates the entry's data as the office would, handing what comes out to sink (when set)
// up to limit bytes; produced gets what it inflated, at most limit + 1. False when the
// data is damaged.
bool inflateEntry(QIODevice* device, const Entry& entry, qint64 limit, const Sink& sink, qint64* produced)
{
    *produced = 0;
    quint64 offset = 0;
    if (!dataOffset(device, entry, &offset) || !device->seek(qint64(offset)))
        return false;
    if (entry.method == kStored) {
        const qint64 size = qint64(std::min<quint64>(entry.compressedSize, quint64(limit) + 1));
        *produced = size;
        for (qint64 done = 0; sink && done < std::min(size, limit);) {
            const QByteArray chunk = device->read(std::min(kChunk, std::min(size, limit) - done));
            if (chunk.isEmpty())
                return false;
            sink(chunk.constData(), chunk.size());
            done += chunk.size();
        }
        return true;
    }
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::vector<unsigned char> output(kChunk);
    quint64 left = entry.compressedSize;
    bool ok = true;
    int status = Z_OK;
    QByteArray input;
    while (status != Z_STREAM_END && *produced <= limit) {
        if (stream.avail_in == 0) {
            if (left == 0) {
                ok = false; // cut short
                break;
            }
            input = device->read(qint64(std::min<quint64>(left, kChunk)));
            if (input.isEmpty()) {
                ok = false;
                break;
            }
            left -= quint64(input.size());
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(input.size());
        }
        stream.next_out = output.data();
        stream.avail_out = uInt(output.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const qint64 got = qint64(output.size() - stream.avail_out);
        if (sink && got > 0 && *produced < limit)
            sink(reinterpret_cast<const char*>(output.data()), std::min(got, limit - *produced));
        *produced += got;
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && got > 0)) {
            ok = false;
            break;
        }
    }
    inflateEnd(&stream);
    return ok;
}

bool isMarkup(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    return lower.endsWith(".xml") || lower.endsWith(".rels") || lower.endsWith(".vml");
}

// Whether a markup part is well-formed, fed as it inflates; a part beyond the checked
// size is taken as it is (the checker would hold too much of it).
class MarkupCheck {
  public:
    // The office's parser takes a prefix it was not told of; so does this check.
    MarkupCheck() { m_xml.setNamespaceProcessing(false); }
    void feed(const char* data, qint64 size)
    {
        m_seen += size;
        if (m_seen > OfficeArchive::kMaxCheckedPartBytes) {
            m_unchecked = true;
            return;
        }
        m_xml.addData(QByteArray(data, int(size)));
        drain();
    }
    bool wellFormed()
    {
        if (m_unchecked || m_seen == 0)
            return true;
        drain();
        return m_ended && !m_xml.hasError();
    }

  private:
    void drain()
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::EndDocument)
                m_ended = true;
        }
    }

    QXmlStreamReader m_xml;
    qint64 m_seen = 0;
    bool m_unchecked = false;
    bool m_ended = false;
};

const Entry* findEntry(const std::vector<Entry>& entries, const QByteArray& name)
{
    for (const Entry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QByteArray readSmallPart(QIODevice* device, const std::vector<Entry>& entries, const QByteArray& name)
{
    const Entry* entry = findEntry(entries, name);
    QByteArray bytes;
    qint64 produced = 0;
    const Sink keep = [&bytes](const char* data, qint64 size) { bytes.append(data, int(size)); };
    if (!entry || (entry->flags & kEncrypted) || (entry->method != kStored && entry->method != kDeflated) ||
        !inflateEntry(device, *entry, OfficeArchive::kMaxListBytes, keep, &produced) ||
        produced > OfficeArchive::kMaxListBytes)
        return QByteArray();
    return bytes;
}

// The package's main part, as its relationships name it.
QByteArray mainPartName(QIODevice* device, const std::vector<Entry>& entries)
{
    QXmlStreamReader xml(readSmallPart(device, entries, "_rels/.rels"));
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value("Type").endsWith(QLatin1String("/officeDocument"))) {
            QString target = xml.attributes().value("Target").toString();
            while (target.startsWith('/'))
                target.remove(0, 1);
            return target.toUtf8();
        }
    }
    return QByteArray();
}

// The element's name without its prefix (namespaces are not processed).
QStringView localName(const QXmlStreamReader& xml)
{
    const QStringView name = xml.qualifiedName();
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// The relationship ids a presentation part lists in its slide list, in order; false when
// the part is no presentation or its list cannot be read to its end.
bool listedSlideIds(const QByteArray& part, QStringList* ids)
{
    QXmlStreamReader xml(part);
    xml.setNamespaceProcessing(false);
    if (!xml.readNextStartElement() || localName(xml) != QLatin1String("presentation"))
        return false;
    while (xml.readNextStartElement()) {
        if (localName(xml) != QLatin1String("sldIdLst")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (localName(xml) == QLatin1String("sldId")) {
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.qualifiedName().endsWith(QLatin1String(":id")))
                        ids->append(attribute.value().toString());
                }
            }
            xml.skipCurrentElement();
        }
        return !xml.hasError();
    }
    return !xml.hasError();
}

// The part names a part's relationships point to, by id; targets are resolved against
// the part's folder.
QMap<QString, QByteArray> relationshipTargets(QIODevice* device, const std::vector<Entry>& entries,
                                              const QByteArray& part)
{
    const int slash = part.lastIndexOf('/');
    const QByteArray folder = part.left(slash + 1);
    const QByteArray rels = folder + "_rels/" + part.mid(slash + 1) + ".rels";
    QMap<QString, QByteArray> targets;
    QXmlStreamReader xml(readSmallPart(device, entries, rels));
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            localName(xml) != QLatin1String("Relationship"))
            continue;
        const QString target = xml.attributes().value("Target").toString();
        QStringList path;
        const QString joined = target.startsWith('/') ? target : QString::fromUtf8(folder) + target;
        for (const QString& piece : joined.split('/', Qt::SkipEmptyParts)) {
            if (piece == QLatin1String(".."))
                path.removeLast();
            else if (piece != QLatin1String("."))
                path.append(piece);
        }
        targets.insert(xml.attributes().value("Id").toString(), path.join('/').toUtf8());
    }
    return targets;
}

// The shapes a slide part draws itself: the top-level shapes of its tree that are no
// placeholders (those may be drawn by the layout, or be empty and not drawn at all).
int ownShapes(const QByteArray& slide)
{
    QXmlStreamReader xml(slide);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    int treeDepth = -1;
    int shapes = 0;
    bool inShape = false;
    bool placeholder = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = localName(xml);
            if (treeDepth < 0 && name == QLatin1String("spTree")) {
                treeDepth = depth;
            } else if (treeDepth >= 0 && depth == treeDepth + 1) {
                inShape = name == QLatin1String("sp");
                placeholder = false;
                if (name == QLatin1String("pic") || name == QLatin1String("graphicFrame") ||
                    name == QLatin1String("grpSp") || name == QLatin1String("cxnSp"))
                    ++shapes;
            } else if (inShape && name == QLatin1String("ph")) {
                placeholder = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (inShape && treeDepth >= 0 && depth == treeDepth + 1) {
                if (!placeholder)
                    ++shapes;
                inShape = false;
            }
            if (depth == treeDepth)
                treeDepth = -2; // one tree only
            --depth;
        }
    }
    return xml.hasError() ? -1 : shapes;
}

} // namespace

OfficeArchive::Survey OfficeArchive::survey(QIODevice* device, const Limits& limits)
{
    Survey out;
    if (!device || !device->isOpen() || device->isSequential() || !device->seek(0))
        return out;
    const QByteArray magic = device->read(4);
    if (magic.size() < 4 || u32(magic.constData()) != kLocalSignature)
        return out;
    out.isArchive = true;
    std::vector<Entry> entries;
    QString error;
    if (!readDirectory(device, limits.maxEntries, &entries, &error)) {
        out.acceptable = false;
        out.refusal = error;
        return out;
    }
    out.entries = int(entries.size());
    const qint64 bound = limits.maxInflatedBytes;
    for (const Entry& entry : entries) {
        qint64 counted = qint64(std::min<quint64>(entry.size, quint64(bound) + 1));
        // Encrypted parts and methods the office cannot unpack are counted by their header.
        if (!(entry.flags & kEncrypted) && (entry.method == kStored || entry.method == kDeflated)) {
            qint64 produced = 0;
            const bool markup = isMarkup(entry.name);
            MarkupCheck check;
            const Sink sink =
                markup ? Sink([&check](const char* data, qint64 size) { check.feed(data, size); }) : Sink();
            const bool inflated = inflateEntry(device, entry, bound - out.inflatedBytes, sink, &produced);
            counted = std::max(counted, produced);
            // The office leaves a part it cannot parse out and shows the rest: a slide or a
            // sheet of it comes out empty.
            if (markup && produced <= bound - out.inflatedBytes && (!inflated || !check.wellFormed())) {
                out.acceptable = false;
                out.refusal = QString("part %1 is damaged").arg(QString::fromUtf8(entry.name.left(200)));
                return out;
            }
        }
        out.inflatedBytes = std::min(out.inflatedBytes + counted, bound + 1);
        if (out.inflatedBytes > bound) {
            out.acceptable = false;
            out.refusal = QString("the document inflates past %1 MiB (part %2)")
                              .arg(bound >> 20)
                              .arg(QString::fromUtf8(entry.name.left(200)));
            return out;
        }
    }
    const QByteArray mainPart = mainPartName(device, entries);
    QStringList slideIds;
    if (mainPart.isEmpty() || !listedSlideIds(readSmallPart(device, entries, mainPart), &slideIds))
        return out;
    out.listedSlides = int(slideIds.size());
    const QMap<QString, QByteArray> targets = relationshipTargets(device, entries, mainPart);
    for (int i = 0; i < slideIds.size(); ++i) {
        const QByteArray part = targets.value(slideIds.at(i));
        if (!findEntry(entries, part)) {
            // The office shows a slide it has no part for as an empty page.
            out.acceptable = false;
            out.refusal = QString("slide %1 of the presentation has no part").arg(i + 1);
            return out;
        }
        out.slideShapes.append(ownShapes(readSmallPart(device, entries, part)));
    }
    return out;
}

OfficeArchive::Survey OfficeArchive::surveyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Survey();
    return survey(&file);
}

bool OfficeArchive::readPart(QIODevice* device, const QString& name, qint64 maxBytes, QByteArray* out)
{
    std::vector<Entry> entries;
    QString error;
    if (!device || !device->isOpen() || device->isSequential() ||
        !readDirectory(device, kMaxEntries, &entries, &error))
        return false;
    const Entry* entry = findEntry(entries, name.toUtf8());
    if (!entry || (entry->flags & kEncrypted) || (entry->method != kStored && entry->method != kDeflated))
        return false;
    out->clear();
    qint64 produced = 0;
    const Sink keep = [out](const char* data, qint64 size) { out->append(data, int(size)); };
    return inflateEntry(device, *entry, maxBytes, keep, &produced);
}

QStringList OfficeArchive::partNames(QIODevice* device)
{
    std::vector<Entry> entries;
    QString error;
    QStringList names;
    if (!device || !device->isOpen() || device->isSequential() ||
        !readDirectory(device, kMaxEntries, &entries, &error))
        return names;
    for (const Entry& entry : entries)
        names.append(QString::fromUtf8(entry.name));
    return names;
}
