// The invite dialog and its pages against recording modules: row links and order, the
// call and SMS tables through their states, numbers typed and picked, the shared
// history, the bridge list, the link text on the clipboard, and the dialog's tabs.
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/invite/MeetingBridgeLib.h"
#include "meeting/invite/ui/ContactTreeWidget.h"
#include "meeting/invite/ui/InviteUI.h"
#include "meeting/invite/ui/SMSInvite.h"
#include "meeting/invite/ui/SMSText.h"
#include "meeting/invite/ui/TableInviteItem.h"
#include "meeting/invite/ui/bridgeInvite.h"
#include "meeting/invite/ui/callInvite.h"
#include "meeting/invite/ui/linkInvite.h"
#include "meeting/invite/ui/linkManDlg.h"
#include "meeting/invite/ui/operateWidget.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include "InviteUiFixture.h"
#include "support/FakeMeetingBridge.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The tip's text as shown.
QString tipText()
{
    // The label holds HTML, so the text is passed through a document to get back what the user
    // reads; escaped markup comes out as its literal characters. Without a tip the result is
    // empty.
    if (!CToolTip::current())
        return QString();
    QTextDocument doc;
    doc.setHtml(CToolTip::current()->label()->text());
    return doc.toPlainText();
}

// An invitee as the server would report it. Call rows are matched by phone and SMS rows by mobile,
// so the SMS tests pass an empty phone and fill in the mobile.
Conference::InvitedMember invitee(int id, const std::string& phone, int state, const std::string& mobile = "")
{
    Conference::InvitedMember m{};
    m.contact.id = id;
    m.contact.type = 6;
    m.contact.name = "n" + phone;
    m.contact.phone = phone;
    m.contact.mobile = mobile;
    m.flag = false;
    m.state = state;
    return m;
}

class InvitePages : public InviteUiTest {
  protected:
    // Fills in the input fields and adds nothing; the test calls addRowSlot itself. Leaving out
    // the name clears one typed before.
    void type(InviteePage* page, const QString& number, const QString& name = QString())
    {
        page->nameEdit()->setText(name);
        page->numberBox()->setEditText(number);
    }
    // Reads the item of a cell, so it suits the text columns, such as the state in column 2; the
    // links of column 3 are a widget and come from operate.
    static QString cell(InviteePage* page, int row, int column)
    {
        return page->table()->item(row, column)->text();
    }
    // The result is nullptr when the cell holds no operateWidget, so the row has to exist before
    // its links are read.
    static operateWidget* operate(InviteePage* page, int row)
    {
        return qobject_cast<operateWidget*>(page->table()->cellWidget(row, 3));
    }
};

// The second constructor argument chooses between the call and the SMS wording. The signal's
// second value follows the link's address and not the label it came from: CALL gives 0, CANCEL 1
// and REMOVE 2, so CANCEL sent by the delete label still arrives as 1.
TEST_F(InvitePages, OperationLinksAndCellOrder)
{
    operateWidget call("0086", true);
    operateWidget sms("0086", false);
    QSignalSpy calls(&call, &operateWidget::clickedSig);
    QSignalSpy sent(&sms, &operateWidget::clickedSig);
    call.updateLinks(true, true, true);
    EXPECT_EQ(call.actionLabel()->text(), "<a href='CANCEL'>Hang up</a>");
    call.updateLinks(false, false, false);
    EXPECT_EQ(call.actionLabel()->text(),
              "<span style='color:#AAAAAA;text-decoration:underline'>Calling</span>");
    EXPECT_TRUE(call.deleteLabel()->text().startsWith("<span")) << "a grey delete cannot be clicked";
    sms.updateLinks(true, true, true);
    EXPECT_EQ(sms.actionLabel()->text(), "<a href='CALL'>Send</a>") << "SMS reads Send whatever inCall says";
    emit sms.actionLabel()->linkActivated("CALL");
    emit call.deleteLabel()->linkActivated("REMOVE");
    emit call.deleteLabel()->linkActivated("CANCEL");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][1].toInt(), 0);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0][1].toInt(), 2);
    EXPECT_EQ(calls[1][1].toInt(), 1);

    // Rows sort by colour first, then by text.
    TableInviteItem blackB("b", Qt::black), blackA("a", Qt::black), red("a", QColor(255, 0, 0));
    EXPECT_TRUE(blackA < blackB);
    EXPECT_FALSE(blackB < blackA);
    EXPECT_TRUE(blackB < red) << "0xff000000 before 0xffff0000 whatever the text";
    EXPECT_FALSE(red < blackA);
}

// The text is built from the properties of the current login, so each login call here changes what
// the next text says. With no schedule time the place after "start at" stays empty, as the first
// expected text shows.
TEST_F(InvitePages, SmsTextFromTheMeetingProperties)
{
    login(1, {membertest::member(1, "Ann <b>", Conference::HOST_AT)},
          {{"subject", "Review"}, {"url", "http://m/1"}, {"pstnnum", "008675512345678"}, {"pstnpwd", "42"}});
    QWidget parent;
    SMSText::showSmsText(&parent);
    SMSText* shown = SMSText::current();
    ASSERT_NE(shown, nullptr);
    SMSText::showSmsText(&parent);
    EXPECT_EQ(SMSText::current(), shown) << "one window at a time";
    EXPECT_EQ(shown->infoLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(
        shown->infoLabel()->text(),
        QString(
            "Ann <b> invites you to participate [Review] start at , computer join link:http://m/1, if you "
            "only use the phone to join, please call %1 and enter the password 42.")
            .arg(normalizedPhoneNumber("008675512345678")));
    // Closing only schedules the deletion, and no event loop runs here, so the deferred delete is
    // sent by hand before current() is checked.
    shown->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SMSText::current(), nullptr);

    // Member 1 is no longer the host, so the text must not open with the name. The expected time
    // is computed with the same conversion, which keeps the test independent of the time zone;
    // left(16) cuts the seconds off a text such as 2026-12-15 08:30:00.
    login(1, {membertest::member(1, "Ann", 0)}, {{"scheduletime", "2026-12-15 08:30:00"}});
    const QString text = SMSText::invitationText();
    EXPECT_FALSE(text.startsWith("Ann")) << "not host: the role word invites";
    EXPECT_TRUE(
        text.contains(QString("start at %1,").arg(utcToLocalTimeText("2026-12-15 08:30:00").left(16))))
        << text.toStdString();
}

// Follows a typed number through its checks in turn: blank, illegal characters, accepted and
// called, already listed, and refused for lack of the call-out option. A refusal adds no row and
// sends no call.
TEST_F(InvitePages, TypedNumbersAreCheckedAndCalledAtOnce)
{
    invite.callOption = true;
    callInvite page(nullptr);
    page.show();
    const struct {
        const char* typed;
        QString tip;
    } refused[] = {
        {"  ", "Number cannot be blank"},
        {"12ab", phoneNumberErrText("12ab", PhoneNumberIllegalChar)},
    };
    for (const auto& r : refused) {
        type(&page, r.typed);
        page.addRowSlot();
        EXPECT_EQ(tipText(), r.tip) << r.typed;
    }
    EXPECT_EQ(page.table()->rowCount(), 0);
    EXPECT_TRUE(invite.calls.empty());

    type(&page, "13800000001", "Carl");
    page.addRowSlot();
    QString canonical;
    // The expected number comes from the same check the rest of the program uses: the page must
    // list and call the canonical form, not the digits as typed.
    checkPhoneNumber("13800000001", canonical);
    ASSERT_EQ(page.rowNumbers(), QStringList({canonical}));
    ASSERT_EQ(invite.calls.size(), 1u);
    EXPECT_EQ(invite.calls[0][0].phone, canonical.toStdString());
    EXPECT_EQ(invite.calls[0][0].name, "Carl");
    EXPECT_EQ(cell(&page, 0, 2), "call state 1");
    // A row that is being called starts unchecked, so "Call selected number" does not pick it up
    // again by itself.
    EXPECT_EQ(page.table()->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.nameEdit()->text().isEmpty());

    // The same number in another form is the same row.
    type(&page, "+8613800000001");
    page.addRowSlot();
    EXPECT_EQ(tipText(), "Number already exists");
    EXPECT_EQ(invite.calls.size(), 1u);

    // Without the call-out option no call reaches the server, so no row is added; the
    // box that says why stands over the invite dialog, not at the screen's corner.
    invite.callOption = false;
    QWidget dialog;
    dialog.setGeometry(300, 200, 640, 400);
    // From here the page is a child of the dialog, which is destroyed before it because it was
    // declared later. The page is a local object, so it has to be taken out of the dialog again at
    // the end of the test or the dialog would delete it.
    page.setParent(&dialog);
    dialog.show();
    type(&page, "13800000002");
    QWidget* boxParent = nullptr;
    QPoint boxCentre;
    // The parent and the centre are noted while the box is open, since it need not exist once
    // addRowSlot has returned.
    const QString box = whileModal([&] { page.addRowSlot(); },
                                   [&](QWidget* m) {
                                       boxParent = m->parentWidget();
                                       boxCentre = m->geometry().center();
                                       m->close();
                                   });
    EXPECT_TRUE(box.contains("permission of call out")) << box.toStdString();
    EXPECT_EQ(boxParent, &dialog);
    EXPECT_TRUE(dialog.geometry().contains(boxCentre));
    EXPECT_EQ(page.table()->rowCount(), 1);
    EXPECT_EQ(page.numberBox()->currentText(), "13800000002") << "the typed number stays for a later try";
    EXPECT_EQ(invite.calls.size(), 1u);
    // Contacts from the address book are refused before they are picked.
    const QString picked = whileModal([&] { page.clickedLinkBtnSlot(); }, [](QWidget* m) { m->close(); });
    EXPECT_TRUE(picked.contains("permission of call out")) << picked.toStdString();
    EXPECT_EQ(page.table()->rowCount(), 1);
    page.setParent(nullptr);
}

// Takes rows through their states by each route: the first list, a call, a hang-up, a server
// report, a deletion, a failed request and a member leaving. Entry 10 is the user's own contact
// and gets no row.
TEST_F(InvitePages, CallRowsFollowTheServerStates)
{
    invite.callOption = true;
    invite.invitees["008613800000001"] = invitee(11, "008613800000001", CInvite::StateRinging);
    invite.invitees["008613800000002"] = invitee(12, "008613800000002", CInvite::StateConnected);
    invite.invitees["008613800000003"] = invitee(13, "008613800000003", CInvite::StateHungUp);
    invite.invitees["008613800000004"] = invitee(14, "008613800000004", CInvite::StatePrepared);
    invite.invitees["008613800000010"] =
        invitee(10, "008613800000010", CInvite::StatePrepared); // own contact
    callInvite page(nullptr);
    page.show();
    page.refreshInvitees();
    // The rows come highest number first, so the ringing invitee is row 3 and the prepared one row
    // 0; the checks below rely on these positions.
    EXPECT_EQ(page.rowNumbers(),
              QStringList({"008613800000004", "008613800000003", "008613800000002", "008613800000001"}));
    EXPECT_EQ(page.table()->item(3, 0)->checkState(), Qt::Unchecked) << "a ringing row starts unchecked";
    EXPECT_EQ(operate(&page, 3)->actionLabel()->text(), "<a href='CANCEL'>Hang up</a>");

    // "Call selected number" takes the checked rows that are not calling, ringing or connected.
    page.selectAllBox()->setChecked(true);
    page.clickedCallBtnSlot();
    ASSERT_EQ(invite.calls.size(), 1u);
    ASSERT_EQ(invite.calls[0].size(), 2u);
    EXPECT_EQ(invite.calls[0][0].id, 14);
    EXPECT_EQ(invite.calls[0][1].id, 13);
    EXPECT_EQ(cell(&page, 0, 2), "call state 1");
    page.clickedCallBtnSlot();
    EXPECT_EQ(tipText(), "Didn't correctly select the call number");
    EXPECT_EQ(invite.calls.size(), 1u);

    // Hang up, then a report for the row, then delete.
    page.operateSlot("008613800000001", operateWidget::LinkCancel);
    ASSERT_EQ(invite.cancels.size(), 1u);
    EXPECT_EQ(invite.cancels[0].id, 11);
    EXPECT_EQ(cell(&page, 3, 2), "call state -3");
    emit invite.s_inviteStateChanged(Conference::INV_TYPE_PSTN,
                                     invitee(11, "008613800000001", CInvite::StateHungUp));
    EXPECT_EQ(cell(&page, 3, 2), "call state 4");
    emit invite.s_inviteStateChanged(Conference::INV_TYPE_SMS, invitee(11, "008613800000001", 1));
    EXPECT_EQ(cell(&page, 3, 2), "call state 4") << "SMS reports are not this page's";
    // Deleting a connected row also hangs up, so the cancel count rises to 2 along with the
    // removal. The later rows move up: number 1 is now row 2.
    page.operateSlot("008613800000002", operateWidget::LinkRemove);
    EXPECT_EQ(page.table()->rowCount(), 3);
    ASSERT_EQ(invite.removed.size(), 1u);
    EXPECT_EQ(invite.removed[0].second.id, 12);
    EXPECT_EQ(invite.cancels.size(), 2u);

    // A failed request and a member leaving.
    page.markInviteFailed({invitee(13, "008613800000003", 0).contact});
    EXPECT_EQ(cell(&page, 1, 2), "call state -2");
    // The member who left is matched to a row by phone number: member 5 has nothing in common with
    // invitee 14 except 008613800000004.
    Conference::Member left = membertest::member(5, "tel");
    left.phoneNumber = "008613800000004";
    emit lib.s_left(0, left, "");
    EXPECT_EQ(cell(&page, 0, 2), "call state 4");
}

// A typed number is called before the server has given it an id. The first report for that number
// brings id 77, which the page must keep, since the hang-up request has to name the server's
// contact.
TEST_F(InvitePages, TypedRowLearnsItsServerIdForHangUp)
{
    invite.callOption = true;
    callInvite page(nullptr);
    type(&page, "13800000005");
    page.addRowSlot();
    const QString number = page.rowNumbers().value(0);
    emit invite.s_inviteStateChanged(Conference::INV_TYPE_PSTN, invitee(77, number.toStdString(), 2));
    EXPECT_EQ(cell(&page, 0, 2), "call state 2");
    page.operateSlot(number, operateWidget::LinkCancel);
    ASSERT_EQ(invite.cancels.size(), 1u);
    EXPECT_EQ(invite.cancels[0].id, 77);
}

// Numbers picked from the address book go through the typed numbers' checks: canonical,
// one row per number, refused ones skipped with the typed path's tip.
TEST_F(InvitePages, PickedNumbersPassTheTypedChecks)
{
    invite.callOption = true;
    // Opens the picker with click, which blocks while the picker is modal, and works it from the
    // timer: deliver the book, turn to the public tab, check "All", press OK. The delivery must
    // happen inside the answer, as no picker is listening before that.
    auto pick = [&](InviteePage* page, auto click, const QVector<VAddressBook::ContactMap>& contacts) {
        whileModal(click, [&](QWidget* m) {
            auto* picker = qobject_cast<linkManDlg*>(m);
            ASSERT_NE(picker, nullptr);
            book.deliver(contacts, {});
            picker->tabs()->setCurrentIndex(1);
            picker->publicTree()->itemClickedSlot(picker->publicTree()->topLevelItem(0), 0);
            picker->onOK();
        });
        return page->rowNumbers();
    };
    QVector<VAddressBook::ContactMap> contacts(VAddressBook::kAddressTypeSlots);
    // One contact for each outcome: a twin of the typed number in another form, a fixed line that
    // can be called but gets no SMS, and a phone with illegal characters.
    contacts[0][1] = {"Typed twin", "", "", "+8613800000001", "+8613800000001"};
    contacts[0][2] = {"Fixed", "", "", "0086755123456", ""};
    contacts[0][3] = {"Broken", "", "", "<b>12</b>", ""};

    callInvite call(nullptr);
    call.show();
    type(&call, "13800000001");
    call.addRowSlot();
    const QStringList calls = pick(
        &call, [&] { call.clickedLinkBtnSlot(); }, contacts);
    // The twin met the typed row and was dropped and the broken number was refused, so just the
    // fixed line was added, above the row that was there.
    EXPECT_EQ(calls, QStringList({"0086755123456", "008613800000001"}));
    EXPECT_EQ(tipText(), phoneNumberErrText("<b>12</b>", PhoneNumberIllegalChar)) << "shown literally";
    // The first request was the typed number; the picked ones went out as the second, which starts
    // with the fixed line.
    ASSERT_EQ(invite.calls.size(), 2u);
    EXPECT_EQ(invite.calls[1][0].phone, "0086755123456");

    SMSInvite sms(nullptr);
    sms.show();
    const QStringList texts = pick(
        &sms, [&] { sms.clickedLinkBtnSlot(); }, contacts);
    // The SMS page has its own table, so the twin is new here and is listed in canonical form.
    EXPECT_EQ(texts, QStringList({"008613800000001"})) << "a fixed line gets no SMS";
    ASSERT_EQ(invite.smsSent.size(), 1u);
    EXPECT_EQ(invite.smsSent[0][0].mobile, "008613800000001");
}

TEST_F(InvitePages, SmsRowsGoFromSendingToTheirResult)
{
    SMSInvite page(nullptr);
    page.show();
    // A fixed line is a valid phone number, but the SMS page refuses it, so the next number typed
    // becomes the first row.
    type(&page, "075512345678");
    page.addRowSlot();
    EXPECT_EQ(tipText(), "The phone number is incorrect");
    type(&page, "13900000003", "Dan");
    page.addRowSlot();
    ASSERT_EQ(page.rowNumbers(), QStringList({"008613900000003"}));
    EXPECT_EQ(cell(&page, 0, 2), "Sending");
    EXPECT_EQ(page.table()->item(0, 0)->checkState(), Qt::Unchecked);
    // While the message is under way the action is a grey span without a link, so it cannot be
    // sent twice by clicking.
    EXPECT_TRUE(operate(&page, 0)->actionLabel()->text().startsWith("<span"));
    ASSERT_EQ(invite.smsSent.size(), 1u);

    // The report carries no phone, so the row is found by its mobile number.
    emit invite.s_inviteStateChanged(Conference::INV_TYPE_SMS, invitee(5, "", 1, "008613900000003"));
    EXPECT_EQ(cell(&page, 0, 2), "Sent successfully");
    EXPECT_EQ(operate(&page, 0)->actionLabel()->text(), "<a href='CALL'>Send</a>");
    // A telephone report for the same mobile must leave the SMS state as it is.
    emit invite.s_inviteStateChanged(Conference::INV_TYPE_PSTN, invitee(5, "", 2, "008613900000003"));
    EXPECT_EQ(cell(&page, 0, 2), "Sent successfully");

    // The row is still unchecked from when it was added, so there is nothing to send until the
    // test checks it.
    page.clickedSendBtnSlot();
    EXPECT_EQ(tipText(), "Not properly check the sending user");
    page.table()->item(0, 0)->setCheckState(Qt::Checked);
    page.clickedSendBtnSlot();
    EXPECT_EQ(invite.smsSent.size(), 2u);
    EXPECT_EQ(cell(&page, 0, 2), "Sending");
    page.markInviteFailed({invitee(5, "", 0, "008613900000003").contact});
    // The trailing space belongs to the text the page shows, so the comparison needs it.
    EXPECT_EQ(cell(&page, 0, 2), "Failed to send ");
}

// Twelve numbers ending in 10 to 21 are typed. The history keeps ten, oldest first, so 10 and 11
// drop out and it runs from 12 to 21.
TEST_F(InvitePages, TheNumberHistoryIsSharedAndKeepsTen)
{
    invite.callOption = true;
    {
        // The call page is gone before the store is read, so what is found there has outlived the
        // page and can reach another one.
        callInvite call(nullptr);
        for (int i = 0; i < 12; ++i) {
            type(&call, QString("138000000%1").arg(10 + i));
            call.addRowSlot();
        }
    }
    QStringList stored = historyNumbers(store.getString(1006));
    EXPECT_EQ(stored.size(), 10);
    // removeDuplicates returns how many entries it took out, so 0 means that each number was
    // stored once.
    EXPECT_EQ(stored.removeDuplicates(), 0);
    EXPECT_EQ(stored.last(), "008613800000021");
    EXPECT_EQ(stored.first(), "008613800000012");
    SMSInvite sms(nullptr);
    EXPECT_EQ(sms.numberBox()->count(), 10);
    // The newest number is the last of the ten entries, shown in display form although it is
    // stored in canonical form.
    EXPECT_EQ(sms.numberBox()->itemText(9), normalizedPhoneNumber(stored.last()));
}

// Adds a fake bridge module to the fixture. The base constructor has already handed over the
// modules without one, so they are set again with the bridge filled in.
class BridgePage : public InvitePages {
  protected:
    BridgePage()
    {
        modules.bridge = &bridges;
        invitedlg::setModulesForTest(modules);
    }
    // The records in the online list are plain pointers made by online(), and the fixture frees
    // those still listed; a test that takes one out has to delete it itself.
    ~BridgePage() override { qDeleteAll(bridges.online); }
    // Adds a bridge to what the module lists, but tells the page nothing: the test emits the
    // answer afterwards. A meetId of 0 makes it idle, another value places it in Olga's meeting.
    void online(int id, const std::string& name, int meetId = 0)
    {
        auto* r = new OnlineBridgeRecord;
        r->info.bridgeID = id;
        r->info.name = name;
        r->info.meetID = meetId;
        r->info.meetOwner = "Olga";
        r->info.meetSubject = "Other";
        bridges.online.push_back(r);
    }
    FakeMeetingBridge bridges;
};

TEST_F(BridgePage, TheInviteLinkFitsTheDialog)
{
    login(1, {membertest::member(1, "Ann", Conference::HOST_AT)}, {{"bridge", "2"}});
    online(1, "Meeting room with a long name");
    InviteUI::showInviteDlg(nullptr);
    InviteUI* dlg = InviteUI::current();
    ASSERT_NE(dlg, nullptr);
    // The bridge tab, present because of the bridge property set above, is the last one.
    dlg->tabs()->setCurrentIndex(dlg->tabs()->count() - 1);
    auto* page = qobject_cast<bridgeInvite*>(dlg->tabs()->currentWidget());
    ASSERT_NE(page, nullptr);
    emit bridges.s_getOnlineBridgeRslt(true, "");
    // Lets the pending layout and resize events run, so the widths below are those of the filled
    // table.
    QApplication::processEvents();
    QTableWidget* table = page->table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "no sideways scrolling";
    // Column 2 holds the invite link; its whole cell has to lie within the visible part of the
    // table.
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(0, 2))));
    EXPECT_GE(table->columnWidth(1), 150) << "the state keeps room for its text";
    dlg->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list is asked for three times: on construction, by the refresh button and when the page is
// shown. Each request is answered by the test's own signal, so the texts for loading, failure and
// an empty list can be read in between.
TEST_F(BridgePage, ListsOnlineBridgesAndInvitesAnIdleOne)
{
    bridgeInvite page(nullptr);
    EXPECT_EQ(bridges.onlineRequests, 1);
    EXPECT_TRUE(page.messageLabel()->text().contains("Loading..."));
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    emit bridges.s_getOnlineBridgeRslt(false, "x");
    EXPECT_TRUE(page.messageLabel()->text().contains("Failed to load!"));
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    page.refreshBtnClicked();
    emit bridges.s_getOnlineBridgeRslt(true, "");
    EXPECT_TRUE(page.messageLabel()->text().contains("No bridge online!"));

    online(1, "Room <1>");
    online(2, "Room 2", 99);
    page.show();
    EXPECT_EQ(bridges.onlineRequests, 3) << "shown: loaded again";
    emit bridges.s_getOnlineBridgeRslt(true, "");
    EXPECT_TRUE(page.messageLabel()->isHidden());
    ASSERT_EQ(page.table()->rowCount(), 2);
    EXPECT_EQ(page.table()->item(0, 0)->text(), "Room <1>");
    EXPECT_EQ(page.table()->item(0, 1)->text(), "IDLE");
    EXPECT_EQ(page.table()->item(1, 1)->text(), "Are participating \"Olga\"'s Other");
    auto* link = qobject_cast<QLabel*>(page.table()->cellWidget(0, 2));
    // The link's address is the bridge id, which comes back as the argument of linkActivated and
    // names the bridge to invite.
    EXPECT_EQ(link->text(), "<a href='1'>Invite</a>");
    EXPECT_TRUE(qobject_cast<QLabel*>(page.table()->cellWidget(1, 2))->text().isEmpty());

    emit link->linkActivated("1");
    EXPECT_EQ(bridges.calls, QStringList({"invite 1"}));
    // The link stays disabled until the result arrives, so a second click cannot invite again; a
    // failure enables it for another try.
    EXPECT_FALSE(link->isEnabled());
    emit bridges.s_inviteRslt(1, false, "busy");
    EXPECT_TRUE(link->isEnabled());
    EXPECT_EQ(page.table()->item(0, 1)->text(), "Invitation failed");
    // The bridge is entered as invited before the success is emitted, so a page that asks the
    // module while handling the signal finds it there.
    bridges.invited.insert(1);
    emit bridges.s_inviteRslt(1, true, "");
    EXPECT_EQ(page.table()->item(0, 1)->text(), "Have been invited, please wait to enter");
}

TEST_F(BridgePage, EachAnswerReplacesTheListShownBefore)
{
    // The dialog's start and the page's showing both load the list: two answers come.
    online(1, "Room 1");
    online(2, "Room 2");
    bridgeInvite page(nullptr);
    page.show();
    EXPECT_EQ(bridges.onlineRequests, 2);
    emit bridges.s_getOnlineBridgeRslt(true, "");
    // If the second answer were added to the first, the table would have four rows.
    emit bridges.s_getOnlineBridgeRslt(true, "");
    ASSERT_EQ(page.table()->rowCount(), 2);
    EXPECT_EQ(page.table()->item(0, 0)->text(), "Room 1");
    EXPECT_EQ(page.table()->item(1, 0)->text(), "Room 2");
    // A later list without a bridge drops its row.
    delete bridges.online.front();
    // The record was deleted just above, so its pointer must leave the list before the next answer
    // and before the fixture frees the rest.
    bridges.online.erase(bridges.online.begin());
    emit bridges.s_getOnlineBridgeRslt(true, "");
    ASSERT_EQ(page.table()->rowCount(), 1);
    EXPECT_EQ(page.table()->item(0, 0)->text(), "Room 2");
}

// The bridge module itself between the member list and the page, with the online list
// the test hands it.
class ListedBridges : public MeetingBridgeLib {
  public:
    using MeetingBridgeLib::MeetingBridgeLib;
    using MeetingBridgeLib::slot_getOnlineBridgeSuccess;
};

// Uses the real bridge module, which combines the online list with the members of the meeting. The
// page is declared after the module and is therefore destroyed before it.
TEST_F(InvitePages, ABridgeThatLeavesOrReentersIsDrawnAsItIsAfterwards)
{
    BridgePeers peers;
    peers.members = &lib;
    ListedBridges bridges(peers);
    modules.bridge = &bridges;
    invitedlg::setModulesForTest(modules);
    bridgeInvite page(nullptr);
    // The failure is read after the posted events have been delivered, since the page may learn of
    // it through the event queue.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(page.messageLabel()->text().contains("Failed to load!")) << "no server to ask";

    Conference::Member room = membertest::member(3, "Room");
    room.properties["client_pdType"] = "2";
    room.contactId.type = Conference::CT_USER;
    lib.enteredSyncSlot(room);
    // The online entry carries the member's contact id, which ties the two together. Its meeting
    // number is 0, so the entered state shown below comes from the member list and not from this
    // entry.
    Conference::OnlineBridgeInfo online{room.contactId.id, "Room", 0, "", ""};
    bridges.slot_getOnlineBridgeSuccess({online});
    ASSERT_EQ(page.table()->rowCount(), 1);
    const QString entered = page.table()->item(0, 1)->text();
    EXPECT_TRUE(entered.startsWith("Has entered the")) << entered.toStdString();
    EXPECT_TRUE(entered.endsWith("nike name:Room")) << entered.toStdString();
    // This label is read to the end of the test, so the page has to redraw the row in place and
    // not put a new label into the cell.
    auto* link = qobject_cast<QLabel*>(page.table()->cellWidget(0, 2));
    EXPECT_TRUE(link->text().isEmpty());

    // Gone from the meeting: idle again, with its link.
    lib.leftSyncSlot(0, 3, "cat", "");
    // The state is read after the queued events, when the member list has already changed; the
    // page then has to draw the bridge as it is and not as it was when the signal was sent.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.table()->item(0, 1)->text(), "IDLE");
    EXPECT_EQ(link->text(), "<a href='30'>Invite</a>");

    // Back, and replaced by a new entry of the same terminal: still in the meeting.
    lib.enteredSyncSlot(room);
    // The second entry replaces the first for the same member. Events are delivered after both, so
    // whatever the replacement queued must still end in the entered state.
    lib.enteredSyncSlot(room);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.table()->item(0, 1)->text(), entered);
    EXPECT_TRUE(link->text().isEmpty());
}

// The clipboard has to hold exactly what the browser displays, so the expected text is read from
// the browser and not built again. The subject contains markup to show that it is escaped on the
// way in.
TEST_F(InvitePages, LinkPageCopiesTheShownText)
{
    login(1, {membertest::member(1, "Ann", Conference::HOST_AT)},
          {{"subject", "<i>Plan</i>"}, {"url", "http://m/2"}});
    linkInvite page(nullptr);
    page.show();
    const QString shown = page.browser()->toPlainText();
    EXPECT_TRUE(shown.contains("<i>Plan</i>")) << "the subject shows literally";
    EXPECT_EQ(shown.count('\n'), 1) << "two lines without a password";
    page.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), shown);
    EXPECT_EQ(tipText(), "Successfully copied it to windows Clipboard.");
    // The tip's geometry is in screen coordinates, so the button's rectangle is converted to them
    // before the two are compared.
    const QRect button(page.copyButton()->mapToGlobal(QPoint(0, 0)), page.copyButton()->size());
    EXPECT_FALSE(CToolTip::current()->geometry().intersects(button)) << "the tip leaves the button in sight";
}

// The bridge tab appears for the property value "2" and not when the property is missing, "0" or
// no number. The second half checks that one answer fills both tables and that a failure reaches
// just the page of its type.
TEST_F(InvitePages, DialogTabsAndFailuresByType)
{
    const struct {
        const char* bridge;
        int tabs;
    } cases[] = {{nullptr, 3}, {"0", 3}, {"x", 3}, {"2", 4}};
    for (const auto& c : cases) {
        Conference::StringStringMap props;
        if (c.bridge)
            props["bridge"] = c.bridge;
        login(1, {membertest::member(1, "Ann", Conference::HOST_AT)}, props);
        InviteUI::showInviteDlg(nullptr);
        InviteUI* dlg = InviteUI::current();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->tabs()->count(), c.tabs) << (c.bridge ? c.bridge : "missing");
        EXPECT_EQ(dlg->tabs()->tabText(0), "Call out");
        dlg->close();
        // The old dialog has to be gone before the next round, because showInviteDlg shows an
        // existing one again and its tabs would still reflect the earlier properties.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(InviteUI::current(), nullptr);
    }

    invite.invitees["008613800000001"] = invitee(11, "008613800000001", 0);
    invite.sms["008613900000003"] = invitee(12, "", 0, "008613900000003");
    // The dialogs opened in the loop may have asked too, so the count is compared with its value
    // here.
    const int queries = invite.inviteeQueries;
    InviteUI::showInviteDlg(nullptr);
    InviteUI* dlg = InviteUI::current();
    EXPECT_EQ(invite.inviteeQueries, queries + 1);
    // Stands for the server's answer: both pages now list their invitees, and showing the dialog
    // again must not ask a second time.
    emit invite.s_getInviteMembers(true);
    InviteUI::showInviteDlg(nullptr);
    EXPECT_EQ(InviteUI::current(), dlg) << "one dialog, shown again";
    EXPECT_EQ(invite.inviteeQueries, queries + 1);
    ASSERT_EQ(dlg->callPage()->table()->rowCount(), 1);
    ASSERT_EQ(dlg->smsPage()->table()->rowCount(), 1);
    // The SMS failure must leave the call row at state 0; the telephone failure that follows
    // changes it to -2. The dialog is left open, and the fixture's destructor deletes it with the
    // other top-level windows.
    emit invite.s_invitedFail(Conference::INV_TYPE_SMS, {invitee(12, "", 0, "008613900000003").contact}, "");
    EXPECT_EQ(dlg->smsPage()->table()->item(0, 2)->text(), "Failed to send ");
    EXPECT_EQ(dlg->callPage()->table()->item(0, 2)->text(), "call state 0");
    emit invite.s_invitedFail(Conference::INV_TYPE_PSTN, {invitee(11, "008613800000001", 0).contact}, "");
    EXPECT_EQ(dlg->callPage()->table()->item(0, 2)->text(), "call state -2");
}

} // namespace
