#include "launcher/http/Md5.h"

#include "launcher/http/WinFile.h"

#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

inline uint32_t rotl(uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

} // namespace

void CMD5::start()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bits = 0;
    m_finished = false;
}

void CMD5::transform(const unsigned char block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) |
               (uint32_t(block[i * 4 + 2]) << 16) | (uint32_t(block[i * 4 + 3]) << 24);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = d ^ (b & (c ^ d));
            g = i;
        } else if (i < 32) {
            f = c ^ (d & (b ^ c));
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5::add(const void* data, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t used = static_cast<size_t>((m_bits >> 3) & 63);
    m_bits += static_cast<uint64_t>(size) << 3;
    if (used) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(m_buffer + used, p, take);
        used += take;
        p += take;
        size -= take;
        if (used < 64)
            return;
        transform(m_buffer);
    }
    for (; size >= 64; p += 64, size -= 64)
        transform(p);
    std::memcpy(m_buffer, p, size);
}

void CMD5::finish()
{
    const uint64_t bits = m_bits;
    const unsigned char pad = 0x80;
    add(&pad, 1);
    const unsigned char zero = 0;
    while (((m_bits >> 3) & 63) != 56)
        add(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    add(length, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_digest[i * 4 + j] = static_cast<unsigned char>(m_state[i] >> (8 * j));
    m_finished = true;
}

bool CMD5::digest(unsigned char out[16]) const
{
    if (!m_finished)
        return false;
    std::memcpy(out, m_digest, 16);
    return true;
}

std::string CMD5::hexText() const
{
    if (!m_finished)
        return std::string();
    static const char digits[] = "0123456789ABCDEF";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[static_cast<size_t>(i * 2)] = digits[m_digest[i] >> 4];
        text[static_cast<size_t>(i * 2 + 1)] = digits[m_digest[i] & 15];
    }
    return text;
}

bool CMD5::digestFile(CWinFile& file)
{
    start();
    unsigned char chunk[1024];
    for (;;) {
        const int64_t n = file.ReadSome(chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        add(chunk, static_cast<size_t>(n));
    }
    finish();
    return true;
}
