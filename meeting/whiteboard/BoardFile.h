// The board file (".cbb" for a whiteboard, ".cdd" for a document): a header with the
// board's kind and page geometry, the picture file of every document page, and every
// page's element records, oldest stacking first. One QDataStream in the 4.8 form; the
// stream stores no version of its own.
//
// The reader takes files from anywhere: it refuses a wrong magic or version, pages and
// sizes outside the bounds below, counts and lengths that do not fit the bytes, and keeps
// a stored picture name's suffix only when it is 1-4 letters or digits.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct BoardFileHeader {
    QString magic = QStringLiteral("ZTBoard");
    quint32 version = 1;
    quint32 type = 0;   // 0 whiteboard, 1 document
    quint32 format = 0; // 1 animated presentation
    quint32 pageCount = 0;
    quint32 width = 0; // page size in pixels, unrotated
    quint32 height = 0;
};

struct BoardPagePicture {
    quint32 page = 0;
    quint32 bgType = 0;
    QString fileName; // as stored; readers keep only its suffix (pictureSuffix)
    QByteArray data;  // the whole picture file; empty when it was missing
};

struct BoardFileContent {
    BoardFileHeader header;
    QList<BoardPagePicture> pictures;
    // Per page, from page 0: the item paint records of its elements.
    QList<QList<QByteArray>> pageElements;
};

constexpr quint32 kBoardFileMaxPages = 1000;
constexpr quint32 kBoardFileMaxSide = 8192;

// The file's bytes. A content with fewer page lists than pages ends after the last list
// (as a cancelled save leaves it).
QByteArray writeBoardFile(const BoardFileContent& content);

// Reads the header alone; true when the magic, version and bounds hold.
bool readBoardHeader(const QByteArray& bytes, BoardFileHeader& header);
bool readBoardHeaderFile(const QString& path, BoardFileHeader& header);

// Reads a whole file. A file that ends before a page's list leaves that page and the
// rest empty; anything else that does not fit fails with why set.
bool readBoardFile(const QByteArray& bytes, BoardFileContent& content, QString* why = nullptr);

// The suffix a stored picture name may lend its local copy: 1-4 ASCII letters or digits,
// lower-cased; empty otherwise.
QString pictureSuffix(const QString& storedName);
