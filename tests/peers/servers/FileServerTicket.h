// The file-server login's `loginInfo`: what the control server vouches for about a
// member (meeting, terminal, whether it is a host), signed with a key the control
// server and the file servers share, so that a member cannot claim another's files.
#pragma once

#include <string>

namespace peers {

struct FileServerTicket {
    long long meetID = 0;
    short termID = 0;
    bool host = false;
};

// "meet:term:host:signature" with the signature in lower-case hexadecimal.
std::string signTicket(const FileServerTicket& ticket, const std::string& key);
// False when the text is malformed or its signature is not the key's.
bool readTicket(const std::string& text, const std::string& key, FileServerTicket& ticket);

// The shared key as its file holds it (surrounding white space dropped); empty when unreadable.
std::string readKeyFile(const std::string& path);

// Lower-case hexadecimal MD5 of bytes.
std::string md5Hex(const void* data, size_t size);

} // namespace peers
