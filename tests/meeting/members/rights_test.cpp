// The own rights from roles and granted codes, and the role words.
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/RoleRights.h"

#include <gtest/gtest.h>

namespace rights_test {

// Builds the expected set from a literal list. Duplicates collapse and the order of the list does
// not matter, provided RIGHTS_SET is a set.
RIGHTS_SET setOf(std::initializer_list<int> rights)
{
    return RIGHTS_SET(rights.begin(), rights.end());
}

// One row of the table: the role bits, the granted codes and the whole set that must come out. The
// comparison is on the full set, so a right too many fails just like a missing one.
struct RightsCase {
    uint8_t actor;
    std::vector<Ice::Byte> codes;
    RIGHTS_SET expected;
};

TEST(RoleRights, EffectiveSetFromActorAndCodes)
{
    // Role sets are joined bit by bit. Actor 2 lacks 11 and actor 1 lacks 5 and 9, so actor 3 (2 +
    // 1) must yield all of 0 to 13. Granted codes are not right numbers: code 11 adds right 2, and
    // codes 1 and 5 add 8 and 12 to the attendee's 0 and 1.
    const RightsCase cases[] = {
        {0, {}, setOf({0, 1})},
        {2, {}, setOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})},
        {3, {}, setOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})},
        {1, {}, setOf({0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13})},
        {8, {}, setOf({0, 1, 2, 3, 4, 6, 7, 8, 12, 13})},
        // A telephone host alone has no role set, only what is granted.
        {4, {}, setOf({})},
        {4, {11}, setOf({2})},
        {0, {1, 5}, setOf({0, 1, 8, 12})},
        {0, {200, 4, 110, 114}, setOf({0, 1, 6, 7, 13})},
    };
    for (const RightsCase& c : cases) {
        // A fresh object for each row, so grants of the row before cannot leak into this one.
        RoleRights rights;
        rights.setActor(c.actor);
        rights.setExtraRights(c.codes);
        EXPECT_EQ(rights.effective(), c.expected) << "actor " << int(c.actor);
    }
}

TEST(RoleRights, RightExIgnoresRolesButCountsGrants)
{
    RoleRights host;
    host.setActor(2);
    EXPECT_TRUE(host.has(RIGHT_NEW_BOARD));
    // The host holds this right through the role alone, so has() says yes and hasEx() says no.
    EXPECT_FALSE(host.hasEx(RIGHT_NEW_BOARD));
    // Right 1 belongs to the plain attendee set, and hasEx() counts it without a grant.
    EXPECT_TRUE(host.hasEx(1));

    // No setActor() here: a new object starts as an attendee, actor 0. Code 110 then supplies the
    // right that the role lacks, which both questions must see.
    RoleRights attendee;
    attendee.setExtraRights({110});
    EXPECT_TRUE(attendee.hasEx(RIGHT_NEW_BOARD));
    EXPECT_TRUE(attendee.has(RIGHT_NEW_BOARD));
    // Taking the grant back takes the right back.
    attendee.setExtraRights({});
    EXPECT_FALSE(attendee.has(RIGHT_NEW_BOARD));
}

TEST(RoleRights, OptionBitsAreKeptButGrantNothing)
{
    RoleRights rights;
    rights.setOption(0x200);
    EXPECT_EQ(rights.option(), 0x200);
    EXPECT_EQ(rights.effective(), setOf({0, 1}));
}

// getActorName() names one single role and gives an empty string for a combination such as 3 or an
// unknown bit such as 16. getActorNames() splits the bits and joins the words with the separator.
TEST(RoleNames, ActorWordsFollowTheBusiness)
{
    const UIBusinessMgr& words = UIBusinessMgr::instance();
    EXPECT_EQ(getActorName(0), words.attendeeText());
    EXPECT_EQ(getActorName(1), words.presenterText());
    EXPECT_EQ(getActorName(2), words.hostText());
    EXPECT_EQ(getActorName(8), words.assistantText());
    EXPECT_EQ(getActorName(4), "Telephone " + words.hostText());
    EXPECT_EQ(getActorName(3), QString());
    EXPECT_EQ(getActorName(16), QString());

    struct NamesCase {
        uint actor;
        QString expected;
    };
    // The assistant's word gives way to a stronger role: 9 (8 + 1) names only the presenter and 10
    // (8 + 2) only the host. Beside the telephone host, 12 (8 + 4), it stays. Actor 0 yields no
    // word here, although getActorName(0) has one.
    const NamesCase cases[] = {
        {3, words.hostText() + "," + words.presenterText()},
        {9, words.presenterText()},
        {8, words.assistantText()},
        {10, words.hostText()},
        {12, "Telephone " + words.hostText() + "," + words.assistantText()},
        {0, QString()},
    };
    for (const NamesCase& c : cases)
        EXPECT_EQ(getActorNames(c.actor, ","), c.expected) << c.actor;
    EXPECT_EQ(getActorNames(3, " + "), words.hostText() + " + " + words.presenterText());
}

} // namespace rights_test
