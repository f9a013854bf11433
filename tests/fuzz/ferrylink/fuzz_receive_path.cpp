// The receive path a terminal runs for each datagram from the access server or the LAN:
// decoding, the link's ordering and acknowledgements, frame reassembly within its
// bounds, the delivery filter and the greeted set. The input is a sequence of
// datagrams, each preceded by one byte: bit 7 says LAN (else relay), bits 4-6 name the
// LAN sender, bits 0-3 give the datagram's length in units of 100 bytes (0: the rest).
#include "GreetedSet.h"
#include "Link.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace flk;
using wire::Kind;

namespace {

constexpr uint32_t kOurMeet = 77;
constexpr int kRelayPath = 0;
constexpr int kLanPath = 1;

struct Terminal {
    size_t sentBytes = 0;
    Link link{[this](const uint8_t*, size_t n) { sentBytes += n; }, false};
    // As over UDP: fragments that come in order are views of the datagram, which is read
    // into the same buffer each time.
    std::vector<uint8_t> readBuffer;
    Terminal() { link.setInOrderViews(true); }
    FrameAssembler assembler;
    DeliveryFilter filter;
    GreetedSet<uint8_t> greeted{4};
    TimePoint now = Clock::now();

    void deliver(int path, Fragment&& fragment)
    {
        Frame frame;
        if (!assembler.add(path, std::move(fragment), frame, now))
            return;
        if (frame.size() > wire::kMaxFrameSize)
            __builtin_trap();
        bool gap = false;
        (void)filter.check(frame, gap);
    }

    void fromRelay(const uint8_t* input, size_t size)
    {
        readBuffer.assign(input, input + size);
        const uint8_t* data = readBuffer.data();
        wire::Type type;
        if (!wire::readHeader(data, size, type))
            return;
        if (type == wire::Type::Ack) {
            wire::Ack ack;
            if (wire::decode(data, size, ack))
                link.onAck(ack, now);
            return;
        }
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (type != wire::Type::Data || !wire::decode(data, size, h, payload, n))
            return;
        std::vector<Fragment> ready;
        link.onData(h, payload, n, ready);
        for (Fragment& f : ready) {
            if (f.header.kind == Kind::Control) {
                wire::ControlType control;
                wire::RelayQueue queue;
                wire::IFrameRequest request;
                if (wire::readControlType(f.bytes(), f.size(), control)) {
                    (void)wire::decodeControl(f.bytes(), f.size(), queue);
                    (void)wire::decodeControl(f.bytes(), f.size(), request);
                }
                continue;
            }
            deliver(kRelayPath, std::move(f));
        }
        link.flushAcks();
        // What was kept (early packets, partial frames) must not refer to the buffer,
        // which goes back to the heap.
        readBuffer.clear();
        readBuffer.shrink_to_fit();
    }

    void fromLan(uint8_t sender, const uint8_t* data, size_t size)
    {
        wire::Type type;
        if (!wire::readHeader(data, size, type))
            return;
        if (type == wire::Type::LanHello || type == wire::Type::LanHelloAck) {
            wire::LanHello hello;
            if (wire::decode(data, size, hello) && acceptsLanGreeting(kOurMeet, hello.meetId))
                greeted.greet(sender, hello.termId, now);
            return;
        }
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (type != wire::Type::Data || !greeted.contains(sender) ||
            !wire::decode(data, size, h, payload, n) || h.kind == Kind::Control)
            return;
        deliver(kLanPath, Fragment{h, std::vector<uint8_t>(payload, payload + n)});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Terminal t;
    size_t pos = 0;
    while (pos < size) {
        uint8_t lead = data[pos++];
        size_t len = (lead & 0x0F) ? (lead & 0x0Fu) * 100u : size - pos;
        len = std::min(len, size - pos);
        if (lead & 0x80)
            t.fromLan(static_cast<uint8_t>((lead >> 4) & 7), data + pos, len);
        else
            t.fromRelay(data + pos, len);
        pos += len;
        t.now += std::chrono::milliseconds(7);
        t.link.onTimer(t.now);
    }
    return 0;
}
