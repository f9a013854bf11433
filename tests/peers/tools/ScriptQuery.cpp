// zt_peer_query: what the test control server recorded, for scripts.
//   zt_peer_query "<script proxy>" logins          number of logins
//   zt_peer_query "<script proxy>" count <prefix>  recorded requests starting with prefix
//   zt_peer_query "<script proxy>" requests        every recorded request, one a line
//   zt_peer_query "<script proxy>" members         the meeting's member table
//   zt_peer_query "<script proxy>" lastlogin       the latest login request (nickname bytes,
//                                                  client properties, servant names)
//   zt_peer_query "<script proxy>" callback <op> [args...]  a call-back to the latest login
//                                                  (e.g. exeCmd sysstatus); prints its answer
//   zt_peer_query "<script proxy>" room <termID> <op> [args...]  the same to the client of
//                                                  one member (0: every client); "remove"
//                                                  takes the member's seat away; "lock 1"
//                                                  with id 0 locks the room ("lock 0" unlocks)
//   zt_peer_query "<script proxy>" member <termID> <Interface.op> [args...]  a call-back of a
//                                                  feature interface to the client of one
//                                                  member (see MemberCallbacks.cpp); prints
//                                                  its answer
//   zt_peer_query "<script proxy>" dialin <phone> [code]  a telephone calls in; prints
//                                                  its terminal id (0: bound to nobody)
// Exit code 1 when the server cannot be reached.
#include "tests/peers/PeerPrograms.h"
#include <Ice/Ice.h>

#include <tests/peers/slice/PeerScript.h>

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

int peers::scriptQueryMain(int argc, char** argv)
{
    if (argc < 3 || (!std::strcmp(argv[2], "count") && argc < 4)) {
        std::cerr << "usage: zt_peer_query <script proxy> logins|lastlogin|count <prefix>|requests|members|"
                     "configure KEY=VALUE...\n";
        return 2;
    }
    try {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        Ice::CommunicatorHolder holder(init);
        const ZtPeers::ScriptPrx script =
            ZtPeers::ScriptPrx::checkedCast(holder->stringToProxy(argv[1])->ice_invocationTimeout(5000));
        if (!script) {
            std::cerr << "zt_peer_query: not a script proxy\n";
            return 1;
        }
        const std::string what = argv[2];
        if (what == "logins") {
            std::cout << script->loginCount() << "\n";
        } else if (what == "count") {
            const std::string prefix = argv[3];
            int n = 0;
            for (const std::string& r : script->requests())
                n += r.rfind(prefix, 0) == 0 ? 1 : 0;
            std::cout << n << "\n";
        } else if (what == "callback" && argc > 3) {
            Ice::StringSeq args;
            for (int i = 4; i < argc; ++i)
                args.push_back(argv[i]);
            std::cout << script->callback(argv[3], args) << "\n";
        } else if (what == "dialin" && argc > 3) {
            std::cout << script->dialIn(argv[3], argc > 4 ? argv[4] : "") << "\n";
        } else if (what == "room" && argc > 4) {
            Ice::StringSeq args;
            for (int i = 5; i < argc; ++i)
                args.push_back(argv[i]);
            std::cout << script->conferenceCallback(static_cast<short>(std::stoi(argv[3])), argv[4], args)
                      << "\n";
        } else if (what == "member" && argc > 4) {
            Ice::StringSeq args;
            for (int i = 5; i < argc; ++i)
                args.push_back(argv[i]);
            std::cout << script->memberCallback(static_cast<short>(std::stoi(argv[3])), argv[4], args)
                      << "\n";
        } else if (what == "requests") {
            for (const std::string& r : script->requests())
                std::cout << r << "\n";
        } else if (what == "lastlogin") {
            // The latest login request as the server received it: the nickname's bytes in
            // hexadecimal, the client properties and the call-back servants' names.
            const Conference::LoginRequest login = script->lastLogin();
            std::cout << "meetID " << login.meetID << "\naccessID " << login.accessID << "\nnickName(hex)";
            for (unsigned char c : login.nickName)
                std::cout << " " << std::hex << static_cast<int>(c) << std::dec;
            std::cout << "\n";
            for (const auto& [key, value] : login.clientProps)
                std::cout << key << "=" << value << "\n";
            for (const auto& [name, proxy] : login.servants)
                std::cout << "servant " << name << "\n";
        } else if (what == "configure" && argc > 3) {
            // Changes the script of the running server: each KEY=VALUE as a scenario line
            // ("KEY=" removes the key).
            Conference::StringStringMap settings;
            for (int i = 3; i < argc; ++i) {
                const char* equals = std::strchr(argv[i], '=');
                if (!equals) {
                    std::cerr << "zt_peer_query: configure takes KEY=VALUE\n";
                    return 2;
                }
                settings[std::string(argv[i], static_cast<size_t>(equals - argv[i]))] = equals + 1;
            }
            script->configure(settings);
        } else if (what == "members") {
            std::cout << script->roomMembers();
        } else {
            std::cerr << "zt_peer_query: unknown query " << what << "\n";
            return 2;
        }
    } catch (const ZtPeers::CallbackFailed& e) {
        std::cerr << "zt_peer_query: " << e.reason << "\n";
        return 1;
    } catch (const Ice::Exception& e) {
        std::cerr << "zt_peer_query: " << e.what() << "\n";
        return 1;
    } catch (const std::invalid_argument&) {
        std::cerr << "zt_peer_query: a terminal id is a number\n";
        return 2;
    }
    return 0;
}
