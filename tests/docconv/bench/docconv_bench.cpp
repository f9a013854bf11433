// docconv_bench: a 20-slide deck made through the library's office instance, turned
// into pages through the library (instance warm) and, as the baseline in the same run,
// through a cold command-line conversion to PDF plus pdftoppm's PNG pages. Prints both
// times (median of the runs) and their ratio.
#include "docconv/service/PagemillCtrl.h"
#include "docconv/support/OfficeDocuments.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSlides = 20;
constexpr int kRuns = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds for one conversion through the library; negative on failure.
double throughLibrary(const QString& deck)
{
    PagemillCtrl* service = GetPagemillCtrl();
    bool done = false;
    PagemillRslt result;
    QObject receiver;
    QObject::connect(service, &PagemillCtrl::s_covDoc2Finished, &receiver,
                     [&](const PagemillItem&, const PagemillRslt& rslt) {
                         result = rslt;
                         done = true;
                     });
    PagemillItem item;
    item.filePath = deck;
    QElapsedTimer clock;
    clock.start();
    service->addItem(item);
    if (!waitUntil([&] { return done; }, 300000))
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (result.err != PagemillRslt::ERR_OK || result.pageFiles.size() != kSlides) {
        std::fprintf(stderr, "library conversion failed: code %d, %d pages\n", int(result.err),
                     int(result.pageFiles.size()));
        return -1;
    }
    service->deleteResult(result.pageFiles.first());
    return ms;
}

// Milliseconds for a cold command-line conversion with a new profile plus PNG pages.
double throughCommandLine(const QString& deck, const QString& scratch)
{
    QTemporaryDir work(scratch + "/cli-XXXXXX");
    const QString profile = QUrl::fromLocalFile(work.path() + "/profile").toString();
    QElapsedTimer clock;
    clock.start();
    QProcess soffice;
    soffice.start(OfficeInstance::programFolder() + "/soffice",
                  {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf", "--outdir",
                   work.path(), deck});
    if (!soffice.waitForFinished(300000) || soffice.exitCode() != 0)
        return -1;
    const QString pdf = work.path() + "/" + QFileInfo(deck).completeBaseName() + ".pdf";
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "120", pdf, work.path() + "/page"});
    if (!pdftoppm.waitForFinished(300000) || pdftoppm.exitCode() != 0)
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (QDir(work.path()).entryList({"page*.png"}).size() != kSlides)
        return -1;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir program;
    QTemporaryDir data;
    qputenv("ZENTOR_PROGRAM_DIR", program.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QList<officedocs::DeckSlide> slides;
    for (int s = 0; s < kSlides; ++s) {
        officedocs::DeckSlide slide;
        for (int k = 0; k < 8; ++k)
            slide.shapes.append(
                {30 + 90 * k, 60 + 20 * ((s + k) % 12), 80, 160, k % 2 ? "#2060c0" : "#e08020"});
        slides.append(slide);
    }
    const QString deck = data.path() + "/bench-deck.pptx";
    QString error;
    if (!officedocs::store(officedocs::deckXml(slides), "fodp", deck, "Impress MS PowerPoint 2007 XML",
                           QString(), &error)) {
        std::fprintf(stderr, "deck not made: %s\n", qPrintable(error));
        return 1;
    }
    // The first conversion warms the instance's import and export code.
    if (throughLibrary(deck) < 0)
        return 1;
    std::vector<double> library;
    std::vector<double> commandLine;
    for (int run = 0; run < kRuns; ++run) {
        const double warm = throughLibrary(deck);
        const double cold = throughCommandLine(deck, data.path());
        if (warm < 0 || cold < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        library.push_back(warm);
        commandLine.push_back(cold);
        std::printf("run %d: library %.0f ms, command line %.0f ms\n", run + 1, warm, cold);
    }
    const double warm = median(library);
    const double cold = median(commandLine);
    std::printf("%d-slide pptx to pages (median of %d)\n", kSlides, kRuns);
    std::printf("  library, warm instance:            %8.0f ms\n", warm);
    std::printf("  baseline, cold soffice + pdftoppm: %8.0f ms\n", cold);
    std::printf("  ratio baseline / library:          %8.1fx  (goal: library <= 3000 ms, ratio >= 5x)\n",
                cold / warm);
    return 0;
}
