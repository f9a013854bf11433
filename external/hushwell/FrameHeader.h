// The voice frame as it travels through the media transport: a 12-byte header of ours,
// then one Opus packet of 20 ms at 48 kHz mono.
//
//   offset size  field
//   0      1     magic 0xA7 (a frame of this engine)
//   1      1     version 1
//   2      4     sender stream id, little-endian: chosen at random when an engine
//                starts, so a receiver tells the senders apart (the transport does not
//                say who sent a frame)
//   6      2     sequence number, little-endian, +1 for every 20 ms the sender coded,
//                including frames it did not send during silence
//   8      4     timestamp in samples at 48 kHz, little-endian
//   12     n     Opus packet, 1 to 1275 bytes
//
// A frame with another magic or version, a packet of 0 or more than 1275 bytes is
// refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hushwell {

constexpr int kSampleRateHz = 48000;
constexpr int kFrameSamples = 960; // 20 ms
constexpr int kChunkSamples = 480; // 10 ms, the unit of the signal processing
constexpr size_t kFrameHeaderBytes = 12;
constexpr size_t kMaxOpusPacketBytes = 1275;
constexpr uint8_t kFrameMagic = 0xA7;
constexpr uint8_t kFrameVersion = 1;

struct FrameHeader {
    uint32_t streamId = 0;
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
};

// Writes header and packet into out (replacing its contents).
void writeFrame(const FrameHeader& header, const uint8_t* packet, size_t packetBytes,
                std::vector<uint8_t>& out);

// Reads a frame; on success the packet points into data.
bool parseFrame(const uint8_t* data, size_t size, FrameHeader& header, const uint8_t*& packet,
                size_t& packetBytes);

} // namespace hushwell
