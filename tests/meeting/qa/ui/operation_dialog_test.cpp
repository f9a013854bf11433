// The operation dialog offscreen: busy until the lock's result, the refusal's box, the
// prompt before an unsent answer is dropped and the lock given back on close, results of
// other questions ignored, "Submit and publish" publishing only once the answer is stored,
// and what a change of an answer offers.
#include "QaUiFixture.h"

#include "meeting/qa/ui/quesOpeUi.h"
#include "support/AnswerNextBox.h"

#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

using namespace qauitest;

namespace {

class Operation : public QaUi {
  protected:
    // Only one operation dialog can be open at a time, so one left behind would get in the way of
    // the next test's.
    ~Operation() override { delete quesOpeUi::openedDialog(); }
    // Brings the module's copy to the wanted state by the notifications a real question would go
    // through. A published one takes all three: asked, answered, published. The dialog is given
    // only the id, so this has to come first.
    quesOpeUi* open(const C::QuesInf& q, int mode)
    {
        qa.slot_askQuesNotify(q.id, q.ask);
        // Relies on the order of the states: not replied and replying lie below QS_NOT_PUBLIC and
        // have no answer to store.
        if (q.deal.state >= C::QS_NOT_PUBLIC) {
            qa.slot_replyQuesNotify(q.id, q.deal);
            if (q.deal.state == C::QS_PUBLISHED)
                qa.slot_publicQuesNotify(q.id, true, kOther);
        }
        dialog = quesOpeUi::openDialog(q.id, mode, nullptr, peers);
        dialog->show();
        return dialog;
    }
    // The visible buttons, enabled ones in capitals.
    QStringList buttons()
    {
        QStringList shown;
        // The result follows this list's order, not the layout's. The first four characters,
        // "btn_", are cut off: an enabled "btn_submit" gives "SUBMIT", a disabled one "submit".
        for (const char* name : {"btn_answer", "btn_publish", "btn_unpublish", "btn_modify", "btn_subpublish",
                                 "btn_submit", "btn_cancel"}) {
            QPushButton* b = dialog->button(name);
            if (!b->isHidden())
                shown << (b->isEnabled() ? QString(name + 4).toUpper() : QString(name + 4));
        }
        return shown;
    }
    // A lock is granted by the notification that the question is being answered, with this member
    // as the answerer.
    void lockGranted(int id)
    {
        qa.slot_lockQuesNotify(id, C::QuesDeal{C::QS_REPLYING, "", kMe, 0, 0, 0, 0, 0});
    }

    // The dialog deletes itself after closing, so a plain pointer would dangle; this one turns
    // null and can be tested.
    QPointer<quesOpeUi> dialog;
};

// Opening for an answer asks for the lock at once. Until the result comes "Answer" is shown but
// disabled, and only "Cancel" can be used.
TEST_F(Operation, AnsweringWaitsForTheLock)
{
    open(question(1, C::QS_NOT_REPLIED, kOther, "why?"), quesOpeUi::MODE_ANSWER);
    EXPECT_EQ(qa.sent, std::vector<std::string>{"lockQues 1 1"});
    EXPECT_EQ(dialog->busy(), quesOpeUi::BUSY_LOCK);
    EXPECT_EQ(buttons(), (QStringList{"answer", "CANCEL"}));
    // The asking time of 100 seconds shows as 1 minute 40.
    EXPECT_EQ(dialog->askInfo()->text(), "Questioner:Ann <i>host</i>(00:01:40)");
    EXPECT_EQ(dialog->askInfo()->textFormat(), Qt::PlainText);
    // A result for another question changes nothing.
    lockGranted(2);
    EXPECT_EQ(dialog->busy(), quesOpeUi::BUSY_LOCK);
    lockGranted(1);
    EXPECT_EQ(dialog->busy(), quesOpeUi::BUSY_NONE);
    EXPECT_EQ(buttons(), (QStringList{"SUBPUBLISH", "SUBMIT", "CANCEL"}));
    EXPECT_FALSE(dialog->answerEdit()->isReadOnly());
}

TEST_F(Operation, RefusedLockShowsItsText)
{
    open(question(1, C::QS_NOT_REPLIED, kOther, "why?"), quesOpeUi::MODE_ANSWER);
    QString text;
    // Not waiting for that question: no box.
    emit qa.s_lockQuesFail(2, true, "other");
    // Set up before the signal, because the box runs its own loop inside the emit.
    answerNextBox(ZTMsgBox::Ok, &text);
    emit qa.s_lockQuesFail(1, true, "Question status have been changed");
    EXPECT_EQ(text, "You can't answer this question now!(Question status have been changed)");
    EXPECT_EQ(dialog->busy(), quesOpeUi::BUSY_NONE);
    // "Answer" is enabled again, so the lock can be asked for once more.
    EXPECT_EQ(buttons(), (QStringList{"ANSWER", "CANCEL"}));
}

TEST_F(Operation, ClosingAsksForAnUnsentAnswerAndGivesTheLockBack)
{
    open(question(1, C::QS_NOT_REPLIED, kOther, "why?"), quesOpeUi::MODE_ANSWER);
    lockGranted(1);
    // Drops the lock request sent on opening, so that the checks below see only what closing
    // sends.
    qa.sent.clear();
    dialog->answerEdit()->setPlainText("draft");
    QString text;
    answerNextBox(ZTMsgBox::No, &text);
    dialog->button("btn_cancel")->click();
    EXPECT_EQ(text, "Your answer is not submitted, do you still want to close?");
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(qa.sent.empty());
    answerNextBox(ZTMsgBox::Yes);
    dialog->button("btn_cancel")->click();
    EXPECT_EQ(qa.sent, std::vector<std::string>{"lockQues 1 0"});
    // Delivers the pending deleteLater() now, as no event loop runs between the test's steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    // Unchanged and still waiting for the lock: released without a question.
    qa.sent.clear();
    open(question(2, C::QS_NOT_REPLIED, kOther, "how?"), quesOpeUi::MODE_ANSWER);
    // The lock was never granted here, yet it is given back, since the request is already out.
    dialog->close();
    EXPECT_EQ(qa.sent, (std::vector<std::string>{"lockQues 2 1", "lockQues 2 0"}));
}

// The two steps are chained by notifications: the click sends only the answer, its stored
// notification sends the publishing, and the published notification closes the dialog.
TEST_F(Operation, SubmitAndPublishWaitsForTheStoredAnswer)
{
    open(question(1, C::QS_NOT_REPLIED, kOther, "why?"), quesOpeUi::MODE_ANSWER);
    lockGranted(1);
    qa.sent.clear();
    // An empty answer is not sent.
    dialog->button("btn_subpublish")->click();
    EXPECT_TRUE(qa.sent.empty());
    dialog->answerEdit()->setPlainText("because");
    dialog->button("btn_subpublish")->click();
    EXPECT_EQ(qa.sent, std::vector<std::string>{"replyQues 1 because"});
    // While the answer is on its way both submit buttons are disabled, so it can't be sent twice.
    EXPECT_EQ(buttons(), (QStringList{"subpublish", "submit", "CANCEL"}));
    // Another question's answer is not ours.
    qa.slot_replyQuesNotify(2, C::QuesDeal{C::QS_NOT_PUBLIC, "x", kOther, 1, 0, 0, 0, 0});
    EXPECT_EQ(qa.sent.size(), 1u);
    qa.slot_replyQuesNotify(1, C::QuesDeal{C::QS_NOT_PUBLIC, "because", kMe, 300, 0, 0, 0, 0});
    EXPECT_EQ(qa.sent, (std::vector<std::string>{"replyQues 1 because", "publicQues 1 1"}));
    ASSERT_FALSE(dialog.isNull());
    // Still open, now waiting for the second result.
    EXPECT_EQ(dialog->busy(), quesOpeUi::BUSY_PUBLISH);
    qa.slot_publicQuesNotify(1, true, kMe);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(Operation, ChangingAnAnswerOffersPublishingOnlyWhenUnpublished)
{
    open(question(1, C::QS_NOT_PUBLIC, kOther, "why?", "old", 200), quesOpeUi::MODE_MODIFY);
    EXPECT_EQ(buttons(), (QStringList{"SUBPUBLISH", "SUBMIT", "CANCEL"}));
    dialog->answerEdit()->setPlainText("new");
    dialog->button("btn_submit")->click();
    // The whole list is compared, so this also shows that opening for a change asks for no lock,
    // unlike opening for an answer.
    EXPECT_EQ(qa.sent, std::vector<std::string>{"modifyQues 1 new"});
    qa.slot_modifyQuesNotify(1, C::QuesDeal{C::QS_NOT_PUBLIC, "new", kMe, 300, 0, 0, 0, 0});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    open(question(2, C::QS_PUBLISHED, kOther, "how?", "old", 200), quesOpeUi::MODE_MODIFY);
    // This question is already public, so "Submit and publish" would have nothing to add.
    EXPECT_EQ(buttons(), (QStringList{"SUBMIT", "CANCEL"}));
    // Deleted directly rather than closed, which makes room for the next dialog.
    delete dialog;
    open(question(3, C::QS_PUBLISHED, kOther, "who?", "me", 200), quesOpeUi::MODE_DETAIL);
    EXPECT_EQ(buttons(), (QStringList{"UNPUBLISH", "MODIFY", "CANCEL"}));
    EXPECT_TRUE(dialog->answerEdit()->isReadOnly());
}

} // namespace
