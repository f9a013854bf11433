// The media module on its own, without a server: what the workers of its own playback tell
// it after the playback was stopped from here.
#include "ClipWriter.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KMediaMgr.h"
#include "support/TempProgramDir.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace mediatest;

namespace {

class MediaModuleTest : public ProgramDirTest {
  protected:
    std::unique_ptr<KMediaMgr> module()
    {
        MediaPeers peers;
        peers.myTermId = [] { return short(7); };
        peers.isHost = [] { return false; };
        peers.mediaProxy = [] { return Ice::ObjectPrx(); };
        peers.registerFilmReceiver = false;
        peers.decoderOptions = [this] {
            FileDecoderOptions o;
            o.attachAudio = [](MediaStream*) {};
            o.settings = &settings;
            return o;
        };
        peers.encoderOptions = [this] {
            MediaEncoderOptions o;
            o.port.isReady = [] { return false; };
            o.settings = &settings;
            return o;
        };
        return std::make_unique<KMediaMgr>(peers);
    }

    CAppDataSaveFileI settings{programDir.path()};
};

// The file does not open: the decoder's thread tells so and ends, and the playback is
// stopped here (the stop button, a host, the line going off) before that reaches the
// module. The playback ends once, as stopped, and the one started right after plays on.
TEST_F(MediaModuleTest, ACloseToldJustBeforeAStopEndsNothingMore)
{
    ClipSpec spec;
    spec.seconds = 20;
    const QString clip = programDir.file("clip.mp4");
    std::string error;
    ASSERT_TRUE(ClipWriter::write(clip, spec, &error)) << error;

    std::unique_ptr<KMediaMgr> media = module();
    QSignalSpy stops(media.get(), &MediaMgr::s_mediaStop);
    media->startPlayMedia(programDir.file("missing.mp4"));
    KFileDecoders* decoder = media->fileDecoder();
    ASSERT_NE(decoder, nullptr);
    // Its failure is told (queued for this thread) before its thread ends.
    ASSERT_TRUE(decoder->workerThread()->wait(QDeadlineTimer(30000)));
    media->closeMedia();
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops.at(0).at(1).value<MediaMgr::STOP_REASON>(), MediaMgr::STOP_NORMAL);
    EXPECT_EQ(stops.at(0).at(2).toString(), "MEDIA_CLOSE");

    media->startPlayMedia(clip);
    ASSERT_NE(media->fileDecoder(), nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(stops.count(), 1);
    EXPECT_EQ(media->getMediaState()->state, Conference::MEDIA_PLAYING);
    EXPECT_NE(media->fileDecoder(), nullptr);

    media->closeMedia();
    EXPECT_EQ(stops.count(), 2);
    media->unInit();
}

// The login's answer and the server's notifications travel apart: an answer taken after a
// start, a pause or a stop can arrive before the notification of it. What the answer told
// is not told to the listeners a second time, and a playback that has ended is not ended
// again.
TEST_F(MediaModuleTest, ANotificationOfWhatTheAnswerToldAlreadyTellsNothingMore)
{
    std::unique_ptr<KMediaMgr> media = module();
    QSignalSpy starts(media.get(), &MediaMgr::s_mediaStart);
    QSignalSpy pauses(media.get(), &MediaMgr::s_mediaPause);
    QSignalSpy stops(media.get(), &MediaMgr::s_mediaStop);
    Conference::MediaInfo bobs{};
    bobs.operID = 2;
    bobs.mediaName = "C:/films/holiday film.mp4";
    bobs.state = Conference::MEDIA_PLAYING;
    auto answer = [&](const Conference::MediaInfo& info) {
        QMetaObject::invokeMethod(media.get(), "slot_getMediaInfo", Q_ARG(Conference::MediaInfo, info));
    };
    auto started = [&](const Conference::MediaInfo& info) {
        QMetaObject::invokeMethod(media.get(), "slot_startPlayMedia", Q_ARG(Conference::MediaInfo, info));
    };
    auto paused = [&](bool pause) {
        QMetaObject::invokeMethod(media.get(), "slot_pausePlayMedia", Q_ARG(short, 2), Q_ARG(bool, pause));
    };
    auto stopped = [&] { QMetaObject::invokeMethod(media.get(), "slot_stopPlayMedia", Q_ARG(short, 2)); };

    answer(bobs);
    ASSERT_EQ(starts.count(), 1);
    started(bobs);
    EXPECT_EQ(starts.count(), 1) << "the answer's playback";
    paused(true);
    paused(true);
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_EQ(media->getMediaState()->state, Conference::MEDIA_PAUSED);
    paused(false);
    EXPECT_EQ(pauses.count(), 2);
    stopped();
    stopped();
    EXPECT_EQ(stops.count(), 1);
    EXPECT_EQ(media->getMediaState()->state, Conference::MEDIA_IDLE);

    // Another file of the same member, or the same file again after its stop, is a new
    // playback.
    started(bobs);
    EXPECT_EQ(starts.count(), 2);
    Conference::MediaInfo other = bobs;
    other.mediaName = "C:/films/other.mp4";
    started(other);
    EXPECT_EQ(starts.count(), 3);
    media->unInit();
}

} // namespace
