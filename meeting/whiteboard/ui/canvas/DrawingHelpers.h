// Free helpers of the boards, their items and commands, and the screen marks: arrow
// heads, hit shapes, rectangle conversions, the pens and brush of selection frames and
// resize handles, the shadow frame of thumbnails, the element-kind groups an attribute
// change applies to, item geometry accessors, the preparation of inserted pictures, and
// the reference count that keeps an item alive while undo commands hold it.
// GUI thread only; the reference map is process-wide.
#pragma once

#include <QBrush>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QEvent;
class QGraphicsItem;
class QGraphicsTextItem;
class QWidget;

// The two strokes of an arrow head whose tip is at to, each length long, 0.45 rad either
// side of the shaft. from == to points the shaft left.
void calcArrowLines(const QPointF& from, const QPointF& to, QLineF* left, QLineF* right, int length);
// The hit-test shape of a path drawn with pen: its stroke (at least 0.01 wide) with the
// path itself added; an empty path stays empty.
QPainterPath shapeFromPath(const QPainterPath& path, const QPen& pen);
// Left, top, width and height truncated toward zero.
QRect rectFToRect(const QRectF& rect);
// The rectangle spanned by two points, both corners included.
QRect rectFromPoints(const QPoint& a, const QPoint& b);
QPen selectionPen();
QPen handlePen();
// White, but without fill pattern: handles are drawn as outlines.
QBrush handleBrush();
// A new parentless container showing w with a shadow along its right and bottom edges.
QWidget* createShadowFrame(QWidget* w);
// Loads source, scales it into 1960 x 1960 when larger (keeping the aspect), saves it to
// target as JPEG of quality 95. False for an unreadable source or a failed save.
bool preparePicture(const QString& source, const QString& target);

// The element kind of a paint mode (0 for modes that draw nothing).
int modeToElementKind(int mode);
bool isColourCapable(const QGraphicsItem* item);
bool isPenCapable(const QGraphicsItem* item);
// Texts and named shapes that are finished (item data 1 present and false).
bool isTextCapable(const QGraphicsItem* item);
enum GeometryGroup { GeometryNone = 0, GeometryRect = 1, GeometryLine = 2, GeometryText = 3 };
int geometryGroup(const QGraphicsItem* item);
// Each leaves out unchanged for kinds outside its group.
void itemLine(const QGraphicsItem* item, QLineF* out);
void itemRect(const QGraphicsItem* item, QRectF* out);
void itemText(const QGraphicsItem* item, QString* out);

// One more undo command holds item.
void addUndoItemRef(QGraphicsItem* item);
// One command lets item go; the last deletes an item that belongs to no scene.
void releaseUndoItemRef(QGraphicsItem* item);
// How many commands hold item (0 for one never referenced).
int undoItemRefCount(const QGraphicsItem* item);

// Inserts the clipboard's plain text (never its formatting or pictures) at item's cursor.
void pastePlainText(QGraphicsTextItem* item);
// A Paste key press pastes plain text and is taken (true); any other event is not.
bool takePasteKey(QEvent* event, QGraphicsTextItem* item);
