// The notice editor offscreen: the form filled from the current notice and read back into
// the broadcast, the 150-character limit kept at the cursor, an empty text refused, one
// editor at a time, and a failed broadcast told over the main window.
#include "NoticeUiFixture.h"

#include "meeting/notice/ui/NoticeUI.h"
#include "support/AnswerNextBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

// The tests work the editor through its child widgets, found by object name, and compare the
// result with what reached FakeNotices. NoticeUI::current() is the handle to the single editor,
// and the helpers ask for it at each call, so an editor must be open when they are used. A closed
// editor is deleted by a DeferredDelete event, which the tests deliver by hand before they expect
// current() to be null. News from the server is played by emitting the fake's signals.
class NoticeEditorTest : public NoticeUiTest {
  protected:
    // Closes an editor that a test left open and has it deleted here, while the fakes in the base
    // fixture still exist.
    ~NoticeEditorTest() override
    {
        if (NoticeUI* editor = NoticeUI::current())
            editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static NoticeUI* open()
    {
        NoticeUI::showNoticeUI(nullptr);
        return NoticeUI::current();
    }
    // Gives null for a name that the editor does not have, and the helpers below use the result
    // unchecked.
    template <class T> static T* part(const char* name) { return NoticeUI::current()->findChild<T*>(name); }
    static bool checked(const char* name) { return part<QRadioButton>(name)->isChecked(); }
    static QTextEdit* text() { return part<QTextEdit>("notice_edit"); }
};

TEST_F(NoticeEditorTest, TheFormShowsTheCurrentNoticeAndBroadcastsWhatItShows)
{
    // The rows tie each value to its button: speed 0 is slow, 1 normal and 2 fast. The first
    // notice has no text, which leads to the extra step below.
    const struct {
        C::NoticeInfo current{};
        const char *font, *speed, *closable;
    } cases[] = {
        {{0, C::FONT_NORMAL, true, 1, 0, ""}, "font_normal_btn", "radio_normal_btn", "allowClose_Btn"},
        {{4, C::FONT_SMALL, false, 0, 3, "Lunch"}, "font_small_btn", "radio_slow_btn", "notAllowClose_Btn"},
        {{5, C::FONT_BIG, true, 2, 99999, "Fire drill"}, "font_big_btn", "radio_fast_btn", "allowClose_Btn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.content);
        // Set before the editor opens, since opening is what fills the form.
        modules.notices.current = c.current;
        modules.notices.started.clear();
        NoticeUI* editor = open();
        EXPECT_EQ(editor->windowTitle(), "Announcements");
        EXPECT_EQ(text()->toPlainText().toStdString(), c.current.content);
        EXPECT_EQ(part<QLineEdit>("times_edit")->text(), QString::number(c.current.playTimes));
        EXPECT_TRUE(checked(c.font) && checked(c.speed) && checked(c.closable));
        // An empty text would be refused, so one is typed. Its outer spaces have to be gone in the
        // broadcast, which is expected to carry "Welcome".
        if (c.current.content.empty())
            text()->setPlainText("  Welcome  ");
        part<QPushButton>("publish_btn")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(NoticeUI::current(), nullptr) << "the editor closes after Broadcast";
        ASSERT_EQ(modules.notices.started.size(), 1u);
        C::NoticeInfo expected = c.current;
        // The broadcast carries index 1 whatever index the current notice had, here 0, 4 or 5; the
        // other fields must come through the form unchanged.
        expected.index = 1;
        if (expected.content.empty())
            expected.content = "Welcome";
        EXPECT_EQ(modules.notices.started[0], expected);
    }
}

TEST_F(NoticeEditorTest, TheHundredAndFiftyFirstCharacterGoesAgainAtTheCursor)
{
    open();
    // Two different letters show where a character was removed. The X at position 100 makes 151;
    // cutting at the end instead would lose a b and keep the X.
    const QString full = QString(100, 'a') + QString(50, 'b');
    text()->setPlainText(full);
    QTextCursor cursor = text()->textCursor();
    cursor.setPosition(100);
    // textCursor() returns a copy, so the moved cursor has to be set back into the editor.
    text()->setTextCursor(cursor);
    text()->insertPlainText("X");
    EXPECT_EQ(text()->toPlainText(), full);
    EXPECT_EQ(text()->textCursor().position(), 100);

    // A pasted run is cut before the cursor the same way.
    text()->insertPlainText("12345");
    EXPECT_EQ(text()->toPlainText(), full);
    // The five characters took the cursor to 105, and removing them brings it back to 100.
    EXPECT_EQ(text()->textCursor().position(), 100);
}

TEST_F(NoticeEditorTest, AnEmptyTextIsRefusedAndTheEditorStays)
{
    open();
    text()->setPlainText(" \n\t ");
    QString told;
    // Prepared before the click, because the box opens and is answered while the click is still
    // being handled.
    answerNextBox(ZTMsgBox::Ok, &told);
    part<QPushButton>("publish_btn")->click();
    EXPECT_EQ(told, "Please enter valid information!");
    EXPECT_TRUE(modules.notices.started.empty());
    ASSERT_NE(NoticeUI::current(), nullptr);

    // One editor at a time; Stop withdraws without asking and closes it.
    NoticeUI* first = NoticeUI::current();
    EXPECT_EQ(open(), first);
    part<QPushButton>("stop_btn")->click();
    EXPECT_EQ(modules.notices.stops, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(NoticeUI::current(), nullptr);
}

TEST_F(NoticeEditorTest, TheEditorFollowsNewNoticesOnlyWhileItsTextIsEmpty)
{
    open();
    // The signal below carries no notice, so the editor reads it from the module and the new one
    // must be in place first.
    modules.notices.current = {9, C::FONT_BIG, false, 2, 2, "From another host"};
    emit modules.notices.s_noticeReceived();
    EXPECT_EQ(text()->toPlainText(), "From another host");
    text()->setPlainText("mine");
    modules.notices.current.content = "newer";
    emit modules.notices.s_noticeReceived();
    EXPECT_EQ(text()->toPlainText(), "mine");
}

TEST_F(NoticeEditorTest, AFailedBroadcastIsToldOverTheMainWindow)
{
    open();
    QString told;
    answerNextBox(ZTMsgBox::Ok, &told);
    emit modules.notices.s_noticeFailed("Failed to broadcast the notice: Network exception");
    // The text of the signal reaches the box unchanged, with nothing put before it by the editor.
    EXPECT_EQ(told, "Failed to broadcast the notice: Network exception");
}

} // namespace
