/*
 * Paints the box in two steps, first the frame and arrow as the style draws them, then a label
 * whose text shownText() has cut to the field's width, measured anew at each call.
 */
#include "meeting/widgets/ElidedComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideRight);
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

QString ElidedComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The text starts after the icon and a gap of 4: with a field at 3 and a 16-pixel icon it
    // starts at 23.
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    // The label is drawn one pixel in from each side of the field.
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, field.width() - 2));
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    // Without a current entry the option keeps the placeholder set above, which shownText() knows
    // nothing of.
    if (!isEditable())
        option.currentText = currentIndex() < 0 ? option.currentText : shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
