// The main menu that drops from the status bar's menu button. The main window owns the
// menu and registers its maker here (ProcessInstance<MainMenuPopup>), so that the status
// bar opens it without linking the window.
#pragma once

class QToolButton;
class QWidget;

class MainMenuPopup {
  public:
    virtual ~MainMenuPopup() = default;
    // Makes the menu with parent and anchor button and shows it; the menu unchecks the
    // button when it closes.
    virtual void popUp(QWidget* parent, QToolButton* anchor) = 0;
};
