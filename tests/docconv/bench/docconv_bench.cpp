// docconv_bench: a 20-slide deck turned into PNG page pictures by the library and by the
// office suite's own tools, side by side in one run, the same work each way:
//  - cold: a new program with a new office instance (pagemill_try) against a new
//    `soffice --convert-to pdf` (new profile) plus `pdftoppm -png`;
//  - warm: JPEG pages through the library's running instance (until its result files are
//    written) against a running `soffice` listener driven over UNO by a resident Python
//    client, plus `pdftoppm -jpeg`.
// Measures CPU time (user + system) of every process that does the work: children through
// wait4, running processes through /proc, this process through its own clock. Prints median
// and spread of the repeats, checks every run's pages against the baseline's (count and
// PSNR) and ends with the rows "bench docconv_bench.cold" and "bench docconv_bench.warm",
// which scripts/bench-all.sh collects. Exits non-zero when a run fails, a check fails or a goal
// is missed.
#include "docconv/office/OfficeInstance.h"
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/service/PagemillCtrl.h"
#include "docconv/support/OfficeDocuments.h"
#include "platform/Allocator.h"
#include "support/BenchSupport.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSlides = 20;
constexpr int kColdRuns = 5;
constexpr int kWarmRuns = 7;
constexpr int kDpi = 120;
// Pages are compared at this width; below this PSNR a page is not the same page.
constexpr int kCompareWidth = 320;
constexpr double kMinPsnrDb = 28.0;
// Goals: baseline CPU / library CPU, higher is better.
constexpr double kColdGoal = 0.8;
constexpr double kWarmGoal = 0.8;

const char kUnoClient[] = R"(import sys, time, uno
from com.sun.star.beans import PropertyValue
def prop(name, value):
    p = PropertyValue(); p.Name = name; p.Value = value; return p
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
ctx = None
for attempt in range(600):
    try:
        ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % sys.argv[1])
        break
    except Exception:
        time.sleep(0.1)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
print("ready", flush=True)
for line in sys.stdin:
    source, target = line.rstrip("\n").split("\t")
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0,
                                       (prop("Hidden", True), prop("ReadOnly", True)))
    doc.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", "impress_pdf_Export"),))
    doc.close(True)
    print("ok", flush=True)
)";

// CPU of a running process (all its threads) from /proc; -1 when it is gone.
double processCpuMs(pid_t pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / ticks;
}

// An outside program (or pagemill_try) run to its end; CPU of it and of everything it
// waited for.
// stdoutPath keeps what it prints.
bench::ChildRun runTool(const QStringList& args, const QStringList& extraEnv = {},
                        const QString& stdoutPath = {})
{
    std::vector<std::string> argv;
    for (const QString& arg : args)
        argv.push_back(QFile::encodeName(arg).toStdString());
    bench::ChildOptions options;
    for (const QString& entry : extraEnv)
        options.env.push_back(QFile::encodeName(entry).toStdString());
    options.stdoutPath = QFile::encodeName(stdoutPath).toStdString();
    return bench::runChild(argv, options);
}

// A failed run says why: what the program printed and the errors it logged.
void showFailure(const QStringList& files)
{
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "--- %s\n%s\n", qPrintable(path), file.readAll().right(4000).constData());
    }
}

QImage small(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return image;
    return image.scaledToWidth(kCompareWidth, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// PSNR of b against a, b brought to a's size.
double psnr(const QImage& a, QImage b)
{
    if (a.isNull() || b.isNull())
        return 0;
    if (b.size() != a.size())
        b = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return std::min(99.0, bench::psnrRgb32(a.constBits(), int(a.bytesPerLine()), b.constBits(),
                                           int(b.bytesPerLine()), a.width(), a.height()));
}

// Every page of the run against the baseline's pages; the lowest PSNR, 0 when the
// counts differ.
double comparePages(const QStringList& pages, const QStringList& reference)
{
    if (pages.size() != reference.size() || pages.isEmpty())
        return 0;
    double lowest = 99.0;
    for (int i = 0; i < pages.size(); ++i)
        lowest = std::min(lowest, psnr(small(reference.at(i)), small(pages.at(i))));
    return lowest;
}

// pdftoppm's pages in page order.
QStringList pdftoppmPages(const QString& folder)
{
    QStringList pages;
    for (const QString& name : QDir(folder).entryList({"page-*.png", "page-*.jpg"}, QDir::Files, QDir::Name))
        pages << QDir(folder).filePath(name);
    return pages;
}

// The library's result files drawn as PNG pages, as pagemill_try draws them.
QStringList drawResult(const PagemillRslt& rslt, const QString& folder)
{
    DocDisplayMgr* manager = CreateDisplayMgr();
    manager->init(DocDisplayMgr::StaticPages, int(rslt.pageFiles.size()), Qt::white);
    for (int i = 0; i < rslt.pageFiles.size(); ++i)
        manager->setPageFile(unsigned(i), rslt.pageFiles.at(i));
    QStringList pages;
    for (int i = 0; i < rslt.pageFiles.size(); ++i) {
        QImage image(QSize(rslt.pageWidth, rslt.pageHeight), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            manager->renderPage(&painter, image.size(), unsigned(i), -1, -1);
        }
        const QString path = QString("%1/lib_p%2.png").arg(folder).arg(i + 1, 3, 10, QChar('0'));
        image.save(path, "PNG");
        pages << path;
    }
    manager->release();
    return pages;
}

struct Sample {
    bool ok = false;
    double cpuMs = 0;
    // Of cpuMs, what the office instance spent (warm runs); negative when not known.
    double officeMs = -1;
    double wallMs = 0;
    QStringList pages;
};

Sample coldLibrary(const QString& deck, const QString& work)
{
    Sample sample;
    const QString out = work + "/out";
    QElapsedTimer clock;
    clock.start();
    const bench::ChildRun run = runTool({ZT_PAGEMILL_TRY_EXE, deck, "--out", out},
                                        {"ZENTOR_PROGRAM_DIR=" + work + "/program",
                                         "XDG_DATA_HOME=" + work + "/data", "QT_QPA_PLATFORM=offscreen"},
                                        work + "/pagemill_try.out");
    sample.wallMs = double(clock.nsecsElapsed()) / 1e6;
    sample.ok = run.ok();
    if (!sample.ok)
        showFailure({work + "/pagemill_try.out", out + "/pagemill_try.err.log"});
    sample.cpuMs = run.cpuSeconds * 1000;
    const QString stem = QFileInfo(deck).completeBaseName();
    for (int i = 1; i <= kSlides; ++i)
        sample.pages << QString("%1/%2_p%3.png").arg(out, stem).arg(i);
    return sample;
}

Sample coldBaseline(const QString& deck, const QString& work)
{
    Sample sample;
    const QString profile = QUrl::fromLocalFile(work + "/profile").toString();
    QElapsedTimer clock;
    clock.start();
    const bench::ChildRun soffice =
        runTool({OfficeInstance::programFolder() + "/soffice", "-env:UserInstallation=" + profile,
                 "--headless", "--convert-to", "pdf", "--outdir", work, deck});
    const QString pdf = work + "/" + QFileInfo(deck).completeBaseName() + ".pdf";
    const bench::ChildRun pdftoppm =
        runTool({"pdftoppm", "-png", "-r", QString::number(kDpi), pdf, work + "/page"});
    sample.wallMs = double(clock.nsecsElapsed()) / 1e6;
    sample.ok = soffice.ok() && pdftoppm.ok();
    sample.cpuMs = (soffice.cpuSeconds + pdftoppm.cpuSeconds) * 1000;
    sample.pages = pdftoppmPages(work);
    return sample;
}

Sample warmLibrary(const QString& deck, const QString& work)
{
    Sample sample;
    PagemillCtrl* service = GetPagemillCtrl();
    bool done = false;
    PagemillRslt result;
    QObject receiver;
    QObject::connect(service, &PagemillCtrl::s_covDoc2Finished, &receiver,
                     [&](const PagemillItem&, const PagemillRslt& rslt) {
                         result = rslt;
                         done = true;
                     });
    const pid_t office = OfficeInstance::instance().processId();
    const double officeBefore = processCpuMs(office);
    const double selfBefore = bench::processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    PagemillItem item;
    item.filePath = deck;
    service->addItem(item);
    if (!waitUntil([&] { return done; }, 300000) || result.err != PagemillRslt::ERR_OK)
        return sample;
    // The library's work ends with its JPEG page files; drawing them for the comparison is
    // the benchmark's.
    sample.wallMs = double(clock.nsecsElapsed()) / 1e6;
    const double officeAfter = processCpuMs(office);
    sample.officeMs = officeBefore >= 0 && officeAfter >= 0 ? officeAfter - officeBefore : 0;
    sample.cpuMs = (bench::processCpuSeconds() - selfBefore) * 1000 + sample.officeMs;
    sample.pages = drawResult(result, work);
    // The instance that served this run must still be the one measured.
    sample.ok = office > 0 && OfficeInstance::instance().processId() == office;
    service->deleteResult(result.pageFiles.first());
    return sample;
}

// A running soffice listener with its own profile and a resident Python client.
class Listener {
  public:
    bool start(const QString& folder)
    {
        const QString profile = QUrl::fromLocalFile(folder + "/profile").toString();
        // Its temporary files in the folder: a listener ended by a signal leaves them.
        const QString tmp = folder + "/tmp";
        QDir().mkpath(tmp);
        // A new profile makes the listener ask for a restart: the wrapper settles it once.
        if (!runTool({OfficeInstance::programFolder() + "/soffice", "-env:UserInstallation=" + profile,
                      "--headless", "--terminate_after_init"},
                     {"TMPDIR=" + tmp})
                 .ok())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp);
        m_office.setProcessEnvironment(env);
        const QString pipe = QString("docconv_bench_%1").arg(getpid());
        m_office.start(OfficeInstance::programFolder() + "/soffice.bin",
                       {"-env:UserInstallation=" + profile, "--headless", "--invisible", "--nologo",
                        "--norestore", "--nodefault", "--nolockcheck",
                        QString("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)});
        const QString script = folder + "/client.py";
        QFile file(script);
        if (!m_office.waitForStarted() || !file.open(QIODevice::WriteOnly))
            return false;
        file.write(kUnoClient);
        file.close();
        m_client.start("/usr/bin/python3", {script, pipe});
        if (!m_client.waitForStarted() || readLine(120000) != "ready")
            return false;
        m_sockets = OfficeInstance::listeningSockets(officePid());
        return true;
    }
    ~Listener()
    {
        m_client.closeWriteChannel();
        m_client.waitForFinished(5000);
        m_client.kill();
        m_office.terminate();
        if (!m_office.waitForFinished(5000))
            m_office.kill();
        m_office.waitForFinished(5000);
        // Its pipe sockets outlive an office ended by a signal.
        OfficeInstance::removePipeSockets(m_sockets);
    }
    pid_t officePid() const { return pid_t(m_office.processId()); }
    pid_t clientPid() const { return pid_t(m_client.processId()); }
    bool convert(const QString& source, const QString& pdf)
    {
        m_client.write((source + "\t" + pdf + "\n").toUtf8());
        return readLine(300000) == "ok";
    }

  private:
    QString readLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_client.canReadLine() && clock.elapsed() < timeoutMs &&
               m_client.state() == QProcess::Running)
            m_client.waitForReadyRead(1000);
        return QString::fromUtf8(m_client.readLine()).trimmed();
    }
    QProcess m_office;
    QProcess m_client;
    QStringList m_sockets;
};

Sample warmBaseline(Listener& listener, const QString& deck, const QString& work)
{
    Sample sample;
    const double officeBefore = processCpuMs(listener.officePid());
    const double clientBefore = processCpuMs(listener.clientPid());
    QElapsedTimer clock;
    clock.start();
    const QString pdf = work + "/deck.pdf";
    const bool converted = listener.convert(deck, pdf);
    // JPEG pages, as the library gives them.
    const bench::ChildRun pdftoppm =
        runTool({"pdftoppm", "-jpeg", "-r", QString::number(kDpi), pdf, work + "/page"});
    sample.wallMs = double(clock.nsecsElapsed()) / 1e6;
    sample.ok = converted && pdftoppm.ok();
    sample.officeMs = processCpuMs(listener.officePid()) - officeBefore;
    sample.cpuMs =
        sample.officeMs + processCpuMs(listener.clientPid()) - clientBefore + pdftoppm.cpuSeconds * 1000;
    sample.pages = pdftoppmPages(work);
    return sample;
}

struct Comparison {
    std::vector<double> library;
    std::vector<double> baseline;
    std::vector<double> libraryWall;
    std::vector<double> baselineWall;
    double lowestPsnr = 99.0;
};

bool record(Comparison& comparison, bench::Verdict& verdict, const Sample& lib, const Sample& base,
            const char* mode, int run)
{
    if (!verdict.check(lib.ok && base.ok, QString("%1 run %2 ran (library %3, baseline %4)")
                                              .arg(mode)
                                              .arg(run)
                                              .arg(lib.ok ? "ok" : "failed", base.ok ? "ok" : "failed")
                                              .toStdString()))
        return false;
    const double psnrDb = comparePages(lib.pages, base.pages);
    comparison.lowestPsnr = std::min(comparison.lowestPsnr, psnrDb);
    const auto office = [](const Sample& sample) {
        return sample.officeMs < 0 ? QByteArray()
                                   : QString(", office %1").arg(sample.officeMs, 0, 'f', 0).toUtf8();
    };
    std::printf("%s run %d: library %.0f ms CPU%s (%.0f ms wall), baseline %.0f ms CPU%s (%.0f ms wall), "
                "%d/%d pages, lowest PSNR %.1f dB\n",
                mode, run, lib.cpuMs, office(lib).constData(), lib.wallMs, base.cpuMs,
                office(base).constData(), base.wallMs, int(lib.pages.size()), int(base.pages.size()), psnrDb);
    std::fflush(stdout);
    if (!verdict.check(base.pages.size() == kSlides && psnrDb >= kMinPsnrDb,
                       QString("%1 run %2: %3 pages each, PSNR >= %4 dB against the baseline's")
                           .arg(mode)
                           .arg(run)
                           .arg(kSlides)
                           .arg(kMinPsnrDb)
                           .toStdString()))
        return false;
    comparison.library.push_back(lib.cpuMs);
    comparison.baseline.push_back(base.cpuMs);
    comparison.libraryWall.push_back(lib.wallMs);
    comparison.baselineWall.push_back(base.wallMs);
    return true;
}

// Prints the figures and the bench row; the ratio is baseline CPU / library CPU.
void report(const Comparison& comparison, bench::Verdict& verdict, const char* mode, const char* title,
            double goal)
{
    const bench::Stats lib = bench::summarize(comparison.library);
    const bench::Stats base = bench::summarize(comparison.baseline);
    std::printf("%s\n", title);
    std::printf("  library  CPU %s, %.1f ms/page; wall %s\n", bench::describe(lib, "s", 0.001).c_str(),
                lib.median / kSlides,
                bench::describe(bench::summarize(comparison.libraryWall), "s", 0.001).c_str());
    std::printf("  baseline CPU %s, %.1f ms/page; wall %s\n", bench::describe(base, "s", 0.001).c_str(),
                base.median / kSlides,
                bench::describe(bench::summarize(comparison.baselineWall), "s", 0.001).c_str());
    std::printf("  lowest page PSNR against the baseline %.1f dB\n", comparison.lowestPsnr);
    verdict.line(std::string("docconv_bench.") + mode, bench::figure(base.median / 1000, "cpu-s"),
                 base.median / lib.median, bench::Goal::atLeast(goal));
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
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
    bench::Verdict verdict;
    // Making the deck is no part of the figures: an office instance that missed its start
    // budget on a busy machine is tried again (each try starts a new one).
    QString error;
    bool made = false;
    for (int attempt = 1; attempt <= 3 && !made; ++attempt) {
        made = officedocs::store(officedocs::deckXml(slides), "fodp", deck, "Impress MS PowerPoint 2007 XML",
                                 QString(), &error);
        if (!made)
            std::fprintf(stderr, "deck not made (try %d): %s\n", attempt, qPrintable(error));
    }
    if (!verdict.check(made, "the deck was made")) {
        verdict.line("docconv_bench.cold", "none", 0, bench::Goal::atLeast(kColdGoal));
        verdict.line("docconv_bench.warm", "none", 0, bench::Goal::atLeast(kWarmGoal));
        return verdict.exitCode();
    }

    bool ok = true;
    Comparison cold;
    for (int run = 1; run <= kColdRuns && ok; ++run) {
        QTemporaryDir libWork(data.path() + "/cold-lib-XXXXXX");
        QTemporaryDir baseWork(data.path() + "/cold-base-XXXXXX");
        const Sample lib = coldLibrary(deck, libWork.path());
        const Sample base = coldBaseline(deck, baseWork.path());
        ok = record(cold, verdict, lib, base, "cold", run);
    }

    Comparison warm;
    // The folder outlives the listener, which ends first.
    QTemporaryDir listenerFolder(data.path() + "/listener-XXXXXX");
    Listener listener;
    if (ok)
        ok = verdict.check(listener.start(listenerFolder.path()), "the soffice listener started");
    // One conversion each first: the instances load their import and export code.
    for (int run = 0; run <= kWarmRuns && ok; ++run) {
        QTemporaryDir libWork(data.path() + "/warm-lib-XXXXXX");
        QTemporaryDir baseWork(data.path() + "/warm-base-XXXXXX");
        const Sample lib = warmLibrary(deck, libWork.path());
        const Sample base = warmBaseline(listener, deck, baseWork.path());
        if (run == 0)
            ok = verdict.check(lib.ok && base.ok, "warm-up conversions ran");
        else
            ok = record(warm, verdict, lib, base, "warm", run);
    }
    if (!ok) {
        verdict.line("docconv_bench.cold", "none", 0, bench::Goal::atLeast(kColdGoal));
        verdict.line("docconv_bench.warm", "none", 0, bench::Goal::atLeast(kWarmGoal));
        return verdict.exitCode();
    }

    std::printf("%d-slide pptx to %d-dpi pages (cold PNG, warm JPEG), CPU of every process doing the work\n",
                kSlides, kDpi);
    report(cold, verdict, "cold", "cold: new pagemill_try vs new soffice --convert-to pdf + pdftoppm",
           kColdGoal);
    report(warm, verdict, "warm",
           "warm: running library instance vs running soffice listener + pdftoppm -jpeg", kWarmGoal);
    return verdict.exitCode();
}
