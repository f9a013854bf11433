// Builds screen frames by hand, record by record, for decoder tests.
#pragma once

#include <stdint.h>

#include <vector>

#include <zlib.h>

#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

// Collects a frame's payload in memory and puts a header in front of it when build() is called.
// Methods that return the builder append one record and can be chained, and the order of calls is
// the order of records. The static helpers only return or extend a byte vector, so records made
// with them can be packed by zlib() and then added through raw().
class FrameBuilder {
  public:
    // bpp goes into the header only; oneColor() writes four colour bytes whatever its value.
    FrameBuilder(uint32_t sn, int width, int height, int bpp = 32, bool iFrame = false, uint32_t sharer = 7)
    {
        m_header.sn = sn;
        m_header.sharer = sharer;
        m_header.width = width;
        m_header.height = height;
        m_header.bpp = bpp;
        m_header.iFrame = iFrame;
    }

    FrameBuilder& raw(const std::vector<uint8_t>& bytes)
    {
        m_payload.insert(m_payload.end(), bytes.begin(), bytes.end());
        return *this;
    }
    FrameBuilder& mouse(int x, int y)
    {
        uint8_t b[4];
        // x takes bits 8 to 18, y bits 19 to 29: (640, 360) gives 0x0B428000. The masks wrap 2048
        // to 0.
        writeLe32(b, uint32_t(x & 0x7FF) << 8 | uint32_t(y & 0x7FF) << 19);
        return raw({b, b + 4});
    }
    static std::vector<uint8_t> rectHeader(unsigned type, int l, int t, int w, int h, int n)
    {
        std::vector<uint8_t> b(8);
        screenframe::writeRectHeader(b.data(), {type, l, t, w, h, n});
        return b;
    }
    // Lowest byte first: 0x00ABCDEF is appended as EF CD AB 00.
    static void pixel32(std::vector<uint8_t>& b, uint32_t c)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(c >> (8 * i)));
    }
    FrameBuilder& oneColor(int l, int t, int w, int h, uint32_t c)
    {
        auto b = rectHeader(screenframe::OneColor, l, t, w, h, 0);
        pixel32(b, c);
        return raw(b);
    }
    FrameBuilder& copy(int sx, int sy, int w, int h, int dx, int dy)
    {
        // One type byte and six 16-bit values make 13.
        std::vector<uint8_t> b(13);
        b[0] = screenframe::Copy;
        int v[6] = {sx, sy, w, h, dx, dy};
        for (int i = 0; i < 6; ++i)
            writeLe16(&b[1 + 2 * i], uint16_t(v[i]));
        return raw(b);
    }
    static std::vector<uint8_t> zlib(const std::vector<uint8_t>& inner)
    {
        uLongf size = compressBound(uLong(inner.size()));
        std::vector<uint8_t> b(4 + size);
        compress2(b.data() + 4, &size, inner.data(), uLong(inner.size()), 6);
        // compress2 has replaced the bound in size with the real length, so the unused tail is cut
        // off here.
        b.resize(4 + size);
        writeLe32(b.data(), uint32_t(screenframe::Zlib) | uint32_t(size) << 8);
        return b;
    }

    std::vector<uint8_t> build() const
    {
        std::vector<uint8_t> f(screenframe::kHeaderBytes);
        // Filling in a copy leaves the builder unchanged, so more records can follow and build()
        // can run again.
        screenframe::FrameHeader h = m_header;
        h.payloadBytes = uint32_t(m_payload.size());
        screenframe::writeHeader(f.data(), h);
        f.insert(f.end(), m_payload.begin(), m_payload.end());
        return f;
    }
    const std::vector<uint8_t>& payload() const { return m_payload; }

  private:
    screenframe::FrameHeader m_header;
    std::vector<uint8_t> m_payload;
};
