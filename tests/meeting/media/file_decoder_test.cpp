// The file decoder on clips the test writes: failure texts, stream choice, 16 kHz mono
// sound, the play clock (audio pulls or the wall clock), pause, seek and the end.
#include "ClipWriter.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KFileDecoders.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "support/WavBytes.h"

#include <QFile>
#include <QImage>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

using namespace mediatest;

namespace {

class FileDecoderTest : public ProgramDirTest {
  protected:
    QString clip(const char* name, const ClipSpec& spec)
    {
        const QString path = programDir.file(QString::fromLatin1(name));
        std::string error;
        EXPECT_TRUE(ClipWriter::write(path, spec, &error)) << error;
        return path;
    }

    // A decoder whose sound goes to the test (pulled by hand) and whose wall clock is ours.
    std::unique_ptr<KFileDecoders> decoder()
    {
        FileDecoderOptions options;
        options.attachAudio = [this](MediaStream* s) { attached.store(s); };
        options.wallMs = [this] { return wallMs.load(); };
        options.settings = &settings;
        auto d = std::make_unique<KFileDecoders>(options);
        opened = std::make_shared<Record>();
        closed = std::make_shared<Record>();
        // The signals come from the decoder's thread: recorded under a lock.
        QObject::connect(
            d.get(), &KFileDecoders::s_mediaOpened, d.get(),
            [o = opened](long total, QSize size) {
                o->add({QVariant::fromValue(total), size});
            },
            Qt::DirectConnection);
        ticks = std::make_shared<std::atomic<int>>(0);
        QObject::connect(
            d.get(), &KFileDecoders::s_meidaPicReady, d.get(), [t = ticks] { ++*t; }, Qt::DirectConnection);
        QObject::connect(
            d.get(), &KFileDecoders::s_mediaClosed, d.get(),
            [c = closed](MediaMgr::STOP_REASON reason, QString desc) {
                c->add({QVariant::fromValue(reason), desc});
            },
            Qt::DirectConnection);
        return d;
    }

    void TearDown() override
    {
        opened.reset();
        closed.reset();
    }

    // Signal arguments recorded from another thread.
    struct Record {
        void add(QVariantList args)
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(std::move(args));
        }
        bool isEmpty() { return count() == 0; }
        int count()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return int(calls.size());
        }
        QVariantList at(int i)
        {
            std::lock_guard<std::mutex> lock(mutex);
            return calls.at(size_t(i));
        }
        std::mutex mutex;
        std::vector<QVariantList> calls;
    };

    // Pulls ms of sound in 10 ms steps (what the voice engine would) into pcm.
    int pull(KFileDecoders& d, int ms, std::vector<short>* pcm = nullptr)
    {
        int total = 0;
        for (int i = 0; i < ms / 10; ++i) {
            short buf[160];
            const int n = d.GetAudioData(reinterpret_cast<char*>(buf), int(sizeof buf));
            if (pcm)
                pcm->insert(pcm->end(), buf, buf + n / 2);
            total += n;
            if (n == 0)
                waitUntil([&] { return d.playState() != Conference::MEDIA_PLAYING; }, 5);
        }
        return total;
    }

    // Dominant tone by zero crossings of 16 kHz samples.
    static double toneHz(const std::vector<short>& pcm)
    {
        int crossings = 0;
        for (size_t i = 1; i < pcm.size(); ++i)
            if ((pcm[i - 1] < 0) != (pcm[i] < 0))
                ++crossings;
        return pcm.empty() ? 0 : crossings / 2.0 / (double(pcm.size()) / 16000.0);
    }

    // The luma of a YUV picture right of the clip's bright margin.
    static int lumaOf(const MediaFrame& f)
    {
        const int x = 40 * int(f.width) / 160;
        const int y = int(f.height) / 2;
        return uchar(f.data.at(y * int(f.width) + x));
    }
    // The same spot of a picture handed by reference.
    static int lumaOf(const MediaFrame& f, const AVFrame& decoded)
    {
        const int x = 40 * int(f.width) / 160;
        const int y = int(f.height) / 2;
        return decoded.data[0][y * decoded.linesize[0] + x];
    }

    bool waitClosed(int limitMs = 20000)
    {
        return waitUntil([&] { return !closed->isEmpty(); }, limitMs);
    }

    MediaMgr::STOP_REASON closedReason() { return closed->at(0).at(0).value<MediaMgr::STOP_REASON>(); }
    QString closedText() { return closed->at(0).at(1).toString(); }

    CAppDataSaveFileI settings{programDir.path()};
    std::atomic<MediaStream*> attached{nullptr};
    std::atomic<int64_t> wallMs{0};
    // Paced pictures announced (the pacing runs from the first one on).
    std::shared_ptr<std::atomic<int>> ticks;
    std::shared_ptr<Record> opened;
    std::shared_ptr<Record> closed;
};

TEST_F(FileDecoderTest, FilesThatCannotPlayEndWithTheirUserText)
{
    ClipSpec spec;
    const QString good = clip("good.mp4", spec);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cut = programDir.file("cut.mp4");
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 3));
    out.close();
    const QString text = programDir.file("notes.mp4");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("these are not the pictures you are looking for\n");
    notes.close();

    struct Case {
        QString path;
        QString expected; // empty: any error text
    } cases[] = {
        {programDir.file("missing.mp4"), "Open the file failed!"},
        {text, "Open the file failed!"},
        {cut, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto d = decoder();
        d->initMediaFileInfo(c.path);
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(closedReason(), MediaMgr::STOP_ERROR);
        if (!c.expected.isEmpty())
            EXPECT_EQ(closedText(), c.expected);
        else
            EXPECT_FALSE(closedText().isEmpty());
        EXPECT_TRUE(opened->isEmpty());
        EXPECT_EQ(d->playState(), Conference::MEDIA_IDLE);
        EXPECT_TRUE(d->workerThread()->wait(10000));
    }
}

// The highest rate in use plays. A file may claim a rate no sound has: its playback ends
// with the decoding error at once, where the resampler had built a filter of about a
// gigabyte over ten seconds before it failed.
TEST_F(FileDecoderTest, SoundAtAnUnheardOfRateEndsThePlaybackAsAnError)
{
    struct Case {
        uint32_t rate;
        uint16_t channels;
        bool plays;
    } cases[] = {
        {768000, 1, true},
        {234881058, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const QString path = programDir.file(QStringLiteral("rate-%1.wav").arg(c.rate));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(wavbytes::pcm16File(c.rate, c.channels, 1536000)));
        out.close();
        struct rusage before {};
        getrusage(RUSAGE_SELF, &before);
        auto d = decoder();
        d->initMediaFileInfo(path);
        if (c.plays) {
            ASSERT_TRUE(waitUntil([&] { return !opened->isEmpty() || !closed->isEmpty(); }, 20000));
            ASSERT_TRUE(closed->isEmpty()) << closedText().toStdString();
            EXPECT_GT(pull(*d, 200), 0);
            EXPECT_TRUE(closed->isEmpty());
        } else {
            ASSERT_TRUE(waitClosed());
            EXPECT_EQ(closedReason(), MediaMgr::STOP_ERROR);
            EXPECT_EQ(closedText(), "An exception is encountered when decoding files!");
        }
        struct rusage after {};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "KiB at the peak";
        emit d->s_stopMedia();
        EXPECT_TRUE(d->workerThread()->wait(10000));
    }
}

TEST_F(FileDecoderTest, SoundIs16kMonoAndItsPullsDriveThePictures)
{
    ClipSpec spec;
    spec.seconds = 4;
    const QString path = clip("av.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return !opened->isEmpty(); }));
    EXPECT_NEAR(double(opened->at(0).at(0).value<long>()), 4000, 150);
    EXPECT_EQ(opened->at(0).at(1).toSize(), QSize(160, 96));
    ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));

    std::vector<short> pcm;
    pull(*d, 1500, &pcm);
    ASSERT_GT(pcm.size(), 16000u);
    EXPECT_NEAR(toneHz(std::vector<short>(pcm.begin() + 1600, pcm.end())), 1000, 30);
    // The clock is the time of the sound pulled last; the picture is the one due then.
    const int64_t clock = d->clockMs();
    EXPECT_NEAR(double(clock), 1400, 200);
    MediaFrame rgb;
    ASSERT_TRUE(waitUntil([&] { return d->getRGBFrame(rgb); }));
    EXPECT_EQ(rgb.format, AV_PIX_FMT_BGRA);
    EXPECT_EQ(rgb.width, 160u);
    EXPECT_EQ(rgb.pts, int(d->clockMs()));
    // Decoding catches up with the clock within a few ticks.
    const int expectedFrame = int(d->clockMs() * spec.fps / 1000) % 25;
    MediaFrame yuv;
    EXPECT_TRUE(
        waitUntil([&] { return d->getYUVFrame(yuv) && frameOfLuma(lumaOf(yuv)) == expectedFrame; }, 10000))
        << lumaOf(yuv);
    EXPECT_EQ(yuv.format, 0);
    EXPECT_EQ(yuv.data.size(), 160 * 96 * 3 / 2);

    // The end of a file with sound is the end of its sound.
    pull(*d, 4000);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closedReason(), MediaMgr::STOP_FINISHED);
    EXPECT_EQ(closedText(), "MEDIA_FINI");
    EXPECT_EQ(attached.load(), nullptr);
    MediaFrame none;
    EXPECT_FALSE(d->getRGBFrame(none));
}

TEST_F(FileDecoderTest, PauseHoldsSoundAndPicturesUntilResumed)
{
    ClipSpec spec;
    const QString path = clip("pause.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));
    pull(*d, 300);
    emit d->s_pauseMedia();
    ASSERT_TRUE(waitUntil([&] { return d->playState() == Conference::MEDIA_PAUSED; }));
    char buf[320];
    MediaFrame f;
    EXPECT_EQ(d->GetAudioData(buf, sizeof buf), 0);
    EXPECT_FALSE(d->getRGBFrame(f));
    EXPECT_FALSE(d->getYUVFrame(f));
    emit d->s_resumMedia();
    ASSERT_TRUE(waitUntil([&] { return d->playState() == Conference::MEDIA_PLAYING; }));
    EXPECT_TRUE(waitUntil([&] { return d->GetAudioData(buf, sizeof buf) > 0; }));
    EXPECT_TRUE(waitUntil([&] { return d->getRGBFrame(f); }));
    emit d->s_stopMedia();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closedReason(), MediaMgr::STOP_NORMAL);
    EXPECT_EQ(closedText(), "MEDIA_STOP");
}

TEST_F(FileDecoderTest, SeekForwardWaitsForTheSoundOfTheNewPosition)
{
    ClipSpec spec;
    spec.seconds = 64;
    spec.width = 64;
    spec.height = 48;
    const QString path = clip("long.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));
    pull(*d, 500);
    emit d->s_setPlayPos(60);
    // Until the sound of 60 s is pulled the clock stays where it was: no new picture.
    ASSERT_TRUE(waitUntil([&] {
        MediaFrame f;
        return !d->getRGBFrame(f) && d->clockMs() < 1000;
    }));
    ASSERT_TRUE(waitUntil([&] { return pull(*d, 10) > 0; }));
    pull(*d, 200);
    EXPECT_GE(d->clockMs(), 59000);
    EXPECT_LE(d->clockMs(), 61000);
    MediaFrame f;
    const int expected = int(d->clockMs() * spec.fps / 1000) % 25;
    EXPECT_TRUE(waitUntil([&] { return d->getYUVFrame(f) && frameOfLuma(lumaOf(f)) == expected; }, 10000))
        << lumaOf(f);
}

TEST_F(FileDecoderTest, WithoutSoundTheWallClockPacesAndTheVideoEnds)
{
    ClipSpec spec;
    spec.tonesHz.clear();
    spec.seconds = 3;
    const QString path = clip("silent.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return !opened->isEmpty(); }));
    MediaFrame f;
    ASSERT_TRUE(waitUntil([&] { return d->getYUVFrame(f); }));
    EXPECT_EQ(frameOfLuma(lumaOf(f)), 0) << lumaOf(f);
    EXPECT_EQ(attached.load(), nullptr);
    // The wall clock counts from the start of the pacing, which may come after the first
    // picture was taken: move it once the pacing runs.
    ASSERT_TRUE(waitUntil([&] { return ticks->load() > 0; }));
    wallMs.store(1250);
    ASSERT_TRUE(waitUntil([&] { return d->clockMs() >= 1250; }));
    ASSERT_TRUE(waitUntil([&] { return d->getYUVFrame(f) && frameOfLuma(lumaOf(f)) == 12; }, 10000))
        << lumaOf(f) << " clock " << d->clockMs() << " pts " << f.pts;
    // A seek sets the clock of a file without sound.
    emit d->s_setPlayPos(2);
    ASSERT_TRUE(waitUntil([&] { return d->clockMs() >= 2000; }));
    wallMs.store(60000);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closedReason(), MediaMgr::STOP_FINISHED);
}

// The times (ms) of the key frames of the file's video stream, as its demuxer reads them.
std::vector<int64_t> keyFrameTimes(const QString& path)
{
    std::vector<int64_t> times;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return times;
    avformat_find_stream_info(fmt, nullptr);
    const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* pkt = av_packet_alloc();
    while (vi >= 0 && av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi && (pkt->flags & AV_PKT_FLAG_KEY))
            times.push_back(av_rescale_q(pkt->pts, fmt->streams[vi]->time_base, AVRational{1, 1000}));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return times;
}

// A seek to a second between two key frames resumes the film at that second: decoding
// starts at the key frame before it, not at the one after it, which would leave the
// pictures in between out (and, without sound, the screen without a picture until the
// clock reached it).
TEST_F(FileDecoderTest, ASeekBetweenKeyFramesResumesAtTheChosenSecond)
{
    ClipSpec spec;
    spec.tonesHz.clear();
    spec.seconds = 6;
    const QString path = clip("keys.mp4", spec);
    const std::vector<int64_t> keys = keyFrameTimes(path);
    ASSERT_TRUE(std::find(keys.begin(), keys.end(), 3000) == keys.end() &&
                std::any_of(keys.begin(), keys.end(), [](int64_t t) { return t < 3000; }) &&
                std::any_of(keys.begin(), keys.end(), [](int64_t t) { return t > 3000; }))
        << "3 s lies between two key frames of the clip";
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return ticks->load() > 0; }));
    emit d->s_setPlayPos(3);
    // The wall clock stands still from here on: the play clock stays at the target.
    ASSERT_TRUE(waitUntil([&] { return d->clockMs() == 3000; }));
    MediaFrame f;
    int frame = -1;
    EXPECT_TRUE(waitUntil(
        [&] {
            if (d->getYUVFrame(f))
                frame = frameOfLuma(lumaOf(f));
            return frame == 30 % 25;
        },
        10000))
        << "the picture of 3 s; the last one taken was frame " << frame << " (-1: none)";
    EXPECT_EQ(d->clockMs(), 3000);
}

// The times (ms) of the pictures a plain decode of the file gives, as a player shows them.
std::vector<int64_t> pictureTimes(const QString& path)
{
    std::vector<int64_t> times;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return times;
    avformat_find_stream_info(fmt, nullptr);
    const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = vi >= 0 ? avcodec_find_decoder(fmt->streams[vi]->codecpar->codec_id) : nullptr;
    AVCodecContext* dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (dec && avcodec_parameters_to_context(dec, fmt->streams[vi]->codecpar) >= 0 &&
        avcodec_open2(dec, codec, nullptr) >= 0) {
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto receive = [&] {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                times.push_back(av_rescale_q(frame->pts, fmt->streams[vi]->time_base, AVRational{1, 1000}));
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0)
                receive();
            av_packet_unref(pkt);
        }
        avcodec_send_packet(dec, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return times;
}

// A film plays to its end: the pictures the decoder still held when the file was read to
// its end are shown, and the sound is played out, before the playback finishes. A clip
// shorter than the pictures read ahead plays too.
TEST_F(FileDecoderTest, AFilePlaysToItsLastPictureAndItsLastSound)
{
    struct Case {
        const char* name;
        double seconds;
    } cases[] = {{"short.mp4", 0.3}, {"two.mp4", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        spec.tonesHz.clear();
        spec.seconds = c.seconds;
        const QString path = clip(c.name, spec);
        const std::vector<int64_t> times = pictureTimes(path);
        ASSERT_GE(times.size(), 2u);
        wallMs.store(0);
        auto d = decoder();
        d->initMediaFileInfo(path);
        ASSERT_TRUE(waitUntil([&] { return ticks->load() > 0 || !closed->isEmpty(); }));
        std::vector<bool> seen(times.size(), false);
        int closedAt = -1;
        for (int ms = 0; ms <= int(times.back()) + 300 && closedAt < 0; ms += 20) {
            wallMs.store(ms);
            waitUntil([&] { return d->clockMs() >= ms || !closed->isEmpty(); });
            // The picture due now is taken: decoding catches up within a few ticks.
            const size_t due =
                size_t(std::upper_bound(times.begin(), times.end(), int64_t(ms)) - times.begin()) - 1;
            const int frame = int(times[due] * spec.fps / 1000) % 25;
            MediaFrame f;
            waitUntil(
                [&] { return !closed->isEmpty() || (d->getYUVFrame(f) && frameOfLuma(lumaOf(f)) == frame); });
            if (!closed->isEmpty())
                closedAt = ms;
            else
                seen[due] = true;
        }
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(closedReason(), MediaMgr::STOP_FINISHED);
        EXPECT_GT(closedAt, int(times.back())) << "ended before the last picture had its time";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
        d.reset();
        opened.reset();
        closed.reset();
    }

    ClipSpec spec;
    spec.seconds = 2;
    const QString path = clip("sound.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));
    std::vector<short> pcm;
    for (int i = 0; i < 400 && closed->isEmpty(); ++i)
        pull(*d, 10, &pcm);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closedReason(), MediaMgr::STOP_FINISHED);
    // All of the sound, but for the encoder's padding of a frame or two (1024 samples each).
    EXPECT_GE(double(pcm.size()), spec.seconds * 16000 - 2 * 1024 * 16000.0 / spec.sampleRate);
}

// The encoder and the player take their pictures on threads of their own, made from the
// decoded pictures as they take them, while the decoder's thread decodes, seeks and at the
// end closes the file under them. The encoder takes in turn a copy and the decoded
// picture by reference.
TEST_F(FileDecoderTest, PicturesTakenWhileThePlaybackMovesOnAreWhole)
{
    ClipSpec spec;
    spec.tonesHz.clear();
    spec.seconds = 3;
    const QString path = clip("taken.mp4", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return ticks->load() > 0; }));
    std::atomic<bool> done{false};
    std::atomic<int> yuvTaken{0}, referencesTaken{0}, rgbTaken{0}, bad{0};
    const uint32_t w = uint32_t(spec.width), h = uint32_t(spec.height);
    // Each taker comes back every 2 ms, as often as a fast player would.
    std::thread encoder([&] {
        for (int take = 0; !done.load(); ++take) {
            MediaFrame f;
            std::shared_ptr<const AVFrame> decoded;
            const bool byReference = take % 2 == 1;
            if (byReference ? d->getYUVPicture(f, decoded) : d->getYUVFrame(f)) {
                const bool whole = f.width == w && f.height == h && f.format == 0 &&
                                   (decoded ? f.data.isEmpty() && decoded->format == AV_PIX_FMT_YUV420P &&
                                                  decoded->width == int(w) && decoded->height == int(h)
                                            : f.data.size() == int(w * h * 3 / 2));
                const int luma = !whole ? -1 : decoded ? lumaOf(f, *decoded) : lumaOf(f);
                // A picture of the clip: its brightness is one of the clip's.
                if (!whole || std::abs(frameLuma(frameOfLuma(luma)) - luma) > 3)
                    ++bad;
                ++(decoded ? referencesTaken : yuvTaken);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread player([&] {
        while (!done.load()) {
            MediaFrame f;
            if (d->getRGBFrame(f)) {
                const bool whole = f.width == w && f.height == h && f.format == AV_PIX_FMT_BGRA &&
                                   f.data.size() == int(w * h * 4);
                // Grey: the three colours of a pixel right of the margin alike.
                const auto* px = reinterpret_cast<const uchar*>(f.data.constData()) +
                                 (whole ? (h / 2 * w + w / 4) * 4 : 0);
                if (!whole || std::abs(px[0] - px[1]) > 3 || std::abs(px[1] - px[2]) > 3)
                    ++bad;
                ++rgbTaken;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int ms = 0; ms <= 2400; ms += 40) {
        wallMs.store(ms);
        // Two show ticks: the clock has taken the step.
        const int tick = ticks->load();
        waitUntil([&] { return ticks->load() > tick + 1; });
        if (ms == 1200)
            emit d->s_setPlayPos(0);
    }
    wallMs.store(60000);
    const bool ended = waitClosed();
    done.store(true);
    encoder.join();
    player.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(yuvTaken.load(), 0);
    EXPECT_GT(referencesTaken.load(), 0);
    EXPECT_GT(rgbTaken.load(), 0);
}

TEST_F(FileDecoderTest, SoundOnlyFilesShowTheSoundPictureAndPlayTheLastStream)
{
    struct Case {
        const char* name;
        std::vector<int> tones;
        double expectHz;
    } cases[] = {{"tone.m4a", {1000}, 1000}, {"two.m4a", {400, 1000}, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        spec.video = false;
        spec.tonesHz = c.tones;
        const QString path = clip(c.name, spec);
        auto d = decoder();
        d->initMediaFileInfo(path);
        ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));
        const QSize sound = QImage(":/Res/bk_sound.png").size();
        ASSERT_FALSE(sound.isEmpty());
        EXPECT_EQ(opened->at(0).at(1).toSize(), sound);
        EXPECT_EQ(d->audioStreamIndex(), int(c.tones.size()) - 1);
        std::vector<short> pcm;
        pull(*d, 800, &pcm);
        ASSERT_GT(pcm.size(), 8000u);
        EXPECT_NEAR(toneHz(std::vector<short>(pcm.begin() + 1600, pcm.end())), c.expectHz, 30);
        MediaFrame f;
        ASSERT_TRUE(d->getRGBFrame(f));
        EXPECT_EQ(QSize(int(f.width), int(f.height)), sound);
        emit d->s_setPlayPos(1);
        ASSERT_TRUE(waitUntil([&] { return pull(*d, 10) > 0; }));
        EXPECT_TRUE(d->getRGBFrame(f));
        EXPECT_TRUE(d->getYUVFrame(f));
        emit d->s_stopMedia();
        ASSERT_TRUE(waitClosed());
        attached.store(nullptr);
        TearDown();
    }
}

} // namespace

// A sound file with cover art shows the cover (not the sound picture) for the whole
// playback, a seek included, while its sound drives the clock.
TEST_F(FileDecoderTest, CoverArtIsTheStillPictureOfASoundFile)
{
    ClipSpec spec;
    spec.video = false;
    spec.cover = true;
    spec.seconds = 4;
    const QString path = clip("cover.m4a", spec);
    auto d = decoder();
    d->initMediaFileInfo(path);
    ASSERT_TRUE(waitUntil([&] { return !opened->isEmpty(); }));
    EXPECT_EQ(opened->at(0).at(1).toSize(), QSize(spec.width, spec.height));
    ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); }));

    // The cover's pixels: red 200, green its column, blue 40 (BGRA in memory).
    auto isCover = [&](const MediaFrame& f) {
        if (f.width != uint32_t(spec.width) || f.height != uint32_t(spec.height) ||
            f.format != AV_PIX_FMT_BGRA)
            return false;
        const int x = 100;
        const int y = spec.height / 2;
        const auto* p = reinterpret_cast<const uchar*>(f.data.constData()) + (y * spec.width + x) * 4;
        return std::abs(p[0] - 40) <= 8 && std::abs(p[1] - x) <= 8 && std::abs(p[2] - 200) <= 8;
    };
    std::vector<short> pcm;
    pull(*d, 1000, &pcm);
    ASSERT_GT(pcm.size(), 8000u);
    EXPECT_NEAR(toneHz(std::vector<short>(pcm.begin() + 1600, pcm.end())), 1000, 30);
    // 16 samples a millisecond: the clock is the time of the last block pulled (a busy
    // decoder may have had less than the second asked for).
    EXPECT_NEAR(double(d->clockMs()), double(pcm.size()) / 16 - 100, 200) << "the sound drives the clock";
    MediaFrame f;
    ASSERT_TRUE(waitUntil([&] { return d->getRGBFrame(f); }));
    EXPECT_TRUE(isCover(f)) << f.width << "x" << f.height << " format " << f.format;

    emit d->s_setPlayPos(2);
    ASSERT_TRUE(waitUntil([&] { return pull(*d, 10) > 0 && d->clockMs() >= 2000; }));
    MediaFrame after;
    ASSERT_TRUE(waitUntil([&] { return d->getRGBFrame(after); }));
    EXPECT_TRUE(isCover(after)) << "the cover stays after a seek";
    MediaFrame yuv;
    EXPECT_TRUE(d->getYUVFrame(yuv));
    EXPECT_EQ(yuv.data.size(), spec.width * spec.height * 3 / 2);

    pull(*d, 4000);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closedReason(), MediaMgr::STOP_FINISHED);
}

// A stop ends the decoder's thread from inside; its owner may delete the decoder as soon as
// it hears of the close, while the thread is still finishing (and, in doing so, stopping the
// decoder's timers). The deletion waits for it.
TEST_F(FileDecoderTest, ADecoderDeletedAsItsStopEndsItsThreadWaitsForIt)
{
    ClipSpec spec;
    spec.seconds = 1;
    const QString path = clip("short.mp4", spec);
    for (int i = 0; i < 40; ++i) {
        auto d = decoder();
        d->initMediaFileInfo(path);
        ASSERT_TRUE(waitUntil([&] { return attached.load() == d.get(); })) << i;
        emit d->s_stopMedia();
        ASSERT_TRUE(waitUntil([&] { return !closed->isEmpty(); }, 20000, 0)) << i;
        d.reset();
    }
}
