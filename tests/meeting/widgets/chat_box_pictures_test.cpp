// The chat's rich-text box with pictures offscreen: pasted picture data, formatted text
// and files become JPEG copies in Tmp; "http://" pictures the services picture; pictures
// outside Tmp and the compiled ones are never registered; nothing is dropped on the box.
#include "meeting/widgets/IMTexthEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each test runs with a fresh temporary directory as the current one. The exact file counts below
// rely on Tmp starting empty there.
class ChatBox : public ::testing::Test {
  protected:
    ChatBox() : before(QDir::currentPath()) { QDir::setCurrent(program.path()); }
    // This body runs before the members are destroyed, so the process has left the temporary
    // directory by the time it is removed.
    ~ChatBox() override { QDir::setCurrent(before); }

    QStringList tmpFiles() const { return QDir(IMTexthEdit::getTmpDir()).entryList(QDir::Files); }
    static QStringList imageNames(IMTexthEdit& box)
    {
        QStringList names;
        const QString html = box.toHtml();
        // The searched text is 10 characters long, so the name starts at at + 10 and ends before
        // the next quote. Searching again from at + 1 finds the following picture, and names come
        // out in document order.
        for (int at = html.indexOf("<img src=\""); at >= 0; at = html.indexOf("<img src=\"", at + 1))
            names << html.mid(at + 10, html.indexOf('"', at + 10) - at - 10);
        return names;
    }
    // The clipboard takes ownership of the data, so callers pass a heap object and must not delete
    // it. A read-only box would ignore the paste, hence the switch first.
    void paste(IMTexthEdit& box, QMimeData* data)
    {
        box.setReadOnly(false);
        QApplication::clipboard()->setMimeData(data);
        box.paste();
    }

    QString before;
    QTemporaryDir program;
};

TEST_F(ChatBox, PastedPictureDataBecomesOneJpegInTmp)
{
    IMTexthEdit box;
    QImage image(30, 20, QImage::Format_ARGB32);
    // Starts from a fully transparent picture, although JPEG has no transparency to keep.
    image.fill(Qt::transparent);
    auto* data = new QMimeData;
    data->setImageData(image);
    paste(box, data);
    const QStringList files = tmpFiles();
    ASSERT_EQ(files.size(), 1);
    // The name is a lower-case identifier of 36 characters in braces. The source gives no name, so
    // one has to be made up for each copy.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f-]{36}\\}\\.jpg$").match(files[0]).hasMatch())
        << qPrintable(files[0]);
    EXPECT_EQ(imageNames(box),
              QStringList{QUrl::fromLocalFile(IMTexthEdit::getTmpDir() + "/" + files[0]).toString()});
}

// One formatted paste carries escaped text, a web picture and a local picture, and each takes a
// different path.
TEST_F(ChatBox, PastedFormattedTextKeepsTextAndPicturesOnly)
{
    IMTexthEdit box;
    QImage png(10, 10, QImage::Format_ARGB32);
    png.fill(Qt::red);
    const QString pngPath = program.filePath("outside.png");
    ASSERT_TRUE(png.save(pngPath));
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>a&lt;b</b></p><p><img src=\"http://example.com/x.png\"/>"
                                 "<img src=\"%1\"/></p>")
                      .arg(QUrl::fromLocalFile(pngPath).toString()));
    paste(box, data);
    // Only the first three characters are compared because the pictures add characters of their
    // own to the plain text. The escaped sign has to come back as "<" and not start a tag.
    EXPECT_EQ(box.toPlainText().left(3), "a<b");
    const QStringList names = imageNames(box);
    ASSERT_EQ(names.size(), 2);
    // The web address is replaced by the compiled picture and leaves no file, so the single file
    // in Tmp is the copy of the local picture.
    EXPECT_EQ(names[0], QUrl::fromLocalFile(":/Res/services.png").toString());
    EXPECT_TRUE(names[1].endsWith(".jpg"));
    EXPECT_TRUE(QUrl(names[1]).toLocalFile().startsWith(IMTexthEdit::getTmpDir()));
    EXPECT_EQ(tmpFiles().size(), 1);
}

TEST_F(ChatBox, PastedFileUrlsInsertPicturesOnly)
{
    IMTexthEdit box;
    // The upper-case ending checks that pictures are recognised whatever the case of the suffix.
    const QString pngPath = program.filePath("picture.PNG");
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    ASSERT_TRUE(png.save(pngPath, "PNG"));
    QFile text(program.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("x");
    text.close();
    auto* data = new QMimeData;
    // The text file comes first, so skipping it must not stop the picture after it from being
    // inserted.
    data->setUrls({QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(pngPath)});
    paste(box, data);
    ASSERT_EQ(imageNames(box).size(), 1);
    EXPECT_EQ(tmpFiles().size(), 1);
    // The reader looks at the file's content, so a PNG merely copied under a .jpg name would fail
    // here.
    EXPECT_EQ(QImageReader(QUrl(imageNames(box)[0]).toLocalFile()).format(), "jpeg");
    // From here canPaste is asked about three clipboards in turn: an empty one, a picture file and
    // a text file. Only the picture file counts.
    QApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(box.canPaste());
    auto* picture = new QMimeData;
    picture->setUrls({QUrl::fromLocalFile(pngPath)});
    QApplication::clipboard()->setMimeData(picture);
    EXPECT_TRUE(box.canPaste());
    auto* notPicture = new QMimeData;
    notPicture->setUrls({QUrl::fromLocalFile(text.fileName())});
    QApplication::clipboard()->setMimeData(notPicture);
    EXPECT_FALSE(box.canPaste());
}

TEST_F(ChatBox, OnlyPicturesInTmpOrCompiledAreRegisteredAndNoFileIsReadByName)
{
    IMTexthEdit box;
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString outside = program.filePath("outside.png");
    ASSERT_TRUE(image.save(outside));
    const QString inside = IMTexthEdit::saveTmpImage(image);
    // Offers a path to replaceImg and reports whether the document then holds a picture under that
    // name. Asking for a resource also lets the editor try to load it, so a null result covers
    // loading by name too.
    const auto registered = [&](const QString& path) {
        const QString name = QUrl::fromLocalFile(path).toString();
        box.replaceImg(name);
        return !box.document()->resource(QTextDocument::ImageResource, QUrl(name)).isNull();
    };
    EXPECT_TRUE(registered(inside));
    EXPECT_TRUE(registered(":/Res/services.png"));
    EXPECT_FALSE(registered(outside));
    // The path begins with Tmp's own path but leads out of it, so comparing the beginning of the
    // text alone would let it through.
    EXPECT_FALSE(registered(IMTexthEdit::getTmpDir() + "/../outside.png"));
    // An element naming a file shows nothing unless the picture was registered.
    box.setHtml(QStringLiteral("<img src=\"%1\"/>").arg(QUrl::fromLocalFile(outside).toString()));
    EXPECT_TRUE(
        box.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside)).isNull());
}

TEST_F(ChatBox, NothingIsDroppedOnTheBox)
{
    IMTexthEdit box;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/x.png")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so the final check can fail only if the box accepts the drag. It is sent
    // to the viewport, where a text box receives its drags.
    enter.ignore();
    QApplication::sendEvent(box.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
