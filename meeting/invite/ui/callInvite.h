// The "Call out" page: typed or picked telephone numbers become rows, the server is
// asked to call them, and each row follows its call state (ringing, connected, hung
// up ...) with links to call again, hang up or delete.
#pragma once

#include "meeting/invite/ui/InviteePage.h"

#include <ice/Control/Conference.h>

#include <string>

class QPushButton;
class QToolButton;

class callInvite : public InviteePage {
    Q_OBJECT
  public:
    explicit callInvite(QWidget* parent);

    // A row for every telephone invitee the module holds.
    void refreshInvitees();
    // The first row of each contact's number shows that the request failed.
    void markInviteFailed(const Conference::ContactSeq& contacts);
    QCheckBox* sendSmsBox() const { return m_sendSms; }

  public slots:
    void addRowSlot();
    void clickedLinkBtnSlot();
    void operateSlot(QString strPhoneNum, int index);
    void clickedCallBtnSlot();
    void res_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void res_pstnEntered(std::string pstnNumber);
    void leftSlot(short operationId, Conference::Member member, std::string reason);

  private:
    void addInviteeRow(const Conference::InvitedMember& member);
    void setRowState(int row, int state);
    bool callOptionOrTell();

    QPushButton* m_call = nullptr;
    QToolButton* m_callSelected = nullptr;
    QCheckBox* m_sendSms = nullptr;
};
