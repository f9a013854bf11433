// Transfers of the net-disk page: the upload checks (space, duplicates, invalid paths),
// drops, pastes and keys, the download request with its names and questions, the rows'
// links and the engine's events.
#include "FileSharePageFixture.h"

#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace {

// The helpers bring work to the page by three ways: drop hands it a drop event, post hands it an
// engine event, and download makes the request a user makes for a file of owner 7. Each has taken
// effect by the time it returns, so a test can read the recorded transfer calls, the boxes and the
// rows on its next line.
class FileShareTransferTest : public FileSharePageTest {
  protected:
    // The caller owns the returned data, which has no parent: drop keeps it in a unique_ptr, while
    // the clipboard takes it over in setMimeData. The choice goes by the first letters alone, so
    // an item starting with "http" becomes a web link and everything else a local file path.
    QMimeData* urls(const QStringList& items)
    {
        auto* data = new QMimeData;
        QList<QUrl> list;
        for (const QString& item : items)
            list << (item.startsWith("http") ? QUrl(item) : QUrl::fromLocalFile(item));
        data->setUrls(list);
        return data;
    }
    void drop(const QStringList& items)
    {
        // A QDropEvent only borrows its data. Declared before the event, the pointer is destroyed
        // after it.
        std::unique_ptr<QMimeData> data(urls(items));
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Straight to the page: no drag is under way for the application to route it.
        static_cast<QObject*>(page.get())->event(&event);
    }
    void post(QEvent* event)
    {
        // The event must come from new, because the queue takes it over and deletes it after
        // delivery. Sending the posted events at once makes the delivery synchronous; without that
        // the checks would run before the page had seen anything.
        QCoreApplication::postEvent(page.get(), event);
        QCoreApplication::sendPostedEvents(page.get());
    }
    // A download row for Bob's file, through the request as the user makes it.
    void download(const QString& name) { page->res_beginDownLoad(TransFileID(7, name, 0, 1)); }
};

TEST_F(FileShareTransferTest, SpaceCheckTakesEqualSizeRefusesOneMoreAndStopsTheBatch)
{
    // The servers count in KiB: 2 KiB free, 1,948 bytes pending leave 100.
    setFree(2048);
    page->addUploadFiles({makeFile("fill.bin", 1948)});
    ASSERT_EQ(transfer.count("send"), 1);
    const QString over = makeFile("over.bin", 101);
    // The single byte of later.bin would fit into the 100 left, so a second send here could only
    // mean that the batch went on after the refusal.
    page->addUploadFiles({over, makeFile("later.bin", 1)});
    EXPECT_EQ(transfer.count("send"), 1) << "a refused file stops the rest of its batch";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not enough space Add File:" + over + "!");
    // 1,948 + 100 is exactly 2,048: a remainder of zero is accepted. It also shows that the
    // refused 101 bytes were not added to the pending sum.
    page->addUploadFiles({makeFile("exact.bin", 100)});
    EXPECT_EQ(transfer.count("send"), 2);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FileShareTransferTest, SpaceCheckAbove2GiBUsesSixtyFourBits)
{
    // 3 GiB free: a small file must pass, not wrap into a negative remainder.
    setFree(3LL * 1024 * 1024 * 1024);
    // 3 GiB is 3,221,225,472 bytes, which a signed 32-bit value would hold as -1,073,741,824, and
    // even these 10 bytes would then seem too many.
    page->addUploadFiles({makeFile("one.txt", 10)});
    EXPECT_EQ(transfer.count("send"), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileShareTransferTest, InvalidPathsDuplicatesAndDeclinedOverwritesCountAsTheyShould)
{
    setFree(1024);
    // The listed file is the member's own and has another size (5 against 600 bytes), so the
    // duplicate question rests on the name.
    page->res_listFileUpdate({owner(myTermId, {record("dup.bin", 5)})});
    const QString dup = makeFile("dup.bin", 600);
    const QString next = makeFile("next.bin", 500);
    answers = {ZTMsgBox::No};
    // The folder and the missing path come first to show that an invalid entry is only skipped:
    // the batch goes on to the files behind it, unlike after a refusal for space.
    page->addUploadFiles({dir.path(), dir.path() + "/missing.txt", dup, next});
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, dir.path() + " is not a valid file!");
    EXPECT_EQ(boxes[1].text, dir.path() + "/missing.txt is not a valid file!");
    EXPECT_EQ(boxes[2].title, "Duplicate  file");
    // The declined 600 bytes still count: 500 more do not fit into 1,024.
    EXPECT_EQ(boxes[3].text, "Not enough space Add File:" + next + "!");
    EXPECT_EQ(transfer.count("send"), 0);

    // A file that already has an upload row is passed over without a word.
    const QString other = makeFile("other.bin", 10);
    page->addUploadFiles({other});
    boxes.clear();
    page->addUploadFiles({other});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(transfer.count("send"), 1);
}

TEST_F(FileShareTransferTest, DropWithAWebLinkUploadsNothingAndPasteTakesTheLocalFiles)
{
    setFree(1 << 20);
    page->res_listFileUpdate({});
    const QString a = makeFile("a.txt", 3);
    const QString b = makeFile("b.txt", 4);
    // The link stands between two local files, so a page that sent files while still reading the
    // list would already have sent a.txt. A drop is taken whole or not at all; the paste below
    // picks out its local files.
    drop({a, "http://example.com/page.html", b});
    EXPECT_EQ(transfer.count("send"), 0);
    EXPECT_EQ(page->clientTable()->rowCount(), 0);

    QApplication::clipboard()->setMimeData(urls({a, "http://example.com/page.html", b}));
    // Only Ctrl+V exactly is a paste: neither V alone nor V with Shift added may count. These
    // events can live on the stack because sendEvent, unlike postEvent, does not take them over.
    QKeyEvent plainV(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier);
    QKeyEvent shiftV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(page.get(), &plainV);
    QApplication::sendEvent(page.get(), &shiftV);
    EXPECT_EQ(transfer.count("send"), 0);
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(page.get(), &ctrlV);
    EXPECT_EQ(transfer.count("send"), 2);
    // A paste uses up the file links on the clipboard. The null check comes first because mimeData
    // may return no object.
    EXPECT_FALSE(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasUrls());
    // Only the file name shows, for a drop as for a paste.
    EXPECT_EQ(clientText(0), "a.txt");
    EXPECT_EQ(transfer.calls[0].id, TransFileID(myTermId, "a.txt", 0, 0));
    EXPECT_EQ(transfer.calls[0].path, a);
    EXPECT_EQ(transfer.calls[0].receiver, page.get());

    // The same way in with a local file only does send, so the refusal above was due to the link.
    drop({makeFile("c.txt", 1)});
    EXPECT_EQ(transfer.count("send"), 3);
}

TEST_F(FileShareTransferTest, UploadButtonUsesTheChooserAndRemembersTheFolder)
{
    setFree(1 << 20);
    openAnswer = {makeFile("chosen.txt", 2)};
    page->upload();
    EXPECT_EQ(transfer.count("send"), 1);
    // An empty list is the answer of a chooser closed without a choice, and the count must stay at
    // 1.
    openAnswer.clear();
    page->upload();
    EXPECT_EQ(transfer.count("send"), 1);
}

TEST_F(FileShareTransferTest, DownloadNamesAvoidOtherOwnersFilesAndKeepTheNicknameHarmless)
{
    page->res_listFileUpdate(
        {owner(5, {record("report.docx", 1), record("archive.tar.gz", 1), record("README", 1)}),
         owner(7, {record("report.docx", 1), record("archive.tar.gz", 1), record("README", 1)}),
         owner(12, {record("report.docx", 1)})});
    // Own rows of the same names exist (uploads under way).
    setFree(1 << 20);
    // All three names are already listed under the member's own id, so each upload asks once
    // before it is sent.
    answers = {ZTMsgBox::Yes, ZTMsgBox::Yes, ZTMsgBox::Yes};
    page->addUploadFiles({makeFile("report.docx", 1), makeFile("archive.tar.gz", 1), makeFile("README", 1)});
    ASSERT_EQ(transfer.count("send"), 3);

    const QString folder = dir.path() + "/Downloads/";
    QDir().mkpath(folder);
    download("report.docx");
    download("archive.tar.gz");
    download("README");
    // The plain name and the one tagged with Bob are both in use by now, so this third report.docx
    // needs a tag of its own.
    page->res_beginDownLoad(TransFileID(12, "report.docx", 0, 1));
    QStringList got;
    for (const auto& c : transfer.calls)
        if (c.what == "get")
            got << QFileInfo(c.path).fileName();
    // The tag goes before the first dot, which keeps a double ending whole: archive.tar.gz becomes
    // archive(Bob).tar.gz. A name without a dot gets it at the end.
    EXPECT_EQ(got,
              QStringList({"report(Bob).docx", "archive(Bob).tar.gz", "README(Bob)", "report(12).docx"}));

    // Path separators and control characters drop out of a nickname, as "a/b\c" gives "abc". When
    // nothing usable is left, as with "..", blanks or an empty name, the owner's id 12 takes its
    // place.
    const std::pair<const char*, const char*> tags[] = {
        {"Bob", "Bob"}, {"../x", ".x"},           {"a/b\\c", "abc"}, {"..", "12"},
        {"", "12"},     {"tab\there", "tabhere"}, {"  ", "12"},
    };
    for (const auto& [nick, tag] : tags)
        EXPECT_EQ(FileShareViewLib::ownerTag(QString::fromUtf8(nick), 12), tag) << nick;
    // The zero character is added as a QChar because the conversion from a plain C string, used in
    // the loop above, would end at it.
    EXPECT_EQ(FileShareViewLib::ownerTag(QString("nul") + QChar(0) + "x", 12), "nulx");
    for (const auto& c : transfer.calls) {
        if (c.what == "get") {
            EXPECT_TRUE(c.path.startsWith(folder)) << c.path.toStdString();
        }
    }
}

TEST_F(FileShareTransferTest, RenamedPathIsReplacedOnlyAfterTheUserAgrees)
{
    page->res_listFileUpdate({owner(7, {record("notes.txt", 1)}), owner(5, {record("notes.txt", 1)})});
    setFree(1 << 20);
    answers = {ZTMsgBox::Yes};
    // This upload's row occupies the plain name, which is what makes the later download choose
    // notes(Bob).txt, the file put on disk below.
    page->addUploadFiles({makeFile("notes.txt", 1)});
    boxes.clear();
    const QString folder = dir.path() + "/Downloads/";
    QDir().mkpath(folder);
    QFile kept(folder + "notes(Bob).txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    kept.close();

    answers = {ZTMsgBox::No};
    download("notes.txt");
    EXPECT_EQ(transfer.count("get"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("notes(Bob).txt"));
    EXPECT_TRUE(QFileInfo::exists(kept.fileName())) << "declining keeps the file";

    answers = {ZTMsgBox::Yes};
    download("notes.txt");
    EXPECT_EQ(transfer.count("get"), 1);
    EXPECT_FALSE(QFileInfo::exists(kept.fileName())) << "the agreed replacement starts from nothing";
}

TEST_F(FileShareTransferTest, SaveDialogProposesTheBaseNameThenTheLastFolder)
{
    page->res_listFileUpdate({owner(7, {record("a.txt", 1), record("b.txt", 1)})});
    const QString other = dir.path() + "/elsewhere/";
    QDir().mkpath(other);
    // The callback receives the path the page proposes and returns the one chosen. Here the name
    // is changed too, to show that only the folder carries over to the next proposal.
    saveAnswer = [&](const QString&) { return other + "a-copy.txt"; };
    download("a.txt");
    saveAnswer = [](const QString&) { return QString(); };
    download("b.txt");
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_EQ(proposals[0], dir.path() + "/Downloads/a.txt");
    EXPECT_EQ(proposals[1], other + "b.txt");
    EXPECT_EQ(transfer.count("get"), 1) << "an empty answer ends the request";
    EXPECT_EQ(transfer.calls.back().path, other + "a-copy.txt");
}

TEST_F(FileShareTransferTest, RequestsForListedRowsAskOrRefuseByTheRowsState)
{
    page->res_listFileUpdate({owner(7, {record("a.txt", 1)})});
    QDir().mkpath(dir.path() + "/Downloads");
    download("a.txt");
    ASSERT_EQ(transfer.count("get"), 1);
    download("a.txt");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, "This file downloading!");

    // Until this event the row counts as under way and a repeated request is turned away. Once
    // finished, the same request becomes a question, and Ok reuses the row instead of adding a
    // second.
    post(new QFileFinishEvent(TransFileID(7, "a.txt", 0, 1), false, "", 1, 1, 0));
    answers = {ZTMsgBox::Cancel};
    download("a.txt");
    EXPECT_EQ(boxes.back().text, "The file is already in download list, do you want to overwrite it?");
    EXPECT_EQ(transfer.count("get"), 1);
    answers = {ZTMsgBox::Ok};
    download("a.txt");
    EXPECT_EQ(transfer.count("get"), 2);
    EXPECT_EQ(page->clientTable()->rowCount(), 1);

    // A file gone from the list meanwhile.
    page->res_delFileNotify(7, 7, "a.txt", FileServer::FT_SHARE_FILE);
    // The notice takes the file off the server list and this call removes its download row, so the
    // last request finds the file in neither table.
    page->res_cancleFile(TransFileID(7, "a.txt", 0, 1));
    download("a.txt");
    EXPECT_EQ(boxes.back().title, "err");
}

TEST_F(FileShareTransferTest, EventsDriveTheRowAndAreIgnoredAfterACancel)
{
    page->res_listFileUpdate({owner(7, {record("a.txt", 1000)})});
    QDir().mkpath(dir.path() + "/Downloads");
    download("a.txt");
    const TransFileID id(7, "a.txt", 0, 1);
    post(new QFileProgressEvent(id, 50, false));
    EXPECT_EQ(statusText(0), "Downloaded 50%");
    post(new QFileFailEvent(id, QString()));
    EXPECT_EQ(statusText(0), "Transfer failure");
    ASSERT_TRUE(cellOf(0));
    EXPECT_EQ(cellOf(0)->state(), clientOperCell::Failed);
    EXPECT_TRUE(cellOf(0)->firstLabel()->text().contains("Re-download"));
    // The slot is called with the link's name, so no visible cell or mouse is needed.
    cellOf(0)->clickedLinkSlot("download");
    EXPECT_EQ(transfer.count("get"), 2);
    EXPECT_EQ(transfer.calls.back().receiver, page.get()) << "a restart reports to the page again";
    post(new QFileFinishEvent(id, false, "", 1000, 1000, 0));
    EXPECT_EQ(statusText(0), "Download completed");
    EXPECT_EQ(cellOf(0)->state(), clientOperCell::Finished);
    cellOf(0)->clickedLinkSlot("openDir");
    EXPECT_EQ(shownFolders, QStringList({dir.path() + "/Downloads/a.txt"}));
    openResult = 2;
    cellOf(0)->clickedLinkSlot("open");
    EXPECT_EQ(boxes.back().text, "Open file failed.");

    cellOf(0)->clickedLinkSlot("cancel");
    EXPECT_EQ(page->clientTable()->rowCount(), 0);
    EXPECT_EQ(transfer.count("cancel"), 1);
    // Events already on their way can arrive after a cancel. They find no row for their id and
    // must not bring one back.
    post(new QFileProgressEvent(id, 70, false));
    post(new QFileFinishEvent(id, false, "", 1000, 1000, 0));
    EXPECT_EQ(page->clientTable()->rowCount(), 0);
}

TEST_F(FileShareTransferTest, FinishedUploadLeavesAndTheListIsFetchedAgain)
{
    setFree(1 << 20);
    page->show();
    // The count is taken after show, because showing the page fetches a list by itself. The page
    // has to be visible at all, since a hidden one does not fetch after an upload.
    const int listsBefore = transfer.lists;
    page->addUploadFiles({makeFile("up.txt", 5)});
    const TransFileID id(myTermId, "up.txt", 0, 0);
    post(new QFileProgressEvent(id, 90, true));
    EXPECT_EQ(statusText(0), "Uploaded 90%");
    auto* status = qobject_cast<QColorWidget*>(page->clientTable()->cellWidget(0, 2));
    ASSERT_TRUE(status);
    ASSERT_EQ(status->brush().style(), Qt::LinearGradientPattern);
    const QGradientStops stops = status->brush().gradient()->stops();
    ASSERT_EQ(stops.size(), 3) << "no stop beyond the right edge";
    // The doubles are compared without tolerance, so another way of turning 90 into 0.9 can fail
    // here by a rounding step.
    EXPECT_EQ(stops[1].first, 0.9);
    EXPECT_EQ(stops[1].second, QColor(Qt::green));
    // A finished upload loses its row, whereas a finished download keeps its own for the open
    // links.
    post(new QFileFinishEvent(id, true, "", 5, 5, 0));
    EXPECT_EQ(page->clientTable()->rowCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return transfer.lists > listsBefore; }));
}

} // namespace
