// The chat history and chat-ban dialogs offscreen: pages of 20 with date lines, the
// scrolling rule, one dialog at a time, the export through an injected save answer; the
// ban list with its remove links and "Remove all".
#include "ChatPageFixture.h"

#include "meeting/chat/ui/IMHistory.h"
#include "meeting/chat/ui/ImForbidMgrDlg.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "platform/FileHelpers.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

using namespace chatpagetest;

// The history dialog and the save answer are held outside the fixture, so they would outlast a
// test that stops early. The destructor clears both while the base class's history, to which the
// dialog was given a pointer, still exists.
class ChatDialogs : public ChatPage {
  protected:
    ~ChatDialogs() override
    {
        // The answers capture local variables of the test by reference, and those are gone by now.
        setSaveFileAnswer(nullptr);
        if (IMHistory* open = IMHistory::openDialog())
            delete open;
    }
    // n messages; the first half on 2024-03-01, the rest on 2024-03-02.
    void fill(int n)
    {
        ASSERT_TRUE(history.openFile(99, 10));
        // The dates are part of the text, not the records' times, so the ten-day keep time does
        // not act on them. With 21 messages, n / 2 is 10: ten fall on the first day and eleven on
        // the second.
        for (int i = 0; i < n; ++i)
            history.writeMsg(i + 1, 7,
                             QStringLiteral("<p>Bob [2024-03-0%1 10:00:%2]</p><p>text %3</p>")
                                 .arg(i < n / 2 ? 1 : 2)
                                 .arg(i % 60, 2, 10, QChar('0'))
                                 .arg(i + 1));
    }
    bool enabled(IMHistory* d, const char* name) { return d->findChild<QPushButton*>(name)->isEnabled(); }
    QString viewText(IMHistory* d)
    {
        return d->findChild<IMTexthEdit*>("textBrowser_history")->toPlainText();
    }
};

TEST_F(ChatDialogs, HistoryPagesHoldTwentyAndOpenOnTheLast)
{
    // The cases sit on the page boundary: no messages still make one page, 20 fill it exactly and
    // 21 open a second.
    const struct {
        int messages;
        int pages;
        bool exportOn;
        const char* lastShown;
    } cases[] = {{0, 1, false, ""}, {20, 1, true, "text 20"}, {21, 2, true, "text 21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages);
        history.close();
        // The meeting number is the same in each pass, so a file left in place would bring back
        // the messages of the pass before.
        QFile::remove(folder.filePath("imTemp.txt"));
        fill(c.messages);
        IMHistory* d = IMHistory::showHistory(nullptr, &history);
        EXPECT_EQ(d->pageCountValue(), c.pages);
        EXPECT_EQ(d->findChild<QLabel*>("label_pages")->text(), QString("Total %1 pages").arg(c.pages));
        // Pages count from 0, so 21 messages open on page 1, which holds only the last message.
        EXPECT_EQ(d->shownPage(), c.pages - 1);
        EXPECT_EQ(enabled(d, "pushButton_export"), c.exportOn);
        EXPECT_EQ(enabled(d, "pushButton_prev"), c.pages > 1);
        EXPECT_FALSE(enabled(d, "pushButton_next"));
        EXPECT_TRUE(viewText(d).contains(c.lastShown));
        if (c.messages == 21) {
            EXPECT_FALSE(viewText(d).contains("text 20\n"));
            // The stamp keeps the time; the date goes to the date line.
            EXPECT_TRUE(viewText(d).contains("Date 2024-03-02"));
            EXPECT_TRUE(viewText(d).contains("Bob [10:00:20]"));
            d->findChild<QPushButton*>("pushButton_begin")->click();
            EXPECT_EQ(d->shownPage(), 0);
            EXPECT_TRUE(viewText(d).contains("Date 2024-03-01"));
            // The first page has messages 1 to 10 from one day and 11 to 20 from the next, hence a
            // date line for each day.
            EXPECT_EQ(viewText(d).count("Date "), 2);
        }
        // Opening again brings the same dialog.
        EXPECT_EQ(IMHistory::showHistory(nullptr, &history), d);
        // showHistory returns the dialog that is already open, so without this the next pass would
        // get the old one.
        delete d;
    }
}

TEST_F(ChatDialogs, HistoryExportWritesOnlyWhenAFileIsChosen)
{
    fill(3);
    IMHistory* d = IMHistory::showHistory(nullptr, &history);
    QString proposed;
    // An empty answer stands for a cancelled save; the name is kept to check what was proposed.
    setSaveFileAnswer([&](QWidget*, const QString&, const QString& name, const QString&) {
        proposed = name;
        return QString();
    });
    d->exportBtnSlot();
    EXPECT_EQ(proposed, getDocumentsDir() + "_Chat Log.html") << "in the documents, not the program folder";
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.html"}).isEmpty());
    const QString target = folder.filePath("out.html");
    setSaveFileAnswer([&](QWidget*, const QString&, const QString&, const QString&) { return target; });
    d->exportBtnSlot();
    QFile page(target);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("text 3"));
}

TEST_F(ChatDialogs, BanDialogAllowsOneOrAllFromTheBottomUp)
{
    open({member(7, "Bob"), member(8, "Cy"), member(9, "Al")});
    {
        // With nobody banned, "Remove all" must send no request. The block ends this dialog before
        // the bans are set.
        ImForbidMgrDlg empty(nullptr, &chat, &members);
        EXPECT_EQ(empty.table()->rowCount(), 0);
        empty.slot_removeAllBtnClicked();
        EXPECT_TRUE(chat.banRequests.empty());
    }
    // Set before the dialog is made, because the fake announces no change to its list.
    chat.forbidden = {7, 8, 9};
    ImForbidMgrDlg dialog(nullptr, &chat, &members);
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 3);
    // Sorted in the header's own order, which nobody sets: descending.
    EXPECT_EQ(table->item(0, 0)->text(), "Cy");
    EXPECT_EQ(table->item(2, 0)->text(), "Al");
    // The descending order is Cy, Bob, Al, so the middle row is Bob's, and his link carries his
    // terminal number 7.
    auto* link = qobject_cast<QLabel*>(table->cellWidget(1, 1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "<a href='7'>Remove</a>");
    emit link->linkActivated("7");
    ASSERT_EQ(chat.banRequests.size(), 1u);
    EXPECT_EQ(chat.banRequests[0], std::make_pair(short(7), false));
    // The fake's list still contains 7, so the row disappears by the dialog's own doing and not
    // through a reload.
    EXPECT_EQ(table->rowCount(), 2);
    dialog.slot_clickedLink("12"); // nobody listed
    EXPECT_EQ(chat.banRequests.size(), 1u);
    dialog.slot_removeAllBtnClicked();
    ASSERT_EQ(chat.banRequests.size(), 3u);
    // Cy and Al are left in rows 0 and 1. Going upwards, removing a row does not shift those still
    // to come.
    EXPECT_EQ(chat.banRequests[1].first, 9); // the bottom row first
    EXPECT_EQ(chat.banRequests[2].first, 8);
    EXPECT_EQ(table->rowCount(), 0);
}

} // namespace
