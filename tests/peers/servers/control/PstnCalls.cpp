#include "PstnCalls.h"

#include <map>

namespace peers {

namespace C = Conference;

std::shared_ptr<PstnCalls> PstnCalls::of(const MeetingRoomPtr& room)
{
    static std::mutex lock;
    static std::map<MeetingRoom*, std::shared_ptr<PstnCalls>> conferences;
    std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<PstnCalls>& entry = conferences[room.get()];
    if (!entry)
        entry = std::make_shared<PstnCalls>(room);
    return entry;
}

C::ContactIdType PstnCalls::host() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return host_;
}

void PstnCalls::setHost(const C::ContactIdType& id)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        host_ = id;
    }
    for (const C::Member& m : room_->members())
        if (m.termType == C::TERM_PHONE && m.contactId.id == id.id && m.contactId.type == id.type) {
            room_->setActor(0, m.termID, C::PSTN_HOST_AT);
            return;
        }
}

void PstnCalls::beginWith(const C::Contact& host)
{
    std::lock_guard<std::mutex> lock(mutex_);
    host_.id = host.id;
    host_.type = host.type;
}

C::ContactSeq PstnCalls::hostConnected(short termID)
{
    room_->setActor(0, termID, C::PSTN_HOST_AT);
    room_->callClients(0, [](const C::ConferenceCallbackPrx& c) { c->conferenceBegan(); });
    const C::ContactIdType hostId = host();
    C::ContactSeq next;
    const C::InvitedMembersDict invited = room_->invitees();
    auto pstn = invited.find(C::INV_TYPE_PSTN);
    if (pstn != invited.end())
        for (const C::InvitedMember& m : pstn->second)
            if (m.contact.id != hostId.id || m.contact.type != hostId.type)
                next.push_back(m.contact);
    return next;
}

} // namespace peers
