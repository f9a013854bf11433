// The MP4 writer of the recorder: H.264 video through the format's default video encoder
// (libx264, "superfast", "zerolatency", no B-frames) and one channel of AAC at 16 kHz.
// The file is fragmented from the start, so a recording whose process dies stays
// playable up to its last fragment.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <stdint.h>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwrContext;

class RecordMuxer {
  public:
    static constexpr int kSampleRate = 16000;

    RecordMuxer() = default;
    ~RecordMuxer() { close(); }
    RecordMuxer(const RecordMuxer&) = delete;
    RecordMuxer& operator=(const RecordMuxer&) = delete;

    bool open(const QString& path, int frameRate, int bitRate, const QSize& size);
    bool isOpen() const { return m_oc != nullptr; }
    // 32-bit pictures (bytes blue, green, red, alpha); scaled to the video size.
    bool writeImage(const QImage& image);
    // Puts a picture of those pixels, `stride` bytes a line, into `canvas` at the video
    // size, scaled as writeImage scales, so that the canvas keeps it once `bits` are gone.
    bool fitPicture(const uint8_t* bits, int width, int height, int stride, QImage& canvas) const;
    // One audio frame of audioFrameBytes() bytes of 16-bit mono samples.
    bool writeAudio(const short* samples);
    // Repeats the last picture until the video reaches the audio, drains the encoders
    // and writes the trailer.
    bool flush();
    void close();

    int audioFrameBytes() const;
    double videoTime() const { return m_videoTime; }
    double audioTime() const { return m_audioTime; }
    int64_t outputSize() const;

  private:
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, const char* failure);

    AVFormatContext* m_oc = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_samples = nullptr;
    AVPacket* m_packet = nullptr;
    SwrContext* m_swr = nullptr;
    QImage m_scaled;
    int64_t m_pictureCount = 0;
    int64_t m_sampleCount = 0;
    int m_frameRate = 0;
    double m_videoTime = 0;
    double m_audioTime = 0;
    int64_t m_lastSize = 0;
};
