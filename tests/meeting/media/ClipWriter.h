// Writes the short media files the media tests play: an MP4 (or any container libavformat
// guesses from the name) with an H.264 test picture whose brightness counts the frames and
// AAC tones, made with libavformat and libavcodec in the test itself.
#pragma once

#include <QString>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace mediatest {

// Width and height need to be even when a video is made, since x264 refuses odd sizes for 4:2:0
// pictures.
struct ClipSpec {
    int width = 160;
    int height = 96;
    int fps = 10;
    // Pictures stop at this length, but sound is fed in whole encoder frames and can run slightly
    // over: 3 s at 44100 Hz is 132300 samples, which takes 130 frames of 1024, or 133120 samples.
    double seconds = 3;
    bool video = true;
    // One entry per audio stream: its tone in Hz.
    std::vector<int> tonesHz = {1000};
    int sampleRate = 44100;
    int channels = 2;
    // A still picture stored as cover art (an attached picture) instead of a video.
    bool cover = false;
};

// Brightness of frame i's picture; frames are told apart by it (steps of 8 over 25 frames).
inline int frameLuma(int index)
{
    // Runs from 32 to 224, then starts over: frame 24 gives 224, frame 25 gives 32 again.
    return 32 + (index % 25) * 8;
}

// The frame number (modulo 25) whose brightness is closest to luma.
inline int frameOfLuma(int luma)
{
    // An error of up to 3 either way still finds the right frame: 43 is 3 from 40 and 5 from 48,
    // so it gives 1. A tie goes to the lower number, so 36 gives 0.
    int best = 0;
    for (int i = 1; i < 25; ++i)
        if (std::abs(frameLuma(i) - luma) < std::abs(frameLuma(best) - luma))
            best = i;
    return best;
}

// One object writes one clip: write() builds it, run() does the steps in order, and the destructor
// releases the codecs and the output on success and failure alike.
class ClipWriter {
  public:
    static bool write(const QString& path, const ClipSpec& spec, std::string* error = nullptr)
    {
        ClipWriter w(spec);
        const bool ok = w.run(path.toStdString());
        if (!ok && error)
            *error = w.m_error;
        return ok;
    }

  private:
    // Copied by plain pointer into m_tracks, whose entries the destructor frees; st belongs to
    // m_oc. next and phase advance for sound only, as run() counts the pictures itself.
    struct Track {
        AVCodecContext* ctx = nullptr;
        AVStream* st = nullptr;
        int64_t next = 0;
        int tone = 0;
        double phase = 0;
    };

    explicit ClipWriter(const ClipSpec& spec) : m_spec(spec) {}
    ~ClipWriter()
    {
        for (Track& t : m_tracks)
            avcodec_free_context(&t.ctx);
        // avformat_free_context does not close the file, so pb has to be closed first.
        if (m_oc) {
            if (m_oc->pb)
                avio_closep(&m_oc->pb);
            avformat_free_context(m_oc);
        }
    }

    bool fail(const std::string& what)
    {
        m_error = what;
        return false;
    }

    bool openVideo()
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            return fail("no libx264");
        Track t;
        t.ctx = avcodec_alloc_context3(codec);
        t.ctx->width = m_spec.width;
        t.ctx->height = m_spec.height;
        // One tick per picture, so a frame's pts is simply its index.
        t.ctx->time_base = AVRational{1, m_spec.fps};
        t.ctx->framerate = AVRational{m_spec.fps, 1};
        t.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        t.ctx->gop_size = m_spec.fps * 2;
        // Without B-frames packets come out in display order.
        t.ctx->max_b_frames = 0;
        av_opt_set(t.ctx->priv_data, "preset", "ultrafast", 0);
        // Containers such as MP4 keep the codec's parameter sets in the header. The flag has to be
        // set before the codec is opened, and the parameters copied to the stream after it.
        if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
            t.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(t.ctx, codec, nullptr) < 0)
            return fail("open libx264");
        t.st = avformat_new_stream(m_oc, nullptr);
        avcodec_parameters_from_context(t.st->codecpar, t.ctx);
        t.st->time_base = t.ctx->time_base;
        m_tracks.push_back(t);
        m_videoTrack = int(m_tracks.size()) - 1;
        return true;
    }

    bool openAudio(int tone)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return fail("no aac");
        Track t;
        t.tone = tone;
        t.ctx = avcodec_alloc_context3(codec);
        // The AAC encoder takes planar float; audioFrame() relies on this when it writes one float
        // plane per channel.
        t.ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
        t.ctx->sample_rate = m_spec.sampleRate;
        av_channel_layout_default(&t.ctx->ch_layout, m_spec.channels);
        t.ctx->bit_rate = 96000;
        t.ctx->time_base = AVRational{1, m_spec.sampleRate};
        if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
            t.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(t.ctx, codec, nullptr) < 0)
            return fail("open aac");
        t.st = avformat_new_stream(m_oc, nullptr);
        avcodec_parameters_from_context(t.st->codecpar, t.ctx);
        t.st->time_base = t.ctx->time_base;
        m_tracks.push_back(t);
        return true;
    }

    // Only encodes the picture and keeps its packet: no packet may be written before the header,
    // so run() writes it later.
    bool addCover()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
        if (!codec)
            return fail("no png");
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        ctx->width = m_spec.width;
        ctx->height = m_spec.height;
        ctx->pix_fmt = AV_PIX_FMT_RGB24;
        ctx->time_base = AVRational{1, 25};
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            // This context never enters m_tracks, so the destructor would not free it.
            avcodec_free_context(&ctx);
            return fail("open png");
        }
        AVFrame* f = av_frame_alloc();
        f->width = ctx->width;
        f->height = ctx->height;
        f->format = ctx->pix_fmt;
        av_frame_get_buffer(f, 0);
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) {
                // Rows may be padded, so the row offset comes from linesize and not from the width
                // times 3.
                uint8_t* p = f->data[0] + y * f->linesize[0] + 3 * x;
                p[0] = 200;
                p[1] = uint8_t(x);
                p[2] = 40;
            }
        AVPacket* pkt = av_packet_alloc();
        avcodec_send_frame(ctx, f);
        const bool ok = avcodec_receive_packet(ctx, pkt) >= 0;
        AVStream* st = avformat_new_stream(m_oc, nullptr);
        avcodec_parameters_from_context(st->codecpar, ctx);
        // Has to be set before the header is written, as the muxer decides there how to store the
        // stream.
        st->disposition |= AV_DISPOSITION_ATTACHED_PIC;
        st->time_base = AVRational{1, 90000};
        m_coverPacket = pkt;
        m_coverStream = st->index;
        av_frame_free(&f);
        avcodec_free_context(&ctx);
        return ok ? true : fail("encode png");
    }

    bool writePacket(Track& t, AVPacket* pkt)
    {
        // avformat_write_header may replace the time base the stream asked for. If it turns 1/10
        // into 1/10240, picture 3 goes from pts 3 to 3072.
        av_packet_rescale_ts(pkt, t.ctx->time_base, t.st->time_base);
        pkt->stream_index = t.st->index;
        return av_interleaved_write_frame(m_oc, pkt) >= 0;
    }

    // A null frame flushes the encoder: it then gives out the packets it still holds and accepts
    // no more frames.
    bool encode(Track& t, AVFrame* frame)
    {
        if (avcodec_send_frame(t.ctx, frame) < 0)
            return fail("send frame");
        AVPacket* pkt = av_packet_alloc();
        bool ok = true;
        // The write comes before "&& ok" so that the encoder is drained even after a failed write.
        // The muxer takes over the packet's data, which leaves pkt blank for the next round.
        while (avcodec_receive_packet(t.ctx, pkt) >= 0)
            ok = writePacket(t, pkt) && ok;
        av_packet_free(&pkt);
        return ok ? true : fail("write");
    }

    AVFrame* videoFrame(int index)
    {
        AVFrame* f = av_frame_alloc();
        f->width = m_spec.width;
        f->height = m_spec.height;
        f->format = AV_PIX_FMT_YUV420P;
        av_frame_get_buffer(f, 0);
        const int luma = frameLuma(index);
        // The left 8 columns carry the inverse brightness, so luma must be read further right.
        // Frame 0 has a strip of 223 beside 32; at frame 12 the two nearly meet, 127 beside 128.
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x)
                f->data[0][y * f->linesize[0] + x] = uint8_t(x < 8 ? 255 - luma : luma);
        // 128 is neutral chroma, which leaves the picture grey.
        for (int p = 1; p < 3; ++p)
            for (int y = 0; y < f->height / 2; ++y)
                for (int x = 0; x < f->width / 2; ++x)
                    f->data[p][y * f->linesize[p] + x] = 128;
        f->pts = index;
        return f;
    }

    AVFrame* audioFrame(Track& t)
    {
        AVFrame* f = av_frame_alloc();
        // The encoder sets frame_size when it is opened; 0 means it takes any length.
        f->nb_samples = t.ctx->frame_size > 0 ? t.ctx->frame_size : 1024;
        f->format = t.ctx->sample_fmt;
        f->sample_rate = t.ctx->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &t.ctx->ch_layout);
        av_frame_get_buffer(f, 0);
        // The phase step per sample: 1000 Hz at 44100 Hz is about 0.1425 radians. The phase
        // carries over in the track, so the tone has no jump between frames.
        const double step = 2 * M_PI * t.tone / t.ctx->sample_rate;
        for (int i = 0; i < f->nb_samples; ++i) {
            const float v = float(0.5 * std::sin(t.phase));
            t.phase += step;
            for (int c = 0; c < t.ctx->ch_layout.nb_channels; ++c)
                reinterpret_cast<float*>(f->data[c])[i] = v;
        }
        f->pts = t.next;
        t.next += f->nb_samples;
        return f;
    }

    // Every stream has to exist before the header, and the header before any packet. Each step
    // that fails leaves its reason in m_error.
    bool run(const std::string& path)
    {
        if (avformat_alloc_output_context2(&m_oc, nullptr, nullptr, path.c_str()) < 0 || !m_oc)
            return fail("output context");
        if (m_spec.video && !m_spec.cover && !openVideo())
            return false;
        for (int tone : m_spec.tonesHz)
            if (!openAudio(tone))
                return false;
        if (m_spec.cover && !addCover())
            return false;
        if (avio_open(&m_oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            return fail("open file");
        if (avformat_write_header(m_oc, nullptr) < 0)
            return fail("header");
        if (m_coverPacket) {
            m_coverPacket->stream_index = m_coverStream;
            m_coverPacket->pts = m_coverPacket->dts = 0;
            av_interleaved_write_frame(m_oc, m_coverPacket);
            av_packet_free(&m_coverPacket);
        }
        // Rounded down, and needed beside the time check: 2.55 s at 10 fps is 25 pictures, though
        // a 26th would start at 2.5 s, before the end.
        const int frames = int(m_spec.seconds * m_spec.fps);
        int vIndex = 0;
        for (;;) {
            // Feed whichever track is furthest behind, so the file interleaves.
            double best = 1e18;
            int pick = -1;
            for (size_t i = 0; i < m_tracks.size(); ++i) {
                Track& t = m_tracks[i];
                const bool isVideo = int(i) == m_videoTrack;
                const double at = isVideo ? double(vIndex) / m_spec.fps : double(t.next) / t.ctx->sample_rate;
                if (at >= m_spec.seconds || (isVideo && vIndex >= frames))
                    continue;
                // A tie goes to the earlier track, so picture 0 precedes the first sound. At 10
                // fps and 44100 Hz five sound frames follow before picture 1, as four reach only
                // 0.093 s.
                if (at < best) {
                    best = at;
                    pick = int(i);
                }
            }
            if (pick < 0)
                break;
            Track& t = m_tracks[size_t(pick)];
            AVFrame* f = pick == m_videoTrack ? videoFrame(vIndex++) : audioFrame(t);
            const bool ok = encode(t, f);
            // The encoder holds its own reference to what it needs, so the frame is freed here
            // whether or not encoding worked.
            av_frame_free(&f);
            if (!ok)
                return false;
        }
        // Encoders hold back some packets; they must be out before the trailer, which completes
        // the file.
        for (Track& t : m_tracks)
            if (!encode(t, nullptr))
                return false;
        if (av_write_trailer(m_oc) < 0)
            return fail("trailer");
        return true;
    }

    ClipSpec m_spec;
    AVFormatContext* m_oc = nullptr;
    std::vector<Track> m_tracks;
    // -1 matches no track index, so without a video every track is treated as sound.
    int m_videoTrack = -1;
    // Set by addCover() and released by run() once written.
    AVPacket* m_coverPacket = nullptr;
    int m_coverStream = -1;
    std::string m_error;
};

} // namespace mediatest
