// ztprinter-text: the virtual printer's filter for plain text. The print service runs it
// as "ztprinter-text job user title copies options [file]" for text printed to the queue
// and hands its standard output to the backend as PDF. The text is laid out the way the
// conversion lays out text documents (encoding found, Chinese drawn with the system's
// fallback fonts), not by the print service's own text filter, whose fonts have no
// Chinese. Only the layout's own page size is made: A4 at the conversion's resolution.
#include "platform/pagelayout/TextDecoding.h"
#include "platform/pagelayout/TextPages.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return 1;
    }
    // No display: fonts come from the system's font configuration.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile input;
    const bool opened = argc == 7
                            ? (input.setFileName(QFile::decodeName(argv[6])), input.open(QIODevice::ReadOnly))
                            : input.open(stdin, QIODevice::ReadOnly);
    if (!opened) {
        std::fprintf(stderr, "ERROR: cannot read the text\n");
        return 1;
    }
    QByteArray bytes;
    while (bytes.size() < TextPages::kMaxTextBytes) {
        const QByteArray chunk = input.read(TextPages::kMaxTextBytes - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    const TextPages pages(decodePlainText(bytes));

    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly)) {
        std::fprintf(stderr, "ERROR: cannot write the document\n");
        return 1;
    }
    QPdfWriter pdf(&output);
    pdf.setTitle(QString::fromLocal8Bit(argv[3]));
    pdf.setCreator("ztprinter-text");
    pdf.setResolution(TextPages::kDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        std::fprintf(stderr, "ERROR: cannot start the document\n");
        return 1;
    }
    for (int page = 1; page <= pages.pageCount(); ++page) {
        if (page > 1)
            pdf.newPage();
        pages.paintPage(&painter, page);
        std::fprintf(stderr, "PAGE: %d 1\n", page);
    }
    painter.end();
    output.flush();
    return 0;
}
