// The main meeting window's title bar: the application menu button, one tab button per
// feature page, the button that returns the view to the presenter and the window
// buttons.
#pragma once

#include "meeting/widgets/TitleBar.h"

#include <array>
#include <map>

class PlaceLogger;
class QAction;
class QToolButton;
class Ui_titlebar;

class CMainTitleBar : public TitleBar {
    Q_OBJECT
  public:
    // Tab-button slots by page: 0 whiteboard, 1 documents, 2 screen sharing, 3 media,
    // 4 videos, 5 vote, 6 not used, 7 answers, 8 net disk, 9 meeting information.
    static constexpr int kSlotCount = 10;

    CMainTitleBar(QNoNCDialog* host, int buttonMask);
    ~CMainTitleBar() override;

    // The button of a page kind; null for a kind without one.
    QToolButton* createTabButton(int kind);
    QToolButton* tabButton(int index) const;
    QToolButton* syncWithDemoButton() const;
    QToolButton* mainMenuButton() const;
    const std::map<QAction*, QToolButton*>& actionButtons() const { return m_actionButtons; }
    Ui_titlebar* form() const { return m_ui; }

    // The slot of a page kind; -1 for a kind without a button.
    static int slotOfKind(int kind);

  private:
    QToolButton* newTabButton(int actionId, const QString& objectName);

    Ui_titlebar* m_ui;
    std::array<QToolButton*, kSlotCount> m_tabButtons{};
    std::map<QAction*, QToolButton*> m_actionButtons;
    PlaceLogger* m_places = nullptr;
};
