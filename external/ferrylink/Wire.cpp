/*
 * Turns message structs into packets and back. Writer's constructors put down the opening bytes,
 * the encoders append fields in a fixed order, and the matching decoders read them through Reader
 * in that same order, so a field added or moved on one side must change on the other too. Integers
 * go low byte first whatever the host's byte order. A failed read makes Reader fail for good, so
 * decoders read on and test ok() at the end; when they return false, the output may already be
 * partly filled.
 */
#include "Wire.h"

#include <cstring>

namespace flk {
namespace wire {

namespace {

// Builds one message in m_out. take() moves the buffer out, so it comes last.
class Writer {
  public:
    explicit Writer(Type type, size_t reserve = 32) : Writer(type, reserve, Bytes()) {}
    Writer(Type type, size_t reserve, Bytes&& reuse) : m_out(std::move(reuse))
    {
        // clear() keeps the capacity of a recycled buffer, so reserve() allocates only when the
        // new packet needs more than that.
        m_out.clear();
        m_out.reserve(reserve);
        u8(kMagic);
        u8(kVersion);
        u8(static_cast<uint8_t>(type));
        // Fills the header up to kHeaderSize; readHeader() does not look at this byte.
        u8(0);
    }
    // A control message starts with its type byte alone: it travels as the payload of a Data
    // packet, which already has the magic and version.
    explicit Writer(ControlType type) { u8(static_cast<uint8_t>(type)); }
    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v)
    {
        // 0x1234 goes out as 34 12.
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    // Texts are short (addresses, names): one length byte, cut at 255.
    void str(const std::string& s)
    {
        size_t n = s.size() > 255 ? 255 : s.size();
        u8(static_cast<uint8_t>(n));
        m_out.insert(m_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void raw(const uint8_t* p, size_t n)
    {
        // An empty payload may come with a null pointer, which then never enters pointer
        // arithmetic.
        if (n)
            m_out.insert(m_out.end(), p, p + n);
    }
    Bytes take() { return std::move(m_out); }

  private:
    Bytes m_out;
};

// Reads fields from bytes it does not own. Once a read runs short, every later one yields zero or
// an empty text, so no caller has to check each field.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size, size_t offset) : m_p(data), m_size(size), m_pos(offset)
    {
        // With m_pos beyond m_size the subtractions in left() and need() would wrap to huge
        // values; the failed state keeps both from using them.
        if (offset > size)
            m_ok = false;
    }
    bool ok() const { return m_ok; }
    size_t left() const { return m_ok ? m_size - m_pos : 0; }
    const uint8_t* here() const { return m_p + m_pos; }
    uint8_t u8()
    {
        if (!need(1))
            return 0;
        return m_p[m_pos++];
    }
    uint16_t u16()
    {
        if (!need(2))
            return 0;
        uint16_t v = static_cast<uint16_t>(m_p[m_pos] | (m_p[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32()
    {
        // Two statements fix the order, low half first; within one expression the order of the two
        // calls would be unspecified. With three bytes left, the low half is read, the high half
        // fails and ok() turns false.
        uint32_t lo = u16();
        uint32_t hi = u16();
        return lo | (hi << 16);
    }
    std::string str()
    {
        uint8_t n = u8();
        // A length byte of 0 is a valid empty text, so only ok() tells it from a failed read.
        if (!need(n))
            return std::string();
        std::string s(reinterpret_cast<const char*>(m_p + m_pos), n);
        m_pos += n;
        return s;
    }

  private:
    bool need(size_t n)
    {
        // Compares with what is left rather than adding n to m_pos, so no sum can overflow; m_pos
        // never passes m_size while m_ok holds.
        if (!m_ok || m_size - m_pos < n) {
            m_ok = false;
            return false;
        }
        return true;
    }
    const uint8_t* m_p;
    size_t m_size;
    size_t m_pos;
    bool m_ok = true;
};

bool typeIs(const uint8_t* data, size_t size, Type want)
{
    Type t;
    return readHeader(data, size, t) && t == want;
}

// Takes the raw byte, to be tested before it is cast to Kind. Control (4) passes here, 5 does not.
bool kindValid(uint8_t k)
{
    return k < kKindCount;
}

} // namespace

// Leaves type alone on failure. The type byte is not compared with the listed values, so callers
// must expect a Type that has no enumerator.
bool readHeader(const uint8_t* data, size_t size, Type& type)
{
    if (!data || size < kHeaderSize || data[0] != kMagic || data[1] != kVersion)
        return false;
    type = static_cast<Type>(data[2]);
    return true;
}

Bytes encode(const Probe& m)
{
    Writer w(Type::Probe);
    w.u32(m.id);
    w.u32(m.tick);
    return w.take();
}

Bytes encode(const ProbeAck& m)
{
    Writer w(Type::ProbeAck);
    w.u32(m.id);
    w.u32(m.tick);
    w.u16(m.port);
    w.str(m.ip);
    return w.take();
}

Bytes encode(const Hello& m)
{
    Writer w(Type::Hello, 64);
    w.u32(m.meetId);
    w.i16(m.termId);
    w.u16(m.lanPort);
    w.u32(m.session);
    w.str(m.userId);
    w.str(m.nickName);
    w.str(m.lanIp);
    return w.take();
}

Bytes encode(const Welcome& m)
{
    Writer w(Type::Welcome);
    w.u32(m.session);
    w.u16(m.port);
    w.str(m.ip);
    return w.take();
}

Bytes encodeBye()
{
    return Writer(Type::Bye).take();
}

Bytes encode(const Keepalive& m)
{
    Writer w(Type::Keepalive);
    w.u32(m.tick);
    return w.take();
}

Bytes encode(const KeepaliveAck& m)
{
    Writer w(Type::KeepaliveAck);
    w.u32(m.tick);
    w.u8(m.audioLossPercent);
    return w.take();
}

// The caller chooses Ping or PingEcho; both have the same layout, with the payload copied as it
// is.
Bytes encodePing(Type type, const uint8_t* payload, size_t size)
{
    Writer w(type, kHeaderSize + size);
    w.raw(payload, size);
    return w.take();
}

Bytes encode(const DataHeader& h, const uint8_t* payload, size_t size)
{
    return encode(h, payload, size, Bytes());
}

// The fields after the common header take 1+1+2+4+4+4+2+2 = 20 bytes, the 20 in kDataHeaderSize.
// The payload must not lie inside reuse, which is cleared before the payload is copied.
Bytes encode(const DataHeader& h, const uint8_t* payload, size_t size, Bytes&& reuse)
{
    Writer w(Type::Data, kDataHeaderSize + size, std::move(reuse));
    w.u8(static_cast<uint8_t>(h.kind));
    w.u8(h.flags);
    w.i16(h.srcTerm);
    w.u32(h.seq);
    w.u32(h.frameSeq);
    w.u32(h.frameSize);
    w.u16(h.fragIndex);
    w.u16(h.fragCount);
    w.raw(payload, size);
    return w.take();
}

Bytes encode(const Ack& m)
{
    Writer w(Type::Ack);
    w.u8(static_cast<uint8_t>(m.kind));
    w.u32(m.cumulative);
    return w.take();
}

Bytes encode(const LanHello& m, bool answer)
{
    // Question and answer differ only in the type byte.
    Writer w(answer ? Type::LanHelloAck : Type::LanHello);
    w.i16(m.termId);
    w.u32(m.meetId);
    w.u32(m.tick);
    return w.take();
}

Bytes encode(const LanIFrameRequest& m)
{
    Writer w(Type::LanIFrameRequest);
    w.u8(static_cast<uint8_t>(m.kind));
    w.i16(m.fromTerm);
    return w.take();
}

bool decode(const uint8_t* data, size_t size, Probe& m)
{
    if (!typeIs(data, size, Type::Probe))
        return false;
    Reader r(data, size, kHeaderSize);
    m.id = r.u32();
    m.tick = r.u32();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, ProbeAck& m)
{
    if (!typeIs(data, size, Type::ProbeAck))
        return false;
    Reader r(data, size, kHeaderSize);
    m.id = r.u32();
    m.tick = r.u32();
    m.port = r.u16();
    m.ip = r.str();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, Hello& m)
{
    if (!typeIs(data, size, Type::Hello))
        return false;
    Reader r(data, size, kHeaderSize);
    m.meetId = r.u32();
    m.termId = r.i16();
    m.lanPort = r.u16();
    m.session = r.u32();
    m.userId = r.str();
    m.nickName = r.str();
    m.lanIp = r.str();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, Welcome& m)
{
    if (!typeIs(data, size, Type::Welcome))
        return false;
    Reader r(data, size, kHeaderSize);
    m.session = r.u32();
    m.port = r.u16();
    m.ip = r.str();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, Keepalive& m)
{
    if (!typeIs(data, size, Type::Keepalive))
        return false;
    Reader r(data, size, kHeaderSize);
    m.tick = r.u32();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, KeepaliveAck& m)
{
    if (!typeIs(data, size, Type::KeepaliveAck))
        return false;
    Reader r(data, size, kHeaderSize);
    m.tick = r.u32();
    m.audioLossPercent = r.u8();
    // A short packet reads as 0 percent, which would pass the range test, so ok() is needed as
    // well.
    return r.ok() && m.audioLossPercent <= 100;
}

// Accepts both ping types without telling which it was; a caller that needs to know asks
// readHeader().
bool decodePing(const uint8_t* data, size_t size, const uint8_t*& payload, size_t& payloadSize)
{
    Type t;
    if (!readHeader(data, size, t) || (t != Type::Ping && t != Type::PingEcho))
        return false;
    // Points into data, so it is valid only as long as the caller's buffer.
    payload = data + kHeaderSize;
    payloadSize = size - kHeaderSize;
    return true;
}

bool decode(const uint8_t* data, size_t size, DataHeader& h, const uint8_t*& payload, size_t& payloadSize)
{
    if (!typeIs(data, size, Type::Data))
        return false;
    Reader r(data, size, kHeaderSize);
    // Stays a raw byte until it is checked, so h.kind never holds a value outside the enum.
    uint8_t kind = r.u8();
    h.flags = r.u8();
    h.srcTerm = r.i16();
    h.seq = r.u32();
    h.frameSeq = r.u32();
    h.frameSize = r.u32();
    h.fragIndex = r.u16();
    h.fragCount = r.u16();
    // Indexes count from 0: with fragCount 3, index 2 is the last and 3 is refused. A fragCount of
    // 0 fails by itself.
    if (!r.ok() || !kindValid(kind) || h.fragCount == 0 || h.fragIndex >= h.fragCount ||
        h.frameSize > kMaxFrameSize)
        return false;
    h.kind = static_cast<Kind>(kind);
    // Everything after the header is payload, not copied: a datagram of 1400 bytes leaves 1376. A
    // frameSize of 1000 then fails, while one of 5000 passes, since the rest comes in other
    // fragments.
    payload = r.here();
    payloadSize = r.left();
    // A fragment never carries more than the frame it belongs to.
    return payloadSize <= h.frameSize || (h.frameSize == 0 && payloadSize == 0);
}

bool decode(const uint8_t* data, size_t size, Ack& m)
{
    if (!typeIs(data, size, Type::Ack))
        return false;
    Reader r(data, size, kHeaderSize);
    uint8_t kind = r.u8();
    m.cumulative = r.u32();
    if (!r.ok() || !kindValid(kind))
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

bool decode(const uint8_t* data, size_t size, LanHello& m)
{
    Type t;
    // As with pings, both types pass and the caller learns the difference from readHeader().
    if (!readHeader(data, size, t) || (t != Type::LanHello && t != Type::LanHelloAck))
        return false;
    Reader r(data, size, kHeaderSize);
    m.termId = r.i16();
    m.meetId = r.u32();
    m.tick = r.u32();
    return r.ok();
}

bool decode(const uint8_t* data, size_t size, LanIFrameRequest& m)
{
    if (!typeIs(data, size, Type::LanIFrameRequest))
        return false;
    Reader r(data, size, kHeaderSize);
    uint8_t kind = r.u8();
    m.fromTerm = r.i16();
    if (!r.ok() || !kindValid(kind))
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

Bytes encodeControl(const StreamOpen& m)
{
    Writer w(ControlType::StreamOpen);
    w.u32(m.msid);
    w.u8(static_cast<uint8_t>(m.kind));
    w.u8(m.ioMode);
    w.i16(m.srcTerm);
    return w.take();
}

Bytes encodeControl(const StreamClose& m)
{
    Writer w(ControlType::StreamClose);
    w.u32(m.msid);
    return w.take();
}

Bytes encodeControl(const IFrameRequest& m)
{
    Writer w(ControlType::IFrameRequest);
    w.u8(static_cast<uint8_t>(m.kind));
    w.i16(m.targetTerm);
    w.i16(m.fromTerm);
    return w.take();
}

// Pause and resume share one body; only the type byte passed in tells them apart.
Bytes encodeControl(ControlType pauseOrResume, const PauseResume& m)
{
    Writer w(pauseOrResume);
    w.u8(static_cast<uint8_t>(m.kind));
    return w.take();
}

Bytes encodeControl(const RelayQueue& m)
{
    Writer w(ControlType::RelayQueue);
    w.u8(static_cast<uint8_t>(m.kind));
    w.u32(m.queuedBytes);
    w.u32(m.delayMs);
    w.u32(m.droppedFrames);
    return w.take();
}

// One byte is enough here, and values outside ControlType pass through for the caller to sort out.
bool readControlType(const uint8_t* data, size_t size, ControlType& type)
{
    if (!data || size < 1)
        return false;
    type = static_cast<ControlType>(data[0]);
    return true;
}

bool decodeControl(const uint8_t* data, size_t size, StreamOpen& m)
{
    // Offset 1 skips the type byte. It is not compared here or in the other decodeControl()
    // overloads, so the caller picks the overload by readControlType() first.
    Reader r(data, size, 1);
    m.msid = r.u32();
    uint8_t kind = r.u8();
    m.ioMode = r.u8();
    m.srcTerm = r.i16();
    // The bound is kMediaKindCount, not kKindCount: a stream of kind Control (4) is refused.
    // ioMode may be 0 to 3.
    if (!r.ok() || kind >= kMediaKindCount || m.ioMode > IoSendRecv)
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

bool decodeControl(const uint8_t* data, size_t size, StreamClose& m)
{
    Reader r(data, size, 1);
    m.msid = r.u32();
    return r.ok();
}

bool decodeControl(const uint8_t* data, size_t size, IFrameRequest& m)
{
    Reader r(data, size, 1);
    uint8_t kind = r.u8();
    m.targetTerm = r.i16();
    m.fromTerm = r.i16();
    if (!r.ok() || kind >= kMediaKindCount)
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

bool decodeControl(const uint8_t* data, size_t size, PauseResume& m)
{
    Reader r(data, size, 1);
    uint8_t kind = r.u8();
    if (!r.ok() || kind >= kMediaKindCount)
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

void patchDataSeq(Bytes& packet, uint32_t seq)
{
    // A buffer too short for a Data header stays as it is. The type is not checked, so callers
    // pass Data packets only.
    if (packet.size() < kDataHeaderSize)
        return;
    // seq starts at byte 8: four header bytes, then kind, flags and the two of srcTerm. Moving a
    // field before seq in encode() must change this offset. 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        packet[8 + i] = static_cast<uint8_t>(seq >> (8 * i));
}

const char* kindName(Kind kind)
{
    // Without a default, compilers can warn when a new Kind has no name here.
    switch (kind) {
    case Kind::Audio:
        return "audio";
    case Kind::Video:
        return "video";
    case Kind::Screen:
        return "screen";
    case Kind::Film:
        return "film";
    case Kind::Control:
        return "control";
    }
    return "?";
}

bool decodeControl(const uint8_t* data, size_t size, RelayQueue& m)
{
    Reader r(data, size, 1);
    uint8_t kind = r.u8();
    m.queuedBytes = r.u32();
    m.delayMs = r.u32();
    m.droppedFrames = r.u32();
    if (!r.ok() || kind >= kMediaKindCount)
        return false;
    m.kind = static_cast<Kind>(kind);
    return true;
}

} // namespace wire
} // namespace flk
