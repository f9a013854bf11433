// What the member and chat items' floating windows share: their title bar's close button
// and hidden pin, the automatic close when they lose the activation, and the parent the
// full-screen floating bar's buttons float them over.
#pragma once

class QToolButton;
class QWidget;
class StandardTitleBar;

// Names the title bar's close button for the style sheet and appends the pin ("Automatic
// close"), hidden and checked as `pinned`.
QToolButton* addPopWindowPin(StandardTitleBar* title, bool pinned);
// True when the application's active window is the floating window or lies inside it.
bool floatWindowHoldsActiveWindow(QWidget* floatWindow);
// Closes the window 200 ms later, unless it is gone by then.
void closeWindowLater(QWidget* window);
// The floating bar's buttons float items over the floating bar's parent.
QWidget* floatBarParent();
