// Sizing of word-wrapped labels inside small windows (message box, tips, pop-ups).
#pragma once

class QLabel;
class QWidget;

// Re-measuring after a label's word wrap changed: only the label's own layout learns of
// it, while the layouts between it and its window keep their cached answers. Invalidates
// every layout (nested ones included) from the widget up to top, then activates top's.
void refreshLayoutsUpTo(QWidget* widget, QWidget* top);

// The width the label's text takes on one line.
int naturalTextWidth(QLabel* label);
// Wraps the label at a fixed width and lets top take the size that shows every line.
void fixWrappedWidth(QLabel* label, int width, QWidget* top);
