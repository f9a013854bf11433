// What the transport instance's parts share: its timings and limits, and small helpers.
// Included only by the FLKInstanceImpl*.cpp files.
#pragma once

#include "FLKInstanceImpl.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace DLL {

using flk::Clock;
using flk::TimePoint;
using flk::wire::Kind;
namespace wire = flk::wire;

namespace flkimpl {

inline constexpr unsigned short kDefaultLanPort = 25310;
// While packets wait for an acknowledgement or for their turn, the timer runs this often.
inline constexpr int kTickMs = 20;
inline constexpr int kHelloRetryMs = 300;
inline constexpr int kUdpHelloAttempts = 4;
inline constexpr int kTcpHelloWaitMs = 3000;
// The TCP connect and, through a proxy, the proxy's answer to CONNECT must be done by then.
inline constexpr int kTcpOpenWaitMs = 5000;
// A proxy's answer head is a few hundred bytes; one that grows past this is no answer.
inline constexpr size_t kProxyAnswerMaxBytes = 16 * 1024;
inline constexpr int kReconnectMs = 2000;
inline constexpr int kKeepaliveMs = 1000;
// The program pings the access server about once a second. A ping that leaves when the
// keepalive is at least half due takes it along, so that one wake-up sends both and one
// receives both answers; while pings come, the timer waits longer before it sends a
// keepalive on its own.
inline constexpr int kKeepaliveWithPingMs = kKeepaliveMs / 2;
inline constexpr int kKeepaliveWhilePingingMs = kKeepaliveMs * 3 / 2;
inline constexpr int kPingsComeWithinMs = kKeepaliveMs * 2;
inline constexpr int kPathBreakMs = 6000;
inline constexpr int kWatchMs = 2000;
inline constexpr size_t kKeepaliveWindow = 10;
inline constexpr int kLanHelloMs = 1000;
inline constexpr int kLanFailMs = 5000;
inline constexpr int kLanDetectMs = 1000;
inline constexpr int kProbeCount = 10;
inline constexpr int kProbeSpacingMs = 30;
inline constexpr int kDetectWaitMs = 1000;
inline constexpr int kRefreshMs = 30000;
inline constexpr int kKeyRequestSpacingMs = 1000;
// A frame queued this soon after the one before joins the loop's next batch; one that
// comes later leaves from its caller's thread.
inline constexpr std::chrono::microseconds kFramesCloseTogether{100};
// The access server repeats its queue figures every few milliseconds while they matter;
// figures not repeated for this long are out of date.
inline constexpr int kRelayFiguresValidMs = 2000;
inline constexpr unsigned kMaxPing = 1300;
inline constexpr int kLanPath = 1;
inline constexpr int kRelayPath = 0;

inline size_t queueCap(Kind kind, bool second)
{
    switch (kind) {
    case Kind::Video:
        return second ? 2u << 20 : 1u << 20;
    case Kind::Screen:
        return 4u << 20;
    case Kind::Film:
        return 2u << 20;
    default:
        return 256u << 10;
    }
}

inline double msSince(TimePoint t, TimePoint now)
{
    return std::chrono::duration<double, std::milli>(now - t).count();
}

inline uint32_t tickMs()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

inline Kind kindOfContent(int contentType)
{
    switch (contentType) {
    case FLK_VIDEO_SCREEN:
        return Kind::Screen;
    case FLK_VIDEO_FILM:
        return Kind::Film;
    default:
        return Kind::Video;
    }
}

// Quality 0..5 from loss and round trip, on the same scale the program's own score uses.
inline int quality(int lossPercent, int avgRttMs)
{
    int s = 100 - lossPercent - avgRttMs * 300 / 8000;
    if (s < 0)
        s = 0;
    return s / 20;
}

} // namespace flkimpl
} // namespace DLL
