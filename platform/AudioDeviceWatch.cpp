/*
 * The constructor connects to the sound server on a PulseAudio threaded mainloop, waits for the
 * connection and then for the subscription to be confirmed, and only then sets active. From there
 * the callbacks on the loop's thread pass device events to changed. The flags settled and
 * subscribed are shared by both threads under the loop's lock, while active is atomic and read
 * without it. When a step fails, the object stays inactive and the destructor frees what was made.
 */
#include "platform/AudioDeviceWatch.h"

#include <pulse/pulseaudio.h>

#include <atomic>

namespace platform {

namespace {
constexpr pa_usec_t kAnswerLimitUs = 2 * PA_USEC_PER_SEC;
}

struct AudioDeviceWatch::Impl {
    std::function<void()> changed;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::atomic<bool> active{false};
    // Ends the constructor's current wait: set by an answer, a failure or the timeout, and reset
    // before the second wait.
    bool settled = false;
    bool subscribed = false;

    static void onState(pa_context* c, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        const pa_context_state_t state = pa_context_get_state(c);
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
            self->settled = true;
            // The exchange lets a lost connection be reported once. A connection that fails while
            // the constructor still waits is not reported, since active is false until the
            // subscription stands.
            if (!PA_CONTEXT_IS_GOOD(state) && self->active.exchange(false) && self->changed)
                self->changed();
            pa_threaded_mainloop_signal(self->loop, 0);
        }
    }
    static void onSubscribed(pa_context*, int success, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->subscribed = success != 0;
        self->settled = true;
        pa_threaded_mainloop_signal(self->loop, 0);
    }
    static void onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->settled = true;
        pa_threaded_mainloop_signal(self->loop, 0);
    }
    static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->active.load() && self->changed)
            self->changed();
    }
};

AudioDeviceWatch::AudioDeviceWatch(std::function<void()> changed) : m_impl(new Impl)
{
    Impl& d = *m_impl;
    d.changed = std::move(changed);
    d.loop = pa_threaded_mainloop_new();
    if (!d.loop)
        return;
    d.context = pa_context_new(pa_threaded_mainloop_get_api(d.loop), "zentor-device-watch");
    if (!d.context)
        return;
    pa_context_set_state_callback(d.context, &Impl::onState, &d);
    pa_context_set_subscribe_callback(d.context, &Impl::onEvent, &d);
    if (pa_context_connect(d.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    if (pa_threaded_mainloop_start(d.loop) < 0)
        return;
    pa_threaded_mainloop_lock(d.loop);
    // A server that does not answer within the limit counts as none.
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(d.loop);
    struct timeval limit;
    pa_timeval_add(pa_gettimeofday(&limit), kAnswerLimitUs);
    // One timer covers both waits; it is not restarted for the subscription.
    pa_time_event* timer = api->time_new(api, &limit, &Impl::onTimeout, &d);
    while (!d.settled)
        pa_threaded_mainloop_wait(d.loop);
    if (pa_context_get_state(d.context) == PA_CONTEXT_READY) {
        d.settled = false;
        const auto mask = static_cast<pa_subscription_mask_t>(
            PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
        if (pa_operation* op = pa_context_subscribe(d.context, mask, &Impl::onSubscribed, &d)) {
            while (!d.settled)
                pa_threaded_mainloop_wait(d.loop);
            pa_operation_unref(op);
        }
        // The connection may have failed during the second wait, so its state is checked again.
        d.active.store(d.subscribed && pa_context_get_state(d.context) == PA_CONTEXT_READY);
    }
    if (timer)
        api->time_free(timer);
    pa_threaded_mainloop_unlock(d.loop);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    Impl& d = *m_impl;
    d.active.store(false);
    // Stopping waits for the loop's thread to end, so the destructor must not run on that thread,
    // that is, from inside changed. Afterwards the context can be taken down without the lock.
    if (d.loop)
        pa_threaded_mainloop_stop(d.loop);
    if (d.context) {
        // Disconnecting changes the context's state, which would otherwise call onState once more.
        pa_context_set_state_callback(d.context, nullptr, nullptr);
        pa_context_set_subscribe_callback(d.context, nullptr, nullptr);
        pa_context_disconnect(d.context);
        pa_context_unref(d.context);
    }
    if (d.loop)
        pa_threaded_mainloop_free(d.loop);
}

bool AudioDeviceWatch::active() const
{
    return m_impl->active.load();
}

} // namespace platform
