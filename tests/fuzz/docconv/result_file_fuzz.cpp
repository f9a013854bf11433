// Result files as the display manager reads them: header, page kinds, the rebuilt
// bitmap records of JPEG metafile pages and the metafile check of what comes out.
#include "FuzzHarness.h"
#include "docconv/pages/EmfBitmapParser.h"
#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/pages/MetafilePicture.h"
#include "docconv/support/DocconvFixtures.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietImageWarnings();
    // One folder serves all runs in the process, and each run overwrites the same page file.
    static QTemporaryDir dir;
    const QString path = dir.filePath("page_0");
    {
        // The inner scope closes the file, which flushes the bytes before the loader opens it by
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QByteArray page;
    // Only pages the loader reports as metafiles go on; the size is asked for even when setData()
    // refuses the bytes.
    if (loadEmfDealRslt(path, page) == PageKind::Metafile) {
        MetafilePicture picture;
        picture.setData(page.constData(), page.size());
        picture.sizeAtResolution(QSize(120, 120));
    }
    // The same bytes straight into the bitmap parser.
    EmfBitmapParser parser;
    // Skipping the loader lets inputs without a valid result header reach the parser too.
    parser.parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}

std::vector<QByteArray> fuzzSeeds()
{
    fixtures::EmfBuilder emf;
    emf.rectangle(10, 10, 50, 50, 0xFF);
    const QByteArray jpeg = fixtures::pictureBytes(fixtures::filledImage(QSize(8, 8), Qt::green), "JPG", 90);
    emf.stretchDiBits(60, 60, 20, 20, jpeg, 100, 8, 8);
    // Sixteen bytes fill 2 x 2 pixels at 32 bits exactly.
    emf.stretchDiBits(0, 0, 2, 2, QByteArray(16, 'b'), 32, 2, 2);
    std::vector<QByteArray> seeds;
    // Format 2 carries a PNG, the other three the metafile built above.
    for (int format : {0, 1, 2, 3}) {
        const QByteArray data =
            format == 2 ? fixtures::pictureBytes(fixtures::filledImage(QSize(4, 4), Qt::red), "PNG")
                        : emf.build();
        QByteArray file;
        // The header takes 4 + 2 + 4 + 4 = 14 bytes, and its last field matches the length of the
        // data that follows.
        fixtures::appendU32(file, 0x88888888);
        fixtures::appendU16(file, 0x0101);
        fixtures::appendU32(file, quint32(format));
        fixtures::appendU32(file, quint32(data.size()));
        seeds.push_back(file + data);
    }
    // Without the 14-byte header, the metafile starts at offset 0 for the direct parser call.
    seeds.push_back(emf.build());
    return seeds;
}
