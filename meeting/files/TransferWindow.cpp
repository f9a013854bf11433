#include "meeting/files/TransferWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>

void TransferWindow::onAnswer(qint64 bytes, int64_t sentUs, int64_t nowUs)
{
    const int64_t rtt = std::max<int64_t>(1, nowUs - sentUs);
    if (m_minRttUs < 0 || rtt < m_minRttUs)
        m_minRttUs = rtt;
    if (m_periodStartUs < 0) {
        // The first answer opens the first period; its bytes came before it began.
        m_periodStartUs = nowUs;
        return;
    }
    m_periodBytes += std::max<qint64>(0, bytes);
    const int64_t elapsed = nowUs - m_periodStartUs;
    if (elapsed < std::max(kMinRatePeriodUs, 2 * m_minRttUs))
        return;
    const double rate = static_cast<double>(m_periodBytes) / static_cast<double>(elapsed);
    // A faster period counts at once, so the window opens quickly; a slower one halves
    // the difference, so one late answer does not close it.
    m_bytesPerUs = rate > m_bytesPerUs ? rate : (m_bytesPerUs + rate) / 2;
    m_periodStartUs = nowUs;
    m_periodBytes = 0;
}

int TransferWindow::limit(qint64 blockBytes) const
{
    if (blockBytes <= 0 || m_minRttUs < 0 || m_bytesPerUs <= 0)
        return kMinRequests;
    const double product = m_bytesPerUs * static_cast<double>(m_minRttUs);
    const qint64 fits = std::max<qint64>(kMinRequests, kMaxBytes / blockBytes);
    const double spareBytes =
        std::max(static_cast<double>(kSpareBytes), m_bytesPerUs * static_cast<double>(m_spareTimeUs));
    const qint64 spare = std::max<qint64>(
        kSpareRequests, static_cast<qint64>(std::ceil(spareBytes / static_cast<double>(blockBytes))));
    const qint64 wanted = static_cast<qint64>(std::ceil(product / static_cast<double>(blockBytes))) + spare;
    return static_cast<int>(std::clamp<qint64>(wanted, kMinRequests, std::min<qint64>(kMaxRequests, fits)));
}

int64_t transferClockUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
