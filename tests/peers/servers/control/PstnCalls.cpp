/*
 * Leads an incoming telephone call to the client it belongs to, through two tables that map live
 * codes and plain numbers to terminal ids, and keeps the host whose role the room is told of.
 * newCode and registerNumber fill the tables and dialIn reads them. mutex_ guards the host and the
 * tables; it is released before the room is called.
 */
#include "PstnCalls.h"

#include <map>

namespace peers {

namespace C = Conference;

std::shared_ptr<PstnCalls> PstnCalls::of(const MeetingRoomPtr& room)
{
    static std::mutex lock;
    static std::map<MeetingRoom*, std::shared_ptr<PstnCalls>> conferences;
    std::lock_guard<std::mutex> guard(lock);
    // A room seen for the first time gets an empty pointer here. The lock covers the test and the
    // creation, so two callers share one object.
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
    // host() takes mutex_ itself, which is not recursive, so it must not be called with the lock
    // held.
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

std::string PstnCalls::newCode(short termID, const std::string& scripted)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The client's old code goes first, so a script may give it the same code again.
    for (auto it = codes_.begin(); it != codes_.end();)
        it = it->second == termID ? codes_.erase(it) : std::next(it);
    std::string code = scripted;
    // A scripted code that is still live for another client is passed over for the counter: the
    // first is "271828", then "271829".
    while (code.empty() || codes_.count(code))
        code = std::to_string(nextCode_++);
    codes_[code] = termID;
    return code;
}

void PstnCalls::dropCode(short termID)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = codes_.begin(); it != codes_.end();)
        it = it->second == termID ? codes_.erase(it) : std::next(it);
}

void PstnCalls::registerNumber(short termID, const std::string& number)
{
    const std::string plain = plainNumber(number);
    if (plain.empty())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    numbers_[plain] = termID;
}

short PstnCalls::dialIn(const std::string& phone, const std::string& code)
{
    short pc = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto byCode = code.empty() ? codes_.end() : codes_.find(code);
        auto byNumber = numbers_.find(plainNumber(phone));
        if (byCode != codes_.end()) {
            pc = byCode->second;
            // A code is used up here, even if the account lookup below fails; a registered number
            // stays.
            codes_.erase(byCode);
        } else if (!code.empty()) {
            return 0; // a wrong code is refused even from a registered number
        } else if (byNumber != numbers_.end()) {
            pc = byNumber->second;
        }
    }
    C::ContactIdType account{};
    if (pc == 0 || !room_->accountOf(pc, account))
        return 0;
    C::Contact contact{};
    contact.id = account.id;
    contact.type = account.type;
    contact.phone = phone;
    return room_->enterPhone(contact);
}

void PstnCalls::reset()
{
    // nextCode_ runs on, so the counter does not repeat codes from before the reset.
    std::lock_guard<std::mutex> lock(mutex_);
    host_ = {0, 0};
    codes_.clear();
    numbers_.clear();
}

std::string PstnCalls::plainNumber(const std::string& number)
{
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9')
            digits += c;
    // "+86 13800000000" gives 13 digits and loses the "86"; an 11-digit number that starts with 86
    // keeps it.
    if (digits.rfind("0086", 0) == 0)
        digits.erase(0, 4);
    else if (digits.size() > 11 && digits.rfind("86", 0) == 0)
        digits.erase(0, 2);
    return digits;
}

} // namespace peers
