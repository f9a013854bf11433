// The "SMS notification" page: typed or picked mobile numbers become rows, the server
// is asked to send each the invitation SMS, and each row shows whether it went out.
#pragma once

#include "meeting/invite/ui/InviteePage.h"

#include <ice/Control/Conference.h>

class QPushButton;
class QToolButton;

class SMSInvite : public InviteePage {
    Q_OBJECT
  public:
    explicit SMSInvite(QWidget* parent);

    // A row for every SMS invitee the module holds.
    void refreshInvitees();
    // Every row of a contact's mobile number shows that sending failed.
    void markInviteFailed(const Conference::ContactSeq& contacts);
    static QString stateText(int state);

  public slots:
    void addRowSlot();
    void clickedLinkBtnSlot();
    void operateSlot(QString strEmialNum, int index);
    void clickedSendBtnSlot();
    void res_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void clickedCheckSMSSlot();

  private:
    void addInviteeRow(const Conference::InvitedMember& member);
    void markSending(int row);

    QPushButton* m_send = nullptr;
    QToolButton* m_check = nullptr;
    QToolButton* m_sendChecked = nullptr;
};
