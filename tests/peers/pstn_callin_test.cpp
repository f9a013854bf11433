// Calling in at the test control server: binding codes and registered numbers bind a
// telephone that dials the access number to the client that asked, and nothing else does.
#include "PeerProcesses.h"
#include "support/NullConferenceCallback.h"
#include "support/WaitUntil.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

#include <sstream>

namespace {

constexpr int kMeetId = 4377;

class PstnCallIn : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        peers_ = new peers::PeerProcesses();
        ASSERT_TRUE(peers_->start(std::string(), peers::PeerProcesses::NoExtras))
            << "the local peers did not start";
    }
    static void TearDownTestSuite()
    {
        delete peers_;
        peers_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(peers_, nullptr);
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        ic_ = Ice::initialize(init);
        adapter_ = ic_->createObjectAdapterWithEndpoints("CallInCallbacks", "tcp -h 127.0.0.1");
        adapter_->activate();
        script_ = ZtPeers::ScriptPrx::uncheckedCast(ic_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
    }
    void TearDown() override { ic_->destroy(); }

    struct Client {
        short termID = 0;
        Conference::ConferenceSessionPrx session;
    };

    Client login(int memberID, const std::string& nick)
    {
        Ice::Identity id{"ConferenceCallback", "c" + std::to_string(memberID)};
        Ice::ObjectPrx callback = adapter_->add(new NullConferenceCallback(), id);
        auto room = Conference::ConferenceRoomPrx::uncheckedCast(
            ic_->stringToProxy("c" + std::to_string(kMeetId) + "/ConferenceRoom:tcp -h 127.0.0.1 -p " +
                               peers_->value("CONTROL_PORT")));
        Conference::LoginRequest req;
        req.meetID = kMeetId;
        req.memberID = memberID;
        req.memberType = 1;
        req.termID = 0;
        req.nickName = nick;
        req.accessID = 1;
        req.servants["ConferenceCallback"] = callback;
        const Conference::LoginResponse rsp = room->login(req);
        Client c;
        c.termID = rsp.termID;
        c.session = Conference::ConferenceSessionPrx::uncheckedCast(rsp.sessions.at("ConferenceSession"));
        return c;
    }

    // The terminal the telephone member is bound to at the server (0: none, -1: absent).
    short boundTo(short phone) const
    {
        std::istringstream table(script_->roomMembers());
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream words(line);
            short termID = 0;
            words >> termID;
            const auto bind = line.find(" bind=");
            if (termID == phone && bind != std::string::npos)
                return static_cast<short>(std::stoi(line.substr(bind + 6)));
        }
        return -1;
    }

    static peers::PeerProcesses* peers_;
    Ice::CommunicatorPtr ic_;
    Ice::ObjectAdapterPtr adapter_;
    ZtPeers::ScriptPrx script_;
};
peers::PeerProcesses* PstnCallIn::peers_ = nullptr;

TEST_F(PstnCallIn, ACodeBindsOneCallToItsClientWhileItHoldsIt)
{
    const Client ann = login(201, "Ann");
    const Client bob = login(202, "Bob");
    const std::string first = ann.session->generatePIN();
    const std::string annCode = ann.session->generatePIN();
    const std::string bobCode = bob.session->generatePIN();
    EXPECT_NE(annCode, first);
    EXPECT_NE(annCode, bobCode);

    // A code nobody holds, one asked for again since, and none at all bind nobody.
    EXPECT_EQ(script_->dialIn("13800000001", "999999"), 0);
    EXPECT_EQ(script_->dialIn("13800000001", first), 0);
    EXPECT_EQ(script_->dialIn("13800000001", ""), 0);

    const short phone = script_->dialIn("13800000001", annCode);
    ASSERT_NE(phone, 0);
    EXPECT_EQ(boundTo(phone), ann.termID);
    EXPECT_EQ(boundTo(ann.termID), phone);
    EXPECT_EQ(script_->dialIn("13800000002", annCode), 0) << "a code binds one call";

    // Given up, Bob's code binds nothing; a fresh one binds to him.
    bob.session->cancelPIN();
    EXPECT_EQ(script_->dialIn("13800000003", bobCode), 0);
    const short bobPhone = script_->dialIn("13800000003", bob.session->generatePIN());
    ASSERT_NE(bobPhone, 0);
    EXPECT_EQ(boundTo(bobPhone), bob.termID);
}

TEST_F(PstnCallIn, AScriptedCodeIsGivenToOneClientAtATime)
{
    script_->configure({{"Op.generatePIN.Result", "4711"}});
    const Client ann = login(201, "Ann");
    const Client bob = login(202, "Bob");
    EXPECT_EQ(ann.session->generatePIN(), "4711");
    EXPECT_EQ(ann.session->generatePIN(), "4711") << "asked again by its holder";
    const std::string bobCode = bob.session->generatePIN();
    EXPECT_NE(bobCode, "4711");
    EXPECT_EQ(boundTo(script_->dialIn("13800000004", "4711")), ann.termID);
}

TEST_F(PstnCallIn, ARegisteredNumberBindsWithoutACode)
{
    const Client ann = login(201, "Ann");
    const Client bob = login(202, "Bob");
    bob.session->setPSTNNumber("008613912345678", false);
    // The same number however the telephone network writes it; another number, or the
    // registered one with a wrong code, binds nobody.
    EXPECT_EQ(script_->dialIn("13700000000", ""), 0);
    EXPECT_EQ(script_->dialIn("+86 139 1234 5678", "1"), 0);
    const short phone = script_->dialIn("+86 139 1234 5678", "");
    ASSERT_NE(phone, 0);
    EXPECT_EQ(boundTo(phone), bob.termID);

    // A refused registration registers nothing.
    script_->configure({{"Op.setPSTNNumber.Exception", "Common::ConferenceError"}});
    EXPECT_THROW(ann.session->setPSTNNumber("13612345678", false), Common::ConferenceError);
    EXPECT_EQ(script_->dialIn("13612345678", ""), 0);
}

TEST_F(PstnCallIn, AClientThatLeftBindsNothing)
{
    const Client ann = login(201, "Ann");
    const std::string code = ann.session->generatePIN();
    ann.session->setPSTNNumber("13512345678", false);
    ann.session->exit("bye");
    ASSERT_TRUE(waitUntil([&] { return boundTo(ann.termID) == -1; }, 30000, 10));
    EXPECT_EQ(script_->dialIn("13512345678", code), 0);
    EXPECT_EQ(script_->dialIn("13512345678", ""), 0);
}

} // namespace
