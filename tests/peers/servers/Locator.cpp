// A small locator for the test peers: servers register their adapters through the
// locator registry, and aliases map the names clients use onto those adapters.
//
// Settings: Locator.Endpoints; Peer.Alias.<n>=<glob pattern> <adapter id> maps every
// adapter id that matches the pattern (e.g. "c*-ReplicaConfCtrlAdapters");
// Peer.Object.<n>=<identity> <adapter id> names a well-known object.
// Peer.Forward=<locator proxy> puts the locator in front of another one (the IceGrid
// registry): every name it does not hold itself is asked there, an alias's name after
// it was mapped, and servers register there. The registry has no pattern names, while
// every meeting's control server is named "c<m>-ReplicaConfCtrlAdapters".
// "--free-ports <n>" prints n loopback ports that are free right now, outside the range
// of ports outgoing connections take, and exits.
#include "tests/peers/PeerPrograms.h"
#include "tests/peers/servers/PeerProperties.h"
#include <Ice/Ice.h>

#include <arpa/inet.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, Ice::ObjectPrx> adapters;
    std::vector<std::pair<std::string, std::string>> aliases; // pattern -> adapter id
    std::map<Ice::Identity, std::string> objects;             // identity -> adapter id

    Ice::LocatorPrx forward; // null: this locator holds every name itself

    Ice::ObjectPrx resolve(const std::string& id)
    {
        std::string target = id;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = adapters.find(id);
            if (it != adapters.end())
                return it->second;
            for (const auto& [pattern, alias] : aliases) {
                if (fnmatch(pattern.c_str(), id.c_str(), 0) == 0) {
                    target = alias;
                    auto t = adapters.find(alias);
                    if (t != adapters.end())
                        return t->second;
                    break;
                }
            }
        }
        return forward ? forward->findAdapterById(target) : nullptr;
    }
};

class RegistryI : public Ice::LocatorRegistry {
  public:
    explicit RegistryI(Table& table) : table_(table) {}
    void setAdapterDirectProxy_async(const Ice::AMD_LocatorRegistry_setAdapterDirectProxyPtr& cb,
                                     const std::string& id, const Ice::ObjectPrx& proxy,
                                     const Ice::Current&) override
    {
        set(id, proxy);
        cb->ice_response();
    }
    void setReplicatedAdapterDirectProxy_async(
        const Ice::AMD_LocatorRegistry_setReplicatedAdapterDirectProxyPtr& cb, const std::string& id,
        const std::string& group, const Ice::ObjectPrx& proxy, const Ice::Current&) override
    {
        set(id, proxy);
        if (!group.empty())
            set(group, proxy);
        cb->ice_response();
    }
    void setServerProcessProxy_async(const Ice::AMD_LocatorRegistry_setServerProcessProxyPtr& cb,
                                     const std::string&, const Ice::ProcessPrx&, const Ice::Current&) override
    {
        cb->ice_response();
    }

  private:
    void set(const std::string& id, const Ice::ObjectPrx& proxy)
    {
        std::lock_guard<std::mutex> lock(table_.mutex);
        if (proxy)
            table_.adapters[id] = proxy;
        else
            table_.adapters.erase(id);
    }
    Table& table_;
};

class LocatorI : public Ice::Locator {
  public:
    LocatorI(Table& table, const Ice::LocatorRegistryPrx& registry) : table_(table), registry_(registry) {}
    void findObjectById_async(const Ice::AMD_Locator_findObjectByIdPtr& cb, const Ice::Identity& id,
                              const Ice::Current&) const override
    {
        std::string adapter;
        {
            std::lock_guard<std::mutex> lock(table_.mutex);
            auto it = table_.objects.find(id);
            if (it != table_.objects.end())
                adapter = it->second;
        }
        try {
            if (adapter.empty()) {
                cb->ice_response(table_.forward ? table_.forward->findObjectById(id) : nullptr);
                return;
            }
            Ice::ObjectPrx direct = table_.resolve(adapter);
            cb->ice_response(direct ? direct->ice_identity(id) : nullptr);
        } catch (const Ice::Exception& ex) {
            cb->ice_exception(ex);
        }
    }
    void findAdapterById_async(const Ice::AMD_Locator_findAdapterByIdPtr& cb, const std::string& id,
                               const Ice::Current&) const override
    {
        try {
            cb->ice_response(table_.resolve(id));
        } catch (const Ice::Exception& ex) {
            cb->ice_exception(ex);
        }
    }
    Ice::LocatorRegistryPrx getRegistry(const Ice::Current&) const override { return registry_; }

  private:
    Table& table_;
    Ice::LocatorRegistryPrx registry_;
};

// The ports the kernel hands out to outgoing connections (ip_local_port_range) can be
// taken by any connection on the machine between this choice and the servers' binds, so
// the ports chosen lie below that range, at random, each checked free by a bind.
int printFreePorts(int count)
{
    int ephemeralLow = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow;
    const int lowest = 10000;
    const int highest = std::max(ephemeralLow - 1, lowest + 1000);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(lowest, highest);
    std::vector<int> sockets;
    std::vector<int> ports;
    for (int tries = 0; static_cast<int>(ports.size()) < count && tries < 10000; ++tries) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(pick(random)));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::close(fd);
            continue;
        }
        sockets.push_back(fd); // held open so the ports printed are distinct
        ports.push_back(ntohs(addr.sin_port));
    }
    for (int fd : sockets)
        ::close(fd);
    if (static_cast<int>(ports.size()) < count) {
        std::cerr << "no free port" << std::endl;
        return 1;
    }
    for (size_t i = 0; i < ports.size(); ++i)
        std::cout << ports[i] << (i + 1 < ports.size() ? " " : "\n");
    return 0;
}

} // namespace

int peers::locatorMain(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--free-ports")
        return printFreePorts(std::atoi(argv[2]));
    try {
        Ice::InitializationData init = peers::peerInitData(argc, argv);
        // A forwarded look-up waits for the registry's answer in the dispatching thread.
        if (init.properties->getProperty("Ice.ThreadPool.Server.Size").empty())
            init.properties->setProperty("Ice.ThreadPool.Server.Size", "4");
        Ice::CommunicatorHolder holder(init);
        Ice::CommunicatorPtr communicator = holder.communicator();
        Ice::PropertiesPtr props = communicator->getProperties();

        Table table;
        for (const auto& [key, value] : props->getPropertiesForPrefix("Peer.Alias.")) {
            std::istringstream in(value);
            std::string pattern, adapter;
            if (in >> pattern >> adapter)
                table.aliases.emplace_back(pattern, adapter);
        }
        for (const auto& [key, value] : props->getPropertiesForPrefix("Peer.Object.")) {
            std::istringstream in(value);
            std::string identity, adapter;
            if (in >> identity >> adapter)
                table.objects[Ice::stringToIdentity(identity)] = adapter;
        }

        Ice::ObjectAdapterPtr adapter = communicator->createObjectAdapter("Locator");
        Ice::LocatorRegistryPrx registry;
        const std::string forward = props->getProperty("Peer.Forward");
        if (!forward.empty()) {
            table.forward = Ice::LocatorPrx::uncheckedCast(communicator->stringToProxy(forward));
            registry = table.forward->getRegistry();
        } else {
            registry = Ice::LocatorRegistryPrx::uncheckedCast(
                adapter->add(new RegistryI(table), Ice::stringToIdentity("LocatorRegistry")));
        }
        adapter->add(new LocatorI(table, registry), Ice::stringToIdentity("Locator"));
        adapter->activate();
        std::cout << "locator ready" << std::endl;
        communicator->waitForShutdown();
    } catch (const std::exception& ex) {
        std::cerr << "locator: " << ex.what() << std::endl;
        return 1;
    }
    return 0;
}
