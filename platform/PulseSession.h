// One short-lived connection to the sound server on a private main loop, for queries
// and settings (device lists, volumes); header-only so the voice engine, a library of
// its own, shares it too. Any thread may make one.
#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>
#include <string>

namespace platform {

class PulseSession {
  public:
    explicit PulseSession(const char* clientName = "zentor-devices", int connectTimeoutMs = 2000)
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), clientName);
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectTimeoutMs);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() > deadline)
                return;
            // Wake at least every 50 ms to check the deadline.
            pa_mainloop_prepare(m_loop, 50000);
            pa_mainloop_poll(m_loop);
            pa_mainloop_dispatch(m_loop);
        }
    }
    ~PulseSession()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool ready() const { return m_ready; }
    std::string error() const
    {
        return m_context ? pa_strerror(pa_context_errno(m_context)) : "no main loop";
    }
    pa_context* context() const { return m_context; }

    // Runs the loop until the operation is done; false when it failed to start.
    bool wait(pa_operation* operation)
    {
        if (!operation)
            return false;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                break;
        }
        const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
        pa_operation_unref(operation);
        return done;
    }

  private:
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

} // namespace platform
