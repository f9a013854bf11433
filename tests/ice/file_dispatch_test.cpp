// Over loopback: the refusals of the file servers, the conversion service and the
// question, roll-call and bridge servers arrive as their own classes where declared and
// as unknown ones where not; the content call-back servants dispatch only their own
// operations, in their own mode; a conversion state's reply puts the result last.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include "EncodingFixture.h"

#include <ice/Control/MeetBridge.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>
#include <ice/FileServer/FSClient.h>

#include "tests/peers/RecordingMember.h"

#include <functional>
#include <memory>

namespace {

typedef std::vector<Ice::Byte> Bytes;

// Answers every request with the exception it holds, or with the reply bytes it holds.
class Answerer : public Ice::Blobject {
  public:
    explicit Answerer(const Ice::UserException& ex) : ex_(ex.ice_clone()) {}
    explicit Answerer(std::function<void(Ice::OutputStream&)> reply) : reply_(std::move(reply)) {}
    bool ice_invoke(const Bytes&, Bytes& outParams, const Ice::Current& current) override
    {
        Ice::OutputStream out(current.adapter->getCommunicator(), current.encoding);
        out.startEncapsulation(current.encoding, Ice::DefaultFormat);
        if (ex_)
            out.writeException(*ex_);
        else
            reply_(out);
        out.endEncapsulation();
        out.finished(outParams);
        return !ex_;
    }

  private:
    std::unique_ptr<Ice::UserException> ex_;
    std::function<void(Ice::OutputStream&)> reply_;
};

class FileDispatch : public EncodingFixture {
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
    template <class Prx> Prx refusing(const Ice::UserException& ex)
    {
        return Prx::uncheckedCast(serve(new Answerer(ex)));
    }

    Ice::ObjectAdapterPtr adapter_;
};

TEST_F(FileDispatch, FileServerRefusalsKeepTheirClass)
{
    const auto fs = refusing<FileServer::FSClientPrx>(FileServer::DocConversionException(21, "not a PDF"));
    DocConverter::DocConvertResponse result{};
    try {
        fs->convertTaskState("task-1", result);
        ADD_FAILURE() << "no refusal";
    } catch (const FileServer::DocConversionException& ex) {
        EXPECT_EQ(ex.errCode, 21);
        EXPECT_EQ(ex.errMsg, "not a PDF");
    }
    // Ten: the file is stored already.
    const auto stored = refusing<FileServer::FSClientPrx>(FileServer::FSExcept(10, "exists"));
    try {
        stored->endPush("p");
        ADD_FAILURE() << "no refusal";
    } catch (const FileServer::FSExcept& ex) {
        EXPECT_EQ(ex.ice_id(), "::FileServer::FSExcept");
        EXPECT_EQ(ex.errCode, FileServer::FS_FILE_ALREADY_EXISTS);
    }
}

TEST_F(FileDispatch, ConversionServiceRefusalsArriveAsThemselvesOnlyThroughTheirOwnInterface)
{
    const DocConverter::TaskNotExistException gone(4, "no task");
    DocConverter::DocConvertResponse result{};
    try {
        refusing<DocConverter::FSConverterPrx>(gone)->getTaskState("t", result);
        ADD_FAILURE() << "no refusal";
    } catch (const DocConverter::DocConverterException& ex) {
        EXPECT_EQ(ex.ice_id(), "::DocConverter::TaskNotExistException");
        EXPECT_EQ(ex.errNo, 4);
        EXPECT_EQ(ex.errMsg, "no task");
    }
    try {
        refusing<FileServer::FSClientPrx>(gone)->convertTaskState("t", result);
        ADD_FAILURE() << "no refusal";
    } catch (const Ice::UnknownUserException& ex) {
        EXPECT_NE(ex.unknown.find("DocConverter::TaskNotExistException"), std::string::npos) << ex.unknown;
    }
    // A user exception from refresh, which declares none, is unknown too.
    EXPECT_THROW(refusing<FileServer::FSClientPrx>(FileServer::FSExcept(1, "x"))->refresh(),
                 Ice::UnknownUserException);
}

TEST_F(FileDispatch, ConferenceRefusalsKeepTheirClassAndMembers)
{
    struct Case {
        std::shared_ptr<Ice::UserException> sent;
        std::function<void(const Ice::ObjectPrx&)> call;
    };
    auto questions = [](const Ice::ObjectPrx& p) { return Conference::AnsQuesCtrlPrx::uncheckedCast(p); };
    const std::vector<Case> cases = {
        {std::make_shared<Conference::lockQuesError>(1, "locked"),
         [&](const Ice::ObjectPrx& p) { questions(p)->lockQues(1, true); }},
        {std::make_shared<Conference::delQuesError>(2, "not deleted"),
         [&](const Ice::ObjectPrx& p) { questions(p)->delQues(1); }},
        {std::make_shared<Conference::quesNotExistError>(3, "gone"),
         [&](const Ice::ObjectPrx& p) { questions(p)->publicQues(1, true); }},
        {std::make_shared<Conference::modifyQuesTypeError>(4, "types"),
         [&](const Ice::ObjectPrx& p) { questions(p)->modifyQuesType({}); }},
        {std::make_shared<Conference::AlreadyRollCallError>(5, "running", 513),
         [](const Ice::ObjectPrx& p) { Conference::RollCallSessionPrx::uncheckedCast(p)->startRollCall(); }},
        {std::make_shared<Conference::NotPermitError>(6, "no"),
         [](const Ice::ObjectPrx& p) { Conference::MeetBridgePrx::uncheckedCast(p)->Invite(1003); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent->ice_id());
        try {
            c.call(serve(new Answerer(*c.sent)));
            ADD_FAILURE() << "no refusal";
        } catch (const Common::ConferenceError& ex) {
            EXPECT_EQ(ex.ice_id(), c.sent->ice_id());
            const auto& sent = dynamic_cast<const Common::ConferenceError&>(*c.sent);
            EXPECT_EQ(ex.code, sent.code);
            EXPECT_EQ(ex.description, sent.description);
            if (auto* running = dynamic_cast<const Conference::AlreadyRollCallError*>(&ex)) {
                EXPECT_EQ(running->rollCaller, 513);
            }
        }
    }
    // getRollCallInfo declares nothing: even the conference family is unknown there.
    EXPECT_THROW(refusing<Conference::RollCallSessionPrx>(Conference::AlreadyRollCallError(1, "", 2))
                     ->getRollCallInfo(),
                 Ice::UnknownUserException);
}

TEST_F(FileDispatch, ConversionStateReplyCarriesTheResponseBeforeTheState)
{
    const auto fs = FileServer::FSClientPrx::uncheckedCast(serve(new Answerer([](Ice::OutputStream& out) {
        DocConverter::DocConvertResponse r{1, 200, 100, {"a.1.png", "a.2.png"}};
        out.write(r);
        out.write(DocConverter::TaskFinished);
    })));
    DocConverter::DocConvertResponse result{};
    EXPECT_EQ(fs->convertTaskState("t", result), DocConverter::TaskFinished);
    EXPECT_EQ(result.pageWidth, 200);
    EXPECT_EQ(result.fileList, (DocConverter::StringList{"a.1.png", "a.2.png"}));
    // A state byte of 5 fails the whole reply.
    const auto bad = FileServer::FSClientPrx::uncheckedCast(serve(new Answerer([](Ice::OutputStream& out) {
        out.write(DocConverter::DocConvertResponse());
        out.write(Ice::Byte(5));
    })));
    EXPECT_THROW(bad->convertTaskState("t", result), Ice::MarshalException);
}

TEST_F(FileDispatch, CallBackServantsRefuseForeignNamesAndIdempotentRequests)
{
    peers::CallbackLogPtr log = new peers::CallbackLog();
    const std::map<std::string, Ice::ObjectPtr> servants = peers::makeContentCallbacks(log);
    struct Case {
        const char* name;
        const char* foreign; // an operation of the sister interface, or a misspelt own one
        const char* own;     // an operation without parameters
    };
    const std::vector<Case> cases = {
        {"FileTransferCallback", "fileTransferFinished", nullptr},
        {"IMCallback", "sendIMMsg", nullptr},
        {"AnsQueCallback", "askQues", nullptr},
        {"NoticeCallback", "stopNoticeMsg", "noticeStoped"},
        {"RollCallCallback", "rollCallStopped", nullptr},
        {"MeetBridgeCallback", "notifyStartPlayMedia", nullptr},
    };
    const Bytes empty = {6, 0, 0, 0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ice::ObjectPrx client = serve(servants.at(c.name));
        Bytes out;
        EXPECT_THROW(client->ice_invoke(c.foreign, Ice::Normal, empty, out), Ice::OperationNotExistException);
        EXPECT_TRUE(client->ice_isA(std::string("::Conference::") + c.name));
        if (!c.own)
            continue;
        log->clear();
        EXPECT_THROW(client->ice_invoke(c.own, Ice::Idempotent, empty, out), Ice::UnknownLocalException);
        EXPECT_TRUE(log->lines().empty());
        EXPECT_TRUE(client->ice_invoke(c.own, Ice::Normal, empty, out));
        EXPECT_EQ(log->lines().size(), 1u);
    }
    // Parameters of a short, as the roll-call call-backs take them.
    const Ice::ObjectPrx rollCall = serve(servants.at("RollCallCallback"));
    const Bytes term = {8, 0, 0, 0, 1, 0, 7, 0};
    Bytes out;
    log->clear();
    EXPECT_THROW(rollCall->ice_invoke("rollCallStarted", Ice::Idempotent, term, out),
                 Ice::UnknownLocalException);
    EXPECT_TRUE(rollCall->ice_invoke("rollCallStoped", Ice::Normal, term, out));
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"RollCallCallback.rollCallStoped 7"}));
}

// A bridge server's dispatch compares names exactly: "invite" is not "Invite".
class MeetBridgeI : public Conference::MeetBridge {
  public:
#define ZT_CB(op) const Conference::AMD_MeetBridge_##op##Ptr& cb
    void setOutPutType_async(ZT_CB(setOutPutType), Ice::Short, Ice::Int, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void hideFloatMainVideo_async(ZT_CB(hideFloatMainVideo), Ice::Short, bool, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void getBridgeStatus_async(ZT_CB(getBridgeStatus), const Ice::Current&) override
    {
        cb->ice_response({});
    }
    void getOnlineBridge_async(ZT_CB(getOnlineBridge), const Ice::Current&) override
    {
        cb->ice_response({});
    }
    void Invite_async(ZT_CB(Invite), Ice::Int, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void GetInviteList_async(ZT_CB(GetInviteList), const Ice::Current&) override
    {
        cb->ice_response({5, 9});
    }
#undef ZT_CB
};

TEST_F(FileDispatch, BridgeServerAnswersOnlyItsExactNames)
{
    const Ice::ObjectPrx server = serve(new MeetBridgeI());
    const Bytes id = {10, 0, 0, 0, 1, 0, 0xEB, 0x03, 0, 0};
    Bytes out;
    EXPECT_TRUE(server->ice_invoke("Invite", Ice::Normal, id, out));
    EXPECT_THROW(server->ice_invoke("invite", Ice::Normal, id, out), Ice::OperationNotExistException);
    EXPECT_THROW(server->ice_invoke("Invite", Ice::Idempotent, id, out), Ice::UnknownLocalException);
    EXPECT_EQ(Conference::MeetBridgePrx::uncheckedCast(server)->GetInviteList(), (Ice::IntSeq{5, 9}));
    EXPECT_THROW(Conference::MeetBridgePrx::uncheckedCast(server->ice_oneway())->Invite(1),
                 Ice::TwowayOnlyException);
}

} // namespace
