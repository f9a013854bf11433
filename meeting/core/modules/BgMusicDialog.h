// The background-music dialog of the main window (one for the process), as the status
// bar's music button opens it. The main window registers it (ProcessInstance<BgMusicDialog>).
#pragma once

class QWidget;

class BgMusicDialog {
  public:
    virtual ~BgMusicDialog() = default;
    // Creates the dialog on the first call (with parent) and shows it.
    virtual void showBgMusicDialog(QWidget* parent) = 0;
};
