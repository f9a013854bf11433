// The conversion service as the board uses it, through GetPagemillCtrl: one outcome per
// request in queue order, progress texts, limits, error codes, removal and deletion.
#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/service/Doc2Emf.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/DocconvFixtures.h"
#include "platform/FileHelpers.h"
#include "support/PdfBytes.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Drives the conversion service end to end: a test writes an input file, queues it through the
// shared controller and compares the signals, page files and codes that come back. A Recorder
// turns the signals into an event log and a list of outcomes; convertOne wraps one for tests of a
// single request, while the queue tests hold their own. The tests share one controller, one input
// folder and one result folder. They therefore delete the page files they get, and a Recorder
// waits for the queue to empty before it goes; otherwise later checks on item counts and empty
// folders would fail.
const ConversionEnv& g_env = ConversionEnv::instance();

// One ended request. When canceled is true, rslt is only a default value and says nothing about
// the conversion.
struct Outcome {
    QString path;
    bool canceled = false;
    PagemillRslt rslt;
};

// Records every signal of the service in order.
class Recorder {
  public:
    // Must exist before the first addItem of a test, or early signals are missed. The lambdas are
    // connected without a context object, so Qt does not drop them when the Recorder dies; the
    // handles are kept for the destructor to do that.
    Recorder()
    {
        PagemillCtrl* ctrl = GetPagemillCtrl();
        m_connections << QObject::connect(ctrl, &PagemillCtrl::s_covDoc2EmfProgress,
                                          [this](const PagemillItem& item, const QString& info) {
                                              events << "progress " + name(item) + " " + info;
                                          });
        m_connections << QObject::connect(ctrl, &PagemillCtrl::s_covDoc2Finished,
                                          [this](const PagemillItem& item, const PagemillRslt& rslt) {
                                              // The code is written as a number, so a successful
                                              // request reads "finished pic.png 0".
                                              events
                                                  << QString("finished %1 %2").arg(name(item)).arg(rslt.err);
                                              outcomes.push_back({item.filePath, false, rslt});
                                          });
        m_connections << QObject::connect(ctrl, &PagemillCtrl::s_covDocCanceled,
                                          [this](const PagemillItem& item) {
                                              events << "canceled " + name(item);
                                              outcomes.push_back({item.filePath, true, {}});
                                          });
    }
    // Disconnects first, because the lambdas hold this and the wait below may still deliver
    // signals. The wait then keeps a request of this test from running into the next one, where
    // convertOne expects to find its own request alone in the queue. The check is an EXPECT
    // because googletest's fatal assertions cannot be used in a destructor.
    ~Recorder()
    {
        for (const auto& c : m_connections)
            QObject::disconnect(c);
        EXPECT_TRUE(waitUntil([] { return GetPagemillCtrl()->itemCount() == 0; }, 60000));
    }

    // Returns true as soon as at least count outcomes are in, and false at the time limit. More
    // may have arrived by then, so tests that need an exact number compare the size afterwards.
    bool waitOutcomes(size_t count)
    {
        return waitUntil([&] { return outcomes.size() >= count; }, 60000);
    }

    // Only the file name goes into the events, which keeps the expected texts free of the scratch
    // folder; inputs of one test need different names to be told apart.
    static QString name(const PagemillItem& item) { return QFileInfo(item.filePath).fileName(); }

    // All signals go into this one list, so it also shows the order between progress and outcomes,
    // which the outcomes list alone cannot.
    QStringList events;
    std::vector<Outcome> outcomes;

  private:
    QList<QMetaObject::Connection> m_connections;
};

// Joins without a separator, so the input folder's path has to end with a slash.
QString input(const QString& name)
{
    return ConversionEnv::inputFolder() + name;
}

// Replaces an existing file of that name. The QFile is closed when the function returns, so the
// bytes are on file before the caller can queue the path.
QString writeInput(const QString& name, const QByteArray& bytes)
{
    QFile file(input(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return input(name);
}

// The bytes are PNG whatever extension the name has.
QString pictureInput(const QString& name, const QSize& size)
{
    return writeInput(name, fixtures::pictureBytes(fixtures::filledImage(size, Qt::darkCyan), "PNG"));
}

// Page sizes are in points: 595.28 x 841.89 is A4, and 72 points make an inch.
QString pdfInput(const QString& name, const std::vector<QSizeF>& pages)
{
    EXPECT_TRUE(fixtures::writePdf(input(name), pages));
    return input(name);
}

// With zipped set, the file's content is taken as a zlib stream that has to be unpacked before
// conversion.
PagemillItem request(const QString& path, bool zipped = false)
{
    PagemillItem item;
    item.filePath = path;
    item.zipped = zipped;
    return item;
}

// Needs an empty queue on entry. The returned outcome is copied before the Recorder's destructor
// runs and waits for the queue. On a time-out the result is a default Outcome, and the failed
// expectation above it marks the test.
Outcome convertOne(const PagemillItem& item, QStringList* events = nullptr)
{
    Recorder recorder;
    GetPagemillCtrl()->addItem(item);
    // Holds right after addItem: the request counts as an item from the moment it is queued until
    // it has ended.
    EXPECT_EQ(GetPagemillCtrl()->itemCount(), 1);
    EXPECT_TRUE(recorder.waitOutcomes(1));
    if (events)
        *events = recorder.events;
    return recorder.outcomes.empty() ? Outcome{} : recorder.outcomes.front();
}

TEST(ConversionService, PictureBecomesOneResultFile)
{
    struct Case {
        QSize in;
        QSize out;
    };
    for (const Case& c : {Case{QSize(4000, 1000), QSize(1960, 490)}, Case{QSize(800, 600), QSize(800, 600)},
                          Case{QSize(1000, 4000), QSize(490, 1960)}}) {
        QStringList events;
        const Outcome outcome = convertOne(request(pictureInput("pic.png", c.in)), &events);
        ASSERT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
        // A picture has no "Converting document" step; it goes straight to the result stage as
        // page 0 of 1.
        EXPECT_EQ(events, QStringList({"progress pic.png Dealing the converted result...(dealed:0/1)",
                                       "finished pic.png 0"}));
        EXPECT_EQ(QSize(outcome.rslt.pageWidth, outcome.rslt.pageHeight), c.out);
        EXPECT_EQ(outcome.rslt.pptAnim, 0);
        ASSERT_EQ(outcome.rslt.pageFiles.size(), 1);
        const QString first = outcome.rslt.pageFiles.first();
        EXPECT_EQ(QFileInfo(first).absolutePath() + "/", ConversionEnv::resultFolder());
        // A page file is named by a lower-case UUID in braces, an underscore and the page's index
        // from 0. deleteResult relies on this form.
        EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegularExpression("^\\{[0-9a-f-]{36}\\}_0$")));
        QByteArray data;
        ASSERT_EQ(loadEmfDealRslt(first, data), PageKind::Picture);
        // Decoding strictly as JPEG shows that the PNG input was encoded anew, and at the reduced
        // size.
        EXPECT_EQ(QImage::fromData(data, "JPG").size(), c.out);
        GetPagemillCtrl()->deleteResult(first);
        EXPECT_FALSE(QFile::exists(first));
    }
    // The print folder holds nothing after the requests (the worker removes the last
    // working copy just after it told its result).
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }))
        << ConversionEnv::filesIn(ConversionEnv::printFolder()).join(" ").toStdString();
}

TEST(ConversionService, PdfPagesWithProgressInOrder)
{
    const QString pdf =
        pdfInput("three.pdf", {QSizeF(595.28, 841.89), QSizeF(595.28, 841.89), QSizeF(200, 100)});
    QStringList events;
    const Outcome outcome = convertOne(request(pdf), &events);
    ASSERT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
    // The two stages count differently: converting reports the page just done, 1 to 3, while
    // dealing reports how many pages were done before, 0 to 2. No page is dealt with until the
    // last one is converted.
    EXPECT_EQ(events, QStringList({
                          "progress three.pdf Converting document ... (Converted:1/3)",
                          "progress three.pdf Converting document ... (Converted:2/3)",
                          "progress three.pdf Converting document ... (Converted:3/3)",
                          "progress three.pdf Dealing the converted result...(dealed:0/3)",
                          "progress three.pdf Dealing the converted result...(dealed:1/3)",
                          "progress three.pdf Dealing the converted result...(dealed:2/3)",
                          "finished three.pdf 0",
                      }));
    ASSERT_EQ(outcome.rslt.pageFiles.size(), 3);
    // The size is the last page's, at the first page's 120 dpi.
    EXPECT_NEAR(outcome.rslt.pageWidth, 333, 1);
    // 200 x 100 points times 120/72 is 333.3 x 166.7 pixels; the tolerance of 1 leaves the
    // rounding open.
    EXPECT_NEAR(outcome.rslt.pageHeight, 167, 1);
    QByteArray data;
    ASSERT_EQ(loadEmfDealRslt(outcome.rslt.pageFiles[0], data), PageKind::Picture);
    const QImage page = QImage::fromData(data);
    // The first page keeps its own size, 595.28 x 120/72 = 992.1 by 1403.2, although the result
    // reports the third page's.
    EXPECT_NEAR(page.width(), 992, 1);
    EXPECT_NEAR(page.height(), 1403, 1);
    EXPECT_LT(page.pixelColor(20, 20).lightness(), 60); // the filled square
    // A spot near the middle must stay light, or a page that came out wholly dark would pass the
    // check above.
    EXPECT_GT(page.pixelColor(500, 700).lightness(), 240);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(outcome.rslt.pageFiles[i].endsWith(QString("}_%1").arg(i)));
    GetPagemillCtrl()->deleteResult(outcome.rslt.pageFiles[0]);
    for (const QString& file : outcome.rslt.pageFiles)
        EXPECT_FALSE(QFile::exists(file));
}

TEST(ConversionService, AtMost300PdfPages)
{
    // The 50 pages over the limit are dropped without an error: the request still ends with
    // ERR_OK. At 120 dpi each page is only 60 x 60 pixels.
    const QString pdf = pdfInput("long.pdf", std::vector<QSizeF>(350, QSizeF(36, 36)));
    const Outcome outcome = convertOne(request(pdf));
    ASSERT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
    EXPECT_EQ(outcome.rslt.pageFiles.size(), 300);
    GetPagemillCtrl()->deleteResult(outcome.rslt.pageFiles.first());
    // Naming the first page is enough to delete all 300 files.
    EXPECT_TRUE(ConversionEnv::filesIn(ConversionEnv::resultFolder()).isEmpty());
}

TEST(ConversionService, TextIsLaidOutOnA4At120Dpi)
{
    QByteArray text;
    for (int i = 0; i < 150; ++i)
        text += "Line " + QByteArray::number(i) + " \xc3\xa4\xc3\xb6\xc3\xbc\n";
    const Outcome outcome = convertOne(request(writeInput("notes.txt", text)));
    ASSERT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
    // A4 is 210 x 297 mm; divided by 25.4 and times 120 that is 992.1 x 1403.1 pixels.
    EXPECT_EQ(QSize(outcome.rslt.pageWidth, outcome.rslt.pageHeight), QSize(992, 1403));
    EXPECT_EQ(outcome.rslt.pageFiles.size(), 3);
    QByteArray data;
    ASSERT_EQ(loadEmfDealRslt(outcome.rslt.pageFiles.first(), data), PageKind::Picture);
    const QImage page = QImage::fromData(data);
    ASSERT_EQ(page.size(), QSize(992, 1403));
    // Ink inside the margins, none outside.
    int inkInside = 0;
    int inkOutside = 0;
    // Samples every third pixel in both directions. The inner area leaves about 90 pixels on each
    // side, 0.75 inch at 120 dpi: 992 - 902 and 1403 - 1313 are both 90.
    for (int y = 0; y < page.height(); y += 3) {
        for (int x = 0; x < page.width(); x += 3) {
            const bool dark = page.pixelColor(x, y).lightness() < 128;
            const bool inside = x > 90 && x < 902 && y > 90 && y < 1313;
            (inside ? inkInside : inkOutside) += dark ? 1 : 0;
        }
    }
    EXPECT_GT(inkInside, 500);
    // A single dark sample in the margins fails the test, so lines running over the right or lower
    // edge of the text area would show here.
    EXPECT_EQ(inkOutside, 0);
    GetPagemillCtrl()->deleteResult(outcome.rslt.pageFiles.first());

    // An empty text file is no error: it gives one page, unlike a PDF without pages, which ends
    // with ERR_CONVERT.
    const Outcome empty = convertOne(request(writeInput("empty.log", QByteArray())));
    ASSERT_EQ(empty.rslt.err, PagemillRslt::ERR_OK);
    EXPECT_EQ(empty.rslt.pageFiles.size(), 1);
    GetPagemillCtrl()->deleteResult(empty.rslt.pageFiles.first());
}

TEST(ConversionService, AtMost300TextPages)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i) + "\n";
    // The text limit works like the PDF one: the rest is cut off and the code stays ERR_OK.
    const Outcome outcome = convertOne(request(writeInput("long.txt", text)));
    ASSERT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
    EXPECT_EQ(outcome.rslt.pageFiles.size(), 300);
    GetPagemillCtrl()->deleteResult(outcome.rslt.pageFiles.first());
}

TEST(ConversionService, ErrorCodes)
{
    QByteArray zipped;
    // Fatal on failure, since the "zipped picture" case below would otherwise run on bytes that
    // are no zlib stream.
    ASSERT_EQ(
        zlibCompress(fixtures::pictureBytes(fixtures::filledImage(QSize(50, 40), Qt::red), "PNG"), zipped, 6),
        0);
    struct Case {
        const char* name;
        PagemillItem item;
        int err;
    };
    // Building the table writes all the input files before the first request runs, so each row
    // needs a file name of its own. The name in the first row must not be written by any test.
    const Case cases[] = {
        {"missing file", request(input("nothing-here.pdf")), PagemillRslt::ERR_PREPARE},
        {"bad zlib", request(writeInput("bad.png", "not a zlib stream"), true), PagemillRslt::ERR_PREPARE},
        {"zipped picture", request(writeInput("zipped.png", zipped), true), PagemillRslt::ERR_OK},
        {"damaged pdf", request(writeInput("damaged.pdf", "%PDF-1.4 nonsense")), PagemillRslt::ERR_OPEN_DOC},
        // Documents that render to nothing fail; they never finish without pages.
        {"pdf without pages",
         request(writeInput("nopages.pdf", QByteArray::fromStdString(makePdf(0, 200, 100)))),
         PagemillRslt::ERR_CONVERT},
        {"pdf page without height",
         request(writeInput("flat.pdf", QByteArray::fromStdString(makePdf(2, 200, 0)))),
         PagemillRslt::ERR_CONVERT},
        {"damaged picture", request(writeInput("damaged.jpg", "nonsense")), PagemillRslt::ERR_CONVERT},
        // Office files that hold no document of theirs: no pages of stray text.
        {"damaged word", request(writeInput("a.docx", "x")), PagemillRslt::ERR_OPEN_DOC},
        {"damaged presentation", request(writeInput("a.pptx", "x")), PagemillRslt::ERR_OPEN_DOC},
        {"damaged workbook", request(writeInput("a.xls", "x")), PagemillRslt::ERR_OPEN_DOC},
        {"damaged other office", request(writeInput("a.wps", "x")), PagemillRslt::ERR_OPEN_DOC},
        // Other documents go to the virtual printer: here there is no print service.
        {"printed without a printer", request(writeInput("a.zip", "x")), PagemillRslt::ERR_DEFAULT_PRINTER},
    };
    for (const Case& c : cases) {
        const Outcome outcome = convertOne(c.item);
        // Not fatal, and labelled with the row's name, so one wrong code does not hide the rows
        // after it.
        EXPECT_EQ(outcome.rslt.err, c.err) << c.name;
        // A failure arrives through the finished signal with its code, never as a cancellation.
        EXPECT_FALSE(outcome.canceled) << c.name;
        if (c.err != PagemillRslt::ERR_OK)
            EXPECT_TRUE(outcome.rslt.pageFiles.isEmpty()) << c.name;
        else
            GetPagemillCtrl()->deleteResult(outcome.rslt.pageFiles.first());
    }
    // The worker clears a request's files right after it reports the outcome.
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }))
        << ConversionEnv::filesIn(ConversionEnv::printFolder()).join(" ").toStdString();
    // Needs no waiting, unlike the print folder: deleteResult has removed the files by the time it
    // returns, and failed requests must not have left any.
    EXPECT_TRUE(ConversionEnv::filesIn(ConversionEnv::resultFolder()).isEmpty());
}

TEST(ConversionService, EncryptedPdfCannotBeOpened)
{
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString plain = pdfInput("plain.pdf", {QSizeF(100, 100)});
    const QString locked = input("locked.pdf");
    // The first password is the one needed to open the file. With only an owner password set, PDF
    // readers could still open it and the expected code would not come.
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "user", "owner", "256", "--", plain, locked}), 0);
    EXPECT_EQ(convertOne(request(locked)).rslt.err, PagemillRslt::ERR_OPEN_DOC);
}

TEST(ConversionService, OneRequestAtATimeInQueueOrder)
{
    Recorder recorder;
    PagemillCtrl* ctrl = GetPagemillCtrl();
    const QString first = pdfInput("first.pdf", std::vector<QSizeF>(4, QSizeF(72, 72)));
    const QString second = pictureInput("second.png", QSize(10, 10));
    ctrl->addItem(request(first));
    ctrl->addItem(request(second));
    ctrl->addItem(request(first)); // the same path twice: converted again on its own
    // A path queued twice counts as two items; the queue does not merge duplicates.
    EXPECT_EQ(ctrl->itemCount(), 3);
    ASSERT_TRUE(recorder.waitOutcomes(3));
    ASSERT_EQ(recorder.outcomes.size(), 3u);
    EXPECT_EQ(recorder.outcomes[0].path, first);
    EXPECT_EQ(recorder.outcomes[1].path, second);
    EXPECT_EQ(recorder.outcomes[2].path, first);
    // Every progress text of a request comes before its outcome and after the previous one.
    QString current = "first.pdf";
    int finished = 0;
    // Walks the log with the one name allowed to report at that point: first.pdf, then second.png
    // after the first "finished", then first.pdf again after the second. A progress text of any
    // other request fails, and so does a "canceled" event.
    for (const QString& event : recorder.events) {
        if (event.startsWith("finished")) {
            ++finished;
            current = finished == 1 ? "second.png" : "first.pdf";
        } else {
            EXPECT_TRUE(event.startsWith("progress " + current)) << event.toStdString();
        }
    }
    for (const Outcome& outcome : recorder.outcomes) {
        EXPECT_EQ(outcome.rslt.err, PagemillRslt::ERR_OK);
        // Both runs of first.pdf made page files under their own UUID, so each outcome is deleted
        // separately.
        ctrl->deleteResult(outcome.rslt.pageFiles.first());
    }
}

// Adds a request while the service is still emitting the finished signal of the previous one, the
// moment at which a queue could start the same item twice.
TEST(ConversionService, RequestAddedFromAnOutcomeHandlerRunsOnce)
{
    Recorder recorder;
    PagemillCtrl* ctrl = GetPagemillCtrl();
    const QString next = pictureInput("next.png", QSize(10, 10));
    bool added = false;
    const auto connection = QObject::connect(ctrl, &PagemillCtrl::s_covDoc2Finished,
                                             [&](const PagemillItem&, const PagemillRslt&) {
                                                 // The handler also runs when next.png finishes;
                                                 // without this flag it would queue the request again
                                                 // and again.
                                                 if (!added) {
                                                     added = true;
                                                     ctrl->addItem(request(next));
                                                 }
                                             });
    ctrl->addItem(request(pictureInput("start.png", QSize(10, 10))));
    ASSERT_TRUE(recorder.waitOutcomes(2));
    // The lambda refers to locals of this test and is not needed for the probe, so it is taken off
    // before the next request.
    QObject::disconnect(connection);
    ASSERT_TRUE(waitUntil([&] { return ctrl->itemCount() == 0; }));
    // Give a second start of the same request every chance to report.
    const QString probe = pictureInput("probe.png", QSize(10, 10));
    // Requests run in order, so a second run of next.png would report ahead of the probe and take
    // its place as the third outcome.
    ctrl->addItem(request(probe));
    ASSERT_TRUE(recorder.waitOutcomes(3));
    ASSERT_EQ(recorder.outcomes.size(), 3u);
    EXPECT_EQ(recorder.outcomes[1].path, next);
    EXPECT_EQ(recorder.outcomes[2].path, probe);
    for (const Outcome& outcome : recorder.outcomes)
        ctrl->deleteResult(outcome.rslt.pageFiles.first());
}

TEST(ConversionService, RemovedRequestsGetNoSignal)
{
    Recorder recorder;
    PagemillCtrl* ctrl = GetPagemillCtrl();
    // 120 A4 pages keep the request busy long enough for the removal below to hit it during
    // conversion.
    const QString big = pdfInput("big.pdf", std::vector<QSizeF>(120, QSizeF(595.28, 841.89)));
    const QString waiting = pictureInput("waiting.png", QSize(10, 10));
    const QString last = pictureInput("last.png", QSize(10, 10));
    ctrl->addItem(request(big));
    ctrl->addItem(request(waiting));
    ctrl->addItem(request(last));
    ctrl->removeItem(waiting);
    // Removing a path that is not in the queue changes nothing, which the count of 2 confirms:
    // big.pdf and last.png remain.
    ctrl->removeItem(input("never-queued.png"));
    EXPECT_EQ(ctrl->itemCount(), 2);
    // Remove the head once it is converting: it is cancelled and the queue moves on.
    ASSERT_TRUE(waitUntil([&] { return !recorder.events.isEmpty(); }));
    // The first recorded event can only come from big.pdf, the head of the queue, so the request
    // is surely running here.
    ctrl->removeItem(big);
    // The count drops at once, without waiting for the worker to stop.
    EXPECT_EQ(ctrl->itemCount(), 1);
    ASSERT_TRUE(recorder.waitOutcomes(1));
    ASSERT_TRUE(waitUntil([&] { return ctrl->itemCount() == 0; }));
    ASSERT_EQ(recorder.outcomes.size(), 1u);
    EXPECT_EQ(recorder.outcomes[0].path, last);
    EXPECT_EQ(recorder.outcomes[0].rslt.err, PagemillRslt::ERR_OK);
    // Progress texts of big.pdf are allowed, as it had started. Neither removed request may report
    // an end, not even through the canceled signal.
    for (const QString& event : recorder.events)
        EXPECT_FALSE(event.startsWith("finished big") || event.startsWith("canceled")) << event.toStdString();
    ctrl->deleteResult(recorder.outcomes[0].rslt.pageFiles.first());
    // Nothing of the cancelled conversion is left behind.
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }));
    // Pages already made for big.pdf must be gone too; last.png's page was deleted just above.
    EXPECT_TRUE(ConversionEnv::filesIn(ConversionEnv::resultFolder()).isEmpty());
}

TEST(ConversionService, DeleteResultRemovesOneConversionInsideTheResultFolder)
{
    PagemillCtrl* ctrl = GetPagemillCtrl();
    const QString pdf = pdfInput("pair.pdf", {QSizeF(72, 72), QSizeF(72, 72)});
    const Outcome a = convertOne(request(pdf));
    // The same path converted twice gives two sets of page files under different UUIDs, so
    // deleting one must leave the other.
    const Outcome b = convertOne(request(pdf));
    ASSERT_EQ(a.rslt.pageFiles.size(), 2);
    ASSERT_EQ(b.rslt.pageFiles.size(), 2);
    const QString uuidName = QFileInfo(a.rslt.pageFiles[0]).fileName();
    // A file of the same name outside the result folder, and near-miss names inside it.
    const QString outside = writeInput(uuidName, "keep");
    // Cuts the index 0 off the first page's path, leaving everything up to the underscore. With
    // "1.bak" added, the name begins exactly like the real second page's.
    const QString prefix = a.rslt.pageFiles[0].chopped(1);
    for (const QString& name : {prefix + "x", prefix + "1.bak"})
        QFile(name).open(QIODevice::WriteOnly);

    // None of these may delete anything: an empty name, a page other than the first, the right
    // name in another folder, a path that leaves the result folder through "..", and a name
    // without a UUID.
    for (const QString& ignored :
         {QString(), a.rslt.pageFiles[1], outside, ConversionEnv::resultFolder() + "../Tmp/" + uuidName + "x",
          ConversionEnv::resultFolder() + "a_0"})
        ctrl->deleteResult(ignored);
    // Two pages of each conversion and the two near-miss files: 2 + 2 + 2.
    EXPECT_EQ(ConversionEnv::filesIn(ConversionEnv::resultFolder()).size(), 6);
    EXPECT_TRUE(QFile::exists(outside));

    ctrl->deleteResult(a.rslt.pageFiles[0]);
    for (const QString& file : a.rslt.pageFiles)
        EXPECT_FALSE(QFile::exists(file));
    for (const QString& file : b.rslt.pageFiles)
        EXPECT_TRUE(QFile::exists(file));
    // Pages are matched by their whole name: the part after the underscore must be a number and
    // nothing else, so these two stay.
    EXPECT_TRUE(QFile::exists(prefix + "x"));
    EXPECT_TRUE(QFile::exists(prefix + "1.bak"));
    ctrl->deleteResult(b.rslt.pageFiles[0]);
    // deleteResult leaves these files alone, so the test removes them itself to hand on an empty
    // result folder.
    QFile::remove(prefix + "x");
    QFile::remove(prefix + "1.bak");
    EXPECT_TRUE(ConversionEnv::filesIn(ConversionEnv::resultFolder()).isEmpty());
}

// The answers come from the name alone; none of these paths needs to exist.
TEST(ConversionService, KindsAndSupport)
{
    PagemillCtrl* ctrl = GetPagemillCtrl();
    EXPECT_EQ(ctrl->docType("/x/deck.pptx"), 1);
    EXPECT_TRUE(ctrl->isSupported("/x/book.xlsx"));
    EXPECT_TRUE(ctrl->isSupported("/x/a.wps"));
    // This answer does not keep a request out of the queue: in ErrorCodes a .zip file is accepted
    // and gets as far as looking for the printer.
    EXPECT_FALSE(ctrl->isSupported("/x/a.zip"));
    // A name without an extension counts as not supported.
    EXPECT_FALSE(ctrl->isSupported("/x/README"));
}

} // namespace
