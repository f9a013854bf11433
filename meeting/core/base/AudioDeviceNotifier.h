// The sound server's device changes as a Qt signal on the thread that made the notifier.
#pragma once

#include <QObject>

#include <memory>

namespace platform {
class AudioDeviceWatch;
}

class AudioDeviceNotifier : public QObject {
    Q_OBJECT
  public:
    // watchServer false: no server connection; tests tell changes with notifyChanged.
    explicit AudioDeviceNotifier(QObject* parent = nullptr, bool watchServer = true);
    ~AudioDeviceNotifier() override;

    // Whether changes are told; when not, whoever needs the devices asks for them.
    bool active() const;
    void setActiveForTest(bool active) { m_testActive = active; }
    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    std::unique_ptr<platform::AudioDeviceWatch> m_watch;
    bool m_testActive = false;
};
