// The local recorder: its set-up rules, the mixer, and the files it writes, read back
// with libavformat. A child run of this program records until it is killed, or until
// the file-size limit stops its writes.
#include "meeting/screenshare/record/MeetRecordImpl.h"
#include "meeting/screenshare/record/RecordAudioMixer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int kFps = 15;

MeetRecordParam param(const QString& path, int fps = kFps)
{
    MeetRecordParam p;
    // The path has no ending: the recorder writes to path + ".recording" and the finished file is
    // path + ".mp4".
    p.path = path;
    p.frameRate = fps;
    p.bitRate = 400000;
    p.screenIndex = -1;
    p.resolution = QSize(320, 240);
    return p;
}

// 16 kHz mono tone, 20 ms per call, as the voice bridge hands it on.
std::vector<short> tone(int ms, int hz = 440)
{
    // 16 samples make one millisecond at 16 kHz, so 20 ms are 320 samples.
    std::vector<short> pcm(size_t(ms) * 16);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(8000 * std::sin(2 * M_PI * hz * double(i) / 16000));
    return pcm;
}

// Hands over the audio in 20 ms pieces without waiting, so seconds of sound are queued in a
// moment; tests then wait on recordedSeconds() for the recorder to catch up. The length is given
// in bytes: 320 samples are 640.
void feed(MeetRecord& rec, int ms)
{
    const std::vector<short> pcm = tone(20);
    for (int t = 0; t < ms; t += 20)
        rec.appendMicAudio(pcm.data(), int(pcm.size() * 2));
}

// What a test needs to know of a recorded file. The defaults describe a file that could not be
// read, so an early return from probe() leaves ok false and the lengths 0.
struct Probe {
    bool ok = false;
    AVCodecID video = AV_CODEC_ID_NONE;
    AVCodecID audio = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    int videoFrames = 0;
    double videoSeconds = 0;
    double audioSeconds = 0;
    bool videoPtsContiguous = true;
    // The uneven steps as text for a failure message: picture number, step found and step
    // expected.
    std::string steps;
};

// Reads the file packet by packet without decoding it. It also serves on a file that is still
// being written, where it reports what can be read so far.
Probe probe(const QString& path)
{
    Probe p;
    AVFormatContext* ic = nullptr;
    // A failed open frees the context itself, so there is nothing to close here; from the next
    // call on each way out must close it.
    if (avformat_open_input(&ic, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return p;
    if (avformat_find_stream_info(ic, nullptr) < 0) {
        avformat_close_input(&ic);
        return p;
    }
    int v = -1, a = -1;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVCodecParameters* par = ic->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            v = int(i);
            p.video = par->codec_id;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            a = int(i);
            p.audio = par->codec_id;
            p.sampleRate = par->sample_rate;
            p.channels = par->ch_layout.nb_channels;
        }
    }
    AVPacket* pkt = av_packet_alloc();
    int64_t lastVideoPts = -1, frameStep = 0;
    while (av_read_frame(ic, pkt) >= 0) {
        const AVStream* s = ic->streams[pkt->stream_index];
        // The end of a packet is its time stamp plus its duration, turned into seconds by the
        // stream's time base. The largest end seen is the stream's length.
        const double end = double(pkt->pts + pkt->duration) * av_q2d(s->time_base);
        if (pkt->stream_index == v) {
            ++p.videoFrames;
            p.videoSeconds = std::max(p.videoSeconds, end);
            // The first picture's time stamp carries the file's start offset; the steps
            // after it must all be one frame.
            if (lastVideoPts >= 0 && p.videoFrames > 2) {
                // The first step measured, from the second picture to the third, sets the length
                // that all later ones must have.
                const int64_t step = pkt->pts - lastVideoPts;
                if (frameStep == 0)
                    frameStep = step;
                if (step != frameStep) {
                    p.videoPtsContiguous = false;
                    p.steps += std::to_string(p.videoFrames) + ":" + std::to_string(step) + "/" +
                               std::to_string(frameStep) + " ";
                }
            }
            lastVideoPts = pkt->pts;
        } else if (pkt->stream_index == a) {
            p.audioSeconds = std::max(p.audioSeconds, end);
        }
        // The packet is reused for the next read, so its data must be released first.
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ic);
    // Only a video stream is required; a test that expects sound checks the audio fields itself.
    p.ok = v >= 0;
    return p;
}

class Recorder : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.path() + "/" + name; }
    // The file is complete only when the recorder is idle again, so tests call this before they
    // look at it. A failed ASSERT leaves just this helper, not the test that called it.
    void finish(MeetRecordImpl& rec)
    {
        rec.stopRecord(false);
        ASSERT_TRUE(rec.waitRecordEnd(60000));
        EXPECT_EQ(rec.getRecordState(), MeetRecord::RS_IDLE);
    }
    QTemporaryDir dir;
};

} // namespace

TEST(RecordMixer, MixesClampsAndWaitsForEveryActiveStream)
{
    RecordAudioMixer mixer;
    // Sums are clamped evenly on both sides: 65534 becomes 32767, and -65536 becomes -32767, not
    // -32768. A sum within range stays exact, 1000 - 300 = 700.
    struct Case {
        short a, b, mixed;
    } cases[] = {{32767, 32767, 32767}, {-32768, -32768, -32767}, {1000, -300, 700}};
    for (const Case& c : cases) {
        mixer.reset();
        const short a[2] = {c.a, c.a}, b[2] = {c.b, c.b};
        // Lengths are in bytes, so 4 are the two samples; the last argument names the stream.
        mixer.add(a, 4, 0);
        mixer.add(b, 4, 1);
        const QByteArray out = mixer.take(4);
        ASSERT_EQ(out.size(), 4);
        EXPECT_EQ(reinterpret_cast<const short*>(out.constData())[1], c.mixed);
    }
    // Stream 0 holds 8 bytes and stream 1 holds 4, so taking 8 must wait and consume nothing. The
    // first take of 4 mixes both and empties stream 1; the second gets the rest of stream 0 alone.
    mixer.reset();
    const short s[4] = {1, 2, 3, 4};
    mixer.add(s, 8, 0);
    mixer.add(s, 4, 1);
    EXPECT_TRUE(mixer.take(8).isEmpty()) << "the received audio has delivered half";
    EXPECT_EQ(mixer.take(4).size(), 4);
    EXPECT_EQ(mixer.take(4).size(), 4) << "the emptied stream no longer holds the other back";
    EXPECT_TRUE(mixer.take(2).isEmpty());
}

TEST_F(Recorder, FrameRatesFromOneToFifteenAndASizeAreAccepted)
{
    struct Case {
        int fps;
        QSize size;
        bool ok;
    } cases[] = {
        {0, {320, 240}, false}, {16, {320, 240}, false}, {15, {0, 0}, false}, {15, {320, 240}, true}};
    int n = 0;
    for (const Case& c : cases) {
        MeetRecordImpl rec;
        // Each case has its own file name, so the file checks cannot find the result of another
        // case.
        MeetRecordParam p = param(path("rate") + QString::number(n++), c.fps);
        p.resolution = c.size;
        EXPECT_EQ(rec.initRecord(p), c.ok) << c.fps;
        if (c.ok) {
            EXPECT_EQ(rec.getRecordState(), MeetRecord::RS_INIT);
            EXPECT_FALSE(rec.initRecord(p)) << "only when idle";
            // A recorder that was set up but never started must also stop cleanly and leave a
            // finished file.
            finish(rec);
            EXPECT_TRUE(QFile::exists(p.path + ".mp4"));
            EXPECT_FALSE(QFile::exists(p.path + ".recording"));
        }
    }
}

TEST_F(Recorder, ATitleThenRecordedAudioGiveH264AndMonoAacOfOneLength)
{
    MeetRecordImpl rec;
    QSignalSpy errors(&rec, &MeetRecord::s_err);
    ASSERT_TRUE(rec.initRecord(param(path("meeting"))));
    QImage title(640, 480, QImage::Format_RGB32);
    title.fill(Qt::red);
    // Two seconds of title, in a size other than the recording's 320x240.
    rec.appendInsertedSequence(title, 2);
    ASSERT_TRUE(rec.startRecord());
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_RECORDING; }));
    feed(rec, 3000);
    // Two seconds of title and at least two of the three seconds fed must be in the file before
    // the stop.
    ASSERT_TRUE(waitUntil([&] { return rec.recordedSeconds() >= 4; }));
    finish(rec);
    EXPECT_EQ(errors.count(), 0);
    const Probe p = probe(path("meeting.mp4"));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.video, AV_CODEC_ID_H264);
    EXPECT_EQ(p.audio, AV_CODEC_ID_AAC);
    EXPECT_EQ(p.sampleRate, 16000);
    EXPECT_EQ(p.channels, 1);
    // Audio still queued when the stop comes is not written.
    EXPECT_GE(p.audioSeconds, 4.0);
    // The title's 2 s and the 3 s fed make 5 s at most, with 0.1 s to spare for the rounding to
    // whole audio frames.
    EXPECT_LE(p.audioSeconds, 5.1);
    // The streams can end apart by one picture, 1/15 s, and one AAC frame, which is 1024 samples
    // or 64 ms at 16 kHz.
    EXPECT_NEAR(p.videoSeconds, p.audioSeconds, 1.0 / kFps + 0.07);
    EXPECT_TRUE(p.videoPtsContiguous) << p.steps;
}

TEST_F(Recorder, AStillSequenceWritesItsPicturesAndTheMatchingSilence)
{
    MeetRecordImpl rec;
    ASSERT_TRUE(rec.initRecord(param(path("still"))));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // There is no startRecord() here: the inserted sequence alone must give a whole file, with
    // silence as its sound.
    rec.appendInsertedSequence(picture, 3);
    finish(rec);
    const Probe p = probe(path("still.mp4"));
    ASSERT_TRUE(p.ok);
    // The last picture repeats until the video is as long as the audio's whole frames.
    EXPECT_GE(p.videoFrames, 3 * kFps);
    // Three seconds are 48000 samples, or 46.9 AAC frames. Rounded up to 47 they last 3.008 s,
    // which is 45.1 pictures, so a 46th may be needed beside the 45.
    EXPECT_LE(p.videoFrames, 3 * kFps + 1);
    EXPECT_NEAR(p.audioSeconds, 3.0, 0.1);
}

// Whoever hears that the recorder is idle again finds the finished file under its ".mp4"
// name: the strip then offers to open it, and a script reads it at once.
TEST_F(Recorder, TheFinishedFileHasItsNameOnceTheRecorderSaysIdle)
{
    MeetRecordImpl rec;
    const QString base = path("named");
    // Stays -1 if idle is never told, and otherwise becomes 0 or 1 for the file's state at that
    // moment. It is atomic because the handler runs on whichever thread emits the signal.
    std::atomic<int> namedAtIdle{-1};
    // The direct connection looks at the disk inside the emit. A queued one would look later, when
    // a rename that came too late could already be done.
    QObject::connect(
        &rec, &MeetRecord::s_recordStateChanged, &rec,
        [&](MeetRecord::RECORD_STATE state) {
            if (state == MeetRecord::RS_IDLE)
                namedAtIdle = QFile::exists(base + ".mp4") && !QFile::exists(base + ".recording");
        },
        Qt::DirectConnection);
    ASSERT_TRUE(rec.initRecord(param(base)));
    ASSERT_TRUE(rec.startRecord());
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_RECORDING; }));
    feed(rec, 1100);
    ASSERT_TRUE(waitUntil([&] { return rec.recordedSeconds() >= 1; }));
    finish(rec);
    EXPECT_EQ(namedAtIdle.load(), 1) << "idle was told while the file was still \".recording\"";
}

TEST_F(Recorder, APauseLeavesNoGapInTheTimeStamps)
{
    MeetRecordImpl rec;
    QSignalSpy states(&rec, &MeetRecord::s_recordStateChanged);
    ASSERT_TRUE(rec.initRecord(param(path("paused"))));
    ASSERT_TRUE(rec.startRecord());
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_RECORDING; }));
    feed(rec, 1100);
    ASSERT_TRUE(waitUntil([&] { return rec.recordedSeconds() >= 1; }));
    rec.SetPause(true);
    // The pause takes effect some time after the call. Audio fed before the state is reached could
    // still be recorded and spoil the length below.
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_PAUSED; }));
    feed(rec, 1000); // dropped while paused
    rec.SetPause(false);
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_RECORDING; }));
    feed(rec, 1100);
    ASSERT_TRUE(waitUntil([&] { return rec.recordedSeconds() >= 2; }));
    finish(rec);
    const Probe p = probe(path("paused.mp4"));
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.videoPtsContiguous);
    // 1.1 s before and 1.1 s after the pause make 2.2 s; with the second fed in between it would
    // be 3.2.
    EXPECT_NEAR(p.audioSeconds, 2.2, 0.2);
    QList<int> seen;
    for (const QList<QVariant>& args : states)
        seen << args[0].value<MeetRecord::RECORD_STATE>();
    // The states by number: 1 once set up, 2 recording, 3 paused, 2 again, 4 after the stop and 0
    // when idle.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 2, 4, 0}));
}

// The child runs, started by the two tests below.
TEST(RecordChild, RecordsUntilStopped)
{
    // In a normal run of all tests the variable is not set and this one is skipped, since its loop
    // has no end.
    const QByteArray mode = qgetenv("ZT_RECORD_CHILD");
    if (mode.isEmpty())
        GTEST_SKIP() << "run by the recorder's child tests";
    if (mode == "fsize") {
        // By default the signal for passing the size limit kills the process. Ignored, it lets the
        // write fail with an error instead, which the recorder can then report.
        signal(SIGXFSZ, SIG_IGN);
        // 48 KiB for any file this process writes; set before the recorder opens its own.
        struct rlimit limit {
            48 * 1024, 48 * 1024
        };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    MeetRecordImpl rec;
    QObject::connect(&rec, &MeetRecord::s_err, [](const QString& text) {
        printf("ERR:%s\n", text.toUtf8().constData());
        // The output goes to a pipe and is buffered there; without the flush the parent would wait
        // for a line that is lost when it kills this run.
        fflush(stdout);
    });
    ASSERT_TRUE(rec.initRecord(param(qEnvironmentVariable("ZT_RECORD_PATH"))));
    ASSERT_TRUE(rec.startRecord());
    ASSERT_TRUE(waitUntil([&] { return rec.getRecordState() == MeetRecord::RS_RECORDING; }));
    // Audio in real time until the parent ends this run.
    for (;;) {
        // 100 ms of sound for each 100 ms of sleep keeps the queue from growing, however long the
        // run lasts.
        feed(rec, 100);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
}

namespace {

// Starts this same program again with only the RecordChild test selected; the environment tells it
// the mode and the path. The caller owns the process, and destroying a QProcess kills a child that
// still runs, so a failed ASSERT does not leave the endless loop behind.
QProcess* startChild(const QString& mode, const QString& path)
{
    auto* child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZT_RECORD_CHILD", mode);
    env.insert("ZT_RECORD_PATH", path);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecordChild.*"});
    return child;
}

} // namespace

TEST_F(Recorder, AKilledRecorderLeavesAPlayableRecording)
{
    std::unique_ptr<QProcess> child(startChild("kill", path("killed")));
    ASSERT_TRUE(child->waitForStarted());
    // The child never gets to stop its recording, so the file keeps its working name. probe()
    // gives 0 seconds while the file cannot be opened, so the polling may begin before it exists.
    const QString file = path("killed.recording");
    // Three seconds of fragments on disk.
    ASSERT_TRUE(waitUntil([&] { return probe(file).audioSeconds >= 3.0; }, 60000, 200));
    ::kill(pid_t(child->processId()), SIGKILL);
    // The file is read only after the child has gone, so nothing is written to it during the last
    // probe.
    child->waitForFinished(30000);
    const Probe p = probe(file);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.video, AV_CODEC_ID_H264);
    EXPECT_GT(p.videoFrames, 0);
    EXPECT_GE(p.audioSeconds, 3.0);
}

TEST_F(Recorder, AFileSizeLimitEndsInRecordingFailed)
{
    std::unique_ptr<QProcess> child(startChild("fsize", path("limited")));
    ASSERT_TRUE(child->waitForStarted());
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Each read returns only what is new, so the pieces are gathered until the error line
            // shows up.
            out += child->readAllStandardOutput();
            return out.contains("ERR:");
        },
        60000, 50));
    // The child goes on feeding after the error, so it has to be ended from here.
    child->kill();
    child->waitForFinished(30000);
    EXPECT_TRUE(out.contains("ERR:Recording failed!\n")) << out.constData();
}
