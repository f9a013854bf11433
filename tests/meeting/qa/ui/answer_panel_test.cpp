// The answerers' panel offscreen: the rows and captions of each state filter, a deleted
// question kept under "All" only, the badge of new questions while the panel is hidden,
// the filter kept in the meeting's settings, "Clear All" for the host only, a type list
// after a re-login that replaces the filter's entries, and a row taken by a notification
// while its "Unpublish" box waits.
#include "QaUiFixture.h"

#include "meeting/qa/ui/ansCombox.h"
#include "meeting/qa/ui/ansTableWidget.h"
#include "meeting/qa/ui/nRealTimeComUI.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace qauitest;

namespace {

class Panel : public QaUi {
  protected:
    Panel()
    {
        members.myActor = Conference::HOST_AT;
        members.names[5] = "Cy";
    }
    // Five questions, one in each state; ids 1 to 5 = states 0 to 4.
    void loadFive()
    {
        C::QuesList list;
        for (int id = 1; id <= 5; ++id)
            list.push_back(question(id, static_cast<C::QuesState>(id - 1), kMe, "q" + std::to_string(id),
                                    id > 2 ? "a" : "", id > 2 ? 200 : 0));
        qa.slot_getQuesListFinished(list);
    }
    static std::vector<int> rowIds(const nRealTimeComUI& panel)
    {
        std::vector<int> ids;
        for (int row = 0; row < panel.table()->rowCount(); ++row)
            ids.push_back(panel.table()->item(row, ansTableWidget::COL_TYPE)->data(Qt::UserRole).toInt());
        return ids;
    }
    static QString stateOf(const nRealTimeComUI& panel, int id)
    {
        const int row = panel.table()->rowOfQuestion(id);
        return row < 0 ? QString() : panel.table()->item(row, ansTableWidget::COL_STATE)->text();
    }
};

TEST_F(Panel, EachFilterShowsItsRowsAndCaptions)
{
    nRealTimeComUI panel(nullptr, peers);
    loadFive();
    EXPECT_EQ(panel.radio(0)->text(), "All(5)");
    EXPECT_EQ(panel.radio(1)->text(), "Unanswered(2)");
    EXPECT_EQ(panel.radio(2)->text(), "Answered(2)");
    EXPECT_EQ(panel.radio(3)->text(), "Published(1)");
    const struct {
        int filter;
        std::vector<int> ids;
    } cases[] = {{1, {1, 2}}, {2, {3, 4}}, {3, {4}}, {0, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        panel.radio(c.filter)->click();
        EXPECT_EQ(panel.filter(), c.filter);
        EXPECT_EQ(rowIds(panel), c.ids);
        EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::questionState, -1), c.filter);
    }
    EXPECT_EQ(stateOf(panel, 5), "Deleted");
}

TEST_F(Panel, FilterFollowsTheNotifications)
{
    nRealTimeComUI panel(nullptr, peers);
    loadFive();
    // Under "Unanswered" an answered question leaves, and the counts move.
    panel.radio(1)->click();
    qa.slot_replyQuesNotify(1, C::QuesDeal{C::QS_NOT_PUBLIC, "done", kOther, 300, 0, 0, 0, 0});
    EXPECT_EQ(rowIds(panel), std::vector<int>{2});
    EXPECT_EQ(panel.radio(1)->text(), "Unanswered(1)");
    EXPECT_EQ(panel.radio(2)->text(), "Answered(3)");
    // A deletion removes the row under any filter but "All", where it stays as "Deleted".
    qa.slot_delQuesNotify(2, kOther);
    EXPECT_TRUE(rowIds(panel).empty());
    panel.radio(0)->click();
    qa.slot_delQuesNotify(3, kOther);
    EXPECT_EQ(stateOf(panel, 3), "Deleted");
    EXPECT_EQ(panel.radio(0)->text(), "All(5)");
    EXPECT_EQ(panel.radio(2)->text(), "Answered(2)");
    // Under "All" an answer updates its row in place.
    EXPECT_EQ(stateOf(panel, 1), "Not public");
    EXPECT_EQ(panel.table()->item(panel.table()->rowOfQuestion(1), ansTableWidget::COL_DEALER)->text(),
              "Ann <i>host</i>");
}

TEST_F(Panel, NewQuestionsCountOnTheBadgeWhileHidden)
{
    getAppDataSaveFile()->setInt(AppData::quesRemindIndex, 3);
    nRealTimeComUI panel(nullptr, peers);
    loadFive();
    // Only ids above the last seen one count.
    EXPECT_EQ(badge(2), 2);
    // A list again after a re-login is counted afresh, not on top.
    loadFive();
    EXPECT_EQ(badge(2), 2);
    qa.slot_askQuesNotify(6, C::QuesAsk{"", 100, kMe, "new"});
    EXPECT_EQ(badge(2), 3);
    EXPECT_EQ(panel.radio(0)->text(), "All(6)");
    EXPECT_EQ(panel.radio(1)->text(), "Unanswered(3)");
    EXPECT_EQ(rowIds(panel).back(), 6);
    // Showing the panel clears it and remembers the highest id as seen.
    panel.show();
    EXPECT_EQ(badge(2), 0);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::quesRemindIndex, 0), 6);
    EXPECT_TRUE(panel.typeButton()->isVisible());
    qa.slot_askQuesNotify(7, C::QuesAsk{"", 100, kMe, "seen"});
    EXPECT_EQ(badge(2), 0);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::quesRemindIndex, 0), 7);
}

TEST_F(Panel, StoredFilterIsRestored)
{
    for (const int stored : {2, 3, 7}) {
        SCOPED_TRACE(stored);
        getAppDataSaveFile()->setInt(AppData::questionState, stored);
        nRealTimeComUI panel(nullptr, peers);
        const int expected = stored == 7 ? 0 : stored;
        EXPECT_EQ(panel.filter(), expected);
        EXPECT_TRUE(panel.radio(expected)->isChecked());
    }
}

TEST_F(Panel, ClearAllIsTheHostsAndAsksFirst)
{
    nRealTimeComUI panel(nullptr, peers);
    // An empty table: nothing to ask.
    panel.clearButton()->click();
    EXPECT_TRUE(qa.sent.empty());
    loadFive();
    QString text;
    answerNextBox(ZTMsgBox::No, &text);
    panel.clearButton()->click();
    EXPECT_EQ(text, "Are you sure you want to remove all questions?");
    EXPECT_TRUE(qa.sent.empty());
    answerNextBox(ZTMsgBox::Yes);
    panel.clearButton()->click();
    EXPECT_EQ(qa.sent, std::vector<std::string>{"delAllQues"});
    // Rows go with the notification only.
    EXPECT_EQ(panel.table()->rowCount(), 5);
    qa.slot_delAllQuesNotify(kMe);
    EXPECT_EQ(panel.table()->rowCount(), 0);
    EXPECT_EQ(panel.radio(0)->text(), "All(0)");

    qa.sent.clear();
    loadFive();
    members.myActor = 1; // presenter
    answerNextBox(ZTMsgBox::Ok, &text);
    panel.clearButton()->click();
    EXPECT_EQ(text, "Only the host to perform this operation!");
    EXPECT_TRUE(qa.sent.empty());
}

// "Unpublish", clicked with the mouse, asks first. A notification that takes the row
// while the box waits (another member withdraws the question under "Published", it is
// deleted, all questions are) deletes the row's cell, and its link, in the box's own
// loop; the box still answers, by the question's id.
TEST_F(Panel, ARowTakenWhileUnpublishAsksLeavesTheBoxItsAnswer)
{
    const struct {
        const char* what;
        std::function<void(OpenQa&)> take;
        int answer;
        std::vector<std::string> sent;
    } cases[] = {
        {"withdrawn",
         [](OpenQa& q) { q.slot_publicQuesNotify(4, false, kOther); },
         ZTMsgBox::Yes,
         {"publicQues 4 0"}},
        {"deleted", [](OpenQa& q) { q.slot_delQuesNotify(4, kOther); }, ZTMsgBox::No, {}},
        {"all deleted", [](OpenQa& q) { q.slot_delAllQuesNotify(kOther); }, ZTMsgBox::No, {}},
    };
    nRealTimeComUI panel(nullptr, peers);
    panel.resize(1000, 500);
    panel.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadFive();
        panel.radio(3)->click();
        qa.sent.clear();
        ASSERT_EQ(rowIds(panel), std::vector<int>{4});
        // Clicked where the table shows it, once the table placed its cells.
        answerOperCell* cell = panel.table()->operCell(0);
        const QModelIndex place = panel.table()->model()->index(0, ansTableWidget::COL_OPERATION);
        ASSERT_TRUE(waitUntil([&] { return cell->geometry() == panel.table()->visualRect(place); }));
        QPointer<QLabel> link = cell->label(answerOperCell::LABEL_UNPUBLISH);
        ASSERT_TRUE(link->isVisible());
        bool taken = false;
        bool answered = false;
        QString text;
        const QDeadlineTimer limit(30000);
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
            if (answered || !box || !box->isVisible())
                return;
            if (!taken) {
                taken = true;
                text = box->messageLabel()->text();
                c.take(qa);
                return;
            }
            // The box waits until its loop deleted the row's cell.
            if (link && !limit.hasExpired())
                return;
            answered = true;
            box->button(c.answer)->click();
        });
        watch.start();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        EXPECT_TRUE(waitUntil([&] { return answered && !QApplication::activeModalWidget(); }));
        watch.stop();
        EXPECT_EQ(text, "Are you sure you want to unpublish this question?");
        EXPECT_TRUE(link.isNull()) << "the row's cell went while the box waited";
        EXPECT_EQ(panel.table()->rowOfQuestion(4), -1);
        EXPECT_EQ(qa.sent, c.sent);
    }
}

TEST_F(Panel, TypeFilterKeepsItsEntriesAndSelection)
{
    nRealTimeComUI panel(nullptr, peers);
    const C::QuesTypeList types{{"k1", "Price", false}, {"k2", "Gone", true}, {"k3", "Staff", false}};
    qa.slot_getQuesTypeFinished(types);
    C::QuesList list{question(1, C::QS_NOT_REPLIED, kMe, "a"), question(2, C::QS_NOT_REPLIED, kMe, "b")};
    list[1].ask.typeID = "k3";
    qa.slot_getQuesListFinished(list);
    panel.typeCombo()->selectTypeID("k3");
    EXPECT_EQ(rowIds(panel), std::vector<int>{2});
    // The same list after a re-login: the entries are not added twice, "Staff" stays chosen.
    qa.slot_getQuesTypeFinished(types);
    EXPECT_EQ(panel.typeCombo()->count(), 3);
    EXPECT_EQ(panel.typeCombo()->currentTypeID(), "k3");
    // A new question of another type adds no row, but counts.
    qa.slot_askQuesNotify(3, C::QuesAsk{"k1", 100, kMe, "c"});
    EXPECT_EQ(rowIds(panel), std::vector<int>{2});
    EXPECT_EQ(panel.radio(0)->text(), "All(3)");
}

TEST_F(Panel, ExportToFolderWritesTheQuestionFile)
{
    nRealTimeComUI panel(nullptr, peers);
    loadFive();
    QTemporaryDir dir;
    ASSERT_TRUE(panel.exportToFolder(dir.path()));
    QFile file(dir.path() + "/AnswerQuestion.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("The sum of all questions: 5"));
    EXPECT_FALSE(panel.exportToFolder(dir.path() + "/missing/deeper"));
}

} // namespace
