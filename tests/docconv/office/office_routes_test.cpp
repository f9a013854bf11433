// Office documents through the office instance the library starts: the routes' pages,
// the page layout forced on workbooks, protected documents, a missing suite, and the
// watchdog ending a hung instance. One worker (and so one warm instance) serves the
// whole program.
#include "docconv/office/OfficeInstance.h"
#include "docconv/service/CMonitorThread.h"
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/OfficeDocuments.h"
#include "docconv/support/OfficeWorkerSuite.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const ConversionEnv& g_routesEnv = ConversionEnv::instance();

class OfficeRoutesTest : public OfficeWorkerSuite {
  protected:
    void TearDown() override
    {
        OfficeWorkerSuite::TearDown();
        worker->setStrictWatchdog(false);
    }

    static QImage page(int i) { return QImage(lastRslt.pageFiles.value(i)); }

    // After a conversion that gave pages: a folder where the next job's PDF goes, so that
    // its export cannot write it. Empty when the last job's name cannot be read.
    static QString blockTheNextJobsPdf()
    {
        const QRegularExpressionMatch match =
            QRegularExpression("\\{([0-9a-f]+)-([0-9a-f]+)\\}").match(lastRslt.pageFiles.value(0));
        if (!match.hasMatch())
            return QString();
        const QString nextJob =
            QString("{%1-%2}").arg(match.captured(1)).arg(match.captured(2).toUInt(nullptr, 16) + 1, 0, 16);
        const QString blocker = ConversionEnv::printFolder() + nextJob + "_0.pdf";
        return QDir().mkpath(blocker + "/inside") ? blocker : QString();
    }
};

TEST_F(OfficeRoutesTest, TextDocumentsBecomeOnePicturePerPage)
{
    struct Case {
        const char* name;
        const char* filter;
        int kind;
    };
    // A ".wps" file is told by its content: here a Word document under that name.
    const Case cases[] = {
        {"three.docx", "MS Word 2007 XML", DocWord},
        {"three.rtf", "Rich Text Format", DocWord},
        {"three.wps", "MS Word 2007 XML", DocOtherOffice},
    };
    const QString xml = officedocs::textXml({"first page", "second page", "third page"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(officedocs::store(xml, "fodt", input(c.name), c.filter, QString(), &error))
            << error.toStdString();
        ASSERT_EQ(run(input(c.name)), 0);
        EXPECT_EQ(lastRslt.docKind, c.kind);
        EXPECT_EQ(lastRslt.pageFormat, CovDoc2EmfThread::PagePicture);
        ASSERT_EQ(lastRslt.pageFiles.size(), 3);
        EXPECT_FALSE(page(2).isNull());
        EXPECT_GT(lastRslt.pageSize.height(), lastRslt.pageSize.width());
        for (const QString& file : lastRslt.pageFiles)
            QFile::remove(file);
    }
    // Nothing but the page files is left behind (working copy, intermediate PDF).
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }));
}

// Two portrait pages and a landscape appendix: the pages keep their own shapes, and the
// document's page size is its first page's.
TEST_F(OfficeRoutesTest, TheFirstPageGivesTheDocumentItsPageSize)
{
    const QString xml = QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:page-layout style:name="LP"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait"/></style:page-layout>
 <style:page-layout style:name="LL"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape"/></style:page-layout>
 <style:style style:name="P" style:family="paragraph" style:master-page-name="Upright"/>
 <style:style style:name="PB" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
 <style:style style:name="PL" style:family="paragraph" style:master-page-name="Wide"/>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Upright" style:page-layout-name="LP"/>
 <style:master-page style:name="Wide" style:page-layout-name="LL"/>
</office:master-styles>
<office:body><office:text><text:p text:style-name="P">one</text:p><text:p text:style-name="PB">two</text:p><text:p text:style-name="PL">appendix</text:p></office:text></office:body></office:document>)")
                            .arg(officedocs::namespaces());
    QString error;
    ASSERT_TRUE(officedocs::store(xml, "fodt", input("appendix.docx"), "MS Word 2007 XML", QString(), &error))
        << error.toStdString();
    ASSERT_EQ(run(input("appendix.docx")), 0);
    ASSERT_EQ(lastRslt.pageFiles.size(), 3);
    const QImage first = page(0);
    const QImage last = page(2);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());
    EXPECT_GT(first.height(), first.width());
    EXPECT_GT(last.width(), last.height()) << "the appendix is not landscape";
    EXPECT_EQ(lastRslt.pageSize, first.size());
}

TEST_F(OfficeRoutesTest, EverySheetGetsTheSamePortraitLayoutAndAnEmptySheetAPage)
{
    QString error;
    ASSERT_TRUE(officedocs::store(officedocs::workbookXml(), "fods", input("wide.xlsx"),
                                  "Calc MS Excel 2007 XML", QString(), &error))
        << error.toStdString();
    ASSERT_EQ(run(input("wide.xlsx")), 0);
    EXPECT_EQ(lastRslt.docKind, DocWorkbook);
    // One page per sheet: the empty sheet is not skipped.
    ASSERT_EQ(lastRslt.pageFiles.size(), 2);
    const QImage first = page(0);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(first.height(), first.width()) << "landscape kept";
    // A1 (black) is the first row under the column headings: no margin and no header
    // above it. Rows inside it are mostly dark; at 100 % a default column is about 2.26 cm
    // wide, some 107 pixels at 120 dpi.
    auto darkInRow = [&first](int y) {
        int dark = 0;
        for (int x = 0; x < first.width(); ++x)
            dark += qGray(first.pixel(x, y)) < 60 ? 1 : 0;
        return dark;
    };
    int top = -1;
    for (int y = 0; y < first.height() / 4 && top < 0; ++y) {
        if (darkInRow(y) > 40 && darkInRow(y + 3) > 40)
            top = y;
    }
    ASSERT_GE(top, 0) << "A1 not found";
    EXPECT_LT(top, 80);
    const int width = darkInRow(top + 4);
    EXPECT_GT(width, 85);
    EXPECT_LT(width, 130);
}

TEST_F(OfficeRoutesTest, HiddenSlidesArePagesToo)
{
    officedocs::DeckSlide shown;
    shown.shapes = {{100, 100, 200, 100, "#2040c0"}};
    officedocs::DeckSlide hidden = shown;
    hidden.hidden = true;
    QString error;
    ASSERT_TRUE(officedocs::store(officedocs::deckXml({shown, hidden, shown}), "fodp", input("hidden.pptx"),
                                  "Impress MS PowerPoint 2007 XML", QString(), &error))
        << error.toStdString();
    ASSERT_EQ(run(input("hidden.pptx")), 0);
    EXPECT_EQ(lastRslt.docKind, DocPresentation);
    EXPECT_EQ(lastRslt.pageFormat, CovDoc2EmfThread::PagePicture);
    EXPECT_EQ(lastRslt.pageFiles.size(), 3);
    EXPECT_GT(lastRslt.pageSize.width(), lastRslt.pageSize.height());
}

TEST_F(OfficeRoutesTest, ProtectedDocumentsEndWithOpenFailureAtOnce)
{
    struct Case {
        const char* name;
        const char* flat;
        QString xml;
        const char* filter;
    };
    const Case cases[] = {
        // The suite writes no encrypted OOXML; the Word route gets an encrypted text
        // document under a ".docx" name (documents are told by content), the Excel route a
        // real encrypted workbook.
        {"locked.docx", "fodt", officedocs::textXml({"secret"}), "writer8"},
        {"locked.xls", "fods", officedocs::workbookXml(), "MS Excel 97"},
        {"locked.xlsx", "fods", officedocs::workbookXml(), "calc8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(officedocs::store(c.xml, c.flat, input(c.name), c.filter, "s3cret-Pw", &error))
            << error.toStdString();
        EXPECT_EQ(run(input(c.name)), PagemillRslt::ERR_OPEN_DOC);
    }
    // The instance is still good for the next document.
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"open"}), "fodt", input("open.docx"), "MS Word 2007 XML"));
    EXPECT_EQ(run(input("open.docx")), 0);
}

TEST_F(OfficeRoutesTest, EmptyOrDamagedOfficeFilesCannotBeOpened)
{
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"whole"}), "fodt", input("whole.docx"), "MS Word 2007 XML"));
    QFile whole(input("whole.docx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) & 0xff);
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty.docx", QByteArray()}, {"empty.pptx", QByteArray()},
        {"empty.xlsx", QByteArray()}, {"empty.odt", QByteArray()},
        {"noise.docx", noise},        {"cut.docx", bytes.left(bytes.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(input(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(run(input(c.name)), PagemillRslt::ERR_OPEN_DOC);
    }
}

// Whether SIGPIPE is among the ignored signals of a process, from its status file.
bool ignoresBrokenPipes(pid_t pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGPIPE - 1)) & 1;
    return false;
}

TEST_F(OfficeRoutesTest, AnInstanceEndedDuringACallCannotEndTheHostWithABrokenPipe)
{
    // The bridge's next write to an instance the watchdog ended meets a closed pipe: the
    // host (this test program ignores nothing by itself) must see EPIPE, not die of SIGPIPE,
    // as a run of the long-deck tests did once in three.
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"one"}), "fodt", input("pipe.docx"), "MS Word 2007 XML"));
    ASSERT_EQ(run(input("pipe.docx")), 0);
    EXPECT_TRUE(ignoresBrokenPipes(getpid()));
}

// A deck of 120 slides of 100 boxes each, stored once for the program: its export takes
// a second or more, page by page.
QString longDeck()
{
    static QString path;
    if (path.isEmpty()) {
        officedocs::DeckSlide slide;
        for (int k = 0; k < 100; ++k)
            slide.shapes.append(
                {10 + (k % 20) * 35, 10 + (k / 20) * 35, 30, 30, k % 2 ? "#c02040" : "#2040c0"});
        const QString target = ConversionEnv::inputFolder() + "long.pptx";
        QString error;
        if (officedocs::store(officedocs::deckXml(QList<officedocs::DeckSlide>(120, slide)), "fodp", target,
                              "Impress MS PowerPoint 2007 XML", QString(), &error))
            path = target;
        else
            ADD_FAILURE() << error.toStdString();
    }
    return path;
}

// The lines logged since it was made.
class NewLogLines {
  public:
    explicit NewLogLines(const LogCapture& log) : m_log(log), m_skip(log.lines().size()) {}
    int count(const QString& text) const { return m_log.lines().mid(m_skip).filter(text).size(); }
    QString tail(const QString& text) const
    {
        return m_log.lines().mid(m_skip).filter(text).mid(-12).join("\n");
    }
    // The texts of the conversion's lines, without time, thread, level and tag.
    QStringList texts() const
    {
        QStringList found;
        const QString tag = QStringLiteral("[VPrnt] ");
        for (const QString& line : m_log.lines().mid(m_skip)) {
            const int at = line.indexOf(tag);
            if (at >= 0)
                found << line.mid(at + tag.size());
        }
        return found;
    }

  private:
    const LogCapture& m_log;
    int m_skip;
};

// Sets a step's time-out in normal mode for one scope.
class ScopedStepTimeout {
  public:
    ScopedStepTimeout(const char* step, DWORD normalMs)
        : m_step(step), m_strictMs(CMonitorThread::stepTimeoutMs(step, CMonitorThread::Mode::Strict)),
          m_normalMs(CMonitorThread::stepTimeoutMs(step, CMonitorThread::Mode::Normal))
    {
        CMonitorThread::setStepTimeoutMs(m_step, m_strictMs, normalMs);
    }
    ~ScopedStepTimeout() { CMonitorThread::setStepTimeoutMs(m_step, m_strictMs, m_normalMs); }

  private:
    const char* m_step;
    DWORD m_strictMs;
    DWORD m_normalMs;
};

TEST_F(OfficeRoutesTest, AnInstanceThatHungWhileIdleIsReplacedAndTheNextDocumentConvertsOnTheFreshOne)
{
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"one"}), "fodt", input("hang.docx"), "MS Word 2007 XML"));
    OfficeInstance& office = OfficeInstance::instance();
    if (office.processId() == 0) {
        ASSERT_EQ(run(input("hang.docx")), 0);
    }
    const pid_t hung = office.processId();
    ASSERT_GT(hung, 0);
    LogCapture log(ConversionEnv::programPath());
    const NewLogLines lines(log);
    {
        // The warm instance stops between two documents: the next one's open times out
        // on it, and goes to a fresh instance instead of failing.
        const ScopedStepTimeout opening("MSWordOpenFile", 8000);
        ASSERT_EQ(kill(hung, SIGSTOP), 0);
        EXPECT_EQ(run(input("hang.docx")), 0) << lines.tail("VPrnt").toStdString();
        EXPECT_EQ(lastRslt.pageFiles.size(), 1);
    }
    EXPECT_EQ(lines.count("step MSWordOpenFile timed out on a reused office instance, trying a fresh one"), 1)
        << lines.tail("VPrnt").toStdString();
    EXPECT_NE(office.processId(), hung);
    EXPECT_GT(office.processId(), 0);
    // The killed group is gone, not left stopped.
    EXPECT_NE(kill(hung, 0), 0);

    // One more try only: an open that times out on the fresh instance too is a time-out.
    const NewLogLines again(log);
    {
        const ScopedStepTimeout opening("MSWordOpenFile", 1);
        EXPECT_EQ(run(input("hang.docx")), PagemillRslt::ERR_TIMEOUT);
    }
    EXPECT_EQ(again.count("trying a fresh one"), 1) << again.tail("VPrnt").toStdString();
    EXPECT_EQ(run(input("hang.docx")), 0);
}

// Opening the long deck is not what these tests measure: on a loaded two-core machine the
// 120 slides can take longer to open than the usual limit, which would end the instance
// before the export under test starts.
constexpr DWORD kSlowOpenMs = 180000;

TEST_F(OfficeRoutesTest, ExportLimitStartsAgainOnEachPage)
{
    const ScopedStepTimeout opening("MSPPTOpenFile", kSlowOpenMs);
    const ScopedStepTimeout openingBook("MSExcelOpenfile", kSlowOpenMs);
    // A deck and a workbook whose whole export outlasts one page's limit convert: the
    // limit is one page's, armed again as each page is exported.
    const QString deck = longDeck();
    ASSERT_FALSE(deck.isEmpty());
    QString sheets;
    for (int i = 0; i < 60; ++i)
        sheets += QString("<table:table table:name=\"S%1\"><table:table-row><table:table-cell "
                          "office:value-type=\"float\" office:value=\"%1\"><text:p>%1</text:p>"
                          "</table:table-cell></table:table-row></table:table>")
                      .arg(i);
    const QString workbook = QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>%2</office:spreadsheet></office:body></office:document>)")
                                 .arg(officedocs::namespaces(), sheets);
    QString error;
    ASSERT_TRUE(
        officedocs::store(workbook, "fods", input("many.xlsx"), "Calc MS Excel 2007 XML", QString(), &error))
        << error.toStdString();
    struct Case {
        QString path;
        const char* step;
        DWORD pageLimitMs; // far above one page's export, below the whole document's
        int pages;
    };
    const Case cases[] = {
        {deck, "MSPPTExport", 1000, 120},
        // The workbook's first page waits for the whole book to be laid out.
        {input("many.xlsx"), "MSExcelPrint", 5000, 60},
    };
    LogCapture log(ConversionEnv::programPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const NewLogLines lines(log);
        int code = -1;
        {
            ScopedStepTimeout limit(c.step, c.pageLimitMs);
            code = run(c.path);
        }
        ASSERT_EQ(code, 0) << lines.tail("VPrnt").toStdString();
        EXPECT_EQ(lastRslt.pageFiles.size(), c.pages);
        // Each page was reported as exported.
        EXPECT_GE(lines.count(QString("export page:%1 to pdf").arg(c.pages - 1)), 1)
            << lines.tail("export page").toStdString();
        for (const QString& file : lastRslt.pageFiles)
            QFile::remove(file);
        lastRslt = CovDoc2EmfThread::CovRslt();
    }
}

TEST_F(OfficeRoutesTest, InstanceStoppedPartWayThroughALongExportIsEndedWithinOnePagesLimit)
{
    const ScopedStepTimeout opening("MSPPTOpenFile", kSlowOpenMs);
    const QString deck = longDeck();
    ASSERT_FALSE(deck.isEmpty());
    // The request after the time-out: a deck of one slide, on the same route, stored while
    // the instance still answers.
    officedocs::DeckSlide slide;
    slide.shapes = {{100, 100, 200, 100, "#2040c0"}};
    QString error;
    ASSERT_TRUE(officedocs::store(officedocs::deckXml({slide}), "fodp", input("after-stop.pptx"),
                                  "Impress MS PowerPoint 2007 XML", QString(), &error))
        << error.toStdString();
    LogCapture log(ConversionEnv::programPath());
    const NewLogLines lines(log);
    // The whole deck's export would have had 120 times the limit (6 minutes): the wait
    // below gives up long before that.
    ScopedStepTimeout limit("MSPPTExport", 3000);
    const int before = ends;
    PagemillItem item;
    item.filePath = deck;
    worker->startItem(item);
    ASSERT_TRUE(
        waitUntil([&] { return lines.count("export page:8 to pdf") > 0 || ends > before; }, 120000, 5));
    const pid_t stopped = OfficeInstance::instance().processId();
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    ASSERT_EQ(lines.count("export page:119 to pdf"), 0) << "the export ended before the instance was stopped";
    EXPECT_TRUE(waitUntil([&] { return ends > before; }, 60000));
    EXPECT_EQ(lastCode, PagemillRslt::ERR_TIMEOUT);
    EXPECT_EQ(lines.count("step MSPPTExport timed out, the office instance was ended"), 1)
        << lines.tail("VPrnt").toStdString();
    // The stopped group is gone, not left stopped; the next request gets a new instance.
    EXPECT_EQ(run(input("after-stop.pptx")), 0);
    EXPECT_EQ(lastRslt.pageFiles.size(), 1);
    EXPECT_NE(OfficeInstance::instance().processId(), stopped);
    EXPECT_NE(kill(stopped, 0), 0);
}

TEST_F(OfficeRoutesTest, ConversionSurvivesTheCleanUpOfAnotherProgramsLogin)
{
    const ScopedStepTimeout opening("MSPPTOpenFile", kSlowOpenMs);
    // The other program cleans the temporary folders of the same home while this one
    // writes the deck's pages: the print folder is held and stays.
    const QString deck = longDeck();
    ASSERT_FALSE(deck.isEmpty());
    int rendered = 0;
    QObject progress;
    QObject::connect(worker, &CovDoc2EmfThread::s_covProgress, &progress,
                     [&rendered](const QString&, const QString& info) {
                         const QRegularExpressionMatch m =
                             QRegularExpression("\\(Converted:(\\d+)/").match(info);
                         if (m.hasMatch())
                             rendered = m.captured(1).toInt();
                     });
    const int before = ends;
    PagemillItem item;
    item.filePath = deck;
    worker->startItem(item);
    ASSERT_TRUE(waitUntil([&] { return rendered >= 8 || ends > before; }, 120000));
    ASSERT_EQ(ends, before) << "the conversion ended before the other program logged in";
    // Something of the last meeting, which the clean-up is there to remove.
    QDir().mkpath(ConversionEnv::resultFolder() + "Share");
    QFile stale(ConversionEnv::resultFolder() + "Share/last-meeting.txt");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_EQ(QProcess::execute(ZT_SECOND_LOGIN, {}), 0);
    EXPECT_LT(rendered, 120) << "the pages were all written before the other program logged in";
    ASSERT_TRUE(waitUntil([&] { return ends > before; }, 120000));
    EXPECT_EQ(lastCode, 0);
    ASSERT_EQ(lastRslt.pageFiles.size(), 120);
    for (const QString& file : lastRslt.pageFiles)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFile::exists(stale.fileName()));
}

TEST_F(OfficeRoutesTest, AutoRunMacrosNeverRun)
{
    const QString marker = input("macro-ran");
    QFile::remove(marker);
    QString error;
    ASSERT_TRUE(officedocs::store(officedocs::macroTextXml(marker), "fodt", input("macro.odt"), "writer8",
                                  QString(), &error))
        << error.toStdString();
    QFile stored(input("macro.odt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    ASSERT_TRUE(stored.readAll().contains("Basic/Standard/Module1.xml")) << "the macro was not stored";
    stored.close();
    QFile::remove(marker);
    ASSERT_EQ(run(input("macro.odt")), 0);
    EXPECT_EQ(lastRslt.docKind, DocWord);
    EXPECT_EQ(lastRslt.pageFiles.size(), 1);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(OfficeRoutesTest, OpenDocumentKindsConvertByTheirRoutes)
{
    officedocs::DeckSlide slide;
    slide.shapes = {{100, 100, 200, 100, "#2040c0"}};
    struct Case {
        const char* name;
        QString xml;
        const char* flat;
        const char* filter;
        int kind;
        int pages;
    };
    const Case cases[] = {
        {"open.odt", officedocs::textXml({"one", "two"}), "fodt", "writer8", DocWord, 2},
        {"open.ods", officedocs::workbookXml(), "fods", "calc8", DocWorkbook, 2},
        {"open.odp", officedocs::deckXml({slide, slide, slide}), "fodp", "impress8", DocPresentation, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(officedocs::store(c.xml, c.flat, input(c.name), c.filter, QString(), &error))
            << error.toStdString();
        ASSERT_EQ(run(input(c.name)), 0);
        EXPECT_EQ(lastRslt.docKind, c.kind);
        EXPECT_EQ(lastRslt.pageFiles.size(), c.pages);
        for (const QString& file : lastRslt.pageFiles)
            QFile::remove(file);
        lastRslt = CovDoc2EmfThread::CovRslt();
    }
}

TEST_F(OfficeRoutesTest, FailedExportEndsWithConversionFailureAndTheInstanceServesOn)
{
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"one"}), "fodt", input("export.docx"), "MS Word 2007 XML"));
    ASSERT_EQ(run(input("export.docx")), 0);
    // The next job's PDF cannot be written: a folder stands in its place.
    const QString blocker = blockTheNextJobsPdf();
    ASSERT_FALSE(blocker.isEmpty());
    EXPECT_EQ(run(input("export.docx")), PagemillRslt::ERR_CONVERT);
    QDir(blocker).removeRecursively();
    EXPECT_EQ(run(input("export.docx")), 0);
}

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(m_name); }

  private:
    const char* m_name;
};

void stopInstanceOn(CovDoc2EmfThread* worker)
{
    QMetaObject::invokeMethod(
        worker, [] { OfficeInstance::instance().stop(); }, Qt::BlockingQueuedConnection);
}

TEST_F(OfficeRoutesTest, NoSuiteOrAStartThatHangsEndsWithOfficeNotStarted)
{
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"one"}), "fodt", input("nosuite.docx"), "MS Word 2007 XML"));
    ASSERT_TRUE(officedocs::store(officedocs::workbookXml(), "fods", input("nosuite.xlsx"),
                                  "Calc MS Excel 2007 XML"));
    stopInstanceOn(worker);
    {
        ScopedEnv env("PAGEMILL_OFFICE_PROGRAM", QFile::encodeName(input("no-such-folder")));
        EXPECT_EQ(run(input("nosuite.docx")), PagemillRslt::ERR_OFFICE_START);
        EXPECT_EQ(run(input("nosuite.xlsx")), PagemillRslt::ERR_OFFICE_START);
    }
    // A suite whose program never answers: strict mode guards the start and ends it.
    const QString fake = input("hanging-suite");
    ASSERT_TRUE(QDir().mkpath(fake));
    const struct {
        const char* name;
        const char* body;
    } scripts[] = {{"soffice", "#!/bin/sh\nexit 0\n"}, {"soffice.bin", "#!/bin/sh\nexec sleep 600\n"}};
    for (const auto& script : scripts) {
        QFile file(fake + "/" + script.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    {
        ScopedEnv env("PAGEMILL_OFFICE_PROGRAM", QFile::encodeName(fake));
        // Another program of the same name, not started by the library, must survive.
        QProcess bystander;
        bystander.start(fake + "/soffice.bin", {});
        ASSERT_TRUE(bystander.waitForStarted());
        worker->setStrictWatchdog(true);
        CMonitorThread::setStepTimeoutMs("startMSWord", 1500, 0);
        EXPECT_EQ(run(input("nosuite.docx")), PagemillRslt::ERR_TIMEOUT);
        CMonitorThread::setStepTimeoutMs("startMSWord", 20000, 0);
        EXPECT_EQ(bystander.state(), QProcess::Running);
        bystander.kill();
        bystander.waitForFinished();
    }
    worker->setStrictWatchdog(false);
    EXPECT_EQ(OfficeInstance::instance().processId(), 0);
    // With the suite back, the next request starts a new instance.
    EXPECT_EQ(run(input("nosuite.docx")), 0);
}

// The failures' lines as they stand, the controller's last error on the next line of its
// own (the texts of the start failure of the Word route and of the export failure of
// the Excel route carry it in brackets), and the Excel route's version line.
TEST_F(OfficeRoutesTest, RouteFailuresLogTheirTextsAsTheyStandAndTheReasonAfter)
{
    ASSERT_TRUE(
        officedocs::store(officedocs::textXml({"one"}), "fodt", input("texts.docx"), "MS Word 2007 XML"));
    ASSERT_TRUE(
        officedocs::store(officedocs::workbookXml(), "fods", input("texts.xlsx"), "Calc MS Excel 2007 XML"));
    for (const char* name : {"texts-empty.docx", "texts-empty.xlsx"}) {
        QFile empty(input(name));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    LogCapture log(ConversionEnv::programPath());
    // Whether the text is logged as a line, a reason line following it.
    auto loggedWithReason = [](const QStringList& texts, const QString& text) {
        const int at = texts.indexOf(text);
        return at >= 0 && at + 1 < texts.size() && texts.at(at + 1).startsWith("reason: ");
    };

    {
        const NewLogLines lines(log);
        ASSERT_EQ(run(input("texts.xlsx")), 0);
        const QStringList texts = lines.texts();
        const QStringList version = texts.filter(QRegularExpression("^Excel ver: \\S"));
        ASSERT_EQ(version.size(), 1) << texts.join("\n").toStdString();
        const int at = texts.indexOf(version.first());
        ASSERT_LT(at + 1, texts.size());
        EXPECT_TRUE(texts.at(at + 1).contains(QRegularExpression("^pid=[1-9][0-9]*$")))
            << texts.at(at + 1).toStdString();
    }
    const struct {
        const char* name;
        int code;
        const char* text;
    } openFailures[] = {
        {"texts-empty.docx", PagemillRslt::ERR_OPEN_DOC, "word open file failed!"},
        {"texts-empty.xlsx", PagemillRslt::ERR_OPEN_DOC, "excel open file failed!"},
    };
    for (const auto& c : openFailures) {
        SCOPED_TRACE(c.name);
        const NewLogLines lines(log);
        EXPECT_EQ(run(input(c.name)), c.code);
        EXPECT_TRUE(loggedWithReason(lines.texts(), c.text)) << lines.texts().join("\n").toStdString();
    }

    // An export that cannot write its PDF: a folder stands where the next job's goes.
    ASSERT_EQ(run(input("texts.docx")), 0);
    const QString blocker = blockTheNextJobsPdf();
    ASSERT_FALSE(blocker.isEmpty());
    {
        const NewLogLines lines(log);
        EXPECT_EQ(run(input("texts.docx")), PagemillRslt::ERR_CONVERT);
        EXPECT_TRUE(loggedWithReason(lines.texts(), "word print failed!"))
            << lines.texts().join("\n").toStdString();
    }
    QDir(blocker).removeRecursively();

    stopInstanceOn(worker);
    {
        ScopedEnv env("PAGEMILL_OFFICE_PROGRAM", QFile::encodeName(input("no-such-folder")));
        const NewLogLines lines(log);
        EXPECT_EQ(run(input("texts.docx")), PagemillRslt::ERR_OFFICE_START);
        EXPECT_EQ(run(input("texts.xlsx")), PagemillRslt::ERR_OFFICE_START);
        const QStringList texts = lines.texts();
        EXPECT_EQ(texts.filter(QRegularExpression("^word start failed! \\(.+\\)$")).size(), 1)
            << texts.join("\n").toStdString();
        EXPECT_TRUE(loggedWithReason(texts, "start excel failed!")) << texts.join("\n").toStdString();
    }
    // The suite is back for the tests after this one.
    EXPECT_EQ(run(input("texts.docx")), 0);
}

} // namespace
