#include "docconv/pages/EmfDeal.h"

#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/pages/MetafilePicture.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/FileHelpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include <QtEndian>

namespace {

constexpr int kPngKeptUpToBytes = 256000;
constexpr int kJpegQuality = 85;
constexpr int kMaxSupersampleDpi = 360;
constexpr int kPageDpi = 120;
constexpr int kEmfHeaderBytes = 88;

QByteArray local8(const QString& text)
{
    return QFile::encodeName(text);
}

bool saveImage(const QImage& image, QByteArray& out, const char* format, int quality)
{
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format, quality);
}

} // namespace

EmfDeal::EmfDeal(QObject* parent) : QThread(parent)
{
    moveToThread(this);
    connect(this, &EmfDeal::s_startEmfEncode, this, &EmfDeal::slot_startEmfEncode);
}

void EmfDeal::run()
{
    exec();
}

void EmfDeal::slot_startEmfEncode(const QString& id, const CovDoc2EmfThread::CovRslt& files,
                                  const QString& dealRsltPath)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithBraces);
    CovDoc2EmfThread::CovRslt result;
    result.docKind = files.docKind;
    result.pageFormat = files.pageFormat;
    result.pageSize = files.pageSize;
    const int count = files.pageFiles.size();
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const QString& source = files.pageFiles.at(i);
        const QString name = QString("%1%2_%3").arg(dealRsltPath, uuid).arg(i);
        result.pageFiles.append(name);
        const bool encoded = files.pageFormat != CovDoc2EmfThread::PageMetafile
                                 ? encodeEmf(source, name, files.pageFormat)
                                 : encodeEmf(source, name);
        if (!encoded) {
            zlog::VPrnt.error("encode Emf failed! (format:%d, file:%s)", files.pageFormat,
                              local8(source).constData());
            for (int j = i; j < count; ++j)
                QFile::remove(files.pageFiles.at(j));
            for (const QString& written : qAsConst(result.pageFiles))
                QFile::remove(written);
            ok = false;
            break;
        }
        QFile::remove(source);
        const QString info =
            QCoreApplication::translate("EmfDeal", "Dealing the converted result...(dealed:%1/%2)")
                .arg(i)
                .arg(count);
        emit s_EmfEncodeProcess(id, info);
    }
    if (ok)
        emit s_EmfEncodeFinished(id, result);
    else
        emit s_EmfEncodeFailed(id, PagemillRslt::ERR_CONVERT);
}

bool EmfDeal::encodeEmf(const QString& src, const QString& dst, int format)
{
    int stored = 0;
    if (format == CovDoc2EmfThread::PagePicture)
        stored = EmfDealRsltFile::FormatPicture;
    else if (format == CovDoc2EmfThread::PageAnim)
        stored = EmfDealRsltFile::FormatAnimPage;
    else if (format != CovDoc2EmfThread::PageMetafile)
        return false;
    QByteArray data;
    if (!readFileAll(src, data))
        return false;
    if (!WrtEmfDealRsltFile(dst, data, stored))
        return false;
    zlog::VPrnt.detail("encodeEmf(%s), rslt format:%d, len:%d", local8(src).constData(), stored,
                       int(data.size()));
    return true;
}

bool EmfDeal::encodeEmf(const QString& src, const QString& dst)
{
    QByteArray emf;
    if (!readFileAll(src, emf) || !checkEmfData(emf))
        return false;
    QByteArray picture;
    if (!CovEmf2Pic(emf, picture, "PNG", -1))
        return false;
    if (picture.size() > kPngKeptUpToBytes) {
        QByteArray jpeg;
        if (CovEmf2Pic(emf, jpeg, "JPG", kJpegQuality) && jpeg.size() < picture.size())
            picture = jpeg;
    }
    if (!WrtEmfDealRsltFile(dst, picture, EmfDealRsltFile::FormatPicture))
        return false;
    zlog::VPrnt.detail("encodeEmf(%s), rslt format:%d, len:%d", local8(src).constData(),
                       int(EmfDealRsltFile::FormatPicture), int(picture.size()));
    return true;
}

bool EmfDeal::checkEmfData(const QByteArray& emf)
{
    if (!isMetafileData(emf.constData(), emf.size())) {
        zlog::VPrnt.error("encodeEmf, is not emf!");
        return false;
    }
    if (emf.size() < kEmfHeaderBytes || qFromLittleEndian<quint32>(emf.constData()) != kEmrHeader ||
        qFromLittleEndian<quint32>(emf.constData() + 40) != kEmfSignature) {
        zlog::VPrnt.error("encodeEmf, emf head err!");
        return false;
    }
    const quint32 headBytes = qFromLittleEndian<quint32>(emf.constData() + 48);
    if (quint32(emf.size()) < headBytes) {
        zlog::VPrnt.error("encodeEmf, emf file size err!(headBytes:%d, fileSize:%d)", int(headBytes),
                          int(emf.size()));
        return false;
    }
    return true;
}

bool EmfDeal::CovEmf2Pic(const QByteArray& emf, QByteArray& out, const char* format, int quality)
{
    MetafilePicture picture;
    if (!picture.setData(emf.constData(), emf.size())) {
        zlog::VPrnt.error("CovEmf2Pic, CreateMetaFile err!");
        return false;
    }
    const QSize reference = picture.resolution();
    const QSize limited(std::min(reference.width(), kMaxSupersampleDpi),
                        std::min(reference.height(), kMaxSupersampleDpi));
    // Both sizes are held to the per-page pixel limit, whatever the frame claims.
    const QSize big = capPageSize(picture.sizeAtResolution(limited));
    const QSize target = capPageSize(picture.sizeAtResolution(QSize(kPageDpi, kPageDpi)));
    if (big.isEmpty() || target.isEmpty()) {
        zlog::VPrnt.error("EmfCover2PixMap ruslt is null!");
        return false;
    }
    picture.setRenderSize(big);
    QImage image;
    if (big != target) {
        picture.EmfCover2PixMap(image, false, Qt::white);
        if (image.isNull()) {
            zlog::VPrnt.error("EmfCover2PixMap ruslt is null!");
            return false;
        }
        const QImage scaled = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!saveImage(scaled, out, format, quality)) {
            zlog::VPrnt.error("EmfSave2%s failed(scaled)!", format);
            return false;
        }
    } else {
        picture.EmfCover2PixMap(image, true, Qt::white);
        if (image.isNull()) {
            zlog::VPrnt.error("EmfCover2PixMap ruslt is null!");
            return false;
        }
        if (!saveImage(image, out, format, quality)) {
            zlog::VPrnt.error("EmfSave2%s failed!", format);
            return false;
        }
    }
    picture.release();
    return true;
}
