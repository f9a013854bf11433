/*
 * Operates the invite dialog through its own widgets: it fills fields, clicks buttons and emits
 * link signals, then reads the outcome from table cells or the clipboard. step() keeps nothing
 * between calls and looks up the current dialog each time, so "open" has to come before the other
 * steps. Results that take time are polled through the caller's wait function; the modal contact
 * picker is served by a timer instead.
 */
#include "InviteSteps.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/invite/ui/ContactTreeWidget.h"
#include "meeting/invite/ui/InviteUI.h"
#include "meeting/invite/ui/InviteUiRegistration.h"
#include "meeting/invite/ui/SMSInvite.h"
#include "meeting/invite/ui/bridgeInvite.h"
#include "meeting/invite/ui/callInvite.h"
#include "meeting/invite/ui/linkInvite.h"
#include "meeting/invite/ui/linkManDlg.h"
#include "meeting/invite/ui/operateWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

namespace invitesteps {

namespace {

void inviteSay(const char* what, const QString& text)
{
    std::printf("%s: %s\n", what, qPrintable(text));
    std::fflush(stdout);
}

// Finds the page by its type and brings its tab to the front, so the step works on what a user
// would see. Gives null if there is no dialog or no such page.
template <class Page> Page* showPage()
{
    InviteUI* dlg = InviteUI::current();
    Page* page = dlg ? dlg->findChild<Page*>() : nullptr;
    if (page)
        dlg->tabs()->setCurrentWidget(page);
    return page;
}

// Rows are looked up by the normalised number, so typed input has to go through the same
// conversion. Input that checkPhoneNumber() does not accept is searched for as typed.
QString canonical(const QString& typed)
{
    QString out;
    return checkPhoneNumber(typed, out) == PhoneNumberOk ? out : typed;
}

int rowOf(QTableWidget* table, const QString& number)
{
    // Compares the number stored as data in the first column, not the text shown there.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->data(Qt::UserRole).toString() == number)
            return row;
    return -1;
}

// A missing row reads as empty text, so a wait can start polling before the row exists.
QString rowState(QTableWidget* table, const QString& number)
{
    const int row = rowOf(table, number);
    return row < 0 ? QString() : table->item(row, 2)->text();
}

int bridgeRow(bridgeInvite* page, const QString& name)
{
    for (int row = 0; row < page->table()->rowCount(); ++row)
        if (page->table()->item(row, 0)->text() == name)
            return row;
    return -1;
}

// Checks the contacts under "All" of the picker's public tab once the book is there, and
// OKs; runs from a timer because the picker is modal.
void pickWhenListed(const QStringList& names, int timeoutMs)
{
    auto* picker = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(picker, &QTimer::timeout, [picker, names, deadline] {
        auto* dlg = qobject_cast<linkManDlg*>(QApplication::activeModalWidget());
        // The picker may not be up yet, so ticks without it are skipped until the deadline.
        if (!dlg) {
            if (deadline.hasExpired())
                picker->deleteLater();
            return;
        }
        ContactTreeWidget* tree = dlg->publicTree();
        QTreeWidgetItem* all = tree->findGroupItem(linkManDlg::tr("All"));
        QList<QTreeWidgetItem*> rows;
        // While the "All" group is missing the list stays empty, which counts as not loaded yet.
        for (int c = 0; all && c < all->childCount(); ++c)
            if (names.contains(all->child(c)->text(0)))
                rows << all->child(c);
        // Nothing is checked until there are as many matches as names, so the names given must
        // differ: "Ann,Ann" finds one row for two names and waits in vain.
        if (rows.size() < names.size()) {
            if (deadline.hasExpired()) {
                // Closing the picker lets the blocked click in step() return, and the step then
                // fails on its row count.
                dlg->close();
                picker->deleteLater();
            }
            return;
        }
        // The tab widget holds the tree's parent as its page, not the tree itself.
        dlg->tabs()->setCurrentWidget(tree->parentWidget());
        for (QTreeWidgetItem* row : rows)
            tree->itemClickedSlot(row, 0);
        dlg->okButton()->click();
        picker->deleteLater();
    });
    picker->start(50);
}

} // namespace

void enable()
{
    registerInviteUi();
}

bool step(const QStringList& w, int timeoutMs, QString& why, const Waiter& wait, QWidget* window)
{
    const QString what = w.value(0);
    InviteUI* dlg = InviteUI::current();
    // Handled before the check for a dialog, because this step creates it.
    if (what == "open") {
        auto* button = window->findChild<QAbstractButton*>("invite_btn");
        if (!button || !button->isVisible()) {
            why = "no \"Invite\" button";
            return false;
        }
        button->click();
        // Asks for the current dialog again, since dlg was read before the click and may be null.
        if (!wait([] { return InviteUI::current() && InviteUI::current()->isVisible(); }, timeoutMs, why,
                  "the invite dialog"))
            return false;
        QStringList titles;
        for (int i = 0; i < InviteUI::current()->tabs()->count(); ++i)
            titles << InviteUI::current()->tabs()->tabText(i);
        inviteSay("invite tabs", InviteUI::current()->windowTitle() + ": " + titles.join(" | "));
        if (!w.value(1).isEmpty()) {
            // Lets pending layout and paint events run before the picture is taken.
            QApplication::processEvents();
            InviteUI::current()->grab().save(w.value(1));
        }
        return true;
    }
    if (!dlg) {
        why = "no invite dialog";
        return false;
    }
    if (what == "shot") {
        QApplication::processEvents();
        if (dlg->grab().save(w.value(1)))
            return true;
        why = "cannot save " + w.value(1);
        return false;
    }
    if (what == "close") {
        dlg->close();
        return true;
    }
    if (what == "call") {
        callInvite* page = showPage<callInvite>();
        page->nameEdit()->setText(w.value(2));
        page->numberBox()->setEditText(w.value(1));
        page->findChild<QPushButton*>("pushButton_call")->click();
        // The row is checked right after the click, with no wait. The comma expression is reached
        // only on failure: it sets why and yields false.
        return rowOf(page->table(), canonical(w.value(1))) >= 0 || (why = "no row of " + w.value(1), false);
    }
    if (what == "pick") {
        callInvite* page = showPage<callInvite>();
        // Names may contain spaces: "pick Ann Lee,Bob" is joined to "Ann Lee,Bob" and split into
        // "Ann Lee" and "Bob". Blanks beside a comma would stay part of the name.
        const QStringList names = w.mid(1).join(' ').split(',');
        const int before = page->table()->rowCount();
        pickWhenListed(names, timeoutMs);
        page->findChild<QPushButton*>("pushButton_link")->click();
        // The count must grow by exactly the number of names, so a contact that adds no row of its
        // own fails the step.
        return page->table()->rowCount() == before + names.size() ||
               (why = "the picked contacts are not all listed", false);
    }
    // Both end in the same wait on a row's state; "sms" first types the number and sends, "state"
    // only looks.
    if (what == "state" || what == "sms") {
        InviteePage* page = nullptr;
        if (what == "sms") {
            auto* sms = showPage<SMSInvite>();
            sms->numberBox()->setEditText(w.value(1));
            sms->findChild<QPushButton*>("pushButton_send")->click();
            page = sms;
        } else {
            page = showPage<callInvite>();
        }
        const QString number = canonical(w.value(1));
        const QString want = w.mid(2).join(' ');
        // The text must match in full, unlike the bridge step, which compares the beginning.
        const bool ok = wait([&] { return rowState(page->table(), number) == want; }, timeoutMs, why,
                             "the row of " + w.value(1) + " showing " + want);
        if (ok)
            inviteSay("invite row", w.value(1) + ": " + want);
        else
            why += " (shown: " + rowState(page->table(), number) + ")";
        return ok;
    }
    if (what == "hangup") {
        callInvite* page = showPage<callInvite>();
        const int row = rowOf(page->table(), canonical(w.value(1)));
        auto* operate = row < 0 ? nullptr : qobject_cast<operateWidget*>(page->table()->cellWidget(row, 3));
        // The label's text tells whether hanging up is on offer at the moment; without that link
        // the signal must not be sent.
        if (!operate || !operate->actionLabel()->text().contains("href='CANCEL'")) {
            why = "no \"Hang up\" link for " + w.value(1);
            return false;
        }
        // Emitting the label's signal reaches the same slots as a click on the link.
        emit operate->actionLabel()->linkActivated("CANCEL");
        return true;
    }
    if (what == "copy") {
        linkInvite* page = showPage<linkInvite>();
        page->copyButton()->click();
        const QString copied = QApplication::clipboard()->text();
        // A run of line breaks counts as one separator, so "a\r\n\r\nb" prints as "a / b".
        inviteSay("invite copied", copied.split(QRegularExpression("[\r\n]+")).join(" / "));
        return !copied.isEmpty() || (why = "nothing on the clipboard", false);
    }
    if (what == "bridge" || what == "bridge-invite") {
        // Found without showPage(), so that "bridge-invite" works on the rows already there and
        // does not switch tabs.
        bridgeInvite* page = dlg->findChild<bridgeInvite*>();
        if (!page) {
            why = "no bridge page";
            return false;
        }
        if (what == "bridge-invite") {
            const int row = bridgeRow(page, w.value(1));
            auto* link = row < 0 ? nullptr : qobject_cast<QLabel*>(page->table()->cellWidget(row, 2));
            // Takes the part between the first two single quotes: "<a href='17'>Invite</a>" gives
            // "17". A label without quotes gives an empty id and fails below.
            const QString id = link ? link->text().section('\'', 1, 1) : QString();
            if (id.isEmpty()) {
                why = "no \"Invite\" link for " + w.value(1);
                return false;
            }
            emit link->linkActivated(id);
            return true;
        }
        if (dlg->tabs()->currentWidget() != page)
            dlg->tabs()->setCurrentWidget(page);
        const QString want = w.mid(2).join(' ');
        // Searches for the row on every call, so a table refilled during the wait is read
        // correctly.
        auto state = [&] {
            const int row = bridgeRow(page, w.value(1));
            return row < 0 ? QString() : page->table()->item(row, 1)->text();
        };
        const bool ok = wait([&] { return state().startsWith(want); }, timeoutMs, why,
                             "the bridge " + w.value(1) + " showing " + want);
        if (ok)
            inviteSay("invite bridge", w.value(1) + ": " + state());
        else
            why += " (shown: " + state() + ")";
        return ok;
    }
    why = "unknown invite step";
    return false;
}

} // namespace invitesteps
