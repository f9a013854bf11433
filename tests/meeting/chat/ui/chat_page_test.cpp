// The chat page offscreen, with a member module filled from a login answer and a chat
// module that records what it is asked: the send keys of both modes and the refusals,
// the member box's order, the record's limits, the catch-up of a login, received texts
// that must stay text, entries cut to the history's bound before they show, system lines taken as the HTML
// their sender built, and the history export.
#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMHistoryFile.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "platform/TextHelpers.h"

#include "ChatPageFixture.h"
#include "meeting/members/MemberTestData.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"
#include "support/ResidentMemory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace C = Conference;
using membertest::member;

namespace {

using namespace chatpagetest;

TEST_F(ChatPage, SendKeysFollowTheChosenMode)
{
    open({member(7, "Bob")});
    const struct {
        const char* name;
        bool ctrlEnterMode;
        Qt::KeyboardModifiers modifiers;
        bool sends;
    } cases[] = {
        {"Enter mode, Enter", false, Qt::NoModifier, true},
        {"Enter mode, Shift+Enter", false, Qt::ShiftModifier, true},
        {"Enter mode, Ctrl+Enter", false, Qt::ControlModifier, false},
        {"Ctrl+Enter mode, Enter", true, Qt::NoModifier, false},
        {"Ctrl+Enter mode, Ctrl+Enter", true, Qt::ControlModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mode = page->findChild<QAction*>(c.ctrlEnterMode ? "menu_ctrl_enter" : "menu_enter");
        mode->trigger();
        sendBox()->clear();
        chat.sent.clear();
        QTest::keyClicks(sendBox(), "a  b");
        QTest::keyClick(sendBox(), Qt::Key_Return, c.modifiers);
        ASSERT_EQ(chat.sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(chat.sent[0].content, "a&nbsp;&nbsp;b");
            EXPECT_EQ(chat.sent[0].targetTermID, 32767);
            EXPECT_EQ(chat.sent[0].targetName, "All");
            EXPECT_EQ(chat.sent[0].font.size, 9);
            EXPECT_TRUE(sendBox()->document()->isEmpty());
        } else {
            EXPECT_FALSE(sendBox()->document()->isEmpty());
        }
    }
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::imSendType, 0), 2);
}

TEST_F(ChatPage, RefusedSendsKeepTheTextAndSendNothing)
{
    open({member(7, "Bob")});
    auto* send = page->findChild<QToolButton*>("send_btn");
    send->click();
    EXPECT_TRUE(chat.sent.empty());

    chat.forbidden = {kSelf};
    QTest::keyClicks(sendBox(), "muted");
    send->click();
    EXPECT_TRUE(chat.sent.empty());
    EXPECT_EQ(sendBox()->toPlainText(), "muted");

    chat.forbidden.clear();
    memberBox()->setCurrentIndex(-1);
    send->click();
    EXPECT_TRUE(chat.sent.empty());
    EXPECT_EQ(sendBox()->toPlainText(), "muted");

    memberBox()->setCurrentIndex(memberBox()->findText("Bob"));
    send->click();
    ASSERT_EQ(chat.sent.size(), 1u);
    EXPECT_EQ(chat.sent[0].targetTermID, 7);
    // The own copy is shown and stored at once.
    EXPECT_EQ(page->records().size(), 1);
    EXPECT_EQ(history.msgCount(), 1);
}

TEST_F(ChatPage, MemberBoxListsByRoleThenNameWithoutSelfOrPhones)
{
    open({member(7, "zed"), member(8, "Alice"), member(9, "Pres", C::DEMO_AT),
          member(10, "Assi", C::ASSISTANT_AT), member(11, "Host2", C::HOST_AT | C::DEMO_AT),
          member(12, "phone", 0, C::TERM_PHONE), member(13, "bob")});
    const QStringList texts = memberTexts();
    ASSERT_EQ(texts.size(), 7) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[0], "All");
    EXPECT_TRUE(texts[1].startsWith("Host2("));
    EXPECT_TRUE(texts[2].startsWith("Pres("));
    EXPECT_TRUE(texts[3].startsWith("Assi("));
    EXPECT_EQ(texts.mid(4), QStringList({"Alice", "bob", "zed"}));
    EXPECT_EQ(memberBox()->currentIndex(), 0);

    // A renamed member keeps the selection on its terminal.
    memberBox()->setCurrentIndex(memberBox()->findText("bob"));
    members.nicknameChangedSyncSlot(13, 13, "Aaron");
    EXPECT_EQ(memberBox()->currentText(), "Aaron");
    EXPECT_EQ(memberTexts().mid(4), QStringList({"Aaron", "Alice", "zed"}));

    page->memberVisualStateChange(8, false);
    EXPECT_EQ(memberBox()->findText("Alice"), -1);
}

TEST_F(ChatPage, SendFollowsAMemberBoxThatFillsAfterTheLogin)
{
    // An attendee alone in the meeting: "All" comes and goes with the right to chat to
    // everybody (the server's code 1), which rebuilds the box; the host enters later.
    open({}, 0);
    auto* send = page->findChild<QToolButton*>("send_btn");
    members.rightChangedSyncSlot({kSelf, {1}, {}});
    EXPECT_EQ(memberTexts(), QStringList{"All"});
    EXPECT_TRUE(send->isEnabled());
    members.rightChangedSyncSlot({kSelf, {}, {1}});
    EXPECT_EQ(memberBox()->count(), 0);
    EXPECT_FALSE(send->isEnabled());

    members.enteredSyncSlot(member(5, "Ann", C::HOST_AT | C::DEMO_AT));
    ASSERT_EQ(memberBox()->count(), 1);
    EXPECT_TRUE(memberBox()->currentText().startsWith("Ann(")) << qPrintable(memberBox()->currentText());
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClicks(sendBox(), "hello host");
    QTest::keyClick(sendBox(), Qt::Key_Return);
    ASSERT_EQ(chat.sent.size(), 1u);
    EXPECT_EQ(chat.sent[0].targetTermID, 5);
    EXPECT_TRUE(sendBox()->document()->isEmpty());

    // The host leaves: nobody to write to, and the key that sends adds nothing to the
    // text that goes out once somebody is there again.
    members.leftSyncSlot(5, 5, "", "");
    EXPECT_EQ(memberBox()->count(), 0);
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClicks(sendBox(), "x");
    QTest::keyClick(sendBox(), Qt::Key_Return);
    QTest::keyClick(sendBox(), Qt::Key_Enter);
    EXPECT_EQ(chat.sent.size(), 1u);
    EXPECT_EQ(sendBox()->toPlainText(), "x");
    members.enteredSyncSlot(member(5, "Ann", C::HOST_AT));
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(sendBox(), Qt::Key_Return);
    ASSERT_EQ(chat.sent.size(), 2u);
    EXPECT_EQ(chat.sent[1].content, "x");
}

TEST_F(ChatPage, SendKeyWhileSendingIsOffAddsNoLineBreakInEitherMode)
{
    // An attendee alone, without the right to write to everybody: nobody to send to.
    open({}, 0);
    members.rightChangedSyncSlot({kSelf, {1}, {}});
    members.rightChangedSyncSlot({kSelf, {}, {1}});
    ASSERT_FALSE(page->findChild<QToolButton*>("send_btn")->isEnabled());
    for (const char* mode : {"menu_enter", "menu_ctrl_enter"}) {
        SCOPED_TRACE(mode);
        page->findChild<QAction*>(mode)->trigger();
        sendBox()->clear();
        QTest::keyClicks(sendBox(), "hello");
        const bool ctrlMode = QByteArray(mode) == "menu_ctrl_enter";
        QTest::keyClick(sendBox(), Qt::Key_Return, ctrlMode ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(sendBox()->toPlainText(), "hello");
    }
    EXPECT_TRUE(chat.sent.empty());
}

TEST_F(ChatPage, ALongEntryIsNotClippedWhereThePageHasRoom)
{
    // Shown before the host came, as an attendee who logged in first sees it.
    open({}, 0);
    page->resize(420, 400);
    page->show();
    QApplication::processEvents();
    members.enteredSyncSlot(member(5, "Annabelle Longname", C::HOST_AT | C::DEMO_AT));
    QApplication::processEvents();
    QComboBox* box = memberBox();
    ASSERT_EQ(box->count(), 1);
    const int textWidth = box->fontMetrics().horizontalAdvance(box->currentText());
    EXPECT_GT(box->width(), textWidth) << qPrintable(box->currentText());
    EXPECT_EQ(box->toolTip(), box->currentText());
}

TEST_F(ChatPage, TheHundredAndFirstEntryTrimsTheOldestTwenty)
{
    open({member(7, "Bob")});
    for (int i = 1; i <= 101; ++i)
        page->receiveIMMsgSlot(from(7, i, "m" + std::to_string(i)));
    EXPECT_EQ(page->records().size(), 81);
    EXPECT_EQ(recordBlocks() + 1, record()->document()->blockCount());
    const QString text = record()->toPlainText();
    EXPECT_FALSE(text.contains("m20\n"));
    EXPECT_TRUE(text.contains("m21"));
    EXPECT_TRUE(text.contains("m101"));
    EXPECT_EQ(history.msgCount(), 101);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::imIndex, 0), 101);

    // System lines (HTML) bring their separators; removing a member's entries keeps the rest.
    page->slot_AddSysMsg2IM("<b>note</b>");
    page->receiveIMMsgSlot(from(8, 102, "other"));
    EXPECT_EQ(recordBlocks() + 1, record()->document()->blockCount());
    EXPECT_TRUE(record()->toPlainText().contains("note"));
    page->removeRecordsOf({7});
    EXPECT_EQ(page->records().size(), 2);
    EXPECT_EQ(recordBlocks() + 1, record()->document()->blockCount());
    EXPECT_FALSE(record()->toPlainText().contains("m101"));
    EXPECT_TRUE(record()->toPlainText().contains("other"));
}

TEST_F(ChatPage, TheRecordsClearEntryStartsItsCountAfresh)
{
    open({member(7, "Bob"), member(8, "Carl")});
    for (int i = 1; i <= 90; ++i)
        page->receiveIMMsgSlot(from(7, i, "old" + std::to_string(i)));
    // The record view's own menu: "Clear" empties the view.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Clear"))
                    action->trigger();
            menu->close();
        }
    });
    chooser.start(10);
    record()->customContextMenuRequestedSlot(QPoint(5, 5));
    chooser.stop();
    ASSERT_FALSE(record()->toPlainText().contains("old"));
    EXPECT_TRUE(page->records().isEmpty());

    // Eleven lines later the view neither trims what it shows nor loses count of whose
    // lines are where.
    for (int i = 91; i <= 101; ++i)
        page->receiveIMMsgSlot(from(i % 2 ? 7 : 8, i, "new" + std::to_string(i)));
    EXPECT_EQ(page->records().size(), 11);
    EXPECT_EQ(recordBlocks() + 1, record()->document()->blockCount());
    EXPECT_TRUE(record()->toPlainText().contains("new91"));
    EXPECT_TRUE(record()->toPlainText().contains("new101"));
    page->removeRecordsOf({7});
    EXPECT_EQ(page->records().size(), 5);
    const QString text = record()->toPlainText();
    EXPECT_FALSE(text.contains("new101"));
    for (int i = 92; i <= 100; i += 2)
        EXPECT_TRUE(text.contains("new" + QString::number(i))) << i;
}

TEST_F(ChatPage, LoginCatchUpOfHundredFiftyStoresAllShowsTheNewestHundred)
{
    open({member(7, "Bob")});
    C::outMsgList list;
    for (int i = 1; i <= 150; ++i)
        list.push_back(from(i % 10 == 0 ? kSelf : 7, i, "c" + std::to_string(i)));
    page->receiveLastMsgSlot(list);
    // The oldest fifty are only stored, own ones too; own messages of the newest hundred
    // only move the index.
    EXPECT_EQ(history.msgCount(), 50 + 90);
    EXPECT_EQ(page->records().size(), 90);
    EXPECT_EQ(page->unreadCountValue(), 135);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::imIndex, 0), 150);
}

TEST_F(ChatPage, LinesThatComeBackInSightClearTheBadges)
{
    open({member(7, "Bob")});
    QWidget window;
    page->setParent(&window);
    QWidget chatButton, floatBarButton;
    auto* badge = new RemindItemInfo(IMUI::kChatBadge, &chatButton);
    auto* itemBadge = new RemindItemInfo(IMUI::kChatItemBadge, &floatBarButton);
    RemindItemMgr::instance().addItem(badge);
    RemindItemMgr::instance().addItem(itemBadge);

    // The window is covered (a share view in its place): the lines count as unread.
    window.show();
    window.hide();
    page->receiveIMMsgSlot(from(7, 1, "one"));
    page->receiveIMMsgSlot(from(7, 2, "two"));
    EXPECT_EQ(badge->count(), 2);
    EXPECT_EQ(itemBadge->count(), 2);

    // The share view closes and the window with the chat page is back.
    window.show();
    EXPECT_EQ(page->unreadCountValue(), 0);
    EXPECT_EQ(badge->count(), 0);
    EXPECT_EQ(itemBadge->count(), 0);
    // While in sight, new lines do not count.
    page->receiveIMMsgSlot(from(7, 3, "three"));
    EXPECT_EQ(badge->count(), 0);
    page->setParent(nullptr);
}

TEST_F(ChatPage, ReceivedMarkupAndNamesShowAsText)
{
    open({member(7, "Bob")});
    C::OutIMMsgInfo hostile = from(7, 1, "<img src=file:///etc/passwd><b>x</b>");
    hostile.senderName = "<img src=\"file:///etc/hosts\">";
    page->receiveIMMsgSlot(hostile);
    const QString html = record()->toHtml();
    EXPECT_FALSE(html.contains("<img")) << qPrintable(html);
    EXPECT_TRUE(record()->toPlainText().contains("<img src=file:///etc/passwd><b>x</b>"));
    EXPECT_TRUE(record()->toPlainText().contains("<img src=\"file:///etc/hosts\">"));
    // A message before the first login is dropped; a failure line shows the text sent.
    page->sendMsgFailSlot(32767, C::InIMMsgInfo{32767, "All", {0, 9}, "lost&nbsp;one", 1});
    EXPECT_TRUE(record()->toPlainText().contains("Failed to send message:lost one"));
}

// A member's entries of 1 MiB each, live and in a login's catch-up: each is cut to what
// the history keeps of an entry, at a character boundary, before the record shows it, so
// twelve of them cost the page little (unbounded, each took about 0.6 s of layout and
// twelve about 98 MiB).
TEST_F(ChatPage, EntriesLongerThanTheHistoryKeepsAreCutBeforeTheyShow)
{
    open({member(7, "Bob")});
    // Words of "é", two bytes each: the bound falls inside one of them.
    std::string huge = "a";
    while (huge.size() < (1u << 20))
        huge += "\xc3\xa9\xc3\xa9\xc3\xa9 ";
    const size_t before = zttest::anonymousResidentBytes();
    for (int i = 1; i <= 11; ++i)
        page->receiveIMMsgSlot(from(7, i, huge));
    C::OutIMMsgInfo named = from(7, 12, huge);
    named.senderName = huge;
    page->receiveLastMsgSlot(C::outMsgList{named});
    const size_t grown = zttest::anonymousResidentBytes() - before;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(grown, size_t(48) << 20) << "grew by " << grown << " bytes";
#else
    (void)grown;
#endif
    ASSERT_EQ(history.msgCount(), 12);
    QString stored;
    ASSERT_TRUE(history.readMsg(11, stored));
    EXPECT_LE(stored.toUtf8().size(), IMHistoryFile::kMaxTextBytes);
    const QString shown = record()->toPlainText();
    EXPECT_LT(shown.size(), 12 * IMHistoryFile::kMaxTextBytes);
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter)) << "cut inside a character";
    EXPECT_TRUE(shown.contains(QString::fromUtf8("a\xc3\xa9\xc3\xa9")));
}

TEST_F(ChatPage, ASystemLineIsHtmlWhoseSenderEscapedTheNames)
{
    open({member(7, "Bob")});
    // The upload line as the file-share page builds it, through the chat module.
    chat.addSysMsg2IM(QStringLiteral("\"%1\" uploaded file:%2")
                          .arg(escapeRichText("O'Brien <i>&</i>"), escapeRichText("Q&A.pdf")));
    const QString text = record()->toPlainText();
    EXPECT_TRUE(text.contains("\"O'Brien <i>&</i>\" uploaded file:Q&A.pdf")) << qPrintable(text);
    EXPECT_FALSE(text.contains("&amp;") || text.contains("&#39;") || text.contains("&lt;"))
        << qPrintable(text);
}

TEST_F(ChatPage, MessagesBeforeTheFirstLoginAreDropped)
{
    ASSERT_TRUE(members.reInit(membertest::loginResponse(kSelf, {member(kSelf, "Me"), member(7, "Bob")})));
    ChatPagePeers peers;
    peers.chat = &chat;
    peers.members = &members;
    peers.login = &FakeLoginMgr::instance();
    peers.history = &history;
    IMUI early(nullptr, Qt::WindowFlags(), peers);
    early.receiveIMMsgSlot(from(7, 1, "early"));
    EXPECT_TRUE(early.records().isEmpty());
    early.loginSuccessSlot();
    early.receiveIMMsgSlot(from(7, 2, "late"));
    EXPECT_EQ(early.records().size(), 1);
}

TEST_F(ChatPage, SavingTheChatLogWritesThePageInTheFolder)
{
    open({member(7, "Bob")});
    page->receiveIMMsgSlot(from(7, 1, "kept&nbsp;text"));
    ASSERT_TRUE(page->saveChatLog(folder.filePath("Chat")));
    QFile file(folder.filePath("Chat/Chat Log.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    EXPECT_TRUE(page.contains("kept&nbsp;text"));
    EXPECT_TRUE(page.endsWith("</body></html>"));
    EXPECT_TRUE(QDir(folder.filePath("Chat/Chat Log")).exists());
}

} // namespace
