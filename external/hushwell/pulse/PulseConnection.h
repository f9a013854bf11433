// One connection to the sound server with a main loop thread of its own, for one stream:
// the loop's lock, the context, and the wait until a stream is ready. A stream class owns
// one, stops it before it lets its stream go, and lets it go last.
#pragma once

#include <pulse/pulseaudio.h>

#include <memory>
#include <string>

namespace hushwell {

class PulseConnection {
  public:
    // Connected and its loop running; null with the server's reason in error.
    static std::unique_ptr<PulseConnection> connect(const char* clientName, std::string& error);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* loop() const { return m_loop; }
    pa_context* context() const { return m_context; }
    // Ends the loop thread (the stream's call-backs with it); idempotent.
    void stop();
    // Wakes whoever waits on the loop.
    void signal() { pa_threaded_mainloop_signal(m_loop, 0); }
    // With the lock held: waits until the stream is ready (its state call-back must be
    // onStreamState with this connection); false with the reason in error.
    bool waitReady(pa_stream* stream, std::string& error);
    // With the lock held: the context and the stream still work.
    bool usable(pa_stream* stream) const;
    static void onStreamState(pa_stream* stream, void* self);

    // Holds the loop's lock for a scope.
    class Lock {
      public:
        explicit Lock(const PulseConnection& connection) : m_loop(connection.m_loop)
        {
            pa_threaded_mainloop_lock(m_loop);
        }
        ~Lock() { pa_threaded_mainloop_unlock(m_loop); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* m_loop;
    };

  private:
    PulseConnection() = default;
    static void onContextState(pa_context* context, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_running = false;
};

} // namespace hushwell
