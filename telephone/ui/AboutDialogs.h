// The console's two about boxes, chosen by setting 1011: `about`, the product's box
// (picture, name, version, web link, company, open-source note; one at a time, modeless,
// deleted when closed), and `AboutDlg`, the support box with the program folder and the
// start parameters, secrets redacted (modal, owned by its opener).
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace telcon {

class about : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open box, or a new one under parent.
    static about* instance(QWidget* parent);
    // The open box, null when none.
    static about* current();

    explicit about(QWidget* parent);
    ~about() override;

    QLabel* webLink() const { return label_w; }
    QLabel* versionLabel() const { return label_ver; }
    QPushButton* okButton() const { return pushButton; }
    QTextEdit* noteText() const { return textState; }

  public slots:
    void slot_linkClick(const QString& link);
    void slot_logoClick() {}

  private:
    QLabel* label_asn = nullptr;
    QLabel* label_ver = nullptr;
    QLabel* label_w = nullptr;
    QLabel* label_copy = nullptr;
    QLabel* label_pic = nullptr;
    QTextEdit* textState = nullptr;
    QPushButton* pushButton = nullptr;
};

class AboutDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit AboutDlg(QWidget* parent);

    // The program folder and the start parameters, as shown.
    static QString supportText();
    QTextEdit* textEdit() const { return m_text; }

  private:
    QTextEdit* m_text = nullptr;
};

} // namespace telcon
