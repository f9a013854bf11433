/*
 * Computes the digest piece by piece: add collects input into 64-byte blocks, transform mixes each
 * block into the four state words, and finish pads the last block and writes the digest out.
 * m_bits counts the input and also tells how full m_buffer is, so no separate fill counter exists.
 * The order is start, any number of add calls, finish, then digest or hexText; an object that has
 * finished needs start before it takes another message.
 */
#include "launcher/http/Md5.h"

#include "launcher/http/WinFile.h"

#include <cstring>

namespace {

// c has to stay between 1 and 31, since a shift by 32 is undefined for a 32-bit value; the steps
// below use 4 to 23.
inline uint32_t rotl(uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

// Chooses bit by bit: where b is 1 the result takes c's bit, elsewhere d's. With b=1, c=1, d=0 it
// gives 0 ^ (1 & 1) = 1.
inline uint32_t roundF(uint32_t b, uint32_t c, uint32_t d)
{
    return d ^ (b & (c ^ d));
}
// The same choice with d as the selector: b's bit where d is 1, c's bit elsewhere.
inline uint32_t roundG(uint32_t b, uint32_t c, uint32_t d)
{
    return c ^ (d & (b ^ c));
}
inline uint32_t roundH(uint32_t b, uint32_t c, uint32_t d)
{
    return b ^ c ^ d;
}
inline uint32_t roundI(uint32_t b, uint32_t c, uint32_t d)
{
    return c ^ (b | ~d);
}

// The 64 steps written out with their constants: every file of an update is digested, and
// a loop over tables of shifts and indexes runs at half the speed.
#define ZT_MD5_STEP(f, a, b, c, d, x, t, s) (a) = (b) + rotl((a) + f((b), (c), (d)) + (x) + (t), (s))

} // namespace

// m_buffer needs no clearing: with m_bits at 0 none of its bytes count as input.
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
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // MD5 reads its words low byte first, which is this machine's own order; memcpy also allows a
    // block at any alignment, as add passes pointers into the caller's data.
    std::memcpy(m, block, sizeof m);
#else
    // Builds the same words on other machines: the bytes 01 02 03 04 become 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) |
               (uint32_t(block[i * 4 + 2]) << 16) | (uint32_t(block[i * 4 + 3]) << 24);
#endif
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

    // Each step overwrites its first variable and the next step reads that result, so the steps
    // cannot be reordered. The roles rotate a, d, c, b, and four steps renew each variable once.
    // This round takes the words in order.
    ZT_MD5_STEP(roundF, a, b, c, d, m[0], 0xd76aa478, 7);
    ZT_MD5_STEP(roundF, d, a, b, c, m[1], 0xe8c7b756, 12);
    ZT_MD5_STEP(roundF, c, d, a, b, m[2], 0x242070db, 17);
    ZT_MD5_STEP(roundF, b, c, d, a, m[3], 0xc1bdceee, 22);
    ZT_MD5_STEP(roundF, a, b, c, d, m[4], 0xf57c0faf, 7);
    ZT_MD5_STEP(roundF, d, a, b, c, m[5], 0x4787c62a, 12);
    ZT_MD5_STEP(roundF, c, d, a, b, m[6], 0xa8304613, 17);
    ZT_MD5_STEP(roundF, b, c, d, a, m[7], 0xfd469501, 22);
    ZT_MD5_STEP(roundF, a, b, c, d, m[8], 0x698098d8, 7);
    ZT_MD5_STEP(roundF, d, a, b, c, m[9], 0x8b44f7af, 12);
    ZT_MD5_STEP(roundF, c, d, a, b, m[10], 0xffff5bb1, 17);
    ZT_MD5_STEP(roundF, b, c, d, a, m[11], 0x895cd7be, 22);
    ZT_MD5_STEP(roundF, a, b, c, d, m[12], 0x6b901122, 7);
    ZT_MD5_STEP(roundF, d, a, b, c, m[13], 0xfd987193, 12);
    ZT_MD5_STEP(roundF, c, d, a, b, m[14], 0xa679438e, 17);
    ZT_MD5_STEP(roundF, b, c, d, a, m[15], 0x49b40821, 22);

    // The word index now moves on by 5 modulo 16, starting at 1: 1, 6, 11, 0 and so on.
    ZT_MD5_STEP(roundG, a, b, c, d, m[1], 0xf61e2562, 5);
    ZT_MD5_STEP(roundG, d, a, b, c, m[6], 0xc040b340, 9);
    ZT_MD5_STEP(roundG, c, d, a, b, m[11], 0x265e5a51, 14);
    ZT_MD5_STEP(roundG, b, c, d, a, m[0], 0xe9b6c7aa, 20);
    ZT_MD5_STEP(roundG, a, b, c, d, m[5], 0xd62f105d, 5);
    ZT_MD5_STEP(roundG, d, a, b, c, m[10], 0x02441453, 9);
    ZT_MD5_STEP(roundG, c, d, a, b, m[15], 0xd8a1e681, 14);
    ZT_MD5_STEP(roundG, b, c, d, a, m[4], 0xe7d3fbc8, 20);
    ZT_MD5_STEP(roundG, a, b, c, d, m[9], 0x21e1cde6, 5);
    ZT_MD5_STEP(roundG, d, a, b, c, m[14], 0xc33707d6, 9);
    ZT_MD5_STEP(roundG, c, d, a, b, m[3], 0xf4d50d87, 14);
    ZT_MD5_STEP(roundG, b, c, d, a, m[8], 0x455a14ed, 20);
    ZT_MD5_STEP(roundG, a, b, c, d, m[13], 0xa9e3e905, 5);
    ZT_MD5_STEP(roundG, d, a, b, c, m[2], 0xfcefa3f8, 9);
    ZT_MD5_STEP(roundG, c, d, a, b, m[7], 0x676f02d9, 14);
    ZT_MD5_STEP(roundG, b, c, d, a, m[12], 0x8d2a4c8a, 20);

    // Here the index starts at 5 and moves on by 3: 5, 8, 11, 14, 1.
    ZT_MD5_STEP(roundH, a, b, c, d, m[5], 0xfffa3942, 4);
    ZT_MD5_STEP(roundH, d, a, b, c, m[8], 0x8771f681, 11);
    ZT_MD5_STEP(roundH, c, d, a, b, m[11], 0x6d9d6122, 16);
    ZT_MD5_STEP(roundH, b, c, d, a, m[14], 0xfde5380c, 23);
    ZT_MD5_STEP(roundH, a, b, c, d, m[1], 0xa4beea44, 4);
    ZT_MD5_STEP(roundH, d, a, b, c, m[4], 0x4bdecfa9, 11);
    ZT_MD5_STEP(roundH, c, d, a, b, m[7], 0xf6bb4b60, 16);
    ZT_MD5_STEP(roundH, b, c, d, a, m[10], 0xbebfbc70, 23);
    ZT_MD5_STEP(roundH, a, b, c, d, m[13], 0x289b7ec6, 4);
    ZT_MD5_STEP(roundH, d, a, b, c, m[0], 0xeaa127fa, 11);
    ZT_MD5_STEP(roundH, c, d, a, b, m[3], 0xd4ef3085, 16);
    ZT_MD5_STEP(roundH, b, c, d, a, m[6], 0x04881d05, 23);
    ZT_MD5_STEP(roundH, a, b, c, d, m[9], 0xd9d4d039, 4);
    ZT_MD5_STEP(roundH, d, a, b, c, m[12], 0xe6db99e5, 11);
    ZT_MD5_STEP(roundH, c, d, a, b, m[15], 0x1fa27cf8, 16);
    ZT_MD5_STEP(roundH, b, c, d, a, m[2], 0xc4ac5665, 23);

    // Here it starts at 0 and moves on by 7: 0, 7, 14, 5, 12.
    ZT_MD5_STEP(roundI, a, b, c, d, m[0], 0xf4292244, 6);
    ZT_MD5_STEP(roundI, d, a, b, c, m[7], 0x432aff97, 10);
    ZT_MD5_STEP(roundI, c, d, a, b, m[14], 0xab9423a7, 15);
    ZT_MD5_STEP(roundI, b, c, d, a, m[5], 0xfc93a039, 21);
    ZT_MD5_STEP(roundI, a, b, c, d, m[12], 0x655b59c3, 6);
    ZT_MD5_STEP(roundI, d, a, b, c, m[3], 0x8f0ccc92, 10);
    ZT_MD5_STEP(roundI, c, d, a, b, m[10], 0xffeff47d, 15);
    ZT_MD5_STEP(roundI, b, c, d, a, m[1], 0x85845dd1, 21);
    ZT_MD5_STEP(roundI, a, b, c, d, m[8], 0x6fa87e4f, 6);
    ZT_MD5_STEP(roundI, d, a, b, c, m[15], 0xfe2ce6e0, 10);
    ZT_MD5_STEP(roundI, c, d, a, b, m[6], 0xa3014314, 15);
    ZT_MD5_STEP(roundI, b, c, d, a, m[13], 0x4e0811a1, 21);
    ZT_MD5_STEP(roundI, a, b, c, d, m[4], 0xf7537e82, 6);
    ZT_MD5_STEP(roundI, d, a, b, c, m[11], 0xbd3af235, 10);
    ZT_MD5_STEP(roundI, c, d, a, b, m[2], 0x2ad7d2bb, 15);
    ZT_MD5_STEP(roundI, b, c, d, a, m[9], 0xeb86d391, 21);

    // Adding to the old state, rather than replacing it, chains this block to the ones before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5::add(const void* data, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Bytes waiting in m_buffer: after 100 bytes m_bits is 800, and 100 & 63 leaves 36, so the
    // next 28 bytes complete a block.
    size_t used = static_cast<size_t>((m_bits >> 3) & 63);
    m_bits += static_cast<uint64_t>(size) << 3;
    if (used) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(m_buffer + used, p, take);
        used += take;
        p += take;
        size -= take;
        // The block is still not full; the bytes stay in m_buffer for the next call.
        if (used < 64)
            return;
        transform(m_buffer);
    }
    // Whole blocks are digested straight from the caller's memory without passing through
    // m_buffer.
    for (; size >= 64; p += 64, size -= 64)
        transform(p);
    // At most 63 bytes are left, and m_buffer is empty at this point, so they go to its start.
    std::memcpy(m_buffer, p, size);
}

void CMD5::finish()
{
    // The length is taken before padding, because add counts the padding bytes too.
    const uint64_t bits = m_bits;
    const unsigned char pad = 0x80;
    add(&pad, 1);
    const unsigned char zero = 0;
    // Stops at byte 56 of a block, which leaves 8 for the length. A 3-byte message gets 52 zeros;
    // a 60-byte one no longer has room after the 0x80 and gets 59, running into a further block.
    while (((m_bits >> 3) & 63) != 56)
        add(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    // These 8 bytes fill the block exactly, so this call runs the last transform and the state is
    // final afterwards.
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
        // finish is not reached after a read error, so digest keeps returning false and hexText an
        // empty string.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        add(chunk, static_cast<size_t>(n));
    }
    finish();
    return true;
}
