// What the protocol harnesses share: one communicator speaking encoding 1.0, as every peer
// does, a reader of one value of a generated type, and the body of a harness whose first
// byte picks what reads the bytes after it.
#pragma once

#include <Ice/Ice.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace icefuzz {

inline Ice::InitializationData encoding10()
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    return init;
}

// Destroyed at exit, so the run time does not complain of a communicator left behind.
inline const Ice::CommunicatorPtr& communicator()
{
    static const Ice::CommunicatorHolder holder(encoding10());
    return holder.communicator();
}

template <class T> void readOne(Ice::InputStream& in)
{
    T value;
    in.read(value);
}

// Reads the bytes after the first from an encoding 1.0 stream with read(stream, first byte);
// a refusal (an Ice exception) is the expected answer to bad bytes.
template <class Read> int readPicked(const uint8_t* data, size_t size, Read read)
{
    if (size < 1)
        return 0;
    const std::vector<Ice::Byte> bytes(data + 1, data + size);
    Ice::InputStream in(communicator(), Ice::Encoding_1_0, bytes);
    try {
        read(in, data[0]);
    } catch (const Ice::Exception&) {
    }
    return 0;
}

} // namespace icefuzz
