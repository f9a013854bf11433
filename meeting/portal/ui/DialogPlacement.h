// Where the portal's dialogs open: sized and centred over the window that opens them
// before their own native window exists. Placed only once shown (as a dialog is by
// default), the window manager's answers to the late move can leave the dialog
// believing it lies at the screen's corner, and the boxes and lists it opens then appear
// there.
#pragma once

class QWidget;

void placeOverOwner(QWidget* dialog);
