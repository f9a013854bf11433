/*
 * Shortens a label's text when it is painted and leaves text() untouched, so shownText() follows
 * the width. isElided() compares the two, and both the painting and the tool tip take their branch
 * from it.
 */
#include "meeting/widgets/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // A text such as "<b>Al" is shown as typed; elidedText() measures and cuts plain characters
    // and would cut through a tag.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString ElidedLabel::shownText() const
{
    const int width = std::max(0, contentsRect().width() - 2 * margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, width);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // As narrow as the ellipsis: the layout may give the label less than its text needs.
    QSize hint = QLabel::minimumSizeHint();
    // What the label needs beside its text: the frame, which the contents rectangle leaves out,
    // and the margin on both sides, as shownText() takes it off.
    const int frame = width() - contentsRect().width() + 2 * margin();
    hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QChar(0x2026)) + frame));
    return hint;
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, area, align, palette(), isEnabled(), shownText(), foregroundRole());
}
