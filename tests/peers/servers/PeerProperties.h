// The properties every test server starts with: its command line, where every
// "--Prefix.Key=value" argument is a setting (not only the Ice ones), on encoding 1.0.
#pragma once

#include <Ice/Ice.h>

namespace peers {

inline Ice::InitializationData peerInitData(int argc, char* argv[])
{
    Ice::InitializationData init;
    Ice::StringSeq args = Ice::argsToStringSeq(argc, argv);
    init.properties = Ice::createProperties(args);
    init.properties->parseCommandLineOptions("", args);
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    return init;
}

} // namespace peers
