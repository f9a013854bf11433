/*
 * One adapter stands between the voice engine, which calls readPcm, and the attached stream. Its
 * mutex guards the stream pointer and the last sample.
 */
#include "meeting/media/VoiceMediaSource.h"

#include "VoiceEng.h"

#include <mutex>
#include <vector>

namespace {

class VoiceMediaAdapter : public CVoiceMediaSource {
  public:
    void setStream(MediaStream* stream)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stream = stream;
        m_prev = 0;
    }

    int readPcm(short* samples, int count) override
    {
        // Held during the whole pull, so setStream returns only once a running pull has ended; a
        // stream must not attach or detach from inside GetAudioData.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stream || count <= 0)
            return 0;
        const int wanted = count / 3;
        m_in.resize(size_t(wanted));
        const int bytes = m_stream->GetAudioData(reinterpret_cast<char*>(m_in.data()), wanted * 2);
        // A negative result counts as silence and an odd last byte is dropped.
        const int got = bytes > 0 ? bytes / 2 : 0;
        return upsample16kTo48k(m_in.data(), got, samples, m_prev);
    }

  private:
    std::mutex m_mutex;
    MediaStream* m_stream = nullptr;
    std::vector<short> m_in;
    short m_prev = 0;
};

VoiceMediaAdapter& adapter()
{
    static VoiceMediaAdapter* const instance = new VoiceMediaAdapter;
    return *instance;
}

} // namespace

int upsample16kTo48k(const short* in, int count, short* out, short& prev)
{
    for (int i = 0; i < count; ++i) {
        // From prev 0 to input 300 the outputs are 100, 200 and 300.
        const int a = prev;
        const int b = in[i];
        out[3 * i] = short(a + (b - a) / 3);
        out[3 * i + 1] = short(a + 2 * (b - a) / 3);
        out[3 * i + 2] = short(b);
        prev = in[i];
    }
    return count * 3;
}

MediaStreamAttach voiceEngineAttach()
{
    return [](MediaStream* stream) {
        CVoiceEng* engine = GetVoiceEng();
        if (!engine)
            return;
        if (stream) {
            adapter().setStream(stream);
            engine->setMediaSource(&adapter());
        } else {
            // The engine lets go of the adapter before the stream is cleared; attaching runs the
            // other way round.
            engine->setMediaSource(nullptr);
            adapter().setStream(nullptr);
        }
    };
}
