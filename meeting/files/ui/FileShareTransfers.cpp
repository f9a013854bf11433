// The panel's transfers: how files are handed over for upload, the download request
// with its save dialog and name rules, the transfer rows and the engine's events.
#include "meeting/files/ui/FileShareViewLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The local paths of the URLs; false when any of them is no local file.
bool localPaths(const QList<QUrl>& urls, QStringList& paths)
{
    bool all = true;
    // A bad URL does not end the loop, so `paths` holds the local ones even when the result is
    // false: pasteSlot uses that partial list, dropEvent throws it away.
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
        else
            all = false;
    }
    return all;
}

} // namespace

// Turns a nickname into text that can stand inside a file name. "a/b" becomes "ab"; a nickname
// that ends up blank or as a lone "." gives way to the terminal number, so "../" from terminal 7
// becomes "7".
QString FileShareViewLib::ownerTag(const QString& nickname, short termId)
{
    QString tag;
    tag.reserve(nickname.size());
    for (const QChar c : nickname) {
        // Separators, NUL and control characters never enter a local file name.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control)
            continue;
        tag.append(c);
    }
    // One pass is not enough: "...." becomes ".." after the first replace and "." after the
    // second.
    while (tag.contains(QLatin1String("..")))
        tag.replace(QLatin1String(".."), QLatin1String("."));
    if (tag.trimmed().isEmpty() || tag == QLatin1String("."))
        return QString::number(termId);
    return tag;
}

// Puts the owner before the first dot, so a compound extension stays whole: "archive.tar.gz" with
// the tag "Ann" becomes "archive(Ann).tar.gz". Without a dot the tag goes to the end.
QString FileShareViewLib::nameWithOwner(const QString& name, const QString& tag)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return base + QLatin1Char('(') + tag + QLatin1Char(')') + extension;
}

void FileShareViewLib::upload()
{
    const QString dir = m_services.lastDir ? m_services.lastDir() : QString();
    const QStringList files =
        m_services.chooseOpenFiles
            ? m_services.chooseOpenFiles(this, tr("Select the files that you want to upload"), dir)
            : QStringList();
    if (files.isEmpty())
        return;
    if (m_services.setLastDir)
        m_services.setLastDir(QFileInfo(files.first()).absolutePath());
    addUploadFiles(files);
    if (m_services.uploadHelp)
        m_services.uploadHelp(this, m_clientTable);
}

void FileShareViewLib::pasteSlot()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasUrls()) {
        zlog::FileTran.info("net-disk paste: no file list on the clipboard");
        return;
    }
    QStringList paths;
    localPaths(data->urls(), paths);
    // The mime data belongs to the clipboard and must not be used after clear(), so the paths were
    // copied out first. A second Ctrl+V finds no file list until something new is copied.
    clipboard->clear();
    zlog::FileTran.info("net-disk paste of %lld files", static_cast<long long>(paths.size()));
    addUploadFiles(paths);
}

void FileShareViewLib::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void FileShareViewLib::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    QStringList paths;
    if (!localPaths(urls, paths)) {
        zlog::FileTran.info("net-disk drop ignored: it holds an address that is no local file");
        return;
    }
    addUploadFiles(paths);
}

void FileShareViewLib::keyPressEvent(QKeyEvent* event)
{
    // An exact match: Ctrl+Shift+V carries another modifier bit and is not taken.
    if (event->modifiers() != Qt::ControlModifier)
        return;
    if (event->key() == Qt::Key_V)
        pasteSlot();
    else if (event->key() == Qt::Key_O)
        upload();
}

// Checks the paths one after another and gives an accepted one a transfer row, which starts its
// upload. A file is known by its bare name and the own terminal id, so files of one name from two
// folders count as the same.
void FileShareViewLib::addUploadFiles(const QStringList& paths)
{
    // Space promised to upload rows is taken off first. With 100 MB free and 30 MB in such rows,
    // 70 remain: a 50 MB file passes and leaves 20, and a 25 MB file after it is refused. The
    // result can be negative, and then even an empty file is refused.
    qint64 remaining = m_freeBytes - pendingUploadBytes();
    const short me = m_services.myTermId ? m_services.myTermId() : short(0);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile()) {
            messageBox(this, ZTMsgBox::Critical, tr("Error"), tr("%1 is not a valid file!").arg(path),
                       ZTMsgBox::Ok);
            continue;
        }
        const QString name = file.fileName();
        // Passed over without a box: a second row of this name and owner would make the row
        // lookups in customEvent ambiguous.
        if (findClientRow(name, me) >= 0)
            continue;
        const qint64 size = file.size();
        if (size > remaining) {
            zlog::FileTran.warning("net-disk upload refused: %lld bytes, %lld left",
                                   static_cast<long long>(size), static_cast<long long>(remaining));
            messageBox(this, ZTMsgBox::Critical, tr("Error"), tr("Not enough space Add File:%1!").arg(path),
                       ZTMsgBox::Ok);
            // Ends the batch: the paths after this one are not looked at, even if a smaller file
            // would fit. Rows added before it stay.
            return;
        }
        remaining -= size;
        if (findServerRow(name, me) >= 0) {
            const int answer = messageBox(
                boxParent(), ZTMsgBox::Question, tr("Duplicate  file"),
                tr("The file \"%1\" you wanna upload is alread exit, you wanna overwrite it?").arg(name),
                ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::No);
            if (answer == ZTMsgBox::No)
                continue;
        }
        ClientFileInfo info;
        info.ownerId = me;
        info.localPath = path;
        info.fileName = name;
        info.size = size;
        info.isUpload = true;
        addClientRow(info);
    }
}

// Asks for a target, clears away an ended row of the same file, checks that the server still lists
// it, settles the local name and adds the row that starts the transfer. The id is a copy, so it
// stays intact if the list changes while a dialog is open.
void FileShareViewLib::res_beginDownLoad(TransFileID fileID)
{
    zlog::FileTran.detail("click to download: %s", fileID.toString().constData());
    // The folder is joined to a name without a separator, here and for localPath, so m_downloadDir
    // has to end in "/" or be empty.
    if (m_downloadDir.isEmpty())
        m_downloadDir = m_services.downloadFolder ? m_services.downloadFolder() : QString();
    // The proposal is the file's bare name in the folder, whatever the server listed.
    const QString proposed = m_downloadDir + QFileInfo(fileID.fileName).fileName();
    const QString chosen =
        m_services.chooseSaveFile ? m_services.chooseSaveFile(this, tr("Save to:"), proposed) : QString();
    if (chosen.isEmpty())
        return;
    // "/home/ann/report.pdf" has its last slash at 9 and splits into "/home/ann/" and
    // "report.pdf". The folder keeps its slash and is where the next proposal starts.
    const int slash = chosen.lastIndexOf(QLatin1Char('/'));
    m_downloadDir = slash < 0 ? QString() : chosen.left(slash + 1);
    const QString chosenName = chosen.mid(slash + 1);
    zlog::FileTran.detail("download %s to path:%s", fileID.toString().constData(),
                          m_downloadDir.toUtf8().constData());

    // Searched by the server's name and the owner, not by the chosen local name: the same file
    // saved under another name is still the same transfer.
    if (findClientRow(fileID.fileName, fileID.ownerId) >= 0) {
        if (isTransferring(fileID.fileName, fileID.ownerId)) {
            messageBox(this, ZTMsgBox::Warning, QString(), tr("This file downloading!"), ZTMsgBox::Ok);
            return;
        }
        const int answer =
            messageBox(this, ZTMsgBox::Warning, QString(),
                       tr("The file is already in download list, do you want to overwrite it?"),
                       ZTMsgBox::Ok | ZTMsgBox::Cancel);
        if (answer != ZTMsgBox::Ok)
            return;
        QFile::remove(chosen);
        removeClientRow(fileID.fileName, fileID.ownerId);
    }
    // The dialogs may have stood open for a while, and a deletion notice or a new listing can have
    // taken the row meanwhile.
    if (findServerRow(fileID.fileName, fileID.ownerId) < 0) {
        messageBox(this, ZTMsgBox::Warning, tr("err"), tr("The file \"%1\" has been deleted!").arg(chosen),
                   ZTMsgBox::Ok);
        return;
    }
    QString localName = chosenName;
    // This file's own row is gone by now, so a match is another transfer under that name. The
    // owner's tag keeps the two local files apart, as in "report(Ann).pdf".
    if (findClientRowByName(chosenName) >= 0) {
        const QString nickname =
            m_services.nicknameWithHistory ? m_services.nicknameWithHistory(fileID.ownerId) : QString();
        localName = nameWithOwner(chosenName, ownerTag(nickname, fileID.ownerId));
    }
    const QString localPath = m_downloadDir + localName;
    // The save dialog asked about the path the user chose; a renamed path was never shown.
    if (localName != chosenName && QFileInfo::exists(localPath)) {
        const int answer = messageBox(this, ZTMsgBox::Question, tr("Save to:"),
                                      tr("\"%1\" already exists. Do you want to replace it?").arg(localPath),
                                      ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::No);
        if (answer != ZTMsgBox::Yes)
            return;
    }
    if (QFileInfo::exists(localPath))
        QFile::remove(localPath);
    // Looked up again because the last box may have let the list change. For a row of -1 item()
    // returns null; the name then comes from the id and the size is 0.
    const int serverRow = findServerRow(fileID.fileName, fileID.ownerId);
    const auto* record = dynamic_cast<const SvrFileNameItem*>(m_serverTable->item(serverRow, 0));
    ClientFileInfo info;
    info.ownerId = fileID.ownerId;
    info.localPath = localPath;
    info.fileName = record ? record->info().fileName : fileID.fileName;
    info.size = record ? record->info().size : 0;
    info.isUpload = false;
    addClientRow(info);
}

// Builds the row and then hands the transfer to the engine. The item in column 0 carries the
// record that the lookups and pendingUploadBytes read, so the shown text can be the local name
// while searches go by the record's name.
void FileShareViewLib::addClientRow(const ClientFileInfo& info)
{
    // With sorting on, setting an item in the sorted column could move the row at once, and the
    // later calls with `row` would hit another one. Once sorting is back on, `row` may be stale
    // and is not used again.
    m_clientTable->setSortingEnabled(false);
    const int row = m_clientTable->rowCount();
    m_clientTable->insertRow(row);
    auto* name = new ClientFileNameItem(info);
    name->setText(QFileInfo(info.localPath).fileName());
    m_clientTable->setItem(row, 0, name);
    auto* size = new fileSizeItem;
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setSize(info.size);
    size->setText(formatSizeKB(info.size));
    m_clientTable->setItem(row, 1, size);
    auto* status = new QTextColorWidget;
    status->label()->setAlignment(Qt::AlignCenter);
    m_clientTable->setCellWidget(row, 2, status);
    // Needs the status cell in place, since it looks the cell up through the table.
    setTransferStatusText(row, 0, info.isUpload);
    const TransFileID id(info.ownerId, info.fileName, 0, info.isUpload ? 0 : 1);
    m_clientTable->setItem(row, 3, new QTableWidgetItem);
    auto* cell = new clientOperCell(m_clientTable, id, info.localPath, this, m_services);
    connect(cell, &clientOperCell::s_cancleFile, this, &FileShareViewLib::res_cancleFile);
    m_clientTable->setCellWidget(row, 3, cell);
    cell->installEventFilter(this);
    m_clientTable->setSortingEnabled(true);
    zlog::FileTran.info("net-disk %s: %s, %s", info.isUpload ? "upload" : "download",
                        id.toString().constData(), info.localPath.toUtf8().constData());
    m_places->update();
    // The row stands before the engine is called, because customEvent drops an event that finds no
    // row.
    CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr;
    if (!transfer)
        return;
    if (info.isUpload)
        transfer->sendFile(this, id, info.localPath, 2);
    else
        transfer->getFile(this, id, info.localPath, 2);
}

// Tells the engine first and then drops the row, so events of this file that still come in find no
// row and are ignored.
void FileShareViewLib::res_cancleFile(const TransFileID& fileID)
{
    const int row = findClientRow(fileID.fileName, fileID.ownerId);
    if (row < 0)
        return;
    if (CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr)
        transfer->cancelFile(this, fileID);
    m_clientTable->removeRow(row);
    m_places->update();
}

// Finds a row by the record's name and owner, -1 when there is none. Row numbers shift with
// sorting and removal, so callers look them up anew instead of keeping them.
int FileShareViewLib::findClientRow(const QString& name, short ownerId) const
{
    for (int row = 0; row < m_clientTable->rowCount(); ++row) {
        const auto* item = dynamic_cast<const ClientFileNameItem*>(m_clientTable->item(row, 0));
        if (item && item->info().fileName == name && item->info().ownerId == ownerId)
            return row;
    }
    return -1;
}

int FileShareViewLib::findClientRowByName(const QString& name) const
{
    for (int row = 0; row < m_clientTable->rowCount(); ++row) {
        const auto* item = dynamic_cast<const ClientFileNameItem*>(m_clientTable->item(row, 0));
        if (item && item->info().fileName == name)
            return row;
    }
    return -1;
}

clientOperCell* FileShareViewLib::operCellOf(int row) const
{
    return qobject_cast<clientOperCell*>(m_clientTable->cellWidget(row, 3));
}

// Failed and Finished are the end states; a row in another state counts as running. No row, or a
// row without its operation cell, counts as not transferring.
bool FileShareViewLib::isTransferring(const QString& name, short ownerId) const
{
    const int row = findClientRow(name, ownerId);
    if (row < 0)
        return false;
    const clientOperCell* cell = operCellOf(row);
    return cell && cell->state() != clientOperCell::Failed && cell->state() != clientOperCell::Finished;
}

// Drops the row without telling the engine, so it suits a transfer that has ended; a running one
// goes through res_cancleFile.
void FileShareViewLib::removeClientRow(const QString& name, short ownerId)
{
    const int row = findClientRow(name, ownerId);
    if (row >= 0)
        m_clientTable->removeRow(row);
}

// Sums the sizes of the upload rows in the table. A finished upload loses its row in customEvent
// and so stops counting.
qint64 FileShareViewLib::pendingUploadBytes() const
{
    qint64 total = 0;
    for (int row = 0; row < m_clientTable->rowCount(); ++row) {
        const auto* item = dynamic_cast<const ClientFileNameItem*>(m_clientTable->item(row, 0));
        if (item && item->info().isUpload)
            total += item->info().size;
    }
    return total;
}

void FileShareViewLib::setTransferStatusText(int row, int percent, bool isUpload)
{
    auto* status = qobject_cast<QTextColorWidget*>(m_clientTable->cellWidget(row, 2));
    if (!status) {
        zlog::FileTran.error("assert: transfer row %d has no status cell", row);
        return;
    }
    QString text;
    if (isUpload)
        text = percent < 100 ? tr("Uploaded %1%").arg(percent) : tr("Upload completed");
    else
        text = percent == 100 ? tr("Download completed") : tr("Downloaded %1%").arg(percent);
    status->label()->setText(text);
}

void FileShareViewLib::paintTransferProgress(int percent, int row, bool isUpload)
{
    auto* status = qobject_cast<QTextColorWidget*>(m_clientTable->cellWidget(row, 2));
    if (!status)
        return;
    if (percent >= 100) {
        status->setBrush(QBrush(Qt::NoBrush));
        return;
    }
    const QColor bar = isUpload ? QColor(Qt::green) : QColor(Qt::yellow);
    const double p = percent / 100.0;
    // The gradient runs sideways over the column's width, and its stops are fractions of that. At
    // 30 percent in a column of 160 pixels the colour is solid up to pixel 48, fades until 80 and
    // is white from there.
    QLinearGradient gradient(0, 1, m_clientTable->columnWidth(2), 1);
    gradient.setColorAt(0, bar);
    gradient.setColorAt(p, bar);
    // Qt takes stops from 0 to 1. At 90 percent the fade would end at 1.1, so this stop is left
    // out and the colour fades up to the one at 1.
    if (p + 0.2 <= 1)
        gradient.setColorAt(p + 0.2, Qt::white);
    gradient.setColorAt(1, Qt::white);
    status->setBrush(QBrush(gradient));
}

// The event's type decides which class the static_casts may assume. The row is looked up for the
// event at hand, and an event whose row was cancelled or removed is dropped.
void FileShareViewLib::customEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == kFileProgressEventType) {
        const auto* progress = static_cast<QFileProgressEvent*>(event);
        const int row = findClientRow(progress->fileID.fileName, progress->fileID.ownerId);
        if (row < 0)
            return;
        setTransferStatusText(row, progress->percent, progress->upload);
        paintTransferProgress(progress->percent, row, progress->upload);
    } else if (type == kFileFailEventType) {
        const auto* failed = static_cast<QFileFailEvent*>(event);
        const int row = findClientRow(failed->fileID.fileName, failed->fileID.ownerId);
        if (row < 0)
            return;
        if (auto* status = qobject_cast<QTextColorWidget*>(m_clientTable->cellWidget(row, 2)))
            status->label()->setText(failed->errInfo.isEmpty() ? tr("Transfer failure") : failed->errInfo);
        // The row stays with its reason on show. The Failed state makes isTransferring false, so
        // res_beginDownLoad may replace the row.
        if (clientOperCell* cell = operCellOf(row))
            cell->setState(clientOperCell::Failed);
        zlog::FileTran.info("net-disk transfer failed: %s", failed->fileID.toString().constData());
    } else if (type == kFileFinishEventType) {
        const auto* finished = static_cast<QFileFinishEvent*>(event);
        const int row = findClientRow(finished->fileID.fileName, finished->fileID.ownerId);
        if (row < 0)
            return;
        setTransferStatusText(row, 100, finished->upload);
        if (finished->upload) {
            // An uploaded file leaves this table at once, and the server's list is asked for half
            // a second later; refresh does nothing if the page is hidden by then. A finished
            // download keeps its row instead.
            m_clientTable->removeRow(row);
            QTimer::singleShot(500, this, &FileShareViewLib::refresh);
        } else if (clientOperCell* cell = operCellOf(row)) {
            cell->setState(clientOperCell::Finished);
        }
        zlog::FileTran.info("net-disk transfer completed: %s", finished->fileID.toString().constData());
        m_places->update();
    } else {
        QWidget::customEvent(event);
    }
}
