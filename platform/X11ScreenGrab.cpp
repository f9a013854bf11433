#include "platform/X11ScreenGrab.h"
#include "platform/X11DisplaySetup.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace platform {

namespace {

XErrorHandler g_previousHandler = nullptr;
std::mutex g_displaysMutex;
std::set<void*> g_grabDisplays;

int grabErrorHandler(Display* dpy, XErrorEvent* ev)
{
    bool ours;
    {
        std::lock_guard<std::mutex> lock(g_displaysMutex);
        ours = g_grabDisplays.count(dpy) != 0;
    }
    if (ours) {
        lastGrabError() = ev->error_code;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(dpy, ev) : 0;
}

struct DisplayCloser {
    void operator()(Display* dpy) const
    {
        const auto setup = lockDisplaySetup();
        trackGrabDisplay(dpy, false);
        XCloseDisplay(dpy);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Pixels kept in the shared segment the server wrote them into.
class ShmPixels : public ScreenPixels {
  public:
    ShmPixels(int width, int height, void* addr) : ScreenPixels(width, height), m_addr(addr) {}
    ~ShmPixels() override { shmdt(m_addr); }
    uint8_t* bits() override { return static_cast<uint8_t*>(m_addr); }

  private:
    void* m_addr;
};

class HeapPixels : public ScreenPixels {
  public:
    HeapPixels(int width, int height) : ScreenPixels(width, height), m_bytes(size_t(width) * height * 4) {}
    uint8_t* bits() override { return m_bytes.data(); }

  private:
    std::vector<uint8_t> m_bytes;
};

uint32_t scaled(unsigned long v, unsigned long mask)
{
    if (!mask)
        return 0;
    unsigned shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    return uint32_t(((v & mask) >> shift) * 255 / max);
}

// Any image depth to 32-bit rows without padding.
void copyConverted(XImage* image, ScreenPixels& out)
{
    for (int y = 0; y < out.height(); ++y) {
        uint8_t* dst = out.bits() + size_t(y) * out.bytesPerLine();
        if (image->bits_per_pixel == 32) {
            std::memcpy(dst, image->data + size_t(y) * image->bytes_per_line, size_t(out.bytesPerLine()));
            continue;
        }
        for (int x = 0; x < out.width(); ++x, dst += 4) {
            const unsigned long v = XGetPixel(image, x, y);
            dst[0] = uint8_t(scaled(v, image->blue_mask));
            dst[1] = uint8_t(scaled(v, image->green_mask));
            dst[2] = uint8_t(scaled(v, image->red_mask));
            dst[3] = 0xFF;
        }
    }
}

std::unique_ptr<ScreenPixels> grabShm(Display* dpy, int x, int y, int width, int height)
{
    const int screen = DefaultScreen(dpy);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)),
                                    ZPixmap, nullptr, &info, unsigned(width), unsigned(height));
    if (!image)
        return nullptr;
    // Only a tightly packed 32-bit image can be handed out as it is.
    const bool packed = image->bits_per_pixel == 32 && image->bytes_per_line == width * 4;
    std::unique_ptr<ScreenPixels> result;
    info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    void* addr = info.shmid >= 0 ? shmat(info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (info.shmid >= 0)
        shmctl(info.shmid, IPC_RMID, nullptr); // goes away with its last user
    if (addr != reinterpret_cast<void*>(-1)) {
        info.shmaddr = image->data = static_cast<char*>(addr);
        info.readOnly = False;
        lastGrabError() = 0;
        if (XShmAttach(dpy, &info)) {
            XSync(dpy, False);
            const bool attached = lastGrabError() == 0;
            const bool grabbed = attached &&
                                 XShmGetImage(dpy, RootWindow(dpy, screen), image, x, y, AllPlanes) &&
                                 (XSync(dpy, False), lastGrabError() == 0);
            if (attached) {
                XShmDetach(dpy, &info);
                XSync(dpy, False);
            }
            if (grabbed) {
                if (packed) {
                    result = std::make_unique<ShmPixels>(width, height, addr);
                    addr = nullptr; // now owned by the result
                } else {
                    result = std::make_unique<HeapPixels>(width, height);
                    copyConverted(image, *result);
                }
            }
        }
        if (addr)
            shmdt(addr);
    }
    image->data = nullptr; // the segment is not Xlib's to free
    XDestroyImage(image);
    return result;
}

std::unique_ptr<ScreenPixels> grabPlain(Display* dpy, int x, int y, int width, int height)
{
    lastGrabError() = 0;
    XImage* image = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), x, y, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    XSync(dpy, False);
    if (!image)
        return nullptr;
    auto result = std::make_unique<HeapPixels>(width, height);
    copyConverted(image, *result);
    XDestroyImage(image);
    return result;
}

} // namespace

int& lastGrabError()
{
    thread_local int error = 0;
    return error;
}

void installGrabErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { g_previousHandler = XSetErrorHandler(grabErrorHandler); });
}

void trackGrabDisplay(void* display, bool add)
{
    std::lock_guard<std::mutex> lock(g_displaysMutex);
    if (add)
        g_grabDisplays.insert(display);
    else
        g_grabDisplays.erase(display);
}

std::unique_ptr<ScreenPixels> grabScreenOnce(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    installGrabErrorHandler();
    auto setup = lockDisplaySetup();
    DisplayPtr dpy(XOpenDisplay(nullptr));
    if (!dpy)
        return nullptr;
    trackGrabDisplay(dpy.get(), true);
    const bool shm = XShmQueryExtension(dpy.get());
    setup.unlock();
    if (shm)
        if (auto pixels = grabShm(dpy.get(), x, y, width, height))
            return pixels;
    return grabPlain(dpy.get(), x, y, width, height);
}

} // namespace platform
