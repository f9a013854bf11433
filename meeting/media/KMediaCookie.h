// The cookie of every media control request: the operation's name for the failure log.
#pragma once

#include <Ice/LocalObject.h>

#include <string>

class KMediaCookie : public Ice::LocalObject {
  public:
    KMediaCookie(const char* operation, int value) : operation(operation ? operation : ""), value(value) {}
    std::string operation;
    int value;
};
typedef IceUtil::Handle<KMediaCookie> KMediaCookiePtr;
