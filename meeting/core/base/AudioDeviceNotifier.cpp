#include "meeting/core/base/AudioDeviceNotifier.h"

#include "platform/AudioDeviceWatch.h"

#include <QMetaObject>

AudioDeviceNotifier::AudioDeviceNotifier(QObject* parent, bool watchServer) : QObject(parent)
{
    if (!watchServer)
        return;
    // The watch reports on its own thread; the signal is emitted on this object's. The
    // watch ends in the destructor before the object goes, so the pointer stays valid.
    m_watch = std::make_unique<platform::AudioDeviceWatch>(
        [this] { QMetaObject::invokeMethod(this, &AudioDeviceNotifier::changed, Qt::QueuedConnection); });
}

AudioDeviceNotifier::~AudioDeviceNotifier() = default;

bool AudioDeviceNotifier::active() const
{
    return m_watch ? m_watch->active() : m_testActive;
}
