// The ask dialog offscreen: the 200-character limit after trimming, the type required only
// when types exist, types three to a row, the prompt before an unsent text is dropped, and
// a sent question shown at once on "My-QA".
#include "QaUiFixture.h"

#include "meeting/qa/ui/logQuesUi.h"
#include "meeting/qa/ui/quesText.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace qauitest;

namespace {

class AskDialog : public QaUi {
  protected:
    // Goes through the page's own button, as a user does. Each call builds a new page, and the old
    // one is destroyed only once the new one exists, so a test can open several dialogs in turn.
    logQuesUi* open()
    {
        page = std::make_unique<myQuesUi>(nullptr, peers);
        // A click on a disabled button does nothing, so the button is enabled by hand.
        page->askButton()->setEnabled(true);
        page->askButton()->click();
        return logQuesUi::current();
    }
    ~AskDialog() override
    {
        // The dialog goes before the page that opened it; with none open this deletes null, which
        // does nothing.
        delete logQuesUi::current();
        page.reset();
    }
    QString tip() { return CToolTip::current() ? CToolTip::current()->label()->text() : QString(); }

    std::unique_ptr<myQuesUi> page;
};

// The first text has 204 characters, of which 200 are left after trimming, so it is sent. The
// second has 201 and no blanks to lose, and the third trims to nothing.
TEST_F(AskDialog, LengthIsCheckedAfterTrimming)
{
    const struct {
        QString text;
        bool sent;
        const char* tip;
    } cases[] = {
        {"  " + QString(200, 'x') + "\n ", true, ""},
        {QString(201, 'y'), false, "Content can't contain more than 200 words."},
        {" \n\t ", false, "Content cannot be empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        qa.asked.clear();
        logQuesUi* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // Turns null when the dialog is deleted, which is how the test sees that it closed.
        QPointer<logQuesUi> alive(dialog);
        dialog->textEdit()->setPlainText(c.text);
        dialog->slot_logQues();
        ASSERT_EQ(qa.asked.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(qa.asked[0].content, c.text.trimmed().toStdString());
            EXPECT_EQ(qa.asked[0].asker, kMe);
            EXPECT_EQ(qa.asked[0].askTime, 1000);
            EXPECT_TRUE(qa.asked[0].typeID.empty());
            // Closed without the prompt; shown on the page at once.
            QApplication::processEvents();
            EXPECT_TRUE(alive.isNull());
            // No notification came in: the recording module only stored the request, so the page
            // got the question from the sending itself.
            EXPECT_TRUE(page->view()->toPlainText().contains("Question: xxxx"));
            EXPECT_EQ(badge(6), 1);
        } else {
            EXPECT_EQ(tip(), c.tip);
            // Emptied first, because closing with unsent text opens a box that nothing here would
            // answer.
            dialog->textEdit()->clear();
            dialog->close();
        }
    }
    // The count line counts the blanks too.
    logQuesUi* dialog = open();
    // One blank and 200 letters make 201, one over the limit, though the trimmed text could be
    // sent. "abc" then leaves 200 - 3 = 197.
    dialog->textEdit()->setPlainText(" " + QString(200, 'z'));
    EXPECT_EQ(dialog->countLine()->text(), "You already exceed 1 words!");
    dialog->textEdit()->setPlainText("abc");
    EXPECT_EQ(dialog->countLine()->text(), "You can still enter 197 words!");
    dialog->textEdit()->clear();
}

TEST_F(AskDialog, TypesLayThreeToARowAndOneMustBePicked)
{
    C::QuesTypeList types;
    // The type with index 3 is marked deleted, so seven of the eight get a radio button.
    for (int i = 0; i < 8; ++i)
        types.push_back(C::QuesType{"k" + std::to_string(i), "T" + std::to_string(i), i == 3});
    qa.slot_getQuesTypeFinished(types);
    logQuesUi* dialog = open();
    ASSERT_EQ(dialog->typeRadios().size(), 7u);
    EXPECT_FALSE(dialog->typeBox()->isHidden());
    const int rows[] = {0, 0, 0, 1, 1, 1, 2};
    for (int k = 0; k < 7; ++k) {
        // Starts at -1, which matches no expected place, so a button missing from the grid fails
        // the test.
        int row = -1, column = -1, rs = 0, cs = 0;
        dialog->typeGrid()->getItemPosition(dialog->typeGrid()->indexOf(dialog->typeRadios()[k].button), &row,
                                            &column, &rs, &cs);
        EXPECT_EQ(row, rows[k]) << k;
        EXPECT_EQ(column, k % 3) << k;
    }
    // Places are counted over the types that are left: the fourth button takes row 1, column 0 and
    // stands for "k4", as "k3" is skipped.
    EXPECT_EQ(dialog->typeRadios()[3].typeID, "k4");

    dialog->textEdit()->setPlainText("Which?");
    dialog->slot_logQues();
    EXPECT_TRUE(qa.asked.empty());
    EXPECT_EQ(tip(), "Please set a question type first!");
    // The refused attempt kept the dialog and its text, so picking a type is enough to send.
    // Button 4 is "k5" because of the skipped type.
    dialog->typeRadios()[4].button->setChecked(true);
    dialog->slot_logQues();
    ASSERT_EQ(qa.asked.size(), 1u);
    EXPECT_EQ(qa.asked[0].typeID, "k5");
}

TEST_F(AskDialog, NoTypesLeaveTheBoxHidden)
{
    logQuesUi* dialog = open();
    EXPECT_TRUE(dialog->typeBox()->isHidden());
    EXPECT_TRUE(dialog->typeRadios().empty());
}

TEST_F(AskDialog, ClosingAnUnsentQuestionAsksFirst)
{
    for (int answer : {int(ZTMsgBox::No), int(ZTMsgBox::Yes)}) {
        SCOPED_TRACE(answer);
        logQuesUi* dialog = open();
        QPointer<logQuesUi> alive(dialog);
        dialog->show();
        dialog->textEdit()->setPlainText("half a question");
        QString asked;
        // Queued before slot_cancel(), which doesn't return while the box waits; the timer fires
        // in the box's own loop. If no box appears, "asked" stays empty and the comparison below
        // fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->messageLabel()->text();
            box->button(answer)->click();
        });
        dialog->slot_cancel();
        QApplication::processEvents();
        EXPECT_EQ(asked, "Your question is not submitted, do you still want to close?");
        // "No" keeps the dialog with its text, "Yes" deletes it.
        EXPECT_EQ(alive.isNull(), answer == ZTMsgBox::Yes);
        EXPECT_TRUE(qa.asked.empty());
    }
}

} // namespace
