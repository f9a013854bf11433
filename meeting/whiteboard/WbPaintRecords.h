// The three records a drawn element travels in: the network paint record inside an
// element's paintInfo bytes, the item paint record of the board clipboard and board files
// (which carries a picture's pixels), and the clipboard sequence "wbmimedata". All are
// QDataStream bytes in the version 4.8 form, big-endian, so that they stay readable by
// every other client and every stored file.
//
// The readers take bytes from peers and files: they check every count and length against
// the bytes left before anything is allocated, refuse gradient and texture fills (nothing
// draws them), cap a picture's size, and build nothing from a record that fails.
#pragma once

#include "meeting/core/modules/SyncMgr.h"

#include <ice/Control/ConferenceShared.h>

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMetaType>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

// The element kinds: item data key 0 of every board item.
enum WB_ELEMENT_KIND {
    WB_EK_INDICATOR = 1,
    WB_EK_HOTSPOT = 2,
    WB_EK_TURN_PAGE = 3,
    WB_EK_PENCIL = 4,
    WB_EK_PEN = 5,
    WB_EK_LINE = 6,
    WB_EK_ARROW = 7,
    WB_EK_DOUBLE_ARROW = 8,
    WB_EK_TEXT = 9,
    WB_EK_SOLID_RECT = 10,
    WB_EK_HOLLOW_RECT = 11,
    WB_EK_SOLID_ROUNDRECT = 12,
    WB_EK_HOLLOW_ROUNDRECT = 13,
    WB_EK_SOLID_ELLIPSE = 14,
    WB_EK_HOLLOW_ELLIPSE = 15,
    WB_EK_PICTURE = 16,
    WB_EK_HIGHLIGHTER = 17,
};

// Item data keys of board items.
enum WB_DATA_KEY {
    WB_DATA_KIND = 0,    // int: WB_ELEMENT_KIND
    WB_DATA_DRAWING = 1, // bool: still being drawn by the local user
    WB_DATA_SERIAL = 3,  // int: second half of the element id
    WB_DATA_TERMID = 4,  // int: first half, the creator's terminal id
    WB_DATA_PICTURE = 5, // QString: a picture's bare file name
};

// Kinds 4 to 17 are stored, sent and copied.
inline bool isStoredElementKind(int kind)
{
    return kind >= WB_EK_PENCIL && kind <= WB_EK_HIGHLIGHTER;
}

// The network paint record (an element's paintInfo).
struct WbElementPaintInfo {
    quint8 format = 0;
    quint8 kind = 0;
    QRectF rect;
    QPen pen;
    QBrush brush;
    QFont font;
    QString text;
    QColor textColor;
    QString pictureName;
    QLineF line;
    QPainterPath path;
};

// The item paint record (board clipboard, board files). The picture is the stream form
// of a pixmap, held as an image so that no window system is needed to read it.
struct WbItemPaintInfo {
    quint8 format = 0;
    quint8 kind = 0;
    QPointF pos;
    QRectF rect;
    QPen pen;
    QBrush brush;
    QFont font;
    QString text;
    qint32 textWidth = 0;
    QColor textColor;
    QImage picture;
    QLineF line;
    QPainterPath path;
};

// One entry of the board clipboard.
struct WbMimeDataPaintInfo {
    QByteArray paintInfo; // one WbItemPaintInfo
    Conference::TabID boardId{0, 0};
    int termId = 0;
    int serial = 0;
    int pageIndex = 0;
};
using WbMimeDataPaintInfoSeq = QList<WbMimeDataPaintInfo>;

// The clipboard's format name.
inline const char* wbMimeDataFormat()
{
    return "wbmimedata";
}

// Largest side and area of a picture a record may carry.
constexpr int kWbMaxPictureSide = 8192;
constexpr qint64 kWbMaxPicturePixels = qint64(4096) * 4096;

// Appends the record's bytes to out.
void writeElementPaintInfo(const WbElementPaintInfo& info, Ice::ByteSeq& out);
// False (and a log line) for a record that describes no element: another format, a
// length or count past the bytes, a refused fill, a short record.
bool readElementPaintInfo(const Ice::ByteSeq& bytes, WbElementPaintInfo& info);

QByteArray writeItemPaintInfo(const WbItemPaintInfo& info);
bool readItemPaintInfo(const QByteArray& bytes, WbItemPaintInfo& info);

// The clipboard sequence: a 16-bit count, then per entry the paint record, the board id's
// two halves, serial, terminal id and page (serial before terminal id). A reader that
// fails leaves the stream's status set and the sequence empty.
QDataStream& operator<<(QDataStream& s, const WbMimeDataPaintInfoSeq& seq);
QDataStream& operator>>(QDataStream& s, WbMimeDataPaintInfoSeq& seq);
QByteArray writeMimeDataSeq(const WbMimeDataPaintInfoSeq& seq);
bool readMimeDataSeq(const QByteArray& bytes, WbMimeDataPaintInfoSeq& seq);

// Registers the sequence as a meta-type once per process.
void registerWbMimeDataMetaType();

Q_DECLARE_METATYPE(WbMimeDataPaintInfoSeq)
