// How many block requests to keep outstanding at one file server: enough to cover the
// link's bandwidth-delay product, so that the server never waits for the client's next
// request, and no more, so that a slow link is not flooded. The product is the quickest
// round trip seen (the link's own delay, without queueing) times the rate at which the
// server's answers bring data; spare requests keep the pipe full across the client's
// and the server's own turns: at least two, at least 64 KiB (with small blocks each
// answer would otherwise wake both sides for a few kilobytes) and at least what the
// answers bring in a spare time: 2 ms, a turn of a process that waits for a busy core,
// for an upload's blocks, 4 ms for a download's ranges. A turn is a time: 64 KiB
// covered 0.1 ms of a fast local link, so on a busy machine both sides waited for each
// other; with 2 ms a download over loopback on two busy cores still ran its slow way
// (servers waiting) more often than its quick one. While the window itself limits the
// rate, each period of measurement lets it grow by those spare requests until the link
// is the limit.
//
// Times are microseconds of a monotonic clock, handed in by the caller.
#pragma once

#include <QtGlobal>

#include <cstdint>

class TransferWindow {
  public:
    static constexpr int kMinRequests = 2;
    static constexpr int kMaxRequests = 48;
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
    static constexpr int kSpareRequests = 2;
    static constexpr qint64 kSpareBytes = 64 * 1024;
    static constexpr int64_t kSpareTimeUs = 2000;
    static constexpr int64_t kPullSpareTimeUs = 4000;
    // Answers are counted over periods of two quickest round trips, at least this long,
    // before the rate is taken.
    static constexpr int64_t kMinRatePeriodUs = 2000;

    explicit TransferWindow(int64_t spareTimeUs = kSpareTimeUs) : m_spareTimeUs(spareTimeUs) {}

    // An answer carrying bytes for a request sent at sentUs.
    void onAnswer(qint64 bytes, int64_t sentUs, int64_t nowUs);
    // Requests of blockBytes each to keep outstanding.
    int limit(qint64 blockBytes) const;
    void reset() { *this = TransferWindow(m_spareTimeUs); }

    int64_t minRoundTripUs() const { return m_minRttUs; }
    double bytesPerSecond() const { return m_bytesPerUs * 1e6; }

  private:
    int64_t m_spareTimeUs;
    int64_t m_minRttUs = -1;
    double m_bytesPerUs = 0;
    int64_t m_periodStartUs = -1;
    qint64 m_periodBytes = 0;
};

// Microseconds of the monotonic clock, for the windows' measurements.
int64_t transferClockUs();
