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

} // namespace
