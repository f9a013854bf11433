// media_relay: the access-server stand-in for media tests and the demo.
//   media_relay [--address A] [--port N] [--control-port N] [--delay-ms N] [--loss-pct N] [--no-udp]
// Prints "MEDIA_RELAY READY port=<p> control=<c>" once it listens (loopback only: the media
// port on A, an address of 127.0.0.0/8, default 127.0.0.1; the control port on 127.0.0.1), then
// serves until SIGTERM/SIGINT. The control port takes one command per line (see
// MediaRelay::command): PING, DELAY, LOSS, UDP ON|OFF, ALLOC, FREE, MEMBERS, STREAMS, KEEPALIVES, PINGS.
#include "MediaRelay.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    relay::Options opt;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](const char* name) -> unsigned {
            if (i + 1 >= argc) {
                std::cerr << name << " needs a value\n";
                std::exit(2);
            }
            return static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        };
        if (!std::strcmp(argv[i], "--address") && i + 1 < argc) {
            boost::system::error_code ec;
            opt.address = boost::asio::ip::make_address_v4(argv[++i], ec);
            if (ec || !opt.address.is_loopback()) {
                std::cerr << "--address takes an address of 127.0.0.0/8\n";
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--port"))
            opt.port = static_cast<unsigned short>(next("--port"));
        else if (!std::strcmp(argv[i], "--control-port"))
            opt.controlPort = static_cast<unsigned short>(next("--control-port"));
        else if (!std::strcmp(argv[i], "--delay-ms"))
            opt.delayMs = next("--delay-ms");
        else if (!std::strcmp(argv[i], "--loss-pct"))
            opt.lossPercent = next("--loss-pct");
        else if (!std::strcmp(argv[i], "--no-udp"))
            opt.udp = false;
        else {
            std::cerr << "unknown option " << argv[i] << "\n";
            return 2;
        }
    }
    try {
        boost::asio::io_context io;
        relay::MediaRelay relay(io, opt);
        boost::asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&io](boost::system::error_code, int) { io.stop(); });
        std::cout << "MEDIA_RELAY READY port=" << relay.port() << " control=" << relay.controlPort()
                  << std::endl;
        io.run();
    } catch (const std::exception& e) {
        std::cerr << "media_relay: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
