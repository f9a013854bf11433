// The address-book server's reply to "/groups" is outside bytes. Input: a reply body.
// A reply either fails and leaves the caller's containers alone, or gives exactly four
// entries per vector whose last one is empty.
#include "meeting/invite/AddressReplies.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QVector<VAddressBook::ContactMap> contacts(1);
    QVector<VAddressBook::GrpMap> groups(1);
    if (!addressReplies::decodeAddress(reply, contacts, groups)) {
        if (contacts.size() != 1 || groups.size() != 1)
            std::abort();
        return 0;
    }
    if (contacts.size() != 4 || groups.size() != 4 || !contacts[3].isEmpty() || !groups[3].isEmpty())
        std::abort();
    if (addressReplies::logExcerpt(reply).size() > 120)
        std::abort();
    return 0;
}
