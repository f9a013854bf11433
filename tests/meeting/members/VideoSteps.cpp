#include "VideoSteps.h"

#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/video/KVideoMgr.h"
#include "platform/FileHelpers.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdio>

VideoSteps::VideoSteps(QString pictureDir, IdOf idOf, Wait wait)
    : m_pictureDir(std::move(pictureDir)), m_idOf(std::move(idOf)), m_wait(std::move(wait))
{
    KVideoMgr* v = video();
    if (!v)
        return;
    connect(v, &VideoMgr::s_memberVideoData, this, &VideoSteps::picture);
    connect(v, &VideoMgr::s_cammeraNumberChanged, this,
            [this](short count, short termId) { m_cameraSignals[termId] = count; });
}

KVideoMgr* VideoSteps::video()
{
    return moduleAs<KVideoMgr>(MODULE_VIDEO);
}

void VideoSteps::picture(short termId, qint8 camId)
{
    VideoFrameData frame;
    if (!video()->getMemberFrame(termId, camId, frame))
        return;
    ++m_counts[{termId, camId}];
    m_last[{termId, camId}] = frame;
}

namespace {

QImage imageOf(const VideoFrameData& f)
{
    if (f.width <= 0 || f.height <= 0 || f.data.size() < f.width * f.height * 4)
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(f.data.constData()), f.width, f.height, f.width * 4,
                  QImage::Format_ARGB32)
        .convertToFormat(QImage::Format_RGB32);
}

double spread(const QImage& img)
{
    double sum = 0, sq = 0;
    const int n = img.width() * img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(img.pixel(x, y));
            sum += g;
            sq += g * g;
        }
    const double mean = sum / n;
    return std::sqrt(sq / n - mean * mean);
}

} // namespace

bool VideoSteps::distinct(short termId, int a, int b)
{
    auto ia = m_last.find({termId, a});
    auto ib = m_last.find({termId, b});
    if (ia == m_last.end() || ib == m_last.end())
        return false;
    QImage pa = imageOf(ia->second).scaled(160, 90);
    QImage pb = imageOf(ib->second).scaled(160, 90);
    if (pa.isNull() || pb.isNull() || spread(pa) < 10 || spread(pb) < 10)
        return false;
    double diff = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            diff += std::abs(qGray(pa.pixel(x, y)) - qGray(pb.pixel(x, y)));
    return diff / (160 * 90) > 20;
}

bool VideoSteps::psnr(const QStringList& w, QString& why)
{
    const QImage picture(QDir(m_pictureDir).filePath(w.value(1)));
    const QImage reference(QDir(m_pictureDir).filePath(w.value(2)));
    if (picture.isNull() || reference.isNull()) {
        why = "cannot read the pictures";
        return false;
    }
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += d * d;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    const double db = mse <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    std::printf("psnr %s against %s: %.1f dB\n", qPrintable(w.value(1)), qPrintable(w.value(2)), db);
    std::fflush(stdout);
    if (db >= w.value(3).toDouble())
        return true;
    why = QString("%1 dB").arg(db, 0, 'f', 1);
    return false;
}

bool VideoSteps::step(const QStringList& w, int, QString& why, bool& ok)
{
    const QString verb = w.value(0);
    KVideoMgr* v = video();
    if (verb == "cameras") {
        writeIniString("CFG", "syntheticCamera", w.value(1), getExeDir() + "TestCfg.ini");
        ok = true;
        return true;
    }
    if (verb == "psnr") {
        ok = psnr(w, why);
        return true;
    }
    if (verb != "video" && verb != "png")
        return false;
    ok = false;
    if (!v) {
        why = "no video module (run with --acssvr)";
        return true;
    }
    if (verb == "png") {
        const short id = m_idOf(w.value(1));
        auto it = m_last.find({id, w.value(2).toInt()});
        if (it == m_last.end()) {
            why = "no picture of that camera";
            return true;
        }
        const QString path = QDir(m_pictureDir).filePath(w.value(3));
        ok = imageOf(it->second).save(path, "PNG");
        if (!ok)
            why = "cannot write " + path;
        return true;
    }
    const QString what = w.value(1);
    if (what == "open") {
        ok = v->openLocalVideo();
        if (!ok)
            why = "the request did not go out";
    } else if (what == "close") {
        v->closeLocalVideo();
        ok = true;
    } else if (what == "start" || what == "stop") {
        const short id = m_idOf(w.value(2));
        if (id == 0) {
            why = "no member " + w.value(2);
            return true;
        }
        if (what == "start")
            v->startMemberVideo(id);
        else
            v->stopMemberVideo(id);
        ok = true;
    } else if (what == "subscribe") {
        std::set<short> ids;
        for (const QString& nick : w.value(2).split(',', Qt::SkipEmptyParts)) {
            if (nick == "-")
                continue;
            const short id = m_idOf(nick);
            if (id == 0) {
                why = "no member " + nick;
                return true;
            }
            ids.insert(id);
        }
        v->subscribeVideos(ids);
        ok = true;
    } else if (what == "multi") {
        v->setMultiCamera(w.value(2) == "on", v->getDevList());
        ok = true;
    } else {
        why = "unknown video step";
    }
    return true;
}

bool VideoSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString what = w.value(0);
    static const QStringList kWaits{"pictures",    "decoders", "camerasignal",
                                    "videostatus", "upload",   "distinct"};
    if (!kWaits.contains(what))
        return false;
    KVideoMgr* v = video();
    if (!v) {
        why = "no video module (run with --acssvr)";
        ok = false;
        return true;
    }
    const QString text = w.join(' ');
    const short id = what == "upload" ? 0 : m_idOf(w.value(1));
    if (what == "pictures") {
        const int count = w.size() > 3 ? w.value(3).toInt() : 3;
        const QStringList cams = w.value(2).split(',', Qt::SkipEmptyParts);
        ok = m_wait(
            [&] {
                const short term = m_idOf(w.value(1));
                for (const QString& cam : cams)
                    if (m_counts[{term, cam.toInt()}] < count)
                        return false;
                return term != 0;
            },
            timeoutMs, why, text);
    } else if (what == "decoders") {
        ok = m_wait(
            [&] { return v->decoders()->decoderNumbers(m_idOf(w.value(1))).size() == w.value(2).toInt(); },
            timeoutMs, why, text);
    } else if (what == "camerasignal") {
        ok = m_wait(
            [&] {
                auto it = m_cameraSignals.find(m_idOf(w.value(1)));
                return it != m_cameraSignals.end() && it->second == w.value(2).toInt();
            },
            timeoutMs, why, text);
    } else if (what == "videostatus") {
        ok = m_wait(
            [&] {
                auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
                return members &&
                       static_cast<int>(members->getVideoStatus(m_idOf(w.value(1)))) == w.value(2).toInt();
            },
            timeoutMs, why, text);
    } else if (what == "upload") {
        ok = m_wait([&] { return v->isUploadEnabled() == (w.value(1) == "on"); }, timeoutMs, why, text);
    } else {
        ok = m_wait([&] { return distinct(id, w.value(2).toInt(), w.value(3).toInt()); }, timeoutMs, why,
                    text);
    }
    return true;
}
