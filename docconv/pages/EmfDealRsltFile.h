// Result files of converted pages: a 14-byte little-endian header (magic 0x88888888,
// version 0x0101, format, length) followed by the page data.
#pragma once

#include <QByteArray>
#include <QString>

namespace EmfDealRsltFile {
constexpr quint32 kMagic = 0x88888888;
constexpr quint16 kVersion = 0x0101;
constexpr int kHeaderBytes = 14;

// Stored formats.
enum Format : int { FormatEmf = 0, FormatEmfJpeg = 1, FormatPicture = 2, FormatAnimPage = 3 };
// getPicDataFromFile's failure value.
constexpr int kReadFailed = 4;
} // namespace EmfDealRsltFile

// Page kinds that loadEmfDealRslt gives the display manager.
enum class PageKind : int { Metafile = 0, Picture = 1, AnimPage = 2, Failed = 3 };

bool WrtEmfDealRsltFile(const QString& path, const QByteArray& data, int format);
// The stored format, or kReadFailed; a length beyond the file is refused before reading.
int getPicDataFromFile(const QString& path, QByteArray& data);
// The page kind; format-1 pages come back with their bitmap records rebuilt.
PageKind loadEmfDealRslt(const QString& path, QByteArray& data);
