// The cookie of every invitation request: besides the operation's tag it carries the
// invite type and the request's contacts, so that each answer names what it answers.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"

#include <ice/Control/ConferenceContact.h>

class InviteCooks : public BaseCallBackCookie {
  public:
    InviteCooks(int id, const char* tag, int inviteType, const Conference::ContactSeq& contacts)
        : BaseCallBackCookie(id, tag, 0), inviteType(inviteType), contacts(contacts)
    {
    }

    const int inviteType;
    const Conference::ContactSeq contacts;
};
typedef IceUtil::Handle<InviteCooks> InviteCooksPtr;
