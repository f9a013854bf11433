// Helpers for the media-transport tests: call-back recorders and joining a terminal to a
// meeting through the relay (see RelayProcess.h).
#pragma once

#include "Ferrylink.h"
#include "RelayProcess.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace flktest {

// Collects what a terminal's call-backs deliver, so that a test can attach a recorder, join a
// meeting, send, and then wait for counts to change. Screen and film data come in through two
// small forwarding objects inside the recorder and end up in its lists beside audio and video. One
// mutex guards all the records, as call-backs may write while the test reads. The library gets
// plain pointers to the recorder, so it has to outlive its attachment.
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
    // Film data has the same OnRecvData signature as video. If Recorder inherited both interfaces,
    // one override would serve both and their frames would mix, so a separate object sorts them
    // into film.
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

    // Both forwarders keep a reference to this recorder. The mutex member makes Recorder
    // non-copyable, so those references cannot end up pointing at another one.
    Recorder() : screenCb(*this), filmCb(*this) {}

    void onAudioFrame(const char* d, int n) override
    {
        // Audio arrives without a source terminal, so src is recorded as 0.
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
    void OnSendDrained() override { bump(sendDrained); }
    // An echo without an age is stored with age 0, which keeps pings and pingAges the same length:
    // pingAges[i] belongs to pings[i].
    void OnPingBack(const void* d, unsigned n) override { OnPingBackAged(d, n, 0); }
    void OnPingBackAged(const void* d, unsigned n, unsigned ageMs) override
    {
        std::lock_guard<std::mutex> l(mu);
        pings.emplace_back(static_cast<const unsigned char*>(d), static_cast<const unsigned char*>(d) + n);
        pingAges.push_back(ageMs);
    }
    void OnDetectEnd(const DLL::AccessDetectRsltMap& r, bool, const std::string& loc) override
    {
        std::lock_guard<std::mutex> l(mu);
        detect = r;
        locIP = loc;
        // Set under the same lock as the result, so whoever sees it true under mu also sees detect
        // and locIP filled. Read it with mu held, not through get(): a bool would be converted to
        // a temporary int before the lock is taken.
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
        // Each report replaces the list, so only this counter shows that an identical one came
        // again.
        neighborReports++;
    }
    void LanMediaStreamFail(int local, int, const std::string&) override
    {
        std::lock_guard<std::mutex> l(mu);
        lanFails.push_back(local);
    }

    // Takes the list by reference so that its size is read under the lock. mu is not recursive:
    // calling this, get(), add() or bump() with mu held would deadlock.
    size_t count(const std::vector<ReceivedFrame>& v)
    {
        std::lock_guard<std::mutex> l(mu);
        return v.size();
    }
    int get(const int& v)
    {
        std::lock_guard<std::mutex> l(mu);
        return v;
    }

    void add(std::vector<ReceivedFrame>& v, unsigned short src, const unsigned char* d, unsigned n)
    {
        std::lock_guard<std::mutex> l(mu);
        // Copies the bytes, so the record does not depend on the caller's buffer after the
        // call-back returns.
        v.push_back(ReceivedFrame{src, std::vector<unsigned char>(d, d + n)});
    }
    void bump(int& v)
    {
        std::lock_guard<std::mutex> l(mu);
        ++v;
    }

    std::mutex mu;
    std::vector<ReceivedFrame> audio, video, screen, film;
    std::vector<std::vector<unsigned char>> pings;
    // How long after its arrival each echo was handed over, in ms.
    std::vector<unsigned> pingAges;
    int videoKeyRequests = 0, screenPauses = 0, screenResumes = 0, sendDrained = 0;
    DLL::AccessDetectRsltMap detect;
    std::string locIP, publicIP;
    bool detectDone = false;
    std::vector<DLL::LanNeighbor> neighbors;
    int neighborReports = 0;
    std::vector<int> lanFails;
    Screen screenCb;
    Film filmCb;
};

// Does not register the detect call-back; a test that wants OnDetectEnd passes the recorder
// itself.
inline void attach(DLL::FLKInstance& inst, Recorder& rec)
{
    inst.SetAudioCallback(&rec);
    inst.SetVideoCallback(&rec);
    inst.SetScreenCallback(&rec.screenCb);
    inst.SetFilmCallback(&rec.filmCb);
    inst.SetPingCallback(&rec);
    inst.SetClientReportCallBack(&rec);
}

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
    // False here means no link within waitMs; the instance is left started, and cleaning up is the
    // caller's task.
    return waitUntil([&] { return inst.IsLinked(); }, waitMs);
}

using zttest::residentBytes;

// Repeatable test bytes: the same seed gives the same sequence, and a shorter result is a prefix
// of a longer one.
inline std::vector<unsigned char> pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    // The multiplier is odd, so different 32-bit seeds give different starting states; overflow
    // simply wraps.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat quickly. With seed 0,
        // x goes from 1 to 1103527590, and the first byte is 198.
        v[i] = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

} // namespace flktest
