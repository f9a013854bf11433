// The far end of a reference's RTP stream (`-f rtp rtp://127.0.0.1:<port>`, or
// libavformat's RTP muxer in process): a thread that takes the RTP packets on an even
// loopback port and the sender's reports on the next, and counts the packets that end a
// picture (the RTP marker bit). It stands for the receiving computer: a benchmark moves
// its thread to the peer cores (moveToPeerCpus) and takes its CPU off the side it serves.
// Plain C++, part of zt_bench.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace bench {

class RtpSink {
  public:
    RtpSink();
    ~RtpSink();
    RtpSink(const RtpSink&) = delete;
    RtpSink& operator=(const RtpSink&) = delete;

    bool ok() const { return m_tid.load() > 0; }
    int port() const { return m_port; }
    // "rtp://127.0.0.1:<port>", where a sender streams to it.
    std::string url() const;
    // The id of the receiving thread (for threadsCpuSeconds, moveToPeerCpus).
    int threadId() const { return m_tid.load(); }
    // Packets heard so far that end a picture.
    int pictureEnds() const { return m_ends.load(); }

  private:
    void run();

    int m_rtp = -1, m_rtcp = -1, m_stop = -1, m_port = 0;
    std::atomic<int> m_tid{0}, m_ends{0};
    std::thread m_thread;
};

} // namespace bench
