// One tab of the settings dialog: it fills its part of the form from the settings when the
// dialog opens, writes its values at OK and puts back what was in force at Cancel.
#pragma once

#include <QObject>

class systemSettingDlg;
class Ui_sysSettingForm;

class tabBase : public QObject {
    Q_OBJECT

  public:
    explicit tabBase(systemSettingDlg* host);
    ~tabBase() override = default;

    // OK was pressed: write the tab's values; 0 means accepted.
    virtual int apply() = 0;
    // Cancel was pressed: put back what was in force when the tab was loaded.
    virtual void cancel() = 0;
    // Fill the tab's widgets from the current settings.
    virtual void load() = 0;
    // Connect the tab's widgets to the controller's slots. Runs after load, so loading
    // triggers none of the controller's slots.
    virtual void connectUi() = 0;

  protected:
    Ui_sysSettingForm* ui() const;
    systemSettingDlg* host() const { return m_host; }

  private:
    systemSettingDlg* m_host;
};
