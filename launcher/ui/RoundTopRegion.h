// The progress window's outline: rounded top corners, square bottom.
#pragma once

#include <QRegion>

class QWidget;

// The region for a window of width x height: a rounded rectangle 20 pixels high with
// 9 x 9 corner ellipses joined with the rectangle from y 10 down, each one pixel larger
// than the window.
QRegion roundTopRegion(int width, int height);
// Gives the window that region as its mask.
void setRoundTopRegion(QWidget* window);
