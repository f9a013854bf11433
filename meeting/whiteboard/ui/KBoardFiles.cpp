// A board's files: the board file (".cbb" whiteboards, ".cdd" documents) written and read
// back, the pages exported as JPEG pictures, and the save command with its progress.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/whiteboard/BoardFile.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QUuid>

namespace C = Conference;
using namespace boardsvc;

namespace {

bool saveCancelled()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui && ui->isSaveCanceled();
}

QString endingOf(const QString& path)
{
    return path.right(3).toLower();
}

// Whether saving to the path writes anything: a board file or the pages as pictures.
bool writesFile(const QString& path)
{
    const QString ending = endingOf(path);
    return ending == "cbb" || ending == "cdd" || ending == "jpg";
}

} // namespace

bool KBoard::saveToFile(const QString& path)
{
    const QString ending = endingOf(path);
    if (ending == "cbb" || ending == "cdd")
        return writeBoardFile(path);
    if (ending == "jpg")
        return exportPictures(path);
    return true;
}

bool KBoard::writeBoardFile(const QString& path)
{
    BoardFileContent content;
    content.header.type = quint32(isDocument() ? 1 : 0);
    content.header.format = quint32(m_desc.format);
    content.header.pageCount = quint32(m_desc.pageCount);
    content.header.width = quint32(m_desc.width);
    content.header.height = quint32(m_desc.height);
    for (const PageTransfer& t : std::as_const(m_transfers)) {
        BoardPagePicture picture;
        picture.page = quint32(t.page);
        picture.bgType = quint32(t.bgType);
        const QString suffix = QFileInfo(t.file).suffix();
        picture.fileName =
            (QUuid::createUuid().toString() + (suffix.isEmpty() ? QString() : "." + suffix)).toLower();
        QFile local(t.localPath);
        if (local.open(QIODevice::ReadOnly))
            picture.data = local.readAll();
        else
            zlog::WhiteBoard.error("not exists bk file: %s", qPrintable(t.file));
        content.pictures.append(picture);
    }
    // Each step lets events run: the board may be closed and gone when it returns.
    const QPointer<KBoard> alive(this);
    for (int page = 0; page < m_desc.pageCount; ++page) {
        emit saveProgressForward();
        if (!alive || saveCancelled())
            return false;
        KPaintBoardScene* scene = m_container->pageScene(page);
        QList<QByteArray> elements;
        for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
            if (item->parentItem())
                continue;
            QByteArray payload;
            scene->itemPaintInfo(item, payload);
            if (!payload.isEmpty())
                elements.append(payload);
        }
        content.pageElements.append(elements);
    }
    // Written aside and moved over the old file only once all of it is on the disk.
    QSaveFile file(path);
    const QByteArray bytes = ::writeBoardFile(content);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        zlog::WhiteBoard.error("board file not written: %s (%s)", qPrintable(path),
                               qPrintable(file.errorString()));
        return false;
    }
    zlog::WhiteBoard.info("board %d-%d saved as %s", int(m_desc.tid.ownerID), int(m_desc.tid.index),
                          qPrintable(QFileInfo(path).fileName()));
    return true;
}

bool KBoard::exportPictures(const QString& path)
{
    const QFileInfo info(path);
    QString folder;
    if (m_desc.pageCount > 1) {
        folder = path;
        for (int n = 1; QFileInfo::exists(folder); ++n)
            folder = QString("%1(%2)").arg(path).arg(n);
        if (!QDir().mkpath(folder)) {
            ZTMsgBox::critical(mainWidget(), tr("Error"),
                               tr("Unable to create the directory, make sure that the path does not contain "
                                  "special characters"));
            return false;
        }
    }
    QSize size(m_desc.width, m_desc.height);
    if (m_desc.rotate == C::WBR_90 || m_desc.rotate == C::WBR_270)
        size.transpose();
    QImage picture(size, QImage::Format_RGB32);
    const QPointer<KBoard> alive(this);
    for (int page = 0; page < m_desc.pageCount; ++page) {
        emit saveProgressForward();
        if (!alive || saveCancelled())
            return false;
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            m_container->pageScene(page)->renderPage(&painter);
        }
        const QString target =
            folder.isEmpty()
                ? path
                : QDir(folder).filePath(QString("%1_%2.jpg").arg(info.completeBaseName()).arg(page + 1));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "JPG") || !file.commit()) {
            zlog::WhiteBoard.error("page picture not written: %s", qPrintable(target));
            return false;
        }
    }
    return true;
}

bool KBoard::loadBoardFile(const QString& path)
{
    m_transfers.clear();
    QFile file(path);
    BoardFileContent content;
    const bool read = file.open(QIODevice::ReadOnly) && readBoardFile(file.readAll(), content);
    if (!read || int(content.header.pageCount) != m_desc.pageCount ||
        content.header.width != quint32(m_desc.width) || content.header.height != quint32(m_desc.height)) {
        ZTMsgBox::critical(mainWidget(), tr("Error"), tr("Unrecognized files"));
        return false;
    }
    // Each load names its pictures afresh, so two boards of one file share no files.
    const QString stem = QUuid::createUuid().toString().toLower();
    for (int i = 0; i < content.pictures.size(); ++i) {
        const BoardPagePicture& stored = content.pictures[i];
        const QString suffix = pictureSuffix(stored.fileName);
        PageTransfer t;
        t.page = int(stored.page);
        t.bgType = int(stored.bgType);
        t.file = QString("%1_%2").arg(stem).arg(i) + (suffix.isEmpty() ? QString() : "." + suffix);
        t.localPath = QDir(m_folder).filePath(t.file);
        if (!QFileInfo::exists(t.localPath)) {
            QSaveFile local(t.localPath);
            if (!local.open(QIODevice::WriteOnly) || local.write(stored.data) != stored.data.size() ||
                !local.commit())
                zlog::WhiteBoard.error("board picture not written: %s", qPrintable(t.file));
            else
                keepPrivateInFolder(t.localPath);
            if (stored.data.isEmpty())
                zlog::WhiteBoard.error("cdd bk file data is 0, fname: %s", qPrintable(t.file));
        }
        m_transfers.append(t);
    }
    startTransferProgress(int(content.pageElements.size()), true);
    C::PageDataSeq pages;
    CFileTransfer* transfer = fileTransfer();
    for (int page = 0; page < content.pageElements.size() && page < m_desc.pageCount; ++page) {
        KPaintBoardScene* scene = m_container->pageScene(page);
        C::PageData data;
        data.iPage = page;
        data.bakImgType = C::WB_BAKIMG_NONE;
        for (const QByteArray& payload : content.pageElements[page]) {
            QGraphicsItem* item = nullptr;
            QObject* object = nullptr;
            KItemHelper* helper = nullptr;
            scene->itemFromPaintInfo(payload, &item, &object, &helper);
            if (!item)
                continue;
            // The element becomes the local member's own, shown the way the server's would be.
            KPaintBoardScene::setElementId(item, myTermId(), newElementId());
            item->setZValue(double(data.esData.size() + 1));
            C::ElementData e;
            scene->makeElementData(item, e);
            delete item;
            if (scene->addElementItem(e))
                data.esData.push_back(e);
        }
        if (isDocument() && page < m_transfers.size()) {
            PageTransfer& t = m_transfers[page];
            if (t.page != page) {
                ZTMsgBox::critical(mainWidget(), tr("Error"), tr("Unrecognized files"));
                return false;
            }
            t.owner = myTermId();
            t.direction = 0;
            t.lowered = true;
            data.bakImgType = C::WB_BAKIMG_TYPE(t.bgType);
            data.bakImgName = t.file.toStdString();
            scene->setBackground(t.localPath, t.bgType);
            if (transfer)
                transfer->sendFile(this, TransFileID(t.owner, t.file, 1, 0), t.localPath, 1);
        }
        pages.push_back(data);
    }
    if (WhiteBoardMgr* wb = moduleAs<WhiteBoardMgr>(MODULE_WHITE_BOARD))
        wb->importPage(m_desc.tid, pages);
    zlog::WhiteBoard.info("board %d-%d loaded from %s", int(m_desc.tid.ownerID), int(m_desc.tid.index),
                          qPrintable(QFileInfo(path).fileName()));
    updateTransferProgress();
    return true;
}

bool KBoard::save()
{
    fullMeetUi* ui = getFullMeetUi();
    const QString filter = tr(";;Photo files (*.jpg)") +
                           (isDocument() ? tr(";;Meta files (*.cdd)") : tr(";;Meta files (*.cbb)"));
    const QString proposed = QDir(ui ? ui->lastSaveDir() : QString()).filePath(toValidFileName(title()));
    zlog::WhiteBoard.detail("board save dialog opens");
    // The board may be closed by another member while the dialog is open.
    const QPointer<KBoard> alive(this);
    const QString chosen =
        askSaveFileName(mainWidget(), isDocument() ? tr("Save this document") : tr("Save whiteboard"),
                        proposed, filter.mid(2));
    if (!alive || !m_controller || !m_controller->hasBoardWidget(this) || chosen.isEmpty())
        return false;
    return saveWithCompanion(chosen);
}

QString KBoard::companionPath(const QString& chosen, bool document)
{
    const QString ending = endingOf(chosen);
    if (ending == "cbb" || ending == "cdd")
        return chosen.left(chosen.size() - 3) + "jpg";
    if (ending == "jpg")
        return chosen.left(chosen.size() - 3) + (document ? "cdd" : "cbb");
    return QString();
}

bool KBoard::saveWithCompanion(const QString& chosen)
{
    // A name without a known ending would write nothing: the board stays unsaved.
    if (!writesFile(chosen)) {
        zlog::WhiteBoard.warning("board %d-%d not saved: %s names no board file or picture",
                                 int(m_desc.tid.ownerID), int(m_desc.tid.index),
                                 qPrintable(QFileInfo(chosen).fileName()));
        ZTMsgBox::critical(mainWidget(), tr("Error"), tr("The board could not be saved to %1").arg(chosen));
        return false;
    }
    fullMeetUi* ui = getFullMeetUi();
    const QString companion = companionPath(chosen, isDocument());
    if (ui)
        ui->setSaveCanceled(false);
    m_saveProgress = new QProgressDialog(
        tr("Saving document"), tr("Cancel"), 0, 2 * m_desc.pageCount, mainWidget(),
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
    m_saveProgress->setWindowTitle(tr("Docs presentation"));
    m_saveProgress->setWindowModality(Qt::WindowModal);
    m_saveProgress->setValue(0);
    m_saveProgress->show();
    const QMetaObject::Connection step =
        connect(this, &KBoard::saveProgressForward, this, &KBoard::ss_saveProgressForward);
    // A board closed by another member during the save is gone when its writer returns;
    // the progress step has then told the user.
    const QPointer<KBoard> alive(this);
    bool saved = saveToFile(chosen);
    if (alive && saved && !saveCancelled() && !companion.isEmpty())
        saved = saveToFile(companion);
    disconnect(step);
    if (!alive)
        return false;
    delete m_saveProgress;
    m_saveProgress = nullptr;
    if (saveCancelled())
        return false;
    if (!saved) {
        // The board keeps its changes as unsaved.
        ZTMsgBox::critical(mainWidget(), tr("Error"), tr("The board could not be saved to %1").arg(chosen));
        return false;
    }
    if (ui)
        ui->setLastSaveDir(QFileInfo(chosen).canonicalPath());
    m_modified = false;
    return true;
}

void KBoard::ss_saveProgressForward()
{
    if (!m_saveProgress)
        return;
    // The window-modal dialog lets events run: another member may close the board
    // meanwhile, and the board may be gone when the dialog returns.
    const QPointer<KBoard> alive(this);
    const QPointer<QProgressDialog> progress = m_saveProgress;
    progress->setValue(progress->value() + 1);
    fullMeetUi* ui = getFullMeetUi();
    if (alive && m_controller && m_controller->hasBoardWidget(this)) {
        if (progress && progress->wasCanceled()) {
            progress->deleteLater();
            m_saveProgress = nullptr;
            if (ui)
                ui->setSaveCanceled(true);
        }
        return;
    }
    if (alive)
        m_saveProgress = nullptr;
    if (progress) {
        progress->hide();
        progress->deleteLater();
    }
    if (ui)
        ui->setSaveCanceled(true);
    ZTMsgBox::critical(mainWidget(), tr("Error"), tr("already be closed, can not save"));
}
