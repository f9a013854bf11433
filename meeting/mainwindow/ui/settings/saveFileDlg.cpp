/*
 * Keeps one save dialog for repeated use: showDlg builds it on the first call and later brings the
 * same object back. The folder text is read at construction and again when the settings dialog
 * emits s_pathChange. OK hands the saving to the main window object and then closes.
 */
#include "meeting/mainwindow/ui/settings/saveFileDlg.h"

#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/mainwindow/forms/ui_saveFileDlg.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/StandardTitleBar.h"

namespace {
// Cleared by the destructor, so a dialog deleted along with its parent leaves no dangling pointer
// and the next showDlg builds a new one.
saveFileDlg* g_saveFileDlg = nullptr;
}

saveFileDlg::saveFileDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_form(std::make_unique<Ui_saveFileDlg>())
{
    setTitleBar(new StandardTitleBar(this, 0), true);
    auto* content = new QWidget(this);
    m_form->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    m_form->exitSavePath->setText(fullMeetUi::getLastSavePath());
    connect(m_form->okBtn, &QToolButton::clicked, this, &saveFileDlg::OnOkBtnClicked);
    connect(m_form->cancelBtn, &QToolButton::clicked, this, &saveFileDlg::OnCancelBtnClicked);
    connect(m_form->setBtn, &QToolButton::clicked, this, &saveFileDlg::OnSetBtnClicked);
}

saveFileDlg::~saveFileDlg()
{
    if (g_saveFileDlg == this)
        g_saveFileDlg = nullptr;
}

void saveFileDlg::showDlg(QWidget* parent)
{
    if (!g_saveFileDlg)
        g_saveFileDlg = new saveFileDlg(parent);
    g_saveFileDlg->show();
    g_saveFileDlg->raise();
}

saveFileDlg* saveFileDlg::current()
{
    return g_saveFileDlg;
}

void saveFileDlg::OnOkBtnClicked()
{
    if (fullMeetUi* ui = fullMeetUi::instance())
        ui->saveMeetingFiles(ui->getMainWidget());
    close();
}

void saveFileDlg::OnCancelBtnClicked()
{
    close();
}

void saveFileDlg::OnSetBtnClicked()
{
    systemSettingDlg* settings = systemSettingDlg::showDlg(this, systemSettingDlg::TabPath, 0);
    // showDlg may return a settings dialog that is already open and connected. Without
    // UniqueConnection, a second click would make slot_pathChange run twice for each change.
    connect(settings, &systemSettingDlg::s_pathChange, this, &saveFileDlg::slot_pathChange,
            Qt::UniqueConnection);
}

void saveFileDlg::slot_pathChange()
{
    m_form->exitSavePath->setText(fullMeetUi::getLastSavePath());
}
