/*
 * Drives real message boxes and checks which buttons a mask produces, which result each way of
 * ending gives, and how text, countdown and check box change the box. Most cases set the buttons
 * first, then open the box without blocking and read its result from QDialog::finished through a
 * signal spy. That spy has to exist before the box can end, because an emission made earlier would
 * go unseen. The auto-close case changes a setting outside its boxes and restores it at the end.
 */
#include "WidgetTestSupport.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The two ways out that press no button. They differ when the mask offers no escape choice: for
// mask 3, Escape leaves the box open while closing the window ends it with 0.
enum class Ending { Escape, WindowClose };

// Opens the box without blocking and reports how it ended: its result, or -1 while it
// is still open.
int endBox(ZTMsgBox& box, Ending ending)
{
    QSignalSpy finished(&box, &QDialog::finished);
    box.open();
    // A box that never appears gives -2, which no row expects, so it cannot be mistaken for the -1
    // of a box that ignored Escape.
    if (!waitUntil([&] { return box.isVisible(); }))
        return -2;
    if (ending == Ending::Escape)
        QTest::keyClick(&box, Qt::Key_Escape);
    else
        box.close();
    // Read with no further waiting, so the box has to emit finished while the key press or close()
    // is still being handled.
    return finished.isEmpty() ? -1 : finished.first().first().toInt();
}

QStringList captions(const ZTMsgBox& box)
{
    QStringList texts;
    for (QWidget* w : box.buttons())
        texts << qobject_cast<QAbstractButton*>(w)->text();
    return texts;
}

} // namespace

TEST(MsgBox, ButtonsStandInCodeOrderAndTheEscapeRulePicksOne)
{
    // A mask is the sum of its button codes: 21 is 1 + 4 + 16, so Ok, No and Cancel. Escape then
    // takes Cancel if present, else No (6 gives 4), and a lone button serves as its own escape
    // choice. Ok with Yes has no such choice. In 0x40 | 8 the bit 0x40 adds no button, which
    // leaves Close alone and makes it the answer.
    const struct {
        int mask;
        Ending ending;
        int result; // -1: still open
        QStringList captions;
    } cases[] = {
        {21, Ending::Escape, 16, {"Ok", "No", "Cancel"}},
        {1, Ending::Escape, 1, {"Ok"}},
        {1, Ending::WindowClose, 1, {"Ok"}},
        {6, Ending::Escape, 4, {"Yes", "No"}},
        {6, Ending::WindowClose, 4, {"Yes", "No"}},
        {3, Ending::Escape, -1, {"Ok", "Yes"}},
        {3, Ending::WindowClose, 0, {"Ok", "Yes"}},
        {0, Ending::WindowClose, 0, {}},
        {0x40 | 8, Ending::Escape, 8, {"Close"}},
    };
    for (const auto& c : cases) {
        ZTMsgBox box;
        box.setStandardButtons(c.mask);
        box.setText(QStringLiteral("title"), QStringLiteral("message"));
        EXPECT_EQ(captions(box), c.captions) << c.mask;
        EXPECT_EQ(endBox(box, c.ending), c.result) << c.mask << " ending " << int(c.ending);
        // Only a box that ignored Escape may still be on screen; every other row must have hidden
        // it.
        EXPECT_EQ(box.isVisible(), c.result == -1) << c.mask;
    }
}

TEST(MsgBox, EscapeButtonWinsAndTogglesTheCloseButton)
{
    ZTMsgBox box;
    box.setStandardButtons(ZTMsgBox::Ok | ZTMsgBox::Cancel);
    QAbstractButton* close = box.titleBar()->getButton(1);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());
    // An explicit escape button overrides the rule taken from the mask: with Ok and Cancel, Escape
    // would give 16, but now it gives 1 and counts as a click on Ok.
    box.setEscapeButtonByCode(ZTMsgBox::Ok);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(endBox(box, Ending::Escape), 1);
    EXPECT_EQ(box.clickedButton(), box.button(ZTMsgBox::Ok));
    // Null takes the escape choice away altogether, and the title bar's close button is disabled
    // with it.
    box.setEscapeButton(nullptr);
    EXPECT_FALSE(close->isEnabled());
}

TEST(MsgBox, CountdownCountsOnTheDefaultButtonAndClicksIt)
{
    ZTMsgBox box;
    box.setStandardButtons(ZTMsgBox::Ok | ZTMsgBox::Cancel);
    QSignalSpy finished(&box, &QDialog::finished);
    QSignalSpy clicked(&box, &ZTMsgBox::buttonClicked);
    box.setDefaultButton(ZTMsgBox::Ok, 3);
    QAbstractButton* ok = box.button(ZTMsgBox::Ok);
    // The suffix is there as soon as the countdown is set, before the box opens, so the list
    // starts with "Ok (3)".
    QStringList seen{ok->text()};
    box.open();
    EXPECT_TRUE(waitUntil(
        [&] {
            // Only a changed caption is added, so each one appears once however often the
            // condition is polled.
            if (ok->text() != seen.last())
                seen << ok->text();
            return !finished.isEmpty();
        },
        15000, 1));
    // At zero the number disappears instead of showing "(0)", and the click follows on the bare
    // caption.
    EXPECT_EQ(seen, QStringList({"Ok (3)", "Ok (2)", "Ok (1)", "Ok"}));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(1).value<QAbstractButton*>(), ok);
}

TEST(MsgBox, AnotherDefaultButtonTakesTheSuffixAway)
{
    ZTMsgBox box;
    box.setStandardButtons(ZTMsgBox::Ok | ZTMsgBox::Cancel);
    box.setDefaultButton(ZTMsgBox::Ok, 10);
    EXPECT_EQ(box.button(ZTMsgBox::Ok)->text(), QStringLiteral("Ok (10)"));
    // With -1 the new default button gets no countdown, and the old one must lose its "(10)"
    // although its own count never ran out.
    box.setDefaultButton(ZTMsgBox::Cancel, -1);
    EXPECT_EQ(box.button(ZTMsgBox::Ok)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(box.button(ZTMsgBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(box.defaultButton(), box.button(ZTMsgBox::Cancel));
    // A code naming no button leaves no default and no countdown.
    box.setDefaultButton(ZTMsgBox::Yes, 5);
    EXPECT_EQ(box.defaultButton(), nullptr);
    EXPECT_EQ(box.button(0), nullptr);
    EXPECT_EQ(box.standardButton(nullptr), 0);

    // The suffix rule on its own: only its own number is taken off again.
    QPushButton plain(QStringLiteral("Go (7)"));
    ZTMsgBox::updateCountdownText(&plain, 2);
    EXPECT_EQ(plain.text(), QStringLiteral("Go (7) (2)"));
    ZTMsgBox::updateCountdownText(&plain, 0);
    EXPECT_EQ(plain.text(), QStringLiteral("Go (7)"));
}

TEST(MsgBox, AutoCloseEndsEveryBoxByItsEscapeRule)
{
    // This setting lies outside any single box, so it has to be switched off again below or boxes
    // in later tests would close by themselves.
    setMsgBoxAutoClose(true);
    const struct {
        int mask;
        // Ok with Yes offers no escape choice and ends with 0, as closing the window does. In the
        // second mask both No and Cancel would qualify, and Cancel's 16 wins.
        int result;
    } cases[] = {{ZTMsgBox::Ok | ZTMsgBox::Yes, 0}, {ZTMsgBox::Yes | ZTMsgBox::No | ZTMsgBox::Cancel, 16}};
    for (const auto& c : cases) {
        ZTMsgBox box;
        box.setStandardButtons(c.mask);
        QSignalSpy finished(&box, &QDialog::finished);
        box.open();
        EXPECT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 15000)) << c.mask;
        // A failed EXPECT does not stop the test, so first() must be kept from running on an empty
        // list.
        if (!finished.isEmpty()) {
            EXPECT_EQ(finished.first().first().toInt(), c.result) << c.mask;
        }
    }
    setMsgBoxAutoClose(false);
}

TEST(MsgBox, LongMessagesWrapAtTheSizeRuleWidth)
{
    const int maxWidth =
        ZTMsgBox::maximumBoxWidth(QGuiApplication::primaryScreen()->availableGeometry().width());
    // Half of 1000 is 500, but half of 1920 would be 960 and the result is 600, so wide screens
    // meet an upper limit.
    EXPECT_EQ(ZTMsgBox::maximumBoxWidth(1000), 500);
    EXPECT_EQ(ZTMsgBox::maximumBoxWidth(1920), 600);

    ZTMsgBox longBox;
    longBox.setStandardButtons(ZTMsgBox::Ok);
    longBox.setText(QStringLiteral("t"), QString(QStringLiteral("many words ")).repeated(60));
    ASSERT_TRUE(showAndWait(&longBox));
    EXPECT_TRUE(longBox.messageLabel()->wordWrap());
    EXPECT_EQ(longBox.width(), maxWidth);
    // Word wrap being switched on is not enough: the label must really be taller than two lines of
    // its font.
    EXPECT_GT(longBox.messageLabel()->height(), longBox.messageLabel()->fontMetrics().height() * 2);

    ZTMsgBox shortBox;
    shortBox.setStandardButtons(ZTMsgBox::Ok);
    shortBox.setText(QStringLiteral("t"), QStringLiteral("Saved."));
    ASSERT_TRUE(showAndWait(&shortBox));
    EXPECT_FALSE(shortBox.messageLabel()->wordWrap());
    EXPECT_LT(shortBox.width(), maxWidth);
}

TEST(MsgBox, CheckBoxShowsOnlyWithText)
{
    ZTMsgBox box;
    box.setStandardButtons(ZTMsgBox::Ok);
    QCheckBox* check = box.findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    // The box is never opened here, so isVisible() would be false in any case; isHidden() tells
    // the check box's own state.
    EXPECT_TRUE(check->isHidden());
    box.setCheckBox(QStringLiteral("Remember choice in this meeting"), true);
    EXPECT_FALSE(check->isHidden());
    EXPECT_TRUE(box.isChecked());
    box.setCheckBox(QString(), false);
    EXPECT_TRUE(check->isHidden());
    EXPECT_FALSE(box.isChecked());
}
