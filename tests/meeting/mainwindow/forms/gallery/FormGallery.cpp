// Renders every window form, the settings dialog on each tab, the save-files dialog, the
// status bars with their pop-ups, the photo dialog and the floating video to PNGs, for
// looking at them:
//   scripts/with-test-env.sh build/ci/bin/zt_form_gallery <folder>
#include "meeting/core/app/AppFont.h"
#include "meeting/core/settings/UIBusinessMgr.h"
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
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/forms/ui_titlebar.h"
#include "meeting/mainwindow/ui/QFloatVideoDlg.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Normal.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Teach1V1.h"
#include "meeting/mainwindow/ui/StatusBar/UPingStatePage.h"
#include "meeting/mainwindow/ui/settings/saveFileDlg.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/mainwindow/ui/takePicUI.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/portal/ui/ui_LoginDlg.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"
#include "meeting/widgets/StatusBar/SysInfoWidget.h"
#include "meeting/widgets/ui_AutoExitMeetConfirmDlg.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"
#include "tests/support/WidgetShots.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

using widgetshots::composed;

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

void save(const QImage& image, const QString& name)
{
    image.save(g_out + "/" + name);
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

void statusBars()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Meeting"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* normal = new StatusBar_Normal(&window);
    layout->addWidget(normal);
    window.resize(900, 320);
    window.move(300, 500);
    window.show();
    window.activateWindow();
    settle(300);
    SysInfoHistoryWighet history(&window);
    normal->setHistory(&history);
    normal->netStateSlot(7);
    for (int i = 0; i < 3; ++i)
        history.addMessage(QStringLiteral("Alice started the background music %1").arg(i + 1));
    normal->showSysMsg(QStringLiteral("Bob joined the meeting"));
    settle(1500);
    save(window.grab().toImage(), QStringLiteral("statusbar_normal.png"));

    UPingStatePage* page = normal->netPage();
    for (int i = 0; i < 12; ++i) {
        FlkInc::DelayInfo info;
        info.time = uint32_t(1700000000 + i);
        info.delay = int16_t(i % 4 == 3 ? -1 : 8 + i * 7);
        page->slot_UpingRslt(info);
    }
    page->setLevel(6);
    page->showPage();
    settle(300);
    save(composed({&window, page}, 6), QStringLiteral("network_popup.png"));
    page->slot_Time2Hide();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), normal->ticker()->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(normal->ticker(), &press);
    settle(300);
    save(composed({&window, &history}, 6), QStringLiteral("message_history.png"));
    history.hide();

    StatusBar_Teach1V1 classBar;
    classBar.resize(1031, 70);
    classBar.netStateSlot(10);
    for (int i = 0; i < 3900; ++i)
        classBar.updateTime();
    classBar.show();
    settle(300);
    save(classBar.grab().toImage(), QStringLiteral("statusbar_class.png"));
}

void photoAndFloatingVideo()
{
    // Without the video windows the tiles are empty: the dialog's frame and buttons show.
    takePicUI* photo = takePicUI::instance(nullptr);
    photo->show();
    settle(300);
    save(photo->grab().toImage(), QStringLiteral("photo_dialog.png"));
    photo->close();

    UIBusinessMgr::instance().setSelfFlags(0);
    UIBusinessMgr::instance().setBusinessType(1);
    QFloatVideoDlg video(nullptr);
    QWidget tile;
    tile.setStyleSheet(QStringLiteral("background: #2b3a4a;"));
    video.attachContent(&tile);
    video.setVideoSize(QSize(288, 180));
    video.show();
    settle(200);
    save(video.grab().toImage(), QStringLiteral("floating_video.png"));
    video.dropDownButton()->click();
    settle(200);
    save(video.grab().toImage(), QStringLiteral("floating_video_folded.png"));
    UIBusinessMgr::instance().setBusinessType(0);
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
    statusBars();
    photoAndFloatingVideo();
    return 0;
}
