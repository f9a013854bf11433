// The file decoder's sound: decoding, resampling to 16 kHz mono and the blocks the
// playout takes.
#include "meeting/media/KFileDecoders.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <exception>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kOutRate = 16000;
constexpr int kBytesPerMs = kOutRate * 2 / 1000; // 32
// The highest sound rate in use (768 kHz). A file may claim any rate, and the resampler's
// filter grows with the ratio to 16 kHz: a claimed 234,881,058 Hz took its set-up ten
// seconds and a gigabyte before it failed. A higher rate is a resampling error.
constexpr int kMaxInRate = 768000;
// Amount that fillAudio() works towards: 3200 / 32 is 100 ms of sound.
constexpr int kAudioAheadBytes = 3200;

} // namespace

// Decodes one packet, or with null drains the decoder, and stores the resampled blocks. Returns a
// negative value when resampling fails, 0 when nothing was stored, else the packet's size and at
// least 1. A packet the decoder refuses counts as 0, so playback goes on without its sound.
int KFileDecoders::decodeAudio(AVPacket* packet)
{
    int rslt = avcodec_send_packet(m_audioCodec, packet);
    if (rslt < 0 && rslt != AVERROR(EAGAIN))
        return 0;
    int stored = 0;
    while (avcodec_receive_frame(m_audioCodec, m_audioFrame) >= 0) {
        AVFrame* f = m_audioFrame;
        const int channels = f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 1;
        // Sound can change its format within a file, so the resampler is set up again when rate,
        // sample format or channel count differs from the last set-up.
        if (f->sample_rate != m_swrInRate || f->format != m_swrInFormat || channels != m_swrInChannels) {
            AVChannelLayout in;
            av_channel_layout_default(&in, channels);
            AVChannelLayout out = AV_CHANNEL_LAYOUT_MONO;
            av_opt_set_chlayout(m_swr, "in_chlayout", &in, 0);
            av_opt_set_sample_fmt(m_swr, "in_sample_fmt", AVSampleFormat(f->format), 0);
            av_opt_set_int(m_swr, "in_sample_rate", f->sample_rate, 0);
            av_opt_set_chlayout(m_swr, "out_chlayout", &out, 0);
            av_opt_set_sample_fmt(m_swr, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0);
            av_opt_set_int(m_swr, "out_sample_rate", kOutRate, 0);
            av_channel_layout_uninit(&in);
            // The rate is tested first, so that swr_init() never runs with a ratio that is too
            // large.
            if (f->sample_rate > kMaxInRate || swr_init(m_swr) < 0) {
                zlog::Media.warning("audio resample failed! rslt:%d", -1);
                av_frame_unref(f);
                return -1;
            }
            // Remembered only after success, so a failed set-up is not taken for a usable one.
            m_swrInRate = f->sample_rate;
            m_swrInFormat = f->format;
            m_swrInChannels = channels;
        }
        // Room for the samples the resampler still holds plus the new ones, rounded up. With none
        // held, 1024 samples at 48000 Hz give 341.3, so 342 samples or 684 bytes.
        const int outSamples = int(av_rescale_rnd(swr_get_delay(m_swr, f->sample_rate) + f->nb_samples,
                                                  kOutRate, f->sample_rate, AV_ROUND_UP));
        m_resampled.resize(outSamples * 2);
        auto* outPtr = reinterpret_cast<uint8_t*>(m_resampled.data());
        const int converted = swr_convert(m_swr, &outPtr, outSamples,
                                          const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        // Takes the frame's own time, else the packet's, else the frame's pkt_dts while draining.
        // It must be read before the frame is released below.
        const int64_t pts =
            toMs(f->pts != AV_NOPTS_VALUE ? f->pts : (packet ? packet->pts : f->pkt_dts), m_audioIndex);
        av_frame_unref(f);
        if (converted <= 0) {
            zlog::Media.warning("audio resample failed! rslt:%d", converted);
            if (converted < 0)
                return converted;
            continue;
        }
        // Locked for storing only, so GetAudioData() doesn't wait while a frame is decoded and
        // resampled.
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioBlocks.emplace(pts, m_resampled.left(converted * 2));
        m_audioBytes += converted * 2;
        ++stored;
    }
    return stored > 0 ? std::max(1, packet ? packet->size : 0) : 0;
}

// Decodes ahead for the playout. Returns ms while there is sound to play, -1 when the file has
// ended and the last block is taken, and -2 after an error has stopped the playback.
int KFileDecoders::fillAudio(int ms)
{
    int queued;
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        queued = m_audioBytes;
    }
    if (queued / kBytesPerMs >= ms)
        return ms;
    int decodedBytes = 0;
    // The queued amount is the one read at the start, so sound taken meanwhile doesn't prolong
    // this loop.
    while (queued + decodedBytes < kAudioAheadBytes) {
        // One read may bring no sound packet, so reading goes on until one is there or the file
        // ends.
        while (m_audioPackets.empty() && !m_endOfFile)
            readPkgFromFile(false);
        if (m_audioPackets.empty()) {
            // The end of the file: the decoder gives up what it still holds, once, and
            // the playback ends when the voice engine has taken the last of the sound.
            if (!m_audioDrained) {
                // Set before the call, so the decoder is drained once even if that fails.
                m_audioDrained = true;
                if (decodeAudio(nullptr) < 0) {
                    stopDecoderData(MediaMgr::STOP_ERROR,
                                    tr("An exception is encountered when decoding files!"));
                    return -2;
                }
            }
            std::lock_guard<std::mutex> lock(m_audioMutex);
            return m_audioBlocks.empty() ? -1 : ms;
        }
        const int rslt = decodeOnePacket(m_audioPackets);
        if (rslt < 0) {
            stopDecoderData(MediaMgr::STOP_ERROR, tr("An exception is encountered when decoding files!"));
            return -2;
        }
        decodedBytes += rslt;
    }
    return ms;
}

// Copies queued sound into the buffer and returns the number of bytes, which can be less than len
// when the queue runs empty or playback is not running.
int KFileDecoders::GetAudioData(char* buf, int len)
{
    std::lock_guard<std::mutex> lock(m_audioMutex);
    if (m_state.load() == Conference::MEDIA_IDLE || !buf || len <= 0)
        return 0;
    int copied = 0;
    while (copied < len) {
        // The state is read again for each block, so a pause ends the copying between two blocks.
        if (m_state.load() != Conference::MEDIA_PLAYING || m_audioBlocks.empty())
            break;
        auto it = m_audioBlocks.begin();
        // The media clock follows the sound: it takes the start time of the block being copied.
        m_clock.store(it->first);
        QByteArray& block = it->second;
        const int n = std::min(int(block.size()), len - copied);
        std::memcpy(buf + copied, block.constData(), size_t(n));
        copied += n;
        m_audioBytes -= n;
        if (n >= block.size()) {
            m_audioBlocks.erase(it);
        } else {
            // The block refers to memory inside the queue entry, so the rest is copied out before
            // the entry is erased. After 320 bytes of a block at 1000 ms, the rest is stored at
            // 1010 ms.
            block.remove(0, n);
            // The rest of the block starts later by what was taken.
            QByteArray rest = block;
            const int64_t pts = it->first + n / kBytesPerMs;
            m_audioBlocks.erase(it);
            m_audioBlocks.emplace_hint(m_audioBlocks.begin(), pts, rest);
        }
    }
    if (m_verbose)
        zlog::Media.detail("GetAudioData=%d, pts:%d, bufSize:%d", copied, int(m_clock.load()),
                           int(m_audioBlocks.size()));
    return copied;
}
