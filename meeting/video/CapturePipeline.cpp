#include "meeting/video/CapturePipeline.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

CapturePipeline::CapturePipeline(CAppDataSaveFile* settings) : m_settings(settings) {}

CapturePipeline::~CapturePipeline()
{
    if (m_mjpeg)
        closeDecMjpg(m_mjpeg);
}

int CapturePipeline::outputFormat()
{
    return AV_PIX_FMT_YUV420P;
}

QSize CapturePipeline::targetSize(QSize size, int scaleType)
{
    const double k = 16.0 / 9.0;
    int w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return size;
    double r = double(w) / h;
    bool widen = scaleType == 2 ? r < k : r >= k;
    if (widen)
        w = static_cast<int>(h * k + 0.5);
    else
        h = static_cast<int>(w / k + 0.5);
    return QSize(w, h);
}

QByteArray& CapturePipeline::reusable(QByteArray& buffer, int bytes)
{
    // The last picture's array is written again once its takers let it go; while one still
    // holds it, a fresh one is taken (writing a shared array would copy it first).
    if (!buffer.isDetached() || buffer.size() != bytes)
        buffer = QByteArray(bytes, Qt::Uninitialized);
    return buffer;
}

int CapturePipeline::process(const FrameInfo& info, const uint8_t* raw, int rawBytes, const Switches& sw,
                             int& outFormat, QByteArray& data, QSize& size)
{
    int format = info.pixelFormat;
    int width = info.width, height = info.height;
    const uint8_t* picture = raw;
    if (format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P) {
        if (!m_mjpeg)
            m_mjpeg = openDecMjpg();
        int length = 0;
        picture =
            m_mjpeg ? decodeMjpg(m_mjpeg, format, raw, rawBytes, &length, &width, &height, &format) : nullptr;
        if (!picture || length < 1 || length != getPicSize(format, width, height))
            return 0;
    } else if (rawBytes < getPicSize(format, width, height) || getPicSize(format, width, height) <= 0) {
        // A short buffer from the driver is no whole picture.
        return 0;
    }
    int out = outputFormat();
    QByteArray work;
    const QSize net = sw.netSize;
    auto scalesDown = [&net](int w, int h) {
        return net.isValid() && !net.isEmpty() && net.width() <= w && net.height() <= h &&
               net != QSize(w, h) && !(net.width() & 1) && !(net.height() & 1);
    };
    if (format == AV_PIX_FMT_YUYV422 && !sw.flip && !sw.deinterlace &&
        targetSize(QSize(width, height), sw.scaleType) == QSize(width, height) && scalesDown(width, height)) {
        // A camera's samples scaled down to the size sent: converted and scaled in one pass,
        // the same bytes as the steps below, without the whole-size picture between them.
        QByteArray& scaled = reusable(m_scaled, getPicSize(out, net.width(), net.height()));
        if (!scaleCov(format, picture, width, height, out, reinterpret_cast<uint8_t*>(scaled.data()),
                      net.width(), net.height()))
            return 0;
        work = scaled;
        format = out;
        width = net.width();
        height = net.height();
    } else if (info.tableIndex == 2) {
        // YV12: the chroma planes come in the other order; swapped in a copy.
        work = QByteArray(reinterpret_cast<const char*>(picture), getPicSize(format, width, height));
        exchange420UV(reinterpret_cast<uint8_t*>(work.data()), width, height);
        picture = reinterpret_cast<const uint8_t*>(work.constData());
    }
    if (format != out || sw.flip) {
        QByteArray& converted = reusable(m_converted, getPicSize(out, width, height));
        if (!fmtCov(format, picture, out, reinterpret_cast<uint8_t*>(converted.data()), width, height,
                    sw.flip))
            return 0;
        work = converted;
        format = out;
    } else if (work.isEmpty()) {
        work = QByteArray(reinterpret_cast<const char*>(picture), getPicSize(format, width, height));
    }
    if (sw.deinterlace) {
        QByteArray plain(work.size(), Qt::Uninitialized);
        if (deinterlaceFrame(format, reinterpret_cast<const uint8_t*>(work.constData()),
                             reinterpret_cast<uint8_t*>(plain.data()), width, height))
            work = plain;
    }
    QSize target = targetSize(QSize(width, height), sw.scaleType);
    if (target != QSize(width, height)) {
        QByteArray fitted(getPicSize(format, target.width(), target.height()), Qt::Uninitialized);
        auto src = reinterpret_cast<const uint8_t*>(work.constData());
        auto dst = reinterpret_cast<uint8_t*>(fitted.data());
        bool ok = sw.scaleType == 1
                      ? scaleCov(format, src, width, height, format, dst, target.width(), target.height())
                  : sw.scaleType == 2
                      ? padCov(format, src, width, height, dst, target.width(), target.height())
                      : cropCov(format, src, width, height, dst, target.width(), target.height(), 0);
        if (!ok)
            return 0;
        work = fitted;
        width = target.width();
        height = target.height();
    }
    if (scalesDown(width, height)) {
        QByteArray& scaled = reusable(m_scaled, getPicSize(format, net.width(), net.height()));
        if (!scaleCov(format, reinterpret_cast<const uint8_t*>(work.constData()), width, height, format,
                      reinterpret_cast<uint8_t*>(scaled.data()), net.width(), net.height()))
            return 0;
        work = scaled;
        width = net.width();
        height = net.height();
    }
    if (sw.deNoise) {
        // Denoised in place, in an array nobody else holds (a buffer of ours kept from
        // picture to picture, or a fresh one): writing it costs no copy.
        QByteArray* kept = work.constData() == m_converted.constData() ? &m_converted
                           : work.constData() == m_scaled.constData()  ? &m_scaled
                                                                       : nullptr;
        if (kept)
            work = QByteArray();
        QByteArray& target = kept ? *kept : work;
        denoise(target, format, QSize(width, height));
        if (kept)
            work = *kept;
    }
    outFormat = format;
    data = work;
    size = QSize(width, height);
    return 1;
}

bool CapturePipeline::denoise(QByteArray& data, int format, QSize size)
{
    if (!m_denoise.isSetUp() || m_denoise.size() != size || m_denoise.pixelFormat() != format) {
        CAppDataSaveFile* settings = m_settings ? m_settings : getAppDataSaveFile();
        QByteArray args = settings->getString(AppData::HQDN3D).toUtf8();
        ++m_denoiseSetups;
        m_core.reset();
        if (!m_denoise.setup(size, format, format) || !m_denoise.addFilter("hqdn3d", args.constData())) {
            // Set up again (and read the setting again) at the next picture.
            m_denoise.reset();
            return false;
        }
        // The filter has parsed the setting and filled in its defaults: I420 pictures run its
        // arithmetic on our planes, with the same result and without the graph's frames.
        double s[4];
        if (format == AV_PIX_FMT_YUV420P && m_denoise.filterOption("hqdn3d", "luma_spatial", s[0]) &&
            m_denoise.filterOption("hqdn3d", "chroma_spatial", s[1]) &&
            m_denoise.filterOption("hqdn3d", "luma_tmp", s[2]) &&
            m_denoise.filterOption("hqdn3d", "chroma_tmp", s[3]))
            m_core.setup(s[0], s[1], s[2], s[3]);
    }
    if (data.size() != getPicSize(format, size.width(), size.height()))
        return false;
    if (m_core.isSetUp())
        return m_core.filterI420(reinterpret_cast<uint8_t*>(data.data()), size.width(), size.height());
    return m_denoise.filterInPlace(reinterpret_cast<uint8_t*>(data.data()));
}
