// The file decoder's seeking to a chosen time.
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

void KFileDecoders::slot_setPlayPos(int seconds)
{
    if (!m_format)
        return;
    m_lastRgbPts.store(0);
    m_lastYuvPts.store(0);
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioBlocks.clear();
        m_audioBytes = 0;
    }
    // A sound picture or a cover stays for the whole playback.
    if (m_videoIndex >= 0 && !m_cover) {
        std::lock_guard<std::mutex> rgb(m_rgbMutex);
        m_rgbFrames.clear();
        std::lock_guard<std::mutex> yuv(m_yuvMutex);
        m_yuvFrames.clear();
    }
    m_videoPackets.clear();
    m_audioPackets.clear();
    m_endOfFile = m_videoDrained = m_audioDrained = false;
    m_videoEndMs = 0;
    if (m_videoCodec)
        avcodec_flush_buffers(m_videoCodec);
    if (m_audioCodec)
        avcodec_flush_buffers(m_audioCodec);
    const int64_t targetMs = int64_t(std::max(0, seconds)) * 1000;
    const int index = (m_videoIndex < 0 || m_cover) ? m_audioIndex : m_videoIndex;
    if (index < 0)
        return;
    const int64_t target = av_rescale_q(targetMs, AVRational{1, 1000}, m_format->streams[index]->time_base);
    // The target is a time stamp: AVSEEK_FLAG_FRAME would declare it a frame number, and
    // where a demuxer ignores that flag the seek lands on the first key frame at or after
    // the target, so the film would resume past the chosen time and skip what lies between
    // (without sound, no picture at all until the clock reached that key frame). Seeking
    // backward starts decoding at the key frame at or before the target: without sound the
    // clock is the target and the pictures before it are passed over, so the film resumes
    // at the chosen time; with sound it resumes at that key frame, never after the target.
    const int rslt = av_seek_frame(m_format, index, target, AVSEEK_FLAG_BACKWARD);
    if (rslt < 0)
        zlog::Media.detail(index == m_audioIndex ? "av_seek_frame m_audioindex failed! %d"
                                                 : "av_seek_frame m_videoindex failed! %d",
                           rslt);
    if (index == m_videoIndex && m_audioIndex < 0) {
        m_clock.store(targetMs);
        m_lastTick = wallNow();
    }
}
