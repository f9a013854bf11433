// "Switch voice to telephone": moves the voice of one member's computer terminal to a
// telephone, by a call out or by calling in, and shows the binding when the server
// reports it. At most one dialog is current.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <ice/Control/ConferenceContact.h>

namespace Conference {
struct InvitedMember;
}

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class pstnInfoPage;
class pstnSelPage;

class pstnSuccessPage : public QWidget {
    Q_OBJECT
  public:
    explicit pstnSuccessPage(QWidget* parent);
    void setVoiceNumber(const QString& number);

  private:
    QLabel* m_state = nullptr;
};

class pstnCallDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // The current dialog when it is for termID; otherwise closes the current one and
    // builds a new one.
    static pstnCallDlg* instance(QWidget* parent, short termID);
    static pstnCallDlg* current();

    pstnCallDlg(QWidget* parent, short termID);
    ~pstnCallDlg() override;

    short termID() const { return m_termID; }
    void setBackEnabled(bool enabled);

    pstnSelPage* selPage() const { return m_sel; }
    pstnInfoPage* infoPage() const { return m_info; }
    pstnSuccessPage* successPage() const { return m_success; }
    QStackedWidget* pages() const { return m_stack; }

  public slots:
    void gotoNextPage();
    void gotoPrePage();
    void memberBindedSlot(short termID1, short termID2);
    void OnCountDown();
    void res_getInviteMembers(bool bSuccess);

  public slots:
    // Esc goes through the closing rules too.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildForm(QWidget* content);
    void resumeRingingCall(const Conference::InvitedMember& invitee, const Conference::ContactIdType& id);

    QWidget* m_form = nullptr;
    pstnSelPage* m_sel = nullptr;
    pstnInfoPage* m_info = nullptr;
    pstnSuccessPage* m_success = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_close = nullptr;
    short m_termID;
    int m_countDown = 0;
    QTimer* m_timer = nullptr;
};
