// A modal one-line input in the client's frameless dialog look.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QLineEdit>

class QDialogButtonBox;
class QLabel;

class ZTInputBox : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit ZTInputBox(QWidget* parent = nullptr);

    // The text on OK (*ok true), empty on Cancel or close (*ok false).
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& text = QString(),
                           bool* ok = nullptr);

    QLabel* promptLabel() const { return m_label; }
    QLineEdit* lineEdit() const { return m_edit; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }

  private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QDialogButtonBox* m_buttons;
};
