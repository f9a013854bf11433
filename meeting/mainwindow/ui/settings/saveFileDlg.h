// The dialog behind "save the meeting's documents": shows the folder, lets the user change
// it in the settings dialog, and has the main window save everything there. One dialog; it
// hides when it closes.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <memory>

class Ui_saveFileDlg;

class saveFileDlg : public QNoNCDialog {
    Q_OBJECT

  public:
    explicit saveFileDlg(QWidget* parent);
    ~saveFileDlg() override;

    static void showDlg(QWidget* parent);
    static saveFileDlg* current();
    Ui_saveFileDlg* form() const { return m_form.get(); }

  protected slots:
    void OnOkBtnClicked();
    void OnCancelBtnClicked();
    void OnSetBtnClicked();
    void slot_pathChange();

  private:
    std::unique_ptr<Ui_saveFileDlg> m_form;
};
