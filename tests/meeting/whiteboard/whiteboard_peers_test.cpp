// The whiteboard module against the test control server through the router: boards and
// elements travel both ways with the operator ids and stacking values the server gives,
// the four queries answer (the element query compressed), and refusals reach the boards
// with their board, operation and page, except a hotspot move's; pages imported right after
// their board's creation reach it.
#include "meeting/invite/AliceMemberPeersTest.h"
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

#include <QSignalSpy>
#include <algorithm>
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

// A board loaded from a file is created and its pages imported at once, without waiting for
// the creation's answer: the server takes them in that order, board after board.
TEST_F(WhiteBoardPeers_, PagesImportedRightAfterTheCreationReachTheNewBoard)
{
    constexpr int kBoards = 24;
    QSignalSpy failed(board_.get(), &WhiteBoardMgr::s_requestFailed);
    QSignalSpy imported(board_.get(), &WhiteBoardMgr::s_importPage);
    for (short i = 1; i <= kBoards; ++i) {
        C::WhiteBoardDescribe d = describe();
        d.tid.index = i;
        C::PageData page{};
        page.iPage = 0;
        page.bakImgType = C::WB_BAKIMG_NONE;
        page.esData.push_back(C::ElementData{{alice_->termID(), i}, 10000000, 1, 2, 0, 0, {0, 4, 1, 2}});
        board_->create(d);
        board_->importPage(d.tid, {page});
    }
    ASSERT_TRUE(wait(imported, kBoards));
    EXPECT_EQ(failed.count(), 0);
    ASSERT_TRUE(bob_->log().waitFor(
        [](const std::vector<std::string>& lines) {
            int n = 0;
            for (const std::string& line : lines)
                n += line.rfind("WhiteBoardCallback.notifyImportPage", 0) == 0 ? 1 : 0;
            return n >= kBoards;
        },
        30000));
    // Bob hears of every board before its pages.
    const std::vector<std::string> heard = bob_->log().lines();
    for (int i = 1; i <= kBoards; ++i) {
        const std::string board = "{" + std::to_string(alice_->termID()) + "," + std::to_string(i) + "}";
        const auto created = std::find_if(heard.begin(), heard.end(), [&](const std::string& l) {
            return l.rfind("WhiteBoardCallback.notifyCreate {" + board, 0) == 0;
        });
        const auto pages = std::find_if(heard.begin(), heard.end(), [&](const std::string& l) {
            return l.rfind("WhiteBoardCallback.notifyImportPage " + board, 0) == 0;
        });
        EXPECT_TRUE(created < pages && pages != heard.end()) << "board " << board;
    }
    QSignalSpy answered(board_.get(), &WhiteBoardMgr::s_queryElementByIDs);
    board_->queryElementByIDs(C::TabID{alice_->termID(), kBoards}, {0});
    ASSERT_TRUE(wait(answered));
    const C::PageToDatas ptds = answered.at(0).at(1).value<C::PageToDatas>();
    ASSERT_EQ(ptds.count(0), 1u);
    EXPECT_EQ(ptds.at(0).esData.size(), 1u);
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
