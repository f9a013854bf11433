/*
 * Connects to the sound server with the loop on its own thread, and lets other threads wait for
 * state changes. The call-backs run on the loop thread and only signal; the waiters, holding the
 * loop's lock, then read the state again for themselves. Teardown ends the thread first, so the
 * context can be taken apart without the lock.
 */
#include "PulseConnection.h"

namespace hushwell {

std::unique_ptr<PulseConnection> PulseConnection::connect(const char* clientName, std::string& error)
{
    std::unique_ptr<PulseConnection> c(new PulseConnection);
    c->m_loop = pa_threaded_mainloop_new();
    if (!c->m_loop) {
        error = "no main loop";
        return nullptr;
    }
    c->m_context = pa_context_new(pa_threaded_mainloop_get_api(c->m_loop), clientName);
    if (!c->m_context) {
        error = "no context";
        return nullptr;
    }
    pa_context_set_state_callback(c->m_context, &PulseConnection::onContextState, c.get());
    // The thread starts only after the context is set up and connecting, so no lock is needed up
    // to here.
    if (pa_context_connect(c->m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(c->m_loop) < 0) {
        error = pa_strerror(pa_context_errno(c->m_context));
        return nullptr;
    }
    c->m_running = true;
    // Declared after c, so a failing return unlocks before c's destructor stops the loop; stopping
    // it with the lock held would deadlock.
    Lock lock(*c);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(c->m_context);
        if (state == PA_CONTEXT_READY)
            return c;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            error = pa_strerror(pa_context_errno(c->m_context));
            return nullptr;
        }
        // Waiting gives up the lock while asleep and holds it again on return, so no change slips
        // in between the test and the wait.
        pa_threaded_mainloop_wait(c->m_loop);
    }
}

PulseConnection::~PulseConnection()
{
    stop();
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

// Must be called without the loop's lock, since it waits for the loop thread to end.
void PulseConnection::stop()
{
    if (m_running)
        pa_threaded_mainloop_stop(m_loop);
    m_running = false;
}

bool PulseConnection::waitReady(pa_stream* stream, std::string& error)
{
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            return true;
        // A stream not yet connected counts as failed too, so connect it before waiting.
        if (!PA_STREAM_IS_GOOD(state)) {
            error = pa_strerror(pa_context_errno(m_context));
            return false;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
}

bool PulseConnection::usable(pa_stream* stream) const
{
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) &&
           pa_stream_get_state(stream) == PA_STREAM_READY;
}

void PulseConnection::onContextState(pa_context*, void* self)
{
    static_cast<PulseConnection*>(self)->signal();
}

void PulseConnection::onStreamState(pa_stream*, void* self)
{
    static_cast<PulseConnection*>(self)->signal();
}

} // namespace hushwell
