// Chat, questions, notice, roll call and bridges end to end through the real
// glacier2router: Alice (host), Bob and Carol (no role) and a bridge terminal log in to
// the test control server, make requests and receive its call-backs.
#include "RecordingMember.h"
#include "tests/support/LocalPeersSuite.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/IM.h>
#include <ice/Control/MeetBridge.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>
#include <tests/peers/slice/PeerScript.h>

#include <memory>

namespace {

using peers::RecordingMember;

// Exercises the chat, question, notice, roll-call and bridge sessions of one meeting through
// members that log the call-backs they receive. The fixture logs in Alice, Bob and Carol in that
// order, which makes them terminals 1, 2 and 3, the numbers written into the expected lines. A
// test makes a request on a member's session proxy, then waits for the matching line in the
// members' logs, while refusals come straight back to the caller as exceptions. Roles and bridges
// are scripted before the login they apply to, so a test that changes a role has to log that
// member in again.
constexpr int kMeeting = 7070;

class ContentProtocolsPeers : public peers::LocalPeersSuite<> {
  protected:
    // The members exist before the script is reset, because resetScript works through one of them,
    // and they log in after configure, so that the role and bridge entries already apply.
    void SetUp() override
    {
        alice_ = member(31, "Alice");
        bob_ = member(32, "Bob");
        carol_ = member(33, "Carol");
        script_ = resetScript(*alice_);
        // The keys end in member ids (31, 34), not terminal ids. Bridge.Online holds records split
        // by ";" with fields split by "|", here the two bridges 1034 and 1035.
        script_->configure({{"Login.Actor.31", std::to_string(Conference::HOST_AT)},
                            {"Bridge.Member.34", "1034"},
                            {"Bridge.Online", "1034|Room 4|7070|Alice|Plan;1035|Room 5||"}});
        for (RecordingMember* m : {alice_.get(), bob_.get(), carol_.get()})
            m->login(kMeeting);
        // Fatal checks, since the expected lines would mean other members if the numbering
        // differed.
        ASSERT_EQ(alice_->termID(), 1);
        ASSERT_EQ(bob_->termID(), 2);
        ASSERT_EQ(carol_->termID(), 3);
    }
    // Matches by prefix and looks at lines that arrived earlier as well. It waits for one member
    // after another, up to waitForLine's default time-out for each, and gives up at the first one
    // that lacks the line.
    bool allReceived(const std::string& line)
    {
        for (RecordingMember* m : {alice_.get(), bob_.get(), carol_.get()})
            if (!m->log().waitForLine(line))
                return false;
        return true;
    }
    // This helper and the ones below take the proxy from the member's current login response, so
    // call them again after a member is replaced instead of keeping an old proxy.
    static Conference::IMSessionPrx chat(RecordingMember& m)
    {
        return m.as<Conference::IMSessionPrx>("IMSession");
    }
    static Conference::AnsQuesCtrlPrx questions(RecordingMember& m)
    {
        return m.as<Conference::AnsQuesCtrlPrx>("AnsQuesCtrl");
    }
    static Conference::RollCallSessionPrx rollCall(RecordingMember& m)
    {
        return m.as<Conference::RollCallSessionPrx>("RollCallSession");
    }
    static Conference::NoticeSessionPrx notice(RecordingMember& m)
    {
        return m.as<Conference::NoticeSessionPrx>("NoticeSession");
    }
    // 32767 addresses the whole meeting and gets the receiver name "All"; another number is a
    // single terminal.
    static Conference::InIMMsgInfo message(short to, const std::string& text)
    {
        return Conference::InIMMsgInfo{to, to == 32767 ? "All" : "you", {0x00FF0000, 10}, text, 1400000000};
    }

    std::unique_ptr<RecordingMember> alice_, bob_, carol_;
    ZtPeers::ScriptPrx script_;
};

TEST_F(ContentProtocolsPeers, LoginNamesEveryServerObjectAndBothFileServers)
{
    for (const char* name : {"FileTransferSession", "IMSession", "AnsQuesCtrl", "NoticeSession",
                             "RollCallSession", "BridgeCallBack"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(alice_->session(name));
    }
    // Fatal, because the next check reads element 0 of this list.
    ASSERT_EQ(bob_->response().fileServers.size(), 2u);
    // Each member's loginInfo is its own: the host's differs from a member's.
    EXPECT_NE(alice_->response().fileServers[0].extra, bob_->response().fileServers[0].extra);
}

TEST_F(ContentProtocolsPeers, ChatIsNumberedDeliveredToItsAudienceAndCaughtUpAfterANewLogin)
{
    // Numbering runs across public and private messages alike: this one is #1, Bob's private one
    // #2 and "last" #3.
    chat(*alice_)->sendIMMsg(message(32767, "hello all"));
    chat(*bob_)->sendIMMsg(message(3, "just Carol"));
    EXPECT_TRUE(allReceived("IMCallback.receiveIMMsg {#1 from 1 \"Alice\" to 32767 \"hello all\"}"));
    const std::string privateLine = "IMCallback.receiveIMMsg {#2 from 2 \"Bob\" to 3 \"just Carol\"}";
    EXPECT_TRUE(carol_->log().waitForLine(privateLine));
    EXPECT_TRUE(bob_->log().waitForLine(privateLine)); // the sender too
    chat(*alice_)->sendIMMsg(message(32767, "last"));
    // Alice's log is searched for #2 only after #3 has arrived, which gives a wrongly delivered #2
    // the time to show up first.
    EXPECT_TRUE(alice_->log().waitForLine("IMCallback.receiveIMMsg {#3"));
    EXPECT_TRUE(alice_->log().matching("IMCallback.receiveIMMsg {#2").empty());

    // Carol logs in again: she catches up after the index she has, with what was hers.
    carol_.reset();
    // The reset comes first because a plain assignment would build the new member while the old
    // one still exists.
    carol_ = member(33, "Carol");
    carol_->login(kMeeting);
    // The argument is the last index already held, so 1 asks for #2 and #3. With 0, Alice gets #1
    // and #3.
    const Conference::outMsgList after = chat(*carol_)->getLastMsg(1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].msgIndex, 2);
    EXPECT_EQ(after[0].msg.content, "just Carol");
    EXPECT_EQ(after[1].msgIndex, 3);
    EXPECT_EQ(chat(*alice_)->getLastMsg(0).size(), 2u); // not Bob's message to Carol
}

TEST_F(ContentProtocolsPeers, OnlyHostsForbidChatAndAForbiddenMemberCannotSend)
{
    EXPECT_THROW(chat(*bob_)->setIMForbidStatus(3, true), Conference::NotPermitError);
    chat(*alice_)->setIMForbidStatus(2, true);
    EXPECT_TRUE(allReceived("IMCallback.notifyIMForbidStatus 1 2 true"));
    // Holding terminal 2 alone also shows that Bob's refused request left no mark on terminal 3.
    EXPECT_EQ(chat(*carol_)->getIMForbidList(), (Conference::termIDList{2}));
    // Being muted is reported as MemberDeactivedError, unlike the missing role above, which gives
    // NotPermitError.
    EXPECT_THROW(chat(*bob_)->sendIMMsg(message(32767, "muted")), Conference::MemberDeactivedError);
    chat(*alice_)->setIMForbidStatus(2, false);
    EXPECT_TRUE(allReceived("IMCallback.notifyIMForbidStatus 1 2 false"));
    EXPECT_NO_THROW(chat(*bob_)->sendIMMsg(message(32767, "back")));
}

TEST_F(ContentProtocolsPeers, QuestionsFollowTheirStatesAndHostsAloneClearThemOrTheirTypes)
{
    // Requests use the returned id, but the expected lines spell it as 1, the first id after the
    // script's reset.
    const Ice::Int id = questions(*bob_)->askQues(Conference::QuesAsk{"", 0, 3, "Why?"});
    EXPECT_TRUE(
        allReceived("AnsQueCallback.askQuesNotify 1 {\"\" by 2 \"Why?\"}")); // the asker is the caller
    // Locking makes Alice the question's dealer. From then on Carol can neither lock nor answer
    // it, while the same answer from Alice goes through and moves the state from 1 to 2.
    questions(*alice_)->lockQues(id, true);
    EXPECT_TRUE(allReceived("AnsQueCallback.lockQuesNotify 1 {state 1 dealer 1 \"\"}"));
    EXPECT_THROW(questions(*carol_)->lockQues(id, true), Conference::lockQuesError);
    Conference::QuesDeal answer{Conference::QS_REPLYING, "Because.", 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(questions(*carol_)->replyQues(id, answer), Conference::lockQuesError);
    questions(*alice_)->replyQues(id, answer);
    EXPECT_TRUE(allReceived("AnsQueCallback.replyQuesNotify 1 {state 2 dealer 1 \"Because.\"}"));
    questions(*alice_)->publicQues(id, true);
    EXPECT_TRUE(allReceived("AnsQueCallback.publicQuesNotify 1 true 1"));

    EXPECT_THROW(questions(*bob_)->delAllQues(), Conference::NotPermitError);
    EXPECT_THROW(questions(*bob_)->modifyQuesType({{"t1", "General", false}}), Conference::NotPermitError);
    questions(*alice_)->modifyQuesType({{"t1", "General", false}, {"t2", "Tech", false}});
    // A modify request carries the complete list, so leaving out t1 removes it. It comes back
    // behind t2, marked deleted, and can no longer be given to a question.
    questions(*alice_)->modifyQuesType({{"t2", "Tech", false}});
    // A type left out stays, as removed.
    const Conference::QuesTypeList types = questions(*carol_)->getQuesType();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].typeID, "t1");
    EXPECT_TRUE(types[1].bDeleted);
    EXPECT_THROW(questions(*bob_)->quesTypeChange(id, "t1"), Conference::modifyQuesTypeError);

    // Carol is neither the asker nor a host, yet deleting a single question is open to her;
    // clearing the whole list is what needs a host.
    questions(*carol_)->delQues(id);
    EXPECT_TRUE(allReceived("AnsQueCallback.delQuesNotify 1 3"));
    // After deletion the question refuses changes as if it did not exist, although the list still
    // counts it until delAllQues.
    EXPECT_THROW(questions(*alice_)->publicQues(id, false), Conference::quesNotExistError);
    ASSERT_EQ(questions(*bob_)->getQuesList().size(), 1u); // a deleted question stays listed
    questions(*alice_)->delAllQues();
    EXPECT_TRUE(allReceived("AnsQueCallback.delAllQuesNotify 1"));
    EXPECT_TRUE(questions(*bob_)->getQuesList().empty());
}

TEST_F(ContentProtocolsPeers, NoticeReachesEveryoneAndAMemberWhoLogsInAgain)
{
    // Index 0 means that no notice is in force, both before the first one and after stopNoticeMsg.
    EXPECT_EQ(notice(*bob_)->getNoticeMsg().index, 0);
    EXPECT_THROW(notice(*bob_)->startNoticeMsg({1, Conference::FONT_BIG, true, 0, 0, "nope"}),
                 Ice::UnknownUserException); // declares no refusal
    notice(*alice_)->startNoticeMsg({1, Conference::FONT_BIG, false, 2, 3, "Break at noon"});
    EXPECT_TRUE(allReceived("NoticeCallback.noticeReceived {#1 \"Break at noon\"}"));
    bob_.reset();
    bob_ = member(32, "Bob");
    bob_->login(kMeeting);
    // A member who logs in later did not get the earlier call-back and reads the notice in force
    // from the session instead.
    const Conference::NoticeInfo inForce = notice(*bob_)->getNoticeMsg();
    EXPECT_EQ(inForce.index, 1);
    EXPECT_EQ(inForce.content, "Break at noon");
    EXPECT_EQ(inForce.fontSize, Conference::FONT_BIG);
    notice(*alice_)->stopNoticeMsg();
    EXPECT_TRUE(allReceived("NoticeCallback.noticeStoped"));
    EXPECT_EQ(notice(*bob_)->getNoticeMsg().index, 0);
}

TEST_F(ContentProtocolsPeers, OneRollCallAtATimeStoppedOnlyByItsSponsorOrAHost)
{
    // The role is picked up at login, hence Bob's new login after this. He is terminal 2 again, as
    // the lines below expect.
    script_->configure({{"Login.Actor.32", std::to_string(Conference::DEMO_AT)}});
    bob_.reset();
    bob_ = member(32, "Bob");
    bob_->login(kMeeting);
    EXPECT_THROW(rollCall(*carol_)->startRollCall(), Conference::NotPermitError);
    rollCall(*bob_)->startRollCall();
    EXPECT_TRUE(allReceived("RollCallCallback.rollCallStarted 2"));
    // Caught by hand rather than with EXPECT_THROW in order to read rollCaller, which names the
    // terminal already running a roll call.
    try {
        rollCall(*alice_)->startRollCall();
        ADD_FAILURE() << "a second roll call started";
    } catch (const Conference::AlreadyRollCallError& ex) {
        EXPECT_EQ(ex.rollCaller, 2);
    }
    rollCall(*carol_)->confirmRollCall();
    EXPECT_TRUE(bob_->log().waitForLine("RollCallCallback.rollCallConfirmed 3"));
    const Conference::RollCallInfo info = rollCall(*carol_)->getRollCallInfo();
    EXPECT_TRUE(info.bRollcall);
    EXPECT_EQ(info.rollcaller, 2);
    // Nine hours and more still read as the field's largest value, not as a negative time.
    script_->configure({{"RollCall.ExtraSeconds", "40000"}});
    // 40000 does not fit a 16-bit short: simply cut down, it would read 40000 - 65536 = -25536.
    EXPECT_EQ(rollCall(*carol_)->getRollCallInfo().passedTime, 32767);

    EXPECT_THROW(rollCall(*carol_)->stopRollCall(), Conference::NotPermitError);
    // Alice did not start this roll call; being a host is enough. The call-back carries the id of
    // whoever stopped it, 1, not the sponsor's 2.
    rollCall(*alice_)->stopRollCall();
    EXPECT_TRUE(allReceived("RollCallCallback.rollCallStoped 1"));
    EXPECT_FALSE(rollCall(*carol_)->getRollCallInfo().bRollcall);
    EXPECT_THROW(rollCall(*carol_)->confirmRollCall(), Conference::MemberDeactivedError);
}

TEST_F(ContentProtocolsPeers, ABridgesOutputTypeReachesEveryone)
{
    const auto bridges = [](RecordingMember& m) { return m.as<Conference::MeetBridgePrx>("BridgeCallBack"); };
    // Member id 34 matches the Bridge.Member.34 entry set in SetUp, which is what makes this
    // terminal a bridge. The three people are absent from the bridge table, so its size is 1.
    auto room = member(34, "Room 4");
    room->login(kMeeting);
    const short r = room->termID();
    const Conference::BridgeInfoMap table = bridges(*bob_)->getBridgeStatus();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(r).outType, 0);
    bridges(*alice_)->setOutPutType(r, 4);
    // Bridge terminal, new type, then the operator, here Alice as 1.
    EXPECT_TRUE(allReceived("MeetBridgeCallback.notifySetOutPutType " + std::to_string(r) + " 4 1"));
    EXPECT_EQ(bridges(*carol_)->getBridgeStatus().at(r).outType, 4);
    // Only a host changes a bridge, not even the bridge itself.
    EXPECT_THROW(bridges(*room)->hideFloatMainVideo(r, true), Conference::NotPermitError);
    bridges(*alice_)->hideFloatMainVideo(r, true);
    EXPECT_TRUE(allReceived("MeetBridgeCallback.notifyHideFloatMainVideo " + std::to_string(r) + " true " +
                            std::to_string(alice_->termID())));
    EXPECT_THROW(bridges(*bob_)->setOutPutType(r, 5), Conference::NotPermitError);
    // Alice has the right role, so this and the next refusal come from the arguments: a type of 6,
    // then a terminal that is no bridge.
    EXPECT_THROW(bridges(*alice_)->setOutPutType(r, 6), Common::ConferenceError);
    EXPECT_THROW(bridges(*alice_)->setOutPutType(bob_->termID(), 4), Common::ConferenceError); // not a bridge
    // Counts the scripted Bridge.Online records, although just one bridge is logged in to the
    // meeting.
    EXPECT_EQ(bridges(*bob_)->getOnlineBridge().size(), 2u);
    // Invitations go by the number in Bridge.Online, not by terminal id. 99 is not listed there,
    // is refused and does not join the invite list.
    bridges(*alice_)->Invite(1035);
    EXPECT_THROW(bridges(*alice_)->Invite(99), Common::ConferenceError);
    EXPECT_EQ(bridges(*carol_)->GetInviteList(), (Ice::IntSeq{1035}));
}

TEST_F(ContentProtocolsPeers, ScriptCallsTheContentCallBacksAsWritten)
{
    // memberCallback takes the target terminal, the call-back's name and its arguments as text; an
    // empty result means the member accepted the call, otherwise the text begins with "exception
    // ".
    EXPECT_EQ(script_->memberCallback(2, "RollCallCallback.rollCallStarted", {"7"}), "");
    EXPECT_EQ(script_->memberCallback(2, "IMCallback.receiveIMMsg",
                                      {"9", "3", "Carol", "32767", "All", "-1", "10", "hi", "1400000000"}),
              "");
    // Types are split by ";" and their fields by ","; a third field of 1 marks the type as
    // deleted, as the line expected below shows.
    EXPECT_EQ(script_->memberCallback(2, "AnsQueCallback.modifyQuesTypeNotify", {"1", "t1,Tech,1;t2,Misc,0"}),
              "");
    EXPECT_TRUE(bob_->log().waitForLine("AnsQueCallback.modifyQuesTypeNotify 1 [{\"t1\" \"Tech\" deleted} "
                                        "{\"t2\" \"Misc\"}]"));
    EXPECT_EQ(bob_->log().matching("RollCallCallback.rollCallStarted 7").size(), 1u);
    EXPECT_EQ(bob_->log().matching("IMCallback.receiveIMMsg {#9 from 3 \"Carol\" to 32767 \"hi\"}").size(),
              1u);
    // A font size at its count is refused by the member before its servant sees it.
    const std::string refused = script_->memberCallback(2, "NoticeCallback.noticeReceived", {"1", "3"});
    EXPECT_EQ(refused.rfind("exception ", 0), 0u) << refused;
    EXPECT_TRUE(bob_->log().matching("NoticeCallback.").empty());
}

} // namespace
