#include "meeting/whiteboard/ui/canvas/KInsideText.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

KInsideText::KInsideText(QGraphicsItem* owner) : QGraphicsTextItem(owner), m_owner(owner)
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document()->setDefaultTextOption(option);
    setAcceptHoverEvents(true);
    connect(this, &KInsideText::lostFocus, this, &KInsideText::editorLostFocus);
    updateGeometry();
    connect(document(), &QTextDocument::contentsChange, this,
            qOverload<int, int, int>(&KInsideText::updateGeometry));
}

void KInsideText::setArea(const QRectF& r)
{
    m_area = r;
    updateGeometry();
}

void KInsideText::setLabelFont(const QFont& font)
{
    setFont(font);
    updateGeometry();
}

bool KInsideText::isEditing() const
{
    return hasFocus() && textInteractionFlags() == Qt::TextEditorInteraction;
}

void KInsideText::updateGeometry()
{
    setTextWidth(-1);
    QRectF b = boundingRect();
    if (float(m_area.width()) < float(b.width()))
        setTextWidth(float(m_area.width()));
    b = boundingRect();
    if (m_alignment & (Qt::AlignHCenter | Qt::AlignVCenter)) {
        const float x = float(m_area.left()) + (float(m_area.width()) - float(b.width())) / 2;
        const float y = float(m_area.top()) + (float(m_area.height()) - float(b.height())) / 2;
        setPos(x + 10, y);
    }
}

QRectF KInsideText::boundingRect() const
{
    return QGraphicsTextItem::boundingRect().adjusted(-10, 0, 10, 0);
}

QPainterPath KInsideText::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void KInsideText::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const int kind = m_owner ? m_owner->data(WB_DATA_KIND).toInt() : 0;
    if (kind == WB_EK_SOLID_RECT || kind == WB_EK_SOLID_ROUNDRECT || kind == WB_EK_SOLID_ELLIPSE) {
        const QColor c = painter->brush().color();
        setDefaultTextColor(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha()));
    }
    const int mode = m_toolBar ? m_toolBar->currentMode() : MODE_SELECT;
    if (m_hovered && mode == MODE_SELECT) {
        QStyleOptionGraphicsItem marked(*option);
        marked.state |= QStyle::State_HasFocus | QStyle::State_Selected;
        QGraphicsTextItem::paint(painter, &marked, widget);
        return;
    }
    QGraphicsTextItem::paint(painter, option, widget);
}

void KInsideText::paste()
{
    pastePlainText(this);
}

void KInsideText::editorLostFocus()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    if (textInteractionFlags() == Qt::TextEditorInteraction)
        setTextInteractionFlags(Qt::NoTextInteraction);
    if (toPlainText() != m_previousName)
        emit itemNameChanged();
}

bool KInsideText::event(QEvent* ev)
{
    if (takePasteKey(ev, this))
        return true;
    return QGraphicsTextItem::event(ev);
}

void KInsideText::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
}

void KInsideText::focusOutEvent(QFocusEvent* event)
{
    const QWidget* focus = QApplication::focusWidget();
    const QString name = focus ? focus->objectName() : QString();
    const bool toolBarPick = name == "fontlist" || name == "fontlistsize" || name == "Oid_FontColorWidget";
    if (!(toolBarPick && textInteractionFlags() == Qt::TextEditorInteraction))
        emit lostFocus();
    QGraphicsTextItem::focusOutEvent(event);
}

void KInsideText::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = true;
    update();
    QGraphicsTextItem::hoverEnterEvent(event);
}

void KInsideText::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = true;
    const int mode = m_toolBar ? m_toolBar->currentMode() : MODE_SELECT;
    if (mode == MODE_SELECT)
        setCursor(Qt::IBeamCursor);
    else if (m_toolBar)
        setCursor(m_toolBar->toolCursor(mode, mode == MODE_ERASER ? 1 : 0));
    QGraphicsTextItem::hoverMoveEvent(event);
}

void KInsideText::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = false;
    update();
    QGraphicsTextItem::hoverLeaveEvent(event);
}

void KInsideText::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mousePressEvent(event);
    if (textInteractionFlags() == Qt::NoTextInteraction) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        m_previousName = toPlainText();
    }
    setFocus(Qt::OtherFocusReason);
    const int position = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
    if (position >= 0) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(position, QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    }
    if (m_owner && m_owner->scene()) {
        m_owner->scene()->clearSelection();
        m_owner->setSelected(true);
    }
    event->accept();
}
