/*
 * Hosts the settings form and hands each page to a tab controller, which works on the widgets
 * through form(). showDlg creates the dialog or moves the existing one to a new parent, then
 * selectTab picks the page. OK runs apply on the controllers and Cancel runs cancel, after which
 * the dialog closes and deletes itself. A rejected save folder keeps it open instead.
 */
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"

#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/tabAudio.h"
#include "meeting/mainwindow/ui/settings/tabDualDisplay.h"
#include "meeting/mainwindow/ui/settings/tabPath.h"
#include "meeting/mainwindow/ui/settings/tabRecord.h"
#include "meeting/mainwindow/ui/settings/tabVideo.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QPointer>
#include <QTimer>

namespace {
systemSettingDlg* g_systemSettingDlg = nullptr;
// Close, minimise.
constexpr int kTitleButtons = 5;
constexpr int kTipDelayMs = 200;
} // namespace

systemSettingDlg::systemSettingDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    g_systemSettingDlg = this;
    initUi();
    connect(m_form->OnOk, &QPushButton::clicked, this, &systemSettingDlg::slot_OnOk);
    connect(m_form->OnCancel, &QPushButton::clicked, this, &systemSettingDlg::slot_OnCancel);
}

systemSettingDlg::~systemSettingDlg()
{
    // The controllers get no QObject parent, so they are deleted here. The form is still alive at
    // this point, as members are destroyed after this body.
    for (tabBase*& tab : m_tabs) {
        delete tab;
        tab = nullptr;
    }
    if (g_systemSettingDlg == this)
        g_systemSettingDlg = nullptr;
}

void systemSettingDlg::initUi()
{
    m_form = std::make_unique<Ui_sysSettingForm>();
    setTitleBar(new StandardTitleBar(this, kTitleButtons), true);
    auto* content = new QWidget(this);
    m_form->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    m_form->tabWidCon->setCurrentIndex(TabAudio);

    const QString word = UIBusinessMgr::instance().meetingText();
    m_form->labelFilesaveSign->setText(
        tr("[Tip]: We will create %1 sub-directory here.").arg(word, 0, QLatin1Char(' ')));
    m_form->radioButton_o->setText(tr("The %1 only").arg(word, 0, QLatin1Char(' ')));

    // The controllers reach their widgets through form() while being constructed, so m_form must
    // be set up first. The array index, the enum and the page order in tabWidCon have to agree,
    // since selectTab uses one number for all of them.
    m_tabs[TabAudio] = new tabAudio(this);
    m_tabs[TabVideo] = new tabVideo(this);
    m_tabs[TabRecord] = new tabRecord(this);
    m_tabs[TabPath] = new tabPath(this);
    m_tabs[TabDualDisplay] = new tabDualDisplay(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

systemSettingDlg* systemSettingDlg::showDlg(QWidget* parent, int tab, int tip)
{
    systemSettingDlg* dialog = g_systemSettingDlg;
    if (dialog) {
        // Re-parenting drops the window flags; keep the frameless dialog.
        const Qt::WindowFlags flags = dialog->windowFlags();
        // setParent also hides the window, even when the parent is unchanged, so the show() below
        // is needed for a dialog that was already visible.
        dialog->setParent(parent, flags);
    } else {
        dialog = new systemSettingDlg(parent);
    }
    dialog->selectTab(tab, tip);
    dialog->show();
    dialog->raise();
    return dialog;
}

systemSettingDlg* systemSettingDlg::current()
{
    return g_systemSettingDlg;
}

void systemSettingDlg::selectTab(int tab, int tip)
{
    m_tab = tab;
    m_tip = tip;
    m_form->tabWidCon->setCurrentIndex(tab);
    if (tip == 1) {
        QTimer::singleShot(kTipDelayMs, this, &systemSettingDlg::slot_sTip);
    }
}

void systemSettingDlg::slot_OnOk()
{
    for (int i = 0; i < TabCount; ++i) {
        // Each tab is applied even if another one refuses, so when the folder is rejected the
        // other tabs have already written their values.
        m_results[i] = m_tabs[i]->apply();
    }
    // Only the folder tab's result decides whether the dialog closes; the others can be read
    // through tabResult.
    if (m_results[TabPath] == 0) {
        emit s_pathChange();
        close();
        return;
    }
    m_form->tabWidCon->setCurrentIndex(TabPath);
    CToolTip::showTipNear(this, m_form->linePath, tr("The path you entered is invalid."), ToolTipParam());
}

void systemSettingDlg::slot_OnCancel()
{
    for (tabBase* tab : m_tabs) {
        tab->cancel();
    }
    close();
}

void systemSettingDlg::slot_sTip()
{
    CToolTip::showTipNear(this, m_form->groupBox_2, tr("You can select device here."), ToolTipParam());
}
