// A WAV file played on the speaker.
#include "VoiceEngine.h"
#include "WavFile.h"

namespace hushwell {

bool VoiceEngine::playFile(const char* path, int repeat)
{
    // The file is read before m_fileMu is taken, since playoutFrame locks it for every frame and
    // would otherwise wait for the disk.
    std::vector<int16_t> samples;
    if (!path || !readWav(path, samples) || samples.empty()) {
        log(3, "playFile: cannot read %s", path ? path : "(null)");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_fileMu);
    m_file.swap(samples);
    m_filePos = 0;
    m_fileRepeat = repeat != 0;
    m_fileActive.store(true);
    wakeThreads();
    return true;
}

bool VoiceEngine::isFilePlaying()
{
    std::lock_guard<std::mutex> lock(m_fileMu);
    // playoutFrame wraps m_filePos to 0 for a repeating file, so that one counts as playing until
    // stopped or replaced.
    return m_filePos < m_file.size();
}

void VoiceEngine::stopFile()
{
    std::lock_guard<std::mutex> lock(m_fileMu);
    m_file.clear();
    m_filePos = 0;
    m_fileActive.store(false);
}

} // namespace hushwell
