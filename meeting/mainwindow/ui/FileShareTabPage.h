// The net-disk page (kind 10): hosts the file-sharing feature's panel under the fixed tab
// 10; it never follows the presenter.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

class FileShareTabPage : public CTabPageBase {
    Q_OBJECT
  public:
    // The panel's unread badge sits on the page's title tab button.
    FileShareTabPage(QWidget* parent, QWidget* titleButton);

    Conference::TabID getMainTabId() override;
    QWidget* panel() const { return m_panel; }

  private:
    QWidget* m_panel = nullptr;
};
