// pagemill_try FILE... [--out FOLDER] [--anim]: converts the files through the conversion
// library's exports, prints each progress text and each outcome, and writes every
// result page as "<name>_p<page>.png" (animation pages "<name>_p<page>_s<step>.png").
// <name> is the file's name without its extension; a later file of the run with the
// same name gets its extension added ("a-docx"), then a number. --anim asks for
// presentations with their animations. The library's log lines go to
// "pagemill_try.log" in the output folder.
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/service/PagemillCtrl.h"
#include "ztlog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <cstdio>

namespace {

const QColor kBackground(238, 244, 246);
const QSize kFallbackPageSize(992, 1403);
// An animation page with more steps than this is cut in the output.
constexpr int kMaxStepsWritten = 100;

bool writePng(DocDisplayMgr* manager, const QSize& size, unsigned page, int step, const QString& path)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    {
        QPainter painter(&image);
        manager->renderPage(&painter, size, page, step, -1);
    }
    return image.save(path, "PNG");
}

// The output name of each file, unique within the run.
QStringList outputStems(const QStringList& files)
{
    QStringList stems;
    QSet<QString> taken;
    for (const QString& file : files) {
        const QFileInfo info(file);
        QString stem = info.completeBaseName();
        if (taken.contains(stem) && !info.suffix().isEmpty())
            stem += "-" + info.suffix();
        const QString first = stem;
        for (int n = 2; taken.contains(stem); ++n)
            stem = QString("%1-%2").arg(first).arg(n);
        taken.insert(stem);
        stems.append(stem);
    }
    return stems;
}

bool openLog(const QString& outFolder)
{
    ZtLogOpenRecord record{};
    const QByteArray main = QFile::encodeName(QDir(outFolder).filePath("pagemill_try.log"));
    const QByteArray errors = QFile::encodeName(QDir(outFolder).filePath("pagemill_try.err.log"));
    if (main.size() >= int(sizeof record.mainLogPath) || errors.size() >= int(sizeof record.errorLogPath))
        return false;
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%s", main.constData());
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "%s", errors.constData());
    return ztLogOpen(&record) != 0;
}

// Writes the result pages; returns how many PNG files were written.
int renderResult(const QString& stem, const PagemillRslt& rslt, const QString& outFolder)
{
    DocDisplayMgr* manager = CreateDisplayMgr();
    const int pages = rslt.pageFiles.size();
    manager->init(rslt.pptAnim ? DocDisplayMgr::AnimPages : DocDisplayMgr::StaticPages, pages, kBackground);
    for (int i = 0; i < pages; ++i)
        manager->setPageFile(unsigned(i), rslt.pageFiles.at(i));
    QSize size(rslt.pageWidth, rslt.pageHeight);
    if (size.width() <= 0 || size.height() <= 0)
        size = kFallbackPageSize;
    const QString base = QDir(outFolder).filePath(stem);
    int written = 0;
    for (int page = 0; page < pages; ++page) {
        if (!rslt.pptAnim) {
            written +=
                writePng(manager, size, unsigned(page), -1, QString("%1_p%2.png").arg(base).arg(page + 1));
            continue;
        }
        for (int step = 0; step < kMaxStepsWritten; ++step) {
            written += writePng(manager, size, unsigned(page), step,
                                QString("%1_p%2_s%3.png").arg(base).arg(page + 1).arg(step));
            manager->gotoPos(DisplayPos{page, step, -1});
            if (manager->posFlags() & DocDisplayMgr::AnimAtEnd)
                break;
        }
    }
    manager->release();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList files;
    QString outFolder = QDir::currentPath();
    bool anim = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "--out" && i + 1 < args.size())
            outFolder = args.at(++i);
        else if (args.at(i) == "--anim")
            anim = true;
        else
            files.append(QFileInfo(args.at(i)).absoluteFilePath());
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: pagemill_try FILE... [--out FOLDER] [--anim]\n");
        return 2;
    }
    QDir().mkpath(outFolder);
    if (!openLog(outFolder))
        std::fprintf(stderr, "pagemill_try: no log in %s\n", qPrintable(outFolder));

    // Outcomes come by path, in queue order; one path may be queued more than once.
    const QStringList stems = outputStems(files);
    QMap<QString, QStringList> stemsOf;
    for (int i = 0; i < files.size(); ++i)
        stemsOf[files.at(i)].append(stems.at(i));

    PagemillCtrl* ctrl = GetPagemillCtrl();
    int outcomes = 0;
    int failures = 0;
    auto ended = [&] {
        if (++outcomes == files.size())
            app.quit();
    };
    QObject::connect(
        ctrl, &PagemillCtrl::s_covDoc2EmfProgress, [](const PagemillItem& item, const QString& info) {
            std::printf("%s: %s\n", qPrintable(QFileInfo(item.filePath).fileName()), qPrintable(info));
            std::fflush(stdout);
        });
    QObject::connect(ctrl, &PagemillCtrl::s_covDocCanceled, [&](const PagemillItem& item) {
        std::printf("%s: cancelled\n", qPrintable(QFileInfo(item.filePath).fileName()));
        ++failures;
        ended();
    });
    QObject::connect(ctrl, &PagemillCtrl::s_covDoc2Finished,
                     [&](const PagemillItem& item, const PagemillRslt& rslt) {
                         const QString name = QFileInfo(item.filePath).fileName();
                         QStringList& pending = stemsOf[item.filePath];
                         const QString stem = pending.isEmpty() ? QFileInfo(item.filePath).completeBaseName()
                                                                : pending.takeFirst();
                         if (rslt.err != PagemillRslt::ERR_OK) {
                             std::printf("%s: failed, code %d: %s\n", qPrintable(name), int(rslt.err),
                                         qPrintable(PagemillErrToStr(rslt.err)));
                             ++failures;
                         } else {
                             const int written = renderResult(stem, rslt, outFolder);
                             std::printf("%s: done, %d page(s) of %dx%d%s, %d PNG file(s) %s_p*.png in %s\n",
                                         qPrintable(name), int(rslt.pageFiles.size()), rslt.pageWidth,
                                         rslt.pageHeight, rslt.pptAnim ? " (animated)" : "", written,
                                         qPrintable(stem), qPrintable(outFolder));
                             ctrl->deleteResult(rslt.pageFiles.first());
                         }
                         std::fflush(stdout);
                         ended();
                     });
    for (const QString& file : files) {
        std::printf("%s: queued, document kind %d%s\n", qPrintable(QFileInfo(file).fileName()),
                    ctrl->docType(file), ctrl->isSupported(file) ? "" : " (not supported)");
        PagemillItem item;
        item.filePath = file;
        if (anim)
            item.params.insert("PPTANIM", "1");
        ctrl->addItem(item);
    }
    std::fflush(stdout);
    app.exec();
    return failures == 0 ? 0 : 1;
}
