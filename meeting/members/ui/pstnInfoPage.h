// The progress page of the telephone voice dialog: starts the call out, the call-in
// registration or the binding-code request and shows how it goes until the server
// binds the telephone.
#pragma once

#include "meeting/members/ui/pstnSelPage.h"

#include <ice/Control/Conference.h>

#include <QString>
#include <QWidget>

#include <string>

class QLabel;

class pstnInfoPage : public QWidget {
    Q_OBJECT
  public:
    explicit pstnInfoPage(pstnCallDlg* owner);
    ~pstnInfoPage() override;

    void start(const pstnChoice& choice);
    void showRingingCall(const QString& number);
    int callInKind() const { return m_kind; }

    // The dialling steps as HTML; an empty code leaves out the binding-code step and an
    // empty number asks for any phone.
    QString actionSteps(const QString& pin, const QString& number) const;

  public slots:
    void loginSuccess();
    void inviteStateChangedSlot(Conference::INVITE_TYPE t, const Conference::InvitedMember& iMember);
    void invitedFailSlot(Conference::INVITE_TYPE t, const Conference::ContactSeq& members,
                         const QString& reason);
    void setPSTNNumRsp(bool bSuccess, const std::string& num);
    void getPINSlot(const std::string& strPIN);
    void clickedLinkSlot(const QString& link);
    void getSelfInviteInfoSlot(int state);
    void getSelfInviteInfoExSlot();

  private:
    void buildForm();
    QString displayNumber() const;
    void callOut();
    void saveNumber();
    void startCallIn(int kind);
    bool isThisCall(Conference::INVITE_TYPE t, const Conference::Contact& contact) const;
    void showCallState(int state);
    void showCallFailed(const QString& reason);
    void endCallView();

    pstnCallDlg* m_owner;
    pstnChoice m_choice;
    int m_kind = 0;
    QString m_pin;
    QLabel* m_state = nullptr;
    QLabel* m_link = nullptr;
    QLabel* m_desc = nullptr;
};
