// The console's advice for a telephone meeting with little noise (F1 on the console
// window): a fixed page and OK. Modal, owned by its opener.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QPushButton;
class QTextEdit;

namespace telcon {

class helpInfDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit helpInfDlg(QWidget* parent);

    QPushButton* okButton() const { return m_ok; }
    QTextEdit* textEdit() const { return m_text; }

  protected slots:
    void slotOk() { accept(); }

  private:
    QTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace telcon
