// The text of the SMS invitation, composed from the meeting's properties when the
// window opens: one non-modal window at most in the process, deleted when closed.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QLabel;

class SMSText : public QNoNCDialog {
    Q_OBJECT
  public:
    // Builds the window when none is open, then shows it.
    static void showSmsText(QWidget* parent);
    static SMSText* current();
    // The invitation as the meeting's properties give it now.
    static QString invitationText();

    explicit SMSText(QWidget* parent);
    ~SMSText() override;

    QLabel* infoLabel() const { return m_info; }

  private:
    QLabel* m_info;
};
