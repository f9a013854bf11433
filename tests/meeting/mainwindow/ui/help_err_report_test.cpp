// The problem report: the hint in the description box, the checks before sending, and
// the report with its marker lines and compressed screenshots and pasted pictures; no
// other file is read.
#include "PageTestSupport.h"
#include "meeting/mainwindow/ui/HelpErrReportDlag.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Keeps each description and contact pair instead of sending it, so a test can also show that
// nothing went out.
class FeedbackMembers : public TestMembers {
  public:
    QList<QPair<std::string, std::string>> feedback;
    void sendFeedback(const std::string& d, const std::string& c) override { feedback.append({d, c}); }
};

// Unpacks one complete zlib stream into a buffer of 1 MiB (1 << 20). Damaged data, or a picture
// larger than that, gives an empty array, which then fails the comparison with the file.
QByteArray inflate(const QByteArray& data)
{
    QByteArray out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.constData()), data.size()) != Z_OK)
        return {};
    out.resize(static_cast<int>(size));
    return out;
}

class HelpErrReportTest : public ::testing::Test {
  protected:
    // The static local is made once, before the first test, and lives until the program ends, so
    // the tests of this suite share one folder.
    static void SetUpTestSuite() { static TempProgramDir dir; }

    void SetUp() override
    {
        ASSERT_TRUE(members.loginAs(0));
        HelpErrReportDlag::Services s;
        s.members = [this] { return &members; };
        s.meetId = [] { return 8123; };
        s.capture = [this](QWidget*) {
            QImage image(40, 30, QImage::Format_RGB32);
            // The red part grows with each capture, 10 for the first and 20 for the second, so two
            // screenshots of one test differ in content.
            image.fill(QColor(10 * ++captures, 100, 200));
            return image;
        };
        // The dialog hands over a raw pointer and the fixture becomes its owner. A null report
        // therefore means that nothing was submitted.
        s.submit = [this](logRsp::userReport* r) { report.reset(r); };
        s.tip = [this](QWidget*, const QString& text) { tips << text; };
        s.confirmSent = [this](QWidget*) { ++confirmations; };
        dialog = new HelpErrReportDlag(nullptr, s);
        dialog->show();
        // Focus events reach the box only in the active window, and the hint appears and
        // disappears with the focus.
        QApplication::setActiveWindow(dialog);
    }
    // After a successful report the dialog deletes itself. The QPointer is then null, and deleting
    // null does nothing.
    void TearDown() override { delete dialog.data(); }

    IMTexthEdit* box() { return dialog->findChild<IMTexthEdit*>("inputInformation"); }
    QLineEdit* contact() { return dialog->findChild<QLineEdit*>("lineEdit"); }
    void paste(QMimeData* data)
    {
        // The clipboard takes ownership of the data, so callers allocate it with new and must not
        // delete or reuse it.
        QApplication::clipboard()->setMimeData(data);
        box()->paste();
    }
    void submit()
    {
        // An empty contact would stop the report at the check before sending.
        contact()->setText("alice@example.com");
        dialog->subMitSlot();
    }
    // Needs a submitted report, as it reads through the pointer. Only lines containing the
    // character 0x01 are kept, in the order of the text.
    QStringList markers() const { return report->description.split('\n').filter(QChar(0x01)); }
    // Each picture of the report is its marker's file in Tmp, compressed.
    void expectPicturesOfTmp()
    {
        const QStringList lines = markers();
        // A failed ASSERT leaves only this helper, not the test that called it. The sizes must
        // agree before the loop pairs the first marker with the first picture and so on.
        ASSERT_EQ(report->pics.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const logRsp::reportPic& pic = report->pics.at(i);
            EXPECT_EQ(lines[i], QString(QChar(0x01)) + "JPG;" + pic.name + QChar(0x01));
            EXPECT_EQ(pic.format, "JPG");
            QFile file("Tmp/" + pic.name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Compared byte for byte after unpacking, so the picture must travel as the very file
            // in Tmp, without being encoded anew.
            EXPECT_EQ(inflate(pic.data), file.readAll());
        }
    }

    FeedbackMembers members;
    QPointer<HelpErrReportDlag> dialog;
    std::unique_ptr<logRsp::userReport> report;
    QStringList tips;
    int captures = 0;
    int confirmations = 0;
};

TEST_F(HelpErrReportTest, TheHintComesAndGoesAndIsNoDescription)
{
    // The hint is real text in the box, so toPlainText() returns it. The check before sending must
    // tell it from a description, or an untouched form would pass.
    EXPECT_EQ(box()->toPlainText(), HelpErrReportDlag::hintText());
    contact()->setText("alice@example.com");
    dialog->subMitSlot();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.last(), "Before you submit, you should input problem description first, thank you!");
    EXPECT_EQ(report, nullptr);

    // Taking the focus empties the box, and leaving it still empty brings the hint back.
    box()->setFocus();
    EXPECT_EQ(box()->toPlainText(), "");
    contact()->setFocus();
    EXPECT_EQ(box()->toPlainText(), HelpErrReportDlag::hintText());

    // With a description present the contact is the next thing checked, so the tip changes while
    // there is still no report.
    box()->setPlainText("Sound breaks up");
    contact()->clear();
    dialog->subMitSlot();
    EXPECT_EQ(tips.last(), "Before you submit, you should input your contact information first, thank you!");
    EXPECT_EQ(report, nullptr);
    EXPECT_TRUE(members.feedback.isEmpty());
}

TEST_F(HelpErrReportTest, TwoScreenshotsGiveTwoMarkerLinesAndTwoPictures)
{
    // The focus clears the hint first; otherwise the typed words would be inserted into the hint
    // text.
    box()->setFocus();
    box()->insertPlainText("No sound");
    dialog->findChild<QToolButton*>("getPicButton")->click();
    box()->insertPlainText("after the first");
    dialog->findChild<QToolButton*>("getPicButton")->click();
    // A picture named by pasted text is not the dialog's own and is never read.
    box()->insertHtml("<img src=\"file:///etc/hostname\"/>");
    contact()->setText("alice@example.com");
    dialog->subMitSlot();

    ASSERT_NE(report, nullptr);
    ASSERT_EQ(members.feedback.size(), 1);
    EXPECT_EQ(members.feedback.first().second, "alice@example.com");
    const QStringList lines = report->description.split('\n');
    const QStringList marks = markers();
    ASSERT_EQ(marks.size(), 2) << report->description.toStdString();
    // A marker stands where its screenshot was taken: the first words, the first marker, then the
    // words typed after it.
    EXPECT_LT(lines.indexOf("No sound"), lines.indexOf(marks[0]));
    EXPECT_LT(lines.indexOf(marks[0]), lines.indexOf("after the first"));
    expectPicturesOfTmp();
    ASSERT_EQ(report->pics.size(), 2);
    // Equal names would make both markers point at a single file in Tmp.
    EXPECT_NE(report->pics[0].name, report->pics[1].name);
    EXPECT_EQ(report->meetId, 8123);
    EXPECT_EQ(report->termId, 1);
    EXPECT_EQ(report->contact, "alice@example.com");
    // The foreign picture leaves no trace in the text either, neither as a marker nor as its path.
    EXPECT_FALSE(report->description.contains("hostname"));

    // The confirmation follows, then the dialog goes.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
    // Checked after the dialog is gone, so a second confirmation on the way out would be counted
    // too.
    EXPECT_EQ(confirmations, 1);
}

TEST_F(HelpErrReportTest, PastedPicturesGoWithTheReport)
{
    box()->setFocus();
    box()->insertPlainText("The picture freezes");
    // A picture copied from another program, then a picture file copied in the file manager:
    // the text box saves both in Tmp.
    auto* image = new QMimeData;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    image->setImageData(picture);
    paste(image);
    // The file lies beside Tmp, not in it. It can go with the report only through the copy the
    // text box makes when it is pasted.
    const QString outside = QDir::current().absoluteFilePath("outside.png");
    // Another colour than the first picture, so the two pasted pictures differ in content.
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(outside));
    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(outside)});
    paste(file);
    submit();

    ASSERT_NE(report, nullptr);
    ASSERT_EQ(markers().size(), 2) << report->description.toStdString();
    // Opens each named picture under Tmp, which also proves that the file pasted from outside was
    // copied there.
    expectPicturesOfTmp();
    EXPECT_TRUE(report->description.startsWith("The picture freezes"));
}

TEST_F(HelpErrReportTest, NoFileOutsideTmpIsRead)
{
    const QString tmp = IMTexthEdit::getTmpDir();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A genuine picture with a picture's ending, so only its place can be the reason to refuse it.
    const QString outside = QDir::current().absoluteFilePath("secret.jpg");
    ASSERT_TRUE(picture.save(outside));
    ASSERT_TRUE(QDir(tmp).mkpath("deeper"));
    ASSERT_TRUE(picture.save(tmp + "/deeper/nested.jpg"));
    // The link's target is a readable picture. A check that looked only at the link's own folder
    // would let it through.
    ASSERT_TRUE(QFile::link(outside, tmp + "/link.jpg"));
    ASSERT_TRUE(QDir(tmp).mkpath("folder.jpg"));
    // Files in Tmp that are no pictures: the chat history, a text named like a picture.
    for (const char* name : {"/imTemp.txt", "/notes.jpg"}) {
        QFile text(tmp + name);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("what was said in the meeting");
    }
    // Each path breaks a different rule. The one with "/../" begins with the Tmp path yet ends
    // outside it, so comparing the beginning of the text is not enough.
    const QString refused[] = {
        outside,
        tmp + "/../secret.jpg",
        tmp + "/deeper/nested.jpg",
        tmp + "/link.jpg",
        tmp + "/folder.jpg",
        tmp + "/missing.jpg",
        tmp + "/imTemp.txt",
        tmp + "/notes.jpg",
    };
    box()->setFocus();
    box()->insertPlainText("Pictures from elsewhere");
    for (const QString& path : refused)
        box()->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(QUrl::fromLocalFile(path).toString()));
    // One picture that is allowed, so the count of 1 shows that the refused ones were left out
    // while sending still works.
    dialog->findChild<QToolButton*>("getPicButton")->click();
    submit();

    ASSERT_NE(report, nullptr);
    ASSERT_EQ(markers().size(), 1) << "only the screenshot: " << report->description.toStdString();
    expectPicturesOfTmp();
    for (const char* name : {"secret", "nested", "link", "folder", "missing", "imTemp", "notes"})
        EXPECT_FALSE(report->description.contains(name)) << name;
}

} // namespace
