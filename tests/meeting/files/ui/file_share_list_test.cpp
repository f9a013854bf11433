// The server list of the net-disk page: sizes and free space in 64 bits, the list merged
// with what is already shown, names the engine refuses, the delete link per role, the
// links' clicks and their cells' places, a row that goes while its link's dialog or box
// waits, deletion and upload notices, the badge, and the sort keys.
#include "FileSharePageFixture.h"

#include "meeting/widgets/ZTMsgBox.h"
#include "support/AnswerNextBox.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <limits>

namespace {

class FileShareListTest : public FileSharePageTest {};

TEST(FileShareSizes, KilobyteAndMegabyteTextsHoldSizesAbove2GiB)
{
    const std::pair<qint64, const char*> kb[] = {
        {0, "0KB"},
        {1, "1KB"},
        {1024, "1KB"},
        {1025, "2KB"},
        {1048576, "1,024KB"},
        {1264189441, "1,234,561KB"},
        {2147483647, "2,097,152KB"},
        {5LL * 1024 * 1024 * 1024, "5,242,880KB"},
    };
    for (const auto& [bytes, text] : kb)
        EXPECT_EQ(FileShareViewLib::formatSizeKB(bytes), text) << bytes;
    EXPECT_EQ(FileShareViewLib::formatSizeMB(0), "0.0MB");
    EXPECT_EQ(FileShareViewLib::formatSizeMB(12897485), "12.3MB");
    EXPECT_EQ(FileShareViewLib::formatSizeMB(6LL * 1024 * 1024 * 1024), "6144.0MB");
}

TEST_F(FileShareListTest, FreeSpaceIsSixtyFourBitAndNeverNegative)
{
    EXPECT_FALSE(page->isEnabled());
    EXPECT_EQ(page->freeSpaceLabel()->text(), "File services are temporarily unavailable");
    FileServer::StatResponse st{};
    st.totalSpace = 5LL * 1024 * 1024; // 5 GiB in KiB
    st.usedSpace = 0;
    page->res_statFileServer(st);
    EXPECT_EQ(page->freeBytes(), 5LL * 1024 * 1024 * 1024);
    EXPECT_EQ(page->freeSpaceLabel()->text(), "Free space:5120.0MB");
    st.usedSpace = st.totalSpace + 10;
    page->res_statFileServer(st);
    EXPECT_EQ(page->freeBytes(), 0);
    EXPECT_EQ(page->freeSpaceLabel()->text(), "Free space:0.0MB");

    // Whatever the servers report, the figure neither wraps nor goes negative.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kTop = kMax / 1024 * 1024;
    const struct {
        qint64 total, used, free;
    } cases[] = {{kMax, 0, kTop},        {kMax, -1, kTop},      {kMax / 1024 + 1, 0, kTop},
                 {kMax / 1024, 0, kTop}, {kMin, 1, 0},          {0, kMin, kTop},
                 {0, kMax, 0},           {100, -50, 150 * 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(FileShareViewLib::freeBytesOf(c.total, c.used), c.free) << c.total << " " << c.used;
        st.totalSpace = c.total;
        st.usedSpace = c.used;
        page->res_statFileServer(st);
        EXPECT_EQ(page->freeBytes(), c.free) << c.total << " " << c.used;
    }
}

TEST_F(FileShareListTest, ListMergesWithShownRowsAndDropsStaleOnes)
{
    page->res_listFileUpdate(
        {owner(7, {record("a.txt", 10), record("b.txt", 20), record("part.bin", 5, false)}),
         owner(5, {record("a.txt", 30), record("c.txt", 40), record("d.txt", 50)})});
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->serverTable()->rowCount(), 5);
    EXPECT_EQ(page->findServerRow("part.bin", 7), -1) << "an unfinished file is not listed";
    EXPECT_GE(page->findServerRow("a.txt", 7), 0);
    EXPECT_GE(page->findServerRow("a.txt", 5), 0);

    // Bob's a.txt, own c.txt and b.txt go (not adjacent); part.bin is complete now;
    // d.txt has grown.
    page->res_listFileUpdate(
        {owner(7, {record("part.bin", 5)}), owner(5, {record("a.txt", 30), record("d.txt", 4096)})});
    QStringList names = serverNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"a.txt", "d.txt", "part.bin"}));
    EXPECT_EQ(page->findServerRow("a.txt", 7), -1);
    const int d = page->findServerRow("d.txt", 5);
    ASSERT_GE(d, 0);
    EXPECT_EQ(page->serverTable()->item(d, 3)->text(), "4KB");
}

// A file named twice in one listing once wrote past the rows marked before the pass (on
// an empty page: through a null pointer).
TEST_F(FileShareListTest, AFileListedTwiceIsShownOnce)
{
    // Names that differ only in bytes that are no UTF-8 read the same once decoded.
    const std::string notUtf8A = "r\xff.txt", notUtf8B = "r\xfe.txt";
    // On an empty page, then with every row shown.
    for (int pass = 0; pass < 2; ++pass) {
        page->res_listFileUpdate(
            {owner(7, {record("shown.txt", 1), record("twice.txt", 2048), record("shown.txt", 3),
                       record("twice.txt", 4096), record(notUtf8A, 5), record(notUtf8B, 6)}),
             owner(7, {record("twice.txt", 8192)}), owner(5, {record("twice.txt", 1)})});
        QStringList names = serverNames();
        names.sort();
        EXPECT_EQ(names, QStringList(
                             {QString::fromUtf8("r\xef\xbf\xbd.txt"), "shown.txt", "twice.txt", "twice.txt"}))
            << pass;
        const int twice = page->findServerRow("twice.txt", 7);
        ASSERT_GE(twice, 0);
        EXPECT_EQ(page->serverTable()->item(twice, 3)->text(), "2KB") << "the first record counts";
        EXPECT_GE(page->findServerRow("twice.txt", 5), 0);
    }
}

// A listing adds rows only up to the cap; files that leave make room for the ones waiting.
TEST_F(FileShareListTest, OneListingAddsRowsOnlyUpToTheCap)
{
    const int cap = FileShareViewLib::kMaxServerRows;
    FileServer::FileInfoSeq many;
    for (int i = 0; i < cap + 50; ++i)
        many.push_back(record("f" + std::to_string(i), 1));
    page->res_listFileUpdate({owner(7, many)});
    EXPECT_EQ(page->serverTable()->rowCount(), cap);
    EXPECT_GE(page->findServerRow("f0", 7), 0);
    EXPECT_GE(page->findServerRow(QString("f%1").arg(cap - 1), 7), 0);
    EXPECT_EQ(page->findServerRow(QString("f%1").arg(cap), 7), -1);

    many.erase(many.begin(), many.begin() + 20);
    page->res_listFileUpdate({owner(7, many)});
    EXPECT_EQ(page->serverTable()->rowCount(), cap);
    EXPECT_EQ(page->findServerRow("f19", 7), -1);
    EXPECT_GE(page->findServerRow("f20", 7), 0);
    EXPECT_GE(page->findServerRow(QString("f%1").arg(cap + 19), 7), 0);
    EXPECT_EQ(page->findServerRow(QString("f%1").arg(cap + 20), 7), -1);
    for (int row = 0; row < page->serverTable()->rowCount(); ++row)
        ASSERT_TRUE(page->serverTable()->operCell(row)) << row;
}

// A long list logs the places of the buttons in view; scrolled to its end, the last
// rows' buttons are logged and the first rows' are not logged again.
TEST_F(FileShareListTest, OnlyTheRowsInViewLogTheirButtons)
{
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());
    FileServer::FileInfoSeq many;
    for (int i = 0; i < 300; ++i)
        many.push_back(record("f" + std::to_string(i), 1));
    page->resize(700, 500);
    page->show();
    page->res_listFileUpdate({owner(7, many)});
    ASSERT_TRUE(waitUntil([&] { return log.count("Net disk: \"download 7/f0\" at") == 1; }, 30000, 20));
    EXPECT_EQ(log.count("Net disk: \"download 7/f299\" at"), 0);
    EXPECT_EQ(log.count("Net disk: \"download 7/f150\" at"), 0);

    page->serverTable()->scrollToBottom();
    EXPECT_TRUE(waitUntil([&] { return log.count("Net disk: \"download 7/f299\" at") == 1; }, 30000, 20))
        << qPrintable(log.lines().filter("download 7/f29").join('\n'));
    EXPECT_EQ(log.count("Net disk: \"download 7/f0\" at"), 1);
}

TEST_F(FileShareListTest, NamesTheEngineRefusesAreNotListedAndBigFilesKeepTheirSize)
{
    const long long big = 3LL * 1024 * 1024 * 1024 + 1;
    page->res_listFileUpdate({owner(7, {record("../escape.txt", 1), record("dir/x.txt", 1), record("..", 1),
                                        record("big.iso", big), record("small.txt", 2)})});
    EXPECT_EQ(serverNames().size(), 2);
    const int row = page->findServerRow("big.iso", 7);
    ASSERT_GE(row, 0);
    EXPECT_EQ(page->serverTable()->item(row, 3)->text(), "3,145,729KB");
    // The size column sorts by bytes: the 3 GiB file after the 2-byte one.
    page->serverTable()->sortItems(3, Qt::AscendingOrder);
    EXPECT_EQ(serverNames(), QStringList({"small.txt", "big.iso"}));
}

TEST_F(FileShareListTest, DeleteLinkFollowsRolesAndTheRequestAcceptsPresenters)
{
    page->res_listFileUpdate({owner(7, {record("bob.txt", 1)}), owner(5, {record("mine.txt", 1)})});
    struct Case {
        const char* name;
        unsigned char actor;
        bool bobsLink;
    } cases[] = {{"attendee", 0, false}, {"presenter", 1, false}, {"assistant", 8, false}, {"host", 2, true}};
    for (const Case& c : cases) {
        myActor = c.actor;
        page->res_actorChanged(myTermId);
        operItem* bobs = page->serverTable()->operCell(page->findServerRow("bob.txt", 7));
        operItem* mine = page->serverTable()->operCell(page->findServerRow("mine.txt", 5));
        ASSERT_TRUE(bobs && mine);
        EXPECT_EQ(bobs->canDelete(), c.bobsLink) << c.name;
        EXPECT_EQ(bobs->deleteLabel()->href() == "del", c.bobsLink) << c.name;
        EXPECT_EQ(bobs->deleteLabel()->text(), "Delete") << c.name;
        EXPECT_TRUE(mine->canDelete()) << c.name;
    }

    // A plain attendee is refused; a presenter's request is carried out after Yes.
    myActor = 0;
    page->res_delServFile(TransFileID(7, "bob.txt", 0, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Do not have permission");
    EXPECT_EQ(transfer.count("del"), 0);
    myActor = 1;
    answers = {ZTMsgBox::No};
    page->res_delServFile(TransFileID(7, "bob.txt", 0, 1));
    EXPECT_EQ(transfer.count("del"), 0);
    EXPECT_GE(page->findServerRow("bob.txt", 7), 0);
    answers = {ZTMsgBox::Yes};
    page->res_delServFile(TransFileID(7, "bob.txt", 0, 1));
    EXPECT_EQ(transfer.count("del"), 1);
    EXPECT_EQ(page->findServerRow("bob.txt", 7), -1);
}

// Each row's links sit in its operation cell once the table has laid itself out, after a
// long listing, after a re-sort and after rows left; only the shown rows' cells are shown.
TEST_F(FileShareListTest, OperationCellsSitInTheirRowsAfterListingsAndSorts)
{
    page->resize(808, 412);
    page->show();
    const auto inPlace = [this] {
        myTableWidget* table = page->serverTable();
        for (int row = 0; row < table->rowCount(); ++row) {
            operItem* cell = table->operCell(row);
            if (!cell || cell->geometry() != table->visualRect(table->model()->index(row, 4)))
                return false;
            const bool shown = table->viewport()->rect().intersects(cell->geometry());
            if (shown && (!cell->isVisible() || !cell->downloadLabel()->isVisible()))
                return false;
        }
        return true;
    };
    std::vector<FileServer::FileInfo> files;
    for (int i = 0; i < 120; ++i)
        files.push_back(record(QString("f%1.txt").arg(i, 3, 10, QChar('0')).toStdString(), 100 + i));
    page->res_listFileUpdate({owner(7, files)});
    ASSERT_EQ(page->serverTable()->rowCount(), 120);
    EXPECT_TRUE(waitUntil(inPlace));

    page->serverTable()->sortItems(3, Qt::DescendingOrder);
    EXPECT_TRUE(waitUntil(inPlace));
    EXPECT_EQ(page->serverTable()->operCell(0)->fileID().fileName, "f119.txt");

    files.erase(files.begin(), files.begin() + 50);
    page->res_listFileUpdate({owner(7, files), owner(5, {record("new.txt", 1)})});
    ASSERT_EQ(page->serverTable()->rowCount(), 71);
    EXPECT_TRUE(waitUntil(inPlace));
}

// A left click on an active link asks for its job; other buttons and the grey text of a
// delete the member may not ask for do nothing.
TEST_F(FileShareListTest, LinksAnswerLeftClicksOnActiveLinksOnly)
{
    page->resize(808, 412);
    page->show();
    page->res_listFileUpdate({owner(7, {record("bob.txt", 1)})});
    operItem* cell = page->serverTable()->operCell(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(
        waitUntil([cell] { return cell->downloadLabel()->isVisible() && cell->deleteLabel()->isVisible(); }));
    QSignalSpy downloads(cell, &operItem::s_beginDownload);
    QSignalSpy deletions(cell, &operItem::s_delFileReq);
    EXPECT_EQ(cell->downloadLabel()->text(), "Download");
    EXPECT_EQ(cell->downloadLabel()->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(cell->downloadLabel(), Qt::RightButton);
    QTest::mouseClick(cell->downloadLabel(), Qt::MiddleButton);
    EXPECT_EQ(downloads.count(), 0);
    QTest::mouseClick(cell->downloadLabel(), Qt::LeftButton);
    ASSERT_EQ(downloads.count(), 1);
    const auto id = downloads.at(0).at(0).value<TransFileID>();
    EXPECT_EQ(id.ownerId, 7);
    EXPECT_EQ(id.fileName, "bob.txt");

    // Pressed on the link, released off it: no job, as with any link.
    QTest::mousePress(cell->downloadLabel(), Qt::LeftButton);
    QTest::mouseRelease(cell->downloadLabel(), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(downloads.count(), 1);

    myActor = 0;
    page->res_actorChanged(myTermId);
    EXPECT_TRUE(cell->deleteLabel()->href().isEmpty());
    EXPECT_NE(cell->deleteLabel()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(cell->deleteLabel(), Qt::LeftButton);
    EXPECT_EQ(deletions.count(), 0);
    myActor = 2;
    page->res_actorChanged(myTermId);
    QTest::mouseClick(cell->deleteLabel(), Qt::LeftButton);
    EXPECT_EQ(deletions.count(), 1);
}

// A row that goes while the save dialog or the delete box of its link waits (the file's
// deletion notice, a listing without it) takes its cell and links along in that window's
// loop; what the click asked for still names the file clicked.
TEST_F(FileShareListTest, ARowGoneWhileItsLinksWindowWaitsLeavesTheRequestWhole)
{
    const struct {
        const char* what;
        bool download;
        std::function<void(FileShareViewLib&)> take;
    } cases[] = {
        {"download, deletion notice", true,
         [](FileShareViewLib& p) { p.res_delFileNotify(7, 7, "bob.txt", FileServer::FT_SHARE_FILE); }},
        {"download, new listing", true, [](FileShareViewLib& p) { p.res_listFileUpdate({owner(5, {})}); }},
        {"delete, deletion notice", false,
         [](FileShareViewLib& p) { p.res_delFileNotify(7, 7, "bob.txt", FileServer::FT_SHARE_FILE); }},
    };
    myActor = 2;
    page->resize(808, 412);
    page->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->res_listFileUpdate({owner(7, {record("bob.txt", 1)})});
        QPointer<operItem> cell = page->serverTable()->operCell(0);
        ASSERT_TRUE(cell);
        RowLink* link = c.download ? cell->downloadLabel() : cell->deleteLabel();
        ASSERT_TRUE(waitUntil([link] { return link->isVisible(); }));
        boxes.clear();
        transfer.calls.clear();
        answers = {ZTMsgBox::Yes};
        // The window's own loop runs until the row's cell is gone.
        whileAsked = [&] {
            c.take(*page);
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (!cell)
                    loop.quit();
            });
            poll.start(5);
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
        };
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(cell.isNull());
        EXPECT_EQ(page->findServerRow("bob.txt", 7), -1);
        if (c.download) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.endsWith("/bob.txt\" has been deleted!"))
                << boxes[0].text.toStdString();
            EXPECT_EQ(transfer.count("get"), 0);
        } else {
            ASSERT_EQ(transfer.calls.size(), 1u);
            EXPECT_EQ(transfer.calls[0].what, "del");
            EXPECT_EQ(transfer.calls[0].id.fileName, "bob.txt");
            EXPECT_EQ(transfer.calls[0].id.ownerId, 7);
        }
    }
}

// A name in a box shows as it stands, also through the program's own box: no entities
// on screen, and a name that looks like markup is not read as markup. The chat line,
// rich text, carries the names escaped.
TEST_F(FileShareListTest, NamesInBoxesShowAsTheyStandAndChatLinesAreEscaped)
{
    const std::string name = "<a href='x'>y</a>.txt";
    page->res_listFileUpdate({owner(5, {record(name, 1)})});
    answers = {ZTMsgBox::No};
    page->res_delServFile(TransFileID(5, QString::fromStdString(name), 0, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You sure you want to delete '<a href='x'>y</a>.txt'?");

    realBoxes = true;
    const struct {
        const char* what;
        std::function<void()> show;
        QString text;
    } cases[] = {
        {"a quote, an ampersand and double quotes",
         [&] { page->res_delServFile(TransFileID(5, "Bob's & \"notes\".txt", 0, 1)); },
         "You sure you want to delete 'Bob's & \"notes\".txt'?"},
        {"a name like markup", [&] { page->res_delServFile(TransFileID(5, "<b>x</b>", 0, 1)); },
         "You sure you want to delete '<b>x</b>'?"},
        {"a path that is no file", [&] { page->addUploadFiles({dir.path() + "/R&D/it's <i>.doc"}); },
         dir.path() + "/R&D/it's <i>.doc is not a valid file!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->res_listFileUpdate({owner(5, {record("Bob's & \"notes\".txt", 1), record("<b>x</b>", 1)})});
        QString shown;
        answerNextBox(ZTMsgBox::No, nullptr, &shown);
        c.show();
        EXPECT_EQ(shown.toStdString(), c.text.toStdString());
    }
    EXPECT_EQ(boxes.size(), 1u);

    names[7] = "<b>Bob</b>";
    page->res_fileTransferFinished(7, "<i>f</i>.txt", FileServer::FT_SHARE_FILE);
    ASSERT_EQ(chatLines.size(), 1);
    EXPECT_EQ(chatLines[0], "\"&lt;b&gt;Bob&lt;/b&gt;\" uploaded file:&lt;i&gt;f&lt;/i&gt;.txt");
}

TEST_F(FileShareListTest, BadgeCountsUploadsOnlyWhileThePageIsHidden)
{
    page->res_fileTransferFinished(7, "a.txt", FileServer::FT_SHARE_FILE);
    page->res_fileTransferFinished(7, "b.txt", FileServer::FT_SHARE_FILE);
    page->res_fileTransferFinished(7, "c.txt", FileServer::FT_CONTENT_FILE);
    EXPECT_EQ(page->unreadCount(), 2);
    EXPECT_EQ(systemLines.size(), 2) << "a board's file is no news of this page";
    EXPECT_EQ(transfer.lists, 0) << "a hidden page asks for no list";

    page->show();
    EXPECT_EQ(page->unreadCount(), 0);
    EXPECT_EQ(transfer.lists, 1) << "showing the page fetches the list";
    page->res_fileTransferFinished(7, "d.txt", FileServer::FT_SHARE_FILE);
    EXPECT_EQ(page->unreadCount(), 0);
    EXPECT_EQ(transfer.lists, 2);
    page->hide();

    // A deletion notice for a file not listed still says so and asks for the space.
    systemLines.clear();
    page->res_delFileNotify(7, 7, "gone.txt", FileServer::FT_SHARE_FILE);
    EXPECT_EQ(systemLines, QStringList({"\"Bob\" deleted \"Bob\"'s file:gone.txt"}));
    EXPECT_TRUE(waitUntilStats(1));
    EXPECT_EQ(page->unreadCount(), 0);
}

TEST_F(FileShareListTest, FileNamesSortByTheirUtf8Bytes)
{
    // U+1F600 sorts before U+FF5A in UTF-16 units (surrogates) but after it in UTF-8.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80.txt");
    const QString wide = QString::fromUtf8("\xEF\xBD\x9A.txt");
    StringCNOrderItem a(emoji), b(wide);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
    EXPECT_LT(emoji, wide) << "the case only shows the rule when UTF-16 orders them the other way";
}

TEST_F(FileShareListTest, ContextMenuOffersDeleteOnlyWhereTheLinkIsActive)
{
    page->resize(800, 400);
    page->res_listFileUpdate({owner(7, {record("bob.txt", 1)})});
    page->serverTable()->selectRow(0);
    const QPoint onRow = page->serverTable()->visualItemRect(page->serverTable()->item(0, 0)).center();
    auto actionNamed = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(page->buildContextMenu(page->serverTable(), onRow));
    ASSERT_TRUE(actionNamed(menu.get(), "Download"));
    ASSERT_TRUE(actionNamed(menu.get(), "Delete"));
    EXPECT_FALSE(actionNamed(menu.get(), "Delete")->isEnabled());
    EXPECT_FALSE(actionNamed(menu.get(), "Paste file")->isEnabled()) << "nothing to paste";
    EXPECT_TRUE(actionNamed(menu.get(), "Upload file")->isEnabled());

    mayUpload = false;
    menu.reset(page->buildContextMenu(page->clientTable(), QPoint(1, 1)));
    EXPECT_FALSE(actionNamed(menu.get(), "Download"));
    EXPECT_FALSE(actionNamed(menu.get(), "Upload file")->isEnabled());
}

} // namespace
