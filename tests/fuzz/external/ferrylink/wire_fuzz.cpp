// The media link reads datagrams from the network. Input: packets, each preceded by
// its length as u16 (as over TCP). Each one goes through the header check, the decoder
// of its type and, for data, the receive path of a link: ordering, frame assembly,
// the delivery filter and the control messages a finished control frame carries.
#include "Link.h"
#include "Wire.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace flk;

// Cuts the input into packets and sends each to the decoder its header names. One Receiver lasts
// for the whole input, so what one packet leaves in the link, assembler and filter meets the
// packets after it. Data packets go through onData, and the control frames finished there go on to
// onControl. A refused packet is dropped without a word; a result that breaks a checked rule
// aborts. The link's send callback discards its bytes, and now is read once, when the Receiver is
// built.
struct Receiver {
    Link link{[](const uint8_t*, size_t) {}, false};
    FrameAssembler assembler;
    DeliveryFilter filter;
    TimePoint now = Clock::now();
};

void onControl(const Frame& frame)
{
    wire::ControlType type;
    if (!wire::readControlType(frame.data.data(), frame.data.size(), type))
        return;
    wire::StreamOpen open;
    wire::StreamClose close;
    wire::IFrameRequest request;
    wire::PauseResume pause;
    // All four decoders run whatever type was read, so each also meets messages meant for the
    // others.
    wire::decodeControl(frame.data.data(), frame.data.size(), open);
    wire::decodeControl(frame.data.data(), frame.data.size(), close);
    wire::decodeControl(frame.data.data(), frame.data.size(), request);
    wire::decodeControl(frame.data.data(), frame.data.size(), pause);
}

void onData(Receiver& r, const uint8_t* data, size_t size)
{
    wire::DataHeader header;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    if (!wire::decode(data, size, header, payload, payloadSize))
        return;
    // An end equal to data + size is allowed, so an empty payload at the very end of the packet
    // passes.
    if (payloadSize > size || payload < data || payload + payloadSize > data + size)
        std::abort();
    std::vector<Fragment> ready;
    r.link.onData(header, payload, payloadSize, ready);
    for (Fragment& fragment : ready) {
        Frame frame;
        // The fragment is moved into the call, so nothing below may read it; frame counts only
        // when add returns true.
        if (!r.assembler.add(0, std::move(fragment), frame))
            continue;
        if (frame.data.size() > wire::kMaxFrameSize)
            std::abort();
        bool gap = false;
        // The filter's answer and gap are not used: a control frame is decoded whatever the filter
        // says.
        r.filter.check(frame, gap);
        if (frame.kind == wire::Kind::Control)
            onControl(frame);
    }
}

void onPacket(Receiver& r, const uint8_t* data, size_t size)
{
    wire::Type type;
    if (!wire::readHeader(data, size, type))
        return;
    switch (type) {
    case wire::Type::Probe: {
        wire::Probe p;
        wire::decode(data, size, p);
        break;
    }
    case wire::Type::ProbeAck: {
        wire::ProbeAck p;
        if (wire::decode(data, size, p) && p.ip.size() > 255)
            std::abort();
        break;
    }
    case wire::Type::Hello: {
        wire::Hello h;
        if (wire::decode(data, size, h)) {
            // What was read must survive being written again.
            const wire::Bytes again = wire::encode(h);
            wire::Hello h2;
            if (!wire::decode(again.data(), again.size(), h2) || h2.userId != h.userId ||
                h2.nickName != h.nickName || h2.lanIp != h.lanIp || h2.meetId != h.meetId)
                std::abort();
        }
        break;
    }
    case wire::Type::Welcome: {
        wire::Welcome w;
        wire::decode(data, size, w);
        break;
    }
    case wire::Type::Keepalive: {
        wire::Keepalive k;
        wire::decode(data, size, k);
        break;
    }
    case wire::Type::KeepaliveAck: {
        wire::KeepaliveAck k;
        wire::decode(data, size, k);
        break;
    }
    case wire::Type::Ping:
    case wire::Type::PingEcho: {
        const uint8_t* payload = nullptr;
        size_t payloadSize = 0;
        // The && keeps the pointer sum away from a refused ping, whose payload may still be null.
        if (wire::decodePing(data, size, payload, payloadSize) && payload + payloadSize > data + size)
            std::abort();
        break;
    }
    case wire::Type::Data:
        onData(r, data, size);
        break;
    case wire::Type::Ack: {
        wire::Ack a;
        if (wire::decode(data, size, a))
            r.link.onAck(a, r.now);
        break;
    }
    case wire::Type::LanHello:
    case wire::Type::LanHelloAck: {
        wire::LanHello l;
        wire::decode(data, size, l);
        break;
    }
    case wire::Type::LanIFrameRequest: {
        wire::LanIFrameRequest l;
        wire::decode(data, size, l);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Receiver receiver;
    size_t pos = 0;
    // A length needs two bytes, so a single byte left at the end is ignored.
    while (pos + 2 <= size) {
        // Low byte first: the bytes 05 01 give 5 + 256 = 261.
        const size_t length = data[pos] | (static_cast<size_t>(data[pos + 1]) << 8);
        pos += 2;
        // A length beyond the input is cut: 261 with 10 bytes left takes 10. pos never passes size
        // here, so the subtraction cannot wrap. A length of 0 still hands on an empty packet.
        const size_t take = length < size - pos ? length : size - pos;
        // A copy of exactly the packet's bytes, so a read past its end is seen.
        const std::vector<uint8_t> packet(data + pos, data + pos + take);
        onPacket(receiver, packet.data(), packet.size());
        pos += take;
    }
    // Runs once per input, after the last packet, so it sees the state all of them left in the
    // link.
    receiver.link.flushAcks();
    return 0;
}
