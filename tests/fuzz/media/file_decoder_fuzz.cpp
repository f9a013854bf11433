// A media file the presenter picks may hold anything. Input: the file's bytes. The file
// decoder opens it, plays its first pictures and sound by a clock the harness moves, and
// stops: every picture taken has the size its format says, every audio pull fits its
// buffer, and the playback ends with one of its three reasons.
#include "fuzz/FuzzQtApp.h"
#include "fuzz/FuzzScratch.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KFileDecoders.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

namespace {

QString mediaScratchFile()
{
    static const QString path = QString::fromStdString(makeFuzzScratchFolder("mediafile") + "clip.mp4");
    return path;
}

// Waits up to ms for done(), looking every millisecond.
template <class Done> bool waitFor(Done done, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void checkPicture(const MediaFrame& f, const AVFrame* decoded)
{
    if (f.width % 4 != 0 || f.height % 2 != 0)
        std::abort();
    if (decoded) {
        if (decoded->format != AV_PIX_FMT_YUV420P || decoded->width != int(f.width) ||
            decoded->height != int(f.height) || !f.data.isEmpty())
            std::abort();
        return;
    }
    const qint64 pixels = qint64(f.width) * f.height;
    const qint64 expected = f.format == AV_PIX_FMT_BGRA ? pixels * 4 : pixels * 3 / 2;
    if (f.data.size() != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    static bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    static CAppDataSaveFileI settings(QStringLiteral("/nonexistent-zt-fuzz"));
    const QString file = mediaScratchFile();
    {
        std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::atomic<int64_t> wall{0};
    std::atomic<int> reason{-1};
    FileDecoderOptions options;
    options.attachAudio = [](MediaStream*) {};
    options.wallMs = [&wall] { return wall.load(); };
    options.settings = &settings;
    auto decoder = std::make_unique<KFileDecoders>(options);
    QObject::connect(
        decoder.get(), &KFileDecoders::s_mediaClosed, decoder.get(),
        [&reason](MediaMgr::STOP_REASON r, QString) { reason.store(int(r)); }, Qt::DirectConnection);
    decoder->initMediaFileInfo(file);
    // Opened or refused; then a few ticks of playing, the clock moving 40 ms a step.
    waitFor([&] { return reason.load() >= 0 || decoder->playState() != Conference::MEDIA_IDLE; }, 2000);
    for (int step = 0; step < 8 && reason.load() < 0; ++step) {
        wall.fetch_add(40);
        char pcm[1280];
        const int n = decoder->GetAudioData(pcm, int(sizeof pcm));
        if (n < 0 || n > int(sizeof pcm))
            std::abort();
        MediaFrame yuv, rgb, byReference;
        std::shared_ptr<const AVFrame> decoded;
        if (decoder->getYUVFrame(yuv))
            checkPicture(yuv, nullptr);
        if (decoder->getYUVPicture(byReference, decoded))
            checkPicture(byReference, decoded.get());
        if (decoder->getRGBFrame(rgb)) {
            if (rgb.format != AV_PIX_FMT_BGRA)
                std::abort();
            checkPicture(rgb, nullptr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(KFileDecoders::kTickMs / 3));
    }
    emit decoder->s_stopMedia();
    decoder->workerThread()->wait();
    const int r = reason.load();
    if (r != -1 && r != MediaMgr::STOP_NORMAL && r != MediaMgr::STOP_FINISHED && r != MediaMgr::STOP_ERROR)
        std::abort();
    decoder.reset();
    return 0;
}
