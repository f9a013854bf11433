// The machine's network adapters as the client reports them: per adapter its
// hardware address and its IPv4 addresses with their masks, in the order the system
// lists them. Loopback adapters are left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AdapterAddress {
    std::string ip;   // dotted text
    std::string mask; // dotted text
};

struct NetAdapter {
    std::string name;
    std::array<uint8_t, 6> mac{};
    std::vector<AdapterAddress> addresses;
};

std::vector<NetAdapter> listNetAdapters();

// "AA-BB-CC-DD-EE-FF": upper-case hexadecimal, joined by "-".
std::string macText(const std::array<uint8_t, 6>& mac);

// First IPv4 address of an adapter that is up, loopback excluded; empty when none.
std::string firstLocalIPv4();

} // namespace platform
