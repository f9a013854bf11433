// Calling in at the test control server: binding codes and registered numbers bind a
// telephone that dials the access number to the client that asked, and nothing else does.
#include "tests/peers/RecordingMember.h"
#include "tests/peers/ScriptedPeersTest.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

#include <memory>
#include <sstream>

namespace {

constexpr int kMeetId = 4377;

class PstnCallIn : public peers::ScriptedPeersTest {
  protected:
    struct Client {
        short termID = 0;
        Conference::ConferenceSessionPrx session;
    };

    // A member logged in through the router, as a client is.
    Client login(int memberID, const std::string& nick)
    {
        members_.push_back(
            std::make_unique<peers::RecordingMember>(peers_->value("ROUTER_PROXY"), memberID, nick));
        members_.back()->login(kMeetId);
        Client c;
        c.termID = members_.back()->termID();
        c.session = members_.back()->as<Conference::ConferenceSessionPrx>("ConferenceSession");
        return c;
    }

    // The terminal the member is bound to at the server (0: none, -1: not in the meeting).
    short boundTo(short termID) const
    {
        std::istringstream table(script_->roomMembers());
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream words(line);
            short id = 0;
            words >> id;
            const auto bind = line.find(" bind=");
            if (id == termID && bind != std::string::npos)
                return static_cast<short>(std::stoi(line.substr(bind + 6)));
        }
        return -1;
    }

    std::vector<std::unique_ptr<peers::RecordingMember>> members_;
};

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
