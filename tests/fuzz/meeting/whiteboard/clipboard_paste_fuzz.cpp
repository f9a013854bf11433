// What another program put on the system clipboard, pasted on a page: HTML (read as a
// text document, its local pictures taken), plain text, a picture's bytes and a file list.
// Input: the four parts separated by the byte 0x01, in that order (a missing part is left
// off the clipboard); "$DIR/" in the HTML and the file list names the harness's folder,
// which holds the pictures a.png, b.jpg and c.bmp and a folder d. Every picture is pasted
// once however its path is spelled, no paste takes the page past the item limit, and the
// page renders.
#include "meeting/whiteboard/ui/canvas/FakeBoardHost.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzWidgetApp.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& pasteFolder()
{
    static const QString folder = [] {
        const QString made = QString::fromStdString(makeFuzzScratchFolder("paste"));
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (const char* name : {"a.png", "b.jpg", "c.bmp"})
            picture.save(made + name);
        QDir(made).mkdir("d");
        QDir(made).mkdir("board");
        return made;
    }();
    return folder;
}

QList<QByteArray> pasteParts(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\x01');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzWidgetApplication();
    const QString folder = pasteFolder();
    const QList<QByteArray> parts = pasteParts(data, size);
    const auto part = [&parts, &folder](int i) {
        return i < parts.size() ? QString::fromUtf8(parts[i]).replace(QLatin1String("$DIR/"), folder)
                                : QString();
    };
    auto* mime = new QMimeData;
    if (parts.size() > 0)
        mime->setHtml(part(0));
    if (parts.size() > 1)
        mime->setText(part(1));
    if (parts.size() > 2 && !parts[2].isEmpty())
        mime->setImageData(QImage::fromData(parts[2]));
    if (parts.size() > 3) {
        QList<QUrl> urls;
        for (const QString& line : part(3).split(QLatin1Char('\n')))
            urls << QUrl(line.trimmed());
        mime->setUrls(urls);
    }
    QApplication::clipboard()->setMimeData(mime);

    FakeBoardHost host;
    host.folder = folder + "board";
    KPaintBoardScene page(nullptr);
    page.setSceneRect(0, 0, 640, 480);
    page.setBoard(&host, 0);
    // A page close to its limit, so that a paste of many pictures reaches it.
    for (int i = 0; i < KPaintBoardScene::kItemLimit - 4; ++i)
        page.addItem(new QGraphicsRectItem(0, 0, 1, 1));
    if (page.canPaste())
        page.onPaste();
    if (page.items().size() > KPaintBoardScene::kItemLimit + 1)
        std::abort();
    // Each picture file is pasted once: three pictures and a text, or one image, at most.
    if (page.uploadNames().size() > 3)
        std::abort();
    QImage target(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    page.render(&painter);
    painter.end();
    page.cancelTransfers();
    QDir board(host.folder);
    for (const QString& name : board.entryList(QDir::Files))
        board.remove(name);
    return 0;
}
