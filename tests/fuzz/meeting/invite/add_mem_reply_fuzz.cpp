// The address-book server's reply to "/add" is outside bytes. Input: a reply body.
// A reply that fails the decoder ("errCode" -1 or above 0, or no JSON object) leaves the
// contact unchanged.
#include "meeting/invite/AddressReplies.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    VAddressBook::CONTACT_INFO info;
    info.name = QStringLiteral("unchanged");
    if (!addressReplies::decodeAddMem(reply, info) && info.name != QLatin1String("unchanged"))
        std::abort();
    return 0;
}
