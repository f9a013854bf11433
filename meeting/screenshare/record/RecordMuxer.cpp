/*
 * Encodes pictures and 16-bit mono sound and interleaves them into one fragmented MP4. open has to
 * succeed first; it builds the encoders, frames, resampler and output, and a failure on the way
 * leaves the object closed. writeImage and writeAudio each fill a reused frame, stamp it from
 * their own counter and hand it to encode, which moves finished packets to the file. No clock is
 * read: the picture and sample counts alone give the times. flush drains the encoders and writes
 * the trailer, so it has to come before close, which frees the FFmpeg objects.
 */
#include "meeting/screenshare/record/RecordMuxer.h"

#include "meeting/core/base/ModuleLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <libyuv.h>

namespace {

// The bytes are returned by value, so a constData() pointer taken from the result holds only until
// the end of the calling statement.
QByteArray errText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return QString("err:%1, %2").arg(err).arg(text).toUtf8();
}

} // namespace

bool RecordMuxer::open(const QString& path, int frameRate, int bitRate, const QSize& size)
{
    close();
    const QByteArray file = path.toUtf8();
    int err = avformat_alloc_output_context2(&m_oc, nullptr, "mp4", file.constData());
    if (err < 0 || !m_oc) {
        zlog::MRecord.error("alloc output context failed! (%s)", errText(err).constData());
        return false;
    }
    // Formats with this flag, MP4 among them, keep the codec parameters in the file header and not
    // in the packets. The encoders must know it before avcodec_open2, since that is when they
    // produce the extradata copied to the streams below.
    const bool globalHeader = (m_oc->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    const AVCodec* videoCodec = avcodec_find_encoder(m_oc->oformat->video_codec);
    m_videoStream = avformat_new_stream(m_oc, nullptr);
    if (!m_videoStream) {
        zlog::MRecord.error("cfg video stream failed!");
        close();
        return false;
    }
    if (!videoCodec || !(m_video = avcodec_alloc_context3(videoCodec))) {
        zlog::MRecord.error("not support video encoder:%d!", int(m_oc->oformat->video_codec));
        close();
        return false;
    }
    m_frameRate = frameRate;
    m_video->bit_rate = bitRate;
    m_video->bit_rate_tolerance = bitRate;
    m_video->rc_max_rate = bitRate;
    m_video->rc_min_rate = bitRate;
    m_video->rc_buffer_size = bitRate;
    m_video->rc_initial_buffer_occupancy = bitRate * 3 / 4;
    // 4:2:0 chroma halves both sides, so they must be even: 1367x769 becomes 1366x768. writeImage
    // compares with these rounded values and scales a picture that differs by even one pixel.
    m_video->width = size.width() & ~1;
    m_video->height = size.height() & ~1;
    // One tick is one picture, so a pts is simply the picture's number: at 15 a second, number 30
    // plays at 2.0 s.
    m_video->time_base = AVRational{1, frameRate};
    m_video->framerate = AVRational{frameRate, 1};
    m_video->gop_size = 10 * frameRate;
    m_video->max_b_frames = 0;
    m_video->pix_fmt = AV_PIX_FMT_YUV420P;
    if (globalHeader)
        m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(m_video->priv_data, "preset", "superfast", 0);
    av_opt_set(m_video->priv_data, "tune", "zerolatency", 0);

    const AVCodec* audioCodec = avcodec_find_encoder(m_oc->oformat->audio_codec);
    m_audioStream = avformat_new_stream(m_oc, nullptr);
    if (!m_audioStream) {
        zlog::MRecord.error("cfg audio stream failed!");
        close();
        return false;
    }
    m_audioStream->id = 1;
    if (!audioCodec || !(m_audio = avcodec_alloc_context3(audioCodec))) {
        zlog::MRecord.error("not support audio encoder:%d!", int(m_oc->oformat->audio_codec));
        close();
        return false;
    }
    m_audio->sample_fmt = audioCodec->sample_fmts ? audioCodec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    m_audio->bit_rate = 32000;
    m_audio->sample_rate = kSampleRate;
    av_channel_layout_default(&m_audio->ch_layout, 1);
    m_audio->time_base = AVRational{1, kSampleRate};
    if (globalHeader)
        m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    if ((err = avcodec_open2(m_video, videoCodec, nullptr)) < 0) {
        zlog::MRecord.error("avcodec open failed! (%s)", errText(err).constData());
        close();
        return false;
    }
    avcodec_parameters_from_context(m_videoStream->codecpar, m_video);
    m_videoStream->time_base = m_video->time_base;
    m_picture = av_frame_alloc();
    if (!m_picture) {
        zlog::MRecord.error("avcodec alloc frame failed!");
        close();
        return false;
    }
    m_picture->format = m_video->pix_fmt;
    m_picture->width = m_video->width;
    m_picture->height = m_video->height;
    if (av_frame_get_buffer(m_picture, 0) < 0) {
        zlog::MRecord.error("avcodec alloc srcframe failed!");
        close();
        return false;
    }
    if ((err = avcodec_open2(m_audio, audioCodec, nullptr)) < 0) {
        zlog::MRecord.error("avcodec open failed! (%s)", errText(err).constData());
        close();
        return false;
    }
    avcodec_parameters_from_context(m_audioStream->codecpar, m_audio);
    m_audioStream->time_base = m_audio->time_base;
    m_samples = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_samples || !m_packet) {
        zlog::MRecord.error("avcodec alloc frame failed!");
        close();
        return false;
    }
    m_samples->format = m_audio->sample_fmt;
    // frame_size is known only once the encoder is open. Zero means that it takes any count, and
    // 1024 is used then.
    m_samples->nb_samples = m_audio->frame_size > 0 ? m_audio->frame_size : 1024;
    av_channel_layout_copy(&m_samples->ch_layout, &m_audio->ch_layout);
    m_samples->sample_rate = kSampleRate;
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    if (av_frame_get_buffer(m_samples, 0) < 0 ||
        swr_alloc_set_opts2(&m_swr, &m_audio->ch_layout, m_audio->sample_fmt, kSampleRate, &mono,
                            AV_SAMPLE_FMT_S16, kSampleRate, 0, nullptr) < 0 ||
        swr_init(m_swr) < 0) {
        zlog::MRecord.error("avcodec alloc frame failed!");
        close();
        return false;
    }

    if (!(m_oc->oformat->flags & AVFMT_NOFILE) &&
        (err = avio_open(&m_oc->pb, file.constData(), AVIO_FLAG_WRITE)) < 0) {
        zlog::MRecord.error("avio_open video file! (%s, file:%s)", errText(err).constData(),
                            file.constData());
        close();
        return false;
    }
    // Fragments from the first second on: a recorder that dies leaves a playable file.
    m_oc->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    AVDictionary* options = nullptr;
    // Fragments start at keyframes, but those may be ten seconds apart (gop_size), so
    // frag_duration, in microseconds, also cuts after one second. empty_moov writes the header
    // without samples, which lets it go out before the first picture.
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "1000000", 0);
    // The muxer may replace the streams' time bases here, which is why encode rescales its
    // packets. Options it did not use come back in the dictionary, so that is freed on success and
    // failure alike.
    err = avformat_write_header(m_oc, &options);
    av_dict_free(&options);
    if (err < 0) {
        zlog::MRecord.error("write header failed! (%s)", errText(err).constData());
        close();
        return false;
    }
    avio_flush(m_oc->pb);
    m_pictureCount = 0;
    m_sampleCount = 0;
    m_videoTime = 0;
    m_audioTime = 0;
    return true;
}

int RecordMuxer::audioFrameBytes() const
{
    return m_samples ? m_samples->nb_samples * 2 : 1048576;
}

int64_t RecordMuxer::outputSize() const
{
    // An output that cannot tell its size gives the write position instead. After close the size
    // saved there is returned, so it can still be asked.
    if (m_oc && m_oc->pb) {
        const int64_t size = avio_size(m_oc->pb);
        return size > 0 ? size : avio_tell(m_oc->pb);
    }
    return m_lastSize;
}

// A null frame puts the encoder into draining, and the loop then runs until AVERROR_EOF. Otherwise
// EAGAIN ends it, meaning that the encoder wants more input; that is success even when no packet
// came out. Both encoders can share m_packet, as a write empties it before the next receive.
bool RecordMuxer::encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, const char* failure)
{
    int err = avcodec_send_frame(codec, frame);
    if (err < 0 && err != AVERROR_EOF) {
        zlog::MRecord.error("%s (%s)", failure, errText(err).constData());
        return false;
    }
    for (;;) {
        err = avcodec_receive_packet(codec, m_packet);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return true;
        if (err < 0) {
            zlog::MRecord.error("%s (%s)", failure, errText(err).constData());
            return false;
        }
        av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        err = av_interleaved_write_frame(m_oc, m_packet);
        // A write can be reported as accepted although the output has already failed, for example
        // on a full disk. The error kept in the I/O context brings that to the caller.
        if (err >= 0 && m_oc->pb && m_oc->pb->error < 0)
            err = m_oc->pb->error;
        if (err < 0) {
            zlog::MRecord.error("av_interleaved_write_frame failed! (%s)", errText(err).constData());
            av_packet_unref(m_packet);
            return false;
        }
    }
}

bool RecordMuxer::writeImage(const QImage& image)
{
    if (!m_video)
        return true;
    if (image.isNull()) {
        zlog::MRecord.error("CoverRGB32ToDstFrame pic is null!");
        return false;
    }
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    const int w = m_video->width, h = m_video->height;
    const uint8_t* argb = source.constBits();
    int stride = int(source.bytesPerLine());
    if (source.width() != w || source.height() != h) {
        if (!fitPicture(source.constBits(), source.width(), source.height(), stride, m_scaled))
            return false;
        argb = m_scaled.constBits();
        stride = int(m_scaled.bytesPerLine());
    }
    // The encoder may still hold a reference to the last picture's buffer; writing into it without
    // this could change a picture not yet encoded.
    if (av_frame_make_writable(m_picture) < 0)
        return false;
    libyuv::ARGBToI420(argb, stride, m_picture->data[0], m_picture->linesize[0], m_picture->data[1],
                       m_picture->linesize[1], m_picture->data[2], m_picture->linesize[2], w, h);
    m_picture->pts = m_pictureCount;
    if (!encode(m_video, m_videoStream, m_picture, "encode video failed!"))
        return false;
    ++m_pictureCount;
    m_videoTime = double(m_pictureCount) / m_frameRate;
    return true;
}

bool RecordMuxer::fitPicture(const uint8_t* bits, int width, int height, int stride, QImage& canvas) const
{
    if (!m_video)
        return true;
    if (!bits || width <= 0 || height <= 0 || stride < width * 4)
        return false;
    const int w = m_video->width, h = m_video->height;
    if (canvas.width() != w || canvas.height() != h || canvas.format() != QImage::Format_RGB32)
        canvas = QImage(w, h, QImage::Format_RGB32);
    // bits() detaches a canvas whose pixels are shared, so copies handed out earlier keep their
    // picture. It gives null when the image could not be allocated.
    uint8_t* into = canvas.bits();
    return into && libyuv::ARGBScale(bits, stride, width, height, into, int(canvas.bytesPerLine()), w, h,
                                     libyuv::kFilterBilinear) == 0;
}

bool RecordMuxer::writeAudio(const short* samples)
{
    if (!m_audio)
        return true;
    if (av_frame_make_writable(m_samples) < 0)
        return false;
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples)};
    if (swr_convert(m_swr, m_samples->data, m_samples->nb_samples, in, m_samples->nb_samples) < 0)
        return false;
    // The audio pts counts samples: frames of 1024 get 0, 1024, 2048, and after two of them
    // m_audioTime is 0.128 s.
    m_samples->pts = m_sampleCount;
    if (!encode(m_audio, m_audioStream, m_samples, "writing audio frame failed!"))
        return false;
    m_sampleCount += m_samples->nb_samples;
    m_audioTime = double(m_sampleCount) / kSampleRate;
    return true;
}

bool RecordMuxer::flush()
{
    if (!m_oc)
        return false;
    // At 15 a second, with 30 pictures (2.0 s) and 2.1 s of sound, two repeats bring the video to
    // 2.13 s. Without a first picture nothing is repeated.
    bool ok = true;
    // The encoder's picture again, until the video is as long as the audio.
    while (ok && m_picture && m_pictureCount > 0 && m_videoTime < m_audioTime) {
        m_picture->pts = m_pictureCount;
        ok = encode(m_video, m_videoStream, m_picture, "encode video failed!");
        ++m_pictureCount;
        m_videoTime = double(m_pictureCount) / m_frameRate;
    }
    // The calls stand left of &&, so each step runs even after an earlier one failed: the trailer
    // is still tried, and the result still tells of the failure.
    ok = encode(m_video, m_videoStream, nullptr, "encode video failed!") && ok;
    ok = encode(m_audio, m_audioStream, nullptr, "writing audio frame failed!") && ok;
    ok = av_write_trailer(m_oc) >= 0 && ok;
    return ok;
}

void RecordMuxer::close()
{
    if (m_oc && m_oc->pb)
        m_lastSize = outputSize();
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    av_frame_free(&m_picture);
    av_frame_free(&m_samples);
    av_packet_free(&m_packet);
    swr_free(&m_swr);
    if (m_oc) {
        if (!(m_oc->oformat->flags & AVFMT_NOFILE) && m_oc->pb)
            avio_closep(&m_oc->pb);
        avformat_free_context(m_oc);
        m_oc = nullptr;
    }
    // The streams belonged to the format context and went with it, so only the pointers are
    // cleared. A further close then finds nothing to free.
    m_videoStream = nullptr;
    m_audioStream = nullptr;
}
