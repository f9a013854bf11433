// The server conversion window over the real conversion module on a manual clock: the
// state line through the stages, the dots, the hand-over of the pages, the failure box,
// and the question before a running conversion is given up.
#include "meeting/files/CoverFakes.h"
#include "meeting/whiteboard/ui/fileTransfSvr.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"

#include "docconv/service/PagemillTypes.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Holds a real conversion module between a scripted transfer, scripted servers and a hand-driven
// clock. The members are public because the failure cases reach them through a reference to this
// class, which protected access would not allow from a derived test.
class ServerConversionDialog : public ::testing::Test {
  public:
    // Members are initialised in the order they are declared, so the module must stay below the
    // servers, transfer and clock it is built from; it is also destroyed before them.
    ServerConversionDialog() : module(servers.peers(&transfer, &clock)) {}

    // Opens the window as the board controller does.
    fileTransfSvr* open()
    {
        // The window deletes itself after closing, so callers that outlast it keep a QPointer. The
        // parameter map travels with the conversion request.
        auto* dialog =
            new fileTransfSvr(id, "/docs/a.pptx", "office failed", {{"PPTANIM", "1"}}, &mainWindow, &module);
        dialog->show();
        return dialog;
    }
    QString state(fileTransfSvr* dialog) const { return dialog->stateLabel()->text(); }
    void reachConverting()
    {
        // Ending the upload is what makes the module ask for a conversion; only then is there a
        // request whose cookie can be answered.
        transfer.finish(&module, id, 1);
        module.callResponse().convert("task-1", servers.converts.back().cookie);
        // Set before the clock moves, since the state queries are made and answered while it
        // advances.
        servers.answerQuery = [](const RecordingServers::Call& call, FileCallResponse& rsp) {
            rsp.convertTaskState(DocConverter::TaskConverting, {}, call.cookie);
        };
        clock.advance(2100, 100, [this] { servers.deliver(); });
    }

    TransFileID id{3, "{9f}.pptx", 1, 0};
    QWidget mainWindow;
    ManualCoverClock clock;
    RecordingTransfer transfer;
    RecordingServers servers;
    FileSvrCoverLib module;
};

TEST_F(ServerConversionDialog, StateLineFollowsTheStagesAndThePagesReachTheController)
{
    QPointer<fileTransfSvr> dialog = open();
    EXPECT_EQ(fileTransfSvr::current(), dialog.data());
    ASSERT_EQ(transfer.uploads.size(), 1u);
    EXPECT_EQ(transfer.uploads[0].id, id);
    EXPECT_EQ(transfer.uploads[0].path, "/docs/a.pptx");
    EXPECT_TRUE(state(dialog).startsWith("Server conversion state: preparing"));
    EXPECT_FALSE(dialog->okButton()->isVisible());
    EXPECT_EQ(dialog->size(), QSize(350, 140));

    for (int percent : {10, 20, 30}) {
        // In the expected text only %1 is a place marker; the percent sign after it stays, giving
        // "Uploading...10%".
        transfer.progress(&module, id, percent);
        EXPECT_EQ(state(dialog), QString("Server conversion state: Uploading...%1%").arg(percent));
    }
    transfer.finish(&module, id, 1);
    EXPECT_EQ(state(dialog), "Server conversion state: Pending");
    EXPECT_EQ(servers.converts.at(0).request.params.at("PPTANIM"), "1");
    // The dots run from none to six and round again.
    std::vector<int> dots;
    // The manual clock stands still here, so the state remains Pending while the dots move on in
    // real time. A count is recorded only when it changes, and nine entries are enough to see 6
    // fall back to 0.
    ASSERT_TRUE(waitUntil(
        [&] {
            const int n = state(dialog).size() - QString("Server conversion state: Pending").size();
            if (dots.empty() || dots.back() != n)
                dots.push_back(n);
            return dots.size() >= 9;
        },
        30000));
    EXPECT_EQ(dots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1}));

    // Both spies are attached before the answers arrive, because the signals come during the
    // clock's advance.
    QSignalSpy failed(dialog.data(), &fileTransfSvr::s_svrTransfFail);
    QSignalSpy pages(dialog.data(), &fileTransfSvr::s_covDoc2EmfSvrOk);
    // The cookie of the recorded request ties this answer to it and gives the task its name.
    module.callResponse().convert("task-1", servers.converts[0].cookie);
    DocConverter::DocConvertResponse result{};
    result.fileList = {"a.png", "b.png"};
    servers.answerQuery = [&](const RecordingServers::Call& call, FileCallResponse& rsp) {
        rsp.convertTaskState(DocConverter::TaskFinished, result, call.cookie);
    };
    clock.advance(2100, 100, [this] { servers.deliver(); });
    // No question: the window closes by itself and the controller gets the pages.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.at(0).at(0).value<DocConverter::DocConvertResponse>().fileList.size(), 2u);
    EXPECT_TRUE(failed.isEmpty());
    // Deletion comes after closing, so events must run until the guarded pointer clears.
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(fileTransfSvr::current(), nullptr);
}

TEST_F(ServerConversionDialog, ClosingWhileRunningAsksAndCancelsOnlyOnYes)
{
    QPointer<fileTransfSvr> dialog = open();
    reachConverting();
    EXPECT_TRUE(state(dialog).startsWith("Server conversion state: Converting"));
    QSignalSpy failed(dialog.data(), &fileTransfSvr::s_svrTransfFail);

    // No, then a question closed without an answer: the window and the conversion stay.
    QString question;
    // The answer has to be arranged before close(), which waits on the question.
    answerNextBox(ZTMsgBox::No, &question);
    dialog->close();
    EXPECT_EQ(question, "Are you sure you want to cancel server conversion!");
    answerNextBox(0);
    dialog->cancelButton()->click();
    // An assertion, because the lines below use the window and would crash if it had gone.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(transfer.cancels.empty());
    EXPECT_TRUE(module.isFollowing(id));
    EXPECT_TRUE(failed.isEmpty());

    answerNextBox(ZTMsgBox::Yes);
    dialog->cancelButton()->click();
    // Yes cancels under the id the upload was started with, ends the module's following of it, and
    // reports a single failure to the controller.
    ASSERT_EQ(transfer.cancels.size(), 1u);
    EXPECT_EQ(transfer.cancels[0], id);
    EXPECT_FALSE(module.isFollowing(id));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(ServerConversionDialog, FailuresCloseTheWindowAndShowTheirMessage)
{
    struct Case {
        const char* name;
        // Each case drives the fixture to its own point of failure, so the loop below can check
        // the same outcome for all of them.
        std::function<void(ServerConversionDialog&)> fail;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"a text from the module",
         [](ServerConversionDialog& t) {
             t.transfer.finish(&t.module, t.id, 1);
             // Fails the conversion request itself, before there is a task to query. The box shows
             // the module's general text, not the "no" carried by the exception.
             t.module.callResponse().convertExcb(FileServer::FSExcept(FileServer::FS_NO_RIGHT, "no"),
                                                 t.servers.converts.back().cookie);
         },
         "Conversion failed!"},
        {"a number of the server",
         [](ServerConversionDialog& t) {
             // Gets as far as Converting first, then swaps the answer so that the next state query
             // fails. Number 6 is shown as its timeout text, and "slow" does not appear.
             t.reachConverting();
             t.servers.answerQuery = [](const RecordingServers::Call& call, FileCallResponse& rsp) {
                 rsp.convertTaskStateExcb(FileServer::DocConversionException(6, "slow"), call.cookie);
             };
             t.clock.advance(2100, 100, [&t] { t.servers.deliver(); });
         },
         PagemillErrToStr(PagemillRslt::ERR_TIMEOUT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one module and one set of servers; emptying the list leaves only this
        // pass's request to be answered.
        servers.converts.clear();
        QPointer<fileTransfSvr> dialog = open();
        QSignalSpy failed(dialog.data(), &fileTransfSvr::s_svrTransfFail);
        QString box;
        answerNextBox(ZTMsgBox::Yes, &box);
        c.fail(*this);
        EXPECT_EQ(failed.size(), 1);
        EXPECT_EQ(box,
                  QString("Server conversion failure(%1), You can use screen sharing instead of document "
                          "present.")
                      .arg(c.shown));
        // The window must be gone before the next case opens another one for the same id.
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
}

} // namespace
