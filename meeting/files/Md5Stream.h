// Incremental MD5 giving the lower-case hexadecimal digest.
#pragma once

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class Md5Stream {
  public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void add(const void* data, size_t size);
    // The digest of everything added; the stream starts again afterwards.
    QString hexDigest();

    // Adds size bytes of an open file from offset, read in slices into a buffer of its
    // own; false when the file ends or fails first (the digest then holds what was read).
    bool addFromFile(int fd, long long offset, long long size);

  private:
    struct Ctx;
    std::unique_ptr<Ctx> m_ctx;
};

// An Md5Stream fed on a thread of its own, in the order the pieces are given, so that
// the caller reads and writes the next piece while the last one is hashed. A piece must
// stay untouched until waitFor(its number) returns.
class Md5Behind {
  public:
    Md5Behind();
    ~Md5Behind();
    Md5Behind(const Md5Behind&) = delete;
    Md5Behind& operator=(const Md5Behind&) = delete;

    // Queues a piece; returns its number (0, 1, ...).
    long long add(const void* data, size_t size);
    // Waits until the piece of that number (and every one before it) is hashed.
    void waitFor(long long piece);
    // The digest of every piece added, once all are hashed; the next one starts afresh.
    QString hexDigest();

  private:
    void run();

    struct Piece {
        const void* data = nullptr;
        size_t size = 0;
    };

    Md5Stream m_md5;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_queue;
    long long m_added = 0;
    long long m_hashed = 0;
    bool m_stop = false;
    std::thread m_thread;
};
