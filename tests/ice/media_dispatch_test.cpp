// Over loopback: the refusals of the video, screen-share, whiteboard and media servers
// arrive as their own classes, and the call-back servants dispatch only their own
// operations in their own mode.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include "EncodingFixture.h"

#include <ice/Control/Media.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>
#include <ice/Resm/resm.h>

#include "tests/peers/RecordingMember.h"

#include <functional>
#include <memory>

namespace {

typedef std::vector<Ice::Byte> Bytes;

// Answers every request with the exception it holds.
class Refuser : public Ice::Blobject {
  public:
    explicit Refuser(const Ice::UserException& ex) : ex_(ex.ice_clone()) {}
    bool ice_invoke(const Bytes&, Bytes& outParams, const Ice::Current& current) override
    {
        Ice::OutputStream out(current.adapter->getCommunicator(), current.encoding);
        out.startEncapsulation(current.encoding, Ice::DefaultFormat);
        out.writeException(*ex_);
        out.endEncapsulation();
        out.finished(outParams);
        return false;
    }

  private:
    std::unique_ptr<Ice::UserException> ex_;
};

class MediaDispatch : public EncodingFixture {
  protected:
    void SetUp() override
    {
        EncodingFixture::SetUp();
        adapter_ = communicator_->createObjectAdapterWithEndpoints("Loop", "tcp -h 127.0.0.1");
        adapter_->activate();
    }

    Ice::ObjectPrx serve(const Ice::ObjectPtr& servant)
    {
        return adapter_->addWithUUID(servant)->ice_collocationOptimized(false);
    }

    Ice::ObjectAdapterPtr adapter_;
};

TEST_F(MediaDispatch, ServerRefusalsArriveAsThemselvesAndAsTheirBase)
{
    const Conference::TabID board{1, 1};
    struct Case {
        std::shared_ptr<Ice::UserException> sent;
        std::function<void(const Ice::ObjectPrx&)> call;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Conference::AlreadySharedException>(5, "shared", 7),
         [](const Ice::ObjectPrx& p) {
             Conference::ScreenShareCtrlPrx::uncheckedCast(p)->startScreenShare();
         }},
        {std::make_shared<Conference::WBMaxError>(6, "max"),
         [](const Ice::ObjectPrx& p) {
             Conference::WhiteBoardDescribe d{};
             d.type = Conference::WBT_WHITEBOARD;
             d.format = Conference::WBDT_TYPE0;
             d.scale = Conference::WBS_STEP1;
             d.rotate = Conference::WBR_0;
             Conference::WhiteBoardCtrlPrx::uncheckedCast(p)->create(d);
         }},
        {std::make_shared<Conference::WBNotExistError>(7, "gone"),
         [board](const Ice::ObjectPrx& p) { Conference::WhiteBoardCtrlPrx::uncheckedCast(p)->close(board); }},
        {std::make_shared<Conference::WBElementNoExistError>(8, "no element"),
         [board](const Ice::ObjectPrx& p) {
             Conference::WhiteBoardCtrlPrx::uncheckedCast(p)->delElement(board, 0, {{1, 1}});
         }},
        {std::make_shared<Conference::SameTimeStartMediaError>(9, "playing"),
         [](const Ice::ObjectPrx& p) {
             Conference::MediaCtrlPrx::uncheckedCast(p)->startPlayMedia("a.mp4");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent->ice_id());
        const Ice::ObjectPrx server = serve(new Refuser(*c.sent));
        try {
            c.call(server);
            ADD_FAILURE() << "no refusal";
        } catch (const Common::ConferenceError& ex) {
            EXPECT_EQ(ex.ice_id(), c.sent->ice_id());
            const auto& sent = dynamic_cast<const Common::ConferenceError&>(*c.sent);
            EXPECT_EQ(ex.code, sent.code);
            EXPECT_EQ(ex.description, sent.description);
            if (auto* shared = dynamic_cast<const Conference::AlreadySharedException*>(&ex)) {
                EXPECT_EQ(shared->sharer, 7);
            }
        }
    }

    // A refusal outside the conference family is not passed on as itself.
    const Ice::ObjectPrx other = serve(new Refuser(Resm::ResmError(1, "other")));
    EXPECT_THROW(Conference::MediaCtrlPrx::uncheckedCast(other)->stopPlayMedia(), Ice::UnknownUserException);
}

TEST_F(MediaDispatch, CallBackServantsRefuseForeignNamesAndIdempotentRequests)
{
    peers::CallbackLogPtr log = new peers::CallbackLog();
    struct Case {
        const char* name;
        Ice::ObjectPtr servant;
        const char* foreign; // an operation of the sister interface
        const char* own;     // an operation without parameters
    };
    const std::vector<Case> cases = {
        {"VideoCallback", peers::makeVideoCallback(log, {}), "startVideo", "generateIFrame"},
        {"ScreenShareClient", peers::makeScreenShareClient(log), "startScreenShare", "notifyClearAllMarks"},
        {"WhiteBoardCallback", peers::makeWhiteBoardCallback(log), "addElement", nullptr},
        {"MediaCallback", peers::makeMediaCallback(log), "getMediaInfo", "notifyMakeIFrame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ice::ObjectPrx client = serve(c.servant);
        Bytes out;
        EXPECT_THROW(client->ice_invoke(c.foreign, Ice::Normal, Bytes(), out),
                     Ice::OperationNotExistException);
        EXPECT_TRUE(client->ice_isA(std::string("::Conference::") + c.name));
        EXPECT_FALSE(client->ice_isA("::Conference::MediaCtrl"));
        if (!c.own)
            continue;
        // An empty encapsulation is all these operations carry.
        const Bytes empty = {6, 0, 0, 0, 1, 0};
        log->clear();
        EXPECT_THROW(client->ice_invoke(c.own, Ice::Idempotent, empty, out), Ice::UnknownLocalException);
        EXPECT_TRUE(log->lines().empty());
        EXPECT_TRUE(client->ice_invoke(c.own, Ice::Normal, empty, out));
        EXPECT_EQ(log->lines().size(), 1u);
    }
    const Ice::ObjectPrx board = serve(peers::makeWhiteBoardCallback(log));
    Bytes out;
    EXPECT_THROW(board->ice_invoke("notifyChangeRatote", Ice::Normal, Bytes(), out),
                 Ice::OperationNotExistException);
}

} // namespace
