// The client's copy of the questions and types: what each notification does to it, the
// state selectors, the type diff of a new list, the list a type edit sends, and the texts.
#include "meeting/qa/QuestionTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace C = Conference;

namespace questiontable_test {

// Builds a stored record with an ask time of 100, an empty type and all handling fields but the
// state at zero or empty. Tests that compare askers rely on the default 5.
C::QuesInf question(int id, C::QuesState state, short asker = 5, const char* text = "q")
{
    C::QuesInf q{};
    q.id = id;
    q.ask = C::QuesAsk{"", 100, asker, text};
    q.deal = C::QuesDeal{state, "", 0, 0, 0, 0, 0, 0};
    return q;
}

C::QuesType type(const char* id, const char* name, bool deleted = false)
{
    return C::QuesType{id, name, deleted};
}

// Keeps the order of the references, so a comparison with the result also checks the order in
// which the table returns questions.
std::vector<int> ids(const QuesRefs& refs)
{
    std::vector<int> out;
    for (const C::QuesInf* q : refs)
        out.push_back(q->id);
    return out;
}

// Flattens a type list into one string that can be compared whole: key, name, a minus for a
// deleted type and a trailing space. A live a/A followed by a deleted b/B gives "a=A b=B- ", and
// an empty list gives "".
std::string keys(const C::QuesTypeList& list)
{
    std::string out;
    for (const C::QuesType& t : list)
        out += t.typeID + "=" + t.typeName + (t.bDeleted ? "-" : "") + " ";
    return out;
}

TEST(QuestionTable, AskedQuestionEntersOnceWithItsHandlingAtZero)
{
    QuestionTable table;
    // Every field differs from what a new question starts with, so a second entry that reset the
    // handling would show.
    C::QuesDeal leftover{C::QS_PUBLISHED, "old", 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(table.addAsked(3, C::QuesAsk{"t", 50, 7, "first"}));
    const C::QuesInf* q = table.find(3);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->deal.state, C::QS_NOT_REPLIED);
    EXPECT_EQ(q->deal.dealTime, 0);
    EXPECT_EQ(q->deal.publishTime, 0);
    EXPECT_EQ(q->deal.dealer, 0);
    // A second notification for the id keeps the stored record.
    table.setDeal(3, leftover);
    EXPECT_FALSE(table.addAsked(3, C::QuesAsk{"t", 60, 8, "second"}));
    EXPECT_EQ(table.find(3)->ask.content, "first");
    EXPECT_EQ(table.find(3)->deal.replyContent, "old");
}

TEST(QuestionTable, ChangesOfUnknownIdsAreRefused)
{
    QuestionTable table;
    table.setQuestions({question(1, C::QS_NOT_REPLIED)});
    EXPECT_FALSE(table.setDeal(2, C::QuesDeal()));
    EXPECT_FALSE(table.markDeleted(2, 1, 10));
    EXPECT_FALSE(table.setPublished(2, true, 1, 10));
    EXPECT_FALSE(table.setType(2, "x"));
    // The size is still 1: a refused change must not create an empty record for id 2 on the way.
    EXPECT_EQ(table.table().size(), 1u);
}

TEST(QuestionTable, DeletionKeepsTheRecordWithState4)
{
    QuestionTable table;
    table.setQuestions({question(1, C::QS_NOT_REPLIED), question(2, C::QS_REPLYING)});
    ASSERT_TRUE(table.markDeleted(1, 8, 1234));
    EXPECT_EQ(ids(table.byState(4)), std::vector<int>{1});
    // Selector 0 takes unanswered and replying questions alike, so question 2 is found here, while
    // question 1 left the selection when it was deleted.
    EXPECT_EQ(ids(table.byState(0)), std::vector<int>{2});
    const C::QuesInf* q = table.find(1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->deal.deleter, 8);
    EXPECT_EQ(q->deal.delTime, 1234);
}

TEST(QuestionTable, SelectorsTakeTheirStates)
{
    QuestionTable table;
    // Stored out of order on purpose: 5 comes first here, yet selector 2 is expected to give 3
    // before 5.
    table.setQuestions({question(5, C::QS_PUBLISHED), question(1, C::QS_NOT_REPLIED),
                        question(2, C::QS_REPLYING), question(3, C::QS_NOT_PUBLIC),
                        question(4, C::QS_DELETED)});
    // Selectors are not state values. 0 takes not replied and replying, 1 only replying, 2 not
    // public and published, 3 only published, 4 deleted. A number outside that range, such as 5 or
    // -1, selects nothing.
    const struct {
        int selector;
        std::vector<int> ids;
    } cases[] = {{0, {1, 2}}, {1, {2}}, {2, {3, 5}}, {3, {5}}, {4, {4}}, {5, {}}, {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(ids(table.byState(c.selector)), c.ids);
    }
}

TEST(QuestionTable, ListWithAnIdTwiceKeepsTheLaterRecordAndAskersAreFound)
{
    QuestionTable table;
    table.setQuestions({question(1, C::QS_NOT_REPLIED, 5, "early"), question(2, C::QS_NOT_REPLIED, 6),
                        question(1, C::QS_PUBLISHED, 5, "later")});
    EXPECT_EQ(table.table().size(), 2u);
    EXPECT_EQ(table.find(1)->ask.content, "later");
    // Both records of id 1 name asker 5, but the question is listed once.
    EXPECT_EQ(ids(table.ofAsker(5)), std::vector<int>{1});
    EXPECT_EQ(ids(table.ofAsker(9)), std::vector<int>{});
}

TEST(QuestionTable, WithdrawalSetsState2AndTheWithdrawer)
{
    QuestionTable table;
    table.setQuestions({question(1, C::QS_NOT_PUBLIC)});
    // Published first by 3 at time 100, so that the checks below can tell the withdrawal's own
    // values from these: a withdrawal overwrites the same publisher and time fields.
    table.setPublished(1, true, 3, 100);
    EXPECT_EQ(table.find(1)->deal.state, C::QS_PUBLISHED);
    table.setPublished(1, false, 4, 200);
    EXPECT_EQ(table.find(1)->deal.state, C::QS_NOT_PUBLIC);
    EXPECT_EQ(table.find(1)->deal.publisher, 4);
    EXPECT_EQ(table.find(1)->deal.publishTime, 200);
}

TEST(QuestionTable, TypeDiffReportsAddedRemovedAndRenamedInNewOrder)
{
    // Only the deleted flag counts as a removal: a type merely absent from the received list is
    // dropped without a report. A type returning from deleted is not reported as added either; it
    // shows up only if its name changed, as with A to Y.
    const struct {
        const char* name;
        C::QuesTypeList old, received;
        std::string added, deleted, renamed;
    } cases[] = {
        {"reorder only", {type("a", "A"), type("b", "B")}, {type("b", "B"), type("a", "A")}, "", "", ""},
        {"dropped type", {type("a", "A"), type("b", "B")}, {type("a", "A")}, "", "", ""},
        {"added", {type("a", "A")}, {type("a", "A"), type("c", "C")}, "c=C ", "", ""},
        {"removed", {type("a", "A")}, {type("a", "A", true)}, "", "a=A- ", ""},
        {"renamed", {type("a", "A")}, {type("a", "Z")}, "", "", "a=Z "},
        {"back from deleted, same name", {type("a", "A", true)}, {type("a", "A")}, "", "", ""},
        {"back from deleted, new name", {type("a", "A", true)}, {type("a", "Y")}, "", "", "a=Y "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionTable table;
        table.setTypes(c.old);
        const QuestionTable::TypeDiff diff = table.replaceTypes(c.received);
        EXPECT_EQ(keys(diff.added), c.added);
        EXPECT_EQ(keys(diff.deleted), c.deleted);
        EXPECT_EQ(keys(diff.renamed), c.renamed);
        // The received list is stored as it came, order and deleted flags included, even when the
        // diff is empty.
        EXPECT_EQ(keys(table.types()), keys(c.received));
    }
}

TEST(QuestionTable, TypeEditSendsMissingTypesDeletedAndEachKeyOnce)
{
    // The edited types come first in their own order, then the stored ones the edit lacks, marked
    // deleted. With a edited and a, b stored, "a=A b=B- " is sent.
    const struct {
        const char* name;
        C::QuesTypeList edited, stored;
        std::string sent;
    } cases[] = {
        {"unchanged", {type("a", "A")}, {type("a", "A")}, "a=A "},
        {"missing type goes deleted", {type("a", "A")}, {type("a", "A"), type("b", "B")}, "a=A b=B- "},
        {"deleted stays deleted", {}, {type("b", "B", true)}, "b=B- "},
        {"new type", {type("a", "A"), type("n", "N")}, {type("a", "A")}, "a=A n=N "},
        // Removed types of the old name follow the renamed one: each key once.
        {"rename with two removed namesakes",
         {type("a", "New")},
         {type("a", "Old"), type("d1", "Old", true), type("d2", "Old", true)},
         "a=New d1=New- d2=New- "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(QuestionTable::typesToSend(c.edited, c.stored)), c.sent);
    }
}

// A type list longer than the bound is refused whole, on arrival and as a change; the
// question copy takes no question past its bound.
TEST(QuestionTable, ListsPastTheirBoundsAreRefusedOrLeftOut)
{
    QuestionTable table;
    C::QuesTypeList most;
    // Even indexes are deleted and odd ones live, so k1, renamed further down, is a live type.
    for (size_t i = 0; i < QuestionTable::kMaxTypes; ++i)
        most.push_back(C::QuesType{"k" + std::to_string(i), "T" + std::to_string(i), i % 2 == 0});
    C::QuesTypeList tooMany = most;
    tooMany.push_back(type("extra", "X"));
    EXPECT_TRUE(table.setTypes(most));
    EXPECT_FALSE(table.setTypes(tooMany));
    EXPECT_EQ(table.types().size(), QuestionTable::kMaxTypes);
    const QuestionTable::TypeDiff refused = table.replaceTypes(tooMany);
    EXPECT_TRUE(refused.refused);
    // A refused list gives an empty diff too, so empty() alone cannot tell a refusal from a list
    // without changes; the refused flag does.
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(keys(table.types()), keys(most));
    // Without the extra entry the list is exactly at the bound, which is still accepted.
    tooMany.pop_back();
    tooMany[1].typeName = "renamed";
    const QuestionTable::TypeDiff taken = table.replaceTypes(tooMany);
    EXPECT_FALSE(taken.refused);
    EXPECT_EQ(keys(taken.renamed), "k1=renamed ");

    C::QuesList list;
    for (int id = 0; id < int(QuestionTable::kMaxQuestions) + 10; ++id)
        list.push_back(question(id, C::QS_NOT_REPLIED));
    // Id 0 is already held, so this record replaces it although the table is full, and it does not
    // add to the ten left out.
    list.push_back(question(0, C::QS_PUBLISHED, 5, "again"));
    EXPECT_EQ(table.setQuestions(list), 10u);
    EXPECT_EQ(table.table().size(), QuestionTable::kMaxQuestions);
    EXPECT_TRUE(table.full());
    EXPECT_EQ(table.find(0)->ask.content, "again") << "a later record of a taken id still wins";
    // Ids start at 0, so the bound itself is the first id that found no room.
    EXPECT_EQ(table.find(int(QuestionTable::kMaxQuestions)), nullptr);
    EXPECT_FALSE(table.addAsked(-1, C::QuesAsk{"", 1, 5, "late"}));
    EXPECT_EQ(table.find(-1), nullptr);
    table.clear();
    // The same id is taken once there is room, so the refusal above came from the bound and not
    // from the negative id.
    EXPECT_TRUE(table.addAsked(-1, C::QuesAsk{"", 1, 5, "late"}));
}

TEST(QuestionTable, TextsOfStatesTimesAndTypes)
{
    const char* const states[] = {"Not replay", "Replying...", "Not public", "Published", "Deleted", "", ""};
    // Index 6 stands for -1, so the two empty texts cover a state past the last one and one below
    // the first.
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(QuestionTable::stateText(s == 6 ? -1 : s), states[s]) << s;

    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "UTC");
    // The C library takes over a changed TZ with this call, so it follows each change of the
    // variable.
    tzset();
    EXPECT_EQ(QuestionTable::timeText(3600 * 7 + 60 * 5 + 9), "07:05:09");
    EXPECT_EQ(QuestionTable::timeText(3600 * 23 + 60 * 59 + 59), "23:59:59");
    // POSIX reverses the sign: JST-9 lies nine hours ahead of UTC, so time 0 reads 09:00:00, which
    // shows that the text is in local time.
    qputenv("TZ", "JST-9");
    tzset();
    EXPECT_EQ(QuestionTable::timeText(0), "09:00:00");
    // TZ belongs to the whole process, so later tests would inherit the change. A null value means
    // the variable was not set, which differs from set but empty.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();

    QuestionTable table;
    table.setTypes({type("k1", "First"), type("k2", "Gone", true)});
    // A deleted type is still found by its key; only an unknown key gives null.
    EXPECT_NE(table.typeOf("k2"), nullptr);
    EXPECT_EQ(table.typeOf("nope"), nullptr);
}

} // namespace questiontable_test
