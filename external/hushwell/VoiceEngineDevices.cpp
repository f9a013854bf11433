// The capture and playback device lists and the choice among them.
#include "VoiceEngine.h"

namespace hushwell {

void VoiceEngine::mapWantedDevices()
{
    // The first match wins if an id is listed twice; -1 means it is not there.
    auto indexOf = [](const std::vector<AudioDevice>& list, const std::string& id) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id)
                return static_cast<int>(i);
        return -1;
    };
    // An id that is not listed gives -1, the default device, but stays wanted: when the device is
    // back, the next reading of the list finds it again.
    m_micIndex = m_wantedMicId.empty() ? -1 : indexOf(m_mics, m_wantedMicId);
    m_spkIndex = m_wantedSpkId.empty() ? -1 : indexOf(m_spks, m_wantedSpkId);
}

void VoiceEngine::refresh()
{
    readDevices(true, true);
}

void VoiceEngine::readDevices(bool capture, bool playback)
{
    // The shared copy keeps the backend alive while its lists are read without m_mu, so a slow
    // device query does not hold up the other methods.
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        backend = m_backend;
    }
    if (!backend)
        return;
    std::vector<AudioDevice> mics = capture ? backend->captureDevices() : std::vector<AudioDevice>();
    std::vector<AudioDevice> spks = playback ? backend->playbackDevices() : std::vector<AudioDevice>();
    std::lock_guard<std::mutex> lock(m_mu);
    if (capture)
        m_mics.swap(mics);
    if (playback)
        m_spks.swap(spks);
    // Indices are looked up again because places shift: when the first of three devices goes, the
    // wanted one at 2 is found at 1.
    mapWantedDevices();
}

void VoiceEngine::getCaptureDevices(QStringList& names)
{
    // Called before the lock is taken, as it locks m_mu itself.
    readDevices(true, false);
    std::lock_guard<std::mutex> lock(m_mu);
    names.clear();
    for (const AudioDevice& device : m_mics)
        names << QString::fromStdString(device.description);
}

void VoiceEngine::getPlaybackDevices(QStringList& names)
{
    // Only the playback list is read; the microphones keep their last one. The names are in the
    // order of the indices setDevices takes.
    readDevices(false, true);
    std::lock_guard<std::mutex> lock(m_mu);
    names.clear();
    for (const AudioDevice& device : m_spks)
        names << QString::fromStdString(device.description);
}

void VoiceEngine::setDevices(int micIndex, int spkIndex)
{
    // Copies, so that saveData can run the call-back after m_mu is released.
    std::string micId;
    std::string spkId;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        // With two microphones 0 and 1 are valid; 2 or a negative index selects the default.
        m_micIndex = micIndex >= 0 && micIndex < static_cast<int>(m_mics.size()) ? micIndex : -1;
        m_spkIndex = spkIndex >= 0 && spkIndex < static_cast<int>(m_spks.size()) ? spkIndex : -1;
        m_wantedMicId = micId = m_micIndex < 0 ? std::string() : m_mics[m_micIndex].id;
        m_wantedSpkId = spkId = m_spkIndex < 0 ? std::string() : m_spks[m_spkIndex].id;
    }
    saveData("captureDevice", micId);
    saveData("playbackDevice", spkId);
    std::lock_guard<std::mutex> run(m_runMu);
    // The ids are read when the streams are opened, so a running engine is restarted to use the
    // new choice; a stopped one takes it at its next start.
    if (m_running.load()) {
        stopLocked();
        startLocked();
    }
}

bool VoiceEngine::hasCaptureDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return !m_mics.empty();
}

bool VoiceEngine::hasPlaybackDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return !m_spks.empty();
}

int VoiceEngine::getCaptureDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    // -1 stands for the default, also when the wanted device is not listed at present.
    return m_micIndex;
}

int VoiceEngine::getPlaybackDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_spkIndex;
}

std::string VoiceEngine::backendName()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_backend ? m_backend->name() : std::string();
}

} // namespace hushwell
