// The server-side conversion client on a clock the test advances: its stages and their
// time-outs, the state polls, failures of the polls, and requests that come back after
// the conversion ended.
#include "CoverFakes.h"

#include "tests/support/TempProgramDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using DocConverter::TaskState;

// The module on a manual clock with recording surroundings and spies on its signals.
struct CoverRig {
    // The module takes its surroundings from the fakes, and the spies connect to the finished
    // module, so both depend on the members being built in their declared order.
    CoverRig()
        : module(servers.peers(&transfer, &clock)),
          failedText(&module, qOverload<QString>(&FileSvrCover::s_coverfailed)),
          failedNumber(&module, qOverload<int>(&FileSvrCover::s_coverfailed)),
          succeeded(&module, &FileSvrCover::s_coverSuccess),
          stages(&module, &FileSvrCover::s_coverStateChange)
    {
    }

    TransFileID doc(const QString& name = "{1111}.pdf") { return TransFileID(7, name, 1, 0); }
    // Time passes; the servers' answers to state queries arrive within 100 ms.
    void run(int64_t ms)
    {
        clock.advance(ms, 100, [this] { servers.deliver(); });
    }
    // Upload finished on server 2 and the server answered the request with a task id.
    void toPolling(const TransFileID& id, const std::string& task = "task-1")
    {
        // Takes the cookie of the newest request, so a second call for another document answers
        // that document's request and not the first one's. A failed assertion leaves only this
        // helper; the calling test goes on.
        module.coverFile(id, "/docs/a.pdf", {});
        transfer.finish(&module, id, 2);
        ASSERT_FALSE(servers.converts.empty());
        module.callResponse().convert(task, servers.converts.back().cookie);
    }
    // Every state query is answered with state.
    void answerAlways(TaskState state)
    {
        // The state is captured by value because the handler is called long after this function
        // has returned. The answer goes back with the cookie of its query, which ties it to the
        // conversion that asked.
        servers.answerQuery = [state](const RecordingServers::Call& call, FileCallResponse& rsp) {
            rsp.convertTaskState(state, DocConverter::DocConvertResponse(), call.cookie);
        };
    }
    int stageCount(int state) const
    {
        int n = 0;
        for (const QList<QVariant>& s : stages)
            n += s.at(0).value<FileSvrCover::COVER_INFO>().state == state ? 1 : 0;
        return n;
    }
    // True for exactly one text failure, so a second report of the same end makes this false as
    // well.
    bool timedOut() const
    {
        return failedText.size() == 1 && failedText.at(0).at(0).toString() == "Conversion OverTime!";
    }

    // Keep this order: the clock and the fakes must exist before the module that receives their
    // addresses, and must be destroyed after it.
    ManualCoverClock clock;
    RecordingTransfer transfer;
    RecordingServers servers;
    FileSvrCoverLib module;
    QSignalSpy failedText;
    QSignalSpy failedNumber;
    QSignalSpy succeeded;
    QSignalSpy stages;
};

class ServerConversion : public ::testing::Test, public CoverRig {
  protected:
    TempProgramDir programDir;
};

// Follows one conversion through its whole path: upload progress, the request built from the
// upload's result, the task id, then polls until the finished state delivers the pages.
TEST_F(ServerConversion, UploadsRequestsAndPollsUntilTheServerFinishes)
{
    const TransFileID id = doc();
    module.coverFile(id, "/docs/a.pdf", {{"PPTANIM", "1"}});
    ASSERT_EQ(transfer.uploads.size(), 1u);
    EXPECT_EQ(transfer.uploads[0].receiver, &module);
    EXPECT_EQ(transfer.uploads[0].path, "/docs/a.pdf");

    for (int percent : {10, 20, 30})
        transfer.progress(&module, id, percent);
    // Three progress calls give three stage signals, so starting the upload reports no stage of
    // its own.
    ASSERT_EQ(stages.size(), 3);
    EXPECT_EQ(stages.at(2).at(0).value<FileSvrCover::COVER_INFO>().progress, 30);

    // The two sizes differ on purpose: 5000 must arrive as the original size and 3000 as the file
    // size, so swapping them fails the checks below.
    transfer.finish(&module, id, 2, "feedbeef", 5000, 3000);
    ASSERT_EQ(servers.converts.size(), 1u);
    const DocConverter::DocConvertRequest& r = servers.converts[0].request;
    EXPECT_EQ(servers.converts[0].svrId, 2);
    EXPECT_EQ(r.meetId, 4242);
    EXPECT_EQ(r.ownerId, 7);
    EXPECT_EQ(r.fileName, "{1111}.pdf");
    EXPECT_EQ(r.md5, "feedbeef");
    EXPECT_EQ(int(r.fileType), 1);
    EXPECT_EQ(r.fileSize, 3000);
    EXPECT_EQ(r.origSize, 5000);
    EXPECT_EQ(r.params.at("PPTANIM"), "1");
    EXPECT_EQ(stageCount(FileSvrCover::CoverRequested), 1);

    module.callResponse().convert("task-9", servers.converts[0].cookie);
    // The server walks waiting, converting, completing, finished; each state twice.
    std::vector<TaskState> script = {DocConverter::TaskWaiting,    DocConverter::TaskWaiting,
                                     DocConverter::TaskConverting, DocConverter::TaskConverting,
                                     DocConverter::TaskCompleting, DocConverter::TaskFinished};
    // The handler below holds these locals by reference, so queries may only run while this test
    // body is active.
    size_t next = 0;
    DocConverter::DocConvertResponse pages{};
    pages.fileList = {"p1.png", "p2.png"};
    servers.answerQuery = [&](const RecordingServers::Call& call, FileCallResponse& rsp) {
        EXPECT_EQ(call.taskId, "task-9");
        EXPECT_EQ(call.svrId, 2);
        // The index stops at the last entry, so a surplus poll gets the finished state again
        // instead of reading past the end; the query count below would then show it.
        rsp.convertTaskState(script[std::min(next++, script.size() - 1)], pages, call.cookie);
    };
    // Six polls at least 2 s apart need over 10 s; the remaining time would reveal polls that
    // continue after the finish.
    run(30000);
    ASSERT_EQ(succeeded.size(), 1);
    EXPECT_EQ(succeeded.at(0).at(0).value<DocConverter::DocConvertResponse>().fileList.size(), 2u);
    // Two answers in the converting state give one signal, because a stage is reported when it
    // changes and not at each poll.
    EXPECT_EQ(stageCount(FileSvrCover::CoverConverting), 1);
    EXPECT_EQ(servers.queries.size(), script.size());
    for (size_t i = 1; i < servers.queries.size(); ++i)
        EXPECT_GE(servers.queries[i].tick - servers.queries[i - 1].tick, 2000u) << i;
    EXPECT_FALSE(module.isFollowing(id));
    EXPECT_TRUE(failedText.isEmpty());
    EXPECT_TRUE(failedNumber.isEmpty());
}

// Each stage may take its own time; one millisecond more ends the conversion.
TEST_F(ServerConversion, EachStageTimesOutAfterItsOwnLimit)
{
    // The limit is counted from the moment reach returns, so reach must leave the conversion at
    // the start of the stage being timed.
    struct Case {
        const char* name;
        int limitMs;
        std::function<void(CoverRig&)> reach;
    };
    const std::vector<Case> cases = {
        {"uploading", 30000, [](CoverRig& t) { t.module.coverFile(t.doc(), "/docs/a.pdf", {}); }},
        {"upload progress restarts the stall limit", 30000,
         [](CoverRig& t) {
             t.module.coverFile(t.doc(), "/docs/a.pdf", {});
             t.run(25000);
             // Progress arrives after 25 s. If the limit still ran from the start, the time-out
             // would come 5 s later, long before the check at 29.8 s.
             t.transfer.progress(&t.module, t.doc(), 40);
         }},
        {"requested", 120000,
         [](CoverRig& t) {
             t.module.coverFile(t.doc(), "/docs/a.pdf", {});
             t.transfer.finish(&t.module, t.doc(), 2);
         }},
        {"stored on a server that is not listed", 120000,
         [](CoverRig& t) {
             t.module.coverFile(t.doc(), "/docs/a.pdf", {});
             // The upload ends on server 9, yet the conversion does not fail at once: it runs into
             // the same limit as an unanswered request.
             t.transfer.finish(&t.module, t.doc(), 9);
         }},
        {"polling, server idle", 180000,
         [](CoverRig& t) {
             // Idle answers bring no new stage, so this limit runs from the arrival of the task id
             // and no extra time is needed first.
             t.answerAlways(DocConverter::TaskIdle);
             t.toPolling(t.doc());
         }},
        {"waiting, although the server answers", 120000,
         [](CoverRig& t) {
             t.answerAlways(DocConverter::TaskWaiting);
             t.toPolling(t.doc());
             t.run(2100); // the first poll reports the change to waiting
         }},
        {"converting", 180000,
         [](CoverRig& t) {
             // Polls come about every 2 s and their answers within 100 ms, so after 2100 ms the
             // first answer has changed the stage. Later identical answers must not restart its
             // limit.
             t.answerAlways(DocConverter::TaskConverting);
             t.toPolling(t.doc());
             t.run(2100);
         }},
        {"completing", 120000,
         [](CoverRig& t) {
             t.answerAlways(DocConverter::TaskCompleting);
             t.toPolling(t.doc());
             t.run(2100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case starts with its own clock, no entries and empty spies, so the
        // counts below belong to this case alone.
        auto t = std::make_unique<CoverRig>();
        c.reach(*t);
        // The stage began at the last state change, up to one delivery step ago.
        t->run(c.limitMs - 200);
        EXPECT_TRUE(t->failedText.isEmpty());
        // Brackets the limit: with 30000 ms nothing may have failed at 29800, and the time-out
        // must be there by 30200.
        t->run(400);
        EXPECT_TRUE(t->timedOut());
        EXPECT_FALSE(t->module.isFollowing(t->doc()));
        // Another 10 s would hold several polls, so an unchanged count proves that polling stopped
        // with the conversion.
        const size_t queries = t->servers.queries.size();
        t->run(10000);
        EXPECT_EQ(t->servers.queries.size(), queries) << "polls go on after the end";
        EXPECT_EQ(t->failedText.size(), 1);
        EXPECT_TRUE(t->failedNumber.isEmpty());
    }
}

TEST_F(ServerConversion, FailedPollsEndTheConversionAtTheThirdInARow)
{
    // Replies: refused, lost, answered (resets the count), then three failures.
    std::vector<int> script = {1, -1, 2, 1, -1, 1};
    // Replies are used up one per poll, whatever the document; past the end of the script the
    // handler answers normally.
    size_t next = 0;
    servers.answerQuery = [&](const RecordingServers::Call& call, FileCallResponse& rsp) {
        const int reply = next < script.size() ? script[next++] : 2;
        if (reply == 1)
            rsp.convertTaskStateExcb(FileServer::FSExcept(FileServer::FS_BUSY, "busy"), call.cookie);
        else if (reply == -1)
            rsp.convertTaskStateExcb(Ice::ConnectionRefusedException(__FILE__, __LINE__), call.cookie);
        else
            rsp.convertTaskState(DocConverter::TaskConverting, {}, call.cookie);
    };
    toPolling(doc());
    // About four polls fit in here: refused, lost, answered, refused. Without the reset the fourth
    // reply would be the third failure and end the conversion already.
    run(8500);
    EXPECT_TRUE(failedNumber.isEmpty());
    // The fifth and sixth replies complete three failures in a row. The time left would allow a
    // seventh poll, which the count of six rules out.
    run(6000);
    ASSERT_EQ(failedNumber.size(), 1);
    // Failed polls end with -1, not with the number of the server's last exception.
    EXPECT_EQ(failedNumber.at(0).at(0).toInt(), -1);
    EXPECT_EQ(servers.queries.size(), 6u);
    EXPECT_FALSE(module.isFollowing(doc()));
}

TEST_F(ServerConversion, ConversionErrorOfTheServerEndsAtOnceWithItsNumber)
{
    servers.answerQuery = [](const RecordingServers::Call& call, FileCallResponse& rsp) {
        rsp.convertTaskStateExcb(FileServer::DocConversionException(9, "cannot convert"), call.cookie);
    };
    toPolling(doc("{a}.pdf"));
    toPolling(doc("{b}.pdf"), "task-2");
    // One round of polls is enough: unlike a refused or lost poll, a conversion error is not
    // counted up to three.
    run(2100);
    // Both documents were being polled, but the first error clears both entries, so only one
    // failure is reported.
    ASSERT_EQ(failedNumber.size(), 1);
    EXPECT_EQ(failedNumber.at(0).at(0).toInt(), 9);
    // The end clears every entry.
    EXPECT_FALSE(module.isFollowing(doc("{a}.pdf")));
    EXPECT_FALSE(module.isFollowing(doc("{b}.pdf")));
    run(10000);
    EXPECT_EQ(failedNumber.size(), 1);
    EXPECT_TRUE(failedText.isEmpty());
}

TEST_F(ServerConversion, PollsOnlyEntriesThatHaveTheirTaskId)
{
    answerAlways(DocConverter::TaskWaiting);
    const TransFileID first = doc("{a}.pdf");
    const TransFileID second = doc("{b}.pdf");
    toPolling(first);
    module.coverFile(second, "/docs/b.pdf", {}); // still uploading: no task id yet
    module.queryTaskState(second);
    // The clock has not moved since the first entry got its task id, so no poll is due, and the
    // direct query for the second finds no task id to ask with.
    EXPECT_TRUE(servers.queries.empty());
    run(5000);
    ASSERT_FALSE(servers.queries.empty());
    for (const RecordingServers::Call& call : servers.queries) {
        EXPECT_EQ(call.fileID.fileName, first.fileName);
        EXPECT_FALSE(call.taskId.empty());
    }
    const size_t polled = servers.queries.size();
    // A direct query goes out at once, without waiting for the clock.
    module.queryTaskState(first);
    EXPECT_EQ(servers.queries.size(), polled + 1);
}

// The file server cannot cancel a task; its late answer must not bring an ended
// conversion back, nor report it to whoever converts next.
TEST_F(ServerConversion, AnswersToAnEndedConversionAreIgnored)
{
    // Answers are prepared although none should be asked for: a conversion wrongly brought back
    // would poll and leave its queries in the record.
    answerAlways(DocConverter::TaskConverting);
    const TransFileID id = doc();
    module.coverFile(id, "/docs/a.pdf", {});
    transfer.finish(&module, id, 2);
    module.cancelCoverFile(id);
    ASSERT_EQ(transfer.cancels.size(), 1u);
    // The task id arrives after the cancel, with the cookie of the ended request, and must not
    // create the entry anew.
    module.callResponse().convert("task-1", servers.converts[0].cookie);
    EXPECT_FALSE(module.isFollowing(id));
    run(10000);
    EXPECT_TRUE(servers.queries.empty());

    // Timed out while the request was under way; then the request fails late.
    const TransFileID late = doc("{late}.pdf");
    module.coverFile(late, "/docs/b.pdf", {});
    transfer.finish(&module, late, 2);
    // Passes the 120 s limit of the requested stage by 100 ms, so the conversion has ended before
    // the late events below.
    run(120100);
    ASSERT_TRUE(timedOut());
    module.callResponse().convert("task-2", servers.converts[1].cookie);
    module.callResponse().convertExcb(FileServer::FSExcept(FileServer::FS_BUSY, "busy"),
                                      servers.converts[1].cookie);
    // Upload events for the ended conversion must be dropped too: the progress may report no
    // uploading stage and the failure may add no second text.
    transfer.progress(&module, late, 50);
    transfer.fail(&module, late, QString());
    run(10000);
    EXPECT_TRUE(servers.queries.empty());
    EXPECT_EQ(failedText.size(), 1);
    EXPECT_TRUE(succeeded.isEmpty());
    EXPECT_EQ(stageCount(FileSvrCover::CoverUploading), 0);
}

TEST_F(ServerConversion, UploadAndRequestFailuresCarryTheirTexts)
{
    module.coverFile(doc("{a}.pdf"), "/docs/a.pdf", {});
    // An empty reason is replaced by the general upload text, while a given reason, as in the next
    // case, is passed on unchanged.
    transfer.fail(&module, doc("{a}.pdf"), QString());
    module.coverFile(doc("{b}.pdf"), "/docs/b.pdf", {});
    transfer.fail(&module, doc("{b}.pdf"), "Failed to compress the file");
    module.coverFile(doc("{c}.pdf"), "/docs/c.pdf", {});
    transfer.finish(&module, doc("{c}.pdf"), 1);
    // A refused request reports a fixed text; the server's own reason does not reach the signal.
    module.callResponse().convertExcb(FileServer::FSExcept(FileServer::FS_NO_RIGHT, "no"),
                                      servers.converts.back().cookie);
    ASSERT_EQ(failedText.size(), 3);
    EXPECT_EQ(failedText.at(0).at(0).toString(), "Failed to upload file!");
    EXPECT_EQ(failedText.at(1).at(0).toString(), "Failed to compress the file");
    EXPECT_EQ(failedText.at(2).at(0).toString(), "Conversion failed!");
}

} // namespace
