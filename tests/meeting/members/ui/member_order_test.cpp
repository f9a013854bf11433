// The member-list order: the fixed table of groups and tie-breakers, and the ordering
// being strict-weak so that sorting is well defined whatever the table holds.
#include "meeting/members/ui/MemberListModel.h"

#include "MemberUiFixture.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <random>

using membertest::member;

namespace {

class MemberOrder : public MemberUiTest {
  protected:
    // Reads the ids through the model's data(), as a view would. A row without a record gives an
    // invalid variant and would appear here as 0.
    std::vector<short> order(MemberListModel& model)
    {
        std::vector<short> ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids.push_back(short(model.data(model.index(r, 0), Qt::UserRole).toInt()));
        return ids;
    }
};

// Each key counts only when the ones before it tie. Zed (5) precedes Amy (6) because asking beats
// open, whatever the names; Bo (8) precedes Bob (7) by name alone.
TEST_F(MemberOrder, OwnThenRolesThenAskingOpenAndNames)
{
    // A own attendee, B assistant, C host, D presenter, E asking (Zed), F open (Amy),
    // G silent (Bob), H silent (Bo).
    login(1,
          {member(1, "Ann"), member(2, "Bea", Conference::ASSISTANT_AT), member(3, "Cy", Conference::HOST_AT),
           member(4, "Dan", Conference::DEMO_AT), withAudio(member(5, "Zed"), 4),
           withAudio(member(6, "Amy"), 3), withAudio(member(7, "Bob"), 2), withAudio(member(8, "Bo"), 2)});
    struct Case {
        const char* name;
        std::vector<short> input;
        std::vector<short> expected;
    };
    const Case cases[] = {
        {"listed order", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 4, 2, 5, 6, 8, 7}},
        {"reversed", {8, 7, 6, 5, 4, 3, 2, 1}, {1, 3, 4, 2, 5, 6, 8, 7}},
        {"shuffled", {6, 2, 8, 1, 5, 3, 7, 4}, {1, 3, 4, 2, 5, 6, 8, 7}},
    };
    // The member table stays the same and only the input order varies, so one expected result
    // shows that the order of arrival has no influence.
    for (const Case& c : cases) {
        MemberListModel model;
        model.setMembers(c.input);
        model.sort(0);
        EXPECT_EQ(order(model), c.expected) << c.name;
    }
}

TEST_F(MemberOrder, MembersOfOneRoleGoOnByAskingOpenAndName)
{
    // Two hosts and two presenters: within each role group asking, then open, then name.
    login(1, {member(1, "me"), member(2, "zoe", Conference::HOST_AT), member(3, "al", Conference::HOST_AT),
              withAudio(member(4, "yan", Conference::DEMO_AT), 3), member(5, "bo", Conference::DEMO_AT),
              withAudio(member(6, "xi", Conference::HOST_AT | Conference::DEMO_AT), 4)});
    // Own member 1 leads. Among the hosts 6 is asking, then "al" (3) comes before "zoe" (2); among
    // the presenters 4 is open and so precedes 5.
    for (const std::vector<short>& input :
         {std::vector<short>{6, 5, 4, 3, 2, 1}, std::vector<short>{1, 2, 3, 4, 5, 6}}) {
        MemberListModel model;
        model.setMembers(input);
        model.sort(0);
        // A host who is also presenter sorts as a host.
        EXPECT_EQ(order(model), (std::vector<short>{1, 6, 3, 2, 4, 5}));
    }
}

TEST_F(MemberOrder, RowsWithoutRecordAndRowEdits)
{
    login(1, {member(1, "me"), member(2, "bo")});
    MemberListModel model;
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    // Sorting an empty model still sends both layout signals, once each.
    model.sort(0);
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.rowOfTerm(1), -1);

    // Inserted rows start without a record. The model now has two rows, so position 3 lies past
    // the end and is refused, as is a count of zero.
    EXPECT_TRUE(model.insertRows(0, 2));
    EXPECT_FALSE(model.insertRows(3, 1));
    EXPECT_FALSE(model.insertRows(0, 0));
    // Writing a term id under UserRole ties the row to that member's record. An unknown id or
    // another role is refused and leaves the row empty.
    EXPECT_TRUE(model.setData(model.index(0, 0), 2, Qt::UserRole));
    EXPECT_FALSE(model.setData(model.index(1, 0), 99, Qt::UserRole)); // nobody
    EXPECT_FALSE(model.setData(model.index(1, 0), 1, Qt::DisplayRole));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::UserRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    // A position equal to the row count is allowed and appends.
    EXPECT_TRUE(model.insertRows(2, 1));
    EXPECT_TRUE(model.setData(model.index(2, 0), 1, Qt::UserRole));

    // Taken before the sort, while the rows are 2, empty, 1. Sorting makes them empty, 1, 2, so
    // this index must move from row 0 to row 2.
    const QPersistentModelIndex bo(model.index(0, 0));
    model.sort(0);
    // The row without a record first, then own, then the rest.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::UserRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::UserRole).toInt(), 1);
    EXPECT_EQ(model.rowOfTerm(2), 2);
    // A persistent index follows its member.
    EXPECT_EQ(bo.row(), 2);
    // Rows 2 and 3 are asked for but only row 2 exists; the whole request is refused and nothing
    // is removed.
    EXPECT_FALSE(model.removeRows(2, 2));
    EXPECT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ(model.rowCount(), 2);
}

// std::sort has undefined behaviour with a comparison that breaks these rules, so they are checked
// directly on every pair and triple.
TEST_F(MemberOrder, IsAStrictWeakOrderingOverRandomTables)
{
    // The fixed seed repeats the same tables on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    // Eight names for twelve members force duplicates; the list also holds prefixes, a pair
    // differing only in case, and an empty name.
    const char* names[] = {"a", "ab", "b", "B", "ba", "z", "", "abc"};
    for (int round = 0; round < 20; ++round) {
        Conference::MemberSeq members;
        const int count = 12;
        for (short id = 1; id <= count; ++id) {
            Conference::Member m = member(id, names[rng() % 8]);
            const Ice::Byte roles[] = {0,
                                       0,
                                       0,
                                       Conference::HOST_AT,
                                       Conference::DEMO_AT,
                                       Conference::ASSISTANT_AT,
                                       Conference::HOST_AT | Conference::DEMO_AT};
            m.actor = roles[rng() % 7];
            m.audioStatus = Conference::ASTATUS(rng() % 5);
            members.push_back(m);
        }
        const short own = short(1 + rng() % count);
        login(own, members);
        // Rebuilt each round, since the entries point at records that the next login replaces.
        std::vector<MemberListModel::RowEntry> rows;
        for (short id = 1; id <= count; ++id)
            rows.push_back({0, lib.getMemberInfo(id)});
        // Two rows without a record, so that two distinct empty rows are compared with each other
        // as well as with members.
        rows.push_back({0, nullptr});
        rows.push_back({0, nullptr});
        auto less = [own](const MemberListModel::RowEntry& a, const MemberListModel::RowEntry& b) {
            return memberListLessThan(a, b, own);
        };
        for (const auto& a : rows) {
            EXPECT_FALSE(less(a, a)) << "irreflexive";
            for (const auto& b : rows) {
                if (less(a, b)) {
                    EXPECT_FALSE(less(b, a)) << "asymmetric";
                }
                for (const auto& c : rows) {
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c)) << "transitive";
                    }
                    // Equivalent means that neither sorts before the other. This must carry over
                    // from a-b and b-c to a-c, which a merely partial order does not promise.
                    const bool eqAB = !less(a, b) && !less(b, a);
                    const bool eqBC = !less(b, c) && !less(c, b);
                    if (eqAB && eqBC) {
                        EXPECT_TRUE(!less(a, c) && !less(c, a)) << "transitive equivalence";
                    }
                }
            }
        }
        // Every shuffle sorts to the same sequence of members.
        std::vector<short> ids;
        for (short id = 1; id <= count; ++id)
            ids.push_back(id);
        MemberListModel first;
        first.setMembers(ids);
        first.sort(0);
        for (int s = 0; s < 5; ++s) {
            std::shuffle(ids.begin(), ids.end(), rng);
            MemberListModel model;
            model.setMembers(ids);
            model.sort(0);
            for (int r = 0; r < count; ++r) {
                // Rows are matched by the ordering itself and not by id, so members it holds equal
                // may trade places between shuffles.
                const auto& x = model.rows()[r];
                const auto& y = first.rows()[r];
                EXPECT_TRUE(!less(x, y) && !less(y, x));
            }
        }
    }
}

} // namespace
