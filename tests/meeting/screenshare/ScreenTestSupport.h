// A scripted media transport and clock for the pacing and the receiver, and frames with
// a real header and a payload of the asked length.
#pragma once

#include "meeting/screenshare/ScreenTransport.h"
#include "meeting/screenshare/codec/ScreenFrame.h"

#include <QByteArray>

#include <list>
#include <memory>
#include <vector>

// Stands in for the transport and the clock: a test sets the plain fields, passes ports() to the
// code under test and reads the recorded sends afterwards. The functions capture this, so a
// changed field takes effect at the next call, and the object must neither move nor die while they
// are in use. Time moves only when the test changes now.
struct ScriptedTransport {
    struct Sent {
        uint32_t sn;
        bool iFrame;
    };
    int64_t now = 1000000;
    bool ready = true;
    unsigned backlog = 0;
    bool iFrameAsked = false;
    // When false, send reports failure and records nothing, so sent holds accepted frames only.
    bool accept = true;
    std::list<unsigned> lanWaiting;
    std::vector<Sent> sent;
    std::vector<std::pair<std::list<unsigned>, uint32_t>> sentToLan;
    int keyFrameRequests = 0;

    ScreenTransport ports()
    {
        ScreenTransport t;
        t.sendIsReady = [this] { return ready; };
        t.sendingSize = [this] { return backlog; };
        t.iFrameRequestCheck = [this] { return iFrameAsked; };
        t.send = [this](const uint8_t* data, unsigned size, bool iFrame) {
            screenframe::FrameHeader h;
            screenframe::readHeader(data, size, h);
            if (accept)
                sent.push_back({h.sn, iFrame});
            return accept;
        };
        t.lanIFrameRequests = [this](std::list<unsigned>& ids) {
            // Copied, not moved out: the same terminals keep asking until a sendToLan clears the
            // list.
            ids = lanWaiting;
            return unsigned(lanWaiting.size());
        };
        t.sendToLan = [this](std::list<unsigned>& ids, const uint8_t* data, unsigned size) {
            screenframe::FrameHeader h;
            screenframe::readHeader(data, size, h);
            sentToLan.emplace_back(ids, h.sn);
            lanWaiting.clear();
        };
        t.requestIFrame = [this] { ++keyFrameRequests; };
        t.tickMs = [this] { return now; };
        return t;
    }
};

inline QByteArray screenFrame(uint32_t sn, bool iFrame, int payloadBytes, short sharer = 3)
{
    screenframe::FrameHeader h;
    h.sn = sn;
    h.sharer = uint32_t(sharer);
    h.iFrame = iFrame;
    h.width = 64;
    h.height = 32;
    h.bpp = 32;
    h.payloadBytes = uint32_t(payloadBytes);
    // The fill covers the header's bytes too, and writeHeader then overwrites them. The payload is
    // filler, not an encoded picture, and its length is independent of the 64x32 size in the
    // header.
    QByteArray bytes(screenframe::kHeaderBytes + payloadBytes, '\x5A');
    screenframe::writeHeader(reinterpret_cast<uint8_t*>(bytes.data()), h);
    return bytes;
}
