// A main-window page that hosts another feature's panel (the answers page, the media
// page): it hands the panel to the second monitor while the display shows the page's item
// and tells the view synchronisation which fixed tab it is.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

class QLabel;
class QVBoxLayout;
class SyncMgr;

class PanelTabPage : public CTabPageBase {
    Q_OBJECT
  public:
    PanelTabPage(int kind, int dualItem, int titleActionId, QWidget* parent);
    ~PanelTabPage() override;

    Conference::TabID getMainTabId() override;
    void setTabHidden(bool hidden) override;
    QWidget* panel() const { return m_panel; }
    QLabel* placeholderLabel() const { return m_label; }

  public slots:
    void ss_duralDisplayStart(int DualDisplayItem, QWidget* pDisplayDlg);
    void ss_duralDisplayStop(int DualDisplayItem);

  protected:
    void setPanel(QWidget* panel);
    // The view synchronisation of the run; null without one.
    static SyncMgr* syncModule();

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_label = nullptr;

  private:
    int m_kind;
    int m_dualItem;
    int m_titleActionId;
};
