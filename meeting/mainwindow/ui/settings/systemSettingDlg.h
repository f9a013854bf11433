// The program-wide settings dialog: five tabs (audio, camera, recording, save folder,
// second monitor), non-modal, one at a time. The audio and camera tabs apply their
// choices at once; the others write at OK; Cancel puts back what was in force.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <array>
#include <memory>

class tabBase;
class Ui_sysSettingForm;
class CVoiceEng;

class systemSettingDlg : public QNoNCDialog {
    Q_OBJECT

  public:
    enum { TabAudio = 0, TabVideo = 1, TabRecord = 2, TabPath = 3, TabDualDisplay = 4, TabCount = 5 };

    explicit systemSettingDlg(QWidget* parent);
    ~systemSettingDlg() override;

    // Shows the one dialog on `tab`; `tip` 1 also points at the device selection.
    static systemSettingDlg* showDlg(QWidget* parent, int tab, int tip);
    // The open dialog, or null.
    static systemSettingDlg* current();

    void selectTab(int tab, int tip);
    Ui_sysSettingForm* form() const { return m_form.get(); }
    int tabResult(int tab) const { return m_results[tab]; }
    tabBase* tab(int index) const { return m_tabs[index]; }
    int currentTab() const { return m_tab; }

  signals:
    // OK was pressed and the save-folder tab accepted its folder.
    void s_pathChange();

  public slots:
    void slot_OnOk();
    void slot_OnCancel();
    void slot_sTip();

  private:
    void initUi();

    std::unique_ptr<Ui_sysSettingForm> m_form;
    std::array<tabBase*, TabCount> m_tabs{};
    std::array<int, TabCount> m_results{};
    int m_tab = 0;
    int m_tip = 0;
};
