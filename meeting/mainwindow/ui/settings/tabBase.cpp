/*
 * Finds the form through the host, which must outlive its tabs.
 */
#include "meeting/mainwindow/ui/settings/tabBase.h"

#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"

tabBase::tabBase(systemSettingDlg* host) : m_host(host) {}

Ui_sysSettingForm* tabBase::ui() const
{
    return m_host->form();
}
