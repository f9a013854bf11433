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
