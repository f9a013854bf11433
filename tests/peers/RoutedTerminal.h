// What the servant tests against the test control server share: a record of the
// call-backs a test servant heard, and a terminal logged in through the router with one
// call-back servant.
#pragma once

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <ice/Control/Conference.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

// The call-backs a servant heard, one text a call, in order; safe across Ice threads.
class CallRecord {
  public:
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    bool saw(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
    }

  protected:
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    static std::string flag(bool b) { return b ? "true" : "false"; }

  private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

// One terminal with its own router session, logged in to meeting 12345 with one
// call-back servant under the given name.
class RoutedTerminal {
  public:
    ~RoutedTerminal()
    {
        if (communicator)
            communicator->destroy();
    }

    Conference::LoginResponse login(const std::string& routerProxy, const std::string& nickname,
                                    const std::string& servantName, const Ice::ObjectPtr& servant)
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Default.Router", routerProxy);
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        init.properties->setProperty("CallbackAdapter.Endpoints", "");
        communicator = Ice::initialize(init);
        auto router = Glacier2::RouterPrx::checkedCast(communicator->getDefaultRouter());
        router->createSession(nickname, "secret");
        Ice::ObjectAdapterPtr adapter =
            communicator->createObjectAdapterWithRouter("CallbackAdapter", router);
        Ice::Identity id;
        id.category = router->getCategoryForClient();
        id.name = servantName;
        Conference::LoginRequest request{};
        request.meetID = 12345;
        request.nickName = nickname;
        request.servants[servantName] = adapter->add(servant, id);
        adapter->activate();
        auto room = Conference::ConferenceRoomPrx::uncheckedCast(
            communicator->stringToProxy("c12345/ConferenceRoom @ c12345-ReplicaConfCtrlAdapters"));
        return room->login(request);
    }

    Ice::CommunicatorPtr communicator;
};

} // namespace peers
