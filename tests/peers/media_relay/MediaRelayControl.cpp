// The relay's control port: one command per line from a test, one answer line back.
#include "MediaRelay.h"
#include "MediaRelayParts.h"

#include <functional>
#include <sstream>

namespace relay {

using flk::wire::Kind;

namespace {

// Maps a kind word of ALLOC or FREE to its enum value. The match is exact and case-sensitive; on
// failure `kind` stays unset, so callers must test the result before they read it.
bool parseKind(const std::string& text, Kind& kind)
{
    // The position is the enum value: "screen" at index 2 becomes Kind 2. Keep this order in step
    // with wire::Kind, and the list at least kMediaKindCount long.
    static const char* names[] = {"audio", "video", "screen", "film"};
    for (int i = 0; i < wire::kMediaKindCount; ++i)
        if (text == names[i]) {
            kind = static_cast<Kind>(i);
            return true;
        }
    return false;
}

} // namespace

void MediaRelay::startControlAccept()
{
    auto sock = std::make_shared<tcp::socket>(m_io);
    m_control.async_accept(*sock, [this, sock](boost::system::error_code ec) {
        // An aborted accept ends the loop here; after other errors the relay goes on accepting.
        if (ec == boost::asio::error::operation_aborted)
            return;
        if (!ec) {
            auto buf = std::make_shared<boost::asio::streambuf>();
            // The function holds a pointer to itself, which keeps the socket and buffer alive
            // between commands. That cycle ends only when *reader is emptied, as both error paths
            // do; a new exit path must do the same.
            auto reader = std::make_shared<std::function<void()>>();
            *reader = [this, sock, buf, reader] {
                boost::asio::async_read_until(
                    *sock, *buf, '\n', [this, sock, buf, reader](boost::system::error_code ec, size_t) {
                        if (ec) {
                            *reader = nullptr;
                            return;
                        }
                        std::istream is(buf.get());
                        std::string line;
                        // Takes one line only. Further lines that arrived with it stay in the
                        // buffer for the next read.
                        std::getline(is, line);
                        if (!line.empty() && line.back() == '\r')
                            line.pop_back();
                        // The shared string must outlive the asynchronous write. The next read
                        // starts only once the write is done, so answers keep the order of the
                        // commands.
                        auto answer = std::make_shared<std::string>(command(line) + "\n");
                        boost::asio::async_write(*sock, boost::asio::buffer(*answer),
                                                 [answer, reader](boost::system::error_code ec, size_t) {
                                                     if (!ec && *reader)
                                                         (*reader)();
                                                     else
                                                         *reader = nullptr;
                                                 });
                    });
            };
            (*reader)();
        }
        // Accepts again at once, so several control connections can be open together.
        startControlAccept();
    });
}

// Words after the expected arguments are ignored, and an empty line gets the unknown-command
// answer.
std::string MediaRelay::command(const std::string& line)
{
    std::istringstream is(line);
    std::string cmd;
    is >> cmd;
    if (cmd == "PING")
        return "OK";
    if (cmd == "DELAY") {
        unsigned v;
        if (!(is >> v))
            return "ERR usage: DELAY <ms>";
        m_opt.delayMs = v;
        return "OK";
    }
    if (cmd == "LOSS") {
        unsigned v;
        if (!(is >> v) || v > 100)
            return "ERR usage: LOSS <percent>";
        m_opt.lossPercent = v;
        // A new percentage starts with nothing carried over from the old one.
        m_lossAccumulator = 0;
        return "OK";
    }
    if (cmd == "UDP") {
        std::string v;
        is >> v;
        if (v == "OFF") {
            boost::system::error_code ec;
            if (m_udp)
                m_udp->close(ec);
            m_udp.reset();
            // Datagrams still queued for the closed socket are dropped with it.
            m_udpOut.clear();
            return "OK";
        }
        if (v == "ON") {
            openUdp();
            return m_udp ? "OK" : "ERR cannot bind";
        }
        return "ERR usage: UDP ON|OFF";
    }
    if (cmd == "ALLOC" || cmd == "FREE") {
        uint32_t meet;
        int src, dst;
        std::string kindText;
        Kind kind;
        if (!(is >> meet >> src >> kindText >> dst) || !parseKind(kindText, kind))
            return "ERR usage: " + cmd + " <meeting> <source> audio|video|screen|film <destination>";
        // "ALLOC 7 2 video 5" gives the key (7, 2, 1, 5). The terminals are narrowed to the 16
        // bits that Member::term has.
        auto key = std::make_tuple(meet, static_cast<int16_t>(src), static_cast<uint8_t>(kind),
                                   static_cast<int16_t>(dst));
        // The set holds a key once, so one FREE undoes repeated ALLOCs, and freeing an absent key
        // still answers OK. Neither command checks that the terminals are connected.
        if (cmd == "ALLOC")
            m_alloc.insert(key);
        else
            m_alloc.erase(key);
        refreshAllocations();
        return "OK";
    }
    if (cmd == "MEMBERS") {
        uint32_t meet;
        if (!(is >> meet))
            return "ERR usage: MEMBERS <meeting>";
        // Sorts the terminals and merges duplicates: members with terminals 5, 2 and 5 give "OK 2
        // 5". A meeting without members gives a bare "OK".
        std::set<int> terms;
        for (const auto& m : m_members)
            if (m.second->meetId == meet)
                terms.insert(m.second->term);
        std::string out = "OK";
        for (int t : terms)
            out += " " + std::to_string(t);
        return out;
    }
    if (cmd == "KEEPALIVES" || cmd == "PINGS") {
        uint32_t meet;
        int term;
        if (!(is >> meet >> term))
            return "ERR usage: " + cmd + " <meeting> <terminal>";
        // Members are walked by ascending id, so the lowest id answers if two share a meeting and
        // terminal.
        for (const auto& m : m_members)
            if (m.second->meetId == meet && m.second->term == term)
                return "OK " + std::to_string(cmd == "PINGS" ? m.second->pingsEchoed : m.second->keepalives);
        return "ERR no such member";
    }
    if (cmd == "STREAMS") {
        uint32_t meet;
        int term;
        if (!(is >> meet >> term))
            return "ERR usage: STREAMS <meeting> <terminal>";
        for (const auto& m : m_members)
            if (m.second->meetId == meet && m.second->term == term)
                return "OK " + std::to_string(m.second->streams.size());
        return "ERR no such member";
    }
    return "ERR unknown command";
}

} // namespace relay
