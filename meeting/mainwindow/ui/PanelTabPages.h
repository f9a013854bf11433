// The answers page (kind 11) and the media page (kind 7): each hosts another feature's
// panel, hands it to the second monitor while the display shows the page's item and
// tells the view synchronisation which fixed tab it is.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

class QLabel;
class QVBoxLayout;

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

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_label = nullptr;

  private:
    int m_kind;
    int m_dualItem;
    int m_titleActionId;
};

class QATabPage : public PanelTabPage {
    Q_OBJECT
  public:
    static constexpr int kDualDisplayItem = 3;
    explicit QATabPage(QWidget* parent);
    ~QATabPage() override;
};

class PlaceLogger;

class MeidaTabPage : public PanelTabPage {
    Q_OBJECT
  public:
    static constexpr int kDualDisplayItem = 2;
    explicit MeidaTabPage(QWidget* parent);
    ~MeidaTabPage() override;

    void setFullScreen(bool full) override;
    void setTabHidden(bool hidden) override;

  public slots:
    void ss_exitFullScreen(QWidget* pWidget);

  private:
    PlaceLogger* m_places = nullptr;
};
