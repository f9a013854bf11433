// A growable byte buffer that may own its memory or view someone else's.
#pragma once

#include <stdint.h>

class CBuffer {
  public:
    CBuffer() = default;
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    virtual ~CBuffer();

    void Free();
    void Reset();
    bool Attach(uint8_t* data, uint32_t capacity, uint32_t length, bool owns);
    void SetLength(uint32_t n) { m_length = n < m_capacity ? n : m_capacity; }
    void ClearLength() { m_length = 0; }
    bool CopyFrom(const uint8_t* source, uint32_t n);
    // Grows to at least n bytes, keeping the bytes in use; false when memory runs out.
    bool Reserve(uint32_t n);
    void Swap(CBuffer& other);

    uint8_t* data() const { return m_data; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t length() const { return m_length; }
    bool owns() const { return m_owns; }

  private:
    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    bool m_owns = false;
    uint32_t m_length = 0;
    int32_t m_position = 0;
};
