// The console's "Operating instructions": how to start a telephone conference and the
// keypad commands, with the box that stops the window from opening by itself after a
// login. Modal, owned by its opener, which stores the box's state in setting 1004.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace telcon {

class CmdHelpDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit CmdHelpDlg(QWidget* parent);

    bool getCheckState() const { return checkState; }
    QCheckBox* checkBox() const { return m_checkBox; }
    QPushButton* okButton() const { return m_ok; }
    QTextEdit* textEdit() const { return m_text; }

  public slots:
    void setCheckStateByisShowAgain(bool bCheck);

  protected slots:
    void slotOk() { accept(); }

  private:
    QTextEdit* m_text = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QPushButton* m_ok = nullptr;
    bool checkState = false;
};

} // namespace telcon
