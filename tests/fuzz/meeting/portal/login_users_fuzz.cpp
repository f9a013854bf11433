// The remembered accounts come from a settings file and a meeting blob from the portal:
// both are outside bytes. Input: any text. The account list (separators inside names
// escaped) must round-trip through its own format, and a text may reach the launcher
// only as one well-formed argument.
#include "meeting/portal/PortalAccounts.h"
#include "platform/MeetingBlob.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QList<SavedAccount> accounts = portal::parseLoginUsers(text);
    for (const SavedAccount& entry : accounts) {
        if (entry.account.isEmpty())
            std::abort();
    }
    if (portal::parseLoginUsers(portal::formatLoginUsers(accounts)) != accounts)
        std::abort();
    const QStringList args = portal::meetingStartArguments("/p/zentor", text);
    if (!args.isEmpty() && (args.size() != 2 || args[1].contains(' ') || args[1].startsWith('-') ||
                            !platform::isMeetingBlob(args[1].toStdString())))
        std::abort();
    return 0;
}
