// pagemill_try over a PDF, a picture, a text and a locked PDF: the progress texts, one
// outcome per file and the pages written as PNG.
#include "docconv/support/DocconvFixtures.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    if (!qpdf.isEmpty()) {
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

    auto count = [&](const QString& start) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return l.startsWith(start); });
    };
    EXPECT_TRUE(lines.contains("a.pdf: Converting document ... (Converted:2/2)"));
    EXPECT_TRUE(lines.contains("c.txt: Dealing the converted result...(dealed:0/1)"));
    for (const char* name : {"a.pdf: done", "b.jpg: done", "c.txt: done"})
        EXPECT_EQ(count(name), 1) << name;
    if (!qpdf.isEmpty()) {
        EXPECT_TRUE(
            lines.contains("locked.pdf: failed, code 10: Failed to open document, please check whether the "
                           "file is corrupted, or the file is encrypted!"));
    }

    EXPECT_EQ(QImageReader(out + "/a_p1.png").size(), QSize(992, 1403));
    EXPECT_TRUE(QFile::exists(out + "/a_p2.png"));
    EXPECT_EQ(QImageReader(out + "/b_p1.png").size(), QSize(1960, 490));
    EXPECT_NEAR(QImage(out + "/b_p1.png").pixelColor(980, 245).red(), QColor(Qt::darkRed).red(), 6);
    EXPECT_EQ(QImageReader(out + "/c_p1.png").size(), QSize(992, 1403));
    // The result files were deleted once drawn.
    EXPECT_TRUE(QDir(dir.filePath("program/Tmp")).entryList(QDir::Files).isEmpty());
}

} // namespace
