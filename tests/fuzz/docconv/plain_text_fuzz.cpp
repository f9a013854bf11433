// Plain-text documents and printed text as they arrive: the encoding guess (marks, UTF-8,
// GB18030) takes any bytes, and the text it gives lays out on pages.
#include "FuzzHarness.h"
#include "fuzz/FuzzQtApp.h"
#include "platform/pagelayout/TextDecoding.h"
#include "platform/pagelayout/TextPages.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(std::min<size_t>(size, 1 << 16)));
    const QString text = decodePlainText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        std::abort();
    const TextPages pages(text);
    QImage page(TextPages::kPageWidthPx / 8, TextPages::kPageHeightPx / 8, QImage::Format_RGB32);
    QPainter painter(&page);
    painter.scale(0.125, 0.125);
    pages.paintPage(&painter, pages.pageCount());
    return 0;
}

std::vector<QByteArray> fuzzSeeds()
{
    return {
        QByteArray("plain text\nwith lines\r\n"),
        QByteArray("\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87 utf-8 with mark"),
        QByteArray("\xff\xfe\x2d\x4e\x87\x65", 6),
        // A mark repeated: every one goes, not only the first.
        QByteArray("\xfe\xff\xfe\xff\xfe\xff", 6),
        QByteArray("\xd6\xd0\xce\xc4\xce\xc4\xb1\xbe gbk"),
        QByteArray("\xa2\xe3\x95\x32\x82\x36 gb18030"),
    };
}
