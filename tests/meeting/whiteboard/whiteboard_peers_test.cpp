// The whiteboard module against the test control server through the router: boards and
// elements travel both ways with the operator ids and stacking values the server gives,
// the four queries answer (the element query compressed), and refusals reach the boards
// with their board, operation and page, except a hotspot move's.
#include "meeting/invite/AliceMemberPeersTest.h"
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace C = Conference;
using peers::RecordingMember;

namespace whiteboardpeers_test {

constexpr int kMeeting = 8260;
constexpr int kAlice = 61;
constexpr int kBob = 62;

class WhiteBoardPeers_ : public AliceMemberPeersTest {
  protected:
    void SetUp() override
    {
        startAlice(kAlice);
        bob_ = std::make_unique<RecordingMember>(router(), kBob, "Bob");
        WhiteBoardPeers wp;
        wp.boardProxy = [this] { return alice_->session("WhiteBoardCtrl"); };
        wp.loginState = [this] { return loginState_.load(); };
        board_ = std::make_unique<KWhiteBoardCommunication>(wp);
        C::ModuleDict extra;
        extra["WhiteBoardCallback"] = alice_->publish(board_->getCallbackServant(), "WhiteBoardCallback");
        alice_->login(kMeeting, extra);
        board_->reInit(alice_->response());
        bob_->login(kMeeting);
        tid_ = C::TabID{alice_->termID(), 1};
    }
    void TearDown() override
    {
        bob_.reset();
        AliceMemberPeersTest::TearDown();
        board_.reset();
    }
    C::WhiteBoardDescribe describe() const
    {
        C::WhiteBoardDescribe d{};
        d.tid = tid_;
        d.name = "plan";
        d.width = 1280;
        d.height = 720;
        d.pageCount = 1;
        return d;
    }
    static bool wait(const QSignalSpy& spy, int count = 1)
    {
        return waitUntil([&] { return spy.count() >= count; }, 30000);
    }

    std::unique_ptr<RecordingMember> bob_;
    std::unique_ptr<KWhiteBoardCommunication> board_;
    C::TabID tid_{};
};

TEST_F(WhiteBoardPeers_, BoardsAndElementsTravelBothWays)
{
    QSignalSpy created(board_.get(), &WhiteBoardMgr::s_create);
    QSignalSpy added(board_.get(), &WhiteBoardMgr::s_addElement);
    QSignalSpy moved(board_.get(), &WhiteBoardMgr::s_moveElement);
    QSignalSpy all(board_.get(), &WhiteBoardMgr::s_queryAllBoardList);
    QSignalSpy pages(board_.get(), &WhiteBoardMgr::s_queryElementByIDs);
    QSignalSpy picked(board_.get(), &WhiteBoardMgr::s_queryPageElementByIDs);

    board_->create(describe());
    ASSERT_TRUE(wait(created));
    EXPECT_EQ(created.at(0).at(1).value<short>(), alice_->termID());
    ASSERT_TRUE(bob_->log().waitForLine("WhiteBoardCallback.notifyCreate"));

    // Bob draws: Alice hears it with his id and the server's stacking value.
    const C::ElementData stroke{{bob_->termID(), 7}, 10000000, 12, 34, 0, 0, {0, 4, 1, 2}};
    bob_->whiteBoard()->addElement(tid_, 0, stroke);
    ASSERT_TRUE(wait(added));
    EXPECT_EQ(added.at(0).at(3).value<short>(), bob_->termID());
    const C::ElementData heard = added.at(0).at(2).value<C::ElementData>();
    EXPECT_EQ(heard.paintInfo, stroke.paintInfo);
    EXPECT_EQ(heard.zValue, 1);

    board_->moveElement(tid_, 0, {{{bob_->termID(), 7}, 50, 60}});
    ASSERT_TRUE(wait(moved));
    EXPECT_EQ(moved.at(0).at(3).value<short>(), alice_->termID());

    board_->queryElementByIDs(tid_, {0, 1});
    ASSERT_TRUE(wait(pages));
    const C::PageToDatas ptds = pages.at(0).at(1).value<C::PageToDatas>();
    ASSERT_EQ(ptds.count(0), 1u);
    ASSERT_EQ(ptds.at(0).esData.size(), 1u);
    EXPECT_EQ(ptds.at(0).esData[0].x, 50);

    // The page of a page query is the one asked for, whatever the answer holds.
    board_->queryPageElementByIDs(tid_, 5, {{bob_->termID(), 7}});
    ASSERT_TRUE(wait(picked));
    EXPECT_EQ(picked.at(0).at(1).toInt(), 5);
    EXPECT_TRUE(picked.at(0).at(2).value<C::ElementSeq>().empty());

    board_->queryAllBoardList();
    ASSERT_TRUE(wait(all));
    ASSERT_EQ(all.at(0).at(0).value<C::WhiteBoardDescribeSeq>().size(), 1u);
    EXPECT_EQ(all.at(0).at(0).value<C::WhiteBoardDescribeSeq>()[0].name, "plan");
    EXPECT_TRUE(logged("queryElementByIDsResp: tid-" + QString::number(tid_.ownerID) + "-1"));
}

TEST_F(WhiteBoardPeers_, RefusalsReachTheBoardsButNotForHotspots)
{
    QSignalSpy failed(board_.get(), &WhiteBoardMgr::s_requestFailed);
    QSignalSpy created(board_.get(), &WhiteBoardMgr::s_create);
    script_->configure({{"WhiteBoard.MaxBoards", "0"}});
    board_->create(describe());
    ASSERT_TRUE(logged("mod:WHITE_BOARD, cmd:WB_METHOD_CREATE, ConferenceError(409:no further board) "
                       "(::Conference::WBMaxError)"));
    ASSERT_TRUE(wait(failed));
    EXPECT_EQ(failed.at(0).at(1).toInt(), int(WB_METHOD_CREATE));
    EXPECT_EQ(created.count(), 0);

    // No such board: the hotspot move leaves no trace, the element deletion names its page.
    board_->setHotspot(tid_, 2, 10, 10);
    board_->delElement(tid_, 4, {{1, 1}});
    ASSERT_TRUE(logged("cmd:WB_METHOD_DELELEMENT, ConferenceError(404"));
    ASSERT_TRUE(wait(failed, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(1).at(1).toInt(), int(WB_METHOD_DELELEMENT));
    EXPECT_EQ(failed.at(1).at(2).toInt(), 4);
    EXPECT_TRUE(newLines("WB_METHOD_SETHOTSPOT").isEmpty());
}

} // namespace whiteboardpeers_test
