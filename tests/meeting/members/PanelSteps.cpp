#include "PanelSteps.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/members/ui/MemberList.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/manageBtnsWidget.h"
#include "meeting/members/ui/pstnCallDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace panelsteps {

namespace {

QWidget* g_window = nullptr;
MemberUI* g_panel = nullptr;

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

} // namespace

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
    MemberUI::setSystemMessageSink([](const QString& text, short id) {
        std::printf("notice: %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    g_window->resize(260, 360);
    g_window->show();
}

bool step(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait, bool& ok)
{
    if (w.value(0) != "panel" || !g_panel)
        return false;
    const QString what = w.value(1);
    ok = false;
    if (what == "shot") {
        QApplication::processEvents();
        ok = g_window->grab().save(w.value(2));
        if (!ok)
            why = "cannot save " + w.value(2);
    } else if (what == "rows") {
        const QStringList want = w.value(2).split(',');
        ok = wait([&] { return shownNames() == want; }, timeoutMs, why, "rows " + w.value(2));
        if (!ok)
            why += " (shown: " + shownNames().join(',') + ")";
    } else if (what == "menu") {
        const short id = rowTerm(w.value(2));
        if (!id) {
            why = "no row of " + w.value(2);
            return true;
        }
        QMenu menu;
        fillMemberActions(&menu, id);
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << a->text();
        std::printf("menu %s: %s\n", qPrintable(w.value(2)), qPrintable(texts.join(" | ")));
        std::fflush(stdout);
        ok = !texts.isEmpty();
    } else if (what == "pick") {
        const short id = rowTerm(w.value(2));
        if (!id) {
            why = "no row of " + w.value(2);
            return true;
        }
        QMenu menu;
        fillMemberActions(&menu, id);
        QStringList texts;
        QAction* picked = nullptr;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            texts << a->text() + (a->isChecked() ? "*" : "");
            if (a->data().toInt() == w.value(3).toInt())
                picked = a;
        }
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
        auto shown = [] {
            QStringList texts;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* label = top->findChild<QLabel*>("PopupInfoLabel"); label && top->isVisible())
                    texts << label->text();
            return texts;
        };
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
        auto* typist = new QTimer;
        QObject::connect(typist, &QTimer::timeout, [typist, newName] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QInputDialog*>(top); box && box->isVisible()) {
                    box->setTextValue(newName);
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
        QApplication::processEvents();
        dlg->grab().save(w.value(3) + "-calling.png");
        auto* result = dlg->successPage()->findChild<QLabel*>("pstnInfoState");
        ok = wait([&] { return dlg->pages()->currentWidget() == dlg->successPage(); }, timeoutMs, why,
                  "the telephone bound");
        if (ok) {
            std::printf("phone: %s\n", qPrintable(result->text()));
            std::fflush(stdout);
            dlg->grab().save(w.value(3) + "-result.png");
        }
    } else {
        why = "unknown panel step";
    }
    return true;
}

} // namespace panelsteps
