// Incremental MD5 (OpenSSL) giving the lower-case hexadecimal digest.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>

class Md5Stream {
  public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void add(const void* data, size_t size);
    // The digest of everything added; the stream starts again afterwards.
    QString hexDigest();

  private:
    struct Ctx;
    std::unique_ptr<Ctx> m_ctx;
};
