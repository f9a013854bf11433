// A document board's page pictures: sent by the member who converted the document,
// fetched by everybody else, prioritised for the page shown, and the progress of both.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/core/modules/TransFileID.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KDocThumWidget.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSet>

namespace C = Conference;
using namespace boardsvc;

// Direction 0 is an upload and 1 a download. Downloads are ignored, and a board with no transfers
// counts as finished.
bool KBoard::isUploadFinished() const
{
    for (const PageTransfer& t : m_transfers)
        if (t.direction == 0 && !t.done)
            return false;
    return true;
}

// Stops the page pictures still under way, then the transfers each scene runs itself. The id must
// be built from the same four values as when the transfer was started. The entries stay in
// m_transfers and are not marked done.
void KBoard::cancelTransfers()
{
    if (CFileTransfer* transfer = fileTransfer())
        for (const PageTransfer& t : std::as_const(m_transfers))
            if (!t.done)
                transfer->cancelFile(this, TransFileID(t.owner, t.file, 1, t.direction));
    for (int i = 0; i < m_container->pageCount(); ++i)
        m_container->pageScene(i)->cancelTransfers();
}

void KBoard::deletePageFiles()
{
    // Only bare names taken from the pages: a name never leads out of the board folder.
    if (m_container->pageCount() > 0)
        m_container->pageScene(0)->releaseBackground();
    // A set, as a name can come both from a transfer and from an item, or from several pages.
    // Names are joined to the board folder, not taken from localPath, so a document page sent from
    // another folder keeps its source file.
    QSet<QString> names;
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (isBareTransferName(t.file))
            names.insert(t.file);
    for (int i = 0; i < m_container->pageCount(); ++i)
        for (QGraphicsItem* item : m_container->pageScene(i)->items()) {
            const QString name = item->data(WB_DATA_PICTURE).toString();
            if (!name.isEmpty() && isBareTransferName(name))
                names.insert(name);
        }
    for (const QString& name : std::as_const(names))
        QFile::remove(QDir(m_folder).filePath(name));
}

// Does nothing for a plain whiteboard or while the bar is already in use, so a second batch does
// not reset a count that is running. The test is isHidden, not isVisible: a bar that was shown
// inside a window not yet visible still counts as in use.
void KBoard::startTransferProgress(int count, bool upload)
{
    QProgressBar* bar = m_editBar->form.wb_ftProgressBar;
    if (!isDocument() || !bar->isHidden())
        return;
    bar->setRange(0, count);
    bar->setValue(0);
    // QProgressBar replaces %v with the current value. For 12 pages the format is "Download%v/12",
    // which reads "Download3/12" once three are done.
    bar->setFormat((upload ? tr("Uploaded%v/") : tr("Download%v/")) + QString::number(count));
    bar->setToolTip(upload ? tr("uploading the document pages to server, other participants is downing "
                                "\t\t\t\t\t\t\t\t\t\t\tthe pages that uploaded")
                           : tr("downing the document pages"));
    bar->show();
}

// Recounts finished transfers from m_transfers, both directions together. The bar stays until that
// count equals the board's page count: with 5 pages and 3 done it is shown, at 5 it goes.
void KBoard::updateTransferProgress()
{
    QProgressBar* bar = m_editBar->form.wb_ftProgressBar;
    int done = 0;
    for (const PageTransfer& t : std::as_const(m_transfers))
        done += t.done ? 1 : 0;
    bar->setValue(done);
    bar->setVisible(isDocument() && done != m_desc.pageCount);
    if (!isDocument())
        return;
    const int page = currentPageIndex();
    // The first entry for the shown page decides, and the mark appears only while that page is
    // still being uploaded from here.
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (t.page == page) {
            m_editBar->form.wb_updownInfo->setVisible(t.direction == 0 && !t.done);
            break;
        }
}

// Gives the shown page's picture level 0 and the others level 1. The lowered flag mirrors the
// level last set, so setFileLevel is called just on a change: turning from page 2 to page 3 lowers
// the picture of page 2 and raises that of page 3. Finished transfers are left alone.
void KBoard::prioritiseTransfers(int page)
{
    CFileTransfer* transfer = fileTransfer();
    if (!transfer)
        return;
    for (PageTransfer& t : m_transfers) {
        if (t.done)
            continue;
        const TransFileID key(t.owner, t.file, 1, t.direction);
        if (m_desc.format == 1 && t.page == 0 && t.lowered) {
            transfer->setFileLevel(key, 0);
            t.lowered = false;
        } else if (t.page != page && !t.lowered) {
            transfer->setFileLevel(key, 1);
            t.lowered = true;
        } else if (t.page == page && t.lowered) {
            transfer->setFileLevel(key, 0);
            t.lowered = false;
        }
    }
}

// Registers and starts the download of one page's picture. Pages without a picture or out of range
// are ignored, and a page and file already listed are not requested twice.
void KBoard::fetchPagePicture(short owner, const C::PageData& page)
{
    const QString name = QString::fromStdString(page.bakImgName);
    if (page.bakImgType == C::WB_BAKIMG_NONE || !pageInRange(page.iPage))
        return;
    // The name comes with the page data and is joined to the board folder below. One with path
    // parts could make the download write outside that folder, so it is refused before anything is
    // recorded.
    if (!isBareTransferName(name)) {
        zlog::WhiteBoard.warning("board %d-%d page %d picture refused: not a bare name",
                                 int(m_desc.tid.ownerID), int(m_desc.tid.index), int(page.iPage));
        return;
    }
    for (const PageTransfer& t : std::as_const(m_transfers))
        if (t.page == page.iPage && t.file == name)
            return;
    PageTransfer t;
    t.owner = owner;
    t.page = page.iPage;
    t.bgType = int(page.bakImgType);
    t.file = name;
    t.localPath = QDir(m_folder).filePath(name);
    t.direction = 1;
    t.lowered = page.iPage != currentPageIndex();
    // Recorded before the request goes out, because event() finds the page of a finished file
    // through this list. The lowered flag must agree with the level passed to getFile, or
    // prioritiseTransfers would skip a needed change.
    m_transfers.append(t);
    if (CFileTransfer* transfer = fileTransfer())
        transfer->getFile(this, TransFileID(owner, name, 1, 1), QDir(m_folder).filePath(name),
                          t.lowered ? 1 : 0);
}

// Registers converted pages and announces them to the other members. With download set, the
// pictures are fetched into the board folder; otherwise they are local files, shown at once and
// sent from where they lie. Files beyond the board's page count are ignored.
void KBoard::setDocumentPages(const QStringList& files, bool download)
{
    m_transfers.clear();
    startTransferProgress(files.size(), true);
    C::PageDataSeq pages;
    CFileTransfer* transfer = fileTransfer();
    for (int i = 0; i < files.size() && i < m_desc.pageCount; ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        C::PageData data;
        data.iPage = i;
        data.bakImgType = C::WB_BAKIMG_DOCPAGE;
        data.bakImgName = name.toStdString();
        pages.push_back(data);
        if (download) {
            fetchPagePicture(myTermId(), data);
            continue;
        }
        PageTransfer t;
        t.owner = myTermId();
        t.page = i;
        t.bgType = int(C::WB_BAKIMG_DOCPAGE);
        t.file = name;
        t.localPath = files[i];
        // Each upload starts at level 1, and prioritiseTransfers at the end raises the one for the
        // shown page. With three files and page 0 shown, all three are queued low and the first
        // then goes to level 0.
        t.lowered = true;
        m_transfers.append(t);
        if (transfer)
            transfer->sendFile(this, TransFileID(t.owner, name, 1, 0), files[i], 1);
        m_container->pageScene(i)->setBackground(files[i], 1);
    }
    // The announcement carries names, not pictures. When it comes back as this member's own,
    // ss_importPage returns before clearing m_transfers, so the uploads listed here are kept.
    if (WhiteBoardMgr* wb = module())
        wb->importPage(m_desc.tid, pages);
    prioritiseTransfers(currentPageIndex());
    updateTransferProgress();
}

// Transfer results arrive as custom events. A finished file is matched to its entry by file name,
// and the progress is refreshed even if no entry matches. Failure and progress events are consumed
// without effect; other events go on to QWidget.
bool KBoard::event(QEvent* event)
{
    if (event->type() == kFileFinishEventType) {
        const auto* finish = static_cast<QFileFinishEvent*>(event);
        for (PageTransfer& t : m_transfers) {
            if (t.file != finish->fileID.fileName)
                continue;
            t.done = true;
            // Only a download changes the page, since setDocumentPages has already set the
            // background of a picture sent from here. The page's thumbnail is cleared along with
            // it, as it predates the picture.
            if (!finish->upload && pageInRange(t.page)) {
                m_container->pageScene(t.page)->setBackground(t.localPath, t.bgType);
                m_thumbs->clearThumPix(t.page);
                zlog::WhiteBoard.detail("board %d-%d page %d picture arrived", int(m_desc.tid.ownerID),
                                        int(m_desc.tid.index), t.page);
            } else {
                zlog::WhiteBoard.detail("board %d-%d page %d picture sent", int(m_desc.tid.ownerID),
                                        int(m_desc.tid.index), t.page);
            }
            break;
        }
        updateTransferProgress();
        return true;
    }
    if (event->type() == kFileFailEventType || event->type() == kFileProgressEventType)
        return true;
    return QWidget::event(event);
}
