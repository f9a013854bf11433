// A page's copy and paste as a member uses them: one element copies as its picture and
// several as an HTML page of pictures for other programs, while the board clipboard keeps
// the elements themselves; a paste steps away from the copied elements on their own page
// and keeps their place elsewhere; what another program copied later wins, taken in the
// order HTML, text, picture, picture files, each picture once and up to the item limit,
// placed at the pointer one below the other; the item limit; pictures fitted to the page;
// an element saved as a picture.
#include "FakeBoardHost.h"

#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPageEdits.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommand.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Drives copy, paste, picture insertion and saving on two real pages that share one fake host and
// one undo stack. Tests build elements through the helpers, call the page's own handlers, and then
// read the outcome from the system clipboard, the host's board clipboard, the scene and the host's
// counters. Picture files are made in a temporary folder that is also the board folder, so what a
// page writes can be looked up there. Both clipboards matter: the system one carries pictures,
// HTML and text, while the host's one carries the element records.
class ClipboardTest : public ::testing::Test {
  protected:
    ClipboardTest() : page(nullptr), other(nullptr)
    {
        host.folder = dir.path();
        // An offset other than zero tells placing below the visible top from placing at the page's
        // origin: with no view, the first paste is expected at y = 100 + 50 = 150.
        host.topLeft = QPointF(0, 100);
        int index = 0;
        for (KPaintBoardScene* s : {&page, &other}) {
            s->setSceneRect(0, 0, 900, 600);
            // page becomes index 0 and other index 1, which is why the record of an element copied
            // from page must carry pageIndex 0.
            s->setBoard(&host, index++);
            // Both pages feed the same stack, so its last command is the newest one whichever page
            // was pasted on.
            connectPageEdits(s, &host.stack);
        }
        // The system clipboard outlives a single test, so what an earlier one left there is
        // dropped.
        QApplication::clipboard()->clear();
    }

    KRectItem* rectangle(KPaintBoardScene& on, const QPointF& pos, qreal z = 1)
    {
        auto* rect = new KRectItem(&on);
        rect->setPen(QPen(Qt::red, 3));
        rect->setRect(0, 0, 60, 40);
        return element(on, rect, WB_EK_HOLLOW_RECT, pos, z);
    }
    // Gives an item the identity and place of a finished element and hands it to the scene, which
    // owns it from then on. Terminal 9 differs from the host's own 7, so originals and pasted
    // elements can be told apart by WB_DATA_TERMID. The serials come from the fixture's counter,
    // not from newElementId, so an original and a pasted element may have the same number under
    // different terminals.
    template <class T> T* element(KPaintBoardScene& on, T* item, int kind, const QPointF& pos, qreal z)
    {
        item->setData(WB_DATA_KIND, kind);
        item->setData(WB_DATA_DRAWING, false);
        item->setData(WB_DATA_SERIAL, ++serial);
        item->setData(WB_DATA_TERMID, 9);
        item->setZValue(z);
        item->setPos(pos);
        on.addItem(item);
        return item;
    }
    // The ending of the name decides the format the picture is saved in, and a file of the same
    // name is overwritten.
    QString pictureFile(const QString& name, const QSize& size, const QColor& colour = Qt::blue)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(dir.path()).filePath(name);
        image.save(path);
        return path;
    }
    // Lists the page's elements from the bottom of the stack to the top. items() also returns
    // children, so those with a parent are skipped and an element made of several items counts
    // once.
    static QList<QGraphicsItem*> elements(const KPaintBoardScene& on)
    {
        QList<QGraphicsItem*> out;
        for (QGraphicsItem* item : on.items(Qt::AscendingOrder))
            if (!item->parentItem())
                out << item;
        return out;
    }
    WbMimeDataPaintInfoSeq boardCopy() const
    {
        WbMimeDataPaintInfoSeq seq;
        // An ASSERT returns without a value and cannot be used in a function that returns one, so
        // a failed read is reported here and the sequence is returned as it is.
        EXPECT_TRUE(readMimeDataSeq(host.clipboard.data, seq));
        return seq;
    }
    // Looks for one exact pixel of the colour. The mask drops the alpha byte, so 0xffff0000
    // matches 0x00ff0000; blended edge pixels do not match, and a null picture has no rows and
    // gives false.
    static bool hasColour(const QImage& image, QRgb rgb)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == (rgb & 0xffffff))
                    return true;
        return false;
    }

    // Members are destroyed in reverse order, so the pages go before the host they were given a
    // pointer to, and the folder is removed last.
    QTemporaryDir dir;
    FakeBoardHost host;
    KPaintBoardScene page;
    KPaintBoardScene other;
    int serial = 0;
};

TEST_F(ClipboardTest, OneElementCopiesAsItsPictureAndItsRecord)
{
    KRectItem* rect = rectangle(page, QPointF(100, 100));
    rect->setSelected(true);
    page.onCopy();

    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasImage());
    const QImage picture = qvariant_cast<QImage>(mime->imageData());
    // The expected size comes from the page's own rendering, not from the 60 by 40 of the
    // rectangle, so the width of the pen and any margin need not be worked out here.
    EXPECT_EQ(picture.size(), page.itemPixmap(rect).size());
    EXPECT_TRUE(hasColour(picture, qRgb(255, 0, 0))) << "the red outline is drawn";
    EXPECT_TRUE(hasColour(picture, qRgb(255, 255, 255))) << "on white";

    EXPECT_EQ(host.clipboard.format, "wbmimedata");
    const WbMimeDataPaintInfoSeq seq = boardCopy();
    ASSERT_EQ(seq.size(), 1);
    // Owner 7 and index 1 are the host's boardId. The terminal is 9, the one the element was made
    // with, and not the 7 of the member who copies.
    EXPECT_EQ(seq[0].boardId.ownerID, 7);
    EXPECT_EQ(seq[0].boardId.index, 1);
    EXPECT_EQ(seq[0].termId, 9);
    EXPECT_EQ(seq[0].serial, rect->data(WB_DATA_SERIAL).toInt());
    EXPECT_EQ(seq[0].pageIndex, 0);
}

TEST_F(ClipboardTest, SeveralElementsCopyAsAnHtmlPageOfPicturesInStackingOrder)
{
    // The z values 3, 1 and 2 disagree with the order of creation, so the expected text, picture,
    // line can only come from the stacking.
    auto* line = element(page, new KLineItem(&page), WB_EK_LINE, QPointF(10, 10), 3);
    line->setPen(QPen(Qt::black, 2));
    line->setLine(0, 0, 80, 30);
    auto* text = element(page, new KTextItem(&page, 100), WB_EK_TEXT, QPointF(200, 10), 1);
    text->setPlainText("plan");
    auto* picture = element(page, new KImageItem(&page), WB_EK_PICTURE, QPointF(300, 10), 2);
    picture->setPicturePath(pictureFile("cat.png", QSize(16, 8)));
    picture->setRect(0, 0, 16, 8);
    page.selectAllItems(true);
    page.onCopy();

    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasHtml());
    const QString html = mime->html();
    // QTextDocument's own HTML export carries this style rule, so the page on the clipboard must
    // not hold it.
    EXPECT_FALSE(html.contains("white-space: pre-wrap"));
    const QRegularExpression img("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = img.globalMatch(html); it.hasNext(); ++pictures) {
        const QString file = QUrl(it.next().captured(1)).toLocalFile();
        // Both sides go through QFileInfo, so the folders are compared as absolute paths.
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // Loading the file shows that it was really written and can be read, not just named in the
        // page.
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    }
    EXPECT_EQ(pictures, 3);

    QList<int> kinds;
    for (const WbMimeDataPaintInfo& entry : boardCopy()) {
        WbItemPaintInfo info;
        ASSERT_TRUE(readItemPaintInfo(entry.paintInfo, info));
        kinds << info.kind;
    }
    EXPECT_EQ(kinds, (QList<int>{WB_EK_TEXT, WB_EK_PICTURE, WB_EK_LINE}));
}

TEST_F(ClipboardTest, APasteStepsAwayOnItsOwnPageAndKeepsThePlaceElsewhere)
{
    // Gathers the serials of all steps, so a number repeated between two pastes fails as well as
    // one repeated within a paste.
    QSet<int> serials;
    rectangle(page, QPointF(100, 100))->setSelected(true);
    // Five units from the right edge of the 900 wide page: one step of 10 leads to 905 and two
    // lead to 915, both past the edge, so both pastes put it at 900 - 20 = 880.
    rectangle(page, QPointF(895, 100))->setSelected(true);
    page.onCopy();
    ASSERT_TRUE(page.canPaste());

    struct Step {
        KPaintBoardScene* on;
        bool deleteOriginal;
        QList<QPointF> expected;
    };
    // The steps run in this order on one copy and build on each other: the first paste on the page
    // moves by 10, the second by 20, and the last returns to the copied places once the originals
    // are deleted.
    const Step steps[] = {
        // One pushed past the page's right edge lands 20 inside it.
        {&page, false, {QPointF(110, 110), QPointF(880, 110)}},
        {&page, false, {QPointF(120, 120), QPointF(880, 120)}},
        // Another page keeps the copied places, and so does the page the copies are gone from.
        {&other, false, {QPointF(100, 100), QPointF(895, 100)}},
        {&page, true, {QPointF(100, 100), QPointF(895, 100)}},
    };
    for (const Step& step : steps) {
        // Only the originals carry terminal 9, so earlier pastes stay. elements() returns a list
        // of its own, which deleting does not disturb, and removeItem passes ownership to the
        // caller, hence the delete.
        if (step.deleteOriginal)
            for (QGraphicsItem* item : elements(page))
                if (item->data(WB_DATA_TERMID).toInt() == 9) {
                    page.removeItem(item);
                    delete item;
                }
        // Taken after the deletion: a new element could be given the address of a deleted one and
        // would then be mistaken for an old one.
        const QList<QGraphicsItem*> before = elements(*step.on);
        step.on->onPaste();
        QList<QPointF> places;
        for (QGraphicsItem* item : elements(*step.on))
            if (!before.contains(item)) {
                places << item->pos();
                EXPECT_EQ(item->data(WB_DATA_TERMID).toInt(), 7) << "pasted elements are this member's";
                const int serial = item->data(WB_DATA_SERIAL).toInt();
                EXPECT_FALSE(serials.contains(serial)) << "a paste never reuses an identity";
                serials.insert(serial);
                EXPECT_TRUE(item->isSelected());
            }
        // The scene lists elements by stacking, while the expected places are written from left to
        // right.
        std::sort(places.begin(), places.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        EXPECT_EQ(places, step.expected);
        // One paste, one undo step holding both.
        ASSERT_GT(host.stack.count(), 0);
        const KUndoCommand* last = host.stack.command(host.stack.count() - 1);
        EXPECT_EQ(last->commandType(), CMD_ADD);
        EXPECT_EQ(last->items().size(), 2);
    }
}

TEST_F(ClipboardTest, WhatAnotherProgramCopiedLaterIsPastedInsteadOfTheBoardsCopy)
{
    rectangle(page, QPointF(100, 100))->setSelected(true);
    page.onCopy();
    const QString png = pictureFile("sky.png", QSize(40, 30));
    const QString jpeg = pictureFile("sea.jpeg", QSize(40, 30));
    // The file exists, so it is left out of the paste for its ending and not because it is absent.
    QFile text(QDir(dir.path()).filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    const QString url = QUrl::fromLocalFile(png).toString();

    struct Case {
        const char* name;
        std::function<void(QMimeData*)> fill;
        QList<int> kinds; // of the pasted elements, in the order they were added
        QString text;
    };
    const Case cases[] = {
        {"text", [](QMimeData* m) { m->setText("hello board"); }, {WB_EK_TEXT}, "hello board"},
        {"picture",
         [](QMimeData* m) {
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(Qt::red);
             m->setImageData(image);
         },
         {WB_EK_PICTURE},
         ""},
        {"picture files",
         [&](QMimeData* m) {
             // Two of the four are expected: note.txt is no picture and far.png is not local. Here
             // the .jpeg counts, unlike in the HTML case below.
             m->setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(text.fileName()),
                         QUrl::fromLocalFile(jpeg), QUrl("http://example.com/far.png")});
         },
         {WB_EK_PICTURE, WB_EK_PICTURE},
         ""},
        // The text first, then the pictures the page names that are local png, jpg or bmp
        // files; a remote picture and a .jpeg are left out.
        {"HTML",
         [&](QMimeData* m) {
             m->setHtml(QString("<p>see</p><img src=\"%1\"><img src=\"http://example.com/far.png\">"
                                "<img src=\"%2\">")
                            .arg(url, QUrl::fromLocalFile(jpeg).toString()));
             // This character stands for an embedded object in plain text. The pasted text must be
             // just "see", so the paste has to leave it out.
             m->setText(QString("see") + QChar::ObjectReplacementCharacter);
         },
         {WB_EK_TEXT, WB_EK_PICTURE},
         "see"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mime = new QMimeData;
        c.fill(mime);
        // The clipboard takes ownership of the data, so each case makes a new object and does not
        // delete it.
        QApplication::clipboard()->setMimeData(mime);
        ASSERT_TRUE(other.canPaste());
        const QList<QGraphicsItem*> before = elements(other);
        QList<QGraphicsItem*> added;
        // Listening to the signal gives the order of insertion, which the scene's stacking order
        // need not show. The lambda holds a reference to the local list, so it is disconnected
        // before the list goes out of scope.
        const QMetaObject::Connection watch =
            QObject::connect(&other, &KPaintBoardScene::itemInserted, &other,
                             [&added](QGraphicsItem* item, bool) { added << item; });
        other.onPaste();
        QObject::disconnect(watch);
        QList<int> kinds;
        for (QGraphicsItem* item : added)
            kinds << item->data(WB_DATA_KIND).toInt();
        EXPECT_EQ(kinds, c.kinds);
        // kinds has one entry for each added element, so the check for an empty list guards both
        // calls of first(), and the kind is what makes the cast to KTextItem valid.
        if (!added.isEmpty() && kinds.first() == WB_EK_TEXT) {
            EXPECT_EQ(static_cast<KTextItem*>(added.first())->toPlainText(), c.text);
            // Below the visible top, or below what an earlier case pasted there.
            EXPECT_EQ(added.first()->pos().x(), host.topLeft.x());
            EXPECT_GE(added.first()->pos().y(), host.topLeft.y() + 50);
        }
        // Each picture is a new file of the board folder, sent to the file servers.
        for (QGraphicsItem* item : added)
            if (item->data(WB_DATA_KIND).toInt() == WB_EK_PICTURE) {
                // The element stores a file name relative to the board folder, and the upload list
                // is keyed by the same name.
                const QString name = item->data(WB_DATA_PICTURE).toString();
                EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(name)));
                EXPECT_TRUE(other.uploadNames().contains(name));
            }
    }
}

TEST_F(ClipboardTest, NothingIsPastedAboveTheItemLimitOrWithoutTheRightToMark)
{
    QApplication::clipboard()->setText("note");
    // The clipboard holds the same text both times, so only the right to mark changes the answer.
    host.markAllowed = false;
    EXPECT_FALSE(page.canPaste());
    host.markAllowed = true;
    EXPECT_TRUE(page.canPaste());

    // The loop includes the limit itself and so adds kItemLimit + 1 items. At exactly the limit
    // one more element would still be taken.
    for (int i = 0; i <= KPaintBoardScene::kItemLimit; ++i)
        page.addItem(new QGraphicsRectItem(0, 0, 2, 2));
    const int count = page.items().size();
    page.onPaste();
    EXPECT_EQ(host.calls.value("elementLimit"), 1);
    EXPECT_EQ(page.items().size(), count);
}

// Another program's HTML names one picture in many spellings, and more pictures than the
// page takes: each file is pasted once, told apart by its canonical path, and the paste
// stops adding at the item limit, with the limit box.
TEST_F(ClipboardTest, AnHtmlPasteTakesEachPictureOnceAndStopsAtTheItemLimit)
{
    const QString folder = dir.path();
    const QString png = pictureFile("sky.png", QSize(8, 8));
    // The folder must exist for the spellings that go through /d/.. to reach the file.
    ASSERT_TRUE(QDir(folder).mkdir("d"));
    // The link has a path and name of its own, so only resolving it shows that it is the same
    // picture.
    ASSERT_TRUE(QFile::link(png, folder + "/d/link.png"));
    const auto paste = [&](const QStringList& files) {
        QString html = "<p>see</p>";
        for (const QString& file : files)
            html += QString("<img src=\"%1\">").arg(QUrl::fromLocalFile(file).toString());
        auto* mime = new QMimeData;
        mime->setHtml(html);
        mime->setText(QString("see") + QChar::ObjectReplacementCharacter);
        QApplication::clipboard()->setMimeData(mime);
        page.onPaste();
    };
    QStringList spellings{png, folder + "//sky.png", folder + "/./sky.png", folder + "/d/../sky.png",
                          folder + "/d/link.png"};
    // Even numbers repeat "/." and odd ones "/d/..", i + 1 times: 0 gives /./sky.png and 1 gives
    // /d/../d/../sky.png. All 200 are different texts that lead to one file.
    for (int i = 0; i < 200; ++i)
        spellings << folder + QString(i % 2 ? "/d/.." : "/.").repeated(i + 1) + "/sky.png";
    paste(spellings);
    EXPECT_EQ(elements(page).size(), 2) << "the text and one picture";
    EXPECT_EQ(page.uploadNames().size(), 1);
    EXPECT_EQ(host.calls.value("elementLimit"), 0);

    QStringList distinct;
    for (int i = 0; i < 10; ++i)
        distinct << pictureFile(QString("p%1.png").arg(i), QSize(4, 4));
    const int room = 3;
    // Leaves room for three. With a limit of 800 the page is filled to 798 items; the text makes
    // 799, the first picture 800 and the second 801, and the third is refused.
    while (page.items().size() < KPaintBoardScene::kItemLimit + 1 - room)
        page.addItem(new QGraphicsRectItem(0, 0, 2, 2));
    // The picture of the first paste is still in the list, so the uploads are counted from here.
    const int uploads = page.uploadNames().size();
    paste(distinct);
    EXPECT_EQ(page.items().size(), KPaintBoardScene::kItemLimit + 1) << "an element added while at most 800";
    EXPECT_EQ(page.uploadNames().size(), uploads + room - 1) << "the text and two pictures";
    // Eight of the ten pictures are left out, yet the box is shown once for the whole paste.
    EXPECT_EQ(host.calls.value("elementLimit"), 1);
}

// A text and a picture pasted from another program lie one below the other, not on top
// of each other; from the context menu they start where the menu was opened, with Ctrl+V
// at the pointer when it is over the page, and below what an earlier paste put there.
TEST_F(ClipboardTest, PastedElementsLieAtThePointerOneBelowTheOther)
{
    const QString png = pictureFile("sky.png", QSize(40, 30));
    const auto offer = [&] {
        auto* mime = new QMimeData;
        mime->setHtml(QString("<p>see</p><img src=\"%1\">").arg(QUrl::fromLocalFile(png).toString()));
        mime->setText(QString("see") + QChar::ObjectReplacementCharacter);
        QApplication::clipboard()->setMimeData(mime);
    };
    // Runs one paste and returns what it inserted, in order, so added[0] is the text and added[1]
    // the picture.
    const auto pasted = [&](const std::function<void()>& paste) {
        QList<QGraphicsItem*> added;
        const QMetaObject::Connection watch =
            QObject::connect(&page, &KPaintBoardScene::itemInserted, &page,
                             [&added](QGraphicsItem* item, bool) { added << item; });
        paste();
        QObject::disconnect(watch);
        return added;
    };

    offer();
    // host.view is still null, so there is no pointer position to use and the place comes from
    // visibleTopLeft.
    QList<QGraphicsItem*> added = pasted([&] { page.onPaste(); });
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0]->pos(), host.topLeft + QPointF(0, 50)) << "no view: below the visible top";
    EXPECT_FALSE(added[0]->sceneBoundingRect().intersects(added[1]->sceneBoundingRect()));
    EXPECT_GT(added[1]->sceneBoundingRect().top(), added[0]->sceneBoundingRect().bottom());

    offer();
    QGraphicsSceneContextMenuEvent menu(QEvent::GraphicsSceneContextMenu);
    menu.setScenePos(QPointF(400, 200));
    // Opening the menu has to come before triggering the action, as the paste starts from the
    // point where the menu was opened. The event goes to the scene itself, so no view is needed.
    QCoreApplication::sendEvent(&page, &menu);
    added = pasted([&] { host.editBar.form.wb_paste->trigger(); });
    // An open popup menu grabs mouse and keyboard, so it is closed before the next step.
    host.menu.hide();
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0]->pos(), QPointF(400, 200));
    EXPECT_FALSE(added[0]->sceneBoundingRect().intersects(added[1]->sceneBoundingRect()));
    // Something else pasted at the same place goes below what an earlier paste put there.
    const qreal below = added[1]->sceneBoundingRect().bottom();
    QApplication::clipboard()->setText("again");
    QCoreApplication::sendEvent(&page, &menu);
    added = pasted([&] { host.editBar.form.wb_paste->trigger(); });
    host.menu.hide();
    ASSERT_EQ(added.size(), 1);
    // Only the height gives way: the text keeps the x of the menu and moves down past the picture
    // pasted before.
    EXPECT_EQ(added[0]->pos().x(), 400);
    EXPECT_GT(added[0]->pos().y(), below);

    KPaintBoardView view;
    view.setScene(&page);
    view.resize(900, 600);
    view.show();
    host.view = &view;
    // The window has to be on screen before positions in its viewport can be mapped to real screen
    // positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint local(300, 150);
    QCursor::setPos(view.viewport()->mapToGlobal(local));
    // The pointer may arrive late and the window may still be moved, so the target is mapped anew
    // at each try.
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == view.viewport()->mapToGlobal(local); }, 5000));
    offer();
    added = pasted([&] {
        // Sent to the scene directly, so the shortcut does not depend on the window having
        // keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(&page, &press);
    });
    // The view is local and the host outlives it, so the host must not keep its address.
    host.view = nullptr;
    ASSERT_EQ(added.size(), 2);
    // The pointer's place is in viewport pixels and elements lie in scene coordinates, so the
    // expected point is mapped through the view.
    EXPECT_EQ(added[0]->pos(), view.mapToScene(local));
}

TEST_F(ClipboardTest, PictureFilesArePickedByTheirEndings)
{
    // b.PNG shows that case does not matter, and d.jpeg that an ending can be taken as a picture
    // file and still be refused from HTML.
    const struct {
        const char* name;
        bool listed;
        bool inHtml;
    } cases[] = {{"a.png", true, true},   {"b.PNG", true, true}, {"c.jpg", true, true},
                 {"d.jpeg", true, false}, {"e.bmp", true, true}, {"f.txt", false, false}};
    for (const auto& c : cases) {
        const QString path = QDir(dir.path()).filePath(c.name);
        EXPECT_FALSE(KPaintBoardScene::isImageFile(path)) << c.name << " is not there yet";
        // Opening for writing creates the file but leaves it empty, so the answers below come from
        // the ending and not from the content.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_EQ(KPaintBoardScene::isImageFile(path), c.listed) << c.name;
        EXPECT_EQ(KPaintBoardScene::isHtmlImageFile(path), c.inHtml) << c.name;
    }
}

TEST_F(ClipboardTest, InsertedPicturesAreFittedToThePage)
{
    page.setSceneRect(0, 0, 800, 600);
    // The longer side is stored at 1960 pixels at most: 4000 by 3000 times 0.49 is 1960 by 1470,
    // and 1000 by 2000 times 0.98 is 980 by 1960. On the 600 high page both are shown 580 high,
    // which gives widths of 580 * 4 / 3 = 773.3 and 290. The small one is not enlarged.
    const struct {
        QSize pixels;
        QSize stored;
        QSizeF shown;
    } cases[] = {{QSize(4000, 3000), QSize(1960, 1470), QSizeF(773.3, 580)},
                 {QSize(1000, 2000), QSize(980, 1960), QSizeF(290, 580)},
                 {QSize(200, 100), QSize(200, 100), QSizeF(200, 100)}};
    for (const auto& c : cases) {
        // The point lies near the bottom right corner, so a picture 773 wide has to be moved to
        // stay on the page.
        auto* picture = static_cast<KImageItem*>(
            page.insertPictureFile(pictureFile("big.png", c.pixels), QPointF(700, 500)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(QImage(QDir(dir.path()).filePath(picture->data(WB_DATA_PICTURE).toString())).size(),
                  c.stored);
        EXPECT_NEAR(picture->rect().width(), c.shown.width(), 0.1);
        EXPECT_NEAR(picture->rect().height(), c.shown.height(), 0.1);
        // The picture stays whole on the page.
        EXPECT_LE(picture->sceneBoundingRect().right(), 800.5);
        EXPECT_LE(picture->sceneBoundingRect().bottom(), 600.5);
        EXPECT_TRUE(picture->isSelected());
    }
}

TEST_F(ClipboardTest, AnElementIsSavedAsAPictureOnlyAlone)
{
    KRectItem* rect = rectangle(page, QPointF(100, 100));
    KRectItem* second = rectangle(page, QPointF(300, 100));
    host.picturePath = QDir(dir.path()).filePath("saved");
    rect->setSelected(true);
    second->setSelected(true);
    page.onSavePic();
    // With two elements selected the save ends before a path is even asked for.
    EXPECT_EQ(host.calls.value("choosePicturePath"), 0);

    second->setSelected(false);
    page.onSavePic();
    EXPECT_EQ(host.calls.value("choosePicturePath"), 1);
    // The path given by the host has no ending, so the page is expected to add .png itself.
    const QImage saved(host.picturePath + ".png");
    EXPECT_EQ(saved.size(), page.itemPixmap(rect).size());
    EXPECT_TRUE(hasColour(saved, qRgb(255, 0, 0)));
}

} // namespace
