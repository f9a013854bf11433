// The cookie of every asynchronous server request: what the request was about, handed
// back to the response object's handlers for their log lines and signals.
#pragma once

#include <Ice/LocalObject.h>

#include <string>

class BaseCallBackCookie : public Ice::LocalObject {
  public:
    BaseCallBackCookie(int id, const char* tag, int value) : tag(tag ? tag : ""), id(id), value(value) {}
    ~BaseCallBackCookie() override = default;

    std::string tag;
    int id;    // as a rule the terminal id the request concerns (low 16 bits)
    int value; // handed back in the response's signal
};
typedef IceUtil::Handle<BaseCallBackCookie> BaseCallBackCookiePtr;
