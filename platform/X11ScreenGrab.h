// One-shot copies of a rectangle of the X screen as 32-bit pixels (blue, green, red and an
// unused byte; rows top to bottom). Uses a shared-memory image when the server offers it,
// so the pixels are the segment itself, and a plain image otherwise. A failed X request
// never ends the process: the grab's connection has an error handler of its own.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class ScreenPixels {
  public:
    virtual ~ScreenPixels() = default;
    virtual uint8_t* bits() = 0;
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerLine() const { return m_width * 4; }

  protected:
    ScreenPixels(int width, int height) : m_width(width), m_height(height) {}

  private:
    int m_width;
    int m_height;
};

// The rectangle (x, y, width, height) of the root window of the default display; null
// when the display cannot be opened, the rectangle is empty or the copy fails.
std::unique_ptr<ScreenPixels> grabScreenOnce(int x, int y, int width, int height);

// Routes X errors of the grabbing connections to the grabbing thread instead of Xlib's
// default handler, which ends the process. Errors of other connections reach the handler
// that was installed before. Every grabber calls it before its first request.
void installGrabErrorHandler();
// Marks a connection as a grabber's (or forgets it); its errors then only set lastGrabError.
void trackGrabDisplay(void* display, bool add);
// The last X error code of this thread's grabbing connections; reset with 0.
int& lastGrabError();

} // namespace platform
