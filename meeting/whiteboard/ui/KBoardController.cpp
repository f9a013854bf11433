/*
 * Holds the list of open boards, whiteboards and documents alike, and changes it on user commands
 * and on notices from the whiteboard module. Boards built here enter through addBoard, which lists
 * them and then signals the two home widgets; removals drop the tile, stop the board's transfers
 * and take the entry out. A tab id is the lasting key of a board, while an index into the list
 * holds only until the next removal, so it is looked up again after a message box. The presenter's
 * hotspot is relayed apart from this, by a timer that sends the latest position and stops when
 * there is nothing new.
 */
#include "meeting/whiteboard/ui/KBoardController.h"

#include "docconv/service/PagemillCtrl.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/whiteboard/BoardFile.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KDocHomeWidget.h"
#include "meeting/whiteboard/ui/KWbHomeWidget.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace C = Conference;
using namespace boardsvc;

const QSize KBoardController::kWhiteboardPageSize(1280, 720);

namespace {

// Callers test the result for null, so without the module a controller still works on its own
// list.
WhiteBoardMgr* boardModule()
{
    return moduleAs<WhiteBoardMgr>(MODULE_WHITE_BOARD);
}

// Both parts count: boards 3-1 and 4-1 share an index but belong to different owners.
bool sameTab(const C::TabID& a, const C::TabID& b)
{
    return a.ownerID == b.ownerID && a.index == b.index;
}

} // namespace

KBoardController::KBoardController(QObject* parent) : KBoardUiControl(parent)
{
    // The function-local static makes the registration run once per process, however many
    // controllers are built. Qt needs the registered name to carry the enum through queued
    // connections.
    static const bool registered = [] {
        qRegisterMetaType<Turn_Page_Type>("Turn_Page_Type");
        return true;
    }();
    Q_UNUSED(registered);
    QString exe = getExeDir();
    // The folder comes out the same with or without a trailing slash: "/opt/app/" and "/opt/app"
    // both give "/opt/app/tmp".
    m_folder = exe.endsWith('/') ? exe + "tmp" : exe + "/tmp";
    // The boards' pictures and pages are the meeting's: no other local user reads them.
    if (!makePrivateDir(m_folder))
        zlog::WhiteBoard.warning("board folder %s not made private", qPrintable(m_folder));

    if (WhiteBoardMgr* wb = boardModule()) {
        connect(wb, &WhiteBoardMgr::s_initAllBoardList, this, &KBoardController::ss_initAllBoardList);
        connect(wb, &WhiteBoardMgr::s_close, this, &KBoardController::ss_close);
        connect(wb, &WhiteBoardMgr::s_exceptionMsg, this, &KBoardController::ss_exceptionMsg);
        connect(wb, &WhiteBoardMgr::s_create, this, &KBoardController::ss_createBoardFromNet);
        connect(wb, &WhiteBoardMgr::s_setHotspot, this, &KBoardController::ss_setHotspot);
    }

    if (PagemillCtrl* ctrl = GetPagemillCtrl()) {
        connect(ctrl, &PagemillCtrl::s_covDoc2Finished, this, &KBoardController::ss_covDocEnded,
                Qt::UniqueConnection);
        connect(ctrl, &PagemillCtrl::s_covDoc2EmfProgress, this, &KBoardController::ss_covDoc2EmfProgress,
                Qt::UniqueConnection);
    }

    // Both home widgets must exist before the connections to updateHomeButtons below, because that
    // slot uses them without a null test.
    m_wbHome = new KWbHomeWidget(this);
    m_docHome = new KDocHomeWidget;
    connect(m_wbHome, &KWbHomeWidget::s_setCurrentTab, this, &KBoardUiControl::s_setCurrentTab);
    connect(m_docHome, &KDocHomeWidget::s_setCurrentTab, this, &KBoardUiControl::s_setCurrentTab);
    connect(this, &KBoardUiControl::s_newBoard, m_docHome, &KDocHomeWidget::ss_newBoard);
    connect(this, &KBoardUiControl::s_delBoard, m_docHome, &KDocHomeWidget::ss_delBoard);
    connect(this, &KBoardUiControl::s_titleChanged, m_docHome, &KDocHomeWidget::ss_titleChanged);
    connect(this, &KBoardUiControl::s_newBoard, m_wbHome, &KWbHomeWidget::ss_newBoard);
    connect(this, &KBoardUiControl::s_delBoard, m_wbHome, &KWbHomeWidget::ss_delBoard);
    connect(this, &KBoardUiControl::s_titleChanged, m_wbHome, &KWbHomeWidget::ss_titleChanged);

    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &KBoardController::updateHomeButtons);
    if (SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC))
        connect(sync, &SyncMgr::s_setSyncMode, this, &KBoardController::updateHomeButtons);

    // The relay runs only while the presenter's pointer has moved since the last send, so an
    // idle meeting is not woken three times a second for nothing.
    m_broadcast.setParent(this);
    m_broadcast.setObjectName("hotspotRelay");
    m_broadcast.setInterval(kHotspotPeriodMs);
    connect(&m_broadcast, &QTimer::timeout, this, &KBoardController::ss_boardcastPos);

    // The position in this array is the index setHotspotPicture accepts. Entry 0 is the picture a
    // new marker starts with. The loop bound of 9 has to follow the number of entries.
    const char* pictures[] = {":/Res/hotspot.png",    ":/Res/hotspot_lt.gif", ":/Res/hotspot_l.gif",
                              ":/Res/hotspot_lb.gif", ":/Res/hotspot_t.gif",  ":/Res/hotspot_rt.gif",
                              ":/Res/hotspot_r.gif",  ":/Res/hotspot_rb.gif", ":/Res/hotspot_b.gif"};
    for (int i = 0; i < 9; ++i)
        m_hotspotPictures.insert(i, QString::fromLatin1(pictures[i]));
    // Made after the map is filled, since hotspotItem takes picture 0 from it and would otherwise
    // get an empty name.
    hotspotItem();

    m_turn2 = new KTurnPageItem(2);
    m_turn1 = new KTurnPageItem(1);

    connectActions();

    // A controller made after the login takes the boards that login listed, once the pages
    // that show them exist.
    QTimer::singleShot(0, this, [this] {
        if (WhiteBoardMgr* wb = boardModule(); wb && !wb->lastBoardList().empty())
            ss_initAllBoardList(wb->lastBoardList());
    });
}

// Order matters here. The boards first give back the marker and the page-turn bars, because a
// graphics scene deletes the items it still holds and the deletes below would then free them a
// second time. The list is emptied before that, so a lookup made while a board is being released
// finds nothing, and the loop runs on a copy.
KBoardController::~KBoardController()
{
    m_broadcast.stop();
    // A board whose question box is open goes once the box returned, as when it is closed.
    const QList<BoardInfo> boards = m_boards;
    m_boards.clear();
    for (const BoardInfo& info : boards)
        static_cast<KBoard*>(info.board)->releaseController();
    delete m_hotspot;
    delete m_turn1;
    delete m_turn2;
    delete m_wbHome;
    delete m_docHome;
}

QWidget* KBoardController::homeWidget(bool document)
{
    return document ? static_cast<QWidget*>(m_docHome) : static_cast<QWidget*>(m_wbHome);
}

// Returns -1 for an unknown board. The result is valid only until the list changes: if the board
// is at 2 and the one at 0 is removed, it moves to 1.
int KBoardController::indexOf(const C::TabID& tid) const
{
    for (int i = 0; i < m_boards.size(); ++i)
        if (sameTab(m_boards[i].tid, tid))
            return i;
    return -1;
}

KBoard* KBoardController::board(const C::TabID& tid) const
{
    const int at = indexOf(tid);
    return at < 0 ? nullptr : static_cast<KBoard*>(m_boards[at].board);
}

// Compares pointers without following them, so it answers whether a widget is still listed without
// touching the widget. A null pointer matches no listed board and gives false.
bool KBoardController::hasBoardWidget(const KBoard* board) const
{
    for (const BoardInfo& info : m_boards)
        if (info.board == board)
            return true;
    return false;
}

// The comparison is exact, case included, and stays within one kind: a whiteboard and a document
// may carry the same title.
bool KBoardController::titleExists(const QString& title, int type) const
{
    for (const BoardInfo& info : m_boards)
        if (info.type == type && info.title == title)
            return true;
    return false;
}

// Counts one kind at a time, so a full set of documents does not keep a whiteboard out. At exactly
// kMaxBoardsPerKind entries the answer is already false.
bool KBoardController::canAddBoard(int type) const
{
    int n = 0;
    for (const BoardInfo& info : m_boards)
        n += info.type == type ? 1 : 0;
    return n < kMaxBoardsPerKind;
}

// A normal actor may switch only in sync mode 1; other actors may in either mode. With neither
// module present the answer is false.
bool KBoardController::canSwitchBoards() const
{
    CMemberMgr* m = members();
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    return (m && !m->isNormalActor()) || (sync && sync->getSyncMode() == 1);
}

// The owner may close the board, and so may anyone who is not a normal actor. This is wider than
// canRenameBoard, which besides the owner admits the presenter alone.
bool KBoardController::canCloseBoard(const C::TabID& tid)
{
    CMemberMgr* m = members();
    return tid.ownerID == myTermId() || (m && !m->isNormalActor());
}

bool KBoardController::canRenameBoard(const C::TabID& tid)
{
    CMemberMgr* m = members();
    return tid.ownerID == myTermId() || (m && m->isPresenter());
}

// Returns true when the board must not be added. Any non-zero type counts as 1, the value the list
// stores for documents; comparing the raw type would miss the entries already there. Refusals are
// logged without a message box, since the local user did not ask for the board.
bool KBoardController::refuseNetworkBoard(const C::WhiteBoardDescribe& desc)
{
    const int type = desc.type != 0 ? 1 : 0;
    if (canAddBoard(type))
        return false;
    zlog::WhiteBoard.warning("board %d-%d not shown: the meeting holds %d %s, the most it takes",
                             int(desc.tid.ownerID), int(desc.tid.index), kMaxBoardsPerKind,
                             type == 0 ? "whiteboards" : "documents");
    return true;
}

// Checks a description from the network before a board allocates pages for it. Each lower bound is
// tested before the cast to unsigned, so a count of -1 fails at once and is not compared as a huge
// number. The upper bounds are those of the board file.
bool KBoardController::isShowable(const C::WhiteBoardDescribe& desc)
{
    return desc.pageCount >= 1 && quint32(desc.pageCount) <= kBoardFileMaxPages && desc.width >= 1 &&
           quint32(desc.width) <= kBoardFileMaxSide && desc.height >= 1 &&
           quint32(desc.height) <= kBoardFileMaxSide;
}

// Takes a number and stores the following one, so each call uses one up. With the whiteboard
// counter at 3 the title ends in 3 and 4 is saved; ss_initAllBoardList reads that value back, so
// numbering continues in a later run.
QString KBoardController::nextDefaultTitle(int type)
{
    short& counter = type == 0 ? m_wbCounter : m_docCounter;
    const QString title = nicknameOf(myTermId()) + "-" + (type == 0 ? tr("Whitboard") : tr("Document")) +
                          QString::number(counter);
    ++counter;
    getAppDataSaveFile()->setInt(type == 0 ? AppData::wbId : AppData::docId, counter);
    return title;
}

void KBoardController::connectBoard(KBoard* board)
{
    connect(board, &KBoard::newBoardName, this, &KBoardController::ss_newBoardName);
    connect(board, &KBoard::s_hotspotMoved, this, &KBoardController::hotspotMoved);
}

// The type must already be 0 or 1, as lookups compare it directly. The entry is appended before
// the signal goes out, so a slot that asks the controller for the new board finds it. The local
// flag tells the listeners whether this member made the board.
KBoard* KBoardController::addBoard(KBoard* board, int type, bool local)
{
    connectBoard(board);
    BoardInfo info{board->tabId(), type, board, board->title()};
    m_boards.append(info);
    emit s_newBoard(info, local, type);
    return board;
}

void KBoardController::removeEntry(int at)
{
    m_boards.removeAt(at);
}

// Returns true when the action was refused, after telling the user. Only a normal actor in sync
// mode 0 is refused; if either module is absent the action goes on. The text needs the places %1
// and %2, filled with the words for host and presenter.
bool KBoardController::refuseInSyncMode(const QString& text)
{
    CMemberMgr* m = members();
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    if (!(m && m->isNormalActor() && sync && sync->getSyncMode() == 0))
        return false;
    const UIBusinessMgr& words = UIBusinessMgr::instance();
    ZTMsgBox::information(mainWidget(), tr("Tip"), text.arg(words.hostText(), words.presenterText()));
    return true;
}

void KBoardController::updateHomeButtons()
{
    m_wbHome->setBoardsEnabled(canSwitchBoards());
    m_docHome->setThumbsEnabled(canSwitchBoards());
}

// Runs from the constructor and again with each board list, which picks up actions that did not
// exist the first time. Unique connections keep the repeat from making one click create two
// boards. The video window's callback is a lambda, which has no such protection, so
// m_watchingPhotos guards it.
void KBoardController::connectActions()
{
    // A photo a video window saved for a document board.
    if (!m_watchingPhotos)
        if (KVideoUiControl* video = KVideoUiControl::instance()) {
            video->watchCreateDoc(this, [this](const QString& path) { ss_createDocboardFromImg(path); });
            m_watchingPhotos = true;
        }
    ActionMgr& actions = ActionMgr::instance();
    if (QAction* create = actions.getAction(kActionNewWhiteboard))
        connect(create, &QAction::triggered, this, &KBoardController::ss_createWbboardFromUi,
                Qt::UniqueConnection);
    if (QAction* import = actions.getAction(kActionImportWhiteboard))
        connect(import, &QAction::triggered, this, &KBoardController::ss_loadWbFile, Qt::UniqueConnection);
    if (QAction* create = actions.getAction(kActionNewDocument))
        connect(create, &QAction::triggered, this, &KBoardController::ss_createDocboardFromUi,
                Qt::UniqueConnection);
}

// Brings the list in line with the server's: boards no longer listed go, known ones are described
// again, new ones are added. Because the descriptions are filtered first, an open board whose new
// description is not showable counts as gone too.
void KBoardController::ss_initAllBoardList(C::WhiteBoardDescribeSeq descs)
{
    // A stored value of 0 means nothing was saved yet, and the counter then stays at 1.
    m_wbCounter = m_docCounter = 1;
    if (int v = getAppDataSaveFile()->getInt(AppData::wbId, 0))
        m_wbCounter = short(v);
    if (int v = getAppDataSaveFile()->getInt(AppData::docId, 0))
        m_docCounter = short(v);
    connectActions();

    QList<C::WhiteBoardDescribe> shown;
    for (const C::WhiteBoardDescribe& desc : descs) {
        if (!isShowable(desc)) {
            zlog::WhiteBoard.warning("board %d-%d not shown: %d pages of %dx%d", int(desc.tid.ownerID),
                                     int(desc.tid.index), int(desc.pageCount), int(desc.width),
                                     int(desc.height));
            continue;
        }
        shown << desc;
    }
    // The boards gone go first: the boards listed then count within the meeting's bound.
    for (int i = m_boards.size() - 1; i >= 0; --i) {
        // The loop runs from the end, so removing entry i shifts only entries already visited.
        const BoardInfo info = m_boards[i];
        bool kept = false;
        for (const C::WhiteBoardDescribe& desc : shown)
            kept = kept || sameTab(desc.tid, info.tid);
        if (kept)
            continue;
        emit s_delBoard(info.tid, info.type);
        auto* gone = static_cast<KBoard*>(info.board);
        gone->cancelTransfers();
        removeEntry(i);
        delete gone;
    }
    for (const C::WhiteBoardDescribe& desc : shown) {
        const QString name = QString::fromStdString(desc.name);
        // A board already open keeps its widget and is not counted against the bound again; only
        // the boards added below have to pass refuseNetworkBoard.
        if (KBoard* existing = board(desc.tid)) {
            existing->setEnabled(true);
            existing->setDescribe(desc);
            // The list keeps its own copy of the title for the tiles and questions, so a rename
            // that came with the description is passed on here.
            if (name != m_boards[indexOf(desc.tid)].title)
                ss_newBoardName(desc.tid, name);
            continue;
        }
        if (refuseNetworkBoard(desc))
            continue;
        addBoard(new KBoard(this, desc), desc.type != 0 ? 1 : 0, false);
    }
    updateHomeButtons();
}

// The checks run in order: sync mode answers with a message, a missing right ends silently, and a
// full set of whiteboards shows an error. The title is taken last, so a refused command does not
// use up a number.
void KBoardController::ss_createWbboardFromUi()
{
    if (refuseInSyncMode(tr("Interfacial synchronous mode, only the %1 and %2 can build new!")))
        return;
    CMemberMgr* m = members();
    if (m && !m->hasRight(kRightCreateBoards))
        return;
    if (!canAddBoard(0)) {
        ZTMsgBox::warning(mainWidget(), tr("Error"), tr("Too many whiteboards could not creat new"));
        return;
    }
    const QString title = nextDefaultTitle(0);
    zlog::WhiteBoard.info("create whiteboard \"%s\"", qPrintable(title));
    addBoard(new KBoard(this, 0, 0, title, QString(), 1, kWhiteboardPageSize), 0, true);
}

// The server's notice of a board this member created is skipped, because addBoard listed it at
// creation. The check for a known id keeps a repeated notice from adding a second entry.
void KBoardController::ss_createBoardFromNet(C::WhiteBoardDescribe desc, short opId)
{
    if (opId == myTermId())
        return;
    if (hasBoard(desc.tid))
        return;
    if (!isShowable(desc)) {
        zlog::WhiteBoard.warning("board %d-%d not shown: %d pages of %dx%d", int(desc.tid.ownerID),
                                 int(desc.tid.index), int(desc.pageCount), int(desc.width), int(desc.height));
        return;
    }
    if (refuseNetworkBoard(desc))
        return;
    const int type = desc.type != 0 ? 1 : 0;
    KBoard* created = addBoard(new KBoard(this, desc), type, false);
    showSystemMessage(
        tr("\"%1\" create the %2 \"%3\"")
            .arg(nicknameOf(opId), type == 0 ? tr("whiteboard") : tr("document"), created->title()));
}

// Returns true only when the board was really closed. A document is confirmed first whatever
// askSave says; then a modified board may be saved. No to the first question, or Cancel to the
// second, leaves everything as it was.
bool KBoardController::closeBoard(const C::TabID& tid, bool askSave)
{
    int at = indexOf(tid);
    if (!canCloseBoard(tid) || at < 0 || !m_boards[at].board)
        return false;
    const bool document = m_boards[at].type == 1;
    if (document &&
        ZTMsgBox::information(mainWidget(), tr("Sign"), tr("Are you sure, you want to close the document?"),
                              ZTMsgBox::Yes | ZTMsgBox::No, 0) != ZTMsgBox::Yes)
        return false;
    // The message box runs its own event loop, in which ss_close may remove this board or one
    // before it. The old index could then point at another board or past the end.
    at = indexOf(tid);
    if (at < 0)
        return false;
    if (askSave && static_cast<KBoard*>(m_boards[at].board)->isModified()) {
        // Another member may close the board while a question is open: look it up again.
        const int answer =
            ZTMsgBox::information(mainWidget(), document ? tr("Docs presentation") : tr("Whiteboard"),
                                  tr("Save\"%1\"?").arg(m_boards[at].title),
                                  ZTMsgBox::Yes | ZTMsgBox::No | ZTMsgBox::Cancel, ZTMsgBox::No);
        at = indexOf(tid);
        if (at < 0)
            return false;
        if (answer == ZTMsgBox::Yes) {
            // A cancelled or failed save keeps the board and its changes.
            if (!static_cast<KBoard*>(m_boards[at].board)->save())
                return false;
            // Saving opens dialogs as well, so the index is stale once more.
            at = indexOf(tid);
            if (at < 0)
                return false;
        } else if (answer != ZTMsgBox::No) {
            return false;
        }
    }
    // From here on no question is asked and the index stays good. The tile is removed directly,
    // without s_delBoard. The widget is hidden at once but deleted later, so the pointer remains
    // usable through these calls.
    auto* b = static_cast<KBoard*>(m_boards[at].board);
    b->cancelTransfers();
    if (m_boards[at].type == 0)
        m_wbHome->removeBoardTile(tid);
    else
        m_docHome->ss_delBoard(tid, 1);
    b->sendClose();
    b->deletePageFiles();
    b->hide();
    b->deleteWhenUnasked();
    removeEntry(at);
    return true;
}

// A close by another member: the same clean-up as closeBoard, but without questions and without
// sendClose, since the server already knows. Unsaved changes are not offered for saving. The
// member's own close comes back here too and is ignored.
void KBoardController::ss_close(C::TabID tid, short opId)
{
    if (opId == myTermId())
        return;
    const int at = indexOf(tid);
    if (at < 0)
        return;
    const BoardInfo info = m_boards[at];
    emit s_delBoard(info.tid, info.type);
    auto* b = static_cast<KBoard*>(info.board);
    b->cancelTransfers();
    b->deletePageFiles();
    b->hide();
    b->deleteWhenUnasked();
    showSystemMessage(tr("\"%1\" close %2 %3")
                          .arg(nicknameOf(opId), info.type == 1 ? tr("doc") : tr("whiteboard"), info.title));
    removeEntry(at);
}

// The local rename: setName on the board, then the stored title, then the tile of the matching
// home widget. Unknown boards and members without the right change nothing.
void KBoardController::renameBoard(const C::TabID& tid, const QString& title)
{
    const int at = indexOf(tid);
    if (at < 0 || !canRenameBoard(tid))
        return;
    static_cast<KBoard*>(m_boards[at].board)->setName(title);
    m_boards[at].title = title;
    if (m_boards[at].type == 0)
        m_wbHome->renameBoardTile(tid, title);
    else
        m_docHome->ss_titleChanged(tid, title, 1);
}

// The stored title is updated before the signal, so a listener that asks titleExists gets the new
// state.
void KBoardController::ss_newBoardName(C::TabID tid, QString title)
{
    const int at = indexOf(tid);
    if (at < 0)
        return;
    m_boards[at].title = title;
    emit s_titleChanged(tid, title, m_boards[at].type);
}

void KBoardController::ss_exceptionMsg(QString text)
{
    showSystemMessage(text);
}

void KBoardController::setBoardFullScreen(const C::TabID& tid, bool full)
{
    if (KBoard* b = board(tid))
        b->setFullScreen(full);
}

void KBoardController::refreshAllBoards()
{
    for (const BoardInfo& info : std::as_const(m_boards))
        static_cast<KBoard*>(info.board)->resetToSynced();
}

// The total for the progress of saveAllBoards, which skips boards by the same canSave test. A
// whiteboard of 3 pages and a document of 10 give 6 + 20 = 26 steps.
int KBoardController::saveStepCount()
{
    // Each board steps once per page for its board file and once per page for its pictures.
    int steps = 0;
    for (const BoardInfo& info : std::as_const(m_boards))
        if (static_cast<KBoard*>(info.board)->canSave())
            steps += 2 * static_cast<KBoard*>(info.board)->pageCount();
    return steps;
}

// Gives each board its own folder holding the board file and the pictures. Works on a copy of the
// list and holds each board by a QPointer, because boards can be closed while a save is handling
// events.
void KBoardController::saveAllBoards(const QString& folder)
{
    const QList<BoardInfo> boards = m_boards;
    for (const BoardInfo& info : boards) {
        QPointer<KBoard> b = static_cast<KBoard*>(info.board);
        if (!hasBoardWidget(b) || !b->canSave())
            continue;
        // Connected for this board's save alone and cut on every way out, so that a later save
        // from the board itself does not advance this progress.
        const QMetaObject::Connection relay =
            connect(b, &KBoard::saveProgressForward, this, &KBoardUiControl::saveProgressForward);
        // Folders that exist are left alone: with "plan" and "plan(1)" taken, the board goes to
        // "plan(2)". The files inside keep the plain name, as in plan(2)/plan.cbb, which also
        // keeps boards of equal title apart.
        const QString name = toValidFileName(info.title);
        QString sub = QDir(folder).filePath(name);
        for (int n = 1; QFileInfo::exists(sub); ++n)
            sub = QDir(folder).filePath(QString("%1(%2)").arg(name).arg(n));
        if (!QDir().mkpath(sub)) {
            zlog::WhiteBoard.error("can't create dir: %s", qPrintable(sub));
            disconnect(relay);
            continue;
        }
        const QString base = QDir(sub).filePath(name);
        b->saveToFile(base + (info.type == 1 ? ".cdd" : ".cbb"));
        fullMeetUi* ui = getFullMeetUi();
        // The cancel is checked between the two files as well as after them, so a cancelled run
        // does not start on the pictures or the next board.
        if ((ui && ui->isSaveCanceled()) || !b) {
            disconnect(relay);
            return;
        }
        b->saveToFile(base + ".jpg");
        disconnect(relay);
        if (ui && ui->isSaveCanceled())
            return;
    }
}

bool KBoardController::hasUploadingDocuments()
{
    for (const BoardInfo& info : std::as_const(m_boards))
        if (info.type == 1 && !static_cast<KBoard*>(info.board)->isUploadFinished())
            return true;
    return false;
}

// The boards are collected first because closeBoard takes entries out of m_boards, which must not
// happen while that list is being walked.
void KBoardController::closeUploadingDocuments()
{
    QList<BoardInfo> uploading;
    for (const BoardInfo& info : std::as_const(m_boards))
        if (info.type == 1 && !static_cast<KBoard*>(info.board)->isUploadFinished())
            uploading << info;
    for (const BoardInfo& info : uploading) {
        emit s_delBoard(info.tid, info.type);
        closeBoard(info.tid, false);
    }
}

// Type 1 gives the first bar; any other value gives the second.
KTurnPageItem* KBoardController::turnPageItem(int type) const
{
    return type == 1 ? m_turn1 : m_turn2;
}

// One marker is shared by all boards and stays owned by the controller, which deletes it in its
// destructor.
KHotspotItem* KBoardController::hotspotItem()
{
    if (!m_hotspot) {
        m_hotspot = new KHotspotItem;
        m_hotspot->setPicture(m_hotspotPictures.value(0));
    }
    return m_hotspot;
}

// An index without a picture is ignored and the current picture stays; setting the same index
// again does no work.
void KBoardController::setHotspotPicture(int index)
{
    if (index == m_hotspotPicture || !m_hotspotPictures.contains(index))
        return;
    m_hotspotPicture = index;
    hotspotItem()->setPicture(m_hotspotPictures.value(index));
}

// Gives the last position received from the network, not the one this member's own pointer
// reported through hotspotMoved.
void KBoardController::lastHotspot(C::TabID& tid, int& page, QPointF& point) const
{
    tid = m_recvTab;
    page = m_recvPage;
    point = m_recvPoint;
}

// Only remembers the position; ss_boardcastPos sends it. The timer is started only when idle,
// because start on a running QTimer begins the interval again, and a pointer moving faster than
// the period would then put off the send for as long as it moved.
void KBoardController::hotspotMoved(C::TabID tid, int page, QPointF point)
{
    m_hotspotTab = tid;
    m_hotspotPage = page;
    m_hotspotPoint = point;
    if (!m_broadcast.isActive())
        m_broadcast.start();
}

// Each tick either sends the latest position or stops the timer until the next hotspotMoved. After
// a single move the first tick sends, and the second finds the same position and stops.
void KBoardController::ss_boardcastPos()
{
    CMemberMgr* m = members();
    SyncMgr* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    if (!m || !m->isPresenter() || !sync || m_hotspotPage < 0) {
        m_broadcast.stop();
        return;
    }
    C::TabID mainId{}, subId{};
    sync->getCurrentTab(mainId, subId);
    // The position goes out only while its board is the current sub tab, so a move on a board the
    // presenter has since left is dropped.
    if (!hasBoard(subId) || !sameTab(subId, m_hotspotTab)) {
        m_broadcast.stop();
        return;
    }
    // m_sentAny makes the first position go out even if it equals the initial values of the sent
    // fields.
    const bool same = m_sentAny && sameTab(m_sentTab, m_hotspotTab) && m_sentPage == m_hotspotPage &&
                      std::abs(m_sentPoint.x() - m_hotspotPoint.x()) < 1e-12 &&
                      std::abs(m_sentPoint.y() - m_hotspotPoint.y()) < 1e-12;
    if (same) {
        m_broadcast.stop();
        return;
    }
    // Coordinates travel as whole numbers with the fraction cut off: 12.7 is sent as 12.
    if (WhiteBoardMgr* wb = boardModule())
        wb->setHotspot(m_hotspotTab, m_hotspotPage, int(m_hotspotPoint.x()), int(m_hotspotPoint.y()));
    m_sentAny = true;
    m_sentTab = m_hotspotTab;
    m_sentPage = m_hotspotPage;
    m_sentPoint = m_hotspotPoint;
}

// The presenter is the source of the hotspot and ignores incoming ones. Others store the position
// even when the board is not open here, so lastHotspot can still report it.
void KBoardController::ss_setHotspot(C::TabID tid, int page, int x, int y, short)
{
    CMemberMgr* m = members();
    if (m && m->isPresenter())
        return;
    m_recvTab = tid;
    m_recvPage = page;
    m_recvPoint = QPointF(x, y);
    if (KBoard* b = board(tid))
        b->setHotspotOnPage(page, x, y);
}
