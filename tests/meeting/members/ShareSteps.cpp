#include "ShareSteps.h"

#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VScreenShare.h"

#include <QColor>
#include <QDir>

#include <cstdlib>

ShareSteps::ShareSteps(QString pictureDir, Wait wait)
    : m_pictureDir(std::move(pictureDir)), m_wait(std::move(wait))
{
}

VScreenShare* ShareSteps::share()
{
    return moduleAs<VScreenShare>(MODULE_SCREEN_SHARE);
}

QImage ShareSteps::picture()
{
    VScreenShare* s = share();
    return s ? s->getScreenImage().copy() : QImage();
}

bool ShareSteps::centreNear(const QImage& image, QRgb colour, int tolerance, QString& seen)
{
    if (image.isNull()) {
        seen = "no picture";
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int x0 = rgb.width() / 4, y0 = rgb.height() / 4;
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    for (int y = y0; y < y0 + rgb.height() / 2; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = x0; x < x0 + rgb.width() / 2; ++x, ++n) {
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
        }
    }
    if (n == 0)
        return false;
    const int r = int(sum[0] / n), g = int(sum[1] / n), b = int(sum[2] / n);
    seen = QString("%1x%2, centre rgb(%3, %4, %5)").arg(rgb.width()).arg(rgb.height()).arg(r).arg(g).arg(b);
    return std::abs(r - qRed(colour)) <= tolerance && std::abs(g - qGreen(colour)) <= tolerance &&
           std::abs(b - qBlue(colour)) <= tolerance;
}

bool ShareSteps::step(const QStringList& w, int, QString& why, bool& ok)
{
    const QString verb = w.value(0);
    if (verb != "share" && verb != "sharepng")
        return false;
    ok = false;
    VScreenShare* s = share();
    if (!s) {
        why = "no screen-share module (the client runs it only with --acssvr)";
        return true;
    }
    if (verb == "sharepng") {
        const QImage image = picture();
        if (image.isNull()) {
            why = "no picture received";
            return true;
        }
        ok = image.save(QDir(m_pictureDir).filePath(w.value(1)));
        if (!ok)
            why = "cannot write " + w.value(1);
        return true;
    }
    if (w.value(1) == "start") {
        s->setShareCfg(VScreenShare::SSCFG());
        s->startScreenShare();
        ok = true;
    } else if (w.value(1) == "stop") {
        s->stopScreenShare();
        ok = true;
    } else {
        why = "share start|stop";
    }
    return true;
}

bool ShareSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString what = w.value(0);
    if (what != "sharing" && what != "sharecolour")
        return false;
    VScreenShare* s = share();
    if (!s) {
        why = "no screen-share module (the client runs it only with --acssvr)";
        ok = false;
        return true;
    }
    const QString text = w.join(' ');
    if (what == "sharing") {
        ok = m_wait([&] { return s->isSharing() == (w.value(1) == "yes"); }, timeoutMs, why, text);
        return true;
    }
    const bool unlike = w.value(1).startsWith('!');
    const QColor colour(unlike ? w.value(1).mid(1) : w.value(1));
    const int tolerance = w.value(2).toInt();
    QString seen;
    ok = colour.isValid() && m_wait(
                                 [&] {
                                     const QImage image = picture();
                                     const bool near = centreNear(image, colour.rgb(), tolerance, seen);
                                     return !image.isNull() && near != unlike;
                                 },
                                 timeoutMs, why, text);
    if (!ok)
        why += " (last seen: " + seen + ")";
    return true;
}
