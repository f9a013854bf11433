// The recording tab: quality and region of the next local recording.
#pragma once

#include "meeting/mainwindow/ui/settings/tabBase.h"

class tabRecord : public tabBase {
    Q_OBJECT

  public:
    explicit tabRecord(systemSettingDlg* host);

    int apply() override;
    void cancel() override {}
    void load() override;
    void connectUi() override {}

    // 1 poor .. 4 very good, from the checked button; 1 when none is checked.
    int recordQuality() const;
    // 2 the program's own windows, else 1 the entire screen.
    int recordRegion() const;
};
