// The row widget: the display name, the network warning and the part tables.
#include "meeting/members/ui/MemberListItem.h"

#include "meeting/widgets/ElidedLabel.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"

#include "MemberUiFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

using membertest::member;

namespace {

// Adds nothing to the base fixture except a suite name of its own. The tests build a bare
// MemberListItem without a panel around it.
class MemberRow : public MemberUiTest {};

TEST_F(MemberRow, DisplayNameTable)
{
    // The number and bindID columns stand apart from m because the loop writes them into a copy of
    // it before composing the name.
    struct Case {
        const char* name;
        Conference::Member m{};
        const char* number;
        short bindID;
        const char* expected;
    };
    // Roles or a telephone number go in brackets after the name. The number is left out when it is
    // empty, when it equals the name, or when bindID is set: with bindID 5, "Bo" stays "Bo"
    // instead of becoming "Bo(13800000000)".
    const Case cases[] = {
        {"attendee", member(1, "Ann"), "", 0, "Ann"},
        {"host", member(1, "Ann", Conference::HOST_AT), "", 0, "Ann(Host)"},
        {"host and presenter", member(1, "Ann", Conference::HOST_AT | Conference::DEMO_AT), "", 0,
         "Ann(Host,Presenter)"},
        {"telephone", member(2, "Bo", 0, Conference::TERM_PHONE), "13800000000", 0, "Bo(13800000000)"},
        {"telephone named by its number", member(2, "13800000000", 0, Conference::TERM_PHONE), "13800000000",
         0, "13800000000"},
        {"telephone without a number", member(2, "Bo", Conference::DEMO_AT, Conference::TERM_PHONE), "", 0,
         "Bo(Presenter)"},
        {"bound telephone", member(2, "Bo", 0, Conference::TERM_PHONE), "13800000000", 5, "Bo"},
        {"markup stays text", member(3, "<b>x</b>"), "", 0, "<b>x</b>"},
    };
    for (const Case& c : cases) {
        Conference::Member m = c.m;
        m.phoneNumber = c.number;
        m.bindID = c.bindID;
        EXPECT_EQ(MemberListItem::composeNameText(m), c.expected) << c.name;
    }
    MemberListItem item;
    Conference::Member host = member(1, "<i>Ann</i>", Conference::HOST_AT);
    item.refreshName(&host);
    auto* label = static_cast<QLabel*>(item.partWidget(1));
    // QLabel's default AutoText would take "<i>Ann</i>" for rich text and swallow the tags, so a
    // member could style their own row.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(item.styleSheet().contains("rgb(255, 0, 0)"));
    // The same row is reused on purpose: the host's red must give way to black once a refresh
    // brings a member without that role.
    Conference::Member plain = member(1, "Ann");
    item.refreshName(&plain);
    EXPECT_TRUE(item.styleSheet().contains("rgb(0, 0, 0)"));
}

TEST_F(MemberRow, ALongNameEndsInAnEllipsisBesideTheButtonsAndIsNamedInItsTip)
{
    // Thirty different wide characters, U+674E to U+676B. In a row 260 pixels wide they would have
    // under 9 pixels each, even without the buttons.
    QString name;
    for (int i = 0; i < 30; ++i)
        name += QChar(0x674e + i);
    MemberListItem item;
    Conference::Member m = member(1, name.toStdString(), Conference::HOST_AT);
    item.refreshName(&m);
    item.resize(260, 30);
    item.show();
    // Lets the pending show and layout events run, as the label's width and elided text are
    // measured next.
    QApplication::processEvents();
    auto* label = qobject_cast<ElidedLabel*>(item.partWidget(1));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isElided());
    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
    // No part of the name lies under the buttons after it.
    EXPECT_LE(label->mapTo(&item, QPoint(label->width(), 0)).x(),
              item.findChild<QWidget*>("mb_phoneBtn")->mapTo(&item, QPoint(0, 0)).x());
    // Sent straight to the label, so the tip is set by the time sendEvent returns and no hover
    // delay is involved.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &tip);
    EXPECT_EQ(QToolTip::text(), name + "(Host)");
    // The tip belongs to the whole application and would otherwise outlast this test.
    QToolTip::hideText();
}

TEST_F(MemberRow, NetWarningStartsOnceAndStops)
{
    MemberListItem item;
    QWidget* warning = item.partWidget(5);
    KWidgetFlashCtrl* flash = KWidgetFlashCtrl::instance();
    // Switching off a warning that was never on must be harmless.
    item.setNetBad(false, false);
    EXPECT_FALSE(flash->isFlashing(warning));
    item.setNetBad(true, true);
    EXPECT_TRUE(flash->isFlashing(warning));
    EXPECT_EQ(static_cast<QLabel*>(warning)->text(), "WirelessNetwork is too bad!");
    // Switched on again (even with another wireless flag): the same warning goes on.
    item.setNetBad(true, false);
    EXPECT_EQ(static_cast<QLabel*>(warning)->text(), "WirelessNetwork is too bad!");
    item.setNetBad(false, false);
    EXPECT_FALSE(flash->isFlashing(warning));
    EXPECT_FALSE(item.isNetBad());
}

TEST_F(MemberRow, PartTables)
{
    MemberListItem item;
    EXPECT_EQ(item.partWidget(-1), nullptr);
    // Index 5, the network warning, is the last valid part; -1 and 6 lie just outside either end
    // and must give null.
    EXPECT_EQ(item.partWidget(6), nullptr);
    EXPECT_EQ(item.partContainer(6), nullptr);
    EXPECT_EQ(item.partWidget(3)->objectName(), "mb_audioBtn");
    EXPECT_EQ(item.partContainer(3)->objectName(), "widgetMic");
    EXPECT_EQ(item.partContainer(4)->objectName(), "widgetVideo");
    item.setPartVisible(6, false); // nothing to hide
    item.setPartVisible(2, false);
    // The row is never shown here, so isVisible() would be false for any part; isHidden() tells
    // whether the part itself was hidden.
    EXPECT_TRUE(item.partWidget(2)->isHidden());
    EXPECT_FALSE(item.isAudioButtonVisible());
    item.showAudioButton(true);
    EXPECT_TRUE(item.isAudioButtonVisible());
}

} // namespace
