// The test control server's meeting room telling the others of an entry: a client that
// does not answer holds nobody else back.
#include "tests/peers/RecordingMember.h"
#include "tests/peers/servers/control/MeetingRoom.h"

#include <gtest/gtest.h>

#include <Ice/Ice.h>

#include <string>
#include <vector>

namespace {

Ice::CommunicatorPtr makeCommunicator()
{
    Ice::StringSeq args{"--Ice.Default.EncodingVersion=1.0", "--Ice.Warn.Connections=0"};
    return Ice::initialize(args);
}

struct Client {
    Ice::ObjectAdapterPtr adapter;
    peers::CallbackLogPtr log = new peers::CallbackLog;
    Conference::ConferenceCallbackPrx proxy;
};

Conference::Member member(short termID, const std::string& nickname)
{
    Conference::Member m{};
    m.termID = termID;
    m.bindID = 0;
    m.termType = Conference::TERM_PC;
    m.nickname = nickname;
    m.actor = 0;
    m.audioStatus = Conference::AS_NOMIC;
    m.videoStatus = Conference::VS_NODEVICE;
    m.enableVideo = false;
    m.contactId.id = 0;
    m.contactId.type = Conference::CT_CLIENT;
    return m;
}

TEST(RoomFanout, ASilentClientDelaysNoOtherClientsEntry)
{
    // The clients live in a communicator of their own, so the room's calls cross a real
    // connection and a held adapter leaves them unanswered.
    const Ice::CommunicatorPtr clientSide = makeCommunicator();
    const Ice::CommunicatorPtr serverSide = makeCommunicator();
    std::vector<Client> clients(4);
    for (size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        c.adapter =
            clientSide->createObjectAdapterWithEndpoints("Client" + std::to_string(i), "tcp -h 127.0.0.1");
        const Ice::ObjectPrx object =
            c.adapter->add(peers::makeConferenceCallback(c.log), Ice::stringToIdentity("callback"));
        c.adapter->activate();
        c.proxy = Conference::ConferenceCallbackPrx::uncheckedCast(
            serverSide->stringToProxy(clientSide->proxyToString(object)));
    }
    // Long enough that a wait for the silent client would outlast the check below.
    const peers::MeetingRoomPtr room = new peers::MeetingRoom(120000);
    // Seated as a login does: each client's answer has left.
    for (size_t i = 0; i < clients.size(); ++i) {
        const short id = static_cast<short>(i + 1);
        room->seat(member(id, "m" + std::to_string(i + 1)), clients[i].proxy);
        room->answered(id, false);
    }
    // The first in the room (the first the entry goes to) answers nothing for now.
    clients[0].adapter->hold();

    const auto enter = [&room](const Conference::Member& m) {
        room->addScripted(m);
        room->announce(m);
    };
    enter(member(9, "newcomer"));
    for (size_t i = 1; i < clients.size(); ++i)
        EXPECT_TRUE(clients[i].log->waitForLine("ConferenceCallback.entered", 30000))
            << "client " << i + 1 << " did not hear of the entry while another client was silent";

    // The silent client hears of it once it answers again, and of the next entry after it.
    clients[0].adapter->activate();
    enter(member(10, "later"));
    EXPECT_TRUE(clients[0].log->waitFor(
        [](const std::vector<std::string>& lines) {
            std::vector<std::string> entries;
            for (const std::string& line : lines)
                if (line.rfind("ConferenceCallback.entered", 0) == 0)
                    entries.push_back(line);
            return entries.size() == 2 && entries[0].find("newcomer") != std::string::npos &&
                   entries[1].find("later") != std::string::npos;
        },
        30000))
        << "the silent client did not hear both entries in order";
    room->stop();
    serverSide->destroy();
    clientSide->destroy();
}

} // namespace
