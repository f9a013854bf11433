// A notice the control server pushes to the hosts (id 1: the enterprise account's
// balance is nearly used up). One box at a time; no close button, "I know!" closes it.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QLabel;

class serverNotifyDlg : public QNoNCDialog {
  public:
    // The open box (unchanged) or a new one for the id over the main window.
    static serverNotifyDlg* instance(int id);
    static serverNotifyDlg* current();

    serverNotifyDlg(int id, QWidget* parent);
    ~serverNotifyDlg() override;

    void setNotifyId(int id);

  private:
    QLabel* m_info = nullptr;
};
