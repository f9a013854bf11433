// Re-measuring after a label's word wrap changed: only the label's own layout learns of
// it, while the layouts between it and its window keep their cached answers.
#pragma once

class QWidget;

// Invalidates every layout (nested ones included) from the widget's parent up to top,
// then activates top's layout.
void refreshLayoutsUpTo(QWidget* widget, QWidget* top);
