// Asks the host to grant or reject a member's request to become the presenter. One
// dialog at a time; requests of further members wait in line and get their dialog,
// in the order they came, when the open one closes.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <ice/Control/ConferenceMember.h>

#include <QList>
#include <string>

class QLabel;

class applyDemoDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open dialog (a further applicant joins the line) or a new one for termId.
    static applyDemoDlg* instance(short termId, QWidget* parent);
    static applyDemoDlg* current();
    // Applicants waiting behind the open dialog, first in line first.
    static QList<short> waiting();

    applyDemoDlg(short termId, QWidget* parent);
    ~applyDemoDlg() override;

    short applicant() const { return m_termId; }

  public slots:
    void slot_rejectApply();
    void slot_proveApply();

  private:
    void initUi();
    void connectButtons();
    void answer(bool allow);
    void memberLeft(short operId, Conference::Member member, std::string reason);

    QLabel* m_label = nullptr;
    short m_termId;
};
