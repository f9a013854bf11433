// The question asked before a presentation is converted on this computer: keep its slide
// animations or not. The answer is remembered in setting 1031 "pptanimas"; the dialog
// ends with 1 when accepted and 0 otherwise (then the conversion is abandoned). At most
// one exists; it deletes itself when it closes.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QDialogButtonBox;
class QLabel;
class QRadioButton;

class PPTAnimaSUI : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit PPTAnimaSUI(QWidget* parent);
    ~PPTAnimaSUI() override;

    // The open dialog, or a new one with this parent.
    static PPTAnimaSUI* instance(QWidget* parent);
    static PPTAnimaSUI* current();

    QRadioButton* disableButton() const { return m_rbDi; }
    QRadioButton* enableButton() const { return m_rbEn; }
    QLabel* noteLabel() const { return m_lInf; }
    QDialogButtonBox* buttonBox() const { return m_bBox; }

  public slots:
    void slot_OK();
    void slot_Cancel();
    void slot_REckecked(bool checked);

  private:
    void buildForm();

    QRadioButton* m_rbDi = nullptr;
    QRadioButton* m_rbEn = nullptr;
    QLabel* m_lInf = nullptr;
    QDialogButtonBox* m_bBox = nullptr;
};
