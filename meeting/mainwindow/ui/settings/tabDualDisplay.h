// The second-monitor tab: which page the second screen shows.
#pragma once

#include "meeting/mainwindow/ui/settings/tabBase.h"

class tabDualDisplay : public tabBase {
    Q_OBJECT

  public:
    explicit tabDualDisplay(systemSettingDlg* host);

    int apply() override;
    void cancel() override {}
    void load() override;
    void connectUi() override;

  public slots:
    void slot_stateChanged(int nState);
};
