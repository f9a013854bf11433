/*
 * Fills the pop-up menu from a table that ties each form button to an action, places it next to
 * the menu button and follows up the clicks. The constructor builds everything once, showEvent
 * chooses the position, and closeEvent brings the menu button's checked state back in line. A
 * click closes the menu first and then may open a help pop-up or a web page. Closing deletes the
 * form, so each showing needs a new one.
 */
#include "meeting/mainwindow/ui/MainMenuForm.h"

#include "external/logging/ztlog.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_menuForm.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "platform/Process.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QScreen>

namespace {

// The two sets differ only in CopyVisible. A table row with kFlagsA therefore does not ask its
// button to take over the action's visibility.
constexpr int kFlagsA = QActionBtn::CopyToolTip | QActionBtn::CopyEnabled | QActionBtn::TriggerAction;
constexpr int kFlagsB = kFlagsA | QActionBtn::CopyVisible;
constexpr int kEditionWithoutLanguageRule = 2;

// Several ids share one kind, for example 52 and 53 both give 7. The result -1 means no help
// pop-up, and slot_BtnClicked tests for it before using the kind.
int helpKindOf(int id)
{
    switch (id) {
    case 0:
    case 1:
    case 2:
        return 2;
    case 5:
    case 6:
        return 3;
    case 36:
        return 5;
    case 51:
        return 11;
    case 52:
    case 53:
        return 7;
    case 54:
        return 4;
    default:
        return -1;
    }
}

} // namespace

MainMenuForm::MainMenuForm(QWidget* parent, QAbstractButton* menuButton)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_ui(new Ui_menuForm), m_menuButton(menuButton)
{
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    // A Qt::Popup closes itself on a click outside it, and with this attribute it is then deleted,
    // so a pointer to the menu must not be kept past its closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setMaximumWidth(600);
    m_ui->setupUi(this);
    buildButtons();
}

MainMenuForm::~MainMenuForm()
{
    // This frees only the structure of pointers; the widgets are children of the form and go with
    // it.
    delete m_ui;
}

void MainMenuForm::buildButtons()
{
    if (UIBusinessMgr::instance().isEducationStyle())
        m_ui->widget_view->hide();
    m_ui->about->setIcon(OemInfo::instance().appIcon());
    const bool languageA = OemInfo::instance().isOEM(kEditionWithoutLanguageRule);
    ActionMgr& actions = ActionMgr::instance();
    // The member field picks the lookup: true asks for the action of the own terminal, false for
    // the meeting-wide one.
    const struct {
        QActionBtn* button;
        int id;
        bool member;
        int flags;
    } table[] = {
        {m_ui->aSeetinbBtn, ACT_VOICE_SETTINGS, false, kFlagsA},
        {m_ui->vSeetinbBtn, ACT_VIDEO_SETTINGS, false, kFlagsA},
        {m_ui->systemBtn, ACT_SYSTEM_SETTING, false, kFlagsA},
        {m_ui->languageBtn, ACT_LANGUAGE_SETTING, false, languageA ? kFlagsA : kFlagsB},
        {m_ui->reqMic, ACT_REQUEST_SPEAK, true, kFlagsB},
        {m_ui->cancelMic, ACT_CANCEL_REQUEST, true, kFlagsB},
        {m_ui->stopMic, ACT_STOP_SPEAKING, true, kFlagsB},
        {m_ui->openCamera, ACT_OPEN_CAMERA, true, kFlagsB},
        {m_ui->closeCamera, ACT_CLOSE_CAMERA, true, kFlagsB},
        {m_ui->modNikeName, ACT_CHANGE_NICKNAME, true, kFlagsA},
        {m_ui->becomeHost, ACT_BECOME_HOST, true, kFlagsB},
        {m_ui->applyDemo, ACT_TO_BE_PRESENTER, true, kFlagsB},
        {m_ui->saveFile, ACT_SAVE_DOCUMENTS, false, kFlagsA},
        {m_ui->exitMeet, ACT_LEAVE_MEETING, false, kFlagsA},
        {m_ui->muteAll, ACT_MUTE_ALL, false, kFlagsA},
        {m_ui->rollcall, ACT_ROLL_CALL, false, kFlagsA},
        {m_ui->notice, ACT_ANNOUNCEMENTS, false, kFlagsA},
        {m_ui->invite, ACT_INVITE_OTHERS, false, kFlagsA},
        {m_ui->option, ACT_ADVANCED_OPTIONS, false, kFlagsA},
        {m_ui->lockMeet, ACT_LOCK_DOOR, false, kFlagsB},
        {m_ui->unlockMeet, ACT_UNLOCK_DOOR, false, kFlagsB},
        {m_ui->bgMusicSet, ACT_BACKGROUND_MUSIC, false, kFlagsB},
        {m_ui->stopMeet, ACT_END_MEETING, false, kFlagsA},
        {m_ui->freeSync, ACT_UI_FREE, false, kFlagsA},
        {m_ui->forceSync, ACT_UI_FOLLOWS, false, kFlagsA},
        {m_ui->syncWithDemo, ACT_FOLLOW, false, kFlagsB},
        {m_ui->setMainVideo, ACT_SETUP_PRIMARY_VIDEO, false, kFlagsA},
        {m_ui->question, ACT_COMMON_PROBLEMS, false, kFlagsA},
        {m_ui->ropertErr, ACT_PROBLEM_FEEDBACK, false, kFlagsA},
        {m_ui->about, ACT_ABOUT, false, kFlagsA},
    };
    for (const auto& entry : table) {
        QAction* action = entry.member ? actions.getMemberAction(entry.id, ActionMgr::OwnTerminal)
                                       : actions.getAction(entry.id);
        // The button stays as the form made it, with no action and no click handler, whereas a
        // command without a window also hides its button.
        if (!action)
            continue;
        if (!ActionMgr::commandHasWindow(entry.id)) {
            entry.button->hide();
            continue;
        }
        entry.button->setAction(action, entry.flags);
        // The label is set after setAction so that the wrapped text is the one that remains.
        entry.button->setText(splitLabel(action->text()));
        connect(entry.button, &QAbstractButton::clicked, this, &MainMenuForm::slot_BtnClicked);
    }
}

// Example: "Set up primary video" has 20 characters, so middle is 10, with spaces at 6 and 14.
// Both are 4 away, and a tie keeps the earlier one, giving "Set up" above "primary video". A text
// with no space, or with its chosen space at index 0, comes back unchanged.
QString MainMenuForm::splitLabel(const QString& text)
{
    if (text.size() <= 10)
        return text;
    const int middle = (static_cast<int>(text.size()) + 1) / 2;
    const int before = static_cast<int>(text.lastIndexOf(' ', middle));
    const int after = static_cast<int>(text.indexOf(' ', middle + 1));
    int chosen = before;
    if (after >= 0 && (before < 0 || after - middle < middle - before))
        chosen = after;
    if (chosen <= 0)
        return text;
    QString out = text;
    out[chosen] = '\n';
    return out;
}

void MainMenuForm::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!m_menuButton)
        return;
    const QRect frame = m_menuButton->frameGeometry();
    // frameGeometry() is in the parent's coordinates, so the corner goes through the button's own
    // coordinates before it becomes a screen position.
    const QPoint bottomLeft = m_menuButton->mapToGlobal(m_menuButton->mapFromParent(frame.bottomLeft()));
    const QScreen* screen = this->screen();
    const int centreY = screen ? screen->geometry().center().y() : 0;
    // A button in the upper half of the screen opens the menu downwards, otherwise upwards with
    // the menu's height subtracted. On a 1080-pixel screen starting at 0 the centre is 539, so a
    // button ending at y 40 puts the menu at y 38.
    if (bottomLeft.y() < centreY) {
        move(bottomLeft + QPoint(2, -2));
    } else {
        const QPoint topLeft = m_menuButton->mapToGlobal(m_menuButton->mapFromParent(frame.topLeft()));
        move(topLeft - QPoint(0, height()));
    }
}

void MainMenuForm::closeEvent(QCloseEvent* event)
{
    if (m_menuButton && m_menuButton->parentWidget()) {
        const QPoint cursor = m_menuButton->parentWidget()->mapFromGlobal(QCursor::pos());
        // A press on the menu button also closes the popup and may then reach the button and
        // toggle it. Unchecking here too would let that toggle check it again and reopen the menu,
        // so the state is left alone while the cursor is over the button.
        if (!m_menuButton->geometry().contains(cursor))
            m_menuButton->setChecked(false);
    }
    QFrame::closeEvent(event);
}

void MainMenuForm::slot_BtnClicked()
{
    auto* button = qobject_cast<QActionBtn*>(sender());
    if (!button || !button->action()) {
        ztLogAssert(0, "Assert", "MainMenuForm", 179);
        return;
    }
    const int id = button->action()->data().toInt();
    zlog::Main.detail("Main menu clicked: %d", id);
    // With WA_DeleteOnClose, close() only schedules the deletion, so the rest of this slot still
    // runs on a live object.
    close();
    const int kind = helpKindOf(id);
    if (kind >= 0)
        PopupInfoControl::instance()->makePopInfo(kind);
    else if (id == ACT_OPERATION_BOOK)
        openUrlInBrowser(OemInfo::instance().getUrl(9));
    else if (id == ACT_COMMON_PROBLEMS)
        openUrlInBrowser(OemInfo::instance().getUrl(10));
}
