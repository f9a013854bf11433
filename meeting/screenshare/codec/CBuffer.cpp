/*
 * Holds one memory block, owned or merely viewed, with m_owns deciding whether replacing or
 * destroying it calls free().
 */
#include "meeting/screenshare/codec/CBuffer.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

CBuffer::~CBuffer()
{
    Free();
}

void CBuffer::Free()
{
    if (m_owns)
        free(m_data);
    m_data = nullptr;
    m_owns = false;
}

void CBuffer::Reset()
{
    Free();
    m_capacity = 0;
    m_length = 0;
}

bool CBuffer::Attach(uint8_t* data, uint32_t capacity, uint32_t length, bool owns)
{
    Reset();
    m_data = data;
    if (!data) {
        capacity = 0;
        owns = false;
    }
    m_capacity = capacity;
    m_owns = owns;
    m_length = length < capacity ? length : capacity;
    m_position = 0;
    // False for a view too, so it is no sign of an error.
    return m_owns;
}

bool CBuffer::CopyFrom(const uint8_t* source, uint32_t n)
{
    // source must not point into memory this buffer owns, which is freed here.
    Reset();
    // malloc(0) may return null, which would look like a failure, so an empty copy still takes one
    // byte.
    uint8_t* copy = static_cast<uint8_t*>(malloc(n ? n : 1));
    if (!copy)
        return false;
    if (n)
        memcpy(copy, source, n);
    Attach(copy, n, n, true);
    return true;
}

bool CBuffer::Reserve(uint32_t n)
{
    if (n <= m_capacity)
        return true;
    // On failure the old bytes stay in place; on success a view becomes an owned copy.
    uint8_t* grown = static_cast<uint8_t*>(malloc(n));
    if (!grown)
        return false;
    if (m_length)
        memcpy(grown, m_data, m_length);
    uint32_t length = m_length;
    Free();
    m_data = grown;
    m_capacity = n;
    m_owns = true;
    m_length = length;
    return true;
}

void CBuffer::Swap(CBuffer& other)
{
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_owns, other.m_owns);
    std::swap(m_length, other.m_length);
    std::swap(m_position, other.m_position);
}
