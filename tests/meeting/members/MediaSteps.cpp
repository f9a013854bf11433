/*
 * Sends microphone and playback requests to the modules and measures the pictures that come back.
 * The media module's signal leads to picture(), which keeps a count, the newest frame and a
 * running clock for each member ID. "mediapng" saves that frame, and the picture waits work only
 * on the count and the clock. Modules are looked up per step, but the signal is connected in the
 * constructor, so the media module must exist by then for pictures to be recorded.
 */
#include "MediaSteps.h"

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

AudioMgr* audio()
{
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

MediaMgr* media()
{
    return moduleAs<MediaMgr>(MODULE_MEDIA);
}

uchar clampByte(int v)
{
    return static_cast<uchar>(std::clamp(v, 0, 255));
}

// Gives a null image for an empty size, another pixel format or too little data; saving that
// fails, which "mediapng" reports. The size checks keep the loops inside the buffer: a 4x2 frame
// needs 32 bytes as BGRA and 12 as YUV420P.
QImage imageOf(const MediaFrame& f)
{
    const int w = static_cast<int>(f.width);
    const int h = static_cast<int>(f.height);
    if (w <= 0 || h <= 0)
        return QImage();
    // The first QImage only wraps the frame's bytes. Converting to another format makes a copy, so
    // the result does not depend on the frame's lifetime.
    if (f.format == AV_PIX_FMT_BGRA && f.data.size() >= qsizetype(w) * h * 4)
        return QImage(reinterpret_cast<const uchar*>(f.data.constData()), w, h, w * 4, QImage::Format_ARGB32)
            .convertToFormat(QImage::Format_RGB32);
    if (f.format != AV_PIX_FMT_YUV420P || f.data.size() < qsizetype(w) * h * 3 / 2)
        return QImage();
    // Planar 4:2:0 as the file decoder hands it out, limited range BT.601.
    const auto* y = reinterpret_cast<const uchar*>(f.data.constData());
    // The planes lie back to back: at 4x2, luma takes bytes 0 to 7, u 8 and 9, v 10 and 11.
    const uchar* u = y + w * h;
    const uchar* v = u + (w / 2) * (h / 2);
    QImage out(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < w; ++col) {
            // Fixed-point arithmetic scaled by 256, where adding 128 rounds before the shift. With
            // neutral chroma, luma 16 gives 0 and 235 gives (65262 + 128) >> 8 = 255. Luma 255
            // would give 278, hence the clamping.
            const int c = 298 * (y[row * w + col] - 16);
            const int d = u[(row / 2) * (w / 2) + col / 2] - 128;
            const int e = v[(row / 2) * (w / 2) + col / 2] - 128;
            line[col] =
                qRgb(clampByte((c + 409 * e + 128) >> 8), clampByte((c - 100 * d - 208 * e + 128) >> 8),
                     clampByte((c + 516 * d + 128) >> 8));
        }
    }
    return out;
}

} // namespace

MediaSteps::MediaSteps(QString pictureDir, IdOf idOf, Wait wait)
    : m_pictureDir(std::move(pictureDir)), m_idOf(std::move(idOf)), m_wait(std::move(wait))
{
    if (MediaMgr* m = media())
        connect(m, &MediaMgr::s_memberMediaData, this, &MediaSteps::picture);
}

void MediaSteps::picture(short termId)
{
    MediaFrame frame;
    // A signal without a readable frame changes nothing, so the count, frame and clock always
    // belong to the same picture.
    if (!media()->getMediaFrame(termId, frame) || frame.data.isEmpty())
        return;
    ++m_counts[termId];
    m_last[termId] = frame;
    m_lastAt[termId].start();
}

// The timeout goes unused, because no step here waits.
bool MediaSteps::step(const QStringList& w, int, QString& why, bool& ok)
{
    const QString verb = w.value(0);
    if (verb != "mic" && verb != "media" && verb != "mediapng")
        return false;
    ok = false;
    if (verb == "mic") {
        AudioMgr* a = audio();
        const short id = m_idOf(w.value(2));
        if (!a || id == 0) {
            why = a ? "no member " + w.value(2) : "no audio module (run with --acssvr)";
            return true;
        }
        if (w.value(1) == "open")
            a->openMic(id);
        else
            a->closeMicEx(id);
        // Means the request was made; "wait audiostatus" shows whether the microphone followed.
        ok = true;
        return true;
    }
    MediaMgr* m = media();
    if (!m) {
        why = "no media module (run with --acssvr)";
        return true;
    }
    if (verb == "mediapng") {
        // Uses find() so that asking about a member without pictures does not create an empty
        // frame.
        auto it = m_last.find(m_idOf(w.value(1)));
        if (it == m_last.end()) {
            why = "no picture of that member's playback";
            return true;
        }
        const QString path = QDir(m_pictureDir).filePath(w.value(2));
        ok = imageOf(it->second).save(path, "PNG");
        if (!ok)
            why = "cannot write " + path;
        return true;
    }
    const QString what = w.value(1);
    // Success is assumed for the known verbs, and only the last branch takes it back.
    ok = true;
    if (what == "play")
        m->startPlayMedia(QDir(m_pictureDir).absoluteFilePath(w.value(2)));
    else if (what == "pause")
        m->pausePlayMedia(w.value(2) == "on");
    else if (what == "seek")
        m->setPlayPos(w.value(2).toInt());
    else if (what == "stop")
        m->closeMedia();
    else {
        ok = false;
        why = "unknown media step";
    }
    return true;
}

bool MediaSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString what = w.value(0);
    // Guards the chain below, whose last branch takes whatever is left as "mediaquiet". A new word
    // needs both an entry here and a branch of its own.
    static const QStringList kWaits{"audiostatus",   "media",     "medianame",
                                    "mediapictures", "mediarate", "mediaquiet"};
    if (!kWaits.contains(what))
        return false;
    const QString text = w.join(' ');
    if (what == "audiostatus") {
        ok = m_wait(
            [&] {
                // Looked up on every poll, so the member may still join during the wait.
                auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
                const short id = m_idOf(w.value(1));
                return members && id && static_cast<int>(members->getAudioStatus(id)) == w.value(2).toInt();
            },
            timeoutMs, why, text);
        return true;
    }
    MediaMgr* m = media();
    if (!m) {
        why = "no media module (run with --acssvr)";
        ok = false;
        return true;
    }
    if (what == "media") {
        // The position in this list is compared with the state's numeric value, so the order must
        // follow that enum. An unknown word gives -1.
        static const QStringList kStates{"playing", "paused", "idle"};
        const int wanted = static_cast<int>(kStates.indexOf(w.value(1)));
        ok = m_wait([&] { return static_cast<int>(m->getMediaState()->state) == wanted; }, timeoutMs, why,
                    text);
    } else if (what == "medianame") {
        ok = m_wait([&] { return QString::fromStdString(m->getMediaState()->mediaName) == w.value(1); },
                    timeoutMs, why, text);
    } else if (what == "mediapictures") {
        const short id = m_idOf(w.value(1));
        // Counts from now: with 40 pictures so far and 5 asked for, the wait ends at 45.
        const int until = m_counts[id] + w.value(2).toInt();
        ok = m_wait([&] { return m_counts[id] >= until; }, timeoutMs, why, text);
    } else if (what == "mediarate") {
        // Starts with the first picture, so that the film's start-up is not counted.
        const short id = m_idOf(w.value(1));
        const int base = m_counts[id];
        ok = m_wait([&] { return m_counts[id] > base; }, timeoutMs, why, text + " (first picture)");
        if (!ok)
            return true;
        const int first = m_counts[id];
        QElapsedTimer window;
        window.start();
        const qint64 spanMs = static_cast<qint64>(w.value(3).toDouble() * 1000);
        // Only lets the time pass, so its result is ignored; the extra second keeps the timeout
        // from cutting the window short.
        m_wait([&] { return window.elapsed() >= spanMs; }, static_cast<int>(spanMs) + 1000, why, text);
        // Divides by the time really elapsed, so a late last poll does not distort the rate. From
        // 12 to 137 pictures in 5000 ms is 125 * 1000 / 5000 = 25 a second.
        const double rate = (m_counts[id] - first) * 1000.0 / static_cast<double>(window.elapsed());
        std::printf("media pictures of %s: %.1f a second\n", qPrintable(w.value(1)), rate);
        std::fflush(stdout);
        ok = rate >= w.value(2).toDouble();
        why = ok ? QString() : QString("%1 pictures a second").arg(rate, 0, 'f', 1);
    } else {
        const short id = m_idOf(w.value(1));
        const qint64 quietMs = w.value(2).toInt();
        ok = m_wait(
            [&] {
                // A member who never sent a picture does not count as quiet. Silence from before
                // the step does count, as the clock runs from the last picture.
                auto it = m_lastAt.find(id);
                return it != m_lastAt.end() && it->second.elapsed() >= quietMs;
            },
            timeoutMs, why, text);
    }
    return true;
}
