// Renders each shared widget to a PNG, as it appears on screen (window shapes applied,
// pop-ups composed over the window they point at), so they can be looked at.
//   zt_widget_gallery <output folder>     (under the test environment's X server)
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/KFontColorBtn.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/QActionBtn.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/QProgressLineEdit.h"
#include "meeting/widgets/QTabItemBtn.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "meeting/widgets/catchScreen/CCatchArea.h"
#include "meeting/widgets/catchScreen/CCatchDialog.h"
#include "meeting/widgets/catchScreen/CCatchToolBar.h"
#include "meeting/widgets/catchScreen/CCatchView.h"
#include "meeting/widgets/catchScreen/CMousePointView.h"
#include "tests/support/WidgetShots.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

using widgetshots::composed;
using widgetshots::shaped;

QString g_folder;

void settle(int ms = 150)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void save(const QImage& image, const QString& name)
{
    const QString path = g_folder + QLatin1Char('/') + name;
    image.save(path);
    QTextStream(stdout) << path << "\n";
}

std::unique_ptr<QNoNCDialog> makeDialog()
{
    std::unique_ptr<QNoNCDialog> dialog(
        new QNoNCDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint));
    auto* bar = new StandardTitleBar(dialog.get(), 5);
    dialog->setTitleBar(bar, true);
    bar->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16));
    auto* content = new QWidget(dialog.get());
    content->setWindowTitle(QStringLiteral("Frameless dialog"));
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Content of the dialog, below its own title bar."), content));
    layout->addWidget(new QPushButton(QStringLiteral("A button"), content));
    dialog->setContentWidget(content, true);
    dialog->resize(420, 180);
    return dialog;
}

void dialogs()
{
    auto dialog = makeDialog();
    dialog->move(100, 100);
    dialog->show();
    settle();
    save(shaped(dialog.get()), QStringLiteral("dialog.png"));

    ZTMsgBox box;
    box.setIcon(ZTMsgBox::Question);
    box.setStandardButtons(ZTMsgBox::Ok | ZTMsgBox::Cancel);
    box.button(ZTMsgBox::Ok)->setText(QStringLiteral("full screen"));
    box.button(ZTMsgBox::Cancel)->setText(QStringLiteral("don't full screen"));
    box.setText(QStringLiteral("Question"), QStringLiteral("Show the shared screen in full screen?"));
    box.setCheckBox(QStringLiteral("Remember choice in this meeting"), false);
    box.setDefaultButton(ZTMsgBox::Ok, 10);
    box.show();
    settle();
    save(shaped(&box), QStringLiteral("msgbox_countdown.png"));
    box.setDefaultButton(0, -1);
    box.hide();

    ZTMsgBox wrapped;
    wrapped.setIcon(ZTMsgBox::Warning);
    wrapped.setStandardButtons(ZTMsgBox::Yes | ZTMsgBox::No | ZTMsgBox::Cancel);
    wrapped.setText(
        QStringLiteral("warning"),
        QStringLiteral("Your machine performance is too low, it will affect the normal use of video, "
                       "audio, recording and other functions.\n(Minimum requirements: dual-core "
                       "1.6GHz cpu, 1GB RAM)"));
    wrapped.show();
    settle();
    save(shaped(&wrapped), QStringLiteral("msgbox_wrapped.png"));

    ZTInputBox input;
    input.setWindowTitle(QStringLiteral("Change nickname"));
    input.promptLabel()->setText(QStringLiteral("New nickname:"));
    input.lineEdit()->setText(QStringLiteral("Alice"));
    input.show();
    settle();
    save(shaped(&input), QStringLiteral("inputbox.png"));
}

void tips()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("window"));
    window.resize(360, 200);
    window.move(300, 300);
    auto* button = new QPushButton(QStringLiteral("Microphone"), &window);
    button->move(40, 40);
    window.show();
    settle();

    ToolTipParam style;
    style.arrowSize = QSize(20, 10);
    CToolTip* tip =
        CToolTip::showTipNear(&window, button, QStringLiteral("Your microphone has not been opened!"), style);
    tip->show();
    settle();
    save(composed({&window, tip}, 10), QStringLiteral("tooltip_arrow.png"));
    tip->close();

    ToolTipParam hint;
    hint.showArrow = false;
    hint.borderColor = QColor(0, 0, 0, 0);
    hint.backgroundColor = QColor(0, 0, 0, 128);
    hint.textColor = Qt::white;
    hint.showTime = -1;
    CToolTip* escTip = CToolTip::showTipAt(
        &window, window.mapToGlobal(window.rect().center()),
        QStringLiteral("Press ESC to exit full screen\nDouble-click the also can switch!"), hint);
    settle();
    save(composed({&window, escTip}, 10), QStringLiteral("tooltip_hint.png"));
    escTip->close();

    for (int kind : {0, 1}) {
        auto* popup = new PopupInfoDlg(&window, button, 7);
        popup->setNextCount(kind == 0 ? 2 : 0);
        popup->setNotAgainVisible(kind == 1);
        popup->setText(kind == 0 ? QStringLiteral("You can click here to close or open the microphone!")
                                 : QStringLiteral("If all attendees use phones, you can use our telephone "
                                                  "conferencing soft, which is more convenient."));
        popup->show();
        settle(400);
        save(composed({&window, popup}, 10), QStringLiteral("popup_anchored_%1.png").arg(kind));
        delete popup;
    }
    auto* centred = new PopupInfoDlg(&window, nullptr, 0);
    centred->setText(QStringLiteral("Recording will record your entire screen and meeting sound!"));
    centred->show();
    settle();
    save(centred->grab().toImage(), QStringLiteral("popup_unanchored.png"));
    delete centred;
}

void floatBar()
{
    KFloatBar* bar = KFloatBar::instance();
    auto* video = new QToolButton;
    video->setText(QStringLiteral("Main Video"));
    video->setFixedWidth(100);
    auto* chat = new QToolButton;
    chat->setText(QStringLiteral("Chat"));
    bar->addItem(8, video, false);
    bar->addItem(6, chat, false);
    bar->addItem(2, nullptr, true);
    bar->setItemVisible(6, true);
    bar->setItemVisible(8, true);
    bar->setItemVisible(2, true);
    bar->setAutoHide(false);
    settle(600);
    save(shaped(bar), QStringLiteral("floatbar.png"));
    KWidgetFlashCtrl::instance()->startFlash(bar, bar, false);
    settle(50);
    save(shaped(bar), QStringLiteral("floatbar_flash.png"));
    KWidgetFlashCtrl::instance()->stopFlash(bar);
    bar->setItemVisible(2, false);
}

void controls()
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* progress = new QProgressLineEdit(&panel);
    progress->setText(QStringLiteral("report.docx  60%"));
    progress->setValue(60);
    layout->addWidget(progress);
    auto* row = new QHBoxLayout;
    auto* tab = new QTabItemBtn(&panel);
    tab->setText(QStringLiteral("Whiteboard 1   "));
    tab->setCheckable(true);
    tab->setChecked(true);
    row->addWidget(tab);
    auto* colour = new KFontColorBtn(&panel);
    colour->setPopupMode(QToolButton::DelayedPopup);
    colour->setColor(QColor(220, 30, 30));
    colour->setFixedSize(28, 28);
    row->addWidget(colour);
    QAction action(QStringLiteral("Mute all"), &panel);
    action.setToolTip(QStringLiteral("Mute all"));
    auto* actionBtn = new QActionBtn(&panel, &action, 0x01 | 0x04 | 0x10);
    row->addWidget(actionBtn);
    auto* badgeHost = new QPushButton(QStringLiteral("Chat"), &panel);
    badgeHost->setFixedSize(90, 36);
    row->addWidget(badgeHost);
    layout->addLayout(row);
    auto* tabs = new QTabWidget(&panel);
    tabs->addTab(new QWidget, QStringLiteral("Members"));
    tabs->addTab(new QWidget, QStringLiteral("Chat"));
    tabs->setFixedHeight(80);
    layout->addWidget(tabs);
    auto* find = new QFindEdit(&panel);
    find->wordList() << QStringLiteral("Alice-1001") << QStringLiteral("Bob-1002")
                     << QStringLiteral("Alina-1003");
    layout->addWidget(find);
    panel.resize(420, 260);
    panel.move(200, 200);
    panel.show();
    settle();
    auto* badge = new RemindItemInfo(1, badgeHost);
    badge->setCount(12);
    auto* tabBadge = new TabBarRemindItemInfo(2, tabs, 1);
    tabBadge->setCount(3);
    find->setFocus();
    find->setText(QStringLiteral("Ali"));
    find->textEditedSlot(QStringLiteral("Ali"));
    settle();
    save(composed({&panel, find->popup()}, 6), QStringLiteral("controls.png"));
    find->hidePopup();
}

void captureTool()
{
    QWidget backdrop;
    backdrop.setWindowFlags(Qt::FramelessWindowHint);
    backdrop.setGeometry(backdrop.screen()->geometry());
    auto* layout = new QVBoxLayout(&backdrop);
    auto* text = new QLabel(
        QStringLiteral("<h1>Quarterly review</h1><p>Some text to cut out of the screen.</p>"), &backdrop);
    text->setStyleSheet(QStringLiteral("background: white; color: #224; padding: 40px;"));
    layout->addWidget(text);
    backdrop.show();
    settle(400);
    CCatchDialog dialog(&backdrop, Qt::FramelessWindowHint);
    settle(300);
    CCatchView* view = dialog.view();
    // One press and drag, as the user makes it.
    auto send = [&](QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), view->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(520, 200), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(520, 200), Qt::NoButton);
    send(QEvent::MouseMove, QPoint(700, 400), Qt::NoButton);
    view->magnifier()->setSource(&dialog.screenImage(), QPoint(700, 400), QRect(60, 40, 461, 161));
    view->magnifier()->show();
    settle(300);
    save(dialog.grab().toImage().copy(0, 0, 900, 520), QStringLiteral("capture_tool.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(g_folder);
    dialogs();
    tips();
    floatBar();
    controls();
    captureTool();
    return 0;
}
