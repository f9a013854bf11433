// The answerers' question table offscreen: the links each state offers, "Publish" at once
// and "Unpublish" only after Yes, one operation dialog at a time, sorting by the shown
// time of day (stable, kept when a fixed column is clicked), a removed question taking
// only its own row, the column widths, and members' texts shown as text.
#include "QaUiFixture.h"

#include "meeting/qa/ui/ansTableWidget.h"
#include "meeting/qa/ui/quesOpeUi.h"
#include "support/AnswerNextBox.h"

#include <QHeaderView>
#include <QLabel>

using namespace qauitest;

namespace {

class Table : public QaUi {
  protected:
    Table() : table(nullptr, peers)
    {
        qputenv("TZ", "UTC");
        tzset();
        table.setupHeader();
    }
    ~Table() override
    {
        delete quesOpeUi::openedDialog();
        qunsetenv("TZ");
        tzset();
    }
    // Adds the question to the module's copy and a row for it.
    void add(const C::QuesInf& q)
    {
        qa.slot_askQuesNotify(q.id, q.ask);
        if (q.deal.state != C::QS_NOT_REPLIED) {
            qa.slot_replyQuesNotify(q.id, q.deal);
            if (q.deal.state == C::QS_PUBLISHED)
                qa.slot_publicQuesNotify(q.id, true, kOther);
        }
        table.addQuestion(*qa.getQuesInf(q.id));
    }
    std::vector<int> order()
    {
        std::vector<int> ids;
        for (int row = 0; row < table.rowCount(); ++row)
            ids.push_back(table.item(row, ansTableWidget::COL_TYPE)->data(Qt::UserRole).toInt());
        return ids;
    }
    void clickLink(int id, answerOperCell::labelType type)
    {
        table.operCell(table.rowOfQuestion(id))->clickedLinkSlot(QString::number(type));
    }

    ansTableWidget table;
};

std::vector<int> shownLinks(answerOperCell* cell)
{
    std::vector<int> shown;
    for (int k = 0; k < 6; ++k)
        if (!cell->label(static_cast<answerOperCell::labelType>(k))->isHidden())
            shown.push_back(k);
    return shown;
}

TEST_F(Table, EachStateOffersItsLinks)
{
    answerOperCell cell(nullptr, 1);
    const struct {
        int state;
        std::vector<int> links;
    } cases[] = {
        {0, {answerOperCell::LABEL_ANSWER, answerOperCell::LABEL_DETAIL}},
        {1, {answerOperCell::LABEL_ANSWERING, answerOperCell::LABEL_DETAIL}},
        {2, {answerOperCell::LABEL_PUBLISH, answerOperCell::LABEL_MODIFY, answerOperCell::LABEL_DETAIL}},
        {3, {answerOperCell::LABEL_UNPUBLISH, answerOperCell::LABEL_MODIFY, answerOperCell::LABEL_DETAIL}},
        {4, {answerOperCell::LABEL_DETAIL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        cell.setState(c.state);
        EXPECT_EQ(shownLinks(&cell), c.links);
    }
    // Only real link values go on.
    std::vector<int> clicked;
    QObject::connect(&cell, &answerOperCell::s_lableClicked,
                     [&](int id, answerOperCell::labelType type) { clicked.push_back(id * 10 + type); });
    for (const char* href : {"2", "x", "6", "5"})
        cell.clickedLinkSlot(href);
    EXPECT_EQ(clicked, (std::vector<int>{12, 10, 15}));
}

TEST_F(Table, PublishSendsAtOnceUnpublishAfterYes)
{
    add(question(1, C::QS_NOT_PUBLIC, kMe, "q", "a", 200));
    add(question(2, C::QS_PUBLISHED, kMe, "q", "a", 200));
    clickLink(1, answerOperCell::LABEL_PUBLISH);
    EXPECT_EQ(qa.sent, std::vector<std::string>{"publicQues 1 1"});
    qa.sent.clear();
    QString text;
    answerNextBox(ZTMsgBox::No, &text);
    clickLink(2, answerOperCell::LABEL_UNPUBLISH);
    EXPECT_EQ(text, "Are you sure you want to unpublish this question?");
    EXPECT_TRUE(qa.sent.empty());
    answerNextBox(ZTMsgBox::Yes);
    clickLink(2, answerOperCell::LABEL_UNPUBLISH);
    EXPECT_EQ(qa.sent, std::vector<std::string>{"publicQues 2 0"});
    EXPECT_EQ(quesOpeUi::openedDialog(), nullptr);
}

TEST_F(Table, AnOpenDialogIsRaisedNotDoubled)
{
    add(question(1, C::QS_NOT_REPLIED, kMe, "first"));
    add(question(2, C::QS_DELETED, kMe, "second"));
    clickLink(1, answerOperCell::LABEL_ANSWER);
    quesOpeUi* open = quesOpeUi::openedDialog();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->questionId(), 1);
    EXPECT_EQ(open->mode(), quesOpeUi::MODE_ANSWER);
    table.slot_cellDoubleClicked(table.rowOfQuestion(2), 3);
    EXPECT_EQ(quesOpeUi::openedDialog(), open);
    EXPECT_EQ(open->questionId(), 1);
    delete open;
    // A double click opens the read-only view, also of a deleted question.
    table.slot_cellDoubleClicked(table.rowOfQuestion(2), 3);
    ASSERT_NE(quesOpeUi::openedDialog(), nullptr);
    EXPECT_EQ(quesOpeUi::openedDialog()->mode(), quesOpeUi::MODE_DETAIL);
}

TEST_F(Table, SortsByTimeOfDayStably)
{
    constexpr int kDay = 86400;
    // Yesterday 23:59 sorts after today 08:00; two at 08:00 keep their order.
    auto late = question(1, C::QS_NOT_REPLIED, kMe, "late");
    late.ask.askTime = 10 * kDay - 60;
    auto early = question(2, C::QS_NOT_REPLIED, kOther, "early");
    early.ask.askTime = 10 * kDay + 8 * 3600;
    auto same = question(3, C::QS_NOT_PUBLIC, kMe, "same", "a", 200);
    same.ask.askTime = 11 * kDay + 8 * 3600;
    for (const auto& q : {late, early, same})
        add(q);
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(table.sortColumn(), ansTableWidget::COL_TIME);
    // Each row keeps its own cells through the sort.
    EXPECT_EQ(table.operCell(table.rowOfQuestion(3))->questionId(), 3);
    EXPECT_TRUE(table.questionLabel(table.rowOfQuestion(3))->text().startsWith("Question:same"));

    // By answerer: the unanswered (empty) first, in their earlier order.
    table.horizontalHeader()->setSortIndicator(ansTableWidget::COL_DEALER, Qt::AscendingOrder);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3}));
    // A click on "Operation" sorts by nothing new.
    table.horizontalHeader()->setSortIndicator(ansTableWidget::COL_OPERATION, Qt::DescendingOrder);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), ansTableWidget::COL_DEALER);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3}));
    // A row that changes moves to its place.
    table.setLocked(1, true);
    EXPECT_EQ(table.item(table.rowOfQuestion(1), ansTableWidget::COL_STATE)->text(), "Replying...");
    table.horizontalHeader()->setSortIndicator(ansTableWidget::COL_STATE, Qt::DescendingOrder);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Table, ARemovedQuestionTakesOnlyItsOwnRowWhateverTheSort)
{
    // Sorted by state, the row marked "Deleted" moves before it goes: to the top in
    // ascending order, from the top to the end in descending order.
    for (Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(sortOrder);
        const int k = sortOrder == Qt::AscendingOrder ? 0 : 10;
        table.clearRows();
        add(question(k + 1, C::QS_NOT_REPLIED, kMe, "first"));
        add(question(k + 2, C::QS_NOT_REPLIED, kOther, "second"));
        add(question(k + 3, C::QS_NOT_REPLIED, kMe, "locked"));
        table.setLocked(k + 3, true);
        table.horizontalHeader()->setSortIndicator(ansTableWidget::COL_STATE, sortOrder);
        EXPECT_EQ(order(), sortOrder == Qt::AscendingOrder ? (std::vector<int>{k + 1, k + 2, k + 3})
                                                           : (std::vector<int>{k + 3, k + 1, k + 2}));
        table.removeQuestion(k + 3, true);
        EXPECT_EQ(order(), (std::vector<int>{k + 1, k + 2}));
        // A question marked but kept stays, marked, in its own row.
        table.removeQuestion(k + 2, false);
        ASSERT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.item(table.rowOfQuestion(k + 2), ansTableWidget::COL_STATE)->text(), "Deleted");
        EXPECT_EQ(table.item(table.rowOfQuestion(k + 1), ansTableWidget::COL_STATE)->text(), "Not replay");
        EXPECT_EQ(shownLinks(table.operCell(table.rowOfQuestion(k + 2))),
                  std::vector<int>{answerOperCell::LABEL_DETAIL});
    }
}

TEST_F(Table, ColumnsFitTheWidth)
{
    add(question(1, C::QS_NOT_REPLIED, kMe, "q"));
    table.resize(1000, 400);
    table.show();
    table.fitColumns();
    const int widths[] = {85, 70, 80, 70, 70, 1000 - 4 - 525, 150};
    for (int c = 0; c < 7; ++c)
        if (c != 6) { // the last section stretches
            EXPECT_EQ(table.columnWidth(c), widths[c]) << c;
        }
}

TEST_F(Table, MembersTextsShowAsText)
{
    add(question(1, C::QS_NOT_PUBLIC, kMe, "<b>bold</b>\nnext", "<a href='x'>a</a> & b", 200));
    QLabel* label = table.questionLabel(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "Question:<b>bold</b>\tnext\nAnswer:<a href='x'>a</a> & b");
    EXPECT_EQ(
        label->toolTip(),
        "Question:&lt;b&gt;bold&lt;/b&gt;<br/>next<br/>Answer:&lt;a href=&#39;x&#39;&gt;a&lt;/a&gt; &amp; b");
    EXPECT_EQ(table.item(0, ansTableWidget::COL_DEALER)->text(), "Ann <i>host</i>");
}

} // namespace
