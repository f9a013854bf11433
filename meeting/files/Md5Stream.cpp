#include "meeting/files/Md5Stream.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

struct Md5Stream::Ctx {
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> md{EVP_MD_CTX_new()};
    std::vector<unsigned char> slice; // for addFromFile, allocated on its first use
};

Md5Stream::Md5Stream() : m_ctx(new Ctx)
{
    EVP_DigestInit_ex(m_ctx->md.get(), EVP_md5(), nullptr);
}

Md5Stream::~Md5Stream() = default;

void Md5Stream::add(const void* data, size_t size)
{
    EVP_DigestUpdate(m_ctx->md.get(), data, size);
}

// A file's bytes are copied out of the page cache a slice at a time into one small buffer
// and hashed while it is still in the processor's cache: hashing a mapping of the page
// cache instead costs a page-table entry and a TLB miss every 4 KiB, about two fifths
// more CPU for the same digest (0.60 against 0.43 CPU seconds for 256 MiB).
bool Md5Stream::addFromFile(int fd, long long offset, long long size)
{
    constexpr size_t kSliceBytes = 256 * 1024;
    std::vector<unsigned char>& slice = m_ctx->slice;
    if (slice.empty())
        slice.resize(kSliceBytes);
    while (size > 0) {
        const ssize_t n =
            ::pread(fd, slice.data(), static_cast<size_t>(std::min<long long>(size, kSliceBytes)),
                    static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        EVP_DigestUpdate(m_ctx->md.get(), slice.data(), static_cast<size_t>(n));
        offset += n;
        size -= n;
    }
    return true;
}

QString Md5Stream::hexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_ctx->md.get(), digest, &length);
    EVP_DigestInit_ex(m_ctx->md.get(), EVP_md5(), nullptr);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex());
}

Md5Behind::Md5Behind() : m_thread([this] { run(); }) {}

Md5Behind::~Md5Behind()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

long long Md5Behind::add(const void* data, size_t size)
{
    long long number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(Piece{data, size});
        number = m_added++;
    }
    m_changed.notify_all();
    return number;
}

void Md5Behind::waitFor(long long piece)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_hashed > piece; });
}

QString Md5Behind::hexDigest()
{
    waitFor(m_added - 1);
    return m_md5.hexDigest();
}

void Md5Behind::run()
{
    for (;;) {
        Piece piece;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            // Pieces still queued at the end point at the caller's freed buffers: dropped.
            if (m_stop)
                return;
            piece = m_queue.front();
        }
        m_md5.add(piece.data, piece.size);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.pop_front();
            ++m_hashed;
        }
        m_changed.notify_all();
    }
}
