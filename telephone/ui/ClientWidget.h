// Everything between the console window's title bar and status bar: from left to
// right the pane column (address book over invite list), the participant list and the
// meeting information panel. It keeps the lists consistent: contacts chosen in the
// address book go to the invite list, a telephone number that joins leaves the invite
// list and comes back when it hangs up (not when the console invited it out), and the
// tenth telephone row switches the entrance tone off once per meeting.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"
#include "meeting/core/settings/RunFacts.h"

#include <QSet>
#include <QWidget>
#include <memory>
#include <string>

#include <ice/Control/ConferenceMember.h>

namespace telcon {

class ConfInfo;
class InvitePage;
class MemberList;
class RightBar;

class ClientWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ClientWidget(QWidget* parent = nullptr, std::shared_ptr<SharedRunFacts> facts = nullptr);

    RightBar* rightBar() const { return m_rightBar; }
    MemberList* memberList() const { return m_memberList; }
    ConfInfo* confInfo() const { return m_confInfo; }

  public slots:
    void slot_addContacts(QSet<ContactSetItem>& datas);
    void slot_addContact(const ContactSetItem& item, bool startNow);
    void enteredSlot(short terminalId, bool);
    void leftSlot(short opetationID, const Conference::Member& member, const std::string& reason);
    void slot_memberInfoUpdate();

  private:
    InvitePage* invitePage() const;

    RightBar* m_rightBar = nullptr;
    MemberList* m_memberList = nullptr;
    ConfInfo* m_confInfo = nullptr;
};

} // namespace telcon
