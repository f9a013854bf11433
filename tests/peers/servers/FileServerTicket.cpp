/*
 * Turns a member's ticket into signed text and back, and holds the key and digest helpers for it.
 * Signing and reading share signature(), an HMAC-SHA256 in hexadecimal over the text before the
 * last colon. Reading checks the signature before it parses any field.
 */
#include "FileServerTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace peers {

namespace {

std::string hex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

// Meeting 12345, terminal 7 and a host give "12345:7:1". readTicket() parses this same layout, so
// the two must change together.
std::string body(const FileServerTicket& t)
{
    return std::to_string(t.meetID) + ":" + std::to_string(t.termID) + ":" + (t.host ? "1" : "0");
}

std::string signature(const std::string& text, const std::string& key)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length);
    return hex(mac, length);
}

} // namespace

std::string signTicket(const FileServerTicket& ticket, const std::string& key)
{
    const std::string text = body(ticket);
    return text + ":" + signature(text, key);
}

bool readTicket(const std::string& text, const std::string& key, FileServerTicket& ticket)
{
    const auto last = text.rfind(':');
    // An empty key, as readKeyFile() returns for an unreadable file, refuses every ticket.
    if (last == std::string::npos || key.empty())
        return false;
    const std::string signed_ = text.substr(0, last);
    const std::string given = text.substr(last + 1);
    const std::string expected = signature(signed_, key);
    // The sizes are compared first because CRYPTO_memcmp reads that many bytes from both sides.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
        return false;
    std::istringstream in(signed_);
    long long meet = 0;
    int term = 0, host = 0;
    char c1 = 0, c2 = 0;
    // The end must be reached right after the host digit: "12345:7:1" passes, "12345:7:1x" does
    // not. The terminal is read as an int so that 40000 is refused rather than wrapped by the cast
    // to short. The caller's ticket stays unchanged on every refusal.
    if (!(in >> meet >> c1 >> term >> c2 >> host) || c1 != ':' || c2 != ':' || !in.eof() ||
        (host != 0 && host != 1) || term < -32768 || term > 32767)
        return false;
    ticket.meetID = meet;
    ticket.termID = static_cast<short>(term);
    ticket.host = host == 1;
    return true;
}

std::string readKeyFile(const std::string& path)
{
    std::ifstream in(path);
    std::string key;
    in >> key;
    return key;
}

std::string md5Hex(const void* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
    return hex(digest, length);
}

} // namespace peers
