// The right bar's chat item (id 2): the combined chat and questions panel under a title
// strip whose IM / Pub-QA / My-QA buttons show while the item is collapsed, floating into
// a frameless tool window. Its "Chat" button on the full-screen floating bar floats and
// docks it there and flashes when a message arrives while the item is docked.
#pragma once

#include "meeting/mainwindow/ui/RightBarItem.h"

class QToolButton;

class ImItem : public RightBarItem {
    Q_OBJECT
  public:
    ImItem(int itemId, QWidget* parent);
    ~ImItem() override;

    QWidget* contentWidget() const override { return m_content; }
    // 0 chat, 1 all questions, 2 own questions.
    void showTab(int index);
    QToolButton* floatBarChatButton() const { return m_floatBarIM; }
    QToolButton* imButton() const { return m_imBtn; }
    QToolButton* pubQaButton() const { return m_pubQaBtn; }
    QToolButton* myQaButton() const { return m_myQaBtn; }
    bool isPinned() const { return m_pinned; }

  public slots:
    void OnUpdateUI();
    void OnFullBar_PopIM();
    void slot_ReceivedAIMMsg();
    void chatActionTriggeredSlot(bool checked);
    void slot_PopDlgAcitveChanged(bool bActive);
    void slot_pinBtnChanged(bool bChecked);
    void OnIMBtnClicked();
    void OnPubQABtnClicked();
    void OnMyQABtnClicked();

  protected:
    QWidget* createFloatDlg(QWidget* parent) override;
    QRect defaultFloatGeometry() const override;
    void dockContent() override;
    void dropDownChanged(bool bDropDown) override;

  private:
    QToolButton* makeTitleButton(const QString& text, int width, int badgeId, int position);

    bool m_pinned = true;
    QToolButton* m_floatBarIM = nullptr;
    QPointer<QWidget> m_content;
    QToolButton* m_imBtn = nullptr;
    QToolButton* m_pubQaBtn = nullptr;
    QToolButton* m_myQaBtn = nullptr;
};

// Where the chat window floats when none is remembered: a strip along the right edge of
// screen `s` in full screen, else centred (3/5 of the height, 7/6 of that wide) but clear
// of the last `barWidth` pixels.
QRect chatDefaultFloatGeometry(const QRect& s, int barWidth, bool fullScreen);
