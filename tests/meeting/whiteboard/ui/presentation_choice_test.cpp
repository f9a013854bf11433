// The question before a presentation is converted: the remembered answer selects the
// radio button, the note follows "Enable", OK remembers the choice, Cancel forgets it and
// abandons the conversion.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/PPTAnimaSUI.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the animation question once it shows modally.
void answerQuestion(std::function<void(PPTAnimaSUI*)> answer)
{
    // Must be started before exec(), which blocks its caller; the timer then fires inside the
    // dialog's own event loop. It lives on the heap because this function returns long before
    // that.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // Gives null while no modal window is up or another kind of window is in front, and the
        // next tick tries again.
        auto* dialog = qobject_cast<PPTAnimaSUI*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before answering, so an answer that runs events cannot be started twice.
        // Deletion is deferred because this lambda, and the answer it holds, belong to the timer's
        // connection and are still running.
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

void click(PPTAnimaSUI* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->buttonBox()->button(which)->click();
}

class PresentationChoice : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    // The setting outlives a single test, so each one starts from the stored "Disable".
    void SetUp() override { getAppDataSaveFile()->setInt(AppData::pptanimas, 0); }
};

TEST_F(PresentationChoice, OkRemembersTheChoiceAndCancelForgetsIt)
{
    // The guarded pointer turns null when the dialog is destroyed, which is checked further down.
    QPointer<PPTAnimaSUI> first = PPTAnimaSUI::instance(nullptr);
    EXPECT_EQ(PPTAnimaSUI::instance(nullptr), first.data()); // one at a time
    EXPECT_TRUE(first->disableButton()->isChecked());
    // Before the dialog is shown, isVisible() would be false for every child; isHidden() tells
    // whether the note itself was hidden.
    EXPECT_TRUE(first->noteLabel()->isHidden());
    answerQuestion([](PPTAnimaSUI* d) {
        d->enableButton()->click();
        EXPECT_FALSE(d->noteLabel()->isHidden());
        d->disableButton()->click();
        EXPECT_TRUE(d->noteLabel()->isHidden());
        d->enableButton()->click();
        click(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(first->exec(), 1);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::pptanimas, 0), 1);
    // No event loop is running here, so the dialog's deferred deletion has to be delivered by hand
    // before the pointer can be seen to clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(PPTAnimaSUI::current(), nullptr);

    // The next question starts on the remembered "Enable"; Cancel stores "Disable".
    PPTAnimaSUI* second = PPTAnimaSUI::instance(nullptr);
    EXPECT_TRUE(second->enableButton()->isChecked());
    EXPECT_FALSE(second->noteLabel()->isHidden());
    answerQuestion([](PPTAnimaSUI* d) { click(d, QDialogButtonBox::Cancel); });
    EXPECT_EQ(second->exec(), 0);
    // Cancel has replaced the 1 stored by the first question with 0.
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::pptanimas, 0), 0);
}

TEST_F(PresentationChoice, ClosingTheWindowEndsWithZeroAndKeepsTheSetting)
{
    // Starts from 1 so that a close treated like Cancel, which stores 0, would be noticed. Both
    // make exec() return 0, so the setting is what tells them apart.
    getAppDataSaveFile()->setInt(AppData::pptanimas, 1);
    PPTAnimaSUI* dialog = PPTAnimaSUI::instance(nullptr);
    answerQuestion([](PPTAnimaSUI* d) { d->close(); });
    EXPECT_EQ(dialog->exec(), 0);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::pptanimas, 0), 1);
}

TEST_F(PresentationChoice, ACancelledQuestionStartsNoConversion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile deck(dir.filePath("deck.pptx"));
    ASSERT_TRUE(deck.open(QIODevice::WriteOnly));
    deck.write("not really a presentation");
    deck.close();
    KBoardController boards;
    boards.setBoardFolder(dir.path());
    bool asked = false;
    answerQuestion([&asked](PPTAnimaSUI* d) {
        asked = true;
        click(d, QDialogButtonBox::Cancel);
    });
    // Returns only after the question has been answered, so the outcome can be checked at once and
    // the captured flag is still alive when it is set.
    boards.startLocalConversion(deck.fileName());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(boards.isConverting());
    EXPECT_TRUE(boards.boards().isEmpty());
}

} // namespace
