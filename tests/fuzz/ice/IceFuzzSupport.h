// What the protocol harnesses share: one communicator speaking encoding 1.0, as every peer
// does, and a reader of one value of a generated type.
#pragma once

#include <Ice/Ice.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace icefuzz {

inline const Ice::CommunicatorPtr& communicator()
{
    static const Ice::CommunicatorPtr ic = [] {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        return Ice::initialize(init);
    }();
    return ic;
}

// The Ice 3.7 reader checks a sequence's count against the bytes left by multiplying
// count and minimum element size in 32 signed bits: a count near 2^31 divided by that
// size wraps, passes the check and is allocated (gigabytes; a fault of the run time,
// outside our code). Every count of 255 or more travels as 0xFF and four little-endian
// bytes, so an input in which any such five bytes could name a count large enough to
// wrap is left out. The bound holds for element sizes up to kLargestMinWireSize (the
// largest of our records' is 50 bytes) and still lies far above what the bytes of any
// input could hold, so the reader is still tried, and must refuse, with counts that
// the input cannot carry.
constexpr int64_t kLargestMinWireSize = 1024;

inline bool countsStayInIceCheck(const uint8_t* data, size_t size)
{
    const int64_t limit =
        (std::numeric_limits<int32_t>::max() - static_cast<int64_t>(size)) / kLargestMinWireSize;
    for (size_t i = 0; i + 4 < size; ++i) {
        if (data[i] != 0xFF)
            continue;
        const int64_t count = static_cast<int32_t>(
            static_cast<uint32_t>(data[i + 1]) | static_cast<uint32_t>(data[i + 2]) << 8 |
            static_cast<uint32_t>(data[i + 3]) << 16 | static_cast<uint32_t>(data[i + 4]) << 24);
        if (count >= limit)
            return false;
    }
    return true;
}

template <class T> void readOne(Ice::InputStream& in)
{
    T value;
    in.read(value);
}

} // namespace icefuzz
