// One open file with all-or-nothing reads and writes. Opening never follows a symbolic
// link, and a file opened for writing is locked against other writers and readers.
#pragma once

#include <cstdint>
#include <string>

class CWinFile {
  public:
    enum Access { AccessRead = 1, AccessWrite = 2 };
    enum SeekMethod { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

    CWinFile() = default;
    CWinFile(const CWinFile&) = delete;
    CWinFile& operator=(const CWinFile&) = delete;
    ~CWinFile() { Close(); }

    // create: make the file when missing (else it must exist); truncate: cut to 0.
    // False with errno set when refused, also when another process holds the file
    // open for writing.
    bool Open(const std::string& path, int access, bool create, bool truncate);
    void Close();
    bool isOpen() const { return m_fd >= 0; }
    uint32_t GetSize() const;
    int64_t size64() const;
    bool Seek(int64_t distance, SeekMethod method);
    bool SetLength(int64_t position);
    bool Flush();
    bool Write(const void* data, size_t count);
    // True only when exactly count bytes were read.
    bool Read(void* buffer, size_t count);
    // Reads at most count bytes; the number read, -1 on error.
    int64_t ReadSome(void* buffer, size_t count);

  private:
    int m_fd = -1;
};
