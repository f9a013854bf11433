// What the relay's parts share: a member and a TCP connection as the relay keeps them.
// Included only by MediaRelay*.cpp.
#pragma once

#include "MediaRelay.h"

#include <array>
#include <map>
#include <vector>

namespace relay {

namespace wire = flk::wire;

struct MediaRelay::TcpConn {
    explicit TcpConn(boost::asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    std::array<uint8_t, 16384> buf{};
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    std::vector<uint8_t> writing;
    bool busy = false;
};

struct MediaRelay::Member {
    int id = 0;
    Peer peer;
    uint32_t meetId = 0;
    int16_t term = 0;
    uint32_t session = 0;
    std::string nickName;
    std::unique_ptr<flk::Link> link;
    std::map<uint32_t, wire::StreamOpen> streams;
    std::array<std::set<int>, wire::kMediaKindCount> dests;
    // Per destination and kind, the frame whose fragments are being skipped.
    std::map<std::pair<int, uint8_t>, uint32_t> skipping;
    flk::TimePoint lastHeard;
    // Listed in MediaRelay::m_touched this turn, and in m_sending.
    bool touched = false;
    bool sending = false;
    int audioLoss = 0;
    uint64_t keepalives = 0;
    uint64_t pingsEchoed = 0;
    // Per kind of this member's own media: frames given up for its receivers, and what
    // it was last told of its queue.
    std::array<uint32_t, wire::kMediaKindCount> dropped{};
    std::array<wire::RelayQueue, wire::kMediaKindCount> reported{};
    std::array<flk::TimePoint, wire::kMediaKindCount> reportedAt{};
};

} // namespace relay
