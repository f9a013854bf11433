/*
 * Plays the user of the member panel: step lines become clicks, typed text and triggered actions
 * on the real widgets, and what these then show is checked and printed. create() builds the window
 * and stores it with the panel in file-wide pointers, which the helpers use unchecked; until it
 * has run, step() declines every line. step() chooses by the second word and hands the longer
 * dialogs to helpers of their own. Results that arrive later are awaited through the caller's
 * Waiter, with a time limit. A binding code read during a call-in stays in g_code for
 * bindingCode().
 */
#include "PanelSteps.h"

#include "InviteSteps.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/members/ui/MemberList.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/OptionCfgDlg.h"
#include "meeting/members/ui/applyDemoDlg.h"
#include "meeting/members/ui/manageBtnsWidget.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/members/ui/pstnInfoPage.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace panelsteps {

namespace {

QWidget* g_window = nullptr;
MemberUI* g_panel = nullptr;
// The digits of the last binding code callIn() found; a later call-in without a code leaves them
// as they are.
QString g_code;

// The main window's part the dialogs use: their system messages are printed.
class PrintingMainUi : public fullMeetUi {
  public:
    // Read at each call, so it gives the window that create() has set.
    QWidget* getMainWidget() override { return g_window; }
    void showSysMsg(const QString& message, uint16_t) override
    {
        std::printf("sysmsg: %s\n", qPrintable(message));
        std::fflush(stdout);
    }
    // Requests to stop or leave the meeting do nothing here, so a dialog that makes one does not
    // end the client.
    void stopMeeting() override {}
    void leaveMeeting() override {}
};

// The row texts from top to bottom. A row without a widget counts as "?", which keeps the number
// and order of the rows right in a comparison.
QStringList shownNames()
{
    QStringList names;
    MemberList* list = g_panel->memberList();
    for (int r = 0; r < list->memberModel()->rowCount(); ++r) {
        MemberListItem* item = list->rowWidget(r);
        names << (item ? item->nameText() : QString("?"));
    }
    return names;
}

// Compares only the part of the row text before the first "(", so a row "Ann(x)" is found as
// "Ann". The first match wins, and 0 means that no row shows the name.
short rowTerm(const QString& nick)
{
    MemberList* list = g_panel->memberList();
    for (int r = 0; r < list->memberModel()->rowCount(); ++r) {
        MemberListItem* item = list->rowWidget(r);
        if (item && item->nameText().section('(', 0, 0) == nick)
            return item->termID();
    }
    return 0;
}

// Relies on the list keeping the own member in row 0.
short ownTerm()
{
    return g_panel->memberList()->termIdOfRow(0);
}

// The own row's member action, when the panel offers it enabled.
QAction* ownAction(int id, const char* text, QString& why)
{
    QAction* action = ActionMgr::instance().getMemberAction(id, uint16_t(ownTerm()));
    if (!action || !action->isVisible() || !action->isEnabled()) {
        why = QString("no enabled \"%1\" action").arg(text);
        return nullptr;
    }
    return action;
}

// An empty path means no picture, which makes the picture word of a step optional. Pending events
// run first so that the grab shows the widget's latest state.
void shoot(QWidget* widget, const QString& path)
{
    if (path.isEmpty())
        return;
    QApplication::processEvents();
    widget->grab().save(path);
}

void say(const char* what, const QString& text)
{
    std::printf("%s: %s\n", what, qPrintable(text));
    std::fflush(stdout);
}

// Reduces label markup to one line of text: "<b>a</b><br>b" becomes "a b". The pattern for the
// binding code in callIn() depends on this, as tags or line breaks would get between its words.
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().simplified();
}

// Answers the next visible message box with the button of that text (a modal box runs
// its own event loop, so this watches from a timer).
void answerNextBox(const QString& buttonText)
{
    // Has no parent and frees itself after its click. Until then it looks again every 20 ms and
    // passes over boxes that lack the button.
    auto* typist = new QTimer;
    QObject::connect(typist, &QTimer::timeout, [typist, buttonText] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<ZTMsgBox*>(top);
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->text() == buttonText && b->isVisible()) {
                    b->click();
                    // Deferred, because this runs inside the timer's own signal and deleting the
                    // timer here would destroy the running lambda.
                    typist->deleteLater();
                    return;
                }
        }
    });
    typist->start(20);
}

QAbstractButton* phoneButton()
{
    return g_window->findChild<QAbstractButton*>("pstn_control_btn");
}

// Searched from the progress page, not from the dialog: the success page has a label with the same
// object name.
QLabel* infoState(pstnCallDlg* dlg)
{
    return dlg->infoPage()->findChild<QLabel*>("pstnInfoState");
}

// Follows the progress page until its state label shows a text matching done; prints
// every state it passes.
bool followInfoPage(pstnCallDlg* dlg, const QRegularExpression& done, int timeoutMs, QString& why,
                    const Waiter& wait)
{
    // The label can vanish with its dialog during the wait; the guarded pointer then turns null
    // and the condition stays false until the time limit.
    QPointer<QLabel> state = infoState(dlg);
    QString last;
    const bool ok = wait(
        [&] {
            if (!state)
                return false;
            // Prints a state once, however often the condition is checked. A state that comes and
            // goes between two checks is not seen.
            if (state->text() != last) {
                last = state->text();
                say("phone", last);
            }
            return done.match(last).hasMatch();
        },
        timeoutMs, why, "the telephone dialog showing " + done.pattern());
    if (ok)
        say("phone steps", plain(dlg->infoPage()->findChild<QLabel*>("label_desc")->text()));
    return ok;
}

// "Use tel." (or the own row's "Switch to telephone voice"), then "I will call the access
// number" and one of its two ways.
bool callIn(QStringList w, int timeoutMs, QString& why, const Waiter& wait)
{
    // The optional "menu" is taken out of this function's own copy of the words, so the rest have
    // the same places either way. "panel callin menu self 55 run" becomes "panel callin self 55
    // run": number 55, pictures "run-choice.png" and "run-steps.png". With "other" there is no
    // number, and the picture prefix comes one word earlier.
    const bool byMenu = w.value(2) == "menu";
    if (byMenu)
        w.removeAt(2);
    const bool other = w.value(2) == "other";
    const QString number = other ? QString() : w.value(3);
    const QString shots = other ? w.value(3) : w.value(4);
    if (byMenu) {
        QAction* action = ownAction(20, "Switch to telephone voice", why);
        if (!action)
            return false;
        action->trigger();
    } else {
        QAbstractButton* button = phoneButton();
        if (!wait([&] { return button && button->isVisible() && button->text() == "Use tel."; }, timeoutMs,
                  why, "the \"Use tel.\" button"))
            return false;
        button->click();
    }
    pstnCallDlg* dlg = pstnCallDlg::current();
    // Read straight after the trigger or click, so the dialog has to be open by the time that call
    // returns. It must be on its choice page, since the radio buttons set next belong to a fresh
    // choice.
    if (!dlg || !dlg->isVisible() || dlg->pages()->currentWidget() != dlg->selPage()) {
        why = "no telephone dialog on its choice page";
        return false;
    }
    dlg->findChild<QRadioButton*>("radioButton_callin")->setChecked(true);
    dlg->findChild<QRadioButton*>(other ? "radioButton_other" : "radioButton_myself")->setChecked(true);
    if (!other)
        dlg->findChild<QComboBox*>("callin_comboBox")->setEditText(number);
    shoot(dlg, shots.isEmpty() ? QString() : shots + "-choice.png");
    dlg->findChild<QPushButton*>(other ? "start_callIn2" : "start_callIn1")->click();
    // For the caller's own number a failed registration also ends the wait, so a scenario gets
    // that text printed at once instead of running into the time limit.
    const QRegularExpression done(other
                                      ? "^Waiting for your phone call into"
                                      : "^Waiting .* call into|^Registration of incoming number .* failed!$");
    if (!followInfoPage(dlg, done, timeoutMs, why, wait))
        return false;
    shoot(dlg, shots.isEmpty() ? QString() : shots + "-steps.png");
    const QString steps = plain(dlg->infoPage()->findChild<QLabel*>("label_desc")->text());
    // Steps that contain "binding code, please input:1234" give the code 1234.
    const QRegularExpressionMatch code = QRegularExpression("binding code, please input:(\\d+)").match(steps);
    if (code.hasMatch()) {
        g_code = code.captured(1);
        say("phone code", g_code);
    }
    // A call from another telephone needs the code; with the own number its absence is accepted.
    if (other && !code.hasMatch()) {
        why = "no binding code in the steps";
        return false;
    }
    return true;
}

bool bound(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait)
{
    pstnCallDlg* dlg = pstnCallDlg::current();
    if (!dlg) {
        why = "no telephone dialog";
        return false;
    }
    // The dialog may be deleted while the waits below run events, so the raw pointer is used only
    // behind this guard there.
    QPointer<pstnCallDlg> guard = dlg;
    const QString want = "Voice switched to " + w.value(2) + "!";
    auto* result = dlg->successPage()->findChild<QLabel*>("pstnInfoState");
    // Both the page and its text must fit: for "panel bound 55" the label has to read "Voice
    // switched to 55!".
    if (!wait(
            [&] {
                return guard && dlg->pages()->currentWidget() == dlg->successPage() && result->text() == want;
            },
            timeoutMs, why, "\"" + want + "\""))
        return false;
    say("phone", result->text());
    shoot(dlg, w.value(3));
    // The panel's button is checked apart from the dialog, since it shows that the panel too has
    // taken in the new binding.
    if (!wait([&] { return phoneButton()->text() == "Hang up"; }, timeoutMs, why, "the \"Hang up\" button"))
        return false;
    // The dialog closes itself after its count-down; a user closes it sooner.
    if (guard)
        guard->findChild<QPushButton*>("close_btn")->click();
    return wait([&] { return !pstnCallDlg::current(); }, timeoutMs, why, "the telephone dialog closed");
}

bool options(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait)
{
    QAction* action = ActionMgr::instance().getAction(32);
    if (!action || !action->isEnabled()) {
        why = "no enabled \"Meeting options\" action";
        return false;
    }
    action->trigger();
    OptionCfgDlg* dlg = OptionCfgDlg::current();
    // The third word completes the object name: X looks for the check box "ckBox_X". With no
    // dialog the box is null too, which the test below relies on before it touches dlg.
    auto* box = dlg ? dlg->findChild<QCheckBox*>("ckBox_" + w.value(2)) : nullptr;
    if (!box || !dlg->isVisible()) {
        why = "no option box " + w.value(2);
        return false;
    }
    // Any word other than "on" clears the box.
    box->setChecked(w.value(3) == "on");
    shoot(dlg, w.value(4));
    dlg->findChild<QPushButton*>("ok_pushButton")->click();
    // The step passes only once the dialog is gone, not at the click.
    return wait([] { return !OptionCfgDlg::current(); }, timeoutMs, why, "the options dialog closed");
}

// Waits for the named member's application, then grants it for "grant" and rejects it for any
// other word.
bool answer(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait)
{
    const QString want = w.value(2) + " is applying to become the ";
    QPointer<applyDemoDlg> dlg;
    auto* label = static_cast<QLabel*>(nullptr);
    if (!wait(
            [&] {
                // Fetched anew at each check, because the dialog may open during the wait or give
                // way to one for another member.
                dlg = applyDemoDlg::current();
                label = dlg && dlg->isVisible() ? dlg->findChild<QLabel*>("label") : nullptr;
                return label && label->text().startsWith(want);
            },
            timeoutMs, why, "the application of " + w.value(2)))
        return false;
    say("apply", label->text());
    shoot(dlg, w.value(4));
    dlg->findChild<QPushButton*>(w.value(3) == "grant" ? "giveRight" : "rejectRight")->click();
    // The guarded pointer turns null only when the dialog is deleted; hiding it would not be
    // enough.
    return wait([&] { return !dlg; }, timeoutMs, why, "the application dialog closed");
}

// The menu a right click on the member's row offers; false when no row shows the member.
bool rightClickMenu(const QString& nick, QMenu& menu, QString& why)
{
    // Term id 0 is rowTerm()'s answer for an unknown name, so no menu is filled for it.
    const short id = rowTerm(nick);
    if (!id) {
        why = "no row of " + nick;
        return false;
    }
    fillMemberActions(&menu, id);
    return true;
}

} // namespace

// Empty until a call-in has shown a code.
QString bindingCode()
{
    return g_code;
}

// Call once, before the first step, with the QApplication running. The panel and the buttons are
// children of the window, which stays for the life of the program.
void create()
{
    ActionMgr::instance().initActions();
    g_window = new QWidget;
    g_window->setWindowTitle("Members");
    auto* box = new QVBoxLayout(g_window);
    box->setContentsMargins(0, 0, 0, 0);
    g_panel = new MemberUI(g_window);
    box->addWidget(g_panel);
    // As the right-bar member item: the buttons follow the panel's title changes.
    auto* buttons = new manageBtnsWidget(g_window);
    buttons->setFixedHeight(26);
    box->addWidget(buttons);
    QObject::connect(g_panel, &MemberUI::s_memberTitleChanged, buttons, &manageBtnsWidget::updateButtons);
    // The panel's system messages share the "notice: " prefix with the lines of NoticeSteps; the
    // id is not printed.
    MemberUI::setSystemMessageSink([](const QString& text, short id) {
        std::printf("notice: %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    g_window->resize(260, 360);
    g_window->show();
    fullMeetUi::setInstance(new PrintingMainUi);
    invitesteps::enable();
}

// Returns true for any "panel" line once the panel exists, even when the step fails or is unknown;
// ok and why carry the result. False leaves the line to another handler.
bool step(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait, bool& ok)
{
    if (w.value(0) != "panel" || !g_panel)
        return false;
    const QString what = w.value(1);
    // Failure is the default, so a branch that returns early needs to set only why.
    ok = false;
    if (what == "shot") {
        QApplication::processEvents();
        ok = g_window->grab().save(w.value(2));
        if (!ok)
            why = "cannot save " + w.value(2);
    } else if (what == "rows") {
        // The order counts and the texts must match in full: "panel rows Ann,Bobby" fails while
        // Bobby stands above Ann or a third row is shown.
        const QStringList want = w.value(2).split(',');
        ok = wait([&] { return shownNames() == want; }, timeoutMs, why, "rows " + w.value(2));
        if (!ok)
            why += " (shown: " + shownNames().join(',') + ")";
    } else if (what == "menu") {
        QMenu menu;
        if (!rightClickMenu(w.value(2), menu, why))
            return true;
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << a->text();
        std::printf("menu %s: %s\n", qPrintable(w.value(2)), qPrintable(texts.join(" | ")));
        std::fflush(stdout);
        // A menu without entries is a failure, although the member has a row.
        ok = !texts.isEmpty();
    } else if (what == "pick") {
        QMenu menu;
        if (!rightClickMenu(w.value(2), menu, why))
            return true;
        QStringList texts;
        QAction* picked = nullptr;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            // A checked entry is marked with "*", so the printed menu also tells the current
            // choice.
            texts << a->text() + (a->isChecked() ? "*" : "");
            // The fourth word is the number stored in the action: "panel pick Ann 20" triggers the
            // entry whose data is 20. A word that is no number reads as 0.
            if (a->data().toInt() == w.value(3).toInt())
                picked = a;
        }
        // Printed before the check, so a failed pick still shows what was offered.
        std::printf("menu %s: %s\n", qPrintable(w.value(2)), qPrintable(texts.join(" | ")));
        std::fflush(stdout);
        if (!picked) {
            why = "no action " + w.value(3) + " in the menu";
            return true;
        }
        picked->trigger();
        ok = true;
    } else if (what == "tip") {
        const QString text = w.mid(2).join(' ');
        // Looks through the visible top-level windows, since a tip need not be inside the panel's
        // window.
        auto shown = [] {
            QStringList texts;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* label = top->findChild<QLabel*>("PopupInfoLabel"); label && top->isVisible())
                    texts << label->text();
            return texts;
        };
        // "none" passes once no tip is visible; any other text passes as soon as one of the tips
        // equals it.
        ok = wait([&] { return text == "none" ? shown().isEmpty() : shown().contains(text); }, timeoutMs, why,
                  "the tip " + text);
        if (ok) {
            std::printf("tip: %s\n", qPrintable(text));
            std::fflush(stdout);
        } else {
            why += " (shown: " + shown().join(" | ") + ")";
        }
    } else if (what == "rename") {
        // The user picks "Change nickname" on the own row and types the new name.
        const QString newName = w.value(2);
        // The watcher has to run before the action is triggered: a modal input box keeps trigger()
        // from returning until someone accepts it.
        auto* typist = new QTimer;
        QObject::connect(typist, &QTimer::timeout, [typist, newName] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<ZTInputBox*>(top); box && box->isVisible()) {
                    box->lineEdit()->setText(newName);
                    box->accept();
                    typist->deleteLater();
                    return;
                }
            }
        });
        typist->start(20);
        const short own = g_panel->memberList()->termIdOfRow(0);
        QAction* action = ActionMgr::instance().getMemberAction(ACT_CHANGE_NICKNAME, uint16_t(own));
        if (!action || !action->isVisible() || !action->isEnabled()) {
            why = "no enabled \"Change nickname\" action";
            return true;
        }
        action->trigger();
        // Compares the term id as well, so another member's row with the same new name does not
        // pass.
        ok = wait([&] { return rowTerm(newName) == own; }, timeoutMs, why, "the new name on the own row");
    } else if (what == "phone") {
        // The user picks "Switch to telephone voice" on the own row, types the number to be
        // called at and starts; the server calls, and the telephone enters bound to us.
        const short own = g_panel->memberList()->termIdOfRow(0);
        QAction* action = ActionMgr::instance().getMemberAction(20, uint16_t(own));
        if (!action || !action->isVisible() || !action->isEnabled()) {
            why = "no enabled \"Switch to telephone voice\" action";
            return true;
        }
        action->trigger();
        pstnCallDlg* dlg = pstnCallDlg::current();
        if (!dlg) {
            why = "no telephone dialog";
            return true;
        }
        QApplication::processEvents();
        dlg->grab().save(w.value(3) + "-choice.png");
        dlg->findChild<QComboBox*>("callout_comboBox")->setEditText(w.value(2));
        dlg->findChild<QPushButton*>("start_callOut")->click();
        // Lets the dialog redraw after the click, so that the second picture shows the calling
        // state.
        QApplication::processEvents();
        dlg->grab().save(w.value(3) + "-calling.png");
        auto* result = dlg->successPage()->findChild<QLabel*>("pstnInfoState");
        // The page change is the sign that the telephone is bound; the result text is read only
        // after it.
        ok = wait([&] { return dlg->pages()->currentWidget() == dlg->successPage(); }, timeoutMs, why,
                  "the telephone bound");
        if (ok) {
            std::printf("phone: %s\n", qPrintable(result->text()));
            std::fflush(stdout);
            dlg->grab().save(w.value(3) + "-result.png");
        }
    } else if (what == "invite") {
        // Passes on the words after "panel invite", so the invitation steps count theirs from 0.
        ok = invitesteps::step(w.mid(2), timeoutMs, why, invitesteps::Waiter(wait), g_window);
    } else if (what == "options") {
        ok = options(w, timeoutMs, why, wait);
    } else if (what == "apply") {
        QAction* action = ownAction(11, "Apply to become presenter", why);
        if (action)
            action->trigger();
        // Passes when the action could be triggered; the presenter's decision is not awaited.
        ok = action != nullptr;
    } else if (what == "answer") {
        ok = answer(w, timeoutMs, why, wait);
    } else if (what == "callin") {
        ok = callIn(w, timeoutMs, why, wait);
    } else if (what == "back") {
        pstnCallDlg* dlg = pstnCallDlg::current();
        auto* back = dlg ? dlg->findChild<QPushButton*>("prev_btn") : nullptr;
        if (back && back->isVisible() && back->isEnabled()) {
            back->click();
            // Checked at once, without a wait: the click itself has to bring back the choice page.
            ok = dlg->pages()->currentWidget() == dlg->selPage();
        }
        if (!ok)
            why = "no Back on the telephone dialog";
    } else if (what == "state") {
        pstnCallDlg* dlg = pstnCallDlg::current();
        const QString want = w.mid(2).join(' ');
        // The comparison with dlg comes first, so the label is read only while the same dialog is
        // still the current one.
        ok = dlg && wait([&] { return pstnCallDlg::current() == dlg && infoState(dlg)->text() == want; },
                         timeoutMs, why, "the telephone dialog showing \"" + want + "\"");
        if (!dlg)
            why = "no telephone dialog";
    } else if (what == "bound") {
        ok = bound(w, timeoutMs, why, wait);
    } else if (what == "hangup") {
        QAbstractButton* button = phoneButton();
        if (!button || button->text() != "Hang up") {
            why = "no \"Hang up\" button";
            return true;
        }
        // Set up before the click, because the confirmation box may hold click() until it is
        // answered.
        answerNextBox("Yes");
        button->click();
        // The button's return to "Use tel." is what shows the telephone was released.
        ok = wait([&] { return button->text() == "Use tel."; }, timeoutMs, why, "the \"Use tel.\" button");
    } else {
        why = "unknown panel step";
    }
    return true;
}

} // namespace panelsteps
