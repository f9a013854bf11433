// Every decoder of the media link's packets and control messages on arbitrary bytes.
#include "Wire.h"

#include <cstddef>
#include <cstdint>

using namespace flk::wire;

// Runs every packet and control decoder on the same whole input, without choosing by the type
// read, so each one also meets bytes meant for the others. Apart from the data header's check,
// results are ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Type type;
    (void)readHeader(data, size, type);
    Probe probe;
    ProbeAck probeAck;
    Hello hello;
    Welcome welcome;
    Keepalive keepalive;
    KeepaliveAck keepaliveAck;
    DataHeader header;
    Ack ack;
    LanHello lanHello;
    LanIFrameRequest lanRequest;
    // Shared by the ping and data decoders, so the check below must directly follow the data
    // decoder's own call.
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    (void)decode(data, size, probe);
    (void)decode(data, size, probeAck);
    (void)decode(data, size, hello);
    (void)decode(data, size, welcome);
    (void)decode(data, size, keepalive);
    (void)decode(data, size, keepaliveAck);
    (void)decodePing(data, size, payload, payloadSize);
    if (decode(data, size, header, payload, payloadSize) && payloadSize > header.frameSize)
        __builtin_trap(); // a fragment never claims more than its frame
    (void)decode(data, size, ack);
    (void)decode(data, size, lanHello);
    (void)decode(data, size, lanRequest);

    // Control messages are frame contents, so their decoders get the bytes with no packet header
    // taken off.
    ControlType controlType;
    StreamOpen open;
    StreamClose close;
    IFrameRequest request;
    PauseResume pause;
    RelayQueue queue;
    (void)readControlType(data, size, controlType);
    (void)decodeControl(data, size, open);
    (void)decodeControl(data, size, close);
    (void)decodeControl(data, size, request);
    (void)decodeControl(data, size, pause);
    (void)decodeControl(data, size, queue);
    return 0;
}
