// Every refusal of the protocols crosses a real loopback connection (encoding 1.0) with
// its class and members intact; undeclared ones and unknown operations are refused.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <ice/Resm/resm.h>
#include <tests/peers/servers/ScriptedException.h>

#include <memory>
#include <string>

namespace {

struct Scripted {
    std::string name;
    std::unique_ptr<Ice::UserException> make(int code) const
    {
        return peers::makeUserException(name, code, "why " + name, "x1", "x2");
    }
};

class WebAdminI : public Conference::WebAdmin {
  public:
    std::shared_ptr<Scripted> next = std::make_shared<Scripted>();
    int code = 0;
    void refresInvitees_async(const Conference::AMD_WebAdmin_refresInviteesPtr& cb,
                              const Ice::Current&) override
    {
        cb->ice_exception(*next->make(code));
    }
    void refreshOptions_async(const Conference::AMD_WebAdmin_refreshOptionsPtr& cb,
                              const Ice::Current&) override
    {
        cb->ice_response();
    }
    void getConfStatus_async(const Conference::AMD_WebAdmin_getConfStatusPtr& cb,
                             const Ice::Current&) override
    {
        cb->ice_exception(*next->make(code));
    }
};

class AccessMI : public Resm::AccessM {
  public:
    std::string next;
    Resm::AccessSessionPrx _cpp_register(Ice::Int, const std::string&, const std::string&,
                                         const Resm::IpAddressSeq&, Resm::DataDict&,
                                         const Ice::Current&) override
    {
        return nullptr;
    }
    Ice::Int locate(Ice::Int, Ice::Int, const Resm::NetworkResult&, const std::string&, const std::string&,
                    const Ice::Current&) override
    {
        peers::makeUserException(next, 5, "no " + next)->ice_throw();
        return 0;
    }
    Resm::AccessAddrDict getAccessList(Ice::Int, const Ice::Current&) override
    {
        peers::makeUserException(next, 5, "no")->ice_throw();
        return {};
    }
};

class Loopback : public ::testing::Test {
  protected:
    void SetUp() override
    {
        server_ = make();
        client_ = make();
        Ice::ObjectAdapterPtr adapter =
            server_->createObjectAdapterWithEndpoints("Loopback", "tcp -h 127.0.0.1 -p 0");
        admin_ = new WebAdminI();
        access_ = new AccessMI();
        const std::string endpoints = adapter->getEndpoints().front()->toString();
        adapter->add(admin_, Ice::stringToIdentity("admin"));
        adapter->add(access_, Ice::stringToIdentity("d0/AccessM"));
        adapter->activate();
        adminPrx_ = Conference::WebAdminPrx::uncheckedCast(client_->stringToProxy("admin:" + endpoints));
        accessPrx_ = Resm::AccessMPrx::uncheckedCast(client_->stringToProxy("d0/AccessM:" + endpoints));
    }
    void TearDown() override
    {
        client_->destroy();
        server_->destroy();
    }
    static Ice::CommunicatorPtr make()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        return Ice::initialize(init);
    }

    Ice::CommunicatorPtr server_, client_;
    IceUtil::Handle<WebAdminI> admin_;
    IceUtil::Handle<AccessMI> access_;
    Conference::WebAdminPrx adminPrx_;
    Resm::AccessMPrx accessPrx_;
};

const char* const kConferenceErrors[] = {
    "Conference::ConfIdError",
    "Conference::AuthError",
    "Conference::ReenterError",
    "Conference::RoomLockedError",
    "Conference::NicknameError",
    "Conference::NicknameDuplicatedError",
    "Conference::NotPermitError",
    "Conference::MemberDeactivedError",
    "Conference::MemberOverflowError",
    "Conference::BalanceLessError",
    "Conference::KickoutSelfError",
    "Conference::ConferenceEndError",
    "Conference::ConferenceBeginError",
    "Conference::PINError",
    "Conference::FieldDuplicatedError",
    "Conference::InviteeNotFoundError",
    "Conference::InviteeDuplicatedError",
    "Conference::InvalidTermTypeError",
    "Conference::NoPSTNHostError",
    "Conference::ConferencePrepareError",
    "Conference::ResourceAllocateError",
    "Conference::OnlyInviteeCanLogin",
    "Conference::MemberAlreadyInMeet",
    "Conference::MemberAlreadyInCanTryVisitor",
    "Conference::MismatchClientVersion",
    "Common::ConferenceError",
};

TEST_F(Loopback, EveryConferenceErrorKeepsItsClassAndMembers)
{
    int code = 100;
    for (const char* name : kConferenceErrors) {
        SCOPED_TRACE(name);
        admin_->next->name = name;
        admin_->code = ++code;
        try {
            adminPrx_->ice_collocationOptimized(false)->refresInvitees();
            ADD_FAILURE() << "no exception";
        } catch (const Common::ConferenceError& ex) {
            EXPECT_EQ(ex.ice_id(), std::string("::") + name);
            EXPECT_EQ(ex.code, code);
            EXPECT_EQ(ex.description, std::string("why ") + name);
            if (auto* dup = dynamic_cast<const Conference::FieldDuplicatedError*>(&ex)) {
                EXPECT_EQ(dup->name, "x1");
                EXPECT_EQ(dup->value, "x2");
            }
            if (auto* version = dynamic_cast<const Conference::MismatchClientVersion*>(&ex)) {
                EXPECT_EQ(version->newVer, "x1");
            }
        }
    }
}

TEST_F(Loopback, UndeclaredRefusalBecomesUnknownUserException)
{
    admin_->next->name = "Conference::RoomLockedError";
    try {
        adminPrx_->getConfStatus();
        FAIL() << "no exception";
    } catch (const Ice::UnknownUserException& ex) {
        EXPECT_NE(ex.unknown.find("RoomLockedError"), std::string::npos) << ex.unknown;
    }
}

TEST_F(Loopback, OnlyTheMisspeltOperationNameIsDispatched)
{
    Ice::ByteSeq out;
    admin_->next->name = "Conference::AuthError";
    EXPECT_FALSE(adminPrx_->ice_invoke("refresInvitees", Ice::Normal, Ice::ByteSeq(), out)); // user exception
    EXPECT_THROW(adminPrx_->ice_invoke("refreshInvitees", Ice::Normal, Ice::ByteSeq(), out),
                 Ice::OperationNotExistException);
    EXPECT_THROW(adminPrx_->ice_invoke("RefreshOptions", Ice::Normal, Ice::ByteSeq(), out),
                 Ice::OperationNotExistException);
    EXPECT_TRUE(adminPrx_->ice_isA("::Conference::WebAdmin"));
    EXPECT_FALSE(adminPrx_->ice_isA("::Conference::ConferenceSession"));
}

TEST_F(Loopback, EveryResourceManagerErrorKeepsItsClass)
{
    for (const char* name : {"Resm::ResmError", "Resm::ServerIdNotConfiger", "Resm::ServerNotEnable",
                             "Resm::NotAddedToService", "Resm::NoServerAvailable", "Resm::NotConnected2Db"}) {
        SCOPED_TRACE(name);
        access_->next = name;
        try {
            accessPrx_->locate(1, 2, Resm::NetworkResult(), "", "");
            ADD_FAILURE() << "no exception";
        } catch (const Resm::ResmError& ex) {
            EXPECT_EQ(ex.ice_id(), std::string("::") + name);
            EXPECT_EQ(ex.code, 5);
            EXPECT_EQ(ex.reason, std::string("no ") + name);
        }
    }
    access_->next = "Resm::NoServerAvailable";
    EXPECT_THROW(accessPrx_->getAccessList(1), Ice::UnknownUserException);
}

} // namespace
