// The bridge module against the test control server through the router, with the real
// member module: the table from visible bridge members and the server's answer (also
// when bridges enter or leave while it is pending), entering and notifications, the
// order of an output-type change, failures, the online list and invitations, and the
// servant's lines and thread hand-over.
#include "meeting/invite/AliceMemberPeersTest.h"
#include "meeting/invite/MeetingBridgeLib.h"
#include "meeting/portal/PortalTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace C = Conference;
using peers::RecordingMember;

namespace bridgepeers_test {

// Runs Alice's bridge module, joined to a real member module, against the control server, while
// other recording members play bridge terminals and ordinary participants. A test creates the
// members it needs, logs Alice in, makes requests and waits for a signal, a table entry or a log
// line before comparing. Script options delay the server's answers or turn them into exceptions,
// which opens the window where notifications overtake the first table. The bridge table is filled
// from three sources, the member module, the server's answer and later notifications, and much of
// the file is about which of them wins.
constexpr int kMeeting = 8150;
// The key "Login.Actor.21" in SetUp carries this number, so the two have to change together.
constexpr int kAlice = 21;

class BridgePeers_ : public AliceMemberPeersTest {
  protected:
    void SetUp() override
    {
        startAlice(kAlice);
        // Comes after startAlice, which creates the script proxy and resets the script; options
        // set earlier would be lost. Id 2 is listed twice in the online bridges, which the test of
        // that list relies on.
        script_->configure({{"Room.AnnounceEntries", "1"},
                            {"Login.Actor.21", "2"},
                            {"Login.Actor.29", "2"},
                            {"Bridge.Online", "1|Zeta;2|\xc3\x84pfel;3|apple;4|Zeta;2|Beta"}});
    }
    void TearDown() override
    {
        // Alice's communicator lets go of the modules' servants before the modules go.
        alice_.reset();
        bridge_.reset();
        // The bridge module holds a plain pointer to the member module, so it is destroyed above,
        // before the base class releases the members.
        AliceMemberPeersTest::TearDown();
        others_.clear();
    }

    // Alice's member and bridge modules, logged in; the bridge module's reInit follows.
    void aliceLogsIn(bool asBridge = false)
    {
        // Has to come first, because the bridge module is given a plain pointer to the member
        // module below.
        makeMembers();
        BridgePeers bp;
        // Evaluated when the module needs a proxy, so a test can change proxyMode_ after the login
        // and the next request meets the new condition.
        bp.bridgeProxy = [this]() -> Ice::ObjectPrx {
            if (!proxyMode_)
                return nullptr;
            // A well-formed proxy to a loopback port where nobody listens: the request is sent and
            // fails on connecting, unlike mode 0, where there is nothing to send it with.
            if (proxyMode_ == 2)
                return alice_->communicator()
                    ->stringToProxy("x/MeetBridge:tcp -h 127.0.0.1 -p " +
                                    std::to_string(closedLoopbackPort()))
                    ->ice_router(nullptr);
            return alice_->session("BridgeCallBack");
        };
        bp.members = members_.get();
        bp.setSyncMode = [this](int mode) { syncModes_.push_back(mode); };
        bridge_ = std::make_unique<MeetingBridgeLib>(bp);
        C::ModuleDict extra;
        // Both servants are published before the login, because the login hands their proxies to
        // the server.
        extra["ConferenceCallback"] = alice_->publish(members_->getCallbackServant(), "ConferenceCallback");
        extra["MeetBridgeCallback"] = alice_->publish(bridge_->getCallbackServant(), "MeetBridgeCallback");
        // Set before the login so that Alice enters the meeting as a bridge from the start.
        if (asBridge)
            alice_->clientProps[C::CLINET_PRODUCTTYPE] = "2";
        alice_->login(kMeeting, extra);
        // The member module is initialised first: the bridge module builds its first table from
        // the bridge members visible there.
        members_->reInit(alice_->response());
        bridge_->reInit(alice_->response());
    }

    // Another member; a bridge terminal when pdType is given.
    RecordingMember& other(int memberID, const char* name, const char* pdType = nullptr)
    {
        // The vector holds pointers, so the reference returned here stays valid when further
        // members are added.
        others_.push_back(std::make_unique<RecordingMember>(router(), memberID, name));
        if (pdType)
            others_.back()->clientProps[C::CLINET_PRODUCTTYPE] = pdType;
        others_.back()->login(kMeeting);
        return *others_.back();
    }

    C::MeetBridgePrx bridgesOf(RecordingMember& m) { return m.as<C::MeetBridgePrx>("BridgeCallBack"); }

    std::vector<std::string> requestsSince(size_t from) const
    {
        const auto all = script_->requests();
        // The bound keeps the start within the list when from is larger than the number of
        // requests now recorded.
        return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
    }
    // The module's requests in the order it sent them (its log), each cut to its text;
    // the server gets them on two sessions and may record them in another order.
    QStringList sentSince(int logLine) const
    {
        QStringList sent;
        for (const QString& line : log_->lines().mid(logLine))
            for (const char* text : {"setBridgeOutType_Impl(", "Req: setDemoActorSync"})
                if (line.contains(text))
                    sent << line.mid(line.indexOf(text));
        return sent;
    }
    // Takes a copy to sort, so that two lists of requests can be compared without regard to their
    // order but with duplicates still counting.
    static std::vector<std::string> sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    // False both for a missing entry and for a differing one, so it serves as a wait condition
    // before the terminal is in the table.
    bool hasEntry(short termID, int outType, bool hidden)
    {
        const C::BridgeInfo* info = bridge_->getBridgeInfo(termID);
        return info && info->outType == outType && info->bHide == hidden;
    }

    int proxyMode_ = 1; // 0 none, 1 the login's, 2 a dead endpoint
    std::vector<int> syncModes_;
    std::vector<std::unique_ptr<RecordingMember>> others_;
    std::unique_ptr<MeetingBridgeLib> bridge_;
};

TEST_F(BridgePeers_, TheTableComesFromVisibleBridgesThenTheServersAnswer)
{
    RecordingMember& hal = other(29, "Hal");
    RecordingMember& room = other(31, "Room A", "2");
    other(32, "Plain");
    // Done before Alice logs in, so she gets no notification of it. The 4 can reach her table only
    // with the server's answer.
    bridgesOf(hal)->setOutPutType(room.termID(), 4);
    // Holds the answer back long enough for the table made from the members alone to be examined
    // first.
    script_->configure({{"Op.MeetBridge.getBridgeStatus.DelayMs", "300"}});
    aliceLogsIn();
    // Before the answer: the visible bridge member, showing the meeting.
    EXPECT_EQ(bridge_->getAllBridges().keys(), QList<short>({room.termID()}));
    EXPECT_TRUE(hasEntry(room.termID(), 0, false));
    ASSERT_TRUE(waitUntil([&] { return hasEntry(room.termID(), 4, false); }));
    EXPECT_EQ(newLines("getBridgeInfo_sync").size(), 2); // the call line and the answer's
}

TEST_F(BridgePeers_, EntriesSeenWhileTheAnswerIsPendingStay)
{
    RecordingMember& leaving = other(33, "Room L", "3");
    // The delay has to outlast an entry and an exit, both of which must happen while the answer is
    // pending.
    script_->configure({{"Op.MeetBridge.getBridgeStatus.DelayMs", "1500"}});
    aliceLogsIn();
    QSignalSpy enters(bridge_.get(), &VMeetingBridge::s_bridgeEntered);
    QSignalSpy lefts(bridge_.get(), &VMeetingBridge::s_bridgeLeft);
    const short leftTerm = leaving.termID();
    QSignalSpy outTypes(bridge_.get(), &VMeetingBridge::s_notifyBridgeOutType);
    // The server may still tell of the first bridge's own entry after the login on a busy
    // machine: only the entries of the late one are counted.
    const auto enteredTimes = [&](int bridgeID) {
        int times = 0;
        // Adds one for each entered signal whose first argument is the wanted bridge; that
        // argument is the member's id, 34 for the late one.
        for (const QList<QVariant>& signal : enters)
            times += signal.at(0).toInt() == bridgeID;
        return times;
    };
    RecordingMember& late = other(34, "Room B", "2");
    ASSERT_TRUE(waitUntil([&] { return enteredTimes(34) == 1; }));
    EXPECT_TRUE(logged(QString("Bridge(termID:%1, name:Room B, bridgeID:34) entered!").arg(late.termID())));
    // The first bridge leaves while the answer, which still names it, is pending.
    leaving.as<C::ConferenceSessionPrx>("ConferenceSession")->exit("exit");
    ASSERT_TRUE(waitUntil([&] { return lefts.count() == 1; }));
    EXPECT_EQ(lefts.at(0).at(0).toInt(), 33);
    ASSERT_TRUE(logged("Rsp: getBridgeInfo_sync"));
    // The log line alone does not show that the answer has reached the table, so events still
    // queued for this thread are delivered before the entries are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(hasEntry(late.termID(), 0, false)) << "the bridge that entered meanwhile lost its entry";
    EXPECT_EQ(bridge_->getBridgeInfo(leftTerm), nullptr) << "a bridge that left came back with the answer";

    // Its notifications count, and entering again resets it.
    bridge_->setBridgeOutType(late.termID(), 2);
    ASSERT_TRUE(waitUntil([&] { return outTypes.count() == 1; }));
    EXPECT_TRUE(hasEntry(late.termID(), 2, false));
    bridge_->hideFloatMainVideo(late.termID(), true);
    ASSERT_TRUE(waitUntil([&] { return hasEntry(late.termID(), 2, true); }));
    RecordingMember& again = other(34, "Room B", "2");
    // The same member id gets the same terminal id again. The last check depends on it, as it
    // looks the entry up by that id.
    ASSERT_EQ(again.termID(), late.termID());
    ASSERT_TRUE(waitUntil([&] { return enteredTimes(34) == 2; }));
    // The entry stood at type 2 and hidden. Entering again sets it back to showing the meeting and
    // not hidden.
    EXPECT_TRUE(hasEntry(late.termID(), 0, false));
}

// The table's answer was made before a change notified while it was on its way: the
// notified output type and hiding stay.
TEST_F(BridgePeers_, ChangesNotifiedWhileTheAnswerIsPendingStay)
{
    RecordingMember& hal = other(29, "Hal");
    RecordingMember& room = other(35, "Room P", "2");
    RecordingMember& marker = other(36, "Room Q", "2");
    // Set before Alice's login, so the marker's 4 can come only with the answer; seeing it tells
    // that the answer has been applied.
    bridgesOf(hal)->setOutPutType(marker.termID(), 4);
    script_->configure({{"Op.MeetBridge.getBridgeStatus.DelayMs", "1500"}});
    aliceLogsIn();
    QSignalSpy outTypes(bridge_.get(), &VMeetingBridge::s_notifyBridgeOutType);
    QSignalSpy hides(bridge_.get(), &VMeetingBridge::s_notifyHideFloatMainVideo);
    bridge_->setBridgeOutType(room.termID(), 2);
    bridge_->hideFloatMainVideo(room.termID(), true);
    // Both notifications must have arrived before the answer does, otherwise the check at the end
    // would not cover the late answer.
    ASSERT_TRUE(waitUntil([&] { return outTypes.count() >= 1 && hides.count() == 1; }));
    // The other bridge's output type comes only with the answer.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(marker.termID(), 4, false); }));
    EXPECT_TRUE(hasEntry(room.termID(), 2, true)) << "the older answer undid the notified changes";
}

// Only what was notified changes over the older answer: a bridge's hiding, which only the
// answer brings, stays beside the output type notified while the answer was on its way.
TEST_F(BridgePeers_, AnEntryKeepsWhatTheAnswerSaysBesideANotifiedChange)
{
    RecordingMember& hal = other(29, "Hal");
    RecordingMember& room = other(35, "Room P", "2");
    RecordingMember& marker = other(36, "Room Q", "2");
    // Alice is not yet logged in, so she learns of this hiding from the answer and not from a
    // notification.
    bridgesOf(hal)->hideFloatMainVideo(room.termID(), true);
    bridgesOf(hal)->setOutPutType(marker.termID(), 4);
    script_->configure({{"Op.MeetBridge.getBridgeStatus.DelayMs", "1500"}});
    aliceLogsIn();
    QSignalSpy outTypes(bridge_.get(), &VMeetingBridge::s_notifyBridgeOutType);
    bridge_->setBridgeOutType(room.termID(), 2);
    ASSERT_TRUE(waitUntil([&] { return outTypes.count() >= 1; }));
    // The other bridge's output type comes only with the answer.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(marker.termID(), 4, false); }));
    // The type 2 comes from the notification and the hiding from the answer. Taking either source
    // whole would give type 0 hidden, or type 2 not hidden.
    EXPECT_TRUE(hasEntry(room.termID(), 2, true)) << "the notified change took the answer's hiding away";
}

TEST_F(BridgePeers_, NotificationsForUnknownTerminalsAreIgnoredAndTheServantHandsOver)
{
    aliceLogsIn();
    QSignalSpy outTypes(bridge_.get(), &VMeetingBridge::s_notifyBridgeOutType);
    QSignalSpy hides(bridge_.get(), &VMeetingBridge::s_notifyHideFloatMainVideo);
    RecordingMember& room = other(35, "Room C", "2");
    ASSERT_TRUE(waitUntil([&] { return bridge_->getBridgeInfo(room.termID()) != nullptr; }));
    // With the servant itself the test can call it from a thread of its own choosing, as the Ice
    // runtime does.
    auto* servant = dynamic_cast<MeetBridgeCallback*>(bridge_->getCallbackServant().get());
    ASSERT_NE(servant, nullptr);
    QThread* gui = QThread::currentThread();
    QThread* seenOn = nullptr;
    // A direct connection runs the lambda on the emitting thread, so it records where the signal
    // was raised. A queued one would always report the receiver's thread.
    QObject::connect(
        bridge_.get(), &VMeetingBridge::s_notifyBridgeOutType, bridge_.get(),
        [&seenOn] { seenOn = QThread::currentThread(); }, Qt::DirectConnection);
    std::thread ice([&] {
        // The calls for the unknown terminal 99 go first. Once the later ones for the room have
        // arrived, exactly one signal of each kind shows that the earlier two were dropped.
        servant->notifySetOutPutType(99, 4, 1, Ice::Current());
        servant->notifyHideFloatMainVideo(99, true, 1, Ice::Current());
        servant->notifySetOutPutType(room.termID(), 3, 7, Ice::Current());
        servant->notifyHideFloatMainVideo(room.termID(), true, 7, Ice::Current());
    });
    // This thread handles no events while it joins, so a servant that waited for the GUI thread
    // would hang here.
    ice.join();
    ASSERT_TRUE(waitUntil([&] { return outTypes.count() == 1 && hides.count() == 1; }));
    EXPECT_EQ(seenOn, gui);
    EXPECT_EQ(outTypes.at(0).at(0).value<short>(), room.termID());
    // The third argument is the operator's id, passed through unchanged from the notification.
    EXPECT_EQ(outTypes.at(0).at(2).value<short>(), 7);
    EXPECT_TRUE(hasEntry(room.termID(), 3, true));
    EXPECT_EQ(bridge_->getBridgeInfo(99), nullptr);
    // Ignored notifications are still logged: the servant writes its line whether or not the
    // terminal is known.
    EXPECT_EQ(newLines("Callback: notifySetOutPutType(termId:99, outType:4, oprId:1).").size(), 1);
    EXPECT_EQ(newLines("Callback: notifyHideFloatMainVideo(termId:99, bHide:1, oprId:1.").size(), 1);
}

TEST_F(BridgePeers_, AnOutputTypeChangeResetsTheOthersAndMovesThePresenter)
{
    RecordingMember& a = other(36, "Room A", "2");
    RecordingMember& b = other(37, "Room B", "2");
    aliceLogsIn();
    QSignalSpy results(bridge_.get(), &VMeetingBridge::s_setBridgeOutTypeRslt);
    ASSERT_TRUE(waitUntil([&] { return bridge_->getAllBridges().size() == 2; }));
    const std::string me = std::to_string(alice_->termID());
    const std::string ta = std::to_string(a.termID()), tb = std::to_string(b.termID());

    bridge_->setBridgeOutType(b.termID(), 5);
    // Waits for the table and the result together. The next change resets the bridges that the
    // table shows with another type, so b must already stand at 5.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(b.termID(), 5, false) && results.count() == 1; }));
    size_t mark = script_->requests().size();
    int logMark = log_->lines().size();
    bridge_->setBridgeOutType(a.termID(), 4);
    // Two more results make three: the reset of b and the change of a report one each. The
    // presenter request is the third request but gives no result of this kind.
    ASSERT_TRUE(waitUntil([&] { return results.count() == 3 && requestsSince(mark).size() >= 3; }));
    const QString qa = QString::number(a.termID()), qb = QString::number(b.termID());
    // The order matters: first the other bridge is reset, then the presenter moves to the new
    // terminal, and last that terminal gets its type.
    EXPECT_EQ(sentSince(logMark), QStringList({"setBridgeOutType_Impl(termID=" + qb + ", type=0)",
                                               "Req: setDemoActorSync termID " + qa + ".",
                                               "setBridgeOutType_Impl(termID=" + qa + ", type=4)"}));
    EXPECT_EQ(sorted(requestsSince(mark)),
              sorted({"MeetBridge.setOutPutType " + me + " " + tb + " 0", "setDemoActor " + ta,
                      "MeetBridge.setOutPutType " + me + " " + ta + " 4"}));

    // Back to the meeting: the resets, the own presenter request, the synchronised view.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(a.termID(), 4, false) && hasEntry(b.termID(), 0, false); }));
    mark = script_->requests().size();
    logMark = log_->lines().size();
    // Type 0 makes Alice herself the presenter instead of the bridge. The request for b goes out
    // although its entry is already 0.
    bridge_->setBridgeOutType(b.termID(), 0);
    ASSERT_TRUE(waitUntil([&] { return results.count() == 5 && requestsSince(mark).size() >= 3; }));
    EXPECT_EQ(sentSince(logMark),
              QStringList({"setBridgeOutType_Impl(termID=" + qa + ", type=0)",
                           "Req: setDemoActorSync termID " + QString::fromStdString(me) + ".",
                           "setBridgeOutType_Impl(termID=" + qb + ", type=0)"}));
    EXPECT_EQ(sorted(requestsSince(mark)),
              sorted({"MeetBridge.setOutPutType " + me + " " + ta + " 0", "setDemoActor " + me,
                      "MeetBridge.setOutPutType " + me + " " + tb + " 0"}));
    // Called once so far, on the return to the meeting; the changes to types 5 and 4 did not touch
    // the view's mode.
    EXPECT_EQ(syncModes_, std::vector<int>({0}));

    // A target that is no member: only the resets go out. The notification can come
    // before the server has finished the request: its answer marks the end.
    bridge_->setBridgeOutType(a.termID(), 4);
    ASSERT_TRUE(waitUntil([&] { return hasEntry(a.termID(), 4, false) && results.count() == 6; }));
    mark = script_->requests().size();
    bridge_->setBridgeOutType(555, 5);
    ASSERT_TRUE(waitUntil([&] { return hasEntry(a.termID(), 0, false); }));
    // Terminal 555 gets neither a presenter request nor an output type, yet bridge a has already
    // lost its type 4.
    EXPECT_EQ(requestsSince(mark),
              (std::vector<std::string>{"MeetBridge.setOutPutType " + me + " " + ta + " 0"}));
}

TEST_F(BridgePeers_, FailuresReachTheirSignals)
{
    RecordingMember& room = other(38, "Room D", "2");
    aliceLogsIn();
    QSignalSpy outs(bridge_.get(), &VMeetingBridge::s_setBridgeOutTypeRslt);
    QSignalSpy hides(bridge_.get(), &VMeetingBridge::s_hideFloatMainVideo);
    QSignalSpy invites(bridge_.get(), &VMeetingBridge::s_inviteRslt);
    QSignalSpy lists(bridge_.get(), &VMeetingBridge::s_getOnlineBridgeRslt);
    script_->configure({{"Op.MeetBridge.setOutPutType.Exception", "Conference::NotPermitError"}});
    bridge_->setBridgeOutType(room.termID(), 2);
    ASSERT_TRUE(waitUntil([&] { return outs.count() == 1; }));
    EXPECT_FALSE(outs.at(0).at(1).toBool());
    // A refusal by the server brings a text of its own, distinct from the fixed one for a
    // connection that failed.
    EXPECT_FALSE(outs.at(0).at(2).toString().isEmpty());
    EXPECT_NE(outs.at(0).at(2).toString(), "Network exception");

    proxyMode_ = 2; // a connection that cannot be made
    bridge_->setBridgeOutType(room.termID(), 2);
    ASSERT_TRUE(waitUntil([&] { return outs.count() == 2; }, 60000));
    EXPECT_EQ(outs.at(1).at(2).toString(), "Network exception");

    proxyMode_ = 0;
    const size_t mark = script_->requests().size();
    bridge_->setBridgeOutType(room.termID(), 2);
    bridge_->hideFloatMainVideo(room.termID(), true);
    bridge_->InviteBridge(1);
    bridge_->getOnlineBridge();
    EXPECT_EQ(outs.count(), 2) << "a failure without a proxy arrives later, queued";
    ASSERT_TRUE(waitUntil([&] { return outs.count() == 3 && hides.count() == 1 && invites.count() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1; }));
    for (const QSignalSpy* spy : {&outs, &hides, &invites})
        EXPECT_EQ(spy->last().at(2).toString(), "Network exception");
    // This signal carries no id, so its text is the second argument and not the third as in the
    // other signals.
    EXPECT_EQ(lists.at(0).at(1).toString(), "Network exception");
    for (const char* line :
         {"Req: setBridgeOutType failed, no proxy!", "Req: hideFloatMainVideo failed, no proxy!",
          "Req: InviteBridge failed, no proxy!", "Req: getOnlineBridge failed, no proxy!"})
        EXPECT_EQ(newLines(line).size(), 1) << line;
    EXPECT_TRUE(requestsSince(mark).empty());
    // A failed invitation is not remembered, even though the request was made through the same
    // call as a successful one.
    EXPECT_FALSE(bridge_->isInvitedBridge(1));
}

TEST_F(BridgePeers_, OnlineBridgesSortByNameBytesAndInvitationsAreRemembered)
{
    aliceLogsIn();
    QSignalSpy lists(bridge_.get(), &VMeetingBridge::s_getOnlineBridgeRslt);
    QSignalSpy invites(bridge_.get(), &VMeetingBridge::s_inviteRslt);
    QSignalSpy enters(bridge_.get(), &VMeetingBridge::s_bridgeEntered);
    EXPECT_FALSE(bridge_->isInvitedBridge(3));
    // Makes the server bring an invited bridge into the meeting 200 ms after the invitation.
    script_->configure({{"Bridge.InviteEnters", "1"}, {"Bridge.InviteEnterMs", "200"}});
    bridge_->InviteBridge(3);
    ASSERT_TRUE(waitUntil([&] { return invites.count() == 1; }));
    EXPECT_TRUE(invites.at(0).at(1).toBool());
    EXPECT_TRUE(bridge_->isInvitedBridge(3)) << "before any new list";
    // The invited bridge enters as a bridge member of its own.
    ASSERT_TRUE(waitUntil([&] { return enters.count() == 1; }));
    EXPECT_EQ(enters.at(0).at(0).toInt(), 3);

    bridge_->getOnlineBridge();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1; }));
    EXPECT_TRUE(lists.at(0).at(0).toBool());
    QStringList names;
    for (const OnlineBridgeRecord* r : bridge_->onlineBridges())
        names << QString::fromStdString(r->info.name);
    // By UTF-8 bytes: capitals, then small letters, then the umlaut; both "Zeta" stay.
    EXPECT_EQ(names, QStringList({"Beta", "Zeta", "Zeta", "apple", QString::fromUtf8("\xc3\x84pfel")}));
    ASSERT_NE(bridge_->findBridgeState(2), nullptr);
    // Two online bridges have id 2. The lookup gives "Beta", the one that comes first in the
    // sorted list.
    EXPECT_EQ(bridge_->findBridgeState(2)->info.name, "Beta");
    EXPECT_EQ(bridge_->findBridgeState(9), nullptr);
    // Fetching a new list keeps the memory of the earlier invitation.
    EXPECT_TRUE(bridge_->isInvitedBridge(3));
    EXPECT_FALSE(bridge_->isInvitedBridge(1));

    script_->configure({{"Op.MeetBridge.Invite.Exception", "Common::ConferenceError"}});
    bridge_->InviteBridge(1);
    ASSERT_TRUE(waitUntil([&] { return invites.count() == 2; }));
    EXPECT_FALSE(invites.at(1).at(1).toBool());
    EXPECT_FALSE(bridge_->isInvitedBridge(1));
}

TEST_F(BridgePeers_, ABridgeFollowsThePresenterOnlyWhileItShowsTheMeeting)
{
    aliceLogsIn(true);
    const short me = alice_->termID();
    auto* servant = dynamic_cast<MeetBridgeCallback*>(bridge_->getCallbackServant().get());
    // As a bridge, Alice has an entry for her own terminal, and the state checked below is read
    // with that entry in place.
    ASSERT_TRUE(waitUntil([&] { return bridge_->getBridgeInfo(me) != nullptr; }));
    struct Case {
        int outType;
        bool presenter;
        bool follows;
    };
    // Type 0 follows with or without the presenter role, type 5 only while she is not the
    // presenter, and types 4 and 2 do not follow.
    const Case cases[] = {{0, false, true}, {0, true, true},   {5, false, true},
                          {5, true, false}, {4, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        // The role is changed through the server and takes effect later, so it is requested only
        // when it differs and then waited for. Terminal 0 takes it away from her.
        if (members_->isPresenter() != c.presenter) {
            members_->setDemoActorSync(c.presenter ? me : 0);
            ASSERT_TRUE(waitUntil([&] { return members_->isPresenter() == c.presenter; }));
        }
        // Calls the servant directly, which sets the type without the resets and presenter
        // requests that setBridgeOutType would add.
        servant->notifySetOutPutType(me, c.outType, 1, Ice::Current());
        ASSERT_TRUE(waitUntil([&] { return hasEntry(me, c.outType, false); }));
        EXPECT_EQ(bridge_->checkSelfBridgeState(), c.follows) << c.outType << " presenter " << c.presenter;
    }
    // An ordinary client always follows.
    MeetingBridgeLib plain(BridgePeers{});
    EXPECT_TRUE(plain.checkSelfBridgeState());
}

} // namespace bridgepeers_test
