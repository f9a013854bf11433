// Shared media film end to end: the file decoder plays a clip the test writes, the film
// encoder sends it through the program's media transport and the media relay, and a
// second transport instance hands it to the film receiver and decoder of terminal 2.
#include "ClipWriter.h"

#include "Tessel.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KFileDecoders.h"
#include "meeting/media/KMediaDecoderH264.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "support/FacadeTerminal.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include "external/ferrylink/TransportTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace mediatest;

namespace filmrelaypeers_test {

constexpr int kMeet = 3409;

DLL::VideoStreamParam filmStream(int ioMode)
{
    DLL::VideoStreamParam p;
    p.contentType = DLL::FLK_VIDEO_FILM;
    p.srcTermID = 1;
    p.ioMode = ioMode;
    return p;
}

TEST(FilmRelay, AClipReachesTheOtherTerminalsDecoder)
{
    TempProgramDir dir;
    initCoder();
    flktest::RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    CAppDataSaveFileI settings(dir.path());

    // Terminal 2: its own transport instance, the film receiver and decoder; terminal 1 shares.
    KMediaDecoderH264 decoder(&settings);
    decoder.setSharer(1);
    std::atomic<int> largest{0};
    QObject::connect(
        &decoder, &KMediaDecoderH264::s_decoded, &decoder,
        [&](short) {
            MediaFrame f;
            if (decoder.takeFrame(f))
                largest.store(int(f.width * 10000 + f.height));
        },
        Qt::DirectConnection);
    decoder.start();
    KFLKMediaCallbackImpl filmReceiver(false);
    decoder.listenTo(&filmReceiver);
    DLL::FLKInstance receiver;
    receiver.SetFilmCallback(&filmReceiver);
    ASSERT_TRUE(flktest::join(receiver, relay.port(), kMeet, 2, DLL::FLK_PROTO_UDP));

    // Terminal 1: the program's transport through the facade.
    ASSERT_TRUE(zttest::startFacadeTerminal(relay.port(), kMeet, "sharer"));
    ASSERT_GT(DLL::FLKGetStreamService()->VideoAllocRaw(filmStream(DLL::FLK_IO_SEND), true), 0);
    ASSERT_GT(receiver.GetStreamService()->VideoAllocRaw(filmStream(DLL::FLK_IO_RECV), false), 0);
    ASSERT_TRUE(
        waitUntil([&] { return relay.command("STREAMS " + std::to_string(kMeet) + " 2") == "OK 1"; }));

    ClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.fps = 25;
    spec.seconds = 20;
    spec.tonesHz.clear();
    const QString clip = dir.file("clip.mp4");
    std::string error;
    ASSERT_TRUE(ClipWriter::write(clip, spec, &error)) << error;

    FileDecoderOptions fileOptions;
    fileOptions.attachAudio = [](MediaStream*) {};
    fileOptions.settings = &settings;
    KFileDecoders file(fileOptions);
    MediaEncoderOptions encOptions; // the program's transport
    encOptions.settings = &settings;
    encOptions.ownTermId = 1;
    KMediaEncoderH264 encoder(&file, encOptions);
    encoder.start();
    file.initMediaFileInfo(clip);
    emit encoder.s_setQuality(MediaMgr::VDEF_SD, 12);
    emit encoder.s_SetNetOut(true);
    emit encoder.s_startEncode();

    ASSERT_TRUE(waitUntil([&] { return decoder.decodedCount() >= 12; }, 60000));
    EXPECT_EQ(largest.load(), 640 * 10000 + 360);

    emit encoder.s_stopEncode();
    EXPECT_TRUE(encoder.wait(10000));
    emit file.s_stopMedia();
    EXPECT_TRUE(file.workerThread()->wait(10000));
    receiver.SetFilmCallback(nullptr);
    decoder.quitAndWait();
    receiver.Clean();
    ::FLKClean();
}

} // namespace filmrelaypeers_test
