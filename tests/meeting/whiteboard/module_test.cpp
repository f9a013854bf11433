// The whiteboard module without a server: its servant's lines and signals, the login-state
// filter, the element numbering after a login, the "no proxy" lines, and what a failed
// request tells the boards (a proxy whose server does not answer).
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <ice/Control/Conference.h>

#include <Ice/Ice.h>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace C = Conference;

namespace module_test {

class WhiteBoardModule_ : public ::testing::Test {
  protected:
    WhiteBoardModule_()
    {
        WhiteBoardPeers peers;
        peers.boardProxy = [this] { return proxy_; };
        peers.loginState = [this] { return state_.load(); };
        module_ = std::make_unique<KWhiteBoardCommunication>(peers);
    }
    ~WhiteBoardModule_() override
    {
        module_.reset();
        if (ic_)
            ic_->destroy();
    }

    KWhiteBoardCallbackI& servant()
    {
        return *dynamic_cast<KWhiteBoardCallbackI*>(module_->getCallbackServant().get());
    }
    QStringList newLines(int from) const { return log_.lines().mid(from); }
    int lineCount() const { return log_.lines().size(); }
    // A proxy to a port nobody serves: every request fails after it was sent.
    void deadProxy()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        ic_ = Ice::initialize(init);
        proxy_ = ic_->stringToProxy("WhiteBoardCtrl:tcp -h 127.0.0.1 -p 1 -t 5000");
    }

    TempProgramDir dir_;
    LogCapture log_{dir_.path()};
    std::atomic<int> state_{2};
    Ice::CommunicatorPtr ic_;
    Ice::ObjectPrx proxy_;
    std::unique_ptr<KWhiteBoardCommunication> module_;
    Ice::Current current_;
    const C::TabID board_{3, 7};
};

TEST_F(WhiteBoardModule_, ServantWritesItsLineAndPassesTheCallOn)
{
    QSignalSpy moved(module_.get(), &WhiteBoardMgr::s_moveElement);
    QSignalSpy deleted(module_.get(), &WhiteBoardMgr::s_delElement);
    QSignalSpy marks(module_.get(), &WhiteBoardMgr::s_setMarkTerms);
    QSignalSpy hotspot(module_.get(), &WhiteBoardMgr::s_setHotspot);
    QSignalSpy added(module_.get(), &WhiteBoardMgr::s_addElement);
    QSignalSpy renamed(module_.get(), &WhiteBoardMgr::s_changeName);
    const std::string chinese = "\xe7\x99\xbd\xe6\x9d\xbf"; // "whiteboard" in Chinese, UTF-8
    const struct {
        const char* name;
        std::function<void()> call;
        const char* line; // null: no line at all
        QSignalSpy* spy;  // null: no signal
    } cases[] = {
        {"empty move", [&] { servant().notifyMoveElement(board_, 0, {}, 5, current_); },
         "notifyMoveElement tabid:3-7, operId: 5, moveId: ", &moved},
        {"two deletions",
         [&] {
             servant().notifyDelElement(board_, 1, {{3, 9}, {3, 10}}, 5, current_);
         },
         "notifyDelElement tabid:3-7, operId: 5, curPage: 1, delId: 3.9-3.10-size: 2", &deleted},
        {"marking terms",
         [&] {
             servant().notifySetMarkTerms(board_, true, {5, 12}, current_);
         },
         "notifySetMarkTerms tabid:3-7, allow: 1, termId: 5.12.", &marks},
        {"hotspot", [&] { servant().notifySetHotspot(board_, 0, 10, 20, 5, current_); }, nullptr, &hotspot},
        {"several added at once",
         [&] { servant().notifyAddElementEx(board_, 0, {C::ElementData()}, 5, current_); }, nullptr, nullptr},
        {"Chinese name", [&] { servant().notifyChangeName(board_, chinese, 5, current_); },
         "notifyChangeName tabid:3-7, operId: 5, newname:\xe7\x99\xbd\xe6\x9d\xbf", &renamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = lineCount();
        const int before = c.spy ? c.spy->count() : 0;
        const int addedBefore = added.count();
        c.call();
        const QStringList lines = newLines(from);
        if (c.line) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.line))) << lines[0].toStdString();
        } else {
            EXPECT_TRUE(lines.isEmpty());
        }
        if (c.spy) {
            EXPECT_EQ(c.spy->count(), before + 1);
        }
        EXPECT_EQ(added.count(), addedBefore);
    }
    EXPECT_EQ(renamed.at(0).at(1).toString(), QString::fromUtf8(chinese.c_str()));
    EXPECT_EQ(deleted.at(0).at(2).value<C::ElementIDSeq>().size(), 2u);
}

TEST_F(WhiteBoardModule_, AnnouncementsReachTheBoardsOnlyWhileLoggedIn)
{
    QSignalSpy created(module_.get(), &WhiteBoardMgr::s_create);
    C::WhiteBoardDescribe desc{};
    desc.tid = board_;
    for (int state : {0, 1, 3, 4, 2}) {
        SCOPED_TRACE(state);
        state_ = state;
        servant().notifyCreate(desc, 9, current_);
        EXPECT_EQ(created.count(), state == 2 ? 1 : 0);
    }
    EXPECT_EQ(created.at(0).at(1).value<short>(), 9);
}

TEST_F(WhiteBoardModule_, NumberingGoesOnAfterTheLoginsLastElement)
{
    QSignalSpy announced(module_.get(), &WhiteBoardMgr::s_initAllBoardList);
    C::LoginResponse rsp{};
    rsp.lastElementID = 41;
    rsp.boards.resize(2);
    rsp.boards[1].tid = board_;
    EXPECT_TRUE(module_->reInit(rsp));
    EXPECT_EQ(log_.count("last elemId: 41"), 1);
    EXPECT_EQ(module_->newElementId(), 43);
    EXPECT_EQ(module_->newElementId(), 44);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).value<C::WhiteBoardDescribeSeq>().size(), 2u);
    // A board controller made later still learns the boards.
    EXPECT_EQ(module_->lastBoardList().at(1).tid.index, 7);

    rsp.lastElementID = 32766;
    module_->reInit(rsp);
    EXPECT_EQ(module_->newElementId(), -32768);
    for (int i = 0; i < 65536; ++i)
        module_->newElementId();
    EXPECT_EQ(module_->newElementId(), -32767);
    EXPECT_EQ(log_.count("element serial wraps"), 1);
}

TEST_F(WhiteBoardModule_, WithoutProxyARequestWritesItsLineAndStops)
{
    const C::ElementData e{{3, 1}, 0, 12, 34, 0, 0, {}};
    const struct {
        const char* name;
        std::function<void(WhiteBoardMgr&)> call;
        QStringList lines;
    } cases[] = {
        {"close", [&](WhiteBoardMgr& m) { m.close(board_); }, {"close: 3-7", "close failed, no proxy!"}},
        {"create",
         [&](WhiteBoardMgr& m) {
             C::WhiteBoardDescribe d{};
             d.tid = board_;
             m.create(d);
         },
         {"create wb: 3-7", "create failed, no proxy!"}},
        {"add",
         [&](WhiteBoardMgr& m) { m.addElement(board_, 2, e); },
         {"addElement: 3-7, pos: 12-34", "addElement failed, no proxy!"}},
        {"page",
         [&](WhiteBoardMgr& m) { m.setCurrentPage(board_, 1, 2, 3); },
         {"setCurrentPage: 3-7, page:1, animId:2, ainmFrames:3", "setCurrentPage failed, no proxy!"}},
        {"board list",
         [&](WhiteBoardMgr& m) { m.queryAllBoardList(); },
         {"queryAllBoardList", "queryAllBoardList failed, no proxy!"}},
        {"elements",
         [&](WhiteBoardMgr& m) {
             m.queryElementByIDs(board_, {0, 1});
         },
         {"queryElementByIDs:3-7", "queryElementByIDs failed, no proxy!"}},
        {"indicator", [&](WhiteBoardMgr& m) { m.setIndicator(board_, C::IndicatorData()); }, {}},
        {"hotspot", [&](WhiteBoardMgr& m) { m.setHotspot(board_, 0, 1, 1); }, {}},
        {"indicators", [&](WhiteBoardMgr& m) { m.queryIndicator(board_); }, {}},
    };
    QSignalSpy failed(module_.get(), &WhiteBoardMgr::s_requestFailed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = lineCount();
        c.call(*module_);
        const QStringList lines = newLines(from);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith(c.lines[i])) << lines[i].toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(WhiteBoardModule_, FailedRequestsTellTheBoardWhichBoardOperationAndPage)
{
    deadProxy();
    QSignalSpy failed(module_.get(), &WhiteBoardMgr::s_requestFailed);
    QSignalSpy texts(module_.get(), &WhiteBoardMgr::s_exceptionMsg);
    module_->delElement(board_, 5, {{3, 1}});
    module_->changeName(board_, "x");
    // A hotspot move fails silently; a scale outside its enumeration fails before sending.
    module_->setHotspot(board_, 5, 1, 1);
    module_->changeScale(board_, static_cast<C::WB_SCALE_TYPE>(6));
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 3; }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(texts.count(), 3);
    QList<std::tuple<int, int>> seen;
    for (const auto& args : failed) {
        EXPECT_EQ(args.at(0).value<C::TabID>().index, 7);
        seen.append({args.at(1).toInt(), args.at(2).toInt()});
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<std::tuple<int, int>>{
                        {WB_METHOD_CHANGENAME, -1}, {WB_METHOD_CHANGESCALE, -1}, {WB_METHOD_DELELEMENT, 5}}));
    for (const auto& args : texts)
        EXPECT_FALSE(args.at(0).toString().isEmpty());
    EXPECT_EQ(log_.count("cmd:WB_METHOD_DELELEMENT"), 1);
    EXPECT_EQ(log_.count("cmd:WB_METHOD_CHANGESCALE"), 1);
    EXPECT_EQ(log_.count("WB_METHOD_SETHOTSPOT"), 0);
}

// Answers every request with success and an empty result, and keeps what it was asked.
class AnyServer : public Ice::Blobject {
  public:
    bool ice_invoke(const std::vector<Ice::Byte>&, std::vector<Ice::Byte>& out,
                    const Ice::Current& current) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(current.operation +
                            " _fwd=" + (current.ctx.count("_fwd") ? current.ctx.at("_fwd") : std::string()));
        }
        // An encapsulation of encoding 1.0 holding an empty sequence or dictionary.
        out = {7, 0, 0, 0, 1, 0, 0};
        return true;
    }
    std::vector<std::string> seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

  private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST_F(WhiteBoardModule_, OnlyTheElementQueryAsksTheRouterToCompress)
{
    deadProxy();
    Ice::ObjectAdapterPtr adapter = ic_->createObjectAdapterWithEndpoints("Boards", "tcp -h 127.0.0.1");
    IceUtil::Handle<AnyServer> server = new AnyServer;
    proxy_ = adapter->addWithUUID(server);
    adapter->activate();
    QSignalSpy pages(module_.get(), &WhiteBoardMgr::s_queryElementByIDs);
    QSignalSpy list(module_.get(), &WhiteBoardMgr::s_queryAllBoardList);
    module_->queryElementByIDs(board_, {0, 1, 2, 3, 4});
    module_->queryAllBoardList();
    ASSERT_TRUE(waitUntil([&] { return pages.count() == 1 && list.count() == 1; }, 30000));
    // The compressed query may take a connection of its own: the order is not kept.
    std::vector<std::string> seen = server->seen();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"queryAllBoardList _fwd=", "queryElementByIDs _fwd=z"}));
    EXPECT_EQ(pages.at(0).at(0).value<C::TabID>().index, 7);
    EXPECT_TRUE(list.at(0).at(0).value<C::WhiteBoardDescribeSeq>().empty());
}

} // namespace module_test
