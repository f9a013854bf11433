// MD5 message digest (RFC 1321), the most common check value of downloaded files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CWinFile;

class CMD5 {
  public:
    CMD5() { start(); }
    void start();
    void add(const void* data, size_t size);
    void finish();
    // False before finish.
    bool digest(unsigned char out[16]) const;
    // Start, read the open file in 1,024-byte chunks to its end, finish; the caller
    // keeps and closes the file.
    bool digestFile(CWinFile& file);
    // The digest as 32 upper-case hexadecimal digits (empty before finish).
    std::string hexText() const;

  private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint64_t m_bits = 0;
    unsigned char m_buffer[64];
    bool m_finished = false;
    unsigned char m_digest[16] = {};
};
