// Reads and changes another member's audio devices and levels and its camera. The
// requests travel through the control server to the target client, whose audio and
// video modules answer them.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class RtabBase;

class remoteSettingDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open dialog, or a new one for the terminal when none is open.
    static remoteSettingDlg* instance(short termId, QWidget* parent);

    remoteSettingDlg(short termId, QWidget* parent);
    ~remoteSettingDlg() override;

    short termId() const { return m_termId; }
    // A control of the form by object name, for the tabs.
    template <typename T> T* control(const char* name) const
    {
        return m_content->findChild<T*>(QString::fromLatin1(name));
    }

  public slots:
    void slot_rejectApply();
    void slot_proveApply();

  private:
    void initUi();
    void buildForm(QWidget* content);
    void connectButtons();

    QWidget* m_content = nullptr;
    short m_termId;
    RtabBase* m_tabs[2] = {nullptr, nullptr};
};
