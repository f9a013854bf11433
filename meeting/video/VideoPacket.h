// The 8-byte header in front of every camera frame sent through the media transport.
//   word 0 (little-endian): bits 0-15 sequence number, 16-18 device number, 19-21
//   camera id, 22 HD (definition 1), 23-28 crf modulo 64, 29 key frame, 30 full HD
//   (definition 2), 31 reserved 0.
//   word 1 (little-endian): milliseconds since the sender's start of encoding.
#pragma once

#include <cstddef>
#include <cstdint>

struct VideoPacketHeader {
    uint16_t sn = 0;
    int devID = 0;
    int camID = 0;
    int definition = 0;
    int crf = 0;
    bool key = false;
    uint32_t timeMs = 0;
};

namespace videopacket {

constexpr size_t kHeaderBytes = 8;

void write(uint8_t* out, const VideoPacketHeader& h);
// False when fewer than 8 bytes are given.
bool read(const uint8_t* data, size_t size, VideoPacketHeader& out);

// Whether a packet may go to the decoder after the packet numbered `last`: the next
// number, or a key frame. Number 0 is only the next one after 65535; a sender's
// restart begins with a key frame and passes as such, while a P-frame numbered 0
// after a loss would decode against the wrong reference.
bool continues(uint16_t last, const VideoPacketHeader& h);

} // namespace videopacket
