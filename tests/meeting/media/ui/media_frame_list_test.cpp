// The picture frame's placing of pictures and its default panel, and the play list: its
// file, its rows, the file that follows in each play mode, and removals that stay removed.
#include "MediaUiFixture.h"

#include "meeting/media/MediaListFile.h"
#include "meeting/media/ui/MediaPicFrame.h"
#include "meeting/media/ui/MediaPlayList.h"

#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using Mode = MediaPicFrame::SHOW_MODE;

TEST(MediaPicFrameTest, PlacesThePictureByModeAndFrame)
{
    // Scaling uses one factor for both sides and centres the result: 1280x720 in 640x480 takes
    // min(0.5, 0.67), giving 640x360 with (480 - 360) / 2 = 60 above it. It enlarges as well, so
    // 320x240 fills the frame. Actual size only centres, (640 - 320) / 2 = 160 from the left, and
    // a picture larger than the frame gets the frame's own rectangle.
    const struct {
        Mode mode;
        QSize picture, frame;
        QRect expected;
    } cases[] = {
        {MediaPicFrame::SHOW_SCALING, {1280, 720}, {640, 480}, {0, 60, 640, 360}},
        {MediaPicFrame::SHOW_SCALING, {320, 240}, {640, 480}, {0, 0, 640, 480}},
        {MediaPicFrame::SHOW_SCALING, {480, 640}, {640, 480}, {140, 0, 360, 480}},
        {MediaPicFrame::SHOW_ACTUAL_SIZE, {320, 240}, {640, 480}, {160, 120, 320, 240}},
        {MediaPicFrame::SHOW_ACTUAL_SIZE, {800, 600}, {640, 480}, {0, 0, 640, 480}},
        {MediaPicFrame::SHOW_ACTUAL_SIZE, {0, 0}, {640, 480}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picture.width() << "x" << c.picture.height() << " mode " << c.mode);
        EXPECT_EQ(MediaPicFrame::placePicture(c.mode, c.picture, c.frame), c.expected);
    }
}

TEST(MediaPicFrameTest, APictureHidesTheDefaultPanelAndAnEmptyOneBringsItBack)
{
    MediaUiWorld world;
    MediaPicFrame frame(nullptr, world.services());
    frame.resize(640, 480);
    frame.show();
    EXPECT_TRUE(frame.isIdle());
    EXPECT_EQ(frame.drawRect(), QRect(0, 0, 0, 0));
    // The mode is changed while there is no picture, because centring an empty size by the
    // actual-size rule could otherwise yield a place in the middle of the frame.
    frame.setShowMode(MediaPicFrame::SHOW_ACTUAL_SIZE);
    EXPECT_EQ(frame.drawRect(), QRect(0, 0, 0, 0)) << "no picture, no place";

    // Four bytes for each pixel, so 320x240 needs 307,200 bytes. The grey value differs from
    // black, which lets the pixel checks tell picture from background.
    frame.setFrame(QByteArray(320 * 240 * 4, '\x40'), QSize(320, 240));
    EXPECT_FALSE(frame.isIdle());
    EXPECT_EQ(frame.drawRect(), QRect(160, 120, 320, 240));
    // The picture covers x 160 to 479 and y 120 to 359, so (5, 5) falls on the background and
    // (320, 240) inside the picture.
    const QImage shown = frame.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_NE(shown.pixelColor(320, 240), QColor(Qt::black));

    // Fewer bytes than the size needs is no picture.
    frame.setFrame(QByteArray(16, '\x40'), QSize(320, 240));
    EXPECT_TRUE(frame.isIdle());
    frame.setFrame(QByteArray(), QSize(0, 0));
    EXPECT_TRUE(frame.isIdle());
    EXPECT_EQ(frame.drawRect(), QRect(0, 0, 0, 0));
}

TEST(MediaPicFrameTest, OpenFileEmitsTheChosenPathAndACancelNothing)
{
    MediaUiWorld world;
    MediaPicFrame frame(nullptr, world.services());
    QSignalSpy chosen(&frame, &MediaPicFrame::s_playMediaFile);
    // No file has been chosen at this point, so the slot takes the cancel path: the dialog is
    // asked for, but no signal follows and the last directory stays as it was.
    frame.slot_doSelectFile();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(world.lastDir, "/start");
    EXPECT_EQ(world.dialogCaptions, QStringList{"Open the media file"});

    world.chosenFiles = {world.dir.file("clip one.mp4")};
    frame.slot_doSelectFile();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), world.dir.file("clip one.mp4"));
    // The directory of the chosen file is remembered in canonical form. The temporary directory
    // may be reached through a symbolic link, so its plain path could differ from the remembered
    // one.
    EXPECT_EQ(world.lastDir + "/", QDir(world.dir.path()).canonicalPath() + "/");
}

// Each test gets a new world and with it a new directory, so a list file never leaks from one test
// into another. Lists built from the same world's services share that file, which is how the tests
// imitate a restart.
class MediaPlayListTest : public testing::Test {
  protected:
    MediaUiWorld world;
    QString listFile() { return world.dir.file("MediaList.ini"); }
    // The file is read without text translation, so the comparisons cover the line ends too. A
    // file that can't be opened reads as empty.
    QByteArray fileBytes()
    {
        QFile f(listFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void setMode(MediaPlayList& list, int mode)
    {
        // The mode is chosen through the menu, as a user would. An action without data reads as 0,
        // so the checkable test keeps such an entry from being taken for mode 0.
        for (QAction* a : list.modeMenu()->actions())
            if (a->isCheckable() && a->data().toInt() == mode)
                a->trigger();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(list.playMode(), mode);
    }
};

TEST_F(MediaPlayListTest, AddedFilesAreSavedAsTheListFileAndLoadedAgain)
{
    // The first path comes twice. The second occurrence adds no row, so two rows remain in the
    // order of first appearance.
    world.chosenFiles = {"/media/a.mp4", "/media/b c.mkv", "/media/a.mp4"};
    {
        MediaPlayList list(nullptr, world.services());
        list.slot_AddFileToList();
        EXPECT_EQ(list.table()->rowCount(), 2);
        EXPECT_EQ(list.table()->item(1, 0)->text(), "b c.mkv");
        EXPECT_EQ(list.table()->item(1, 0)->toolTip(), "/media/b c.mkv");
        // The list is still alive here, so these bytes were written by the slot itself and not by
        // the destructor.
        EXPECT_EQ(fileBytes(), "[Media]\nAmount=2\n0=/media/a.mp4\n1=/media/b c.mkv\n");
        // Paths compare exactly: another case is another file.
        list.addItem("/Media/a.mp4");
        EXPECT_EQ(list.table()->rowCount(), 3);
    }
    EXPECT_EQ(medialist::load(listFile()), (QStringList{"/media/a.mp4", "/media/b c.mkv", "/Media/a.mp4"}))
        << "the destructor saves";
    MediaPlayList again(nullptr, world.services());
    EXPECT_EQ(again.paths(), (QStringList{"/media/a.mp4", "/media/b c.mkv", "/Media/a.mp4"}));
}

TEST_F(MediaPlayListTest, ReadsWhatTheFileHoldsWithinItsAmount)
{
    // Amount bounds the indexes read: with 1, key 1 is ignored, and a negative or non-numeric
    // Amount yields nothing. Entries come out by index, not by line, so 1=/b before 0=/a still
    // gives /a, /b. For a repeated key the first value wins, and a path already listed or an empty
    // value is skipped.
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"[Media]\nAmount=3\n0=/a\n1=\n2=/c\n", {"/a", "/c"}},
        {"[Media]\nAmount=x\n0=/a\n", {}},
        {"[Media]\nAmount=1\n0=/a\n1=/b\n", {"/a"}},
        {"[Media]\nAmount=999999999999\n1=/b\n0=/a\n", {"/a", "/b"}},
        {"[Media]\nAmount=-2\n0=/a\n", {}},
        {"[Other]\nAmount=1\n0=/a\n", {}},
        {"[Media]\nAmount=2\n0=/a\n0=/b\n1=/a\n", {"/a"}},
        // A carriage return inside a line ends the value; the blanks before it go.
        {"[Media]\nAmount=2 \r9\n0=/a \r/b\n1=/c\n", {"/a", "/c"}},
        {"[Media]\nAmount=2\n0=\xEF\xBB\xBF\n1=/b\n", {"/b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFile f(listFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        MediaPlayList list(nullptr, world.services());
        EXPECT_EQ(list.paths(), c.expected);
    }
    // A value is cut to 4,095 bytes.
    EXPECT_EQ(medialist::entriesOf({"Amount=1", "0=/" + std::string(5000, 'x')}).value(0).size(), 4095);
    // The cut comes before the trimming: 4,095 bytes hold "/x" and 4,093 blanks, the "y" is lost,
    // and the blanks now at the end go.
    EXPECT_EQ(medialist::entriesOf({"Amount=1", "0=/x" + std::string(5000, ' ') + "y"}), QStringList{"/x"});
}

// What a list file reads as is written again as the same list: byte order marks, bytes
// that are no UTF-8 (each written as three) and cuts do not change an entry once more.
TEST_F(MediaPlayListTest, WhatIsReadIsWrittenAndReadBackTheSame)
{
    // The limit counts UTF-8 bytes and never splits a character. Each 0xff becomes a three-byte
    // replacement character, so 1 + 3 * 1364 = 4093 fits and one more would make 4096. The
    // two-byte character ends exactly at 4,095 after 4,092 x's and is dropped whole after 4,093.
    // Byte order marks go only from the front, even with a blank between them.
    const struct {
        std::string value;
        QString entry;
    } cases[] = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF[i", "[i"},
        {"\xEF\xBB\xBF \xEF\xBB\xBF/a", "/a"},
        {"/a\xEF\xBB\xBF", QString::fromUtf8("/a\xEF\xBB\xBF")},
        {"\xEF\xBB\xBF", ""},
        {"/" + std::string(4094, '\xff'), "/" + QString(1364, QChar(0xFFFD))},
        {"/" + std::string(4092, 'x') + "\xC3\xA9", "/" + QString(4092, 'x') + QChar(0xE9)},
        {"/" + std::string(4093, 'x') + "\xC3\xA9", "/" + QString(4093, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 16));
        QFile f(listFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Amount=8 with only keys 0 and 7 present also shows that gaps in the numbering are passed
        // over.
        f.write(QByteArray::fromStdString("[Media]\nAmount=8\n0=/first\n7=" + c.value + "\n"));
        f.close();
        const QStringList read = medialist::load(listFile());
        EXPECT_EQ(read, c.entry.isEmpty() ? QStringList{"/first"} : (QStringList{"/first", c.entry}));
        ASSERT_TRUE(medialist::save(listFile(), read));
        EXPECT_EQ(medialist::load(listFile()), read);
    }
}

TEST_F(MediaPlayListTest, NamesTheFollowingFileByPlayMode)
{
    MediaPlayList list(nullptr, world.services());
    for (const char* p : {"/m/1.mp4", "/m/2.mp4", "/m/3.mp4"})
        list.addItem(p);
    // An empty result means that nothing follows. A current path that isn't in the list gives that
    // result even in the cycling modes.
    const struct {
        int mode;
        const char *current, *expected;
    } cases[] = {
        {MediaPlayList::Single, "/m/1.mp4", ""},
        {MediaPlayList::Single, "/m/3.mp4", ""},
        {MediaPlayList::ByOrder, "/m/1.mp4", "/m/2.mp4"},
        {MediaPlayList::ByOrder, "/m/3.mp4", ""},
        {MediaPlayList::SingleCycle, "/m/2.mp4", "/m/2.mp4"},
        {MediaPlayList::ListCycle, "/m/2.mp4", "/m/3.mp4"},
        {MediaPlayList::ListCycle, "/m/3.mp4", "/m/1.mp4"},
        {MediaPlayList::ListCycle, "/m/9.mp4", ""},
        {MediaPlayList::SingleCycle, "/m/9.mp4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.current);
        setMode(list, c.mode);
        EXPECT_EQ(list.nextItem(c.current), c.expected);
    }
    setMode(list, MediaPlayList::Random);
    // A random choice can only be checked for membership. The current file may itself be drawn,
    // and an empty result would fail, since the list holds no empty path.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(list.paths().contains(list.nextItem("/m/3.mp4")));
}

TEST_F(MediaPlayListTest, DeletingTheLastRowAndClearingAreSaved)
{
    {
        MediaPlayList list(nullptr, world.services());
        list.addItem("/m/1.mp4");
        list.addItem("/m/2.mp4");
        list.saveList();
        // The marked row is the one about to be deleted, so the empty current path below shows
        // that the mark goes with its row.
        list.markCurrent("/m/2.mp4");
        list.table()->setCurrentCell(1, 0);
        list.slot_DelFileFromList();
        EXPECT_EQ(list.currentPath(), "");
        // Read while the list is alive: the deletion must save by itself, without waiting for the
        // destructor.
        EXPECT_EQ(medialist::load(listFile()), QStringList{"/m/1.mp4"});
        list.table()->setCurrentCell(0, 0);
        list.slot_DelFileFromList();
        EXPECT_EQ(fileBytes(), "[Media]\nAmount=0\n");
    }
    {
        MediaPlayList list(nullptr, world.services());
        EXPECT_EQ(list.table()->rowCount(), 0) << "deleted rows stay deleted";
        list.addItem("/m/3.mp4");
        // Saved with one entry first, so that the clearing has something in the file to remove.
        list.saveList();
        list.slot_ClearList();
        EXPECT_EQ(list.table()->rowCount(), 0);
    }
    MediaPlayList list(nullptr, world.services());
    EXPECT_EQ(list.table()->rowCount(), 0) << "a cleared list stays cleared";
}

TEST_F(MediaPlayListTest, ADoubleClickMarksTheRowAndAsksToPlayIt)
{
    MediaPlayList list(nullptr, world.services());
    list.addItem("/m/1.mp4");
    list.addItem("/m/2.mp4");
    QSignalSpy play(&list, &MediaPlayList::s_itemDoubleClicked);
    // Another row is marked beforehand, so the colour checks show that the old mark is taken back
    // as well as the new one set.
    list.markCurrent("/m/1.mp4");
    list.slot_itemDoubleClicked(list.table()->item(1, 0));
    ASSERT_EQ(play.count(), 1);
    EXPECT_EQ(play.at(0).at(0).toString(), "/m/2.mp4");
    EXPECT_EQ(list.currentPath(), "/m/2.mp4");
    EXPECT_EQ(list.table()->item(0, 0)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(list.table()->item(1, 0)->foreground().color(), QColor(0, 180, 255));
}

} // namespace
