// The right bar's member item (id 1): the member page under a title strip with the
// member-management buttons, floating into a narrow frameless window. It puts the own
// microphone and a "Participants" button on the full-screen floating bar; the latter
// floats and docks the item there and flashes when the docked page wants attention.
#pragma once

#include "meeting/mainwindow/ui/RightBarItem.h"

class QToolButton;

class MemberItem : public RightBarItem {
    Q_OBJECT
  public:
    MemberItem(int itemId, QWidget* parent);
    ~MemberItem() override;

    QWidget* contentWidget() const override { return m_page; }
    QToolButton* floatBarMicButton() const { return m_floatBarMic; }
    QToolButton* floatBarMemberButton() const { return m_floatBarMember; }
    QWidget* manageButtons() const { return m_manageBtns; }
    bool isPinned() const { return m_pinned; }
    // The own microphone button follows the own terminal and the terminal carrying the
    // own voice (a bound telephone); changes of other members leave it alone.
    void applyOwnMicLook(short termID, short ownTermID, short voiceTermID);

  public slots:
    void OnUpdateUI();
    void UpdateMemberTitle(bool bVList);
    void OnMemberEventNeedDeal();
    void slot_audioBtnStateChanged(short termID);
    void OnFullBar_PopMember();
    void slot_PopDlgAcitveChanged(bool bActive);
    void slot_pinBtnChanged(bool bChecked);

  protected:
    QWidget* createFloatDlg(QWidget* parent) override;
    QRect defaultFloatGeometry() const override;
    void dockContent() override;

  private:
    bool m_pinned = true;
    QToolButton* m_floatBarMic = nullptr;
    QToolButton* m_floatBarMember = nullptr;
    QPointer<QWidget> m_page;
    QWidget* m_manageBtns = nullptr;
};
