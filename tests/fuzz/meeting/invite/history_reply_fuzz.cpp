// The address-book server's reply to "/his" is outside bytes. Input: a reply body.
// A failed reply leaves the caller's list alone; participants outside the books never
// carry a mobile number.
#include "meeting/invite/AddressReplies.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QList<VAddressBook::MEET_HISTORY> meetings{VAddressBook::MEET_HISTORY()};
    if (!addressReplies::decodeHistory(reply, meetings)) {
        if (meetings.size() != 1)
            std::abort();
        return 0;
    }
    for (const VAddressBook::MEET_HISTORY& m : meetings)
        for (const VAddressBook::CONTACT_INFO& other : m.others)
            if (!other.mobile.isEmpty())
                std::abort();
    return 0;
}
