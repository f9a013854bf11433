// The document half of the board controller: choosing a document, converting it on this
// computer through the conversion library, and turning the converted pages into a
// document board whose pages the others fetch from the file servers.
#include "docconv/service/PagemillCtrl.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ExtenModuleMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/whiteboard/BoardFile.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/PPTAnimaSUI.h"
#include "meeting/whiteboard/ui/fileTransfSvr.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QUuid>

using namespace boardsvc;

void KBoardController::ss_createDocboardFromUi()
{
    if (refuseInSyncMode(tr("Interfacial synchronous mode, only the %1 and %2 can build new!")))
        return;
    CMemberMgr* m = members();
    if (m && !m->hasRight(kRightCreateBoards))
        return;
    if (refuseNewDocument())
        return;
    fullMeetUi* ui = getFullMeetUi();
    zlog::WhiteBoard.detail("document file dialog opens");
    const QString filter =
        tr("All supporting files (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps *.pdf *.txt *.png *.jpg *.jpeg "
           "*.bmp *.cdd)") +
        tr(";;Office files  (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps)") + tr(";;Pdf file (*.pdf)") +
        tr(";; Image files  (*.png *.jpg *.jpeg *.bmp)") + tr(";;Text files  (*.txt *.log)") +
        tr(";;The saved CDD file (*.CDD)") + tr(";;All files (*.*)");
    const QString file = QFileDialog::getOpenFileName(mainWidget(), tr("Open the presentation file"),
                                                      ui ? ui->lastSaveDir() : QString(), filter);
    if (file.isEmpty())
        return;
    m_docPath = file;
    m_convParams.clear();
    if (ui)
        ui->setLastSaveDir(QFileInfo(file).canonicalPath());
    if (getAppDataSaveFile()->getInt(AppData::fileconvertsvr, 0) >= 1)
        convertOnServer(file, tr("Local document conversion failure!"));
    else if (QFileInfo(file).suffix().compare("cdd", Qt::CaseInsensitive) == 0)
        openCddFile(file);
    else
        startLocalConversion(file);
}

bool KBoardController::refuseNewDocument()
{
    if (!canAddBoard(1)) {
        ZTMsgBox::information(mainWidget(), tr("Tip"), tr("Too much documents, could not creat new"));
        return true;
    }
    if (isConverting()) {
        ZTMsgBox::information(mainWidget(), tr("Converting document..."),
                              tr("current already has document convert task"));
        return true;
    }
    return false;
}

void KBoardController::ss_createDocboardFromImg(const QString& fName)
{
    CMemberMgr* m = members();
    if (m && !m->hasRight(kRightCreateBoards)) {
        ZTMsgBox::information(mainWidget(), tr("Tip"),
                              tr("You do not have right to create dco presentation!"));
        return;
    }
    // One conversion at a time also for photos: a later one would take over the running
    // one's dialog and title its pages.
    if (refuseNewDocument())
        return;
    zlog::WhiteBoard.info("document board from a photo: %s", qPrintable(QFileInfo(fName).fileName()));
    startLocalConversion(fName);
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    if (!sync || sync->isFreeMode()) {
        emit s_showBoard();
        return;
    }
    // In synchronised mode the member stays where the presenter is: say that it worked,
    // unless the documents are what the member sees.
    Conference::TabID mainTab = SyncMgr::noTabId();
    Conference::TabID subTab = SyncMgr::noTabId();
    sync->getCurrentTab(mainTab, subTab);
    const auto same = [](const Conference::TabID& a, const Conference::TabID& b) {
        return a.ownerID == b.ownerID && a.index == b.index;
    };
    const bool onDocuments = same(mainTab, sync->getFixedTabId(4)) || same(mainTab, sync->getFixedTabId(5));
    if ((UIBusinessMgr::instance().businessType() == 1 && m && m->isNormalActor()) || !onDocuments)
        ZTMsgBox::information(mainWidget(), tr("Tip"), tr("Documents created successfully!"));
}

void KBoardController::ss_loadWbFile()
{
    if (refuseInSyncMode(tr("Interfacial synchronous mode, only the %1 and %2 can import!")))
        return;
    CMemberMgr* m = members();
    if (m && !m->hasRight(kRightCreateBoards))
        return;
    if (!canAddBoard(0)) {
        ZTMsgBox::warning(mainWidget(), tr("Error"), tr("Too many whiteboards could not create new"));
        return;
    }
    fullMeetUi* ui = getFullMeetUi();
    zlog::WhiteBoard.detail("board file dialog opens");
    const QString file =
        QFileDialog::getOpenFileName(mainWidget(), tr("Import a whiteboard file"),
                                     ui ? ui->lastSaveDir() : QString(), tr("Meta files (*.cbb)"));
    if (file.isEmpty())
        return;
    if (ui)
        ui->setLastSaveDir(QFileInfo(file).canonicalPath());
    openBoardFile(file, 0);
}

void KBoardController::openCddFile(const QString& path)
{
    CMemberMgr* m = members();
    if (m && !m->hasRight(kRightCreateBoards))
        return;
    openBoardFile(path, 1);
}

void KBoardController::openBoardFile(const QString& path, int type)
{
    BoardFileHeader header;
    if (!readBoardHeaderFile(path, header) || int(header.type) != type) {
        ZTMsgBox::critical(mainWidget(), tr("Error"), tr("Unrecognized file"));
        return;
    }
    const QFileInfo info(path);
    QString title = info.completeBaseName();
    if (titleExists(title, type))
        title += "-" + nicknameOf(myTermId());
    auto* board = new KBoard(this, type, int(header.format), title, type == 1 ? info.fileName() : QString(),
                             int(header.pageCount), QSize(int(header.width), int(header.height)));
    addBoard(board, type, true);
    board->loadBoardFile(path);
}

void KBoardController::startLocalConversion(const QString& path)
{
    m_docPath = path;
    m_convParams.clear();
    PagemillCtrl* ctrl = GetPagemillCtrl();
    const int kind = ctrl ? ctrl->docType(path) : DocUnsupported;
    if (kind == DocWorkbook &&
        ZTMsgBox::information(
            mainWidget(), tr("Tip"),
            tr("For XLS files, since the page width problem, suggest you use screen sharing "
               ".Continue the document present whether or not?"),
            ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes) != ZTMsgBox::Yes)
        return;
    if (kind == DocPresentation) {
        // The member chooses whether the slide animations travel with the pages.
        if (PPTAnimaSUI::instance(mainWidget())->exec() == 0)
            return;
        if (getAppDataSaveFile()->getInt(AppData::pptanimas, 0) != 0)
            m_convParams.insert("PPTANIM", "1");
    }
    // The conversion library prints what it has no route of its own for into the virtual
    // printer, which may have to be installed first; the other kinds never print.
    if (kind == DocUnsupported) {
        ExtenModuleMgr* extensions = ExtenModuleMgr::instance();
        if (!extensions) {
            ss_installModuleRslt(kVirtualPrinterModule, false, QString());
            return;
        }
        if (!extensions->CheckModuleUsable(kVirtualPrinterModule)) {
            zlog::WhiteBoard.info("virtual printer not usable, installing it");
            connect(extensions, &ExtenModuleMgr::s_installModuleRslt, this,
                    &KBoardController::ss_installModuleRslt, Qt::UniqueConnection);
            extensions->InstallModule(kVirtualPrinterModule, tr("Install a virtual printer"));
            return;
        }
    }
    showConversionProgress(path);
}

void KBoardController::ss_installModuleRslt(int, bool bSuccess, QString)
{
    if (bSuccess)
        showConversionProgress(m_docPath);
    else
        startServerConversion(tr("Failed to insatll document convertion component!"));
}

void KBoardController::showConversionProgress(const QString& path)
{
    m_progress = new QProgressDialog(tr("Converting document..."), QString(), 0, 0, mainWidget());
    m_progress->setWindowTitle(tr("Docs presentation"));
    m_progress->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_progress->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_progress->installEventFilter(this);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setModal(false);
    m_progress->setCancelButton(nullptr);
    m_progress->show();
    connect(this, &KBoardController::s_finishPrint, this, &KBoardController::ss_covDocFinished,
            Qt::UniqueConnection);
    connect(this, &KBoardController::s_covDocReady, this, &KBoardController::ss_covDocReady,
            Qt::UniqueConnection);
    queueConversion(path);
}

void KBoardController::queueConversion(const QString& path)
{
    PagemillItem item;
    item.filePath = path;
    item.zipped = false;
    item.params = m_convParams;
    zlog::WhiteBoard.info("convert document: %s", qPrintable(QFileInfo(path).fileName()));
    if (PagemillCtrl* ctrl = GetPagemillCtrl())
        ctrl->addItem(item);
}

bool KBoardController::eventFilter(QObject* watched, QEvent* event)
{
    // The progress dialog is not dismissed from the keyboard.
    if (watched == m_progress && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    return KBoardUiControl::eventFilter(watched, event);
}

void KBoardController::ss_covDoc2EmfProgress(const PagemillItem&, const QString& progressInfo)
{
    if (m_progress) {
        m_progress->setLabelText(progressInfo);
        m_progress->repaint();
    }
}

void KBoardController::ss_covDocReady()
{
    if (m_progress) {
        m_progress->setLabelText(tr("Starting convert ..."));
        m_progress->repaint();
    }
}

void KBoardController::ss_covDocFinished()
{
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

void KBoardController::ss_covDocEnded(const PagemillItem& covItem, const PagemillRslt& rslt)
{
    // Results of conversions another part of the program asked for are not ours.
    if (covItem.filePath != m_docPath || !m_progress)
        return;
    if (rslt.err != PagemillRslt::ERR_OK)
        ss_covDoc2EmfFails(covItem, int(rslt.err));
    else
        ss_covDoc2EmfOk(covItem, rslt);
}

KBoard* KBoardController::addDocumentBoard(int format, const QSize& size, const QStringList& pages,
                                           bool download)
{
    zlog::WhiteBoard.detail("convert doc size: %d-%d", size.width(), size.height());
    // A result no board can show is refused before any page is built.
    if (pages.isEmpty() || quint32(pages.size()) > kBoardFileMaxPages || size.width() < 1 ||
        size.height() < 1 || quint32(size.width()) > kBoardFileMaxSide ||
        quint32(size.height()) > kBoardFileMaxSide) {
        zlog::WhiteBoard.warning("converted document refused: %d pages of %dx%d", int(pages.size()),
                                 size.width(), size.height());
        return nullptr;
    }
    const QFileInfo info(m_docPath);
    QString title = info.completeBaseName();
    if (titleExists(title, 1))
        title += "-" + nicknameOf(myTermId());
    auto* board = new KBoard(this, 1, format, title, info.fileName(), int(pages.size()), size);
    addBoard(board, 1, true);
    emit s_covDocReady();
    board->setDocumentPages(pages, download);
    zlog::WhiteBoard.info("document board \"%s\" made of %d pages", qPrintable(title), int(pages.size()));
    return board;
}

void KBoardController::ss_covDoc2EmfOk(const PagemillItem& covItem, const PagemillRslt& rslt)
{
    zlog::WhiteBoard.detail("print doc page count: %d", int(rslt.pageFiles.size()));
    if (!addDocumentBoard(rslt.pptAnim, QSize(rslt.pageWidth, rslt.pageHeight), rslt.pageFiles, false)) {
        ss_covDoc2EmfFails(covItem, int(PagemillRslt::ERR_NO_RESULT));
        return;
    }
    emit s_finishPrint();
}

void KBoardController::ss_covDoc2EmfSvrOk(DocConverter::DocConvertResponse rslt)
{
    zlog::WhiteBoard.detail("ss_covDoc2EmfSvrOk page count: %d", int(rslt.fileList.size()));
    QStringList pages;
    for (const std::string& name : rslt.fileList)
        pages << QString::fromStdString(name);
    addDocumentBoard(rslt.format, QSize(rslt.pageWidth, rslt.pageHeight), pages, true);
    m_svrConverting = false;
}

void KBoardController::slot_svrTransfFail()
{
    m_svrConverting = false;
}

void KBoardController::ss_covDoc2EmfFails(const PagemillItem& covItem, int errCode)
{
    emit s_finishPrint();
    const QString text = PagemillErrToStr(PagemillRslt::COVER_ERR_DEF(errCode));
    zlog::WhiteBoard.warning("print '%s' failed, errcode: %d(%s)", qPrintable(covItem.filePath), errCode,
                             qPrintable(text));
    startServerConversion(text);
}

void KBoardController::startServerConversion(const QString& reason)
{
    m_svrConverting = true;
    const QFileInfo info(m_docPath);
    if (info.size() > kMaxServerDocumentBytes) {
        m_svrConverting = false;
        zlog::WhiteBoard.detail("fileSize(%lld) too big, not start svr transf!", info.size());
        ZTMsgBox::critical(mainWidget(), tr("Error"),
                           tr("%1 You can use screen sharing instead of document present.").arg(reason),
                           ZTMsgBox::Yes);
        return;
    }
    PagemillCtrl* ctrl = GetPagemillCtrl();
    if (!ctrl || !ctrl->isSupported(m_docPath)) {
        m_svrConverting = false;
        ZTMsgBox::critical(mainWidget(), tr("Error"),
                           tr("Document conversion failure(Non-supported file formats)! You can use screen "
                              "sharing instead of document present."),
                           ZTMsgBox::Yes);
        return;
    }
    const QString suffix = info.suffix();
    const TransFileID fileId(myTermId(),
                             QUuid::createUuid().toString() + (suffix.isEmpty() ? "" : "." + suffix), 1, 0);
    DocConverter::ParamDict params;
    for (auto it = m_convParams.cbegin(); it != m_convParams.cend(); ++it)
        params[it.key().toStdString()] = it.value().toStdString();
    fileTransfSvr* dialog = fileTransfSvr::current();
    if (!dialog) {
        new fileTransfSvr(fileId, info.absoluteFilePath(), reason, params, mainWidget());
        // A window that failed at once has shown why and may be gone already: ask again.
        dialog = fileTransfSvr::current();
    }
    if (!dialog) {
        m_svrConverting = false;
        return;
    }
    connect(dialog, &fileTransfSvr::s_svrTransfFail, this, &KBoardController::slot_svrTransfFail,
            Qt::UniqueConnection);
    connect(dialog, &fileTransfSvr::s_covDoc2EmfSvrOk, this, &KBoardController::ss_covDoc2EmfSvrOk,
            Qt::UniqueConnection);
    // A window that ended before it could be connected ended the conversion with it.
    if (!dialog->isRunning())
        m_svrConverting = false;
    zlog::WhiteBoard.info("server conversion of %s", qPrintable(info.fileName()));
    dialog->show();
}
