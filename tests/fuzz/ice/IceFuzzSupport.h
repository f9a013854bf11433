// What the protocol harnesses share: one communicator speaking encoding 1.0, as every peer
// does, and a reader of one value of a generated type.
#pragma once

#include <Ice/Ice.h>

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

} // namespace icefuzz
