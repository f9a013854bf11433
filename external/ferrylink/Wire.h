// Packet codec of the media link (see WIRE.md). Shared by the library and by the
// access-server stand-in used in tests, so that both sides read one definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flk {
namespace wire {

constexpr uint8_t kMagic = 0xF7;
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 4;
// Datagrams stay below common path MTUs so that no IP fragmentation happens.
constexpr size_t kMaxDatagram = 1400;
constexpr size_t kDataHeaderSize = kHeaderSize + 20;
constexpr size_t kMaxFragmentPayload = kMaxDatagram - kDataHeaderSize;
// Largest media frame a receiver assembles; anything announced bigger is refused before
// any memory is taken for it.
constexpr uint32_t kMaxFrameSize = 8u * 1024u * 1024u;

enum class Type : uint8_t {
    Probe = 1,
    ProbeAck = 2,
    Hello = 3,
    Welcome = 4,
    Bye = 5,
    Keepalive = 6,
    KeepaliveAck = 7,
    Ping = 8,
    PingEcho = 9,
    Data = 16,
    Ack = 17,
    LanHello = 48,
    LanHelloAck = 49,
    LanIFrameRequest = 50,
};

// Channels of a link. Control carries the reliable control messages below.
enum class Kind : uint8_t { Audio = 0, Video = 1, Screen = 2, Film = 3, Control = 4 };
constexpr int kKindCount = 5;
constexpr int kMediaKindCount = 4;

enum FrameFlag : uint8_t {
    FrameKey = 0x01,
    FrameSecond = 0x02, // the sender's focus / priority flag
    FrameReplay = 0x04, // a key frame re-sent to chosen receivers: skips duplicate checks
};

// Control messages, carried whole in one Data fragment of the Control channel.
enum class ControlType : uint8_t {
    StreamOpen = 1,
    StreamClose = 2,
    IFrameRequest = 3,
    PauseSend = 4,
    ResumeSend = 5,
    RelayQueue = 6,
};

// Stream directions as the library and the relay agree on them.
enum IoMode : uint8_t { IoInactive = 0, IoSend = 1, IoRecv = 2, IoSendRecv = 3 };
constexpr int16_t kAnySource = -1;

struct Probe {
    uint32_t id = 0;
    uint32_t tick = 0;
};
struct ProbeAck {
    uint32_t id = 0;
    uint32_t tick = 0;
    uint16_t port = 0;
    std::string ip;
};
struct Hello {
    uint32_t meetId = 0;
    int16_t termId = 0;
    uint16_t lanPort = 0;
    uint32_t session = 0;
    std::string userId;
    std::string nickName;
    std::string lanIp;
};
struct Welcome {
    uint32_t session = 0;
    uint16_t port = 0;
    std::string ip;
};
struct Keepalive {
    uint32_t tick = 0;
};
struct KeepaliveAck {
    uint32_t tick = 0;
    uint8_t audioLossPercent = 0; // loss the server saw on our audio uplink
};
struct DataHeader {
    Kind kind = Kind::Audio;
    uint8_t flags = 0;
    int16_t srcTerm = 0;
    uint32_t seq = 0;      // per link, per channel
    uint32_t frameSeq = 0; // per source, per kind; kept end to end
    uint32_t frameSize = 0;
    uint16_t fragIndex = 0;
    uint16_t fragCount = 1;
};
struct Ack {
    Kind kind = Kind::Audio;
    uint32_t cumulative = 0; // every seq below this has arrived
};
struct LanHello {
    int16_t termId = 0;
    uint32_t meetId = 0;
    uint32_t tick = 0;
};
struct LanIFrameRequest {
    Kind kind = Kind::Screen;
    int16_t fromTerm = 0;
};

struct StreamOpen {
    uint32_t msid = 0;
    Kind kind = Kind::Audio;
    uint8_t ioMode = IoInactive;
    int16_t srcTerm = kAnySource;
};
struct StreamClose {
    uint32_t msid = 0;
};
struct IFrameRequest {
    Kind kind = Kind::Screen;
    int16_t targetTerm = kAnySource;
    int16_t fromTerm = 0;
};
struct PauseResume {
    Kind kind = Kind::Screen;
};
// The server's queue toward the slowest receiver of one of our streams: what the server
// holds of it, how long the oldest of that has waited, and how many of our frames the
// server has given up for that stream's receivers so far.
struct RelayQueue {
    Kind kind = Kind::Video;
    uint32_t queuedBytes = 0;
    uint32_t delayMs = 0;
    uint32_t droppedFrames = 0;
};

using Bytes = std::vector<uint8_t>;

// Reads a packet's common header; false for anything that is not ours.
bool readHeader(const uint8_t* data, size_t size, Type& type);

Bytes encode(const Probe&);
Bytes encode(const ProbeAck&);
Bytes encode(const Hello&);
Bytes encode(const Welcome&);
Bytes encodeBye();
Bytes encode(const Keepalive&);
Bytes encode(const KeepaliveAck&);
Bytes encodePing(Type type, const uint8_t* payload, size_t size);
Bytes encode(const DataHeader&, const uint8_t* payload, size_t size);
// The same into `reuse`, whose memory is kept: a sender that recycles its packets'
// buffers asks the heap for none per packet.
Bytes encode(const DataHeader&, const uint8_t* payload, size_t size, Bytes&& reuse);
Bytes encode(const Ack&);
Bytes encode(const LanHello&, bool answer);
Bytes encode(const LanIFrameRequest&);

// Decoders check every length against the bytes at hand; false on any short or
// inconsistent packet.
bool decode(const uint8_t* data, size_t size, Probe&);
bool decode(const uint8_t* data, size_t size, ProbeAck&);
bool decode(const uint8_t* data, size_t size, Hello&);
bool decode(const uint8_t* data, size_t size, Welcome&);
bool decode(const uint8_t* data, size_t size, Keepalive&);
bool decode(const uint8_t* data, size_t size, KeepaliveAck&);
bool decodePing(const uint8_t* data, size_t size, const uint8_t*& payload, size_t& payloadSize);
bool decode(const uint8_t* data, size_t size, DataHeader&, const uint8_t*& payload, size_t& payloadSize);
bool decode(const uint8_t* data, size_t size, Ack&);
bool decode(const uint8_t* data, size_t size, LanHello&);
bool decode(const uint8_t* data, size_t size, LanIFrameRequest&);

// Control messages (payload of a Control-channel fragment).
Bytes encodeControl(const StreamOpen&);
Bytes encodeControl(const StreamClose&);
Bytes encodeControl(const IFrameRequest&);
Bytes encodeControl(ControlType pauseOrResume, const PauseResume&);
Bytes encodeControl(const RelayQueue&);
bool readControlType(const uint8_t* data, size_t size, ControlType& type);
bool decodeControl(const uint8_t* data, size_t size, StreamOpen&);
bool decodeControl(const uint8_t* data, size_t size, StreamClose&);
bool decodeControl(const uint8_t* data, size_t size, IFrameRequest&);
bool decodeControl(const uint8_t* data, size_t size, PauseResume&);
bool decodeControl(const uint8_t* data, size_t size, RelayQueue&);

// Patches the link sequence number of an encoded Data packet in place (the relay
// re-sequences forwarded fragments for each receiver).
void patchDataSeq(Bytes& packet, uint32_t seq);

const char* kindName(Kind kind);

} // namespace wire
} // namespace flk
