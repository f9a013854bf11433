// The answers page (kind 11): hosts the questions feature's panel.
#pragma once

#include "meeting/mainwindow/ui/PanelTabPage.h"

class QATabPage : public PanelTabPage {
    Q_OBJECT
  public:
    static constexpr int kDualDisplayItem = 3;
    explicit QATabPage(QWidget* parent);
    ~QATabPage() override;
};
