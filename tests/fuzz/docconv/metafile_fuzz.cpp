// Metafile bytes as pages arrive from peers and servers: recognition, header checks,
// size arithmetic, and the drawing of WMF pages (EMF drawing is the outside library's).
#include "FuzzHarness.h"
#include "docconv/pages/MetafilePicture.h"
#include "docconv/support/DocconvFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietImageWarnings();
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = int(std::min<size_t>(size, INT_MAX));
    if (length > 22)
        isPlaceableWmf(bytes);
    isMetafileData(bytes, length);
    MetafilePicture picture;
    if (picture.setData(bytes, length)) {
        const QSize natural = picture.naturalSize();
        picture.sizeAtResolution(QSize(120, 120));
        picture.sizeAtResolution(QSize(360, 360));
        capPageSize(natural);
        // A WMF page is drawn, small: every record reaches the drawing.
        const bool emf = length >= 44 && qFromLittleEndian<quint32>(bytes) == kEmrHeader &&
                         qFromLittleEndian<quint32>(bytes + 40) == kEmfSignature;
        if (!emf) {
            picture.setRenderSize(QSize(48, 32));
            QImage page;
            picture.EmfCover2PixMap(page, false, Qt::white);
        }
    }
    return 0;
}

std::vector<QByteArray> fuzzSeeds()
{
    fixtures::EmfBuilder emf;
    emf.rectangle(10, 10, 50, 50, 0xFF);
    QByteArray placeable;
    fixtures::appendU32(placeable, 0x9AC6CDD7);
    for (quint16 v : {quint16(0), quint16(0), quint16(0), quint16(960), quint16(480), quint16(96), quint16(0),
                      quint16(0)})
        fixtures::appendU16(placeable, v);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    fixtures::appendU16(placeable, checksum);
    for (quint16 v : {quint16(1), quint16(9), quint16(0x0300), quint16(12), quint16(0), quint16(0),
                      quint16(3), quint16(0), quint16(0), quint16(3), quint16(0), quint16(0)})
        fixtures::appendU16(placeable, v);
    fixtures::WmfBuilder wmf;
    wmf.rectangle(100, 100, 400, 400, qRgb(255, 0, 0));
    // A header naming a largest record of 1.5 G words in a file of 9.
    const QByteArray hugeRecord =
        QByteArray::fromHex("01000900000109000000bc817a59f359a6a6a6a6a6a60800000050");
    return {emf.build(), placeable, placeable.mid(22), wmf.plain(), wmf.placeable(1440), hugeRecord};
}
