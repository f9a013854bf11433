// The contact record that selections hold: one key decides equality and hash alike,
// and its invitation form with and without type mapping.
#include "meeting/core/modules/ContactSetItem.h"

#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>

namespace contactsetitem_test {

// The mobile number is built from the name, so item("a", ...) carries "m-a". The invitation test
// below relies on this when it expects "m-Chen 陈". Fields without a parameter, such as the
// department, keep their defaults.
ContactSetItem item(const char* name, const char* phone, int type, int id)
{
    ContactSetItem i;
    i.name = name;
    i.phone = phone;
    i.mobile = QStringLiteral("m-") + name;
    i.type = type;
    i.id = id;
    return i;
}

TEST(ContactSetItem, SetsKeepOneItemPerKey)
{
    struct Case {
        const char* name;
        QList<ContactSetItem> items;
        int expected;
    };
    // A phone that is not empty decides alone, even across different types and ids. When both
    // phones are empty, type and id together take over: ("", 1, 1) and ("", 1, 2) stay two items,
    // while ("", 1, 4) twice is one.
    const QList<Case> cases = {
        {"same phone, other books", {item("a", "0086755100", 0, 1), item("b", "0086755100", 2, 9)}, 1},
        {"empty phones, other ids", {item("a", "", 1, 1), item("b", "", 1, 2)}, 2},
        {"empty phones, other types", {item("a", "", 0, 3), item("b", "", 1, 3)}, 2},
        {"empty phones, same type and id", {item("a", "", 1, 4), item("b", "", 1, 4)}, 1},
        {"same type and id, other phones", {item("a", "0086755100", 0, 5), item("b", "0086755200", 0, 5)}, 2},
        {"one phone empty", {item("a", "", 0, 6), item("b", "0086755300", 0, 6)}, 2},
    };
    for (const Case& c : cases) {
        QSet<ContactSetItem> set;
        for (const ContactSetItem& i : c.items)
            set.insert(i);
        EXPECT_EQ(set.size(), c.expected) << c.name;
        // Equal items must hash alike, or a set would keep both.
        for (const ContactSetItem& x : c.items) {
            for (const ContactSetItem& y : c.items) {
                if (x == y) {
                    // Both sides need the same seed, because equal items may hash differently
                    // under different seeds.
                    EXPECT_EQ(qHash(x, 7), qHash(y, 7)) << c.name;
                }
            }
        }
    }
}

TEST(ContactSetItem, InvitationFormMapsTheAddressType)
{
    struct Case {
        int addressType;
        int mapped;
    };
    // Types 0 and 1 map to 2, and 2 maps to 1. The values -1, 3 and 7 cover both sides of that
    // range and all give 6.
    for (const Case& c : {Case{-1, 6}, Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{3, 6}, Case{7, 6}}) {
        EXPECT_EQ(contactTypeForAddressType(c.addressType), c.mapped) << c.addressType;
        ContactSetItem i = item("Chen 陈", "0086755100", c.addressType, 42);
        Conference::Contact mapped{};
        i.toContact(mapped, true);
        EXPECT_EQ(mapped.type, c.mapped);
        Conference::Contact kept{};
        i.toContact(kept, false);
        // The contact stores its type in one unsigned byte, so -1 arrives as 255. Without the cast
        // the comparison would fail for that case.
        EXPECT_EQ(kept.type, static_cast<Ice::Byte>(c.addressType));
    }
    ContactSetItem i = item("Chen 陈", "0086755100", 1, 42);
    i.department = "Ops";
    Conference::Contact out{};
    // Filled beforehand to prove that toContact overwrites the field. It must end up empty
    // although the item has a department.
    out.detail = "stale";
    i.toContact(out, true);
    EXPECT_EQ(out.id, 42);
    EXPECT_EQ(out.name, "Chen 陈");
    EXPECT_EQ(out.detail, "");
    EXPECT_EQ(out.mobile, "m-Chen 陈");
    EXPECT_EQ(out.phone, "0086755100");
}

TEST(ContactSetItem, TravelsInAVariant)
{
    const ContactSetItem i = item("a", "1", 0, 1);
    const QVariant v = QVariant::fromValue(i);
    EXPECT_EQ(QString(v.metaType().name()), "ContactSetItem");
    EXPECT_TRUE(v.value<ContactSetItem>() == i);
}

} // namespace contactsetitem_test
