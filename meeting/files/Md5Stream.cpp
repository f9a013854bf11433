#include "meeting/files/Md5Stream.h"

#include <openssl/evp.h>

struct Md5Stream::Ctx {
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> md{EVP_MD_CTX_new()};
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
        m_queue.emplace_back(data, size);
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
        std::pair<const void*, size_t> piece;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            // Pieces still queued at the end point at the caller's freed buffers: dropped.
            if (m_stop)
                return;
            piece = m_queue.front();
        }
        m_md5.add(piece.first, piece.second);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.pop_front();
            ++m_hashed;
        }
        m_changed.notify_all();
    }
}
