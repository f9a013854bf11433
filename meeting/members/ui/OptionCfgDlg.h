// The host's dialog for the meeting option word and the extra rights every ordinary
// attendee holds (the rights of terminal 0). One at a time, modeless, gone when closed.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QBitArray>

class QCheckBox;

class OptionCfgDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // Builds the dialog when none is open, then shows it; an open one keeps its boxes.
    static void showInstance(QWidget* parent);
    // The open dialog or null.
    static OptionCfgDlg* current();

    explicit OptionCfgDlg(QWidget* parent);
    ~OptionCfgDlg() override;

    // The server right code of the box at index (0..5); 5 outside 0..4.
    static int rightCodeOf(int index);

  private slots:
    void onOK();

  private:
    struct Form;

    void buildForm(QWidget* content);
    void loadOptions();
    void loadRights();
    void saveOptions();
    void saveRights();
    QCheckBox* rightBox(int index) const;

    Form* m_form;
    QBitArray m_rights;
};
