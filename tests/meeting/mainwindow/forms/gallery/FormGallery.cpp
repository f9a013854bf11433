// Renders every window form, the settings dialog on each tab and the save-files dialog to
// PNGs, for looking at them:
//   scripts/with-test-env.sh build/ci/bin/zt_form_gallery <folder>
#include "meeting/core/app/AppFont.h"
#include "meeting/mainwindow/forms/ui_AboutForm.h"
#include "meeting/mainwindow/forms/ui_ExitDlg.h"
#include "meeting/mainwindow/forms/ui_FeedbackRes.h"
#include "meeting/mainwindow/forms/ui_HelpErrForm.h"
#include "meeting/mainwindow/forms/ui_MeidaPage.h"
#include "meeting/mainwindow/forms/ui_QAPage.h"
#include "meeting/mainwindow/forms/ui_bgMusicForm.h"
#include "meeting/mainwindow/forms/ui_confInfoPage.h"
#include "meeting/mainwindow/forms/ui_docsTabPage.h"
#include "meeting/mainwindow/forms/ui_menuForm.h"
#include "meeting/mainwindow/forms/ui_processLst.h"
#include "meeting/mainwindow/forms/ui_titlebar.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/portal/ui/ui_LoginDlg.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/settings/saveFileDlg.h"
#include "meeting/widgets/settings/systemSettingDlg.h"
#include "meeting/widgets/ui_AutoExitMeetConfirmDlg.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"
#include "meeting/widgets/ui_sysSettingForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <functional>

namespace {

QString g_out;

void settle(int ms = 150)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget* w, const QString& name)
{
    settle();
    w->grab().save(g_out + "/" + name + ".png");
}

template <class Form> void renderForm(const char* name)
{
    QWidget top;
    Form form;
    form.setupUi(&top);
    // A form opens at its designed size or, where its texts need more, at what they need.
    top.resize(top.size().expandedTo(top.sizeHint()).boundedTo(top.maximumSize()));
    top.show();
    save(&top, QString::fromLatin1(name));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyProgramFont(app);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("form-gallery");
    QDir().mkpath(g_out);

    renderForm<Ui_AboutForm>("AboutForm");
    renderForm<Ui_AutoExitMeetConfirmDlg>("AutoExitMeetConfirmDlg");
    renderForm<Ui_autoStopMeetConfirm>("autoStopMeetConfirm");
    renderForm<Ui_confInfoPage>("confInfoPage");
    renderForm<Ui_bgMusicForm>("bgMusicForm");
    renderForm<Ui_ExitDlg>("ExitDlg");
    renderForm<Ui_LoginDlg>("LoginDlg");
    renderForm<Ui_docsTabPage>("docsTabPage");
    renderForm<Ui_HelpErrForm>("HelpErrForm");
    renderForm<Ui_FeedbackRes>("FeedbackRes");
    renderForm<Ui_LanguageSel>("LanguageSel");
    renderForm<Ui_menuForm>("menuForm");
    renderForm<Ui_MeidaPage>("MeidaPage");
    renderForm<Ui_processLst>("processLst");
    renderForm<Ui_QAPage>("QAPage");
    renderForm<Ui_titlebar>("titlebar");

    systemSettingDlg* settings = systemSettingDlg::showDlg(nullptr, 0, 0);
    for (int tab = 0; tab < systemSettingDlg::TabCount; ++tab) {
        settings->selectTab(tab, 0);
        save(settings, QStringLiteral("systemSettingDlg_tab%1").arg(tab));
    }
    // A folder that cannot be made keeps the dialog on the folder tab with the hint.
    settings->form()->linePath->setText(QStringLiteral("/proc/cannot/be/made"));
    settings->slot_OnOk();
    settle(300);
    QPixmap shot = settings->grab();
    if (CToolTip* tip = CToolTip::current()) {
        // The hint is its own window: draw it where it stands over the dialog.
        QPainter painter(&shot);
        painter.drawPixmap(tip->mapToGlobal(QPoint()) - settings->mapToGlobal(QPoint()), tip->grab());
    }
    shot.save(g_out + "/systemSettingDlg_refused.png");
    delete settings;

    QWidget parent;
    saveFileDlg::showDlg(&parent);
    save(saveFileDlg::current(), QStringLiteral("saveFileDlg"));
    return 0;
}
