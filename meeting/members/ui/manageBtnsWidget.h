// The four buttons that go with the member list: the host menu, invitation, the
// telephone switch and the own microphone. They follow the own role and audio state.
#pragma once

#include <QWidget>

class PopupInfoDat;
class QMenu;
class QToolButton;

class manageBtnsWidget : public QWidget {
    Q_OBJECT
  public:
    explicit manageBtnsWidget(QWidget* parent = nullptr);
    ~manageBtnsWidget() override;

    void updateButtons(bool micAllowed);
    QToolButton* button(const char* objectName) const;
    QMenu* hostMenu() const { return m_hostMenu; }

  protected slots:
    void askSpeakClicked();
    void inviteClicked();
    void pstnCtrlClicked();
    void slot_updatePopInfo(PopupInfoDat& info);
    void slot_closeTone();
    void slot_aboutToShowHostMenu();

  private:
    QToolButton* m_manage;
    QToolButton* m_invite;
    QToolButton* m_pstn;
    QToolButton* m_ask;
    QMenu* m_hostMenu = nullptr;
};
