#include "PstnCalls.h"

#include <chrono>
#include <thread>

namespace peers {

namespace C = Conference;

std::shared_ptr<PstnCalls> PstnCalls::of(const ScriptStatePtr& script, const MeetingRoomPtr& room)
{
    static std::mutex lock;
    static std::map<MeetingRoom*, std::shared_ptr<PstnCalls>> calls;
    std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<PstnCalls>& entry = calls[room.get()];
    if (!entry)
        entry = std::make_shared<PstnCalls>(script, room);
    return entry;
}

C::ContactIdType PstnCalls::host() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return host_;
}

void PstnCalls::setHost(const C::ContactIdType& id)
{
    short termID = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        host_ = id;
        auto it = connected_.find(id.id);
        if (it != connected_.end())
            termID = it->second;
    }
    if (termID != 0)
        room_->setActor(0, termID, C::PSTN_HOST_AT);
}

void PstnCalls::invite(const C::ContactSeq& contacts)
{
    bool began = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        invited_.insert(invited_.end(), contacts.begin(), contacts.end());
        began = began_;
    }
    if (!began)
        return;
    auto self = shared_from_this();
    std::thread([self, contacts] {
        for (const C::Contact& c : contacts)
            self->call(c, false);
    }).detach();
}

void PstnCalls::begin(const C::Contact& host)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        host_.id = host.id;
        host_.type = host.type;
    }
    auto self = shared_from_this();
    std::thread([self, host] {
        // A host who does not answer begins nothing.
        if (!self->call(host, true))
            return;
        std::vector<C::Contact> invited;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->began_ = true;
            invited = self->invited_;
        }
        self->room_->callClients(0, [](const C::ConferenceCallbackPrx& c) { c->conferenceBegan(); });
        for (const C::Contact& c : invited)
            if (c.id != host.id)
                self->call(c, false);
    }).detach();
}

void PstnCalls::cancel(const C::ContactIdType& id)
{
    C::Contact contact;
    contact.id = id.id;
    contact.type = id.type;
    short termID = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto called = called_.find(id.id);
        if (called != called_.end())
            contact = called->second;
        auto it = connected_.find(id.id);
        if (it != connected_.end()) {
            termID = it->second;
            connected_.erase(it);
        }
    }
    tell(contact, 4);
    if (termID != 0)
        room_->remove(termID, termID, "hangup");
}

void PstnCalls::tell(const C::Contact& contact, int state)
{
    C::InvitedMember member;
    member.contact = contact;
    member.flag = false;
    member.state = state;
    script_->record("pstn.state " + contact.phone + " " + std::to_string(state));
    room_->callClients(
        0, [member](const C::ConferenceCallbackPrx& c) { c->inviteStateChanged(C::INV_TYPE_PSTN, member); });
}

short PstnCalls::enter(const C::Contact& contact)
{
    C::Member m;
    m.termID = room_->freeTermID(100);
    m.bindID = 0;
    m.termType = 2;
    m.nickname = contact.name.empty() ? contact.phone : contact.name;
    m.actor = 0;
    m.audioStatus = C::ASTATUS(3);
    m.videoStatus = C::VSTATUS();
    m.enableVideo = false;
    m.contactId.id = contact.id;
    m.contactId.type = contact.type;
    m.phoneNumber = contact.phone;
    room_->addScripted(m);
    room_->announce(m);
    return m.termID;
}

bool PstnCalls::call(const C::Contact& contact, bool asHost)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        called_[contact.id] = contact;
    }
    const int stepMs = script_->getInt("Pstn.StepMs", 50);
    const auto pause = [stepMs] { std::this_thread::sleep_for(std::chrono::milliseconds(stepMs)); };
    const std::string outcome = script_->get("Pstn.Outcome." + contact.phone);
    std::vector<int> states = {1, 2, 3};
    if (outcome == "noanswer")
        states = {1, 2, 5};
    else if (outcome == "busy")
        states = {1, 8};
    else if (outcome == "balance_less")
        states = {102};
    for (int state : states) {
        pause();
        tell(contact, state);
    }
    if (states.back() != 3)
        return false;
    const short termID = enter(contact);
    bool host = asHost;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connected_[contact.id] = termID;
        host = host || host_.id == contact.id;
    }
    if (host)
        room_->setActor(0, termID, C::PSTN_HOST_AT);
    return true;
}

} // namespace peers
