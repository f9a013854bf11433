/*
 * Reaches the form through the host, which must outlive the tab.
 */
#include "meeting/widgets/settings/tabBase.h"

#include "meeting/widgets/settings/systemSettingDlg.h"

tabBase::tabBase(systemSettingDlg* host) : m_host(host) {}

Ui_sysSettingForm* tabBase::ui() const
{
    return m_host->form();
}
