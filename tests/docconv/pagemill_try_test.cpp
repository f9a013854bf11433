// pagemill_try over a PDF, a picture, a text and a locked PDF: the progress texts, one
// outcome per file and the pages written as PNG.
#include "docconv/support/DocconvFixtures.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the command-line program as a child process and judges it by its output lines, exit code,
// PNG files and log. Each test works in a temporary folder of its own and hands the child its
// program and data folders through the environment, so leftovers of one test cannot reach another.
// Inputs are written first, then the program runs to its end, then the results are read. The last
// test runs it twice over the same folders, because the second start has to clean up after the
// first.
TEST(PagemillTry, ConvertsFilesAndWritesTheirPages)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in/");
    const QString out = dir.filePath("out");
    QDir().mkpath(in);
    ASSERT_TRUE(fixtures::writePdf(in + "a.pdf", {QSizeF(595, 842), QSizeF(595, 842)}));
    ASSERT_TRUE(fixtures::filledImage(QSize(4000, 1000), Qt::darkRed).save(in + "b.jpg"));
    QFile text(in + "c.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Hello\nworld\n");
    text.close();
    QStringList args{in + "a.pdf", in + "b.jpg", in + "c.txt"};
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    // Without qpdf on the machine the locked file is left out, and the expected exit code further
    // down changes from 1 to 0 with it.
    if (!qpdf.isEmpty()) {
        // The user password "u" is not empty, so the copy cannot be opened without one.
        ASSERT_EQ(
            QProcess::execute(qpdf, {"--encrypt", "u", "o", "256", "--", in + "a.pdf", in + "locked.pdf"}),
            0);
        args << in + "locked.pdf";
    }
    args << "--out" << out;

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTOR_PROGRAM_DIR", dir.filePath("program"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(ZT_PAGEMILL_TRY_EXE, args);
    ASSERT_TRUE(run.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(run.exitCode(), qpdf.isEmpty() ? 0 : 1);

    // Counts the lines that begin with a text, which shows that a file gets its outcome once and
    // not twice.
    auto count = [&](const QString& start) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return l.startsWith(start); });
    };
    EXPECT_TRUE(lines.contains("a.pdf: Converting document ... (Converted:2/2)"));
    // The number is the page's index counted from 0, so a single page shows as 0/1.
    EXPECT_TRUE(lines.contains("c.txt: Dealing the converted result...(dealed:0/1)"));
    for (const char* name : {"a.pdf: done", "b.jpg: done", "c.txt: done"})
        EXPECT_EQ(count(name), 1) << name;
    if (!qpdf.isEmpty()) {
        EXPECT_TRUE(
            lines.contains("locked.pdf: failed, code 10: Failed to open document, please check whether the "
                           "file is corrupted, or the file is encrypted!"));
    }

    // 595 x 842 points at 72 an inch, drawn at 120 dpi: 595 * 120 / 72 = 991.7 and 842 * 120 / 72
    // = 1403.3, rounded to 992 x 1403.
    EXPECT_EQ(QImageReader(out + "/a_p1.png").size(), QSize(992, 1403));
    EXPECT_TRUE(QFile::exists(out + "/a_p2.png"));
    // The 4000 x 1000 picture is scaled down by 0.49 on both sides, so its 4:1 shape stays.
    EXPECT_EQ(QImageReader(out + "/b_p1.png").size(), QSize(1960, 490));
    // The source is a JPEG, which does not keep colours exactly, hence the tolerance of 6.
    EXPECT_NEAR(QImage(out + "/b_p1.png").pixelColor(980, 245).red(), QColor(Qt::darkRed).red(), 6);
    EXPECT_EQ(QImageReader(out + "/c_p1.png").size(), QSize(992, 1403));
    // The result files were deleted once drawn.
    EXPECT_TRUE(QDir(dir.filePath("program/Tmp")).entryList(QDir::Files).isEmpty());
}

// Starts from the environment of the test itself and replaces just the folders and the display
// platform. Two runs given the same folder share program and data folders, which the clean-up test
// relies on.
QProcessEnvironment tryEnvironment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTOR_PROGRAM_DIR", dir.filePath("program"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Three inputs share the base name "a", so their pages would overwrite each other under one output
// name. The first keeps "a", the next takes its extension into the name, and the third, equal even
// in that, gets a number. The picture sizes differ, so a mix-up shows.
TEST(PagemillTry, FilesOfOneNameKeepTheirOwnPagesAndTheLibraryLogs)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    for (const char* folder : {"in/x", "in/y"})
        QDir().mkpath(dir.filePath(folder));
    const QString x = dir.filePath("in/x/");
    const QString y = dir.filePath("in/y/");
    ASSERT_TRUE(fixtures::writePdf(x + "a.pdf", {QSizeF(595, 842)}));
    ASSERT_TRUE(fixtures::filledImage(QSize(300, 100), Qt::darkRed).save(x + "a.png"));
    ASSERT_TRUE(fixtures::filledImage(QSize(100, 300), Qt::darkBlue).save(y + "a.png"));

    QProcess run;
    run.setProcessEnvironment(tryEnvironment(dir));
    run.start(ZT_PAGEMILL_TRY_EXE, {x + "a.pdf", x + "a.png", y + "a.png", "--out", out});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(QImageReader(out + "/a_p1.png").size(), QSize(992, 1403));
    EXPECT_EQ(QImageReader(out + "/a-png_p1.png").size(), QSize(300, 100));
    EXPECT_EQ(QImageReader(out + "/a-png-2_p1.png").size(), QSize(100, 300));
    QFile log(out + "/pagemill_try.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("[VPrnt] CovDoc2Emf(ziped:0, file:" + QFile::encodeName(y) + "a.png)"))
        << lines.toStdString();
}

TEST(PagemillTry, WorkingCopyOfAProgramEndedMidConversionGoesAtTheNextStart)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in/");
    QDir().mkpath(in);
    // Long enough to be caught in the middle: 300 text pages.
    QFile text(in + "long.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    for (int line = 0; line < 300 * 60; ++line)
        text.write(QByteArray::number(line) + " some words on a line of text\n");
    text.close();
    ASSERT_TRUE(fixtures::writePdf(in + "small.pdf", {QSizeF(200, 200)}));
    const QString printFolder = dir.filePath("data/Zentor/Tmp/Prt/");

    QProcess killed;
    killed.setProcessEnvironment(tryEnvironment(dir));
    killed.start(ZT_PAGEMILL_TRY_EXE, {in + "long.txt", "--out", dir.filePath("out")});
    ASSERT_TRUE(killed.waitForStarted());
    // Working copies carry a name in braces and the extension of their source. The folder is read
    // anew at each call.
    auto copies = [&] { return QDir(printFolder).entryList({"{*}.txt"}, QDir::Files); };
    // Killing has to wait until the copy is there; a kill before that would leave nothing to clean
    // up.
    ASSERT_TRUE(waitUntil([&] { return !copies().isEmpty(); }, 60000));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
    // Fails if the program was quick enough to finish and remove its copy before the kill, in
    // which case the rest would prove nothing.
    ASSERT_EQ(copies().size(), 1) << "the killed program's working copy";

    QProcess next;
    next.setProcessEnvironment(tryEnvironment(dir));
    next.start(ZT_PAGEMILL_TRY_EXE, {in + "small.pdf", "--out", dir.filePath("out")});
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_TRUE(copies().isEmpty());
    // The wider pattern also covers the copy the second run made of its own input.
    EXPECT_TRUE(QDir(printFolder).entryList({"{*"}, QDir::Files).isEmpty());
}

} // namespace
