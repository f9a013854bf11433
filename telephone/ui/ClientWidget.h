// Everything between the console window's title bar and status bar: from left to
// right the pane column (address book over invite list), the participant list and the
// meeting information panel.
#pragma once

#include <QWidget>

namespace telcon {

class ConfInfo;
class MemberList;
class RightBar;

class ClientWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ClientWidget(QWidget* parent = nullptr);

    RightBar* rightBar() const { return m_rightBar; }
    MemberList* memberList() const { return m_memberList; }
    ConfInfo* confInfo() const { return m_confInfo; }

  private:
    RightBar* m_rightBar = nullptr;
    MemberList* m_memberList = nullptr;
    ConfInfo* m_confInfo = nullptr;
};

} // namespace telcon
