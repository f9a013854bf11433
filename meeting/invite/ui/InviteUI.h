// The "Invite others" window: a tab per way of inviting (telephone call, SMS, the
// meeting's link, and bridge terminals in meetings that have them). At most one exists;
// it is modeless and deletes itself when closed.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <ice/Control/Conference.h>

class QTabWidget;
class SMSInvite;
class callInvite;

class InviteUI : public QNoNCDialog {
    Q_OBJECT
  public:
    // Creates the dialog when none is open, then shows it.
    static void showInviteDlg(QWidget* parent);
    static InviteUI* current();

    explicit InviteUI(QWidget* parent);
    ~InviteUI() override;

    QTabWidget* tabs() const { return m_tabs; }
    callInvite* callPage() const { return m_call; }
    SMSInvite* smsPage() const { return m_sms; }

  public slots:
    void res_getInviteMembers(bool bSuccess);
    void res_invitedFail(Conference::INVITE_TYPE t, Conference::ContactSeq members, QString errStr);

  private:
    QTabWidget* m_tabs;
    callInvite* m_call;
    SMSInvite* m_sms;
};
