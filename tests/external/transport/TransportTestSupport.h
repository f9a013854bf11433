// Helpers for the media-transport tests: the relay as a child process with its control
// port, and call-back recorders that wait with a bound.
#pragma once

#include "Ferrylink.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Starts a media relay as a child process, links terminals to it and records what their call-backs
// deliver. RelayProcess learns its two ports from the child's ready line; join uses the media
// port, and command talks to the control port. attach routes an instance's call-backs into a
// Recorder, which stores them under its mutex, so tests read through count or get, typically
// inside waitUntil. The Recorder has to stay alive until detach has cleared the pointers. The
// child inherits the environment through this variable, which POSIX leaves to the program to
// declare.
extern char** environ;

namespace flktest {

// Waits up to `ms` for `pred`, polling; true when it held.
inline bool waitUntil(const std::function<bool()>& pred, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look catches a condition that came true during the final sleep, and still tests it
    // once when ms is 0.
    return pred();
}

class RelayProcess {
  public:
    // Blocks until the child prints its ready line, closes its output or 10 seconds pass. Nothing
    // is thrown on failure; ok() then stays false.
    explicit RelayProcess(const std::vector<std::string>& args = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child's standard output becomes the write end of the pipe, where the ready line is
        // expected.
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<std::string> all{MEDIA_RELAY_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers are taken only after all strings are in place, because a growing vector
        // would move them.
        for (auto& a : all)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, MEDIA_RELAY_PATH, &fa, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        // While the parent held a write end, a child that died early would never show up as end of
        // file, and the loop below would run to its deadline.
        close(fds[1]);
        std::string line;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_pid > 0 && std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos) {
            // The line can arrive in pieces, so reads are appended until a newline appears. The
            // 100 ms limit brings control back to check the deadline.
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[256];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                line.append(buf, static_cast<size_t>(n));
            }
        }
        close(fds[0]);
        unsigned p = 0, c = 0;
        // Both numbers must parse, otherwise both ports stay 0.
        if (sscanf(line.c_str(), "MEDIA_RELAY READY port=%u control=%u", &p, &c) == 2) {
            m_port = static_cast<unsigned short>(p);
            m_control = static_cast<unsigned short>(c);
        }
    }
    // Waits for the child after the signal, so no zombie remains and the relay is gone before the
    // next test starts one.
    ~RelayProcess()
    {
        if (m_sock >= 0)
            close(m_sock);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
        }
    }
    bool ok() const { return m_port != 0; }
    unsigned short port() const { return m_port; }

    // One control command; the answer line without its newline.
    std::string command(const std::string& line)
    {
        // The first command connects, and later ones reuse the same connection.
        if (m_sock < 0) {
            m_sock = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_control);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // A missing answer ends recv after 5 seconds instead of hanging the test; command then
            // returns what had arrived, possibly an empty string.
            timeval tv{5, 0};
            setsockopt(m_sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            if (connect(m_sock, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                return "ERR connect";
        }
        std::string out = line + "\n";
        if (send(m_sock, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size()))
            return "ERR send";
        std::string answer;
        char ch;
        // Reading single bytes stops exactly at the newline, so nothing of a later answer is
        // swallowed.
        while (recv(m_sock, &ch, 1, 0) == 1 && ch != '\n')
            answer += ch;
        return answer;
    }

  private:
    pid_t m_pid = -1;
    unsigned short m_port = 0;
    unsigned short m_control = 0;
    int m_sock = -1;
};

struct ReceivedFrame {
    unsigned short src = 0;
    std::vector<unsigned char> data;
};

// Records every call-back of one terminal.
class Recorder : public DLL::FLKAudioCallback,
                 public DLL::FLKVideoCallback,
                 public DLL::FLKPingCallback,
                 public DLL::FLKDetectCallback,
                 public DLL::ClientReportCallBack {
  public:
    // An object of its own, because Recorder already overrides OnPauseSend and OnResumeSend for
    // video; sharing them would mix screen pauses with video ones.
    class Screen : public DLL::MSScreenCallback {
      public:
        explicit Screen(Recorder& r) : m_r(r) {}
        void OnRecvScreenData(short sharer, const unsigned char* d, int n) override
        {
            m_r.add(m_r.screen, static_cast<unsigned short>(sharer), d, static_cast<unsigned>(n));
        }
        int GetLastRecvSN(short) override { return 0; }
        void OnPauseSend() override { m_r.bump(m_r.screenPauses); }
        void OnResumeSend() override { m_r.bump(m_r.screenResumes); }

      private:
        Recorder& m_r;
    };
    // Its OnRecvData has the same signature as the Recorder's, which files frames under video, so
    // film needs a separate receiver.
    class Film : public DLL::FLKReceiveCallback {
      public:
        explicit Film(Recorder& r) : m_r(r) {}
        void OnRecvData(unsigned short src, const unsigned char* d, unsigned n) override
        {
            m_r.add(m_r.film, src, d, n);
        }
        void OnPauseSend() override {}
        void OnResumeSend() override {}

      private:
        Recorder& m_r;
    };

    // Both helpers only store the reference, so passing the unfinished Recorder is fine. The mutex
    // makes Recorder uncopyable, which keeps those references pointing at the right object.
    Recorder() : screenCb(*this), filmCb(*this) {}

    void onAudioFrame(const char* d, int n) override
    {
        // Audio arrives without a sender, so its source is recorded as 0.
        add(audio, 0, reinterpret_cast<const unsigned char*>(d), static_cast<unsigned>(n));
    }
    int onTransportQuery(int) override { return 0; }
    void OnRecvData(unsigned short src, const unsigned char* d, unsigned n) override
    {
        add(video, src, d, n);
    }
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override { bump(videoKeyRequests); }
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}
    void OnPingBack(const void* d, unsigned n) override
    {
        std::lock_guard<std::mutex> l(mu);
        pings.emplace_back(static_cast<const unsigned char*>(d), static_cast<const unsigned char*>(d) + n);
    }
    void OnDetectEnd(const DLL::AccessDetectRsltMap& r, bool, const std::string& loc) override
    {
        std::lock_guard<std::mutex> l(mu);
        detect = r;
        locIP = loc;
        // Set under the same lock as the results, so a reader holding mu who sees true also sees
        // the matching map and address.
        detectDone = true;
    }
    void UpdateClientIP(const std::string& local, int lanPort, const std::string& pub) override
    {
        std::lock_guard<std::mutex> l(mu);
        publicIP = pub;
        (void)local;
        (void)lanPort;
    }
    void ReportLanNeighbor(const std::vector<DLL::LanNeighbor>& n) override
    {
        std::lock_guard<std::mutex> l(mu);
        neighbors = n;
        // Each report replaces the list, so the counter is what reveals a repeated or empty one.
        neighborReports++;
    }
    void LanMediaStreamFail(int local, int, const std::string&) override
    {
        std::lock_guard<std::mutex> l(mu);
        lanFails.push_back(local);
    }

    // Takes the lock itself; calling it while holding mu would deadlock, as the mutex is not
    // recursive.
    size_t count(const std::vector<ReceivedFrame>& v)
    {
        std::lock_guard<std::mutex> l(mu);
        return v.size();
    }
    // The reference matters: passed by value, the field would be read before the lock is taken.
    int get(const int& v)
    {
        std::lock_guard<std::mutex> l(mu);
        return v;
    }

    void add(std::vector<ReceivedFrame>& v, unsigned short src, const unsigned char* d, unsigned n)
    {
        std::lock_guard<std::mutex> l(mu);
        // Copies the bytes during the call-back, so the record does not depend on the sender's
        // buffer. A frame of length 0 is still counted.
        v.push_back(ReceivedFrame{src, std::vector<unsigned char>(d, d + n)});
    }
    void bump(int& v)
    {
        std::lock_guard<std::mutex> l(mu);
        ++v;
    }

    // Guards all the records below; a test that reads one directly has to hold it.
    std::mutex mu;
    std::vector<ReceivedFrame> audio, video, screen, film;
    std::vector<std::vector<unsigned char>> pings;
    int videoKeyRequests = 0, screenPauses = 0, screenResumes = 0;
    DLL::AccessDetectRsltMap detect;
    std::string locIP, publicIP;
    bool detectDone = false;
    std::vector<DLL::LanNeighbor> neighbors;
    int neighborReports = 0;
    std::vector<int> lanFails;
    Screen screenCb;
    Film filmCb;
};

// The instance gets bare pointers, two of them to objects inside rec.
inline void attach(DLL::FLKInstance& inst, Recorder& rec)
{
    inst.SetAudioCallback(&rec);
    inst.SetVideoCallback(&rec);
    inst.SetScreenCallback(&rec.screenCb);
    inst.SetFilmCallback(&rec.filmCb);
    inst.SetPingCallback(&rec);
    inst.SetClientReportCallBack(&rec);
}

// Must clear every call-back that attach sets, so a new one belongs in both.
inline void detach(DLL::FLKInstance& inst)
{
    inst.SetAudioCallback(nullptr);
    inst.SetVideoCallback(nullptr);
    inst.SetScreenCallback(nullptr);
    inst.SetFilmCallback(nullptr);
    inst.SetPingCallback(nullptr);
    inst.SetClientReportCallBack(nullptr);
}

// Joins `inst` to meeting `meet` as terminal `term` through the relay on `port`.
inline bool join(DLL::FLKInstance& inst, unsigned short port, int meet, short term,
                 DLL::FLKTransProtocol proto = DLL::FLK_PROTO_AUTO, int waitMs = 8000)
{
    inst.SetSelfTermID(term);
    inst.SetTransProtocol(proto);
    if (!inst.Init(false))
        return false;
    DLL::MediaAccessAddress a;
    a.id = 1;
    a.host = "127.0.0.1";
    a.port = port;
    inst.InitAccess(a, meet, "user" + std::to_string(term));
    if (!inst.Start())
        return false;
    // A successful Start does not yet mean a link, so the result depends on IsLinked turning true
    // within waitMs.
    return waitUntil([&] { return inst.IsLinked(); }, waitMs);
}

// The same n and seed give the same bytes, so a receiver can rebuild the expected data instead of
// being handed it. A shorter pattern is the beginning of a longer one with the same seed.
inline std::vector<unsigned char> pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the lowest bits of such a generator repeat quickly; bit 0
        // merely alternates. Seed 0 starts with x = 1, the first step gives 1103527590, and the
        // first byte is 198.
        v[i] = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

} // namespace flktest
